/*
 * Paints each cell of a table from the model's roles and answers its tooltips. paint() first draws
 * the row's ground, its bottom rule and the keyboard ring, within the row's own height so the
 * space of an open row's panel stays page grey. It then draws one kind of content, taking the
 * first role that holds its type: badge, pill, button, lines, else a title with a subtitle or a
 * bar. buttonRect() and cutText() measure with the same helpers paint() uses (cellArea, linesOf,
 * shownLines, titleFont), so a hover, a click or a tooltip matches what is on screen. helpEvent()
 * picks the tooltip: the model's own tooltip, else a button's tooltip under the pointer, else the
 * whole text of a cut cell.
 */
#include "presentation/widgets/lists/table_cell_delegate.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/code_chip.h"
#include "presentation/widgets/charts/thin_progress_bar.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <QToolTip>

namespace tav {
namespace {

// The square of an icon-only button, the icon inside any button, the thin bar's thickness and the
// gap between a title and its second line.
constexpr int kButtonSide = 32;
constexpr int kIconSize = 18;
constexpr int kBarHeight = 5;
constexpr int kLineGap = 2;

// The model's FontRole wins when it holds a font; linesOf and cutText measure with this same font,
// so their sizes match the painted title.
QFont titleFont(const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.canConvert<QFont>() ? font.value<QFont>() : theme::font(theme::TextStyle::Body);
}

QFont subtitleFont() {
    return theme::font(theme::TextStyle::Caption);
}

// A second line or a line of a cell as it fits `width`: cut at its end, or, when the cell keeps its end (what
// follows the last `KeepEndRole` text), before that end; with no room left beside the end, at its start.
QString fitted(const QFontMetrics& metrics, const QString& text, int width, const QModelIndex& index) {
    // Example: text "Ana Diallo  ·  0612" with kept "  ·  ", width 120, end 90 px wide: room 30,
    // so the name part is cut into 30 px with "…" and the end follows whole.
    const QString kept = index.data(table::KeepEndRole).toString();
    const qsizetype at = kept.isEmpty() ? -1 : text.lastIndexOf(kept);
    // No kept marker in the text, or the whole text fits: a plain cut at the right, which leaves a
    // fitting text as it is.
    if (at < 0 || metrics.horizontalAdvance(text) <= width) return metrics.elidedText(text, Qt::ElideRight, width);
    const QString end = text.mid(at);
    const int room = width - metrics.horizontalAdvance(end);
    // Less room than one ellipsis beside the end: the start is cut instead, so the end still
    // shows.
    if (room < metrics.horizontalAdvance(QChar(0x2026))) return metrics.elidedText(text, Qt::ElideLeft, width);
    return metrics.elidedText(text.left(at), Qt::ElideRight, room) + end;
}

// Only the horizontal part of TextAlignmentRole is kept (left when absent); every cell is centred
// vertically whatever the model asks.
Qt::Alignment alignmentOf(const QModelIndex& index) {
    const QVariant align = index.data(Qt::TextAlignmentRole);
    Qt::Alignment a = align.isValid() ? Qt::Alignment(align.toInt()) : Qt::Alignment(Qt::AlignLeft);
    return (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
}

// The text lines of a cell: the title and, below it, the subtitle or the bar.
struct Lines {
    QRect title;
    QRect below;
};

// When the cell has a subtitle it takes the line under the title even if a bar is also given;
// paint() checks them in the same order.
Lines linesOf(const QRect& area, const QModelIndex& index) {
    const QFontMetrics title(titleFont(index));
    const bool subtitle = !index.data(table::SubtitleRole).toString().isEmpty();
    const bool bar = index.data(table::BarRole).canConvert<table::BarCell>();
    // Neither a subtitle nor a bar: the title fills the whole area and is centred in it.
    if (!subtitle && !bar) return {area, {}};
    // The bar's line is 2 px taller than the bar because paint() draws the bar 2 px below its top.
    const int belowHeight = subtitle ? QFontMetrics(subtitleFont()).height() : kBarHeight + 2;
    const int total = title.height() + kLineGap + belowHeight;
    // The title and the line below are centred as one block; with area height 52, title 20 and
    // subtitle 16, total is 38 and the block starts 7 px down.
    const int top = area.top() + (area.height() - total) / 2;
    return {QRect(area.left(), top, area.width(), title.height()),
            QRect(area.left(), top + title.height() + kLineGap, area.width(), belowHeight)};
}

QFont listFont() {
    return theme::font(theme::TextStyle::Detail);
}

// The lines of a LinesRole cell that fit its height; when some do not, the last one shown says how many
// more there are.
QStringList shownLines(const QRect& area, const QStringList& lines) {
    // At least one line is shown even in a low cell. Example: height 36, line height 15: fit 2;
    // with 4 lines one is shown, then "+ 3 autres". With fit 1 and 2 lines only "+ 2 autres"
    // shows.
    const int fit = qMax(1, area.height() / QFontMetrics(listFont()).height());
    if (lines.size() <= fit) return lines;
    QStringList shown = lines.mid(0, fit - 1);
    const qsizetype more = lines.size() - shown.size();
    shown << (more == 1 ? QStringLiteral("+ 1 autre") : QStringLiteral("+ %1 autres").arg(more));
    return shown;
}

}  // namespace

TableCellDelegate::TableCellDelegate(QObject* parent) : RowDelegate(parent) {}

// The height is capped at the row height, so in an open row the cells stay at the top and the
// panel below is left free; kPadding is taken off both sides.
QRect TableCellDelegate::cellArea(const QRect& rect) const {
    QRect area = rect;
    area.setHeight(qMin(rect.height(), m_rowHeight));
    return area.adjusted(kPadding, 0, -kPadding, 0);
}

// Used both by paint() and by helpEvent(), so the hover, the focus ring and the tooltip area are
// the drawn box.
QRect TableCellDelegate::buttonRect(const QRect& cell, const QModelIndex& index) const {
    const QVariant value = index.data(table::ButtonRole);
    if (!value.canConvert<table::ButtonCell>()) return {};
    const auto button = value.value<table::ButtonCell>();
    const QRect area = cellArea(cell);
    QSize size(kButtonSide, kButtonSide);
    if (button.code) {
        // A code chip takes the size CodeChip asks for, never larger than the area.
        size = CodeChip::sizeFor(button.text).boundedTo(QSize(area.width(), area.height()));
    } else if (!button.text.isEmpty()) {
        const int textWidth = QFontMetrics(theme::font(theme::TextStyle::Action)).horizontalAdvance(button.text);
        // A text button is its text plus 14 px on each side (the inset paint() uses), plus the
        // icon and a 6 px gap, 34 px high, capped to the area's width.
        size = QSize(qMin(area.width(), textWidth + 28 + (button.icon.isNull() ? 0 : kIconSize + 6)), 34);
    }
    QRect box(QPoint(0, 0), size);
    const Qt::Alignment align = alignmentOf(index);
    // Left or right alignment puts the box at that edge of the area, anything else centres it;
    // vertically it is always centred.
    if (align & Qt::AlignLeft)
        box.moveLeft(area.left());
    else if (align & Qt::AlignRight)
        box.moveRight(area.right());
    else
        box.moveLeft(area.left() + (area.width() - size.width()) / 2);
    box.moveTop(area.top() + (area.height() - size.height()) / 2);
    return box;
}

QString TableCellDelegate::cutText(const QRect& cell, const QModelIndex& index) const {
    const QRect area = cellArea(cell);
    // A lines cell counts as cut when lines are dropped for height or any line is wider than the
    // area; its tooltip is then every line, one per row.
    if (const QStringList lines = index.data(table::LinesRole).toStringList(); !lines.isEmpty()) {
        const QFontMetrics metrics(listFont());
        bool cut = shownLines(area, lines).size() < lines.size();
        for (const QString& line : lines) cut = cut || metrics.horizontalAdvance(line) > area.width();
        return cut ? lines.join(QLatin1Char('\n')) : QString();
    }
    const Lines lines = linesOf(area, index);
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(table::SubtitleRole).toString();
    const bool titleCut = QFontMetrics(titleFont(index)).horizontalAdvance(title) > lines.title.width();
    const bool subtitleCut =
        !subtitle.isEmpty() && QFontMetrics(subtitleFont()).horizontalAdvance(subtitle) > lines.below.width();
    // A pill is cut when its width for the text and icon exceeds the area; this answers before the
    // title and subtitle measures are used.
    if (index.data(table::PillRole).canConvert<table::PillCell>()) {
        const auto pill = index.data(table::PillRole).value<table::PillCell>();
        return Pill::widthFor(pill.text, !pill.icon.isNull()) > area.width() ? pill.text : QString();
    }
    if (!titleCut && !subtitleCut) return {};
    // Either line being cut gives both lines, the title above the subtitle.
    return subtitle.isEmpty() ? title : title + QLatin1Char('\n') + subtitle;
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    QRect row = option.rect;
    // The row's own part is capped at the row height; anything below it in option.rect belongs to
    // an open row's panel.
    row.setHeight(qMin(row.height(), m_rowHeight));
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The current row shows as the keyboard's place, once a key has moved the focus (never after a click).
    const RowState state = rowState(option, index);
    const bool current = state.current;
    // The tint shows under the pointer only when rows react to clicks; the current row is tinted
    // either way.
    painter->fillRect(row, (m_clickable && state.hovered) || current ? theme::rowHover : theme::surface);
    // An open row's panel lies on the grey of the page, whatever the panel paints itself.
    if (option.rect.height() > row.height())
        painter->fillRect(QRect(row.left(), row.bottom() + 1, row.width(), option.rect.height() - row.height()),
                          theme::pageBackground);
    painter->setPen(theme::border);
    // The rule runs along the bottom of the whole option.rect, so in an open row it lies under the
    // panel.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // The focused row itself is ringed as a focused button is, its cells each drawing their part of the ring;
    // once Tab is on one of its buttons, that button has the ring and the row keeps a bar at its start.
    if (current) {
        // This reads the view's current cell, not this cell, so every cell of the current row
        // takes the same choice between ring and bar.
        const bool onButton = view->currentIndex().data(table::ButtonRole).canConvert<table::ButtonCell>();
        if (!onButton) {
            const auto* table = qobject_cast<const QTableView*>(view);
            // The right side of the ring belongs to the last column a table shows: hidden columns
            // are skipped from the model's last one down, never past column 0.
            int last = index.model()->columnCount() - 1;
            while (table && last > 0 && table->isColumnHidden(last)) --last;
            // Every cell draws 2 px at the top and bottom of the row; the first and the last shown
            // column add the sides, and together they close the ring.
            painter->fillRect(QRect(row.left(), row.top(), row.width(), 2), theme::primary);
            painter->fillRect(QRect(row.left(), row.bottom() - 1, row.width(), 2), theme::primary);
            if (index.column() == 0) painter->fillRect(QRect(row.left(), row.top(), 2, row.height()), theme::primary);
            if (index.column() == last)
                painter->fillRect(QRect(row.right() - 1, row.top(), 2, row.height()), theme::primary);
        } else if (index.column() == 0) {
            painter->fillRect(QRect(row.left(), row.top(), 3, row.height()), theme::primary);
        }
    }

    const QRect area = cellArea(option.rect);
    const Qt::Alignment align = alignmentOf(index);

    // The first role that holds its type decides what the cell shows; the others are not drawn.
    if (const QVariant badge = index.data(table::BadgeRole); badge.canConvert<table::BadgeCell>()) {
        const auto cell = badge.value<table::BadgeCell>();
        QRect square(0, 0, cell.size, cell.size);
        square.moveCenter(area.center());
        // A badge is centred in the area and moved to its left edge for left alignment; right
        // alignment leaves it centred.
        if (align & Qt::AlignLeft) square.moveLeft(area.left());
        InitialsBadge::paint(*painter, square, cell.size, cell.initials, cell.tone, cell.shape);
    } else if (const QVariant pill = index.data(table::PillRole); pill.canConvert<table::PillCell>()) {
        const auto cell = pill.value<table::PillCell>();
        Pill::paint(*painter, area, cell.text, cell.look, cell.icon, align);
    } else if (const QVariant button = index.data(table::ButtonRole); button.canConvert<table::ButtonCell>()) {
        const auto cell = button.value<table::ButtonCell>();
        const QRect box = buttonRect(option.rect, index);
        // Hover needs the pointer inside the button's box, not only over the row.
        const bool hover = cell.enabled && state.hovered && box.contains(hoverPoint());
        // The button of the focused table's current cell is the one Enter or Space presses: ringed.
        const bool focused = cell.enabled && current && view->currentIndex() == index;
        painter->setRenderHint(QPainter::Antialiasing);
        // The device pixel ratio is passed to the tinted pixmaps so they are made for the
        // painter's device.
        const qreal ratio = painter->device()->devicePixelRatioF();
        if (cell.code) {
            CodeChip::paint(*painter, QRectF(box), cell.text, hover, focused);
        } else if (cell.text.isEmpty()) {
            if (hover) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor(22, 35, 58, 18));
                painter->drawEllipse(box);
            }
            if (focused) {
                painter->setPen(QPen(theme::primary, 2));
                painter->setBrush(Qt::NoBrush);
                // Inset by 1 px so the 2 px ring pen stays inside the box.
                painter->drawEllipse(QRectF(box).adjusted(1, 1, -1, -1));
            }
            // A disabled button is always drawn in the hint colour, whatever colour the cell asks
            // for; an icon button's default is grey.
            const QColor colour = !cell.enabled ? theme::hint : cell.colour.isValid() ? cell.colour : theme::muted;
            const QRect icon(box.center() - QPoint(kIconSize / 2 - 1, kIconSize / 2 - 1), QSize(kIconSize, kIconSize));
            if (!cell.icon.isNull())
                painter->drawPixmap(icon.topLeft(), theme::tinted(cell.icon, colour, kIconSize, ratio));
        } else {
            const QColor colour = !cell.enabled ? theme::hint : cell.colour.isValid() ? cell.colour : theme::primary;
            painter->setPen(QPen(cell.enabled ? theme::borderStrong : theme::border, 1));
            painter->setBrush(hover ? theme::rowHover : theme::surface);
            // The half-pixel inset puts the 1 px antialiased border on whole pixels.
            painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            if (focused) theme::paintFocusRing(*painter, QRectF(box), 8);
            // 14 px inside each side, the padding buttonRect() adds to the text's width.
            QRect inner = box.adjusted(14, 0, -14, 0);
            if (!cell.icon.isNull()) {
                painter->drawPixmap(QPoint(inner.left(), box.center().y() - kIconSize / 2 + 1),
                                    theme::tinted(cell.icon, colour, kIconSize, ratio));
                inner.setLeft(inner.left() + kIconSize + 6);
            }
            painter->setFont(theme::font(theme::TextStyle::Action));
            painter->setPen(colour);
            painter->drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                              painter->fontMetrics().elidedText(cell.text, Qt::ElideRight, inner.width()));
        }
    } else if (const QStringList list = index.data(table::LinesRole).toStringList(); !list.isEmpty()) {
        const QStringList shown = shownLines(area, list);
        const QFontMetrics metrics(listFont());
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setFont(listFont());
        painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>() : theme::ink);
        // The shown lines are centred as one block; each is cut with fitted() so a kept end
        // survives.
        int top = area.top() + (area.height() - int(shown.size()) * metrics.height()) / 2;
        for (const QString& line : shown) {
            const QRect lineRect(area.left(), top, area.width(), metrics.height());
            painter->drawText(lineRect, align, fitted(metrics, line, lineRect.width(), index));
            top += metrics.height();
        }
    } else {
        const Lines lines = linesOf(area, index);
        const QFont font = titleFont(index);
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setFont(font);
        painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>() : theme::ink);
        const QString title = index.data(Qt::DisplayRole).toString();
        // The title is always cut at its end: KeepEndRole applies only to the second line and to
        // lines cells.
        painter->drawText(lines.title, align,
                          QFontMetrics(font).elidedText(title, Qt::ElideRight, lines.title.width()));
        if (const QString subtitle = index.data(table::SubtitleRole).toString(); !subtitle.isEmpty()) {
            const QVariant subColour = index.data(table::SubtitleColourRole);
            painter->setFont(subtitleFont());
            painter->setPen(subColour.canConvert<QColor>() ? subColour.value<QColor>() : theme::muted);
            painter->drawText(lines.below, align,
                              fitted(QFontMetrics(subtitleFont()), subtitle, lines.below.width(), index));
        } else if (const QVariant bar = index.data(table::BarRole); bar.canConvert<table::BarCell>()) {
            const auto cell = bar.value<table::BarCell>();
            // 2 px below the line's top, inside the extra height linesOf() gives a bar's line.
            const QRectF track(lines.below.left(), lines.below.top() + 2, lines.below.width(), kBarHeight);
            ThinProgressBar::paint(*painter, track, cell.ratio, cell.colour, theme::border);
        }
    }
    painter->restore();
}

QSize TableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(option);
    Q_UNUSED(index);
    // Every cell asks for the same height whatever its content; the width is only a nominal hint.
    return {100, m_rowHeight};
}

bool TableCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // Events other than tooltips go to the base delegate unchanged.
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        // A button cell's tooltip shows only while the pointer is inside its box; elsewhere in the
        // cell it has none.
        if (const QVariant button = index.data(table::ButtonRole); button.canConvert<table::ButtonCell>()) {
            if (buttonRect(option.rect, index).contains(event->pos())) text = button.value<table::ButtonCell>().toolTip;
        } else {
            text = cutText(option.rect, index);
        }
    }
    // With no text, any tooltip already shown is hidden and the event is still reported as
    // handled.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Passing the cell's rectangle makes Qt hide the tooltip once the pointer leaves the cell.
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

}  // namespace tav

#include "moc_table_cell_delegate.cpp"
