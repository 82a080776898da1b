/*
 * Filters and draws the pupils offered for a subscription. CandidateModel keeps every enrolled
 * pupil in m_all and, in m_shown, the indexes of those matching the search. Each row's data is
 * read through m_shown, so a new search only rebuilds that index list while the ticked ids in
 * m_selected stay. CandidateList turns a click or Space on a row into toggle, and the model
 * answers with dataChanged and selectionChanged. CandidateDelegate paints each row from the
 * model's roles, so an already subscribed pupil shows ticked and greyed whatever m_selected holds.
 */
#include "presentation/screens/services/candidate_list.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/row_delegate.h"

#include <QPainter>

namespace tav {
namespace {

// Every row is this tall, whatever the index, which lets the list use uniform item sizes.
constexpr int kRowHeight = 50;
// Side of the check box in pixels; the text column starts 12 + kBox + 14 = 44 pixels in from the
// row's left edge.
constexpr int kBox = 18;

class CandidateDelegate : public RowDelegate {
public:
    using RowDelegate::RowDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        // A hovered row and the current one share the same background.
        const auto [hover, current] = rowState(option, index);
        if (current || hover) painter->fillRect(row, theme::rowHover);
        painter->setPen(theme::border);
        painter->drawLine(row.bottomLeft(), row.bottomRight());
        // The focused list's current pupil, whom Space ticks.
        if (current) theme::paintFocusRing(*painter, QRectF(row.adjusted(2, 1, -2, -1)), 6);

        const bool already = index.data(CandidateModel::AlreadyRole).toBool();
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Centred on the row. For a 50-pixel row at top 0, QRect::center gives y 24, so the box
        // spans 15.5 to 33.5.
        const QRectF box(row.left() + 12, row.center().y() - kBox / 2.0 + 0.5, kBox, kBox);
        if (ticked) {
            painter->setPen(Qt::NoPen);
            // A pupil who is already subscribed gets the hint colour, so a fixed tick reads
            // differently from a choice made here.
            painter->setBrush(already ? theme::hint : theme::primary);
            painter->drawRoundedRect(box, 4, 4);
            painter->drawPixmap(
                box.toRect().adjusted(2, 2, -2, -2),
                theme::iconPixmap(u"check", theme::surface, kBox - 4, painter->device()->devicePixelRatioF()));
        } else {
            painter->setPen(QPen(theme::borderStrong, 1.5));
            painter->setBrush(theme::surface);
            // Inset by half the 1.5 pen, so the stroke stays inside the 18-pixel square that the
            // ticked state fills.
            painter->drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }

        // A 50-pixel row leaves a 38-pixel text area. The name takes its top 19 pixels, aligned to
        // their bottom. The caption starts 3 pixels below the last row of the name's part and
        // takes the remaining 16.
        const QRect text = row.adjusted(12 + kBox + 14, 6, -12, -6);
        const QFont nameFont = theme::font(theme::TextStyle::Name);
        painter->setFont(nameFont);
        painter->setPen(already ? theme::hint : theme::ink);
        const QRect top(text.left(), text.top(), text.width(), text.height() / 2);
        painter->drawText(
            top, Qt::AlignLeft | Qt::AlignBottom,
            QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, top.width()));
        const QFont smallFont = theme::font(theme::TextStyle::Caption);
        painter->setFont(smallFont);
        painter->setPen(already ? theme::primary : theme::muted);
        const QString subtitle =
            already ? QStringLiteral("Déjà inscrit") : index.data(CandidateModel::MatriculeRole).toString();
        const QRect bottom(text.left(), top.bottom() + 3, text.width(), text.height() - top.height() - 3);
        painter->drawText(bottom, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(smallFont).elidedText(subtitle, Qt::ElideRight, bottom.width()));
        painter->restore();
    }
};

}  // namespace

CandidateModel::CandidateModel(QObject* parent) : QAbstractListModel(parent) {}

void CandidateModel::setPupils(const std::vector<StudentModel>& pupils) {
    std::vector<Candidate> all;
    all.reserve(pupils.size());
    for (const StudentModel& pupil : pupils)
        if (pupil.status == StudentStatus::inscrit) all.push_back({pupil.id, pupil.fullName(), pupil.matricule});
    // Unchanged pupils keep the list where it is scrolled.
    if (all == m_all) return;
    m_all = std::move(all);
    rebuild();
}

void CandidateModel::setAlreadySubscribed(const QSet<QString>& ids) {
    // With the same set there is no repaint and no signal.
    if (ids == m_already) return;
    m_already = ids;
    // Someone subscribed elsewhere meanwhile is no longer a choice of this dialog.
    const qsizetype before = m_selected.size();
    // Ids ticked here that are now already subscribed are dropped from the choice.
    m_selected.removeIf([&](const QString& id) { return m_already.contains(id); });
    // Every shown row is told to repaint with all roles, since any of them may have become fixed
    // or free.
    if (!m_shown.empty()) emit dataChanged(index(0), index(int(m_shown.size()) - 1));
    // selectionChanged is emitted only when the pruning above removed at least one id.
    if (m_selected.size() != before) emit selectionChanged();
}

void CandidateModel::setSearch(const QString& text) {
    if (text == m_search) return;
    m_search = text;
    rebuild();
}

void CandidateModel::rebuild() {
    // A full reset, because the shown rows may differ in any way and rowCount changes with them.
    beginResetModel();
    m_shown.clear();
    const QString needle = m_search.toLower();
    // A blank or whitespace-only search shows everyone. Otherwise the lowercased, untrimmed text
    // must appear in the name or in the matricule: "ab" matches a name holding "Ab" or a matricule
    // holding "AB".
    const bool all = m_search.trimmed().isEmpty();
    for (int i = 0; i < int(m_all.size()); ++i) {
        const Candidate& c = m_all[size_t(i)];
        if (all || c.name.toLower().contains(needle) || c.matricule.toLower().contains(needle)) m_shown.push_back(i);
    }
    endResetModel();
}

int CandidateModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CandidateModel::data(const QModelIndex& index, int role) const {
    // Rows past the end of m_shown give no data.
    if (!index.isValid() || index.row() >= int(m_shown.size())) return {};
    // The row maps to its candidate through m_shown, which holds indexes into m_all.
    const Candidate& c = m_all[size_t(m_shown[size_t(index.row())])];
    switch (role) {
        case Qt::DisplayRole:
            return c.name;
        case MatriculeRole:
            return c.matricule;
        case IdRole:
            return c.id;
        case AlreadyRole:
            return m_already.contains(c.id);
        case Qt::CheckStateRole:
            // Already subscribed pupils read as checked whether or not they were ticked in this
            // dialog.
            return m_already.contains(c.id) || m_selected.contains(c.id) ? Qt::Checked : Qt::Unchecked;
        case Qt::AccessibleTextRole:
            // Screen readers get the name followed by the same subtitle the row paints.
            return c.name + QStringLiteral(", ") +
                   (m_already.contains(c.id) ? QStringLiteral("Déjà inscrit") : c.matricule);
        default:
            return {};
    }
}

bool CandidateModel::toggle(int row) {
    // An out-of-range row changes nothing, including the -1 that rowOf gives for a hidden id.
    if (row < 0 || row >= int(m_shown.size())) return false;
    const QString& id = m_all[size_t(m_shown[size_t(row)])].id;
    // Already subscribed pupils stay fixed.
    if (m_already.contains(id)) return false;
    // Unticking removes the id and ticking appends it, so m_selected keeps the order of ticking.
    if (m_selected.contains(id))
        m_selected.removeAll(id);
    else
        m_selected.append(id);
    // Only this row's check state repaints; selectionChanged then lets the dialog reread
    // selected().
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
    emit selectionChanged();
    return true;
}

bool CandidateModel::toggleId(const QString& id) {
    // This works only for a pupil the current search shows; a hidden one gives row -1, and toggle
    // returns false.
    return toggle(rowOf(id));
}

int CandidateModel::rowOf(const QString& id) const {
    // A linear search over the shown rows. The row returned is a position in m_shown, not in
    // m_all.
    for (int row = 0; row < int(m_shown.size()); ++row)
        if (m_all[size_t(m_shown[size_t(row)])].id == id) return row;
    return -1;
}

QStringList CandidateModel::shownIds() const {
    QStringList ids;
    // The ids come in display order, limited to the current search.
    for (const int i : m_shown) ids << m_all[size_t(i)].id;
    return ids;
}

CandidateList::CandidateList(CandidateModel* model, QWidget* parent)
    : RowListView(Keys::SpaceOnly, parent), m_model(model) {
    setObjectName(QStringLiteral("candidateList"));
    setModel(model);
    setRowDelegate(new CandidateDelegate(this));
    setUniformItemSizes(true);
    setStyleSheet(
        QStringLiteral("QListView#candidateList { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(theme::css(theme::surface), theme::css(theme::border)));
    // A click and Space both arrive as rowActivated and toggle that row.
    connect(this, &RowListView::rowActivated, this, [this](int row) { m_model->toggle(row); });
}

void CandidateList::paintEvent(QPaintEvent* event) {
    // The base paint runs first, then the message is drawn on top of the empty viewport.
    QListView::paintEvent(event);
    // The message appears only when the search or the pupil list leaves no row.
    if (m_model->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setFont(theme::font(theme::TextStyle::Body));
    painter.setPen(theme::muted);
    painter.drawText(viewport()->rect().adjusted(12, 16, -12, 0), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Aucun élève"));
}

}  // namespace tav

#include "moc_candidate_list.cpp"
