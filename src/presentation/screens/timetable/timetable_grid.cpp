/*
 * Draws the whole week as one widget: the hours down the left, the days across, and in each cell
 * its lessons stacked. When adding is allowed, an empty cell shows a "+" instead. setLessons fills
 * m_looks (one list of Looks per cell) and m_slots (the lessons by id). arrange then computes the
 * row tops, the column lefts and m_places, the flat list of hit areas in reading order. Painting,
 * tooltips, the mouse and the keys all index into m_places. m_items tracks the current, hovered
 * and pressed items by index into m_places, so each rebuild resets or remaps it. Clicks and keys
 * end in activate, which emits addClicked or lessonClicked.
 */
#include "presentation/screens/timetable/timetable_grid.h"

#include "presentation/screens/timetable/timetable_week.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>

#include <algorithm>

namespace tav {
namespace {

constexpr int kHourColumn = 56;
constexpr int kRowHeight = 84;  // a card of four lines, with room around it
constexpr int kDayMinWidth = 120;
constexpr int kCellMargin = 4;  // around a cell's content, and between its lessons
constexpr int kPlusSide = 24;   // a 14-pixel "+" in a button of 16 with 4 of padding around
constexpr int kPlusIcon = 14;
// These are the same margins as LessonCard's layout, so a lesson drawn here lines up as a card
// would.
const QMargins kLessonMargins(9, 5, 6, 5);
constexpr int kLineSpacing = 1;
// The shades of a small flat button under the mouse (or with the focus) and pressed.
const QColor kButtonHover(22, 35, 58, 18);
const QColor kButtonPressed(22, 35, 58, 36);

}  // namespace

// m_looks holds kDays × kRows lists, one per cell, indexed by cellIndex.
TimetableGrid::TimetableGrid(QWidget* parent)
    : QWidget(parent),
      m_looks(timetable::kDays * timetable::kRows),
      m_headingFont(theme::font(theme::TextStyle::ColumnHeader)),
      m_hourFont(theme::font(theme::TextStyle::Caption)),
      m_titleFont(theme::font(theme::TextStyle::ColumnHeader)),
      m_lineFont(theme::font(theme::TextStyle::Fine)),
      m_plus(theme::icon(u"plus", theme::hint, kPlusIcon)) {
    setObjectName(QStringLiteral("timetableGrid"));
    // Mouse tracking gives hover without a button held. Widget-level hover events are off, and
    // hover is tracked per item through mouseMoveEvent.
    setMouseTracking(true);
    // There is no focus until setLessons finds an active item.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    arrange();
}

QString TimetableGrid::addToolTip(int weekday, int row) {
    // The day name is lower-cased to sit inside the sentence.
    return QStringLiteral("Ajouter un cours le %1 à %2")
        .arg(timetable::dayName(weekday).toLower(), TimetableSlot::formatMinutes(timetable::rowStart(row)));
}

void TimetableGrid::setLessons(const std::vector<TimetableSlot>& lessons, const Describe& describe, bool addable) {
    // The item with the focus stays where it was when it is still there.
    const Item before = m_items.current() >= 0 ? m_places[m_items.current()] : Item{};
    for (QList<Look>& cell : m_looks) cell.clear();
    m_slots.clear();
    for (const TimetableSlot& slot : lessons) {
        const auto row = timetable::rowOf(slot);
        // A lesson whose times match no row is left out of both the cells and m_slots.
        if (!row) continue;
        m_slots.insert(slot.id, slot);
        m_looks[cellIndex(slot.weekday, *row)].append(describe(slot));
    }
    m_addable = addable;
    // m_items is reset before arrange, since its old indices no longer match the rebuilt m_places.
    m_items.reset();
    arrange();
    bool anyActive = false;
    int current = -1;
    for (int i = 0; i < m_places.size(); ++i) {
        anyActive = anyActive || m_places[i].active;
        if (m_places[i].active && m_places[i].weekday == before.weekday && m_places[i].row == before.row &&
            m_places[i].index == before.index)
            current = i;
    }
    // The week is one Tab stop, while something in it can be acted on.
    setFocusPolicy(anyActive ? Qt::TabFocus : Qt::NoFocus);
    // When nothing matches while the grid has focus, the first active item takes over, so a focus
    // ring stays visible.
    if (current < 0 && hasFocus()) current = firstActive();
    m_items.setCurrent(current);
    updateGeometry();
    update();
}

QList<TimetableGrid::Look> TimetableGrid::lessonsAt(int weekday, int row) const {
    // A day or row out of range gives an empty list rather than an out-of-bounds read.
    if (weekday < 1 || weekday > timetable::kDays || row < 0 || row >= timetable::kRows) return {};
    return m_looks[cellIndex(weekday, row)];
}

QRect TimetableGrid::lessonRect(int weekday, int row, int index) const {
    for (const Item& item : m_places)
        if (item.weekday == weekday && item.row == row && item.index == index && index >= 0) return item.rect;
    return {};
}

QRect TimetableGrid::addRect(int weekday, int row) const {
    for (const Item& item : m_places)
        if (item.weekday == weekday && item.row == row && item.index < 0) return item.rect;
    return {};
}

const TimetableGrid::Look* TimetableGrid::lookOf(const Item& item) const {
    if (item.index < 0) return nullptr;
    return &m_looks[cellIndex(item.weekday, item.row)][item.index];
}

int TimetableGrid::lessonHeight(const Look& look) const {
    // The title and time lines are always there; who and room add one line each when not empty.
    // These are the same lines that linesOf places.
    int lines = QFontMetrics(m_titleFont).height() + kLineSpacing + QFontMetrics(m_lineFont).height();
    if (!look.who.isEmpty()) lines += kLineSpacing + QFontMetrics(m_lineFont).height();
    if (!look.room.isEmpty()) lines += kLineSpacing + QFontMetrics(m_lineFont).height();
    return kLessonMargins.top() + lines + kLessonMargins.bottom();
}

QList<TimetableGrid::Line> TimetableGrid::linesOf(const Look& look, const QRect& card) const {
    QList<Line> lines;
    const QRect room = card.marginsRemoved(kLessonMargins);
    int y = room.top();
    const auto add = [&](const QString& text, const QFont& font, const QColor& colour) {
        const int height = QFontMetrics(font).height();
        // The font is kept by pointer, and it points at the grid's own font members, which outlive
        // the list.
        lines.append({text, &font, colour, QRect(room.left(), y, room.width(), height)});
        y += height + kLineSpacing;
    };
    add(look.title, m_titleFont, look.assigned ? theme::primary : theme::muted);
    add(look.time, m_lineFont, theme::muted);
    if (!look.who.isEmpty()) add(look.who, m_lineFont, theme::muted);
    if (!look.room.isEmpty()) add(look.room, m_lineFont, theme::muted);
    return lines;
}

void TimetableGrid::arrange() {
    // The heading is the day font's height plus 20, and an hour label needs its font's height plus
    // 12.
    m_headingHeight = QFontMetrics(m_headingFont).height() + 20;
    const int hourHeight = QFontMetrics(m_hourFont).height() + 12;

    // Each row as high as its fullest cell needs, and at least its usual height.
    QList<int> heights(timetable::kRows, std::max(kRowHeight, hourHeight));
    for (int row = 0; row < timetable::kRows; ++row) {
        for (int day = 1; day <= timetable::kDays; ++day) {
            const QList<Look>& looks = m_looks[cellIndex(day, row)];
            if (looks.isEmpty()) continue;
            // Example: two lessons 50 and 62 high need 2×4 + 4×1 + 112 = 124, so that row grows
            // from 84 to 124.
            int needed = 2 * kCellMargin + kCellMargin * int(looks.size() - 1);
            for (const Look& look : looks) needed += lessonHeight(look);
            heights[row] = std::max(heights[row], needed);
        }
    }
    // A grid given more height than it needs shares the rest among its hours.
    int total = 2 + m_headingHeight;
    for (const int h : heights) total += h;
    if (height() > total) {
        const int extra = height() - total;
        for (int row = 0; row < timetable::kRows; ++row)
            heights[row] += extra / timetable::kRows + (row < extra % timetable::kRows ? 1 : 0);
    }
    m_rowTop.resize(timetable::kRows + 1);
    // Row tops start under the 1-pixel border and the heading; m_rowTop[kRows] is the bottom of
    // the last row.
    m_rowTop[0] = 1 + m_headingHeight;
    for (int row = 0; row < timetable::kRows; ++row) m_rowTop[row + 1] = m_rowTop[row] + heights[row];

    // The hours at the left, then six equal days.
    const int first = 1 + kHourColumn;
    // Each day is at least kDayMinWidth wide, the same width that sizeHint asks for.
    const int days = std::max(timetable::kDays * kDayMinWidth, width() - 1 - first);
    m_columnLeft.resize(timetable::kDays + 1);
    // Rounded as a layout shares pixels: the days differ by one pixel at most.
    for (int day = 0; day <= timetable::kDays; ++day)
        m_columnLeft[day] = first + qRound(double(days) * day / timetable::kDays);

    m_places.clear();
    for (int row = 0; row < timetable::kRows; ++row) {
        for (int day = 1; day <= timetable::kDays; ++day) {
            const QRect cell(QPoint(m_columnLeft[day - 1], m_rowTop[row]),
                             QPoint(m_columnLeft[day] - 1, m_rowTop[row + 1] - 1));
            const QRect room = cell.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
            const QList<Look>& looks = m_looks[cellIndex(day, row)];
            if (looks.isEmpty()) {
                if (!m_addable) continue;
                // The "+" is centred in the cell's inner area, with the extra -1 rounding it
                // towards the top.
                const QRect plus(room.left() + (room.width() - kPlusSide) / 2,
                                 room.top() + (room.height() - kPlusSide - 1) / 2, kPlusSide, kPlusSide);
                // An empty cell gives one item, with index -1, and it is always active.
                m_places.append({day, row, -1, plus, true});
                continue;
            }
            int y = room.top();
            for (int i = 0; i < looks.size(); ++i) {
                const int h = lessonHeight(looks[i]);
                // A lesson's item is active only when its Look is editable, so a read-only lesson
                // takes no clicks and no keyboard stops.
                m_places.append({day, row, i, QRect(room.left(), y, room.width(), h), looks[i].editable});
                y += h + kCellMargin;
            }
        }
    }
}

QSize TimetableGrid::sizeHint() const {
    // These are the same row heights as arrange uses, but without the shared surplus, so the hint
    // reflects the content only.
    int height = 2 + m_headingHeight;
    // The rows' own needs, without what a larger grid shares among them.
    const int hourHeight = QFontMetrics(m_hourFont).height() + 12;
    for (int row = 0; row < timetable::kRows; ++row) {
        int rowHeight = std::max(kRowHeight, hourHeight);
        for (int day = 1; day <= timetable::kDays; ++day) {
            const QList<Look>& looks = m_looks[cellIndex(day, row)];
            if (looks.isEmpty()) continue;
            int needed = 2 * kCellMargin + kCellMargin * int(looks.size() - 1);
            for (const Look& look : looks) needed += lessonHeight(look);
            rowHeight = std::max(rowHeight, needed);
        }
        height += rowHeight;
    }
    return {2 + kHourColumn + timetable::kDays * kDayMinWidth, height};
}

QSize TimetableGrid::minimumSizeHint() const {
    // The minimum equals the hint, so the grid never asks to be squeezed below what its lessons
    // need.
    return sizeHint();
}

void TimetableGrid::resizeEvent(QResizeEvent* event) {
    // The layout depends on both width and height, so it is redone before the base handler runs.
    arrange();
    QWidget::resizeEvent(event);
}

void TimetableGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(QPen(theme::border, 1));
    p.setBrush(theme::surface);
    p.drawPath(card);
    p.save();
    // The rules are clipped to the rounded card so they stop at its corners. They are drawn
    // without antialiasing so they stay one pixel wide.
    p.setClipPath(card);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The heading strip, then a rule under each row and before each day.
    p.fillRect(QRect(0, 0, width(), m_headingHeight + 1), theme::pageBackground);
    p.setPen(theme::border);
    p.drawLine(1, m_headingHeight, width() - 2, m_headingHeight);
    // Each row rule sits on the last pixel of the row above it, at m_rowTop[row] - 1.
    for (int row = 1; row <= timetable::kRows; ++row) p.drawLine(1, m_rowTop[row] - 1, width() - 2, m_rowTop[row] - 1);
    for (int day = 0; day < timetable::kDays; ++day) p.drawLine(m_columnLeft[day], 1, m_columnLeft[day], height() - 2);
    p.restore();

    // The days and the hours, in the grey of column headings and captions.
    p.setPen(theme::muted);
    p.setFont(m_headingFont);
    for (int day = 1; day <= timetable::kDays; ++day) {
        const QRect heading(QPoint(m_columnLeft[day - 1], 1), QPoint(m_columnLeft[day] - 1, m_headingHeight));
        p.drawText(heading.adjusted(4, 10, -4, -10), Qt::AlignCenter, timetable::dayName(day));
    }
    p.setFont(m_hourFont);
    for (int row = 0; row < timetable::kRows; ++row) {
        const QRect hour(QPoint(1, m_rowTop[row]), QPoint(kHourColumn, m_rowTop[row + 1] - 1));
        // Rows outside the repainted area are skipped, and the items below are skipped the same
        // way.
        if (!hour.intersects(event->rect())) continue;
        p.drawText(hour.adjusted(4, 8, -8, -4), Qt::AlignRight | Qt::AlignTop,
                   TimetableSlot::formatMinutes(timetable::rowStart(row)));
    }

    for (int i = 0; i < m_places.size(); ++i) {
        const Item& item = m_places[i];
        if (!item.rect.intersects(event->rect())) continue;
        if (const Look* look = lookOf(item)) {
            paintLesson(p, item, *look);
            continue;
        }
        // Only "+" items reach this point, since lessons took the continue above.
        const bool pressed = m_items.isPressed(i);
        if (pressed || m_items.isHovered(i)) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(pressed ? kButtonPressed : kButtonHover);
            p.drawRoundedRect(QRectF(item.rect), 6, 6);
        }
        // An empty slot where Enter adds a lesson: ringed as a lesson is.
        if (m_items.isRinged(i)) theme::paintFocusRing(p, QRectF(item.rect), 6);
        p.drawPixmap(item.rect.left() + (item.rect.width() - kPlusIcon) / 2,
                     item.rect.top() + (item.rect.height() - kPlusIcon) / 2,
                     m_plus.pixmap(QSize(kPlusIcon, kPlusIcon), devicePixelRatioF()));
    }
}

void TimetableGrid::paintLesson(QPainter& p, const Item& item, const Look& look) const {
    // The item's index comes from its address, so item must be an element of m_places and not a
    // copy.
    const int index = int(&item - m_places.constData());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ground = look.assigned ? theme::primarySoft : theme::pageBackground;
    const QColor bar = look.assigned ? theme::primary : theme::muted;
    const QRectF box = QRectF(item.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    p.fillPath(shape, m_items.isHovered(index) ? ground.darker(104) : ground);
    p.save();
    p.setClipPath(shape);
    p.fillRect(QRectF(item.rect.left(), item.rect.top(), 3, item.rect.height()), bar);
    p.restore();
    if (m_items.isRinged(index)) theme::paintFocusRing(p, QRectF(item.rect), 6);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Line& line : linesOf(look, item.rect)) {
        p.setFont(*line.font);
        p.setPen(line.colour);
        // Each line is cut with "…" to its width; event() shows the whole line as a tooltip when
        // it is cut.
        p.drawText(line.rect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(*line.font).elidedText(line.text, Qt::ElideRight, line.rect.width()));
    }
    p.restore();
}

int TimetableGrid::itemAt(const QPoint& pos) const {
    for (int i = 0; i < m_places.size(); ++i)
        if (m_places[i].rect.contains(pos)) return m_places[i].active ? i : -1;
    return -1;
}

QRect TimetableGrid::itemRect(int item) const {
    return item >= 0 && item < m_places.size() ? m_places[item].rect : QRect();
}

void TimetableGrid::activate(int item) {
    if (item < 0 || item >= m_places.size() || !m_places[item].active) return;
    const Item it = m_places[item];
    if (it.index < 0) {
        emit addClicked(it.weekday, timetable::rowStart(it.row));
        return;
    }
    // The lesson is looked up by the Look's id. An id that is not in m_slots emits nothing.
    const auto slot = m_slots.constFind(m_looks[cellIndex(it.weekday, it.row)][it.index].slotId);
    if (slot != m_slots.constEnd()) emit lessonClicked(*slot);
}

int TimetableGrid::firstActive() const {
    for (int i = 0; i < m_places.size(); ++i)
        if (m_places[i].active) return i;
    return -1;
}

int TimetableGrid::itemInCell(int cell, bool last) const {
    // The items are in reading order: a cell's items follow one another.
    int found = -1;
    for (int i = 0; i < m_places.size(); ++i) {
        const Item& item = m_places[i];
        // Cells are numbered in reading order, row × kDays + weekday − 1. With six days, day 3 of
        // row 2 is cell 14.
        if (!item.active || item.row * timetable::kDays + item.weekday - 1 != cell) continue;
        found = i;
        // With last set, the loop runs on to the cell's bottom item; Up and PageUp use it when
        // entering from below.
        if (!last) break;
    }
    return found;
}

int TimetableGrid::itemAfter(int from, lists::Move move) const {
    if (from < 0) return firstActive();
    const Item& at = m_places[from];
    // Up and Down go through the lessons stacked in a cell before leaving it.
    const auto sameCell = [&](int i) {
        return i >= 0 && i < m_places.size() && m_places[i].active && m_places[i].weekday == at.weekday &&
               m_places[i].row == at.row;
    };
    if (move == lists::Move::Up && sameCell(from - 1)) return from - 1;
    if (move == lists::Move::Down && sameCell(from + 1)) return from + 1;
    // Else from cell to cell: the days across, the hours down. A cell with nothing to act on is passed over, on
    // the way the key goes (from the ends inwards for Home and End).
    const int cells = timetable::kDays * timetable::kRows;
    const int cell = at.row * timetable::kDays + at.weekday - 1;
    // indexAfter gives the target cell. The loop below walks on from it in the key's direction
    // while the cells it meets have nothing active.
    const int to = lists::indexAfter(move, cell, cells, lists::pageRows(this, kRowHeight), timetable::kDays);
    int step = 0;
    switch (move) {
        case lists::Move::Left:
        // Last walks backwards from the target and First walks forwards, so each finds the nearest
        // active item from its end of the grid.
        case lists::Move::Last:
            step = -1;
            break;
        case lists::Move::Right:
        case lists::Move::First:
            step = 1;
            break;
        case lists::Move::Up:
        case lists::Move::PageUp:
            step = -timetable::kDays;
            break;
        default:
            step = timetable::kDays;
            break;
    }
    if (move == lists::Move::Left || move == lists::Move::Right) {
        // A target equal to the current cell means there is nowhere to go, so the item stays.
        // First and Last are exempt, since they may already stand at their end.
        if (to == cell) return from;
    } else if (move != lists::Move::First && move != lists::Move::Last && to == cell) {
        return from;
    }
    // The walk stops at either end of the grid. With a step of ±1, Left and Right run on into the
    // previous or next row. Reaching the starting cell ends the walk, except for First and Last.
    for (int c = to; c >= 0 && c < cells; c += step) {
        if (c == cell && move != lists::Move::First && move != lists::Move::Last) break;
        // Moving up enters a cell at its bottom lesson; any other move enters at its top one.
        if (const int item = itemInCell(c, move == lists::Move::Up || move == lists::Move::PageUp); item >= 0)
            return item;
    }
    // When no active item is found, the current item stays.
    return from;
}

void TimetableGrid::moveCurrent(int item) {
    if (item < 0) return;
    m_items.setCurrent(item);
    // With some of the cells around it, so that the lesson after it can be read.
    lists::reveal(this, m_places[item].rect, kCellMargin + kRowHeight / 2);
}

bool TimetableGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int at = itemAt(help->pos());
        QString tip;
        QRect where;
        if (at >= 0) {
            const Item& item = m_places[at];
            if (const Look* look = lookOf(item)) {
                // A line cut with "…" tells the whole of itself.
                for (const Line& line : linesOf(*look, item.rect)) {
                    if (!line.rect.contains(help->pos())) continue;
                    const QFontMetrics metrics(*line.font);
                    // Only a line that is actually cut shows a tooltip; a line that fits shows
                    // none.
                    if (metrics.elidedText(line.text, Qt::ElideRight, line.rect.width()) != line.text) {
                        tip = line.text;
                        where = line.rect;
                    }
                }
            } else {
                // A "+" item always tells the day and hour it adds at.
                tip = addToolTip(item.weekday, item.row);
                where = item.rect;
            }
        }
        // With no tip, any tooltip shown is hidden and the event is ignored. true is returned
        // either way, so QWidget never handles the event.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The rect bounds the tooltip: it closes once the mouse leaves that line or button.
            QToolTip::showText(help->globalPos(), tip, this, where);
        }
        return true;
    }
    return QWidget::event(event);
}

void TimetableGrid::mouseMoveEvent(QMouseEvent* event) {
    m_items.move(event);
    QWidget::mouseMoveEvent(event);
}

void TimetableGrid::leaveEvent(QEvent* event) {
    m_items.leave();
    QWidget::leaveEvent(event);
}

void TimetableGrid::mousePressEvent(QMouseEvent* event) {
    // A press on an item is taken here; any other press goes on to the base handler.
    if (m_items.press(event)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TimetableGrid::mouseReleaseEvent(QMouseEvent* event) {
    // A negative answer means the release did not complete a click on an item.
    const int clicked = m_items.release(event);
    if (clicked < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    activate(clicked);
}

void TimetableGrid::keyPressEvent(QKeyEvent* event) {
    const int current = m_items.current();
    // Auto-repeat is ignored, so holding Enter does not activate the item again and again.
    if (current >= 0 && !event->isAutoRepeat()) {
        const int key = event->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            activate(current);
            event->accept();
            return;
        }
    }
    // Arrow and paging keys move only once an item is current.
    if (const lists::Move move = lists::moveOf(event); move != lists::Move::None && current >= 0) {
        moveCurrent(itemAfter(current, move));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimetableGrid::focusInEvent(QFocusEvent* event) {
    // Tab comes in at the lesson chosen last, the first until one is.
    if (m_items.current() < 0) m_items.setCurrent(firstActive());
    const Qt::FocusReason reason = event->reason();
    // Only keyboard focus scrolls the item into view; a mouse click that focuses the grid leaves
    // the view where it is.
    if (lists::byKeyboard(reason)) moveCurrent(m_items.current());
    QWidget::focusInEvent(event);
}

void TimetableGrid::focusOutEvent(QFocusEvent* event) {
    // The current item is repainted with 2 pixels around it, so that all of its focus ring is
    // cleared.
    update(itemRect(m_items.current()).adjusted(-2, -2, 2, 2));
    QWidget::focusOutEvent(event);
}

bool TimetableGrid::focusNextPrevChild(bool next) {
    // The week is one stop: Tab leaves it from any lesson.
    if (hasFocus() && lists::leave(this, next)) return true;
    return QWidget::focusNextPrevChild(next);
}

QVariant TimetableGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Where the focus is, for what brings it into view.
    if (query == Qt::ImCursorRectangle && m_items.current() >= 0) return itemRect(m_items.current());
    return QWidget::inputMethodQuery(query);
}

}  // namespace tav

#include "moc_timetable_grid.cpp"
