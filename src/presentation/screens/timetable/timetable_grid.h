#pragma once

#include "data/models/timetable_model.h"
#include "presentation/screens/timetable/timetable_week.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

namespace tav {

// The week on a grid: a header row with the six days, then ten rows from 08h to 17h, each starting with
// its hour. The cell of a day and an hour stacks the lessons that start in that hour, in the order given;
// an empty cell shows a small "+" when lessons may be added there. The six day columns share the width
// equally; a row grows when its lessons need more than its usual height.
//
// One widget draws the whole week: a week holds some sixty cells and a few dozen lessons, and a widget
// for each would cost more to make than the rest of the screen. Each lesson is drawn as a card: a 3-pixel
// bar at its left and, one under the other, its title, its hours, the teacher (or, in a teacher's week,
// the class) and "Salle …" when it has a room; in the accent blue with a subject, in grey without. A line
// cut with "…" shows the whole line as its tooltip; a "+" tells its day and hour.
//
// A lesson that may be edited and a "+" react as buttons do: the hand cursor and a shade under the mouse,
// a click. The week is one Tab stop, as every list (list_navigation.h): Tab comes in at the lesson chosen last
// (the first until one is) and leaves the grid; Left and Right go from day to day, Up and Down through the
// lessons of a cell and from hour to hour, Page Up and Page Down a screenful of hours, Home and End to the first
// and last; Enter or Space acts on the current one. A click on a lesson emits lessonClicked(), on a "+"
// addClicked().
// objectName "timetableGrid".
class TimetableGrid : public QWidget {
    Q_OBJECT
public:
    // What a lesson's card shows; the screen knows the subjects, staff and classes.
    struct Look {
        QString slotId;
        QString title;
        QString time;
        QString who;   // empty: no line
        QString room;  // "Salle B12", or empty: no line
        bool assigned = false;
        bool editable = false;

        bool operator==(const Look&) const = default;
    };
    using Describe = std::function<Look(const TimetableSlot&)>;

    explicit TimetableGrid(QWidget* parent = nullptr);

    // `addable`: empty cells offer their "+".
    void setLessons(const std::vector<TimetableSlot>& lessons, const Describe& describe, bool addable);

    // The lessons of the cell of `weekday` (1 … 6) and `row` (0 … 9), top to bottom.
    QList<Look> lessonsAt(int weekday, int row) const;
    // Where the cell's lesson `index` is drawn; empty when there is none.
    QRect lessonRect(int weekday, int row, int index) const;
    // Where the cell's "+" is drawn; empty when the cell shows none.
    QRect addRect(int weekday, int row) const;
    // The "+"'s tooltip: "Ajouter un cours le mercredi à 10h".
    static QString addToolTip(int weekday, int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void lessonClicked(const TimetableSlot& slot);
    void addClicked(int weekday, qint64 start);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // A lesson or a "+", in reading order: row by row, day by day, then top to bottom in a cell.
    struct Item {
        int weekday = 0;
        int row = 0;
        int index = -1;  // the lesson's place in its cell; -1 for the cell's "+"
        QRect rect;
        bool active = false;  // reacts to the mouse and the keyboard
    };

    int cellIndex(int weekday, int row) const { return (weekday - 1) * timetable::kRows + row; }
    const Look* lookOf(const Item& item) const;
    int lessonHeight(const Look& look) const;
    void arrange();
    // The active item at `pos`; -1 when none.
    int itemAt(const QPoint& pos) const;
    QRect itemRect(int item) const;
    void activate(int item);
    int firstActive() const;
    // The first (or last) active item of a cell numbered in reading order; -1 when none.
    int itemInCell(int cell, bool last) const;
    // Where a key's move goes from `from`.
    int itemAfter(int from, lists::Move move) const;
    // Makes the item current for the keyboard, brought into view.
    void moveCurrent(int item);
    void paintLesson(QPainter& p, const Item& item, const Look& look) const;
    // The lines of a lesson: each one's text, font, colour and place within the card.
    struct Line {
        QString text;
        const QFont* font;
        QColor colour;
        QRect rect;
    };
    QList<Line> linesOf(const Look& look, const QRect& card) const;

    QList<QList<Look>> m_looks;  // per cell
    QHash<QString, TimetableSlot> m_slots;
    bool m_addable = false;
    QList<Item> m_places;  // the lessons and "+" as laid out
    // Hover, press and the current item (the one with the focus when the grid has it).
    lists::PaintedItems m_items{this, [this](const QPoint& at) { return itemAt(at); },
                                [this](int item) { return itemRect(item); }};

    // The geometry, computed by arrange().
    QList<int> m_columnLeft;  // per day, and the right edge after the last
    QList<int> m_rowTop;      // per row, and the bottom edge after the last
    int m_headingHeight = 0;

    QFont m_headingFont;
    QFont m_hourFont;
    QFont m_titleFont;
    QFont m_lineFont;
    QIcon m_plus;
};

}  // namespace tav
