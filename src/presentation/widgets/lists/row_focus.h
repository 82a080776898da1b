#pragma once

#include "presentation/widgets/lists/list_navigation.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tav {

// A list of row widgets as one Tab stop, by the rules every list keeps (list_navigation.h) (the marks, "Fin d'année",
// the staff's cards, the services' tiles): only the current row's controls are in the Tab chain. Tab comes into the
// list at its current row (the first until one is chosen), goes along that row's controls, then leaves the list for the
// control after it; Shift+Tab the other way. Up, Down, Page Up, Page Down, Home and End make another row current and
// take the focus to its control in the same place; Left and Right go along the row's controls (on cards side by side,
// to the card before or after). A row becomes current however the focus comes into it: a click, a field the screen
// focuses. A text field keeps the keys it uses (its cursor's Home, End, Left, Right: Ctrl+Home and Ctrl+End go to the
// first and last rows there); a list in a row (the chips of an open tile) is one stop of that row, and takes the arrows
// inside it.
//
// Every control the list holds is in a row: a widget of the list that is not the current row (nor inside
// it) holds no stop.
//
// The list keeps it as a member, so that it goes before the rows and anything its functions read:
//   RowFocus m_rowFocus{this, {.made = [this] { return m_shown; }}};
class RowFocus : public lists::RowList {
public:
    struct Rows {
        // The rows made, in order: direct children of the list.
        std::function<QList<QWidget*>()> made;
        // Every row, made or not yet (a list that makes its rows as they come into view); made()'s when unset.
        std::function<int()> count = {};
        // Makes the first `count` rows (asked only past those made).
        std::function<void(int count)> make = {};
        // Rows side by side, as many on a line as this says (a grid of cards, chips): Left and Right go to the
        // row before or after, Up and Down a line up or down.
        std::function<int()> columns = {};
        // Whether the first row is the current one until one is chosen (else none is, and the list holds no
        // stop until setCurrentRow() names one).
        bool firstWhenNone = true;
        // Whether the arrow keys go from row to row (else they are left to the controls and the lists around).
        bool arrows = true;
        // Told when the focus coming into a row makes it the current one.
        std::function<void(QWidget* row)> chosen = {};
    };

    // Makes `list`'s rows one Tab stop.
    RowFocus(QWidget* list, Rows rows);

    // The list's, if it has one.
    static RowFocus* of(const QWidget* list);

    // The current row: the one chosen last if it is still shown, else the first shown (or none).
    QWidget* currentRow() const override;
    // Null: none chosen.
    void setCurrentRow(QWidget* row);
    // The current row's controls, in Tab order.
    QList<QWidget*> currentStops() const;
    // Gives the focus to the current row's first control; false when it has none.
    bool focusCurrentRow(Qt::FocusReason reason = Qt::OtherFocusReason);

private:
    class Filter;

    static void followFocus(QWidget* widget);
    static void moveFocus(QWidget* to, Qt::FocusReason reason);

    QList<QWidget*> rows() const { return m_rows.made ? m_rows.made() : QList<QWidget*>{}; }
    int rowCount() const;
    // The row at `index`, made if the list makes its rows late; null past the end.
    QWidget* rowAt(int index);
    // Makes the row `move` goes to from `from` the current one, the focus going to the control in the place of
    // `from`'s; true when the key was the list's.
    bool moveRow(QWidget* from, lists::Move move);
    int pageRows() const;

    QWidget* m_list;
    Rows m_rows;
    QPointer<QWidget> m_current;
};

}  // namespace tav
