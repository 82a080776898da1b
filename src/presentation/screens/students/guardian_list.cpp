/*
 * Shows guardian search results as a list view of painted cards. GuardianList owns a small list
 * model that holds the guardians and the chosen id. A card delegate reads the model's roles to
 * draw each card, and the base view's rowActivated is turned into picked with the guardian at that
 * row. The chosen state lives only in the model, so changing it repaints the cards without
 * rebuilding the list.
 */
#include "presentation/screens/students/guardian_list.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/row_delegate.h"

#include <QAbstractListModel>
#include <QPainter>

namespace tav {

namespace {

constexpr int kCardHeight = 56;
constexpr int kGap = 8;  // between two cards
constexpr int kIconSide = 20;
// The custom roles start above Qt::UserRole so they cannot clash with Qt's own roles.
enum Role { ChosenRole = Qt::UserRole + 1, DetailRole };

}  // namespace

class GuardianListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : int(m_guardians.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(m_guardians.size())) return {};
        const ParentModel& g = m_guardians[size_t(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                return g.fullName();
            case Qt::ToolTipRole:
                return g.fullName() + QLatin1Char('\n') + GuardianList::detailLine(g);
            case DetailRole:
                return GuardianList::detailLine(g);
            case ChosenRole:
                // True only for the card whose id equals the chosen id; with no chosen id, every
                // card reads false.
                return m_chosen && *m_chosen == g.id;
            default:
                return {};
        }
    }

    void setGuardians(std::vector<ParentModel> guardians) {
        beginResetModel();
        m_guardians = std::move(guardians);
        endResetModel();
    }
    void setChosen(const std::optional<QString>& id) {
        // An unchanged id skips the repaint. Otherwise every row is marked changed for ChosenRole
        // alone, since the old and the new chosen card could be any rows.
        if (id == m_chosen) return;
        m_chosen = id;
        if (!m_guardians.empty()) emit dataChanged(index(0), index(int(m_guardians.size()) - 1), {ChosenRole});
    }

    std::vector<ParentModel> m_guardians;
    std::optional<QString> m_chosen;
};

namespace {

class CardDelegate : public RowDelegate {
public:
    using RowDelegate::RowDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Each row is one card plus the gap below it, 56 + 8 = 64 px. paint takes the gap off the
        // card rectangle again.
        return {option.rect.width(), kCardHeight + kGap};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool chosen = index.data(ChosenRole).toBool();
        const auto [hovered, current] = rowState(option, index);
        // Inset by 0.8 px, half of the 1.6-px border of the chosen card, so the thicker pen stays
        // inside the row.
        const QRectF card = QRectF(option.rect.adjusted(1, 0, -1, -kGap)).adjusted(0.8, 0.8, -0.8, -0.8);

        QColor fill = chosen ? theme::primarySoft : (hovered ? theme::rowHover : theme::pageBackground);
        p->setPen(QPen(chosen ? theme::primary : theme::border, chosen ? 1.6 : 1.0));
        p->setBrush(fill);
        p->drawRoundedRect(card, 8, 8);
        // The keyboard-current card gets a focus ring just outside its border.
        if (current) theme::paintFocusRing(*p, card.adjusted(-0.8, -0.8, 0.8, 0.8), 9);

        const QRect icon(int(card.left()) + 14, int(card.center().y()) - kIconSide / 2, kIconSide, kIconSide);
        const QIcon glyph =
            chosen ? theme::icon(u"check", theme::primary, kIconSide) : theme::icon(u"person", theme::muted, kIconSide);
        glyph.paint(p, icon);

        const int textLeft = icon.right() + 14;
        const int textWidth = int(card.right()) - 14 - textLeft;
        QFont nameFont = theme::font(theme::TextStyle::RowTitle);
        QFont detailFont = theme::font(theme::TextStyle::Detail);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics detailMetrics(detailFont);
        // Centres the name line, a 2-px gap and the detail line together on the card's middle.
        const int top = int(card.center().y()) - (nameMetrics.height() + 2 + detailMetrics.height()) / 2;
        p->setFont(nameFont);
        p->setPen(theme::ink);
        p->drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
        p->setFont(detailFont);
        p->setPen(theme::muted);
        p->drawText(QRect(textLeft, top + nameMetrics.height() + 2, textWidth, detailMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    detailMetrics.elidedText(index.data(DetailRole).toString(), Qt::ElideRight, textWidth));
        p->restore();
    }
};

}  // namespace

GuardianList::GuardianList(QWidget* parent)
    : RowListView(Keys::EnterAndSpace, parent), m_model(new GuardianListModel(this)) {
    setObjectName(QStringLiteral("guardianList"));
    setModel(m_model);
    setRowDelegate(new CardDelegate(this));
    // All cards share one height, so the view can skip measuring the rows one by one.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // Transparent background, so the cards sit on the page's colour rather than on a filled list
    // area.
    setStyleSheet(QStringLiteral("QListView#guardianList { background: transparent; }"));
    connect(this, &RowListView::rowActivated, this,
            [this](int row) { emit picked(m_model->m_guardians[size_t(row)]); });
}

void GuardianList::setGuardians(std::vector<ParentModel> guardians) {
    m_model->setGuardians(std::move(guardians));
}

const std::vector<ParentModel>& GuardianList::guardians() const {
    return m_model->m_guardians;
}

void GuardianList::setChosenId(const std::optional<QString>& id) {
    m_model->setChosen(id);
}

QString GuardianList::detailLine(const ParentModel& guardian) {
    return ParentRelationshipX::displayName(guardian.relationship) + QStringLiteral("  •  ") + guardian.phone;
}

QSize GuardianList::sizeHint() const {
    // Tall enough for three cards with their gaps, 3 × 64 = 192 px.
    return {QListView::sizeHint().width(), 3 * (kCardHeight + kGap)};
}

}  // namespace tav

#include "moc_guardian_list.cpp"
