/*
 * Shows the lines read from a workbook as a scrolling list, one item per line. ImportRowsModel
 * holds the lines and reports only each pupil's full name. ImportRowDelegate reads each line
 * straight from the list's model and paints it as a row of cells: line number, a valid or error
 * icon, the name with its errors and warnings wrapped below it, then the class and the guardian.
 * The same cell geometry from cellsOf drives painting, row heights and tooltips, so the three stay
 * in step. The list draws a focus ring over its viewport when keyboard habits call for one.
 */
#include "presentation/screens/students/import_rows_list.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tav {

namespace {

// Widths of the fixed cells; the pupil's cell takes what is left.
constexpr int kLineWidth = 34;
constexpr int kIconWidth = 26;
constexpr int kClassWidth = 90;
constexpr int kGuardianWidth = 140;
constexpr int kGap = 10;
constexpr int kPadding = 8;
const QString kSeparator = QStringLiteral(" · ");

// The cell rectangles of one item, all as tall as the item less its padding.
struct Cells {
    QRect line, icon, pupil, klass, guardian;
};

// Fixed cells are placed from both ends and the pupil's cell takes the middle. For an item at x 0
// with width 700: the inner area runs 8 to 691, the line cell is 8–41, the icon 42–67, the
// guardian 552–691, the class 452–541, and the pupil 68 with width 374, leaving a gap of 10 before
// the class.
Cells cellsOf(const QRect& item) {
    const QRect r = item.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    Cells c;
    c.line = QRect(r.left(), r.top(), kLineWidth, r.height());
    c.icon = QRect(c.line.right() + 1, r.top(), kIconWidth, r.height());
    c.guardian = QRect(r.right() - kGuardianWidth + 1, r.top(), kGuardianWidth, r.height());
    c.klass = QRect(c.guardian.left() - kGap - kClassWidth, r.top(), kClassWidth, r.height());
    c.pupil = QRect(c.icon.right() + 1, r.top(), c.klass.left() - kGap - c.icon.right() - 1, r.height());
    return c;
}

class ImportRowDelegate : public QStyledItemDelegate {
public:
    explicit ImportRowDelegate(ImportRowsList* list) : QStyledItemDelegate(list), m_list(list) {}

    // Draws the bottom separator, then each cell in turn. The painter's state is saved and
    // restored, so fonts and pens set here do not leak to other items.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ImportRow& row = m_list->rowsModel()->rowAt(index.row());
        const Cells c = cellsOf(option.rect);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(theme::border);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

        const QFont body = theme::font(theme::TextStyle::Detail);
        const QFont bold = theme::font(theme::TextStyle::RowTitle);
        const QFont small = theme::font(theme::TextStyle::Caption);
        p->setFont(small);
        p->setPen(theme::hint);
        // Nudged down 2 pixels so the small number sits level with the bold name.
        p->drawText(c.line.adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(row.line));

        const QPixmap icon =
            theme::iconPixmap(row.isValid() ? u"check" : u"error", row.isValid() ? theme::primary : theme::error, 16,
                              p->device()->devicePixelRatioF());
        p->drawPixmap(c.icon.left(), c.icon.top() + 2, icon);

        // y walks down the pupil's cell: the name line first, then one wrapped block per non-empty
        // list.
        int y = c.pupil.top();
        p->setFont(bold);
        p->setPen(theme::ink);
        const QFontMetrics boldMetrics(bold);
        p->drawText(QRect(c.pupil.left(), y, c.pupil.width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    boldMetrics.elidedText(row.fullName(), Qt::ElideRight, c.pupil.width()));
        y += boldMetrics.height() + 2;
        p->setFont(small);
        // Errors come before warnings, each joined with " · " and measured with a very tall bound
        // so only the width limits wrapping.
        for (const auto& [texts, colour] :
             {std::pair{row.errors, theme::error}, std::pair{row.warnings, theme::warning}}) {
            if (texts.isEmpty()) continue;
            const QRect bounds = QFontMetrics(small).boundingRect(QRect(c.pupil.left(), y, c.pupil.width(), 10000),
                                                                  Qt::TextWordWrap, texts.join(kSeparator));
            p->setPen(colour);
            p->drawText(QRect(c.pupil.left(), y, c.pupil.width(), bounds.height()), Qt::TextWordWrap | Qt::AlignLeft,
                        texts.join(kSeparator));
            y += bounds.height() + 1;
        }

        p->setFont(body);
        const QFontMetrics bodyMetrics(body);
        // Class and guardian are drawn on a band as tall as the bold name line, so they line up
        // with the name and not with the wrapped texts.
        const int textTop = c.klass.top();
        // A missing class is drawn in the hint colour, next to the dash that classText gives.
        p->setPen(row.className ? theme::ink : theme::hint);
        p->drawText(QRect(c.klass.left(), textTop, c.klass.width(), boldMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    bodyMetrics.elidedText(ImportRowsList::classText(row), Qt::ElideRight, c.klass.width()));
        const QString guardian = ImportRowsList::guardianText(row);
        p->setPen(row.hasParent() ? theme::muted : theme::hint);
        p->drawText(QRect(c.guardian.left(), textTop, c.guardian.width(), boldMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    bodyMetrics.elidedText(guardian, Qt::ElideRight, c.guardian.width()));
        p->restore();
    }

    // The height follows the same stacking as paint: one bold line, plus 2 and the wrapped height
    // for each non-empty list. The wider of the option's rect and the viewport is used, so
    // wrapping follows the list's current width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ImportRow& row = m_list->rowsModel()->rowAt(index.row());
        const int width = std::max(option.rect.width(), m_list->viewport()->width());
        const Cells c = cellsOf(QRect(0, 0, width, 100));
        int height = QFontMetrics(theme::font(theme::TextStyle::RowTitle)).height();
        const QFontMetrics small(theme::font(theme::TextStyle::Caption));
        for (const QStringList* texts : {&row.errors, &row.warnings}) {
            if (texts->isEmpty()) continue;
            // A floor of 40 keeps the wrap width positive when a narrow item leaves the pupil's
            // cell little or no room.
            height += 2 + small
                              .boundingRect(QRect(0, 0, std::max(c.pupil.width(), 40), 10000), Qt::TextWordWrap,
                                            texts->join(kSeparator))
                              .height();
        }
        return QSize(width, height + 2 * kPadding);
    }

    // The whole text of a name, class or guardian that is cut.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Any tooltip event on a valid item is consumed here; when nothing is cut, the tooltip
        // already shown is hidden.
        if (event->type() != QEvent::ToolTip || !index.isValid()) return false;
        const ImportRow& row = m_list->rowsModel()->rowAt(index.row());
        const Cells c = cellsOf(option.rect);
        const QPoint pos = event->pos();
        const QFont bold = theme::font(theme::TextStyle::RowTitle);
        const QFont body = theme::font(theme::TextStyle::Detail);
        QString text;
        QFont font = body;
        int width = 0;
        if (c.guardian.contains(pos)) {
            text = ImportRowsList::guardianText(row);
            width = c.guardian.width();
        } else if (c.klass.contains(pos)) {
            text = ImportRowsList::classText(row);
            width = c.klass.width();
        } else if (c.pupil.contains(pos) && pos.y() < c.pupil.top() + QFontMetrics(bold).height()) {
            text = row.fullName();
            font = bold;
            width = c.pupil.width();
        }
        // A tooltip shows only when the text is wider than its cell, which is when paint elides
        // it.
        if (!text.isEmpty() && QFontMetrics(font).horizontalAdvance(text) > width)
            QToolTip::showText(event->globalPos(), text, view);
        else
            QToolTip::hideText();
        return true;
    }

private:
    ImportRowsList* m_list;
};

}  // namespace

// A full reset: the view drops every item and lays the new lines out again.
void ImportRowsModel::setRows(std::vector<ImportRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ImportRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat list, so any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const ImportRow& row = m_rows[size_t(index.row())];
    // Only the name is given. Everything else is painted by the delegate from the line itself.
    if (role == Qt::DisplayRole) return row.fullName();
    return {};
}

ImportRowsList::ImportRowsList(QWidget* parent) : QListView(parent), m_model(new ImportRowsModel(this)) {
    setObjectName(QStringLiteral("importRowsList"));
    // A list as every list: a click never scrolls it, the keys bring their row into view.
    lists::adopt(this);
    setModel(m_model);
    setItemDelegate(new ImportRowDelegate(this));
    // Rows are read, not chosen: the list takes focus for keys and scrolling only.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Items are laid out again when the view is resized, so their heights are recomputed for the
    // new width.
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    // Items are laid out in batches as the list scrolls, so that thousands of lines open at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setMouseTracking(true);
}

// The ring is painted after the items, over the whole viewport.
void ImportRowsList::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!KeyboardHabits::showsRing(this)) return;
    QPainter painter(viewport());
    theme::paintFocusRing(painter, QRectF(viewport()->rect()), 8);
}

// The viewport is repainted on a focus change so the ring shows or goes at once.
void ImportRowsList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    viewport()->update();
}

void ImportRowsList::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

void ImportRowsList::setRows(std::vector<ImportRow> rows) {
    m_model->setRows(std::move(rows));
}

// A line without a class shows a dash.
QString ImportRowsList::classText(const ImportRow& row) {
    return row.className.value_or(QStringLiteral("—"));
}

QString ImportRowsList::guardianText(const ImportRow& row) {
    // Otherwise the guardian's last name and phone, set two spaces apart.
    if (!row.hasParent()) return QStringLiteral("—");
    return *row.parentLastName + QStringLiteral("  ") + *row.parentPhone;
}

}  // namespace tav

#include "moc_import_rows_list.cpp"
