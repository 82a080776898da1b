#include "presentation/widgets/lists/list_navigation.h"

#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/widgets/keyboard/tab_stops.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace tav::lists {
namespace {

QHash<const QWidget*, RowList*>& rowLists() {
    static QHash<const QWidget*, RowList*> all;
    return all;
}

// How far to scroll along one axis so that [start, end) shows in a view of `room`, with `margin` on both sides
// where it fits: the start first.
int shift(int start, int end, int room, int margin) {
    const int around = std::max(0, std::min(margin, (room - (end - start)) / 2));
    if (start - around < 0) return start - around;
    if (end + around > room) return std::min(end + around - room, start - around);
    return 0;
}

// Scrolls `area` so that `place` (in its view's coordinates) shows; the distance it moved.
QPoint scrollArea(QAbstractScrollArea* area, const QRect& place, int margin) {
    QWidget* view = area->viewport();
    const auto* items = qobject_cast<const QAbstractItemView*>(area);
    if (items && items->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        // Scrolled a row at a time: the list's own scrolling brings the row in.
        auto* list = const_cast<QAbstractItemView*>(items);
        const int before = list->verticalScrollBar()->value();
        if (const QModelIndex row = list->indexAt(place.center()); row.isValid()) list->scrollTo(row);
        return {0, list->verticalScrollBar()->value() != before ? 1 : 0};
    }
    QPoint moved;
    QScrollBar* vertical = area->verticalScrollBar();
    if (const int dy = shift(place.top(), place.bottom() + 1, view->height(), margin); dy != 0) {
        const int before = vertical->value();
        vertical->setValue(before + dy);
        moved.setY(vertical->value() - before);
    }
    QScrollBar* horizontal = area->horizontalScrollBar();
    if (const int dx = shift(place.left(), place.right() + 1, view->width(), 8); dx != 0) {
        const int before = horizontal->value();
        horizontal->setValue(before + dx);
        moved.setX(horizontal->value() - before);
    }
    return moved;
}

// Whether `owner` already has the helper of that name: found by name, as the helpers declare no class of
// their own to Qt (a search by class would take any child, a view's viewport among them, for one).
bool hasHelper(const QObject* owner, const char* name) {
    return owner->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly) != nullptr;
}

// What keepPlace() keeps of one scroll bar.
class PlaceKeeper : public QObject {
public:
    static constexpr const char* kName = "placeKeeper";
    explicit PlaceKeeper(QScrollBar* bar) : QObject(bar), m_bar(bar) {
        setObjectName(QLatin1String(kName));
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
            if (m_adjusting) return;
            m_wanted = value;
            m_atEnd = m_bar->maximum() > 0 && value == m_bar->maximum();
        });
        connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
            m_adjusting = true;
            m_bar->setValue(m_atEnd ? maximum : std::min(m_wanted, maximum));
            m_adjusting = false;
        });
    }

private:
    QScrollBar* m_bar;
    int m_wanted = 0;
    bool m_atEnd = false;
    bool m_adjusting = false;
};

// What adopt() adds to a list view: the row the keys made current, brought into view once the view has moved it.
class KeyedView : public QObject {
public:
    static constexpr const char* kName = "keyedView";
    explicit KeyedView(QAbstractItemView* view) : QObject(view), m_view(view) {
        setObjectName(QLatin1String(kName));
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // A move, or any key that made another row current (a name's first letters typed).
        const bool move = moveOf(static_cast<QKeyEvent*>(event)) != Move::None;
        QTimer::singleShot(0, this, [this, move, before = QPersistentModelIndex(m_view->currentIndex())] {
            const QModelIndex current = m_view->currentIndex();
            if (!current.isValid() || (!move && current == before)) return;
            const QRect row = m_view->visualRect(current);
            reveal(m_view->viewport(), row, row.height());
        });
        return false;
    }

private:
    QAbstractItemView* m_view;
};

}  // namespace

void adopt(QAbstractItemView* view) {
    if (!view || hasHelper(view, KeyedView::kName)) return;
    view->setAutoScroll(false);
    keepPlace(view);
    new KeyedView(view);
}

void keepPlace(QAbstractScrollArea* area) {
    if (!area || hasHelper(area->verticalScrollBar(), PlaceKeeper::kName)) return;
    new PlaceKeeper(area->verticalScrollBar());
}

Move moveOf(const QKeyEvent* key, bool inTextField) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    if (modifiers == Qt::ControlModifier && (k == Qt::Key_Home || k == Qt::Key_End))
        return k == Qt::Key_Home ? Move::First : Move::Last;
    if (modifiers != Qt::NoModifier) return Move::None;
    switch (k) {
        case Qt::Key_Up:
            return Move::Up;
        case Qt::Key_Down:
            return Move::Down;
        case Qt::Key_PageUp:
            return Move::PageUp;
        case Qt::Key_PageDown:
            return Move::PageDown;
        case Qt::Key_Left:
            return inTextField ? Move::None : Move::Left;
        case Qt::Key_Right:
            return inTextField ? Move::None : Move::Right;
        case Qt::Key_Home:
            return inTextField ? Move::None : Move::First;
        case Qt::Key_End:
            return inTextField ? Move::None : Move::Last;
        default:
            return Move::None;
    }
}

bool isAlong(Move move) {
    return move != Move::None && !isAcross(move);
}

bool isAcross(Move move) {
    return move == Move::Left || move == Move::Right;
}

bool byKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

int indexAfter(Move move, int current, int count, int page, int columns) {
    if (count <= 0) return -1;
    const int line = std::max(1, columns);
    const int at = std::clamp(current, 0, count - 1);
    int to = at;
    switch (move) {
        case Move::Up:
            to = at - line;
            break;
        case Move::Down:
            to = at + line;
            break;
        case Move::PageUp:
            to = at - std::max(1, page) * line;
            break;
        case Move::PageDown:
            to = at + std::max(1, page) * line;
            break;
        case Move::First:
            to = 0;
            break;
        case Move::Last:
            to = count - 1;
            break;
        case Move::Left:
            to = at - 1;
            break;
        case Move::Right:
            to = at + 1;
            break;
        case Move::None:
            break;
    }
    return std::clamp(to, 0, count - 1);
}

int choiceAfter(Move move, int current, int count) {
    if (count <= 0) return -1;
    switch (move) {
        case Move::Left:
        case Move::Right:
        case Move::First:
        case Move::Last:
            return indexAfter(move, current, count);
        default:
            return -1;
    }
}

int pageRows(const QWidget* list, int lineHeight) {
    for (const QWidget* up = list; up; up = up->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
        if (!area) continue;
        return std::max(1, area->viewport()->height() / std::max(1, lineHeight) - 1);
    }
    return 10;
}

void reveal(QWidget* widget, const QRect& rect, int margin) {
    if (!widget) return;
    QRect place = rect.isNull() ? widget->rect() : rect;
    // A list that scrolls itself (a table) places its rows in its view.
    if (auto* list = qobject_cast<QAbstractScrollArea*>(widget); list && !rect.isNull()) {
        place.translate(list->viewport()->mapFrom(list, QPoint(0, 0)));
        widget = list->viewport();
    }
    // Each scroll area around it, inmost first: a table's own rows, then the page that holds the table.
    for (QWidget* view = widget; view && !view->isWindow(); view = view->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->parentWidget());
        if (!area || area->viewport() != view) continue;
        const QPoint moved = scrollArea(area, QRect(widget->mapTo(view, place.topLeft()), place.size()), margin);
        // What a view draws itself (a table's rows) moves inside it; a widget in it moves with its content.
        if (view == widget) place.translate(-moved);
    }
}

QRect focusPlace(QWidget* focus) {
    if (!focus) return {};
    // A list that draws its focus itself says where (its current row, status or lesson); a text field's answer
    // is its cursor, and the field shows whole.
    if (!isTextField(focus)) {
        const QRect place = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (place.isValid() && !place.isEmpty() && place != focus->QWidget::inputMethodQuery(Qt::ImCursorRectangle))
            return place;
    }
    // The field with the line it sits in (a pupil's row of marks), rather than a row cut at the view's edge.
    QWidget* line = focus;
    for (QWidget* up = focus->parentWidget(); up && !up->isWindow() && up->height() <= 2 * focus->height();
         up = up->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(up->parentWidget())) break;
        line = up;
    }
    return QRect(line->mapTo(focus->window(), QPoint(0, 0)) - focus->mapTo(focus->window(), QPoint(0, 0)),
                 line->size());
}

void revealFocus(QWidget* focus, int margin) {
    if (focus) reveal(focus, focusPlace(focus), margin);
}

// ---- the Tab chain

RowList::RowList(QWidget* list) : m_list(list) {
    rowLists().insert(list, this);
}

RowList::~RowList() {
    rowLists().remove(m_list);
}

RowList* RowList::of(const QWidget* list) {
    return rowLists().value(list);
}

bool inTabChain(const QWidget* widget, const QWidget* within) {
    for (const QWidget* at = widget; at && at != within && !at->isWindow(); at = at->parentWidget()) {
        const QWidget* up = at->parentWidget();
        if (!up) break;
        if (const RowList* list = rowLists().value(up); list && at != list->currentRow()) return false;
    }
    return true;
}

int placeOf(const QList<QWidget*>& stops, const QWidget* focus) {
    for (int i = 0; i < stops.size(); ++i)
        if (stops[i] == focus || stops[i]->isAncestorOf(focus)) return i;
    return -1;
}

QWidget* nextStop(QWidget* from, bool next, const QWidget* skip) {
    if (!from) return nullptr;
    const QWidget* window = from->window();
    for (QWidget* at = next ? from->nextInFocusChain() : from->previousInFocusChain(); at && at != from;
         at = next ? at->nextInFocusChain() : at->previousInFocusChain()) {
        if (skip && skip->isAncestorOf(at)) continue;
        if (takesTab(at, window) && inTabChain(at)) return at;
    }
    return nullptr;
}

bool tabTo(QWidget* from, bool next, const QWidget* skip) {
    QWidget* to = nextStop(from, next, skip);
    if (!to) return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    revealFocus(QApplication::focusWidget());
    return true;
}

// ---- painted items

PaintedItems::PaintedItems(QWidget* list, std::function<int(const QPoint&)> itemAt, std::function<QRect(int)> rectOf,
                           PressFocus pressFocus)
    : m_list(list), m_itemAt(std::move(itemAt)), m_rectOf(std::move(rectOf)), m_pressFocus(pressFocus) {
    list->setMouseTracking(true);
    // The ring follows the keys the habits hear: from now on, also where no application style handed them a widget.
    KeyboardHabits::instance();
}

bool PaintedItems::isRinged(int item) const {
    return item >= 0 && item == m_current && KeyboardHabits::showsRing(m_list);
}

void PaintedItems::repaint(int item) const {
    if (item >= 0) m_list->update(m_rectOf(item).adjusted(-2, -2, 2, 2));
}

void PaintedItems::setCurrent(int item) {
    if (item == m_current) return;
    repaint(m_current);
    m_current = item;
    repaint(m_current);
}

void PaintedItems::reset() {
    m_hovered = -1;
    m_pressed = -1;
    m_list->unsetCursor();
}

void PaintedItems::setHovered(int item) {
    if (item == m_hovered) return;
    repaint(m_hovered);
    m_hovered = item;
    repaint(m_hovered);
    if (item >= 0)
        m_list->setCursor(Qt::PointingHandCursor);
    else
        m_list->unsetCursor();
}

bool PaintedItems::move(const QMouseEvent* event) {
    const int item = m_itemAt(event->position().toPoint());
    setHovered(item);
    return item >= 0;
}

void PaintedItems::leave() {
    setHovered(-1);
}

bool PaintedItems::press(const QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return false;
    const int item = m_itemAt(event->position().toPoint());
    if (item < 0) return false;
    m_pressed = item;
    setHovered(item);
    setCurrent(item);
    // As a button clicked takes the focus; the view stays where it is.
    if (m_pressFocus == PressFocus::Takes && !m_list->hasFocus()) m_list->setFocus(Qt::MouseFocusReason);
    repaint(item);
    return true;
}

int PaintedItems::release(const QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pressed < 0) return -1;
    const int pressed = m_pressed;
    m_pressed = -1;
    repaint(pressed);
    return m_itemAt(event->position().toPoint()) == pressed ? pressed : -1;
}

}  // namespace tav::lists
