#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <Qt>

#include <functional>

class QAbstractItemView;
class QAbstractScrollArea;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tav::lists {

// What every list of the application does one way, whatever it is made of: rows of widgets (RowFocus: the
// marks, the cards, the tiles, the sidebar's sections), rows it paints (the roll call, the timetable's week), a
// table (DataTableView), a list view of painted rows (RowListView: the candidates, the guardians, the families) or
// a row of choices (the services' kinds, ChoiceRow's tabs and segments). A list is one Tab stop: Tab comes in at
// its current row and goes along that row's controls, then leaves the list (leave(), tabTo()); the arrows, Page Up,
// Page Down, Home and End make another row current (moveOf(), indexAfter(), pageRows(); choiceAfter() for a row of
// choices). What the keyboard makes current comes into view with the row after it (reveal()); what the pointer
// clicks stays where it is: a click never scrolls a list, and nothing that appears above a list pushes its rows
// from under the pointer. The focused place is ringed only once a key has moved the focus
// (KeyboardHabits::showsRing()); the items a list paints take the pointer as buttons do (PaintedItems). What Tab
// may stop on at all is one rule (takesTab(), keyboard/tab_stops.h).

// A move the keyboard asks of a list.
enum class Move { None, Up, Down, Left, Right, PageUp, PageDown, First, Last };

// The move of `key`. In a text field Left, Right, Home and End are the cursor's (Move::None) and Ctrl+Home and
// Ctrl+End go to the first and last rows; elsewhere Ctrl+Home and Ctrl+End are Home and End. A key with another
// modifier moves nothing.
Move moveOf(const QKeyEvent* key, bool inTextField = false);
// Up, Down, Page Up, Page Down, Home and End: from row to row.
bool isAlong(Move move);
// Left and Right.
bool isAcross(Move move);

// Whether the focus given for `reason` was brought by a key (Tab, Shift+Tab, a shortcut or a list's arrows handing
// it on): then what it lands on comes into view.
bool byKeyboard(Qt::FocusReason reason);

// Where `move` goes from item `current` of `count`, laid out `columns` to a line (1: one item a line), a page
// being `page` lines: clamped to the list, Home and End to its first and last items. -1 for an empty list;
// Left and Right go to the item before or after (a list of one column leaves them to the row's controls).
int indexAfter(Move move, int current, int count, int page = 1, int columns = 1);
// Where `move` goes in a row of `count` choices side by side (tabs, a segmented toggle): Left and Right to the one
// before or after, Home and End to the ends, clamped; -1 for a key that is not the row's (Up, Down, the Page keys),
// which goes on to what holds the row.
int choiceAfter(Move move, int current, int count);

// The lines a page is in the scroll area that shows `list`: as many lines `lineHeight` high as its view shows,
// less one that stays in view; 10 outside a scroll area.
int pageRows(const QWidget* list, int lineHeight);

// Scrolls the scroll areas around `widget` (a list's own, then the page holding it) as little as brings `rect`
// (in `widget`'s coordinates; its whole rectangle when null) into view, with `margin` above and below it where
// there is room, so that the next row can be read; the top first when it is taller than the view. Lists call it
// for what the keyboard does only: a click never scrolls a list.
void reveal(QWidget* widget, const QRect& rect = {}, int margin = 0);
// Where `focus` shows the focus, in its coordinates: the place a list draws it at (its ImCursorRectangle: the
// current row, status or lesson), else the widget with the line it sits in (a pupil's row of marks).
QRect focusPlace(QWidget* focus);
// reveal() for that place, when a key put the focus there.
void revealFocus(QWidget* focus, int margin = 0);

// Makes `area` keep what it shows as its content changes: the place last scrolled to, as far as the content
// allows (a list that reloads does not jump back up), and its end when it showed its end (a row added at the end
// of a list shown to its end shows).
void keepPlace(QAbstractScrollArea* area);

// Makes a list view of Qt's keep the rules above: a click never scrolls it (Qt brings a clicked row in whole), the
// row the keys make current comes into view with the row after it, and it keeps what it shows as its rows change
// (keepPlace()). For the small lists of the dialogs (the candidates, the guardians, the families, the import's lines).
void adopt(QAbstractItemView* view);

// A list whose rows are widgets, children of the list (RowFocus): only its current row holds Tab stops. It says
// which row that is; the Tab chain below follows it, whatever keeps the list.
class RowList {
public:
    // The list's, if it has one.
    static RowList* of(const QWidget* list);
    // The row whose controls are in the Tab chain; null: none.
    virtual QWidget* currentRow() const = 0;

protected:
    explicit RowList(QWidget* list);
    virtual ~RowList();
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

private:
    QWidget* m_list;
};

// Whether `widget` is in the Tab chain as far as the lists around it go: in the current row of each (of each below
// `within`, when given).
bool inTabChain(const QWidget* widget, const QWidget* within = nullptr);
// Which of a row's `stops` holds `focus` (the stop itself, or a widget inside it); -1 when none. The arrows keep
// that place from row to row.
int placeOf(const QList<QWidget*>& stops, const QWidget* focus);

// The next stop of the window's chain after `from` (before it for Shift+Tab), past what `skip` holds: a control
// Tab may stop on (takesTab()) that is in the current row of every list around it. Null when none.
QWidget* nextStop(QWidget* from, bool next, const QWidget* skip = nullptr);
// The control that Tab (`next`) or Shift+Tab reaches from `list`, outside it; null when none.
inline QWidget* stopPast(QWidget* list, bool next) {
    return nextStop(list, next, list);
}
// Gives the next stop the focus, as Tab gives it, and brings it into view; false when there is none.
bool tabTo(QWidget* from, bool next, const QWidget* skip = nullptr);
// Leaves `list` for the control Tab or Shift+Tab reaches outside it; false when there is none.
inline bool leave(QWidget* list, bool next) {
    return tabTo(list, next, list);
}

// The items a widget paints itself and that act as buttons (the roll call's statuses, the timetable's lessons, the
// services' kinds, a service tile's header): the same as a PaintedButton, for many in one widget. The hand and a
// shade under the pointer, a press held until it is released over the same item, and the current item
// that the keyboard acts on, ringed only while the list shows its focus ring. Items are numbered by the list (-1:
// none); `itemAt` finds the item under a point, -1 when none acts there.
//
//   PaintedItems m_items{this, [this](const QPoint& at) { return itemAt(at); }, [this](int item) { return rectOf(item);
//   }}; void mousePressEvent(QMouseEvent* e) override { if (!m_items.press(e)) QWidget::mousePressEvent(e); } void
//   mouseReleaseEvent(QMouseEvent* e) override { if (const int item = m_items.release(e); item >= 0) act(item); }
//   ...paint: m_items.isHovered(i), m_items.isPressed(i), m_items.isRinged(i)
class PaintedItems {
public:
    // Whether a press gives the list the focus, as a click on a button does (the roll call's statuses), or leaves it
    // where it is, as tabs do.
    enum class PressFocus { Takes, Leaves };

    PaintedItems(QWidget* list, std::function<int(const QPoint&)> itemAt, std::function<QRect(int)> rectOf,
                 PressFocus pressFocus = PressFocus::Takes);

    int hovered() const { return m_hovered; }
    int pressed() const { return m_pressed; }
    int current() const { return m_current; }
    bool isHovered(int item) const { return item >= 0 && item == m_hovered; }
    // Pressed and still under the pointer.
    bool isPressed(int item) const { return item >= 0 && item == m_pressed && item == m_hovered; }
    // The current item of a list that shows its focus ring now.
    bool isRinged(int item) const;

    // The current item (the keyboard's); repaints both.
    void setCurrent(int item);
    // The items changed: nothing is hovered or pressed any more until the pointer moves.
    void reset();

    // The pointer's events; each answers whether it was an item's. A press makes the item current and gives the
    // list the focus (unless made with PressFocus::Leaves), without scrolling it.
    bool move(const QMouseEvent* event);
    void leave();
    bool press(const QMouseEvent* event);
    // The item clicked (pressed and released over it); -1 when none.
    int release(const QMouseEvent* event);

private:
    void setHovered(int item);
    void repaint(int item) const;

    QWidget* m_list;
    std::function<int(const QPoint&)> m_itemAt;
    std::function<QRect(int)> m_rectOf;
    PressFocus m_pressFocus;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_current = -1;
};

}  // namespace tav::lists
