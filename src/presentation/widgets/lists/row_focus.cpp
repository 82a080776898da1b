#include "presentation/widgets/lists/row_focus.h"

#include "presentation/widgets/keyboard/tab_stops.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace tav {
namespace {

// Set while a list moves the focus itself: the focus it gives is where it means it to be.
bool g_moving = false;

// The controls of `row` that Tab stops on, in the chain's order.
QList<QWidget*> stopsOf(QWidget* row) {
    const QWidget* window = row->window();
    QSet<QWidget*> found;
    const auto consider = [&](QWidget* widget) {
        if (takesTab(widget, window) && lists::inTabChain(widget, row)) found.insert(widget);
    };
    consider(row);
    for (QWidget* inside : row->findChildren<QWidget*>()) consider(inside);
    QList<QWidget*> ordered;
    if (found.isEmpty()) return ordered;
    QWidget* at = row;
    do {
        if (found.contains(at)) ordered << at;
        at = at->nextInFocusChain();
    } while (at && at != row && ordered.size() < found.size());
    return ordered;
}

}  // namespace

// Where the widget is, in the lists that hold it: each list's current row becomes the one holding it.
void RowFocus::followFocus(QWidget* widget) {
    for (QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        QWidget* up = at->parentWidget();
        RowFocus* list = up ? of(up) : nullptr;
        if (!list || list->m_current == at) continue;
        list->setCurrentRow(at);
        if (list->m_rows.chosen) list->m_rows.chosen(at);
    }
}

void RowFocus::moveFocus(QWidget* to, Qt::FocusReason reason) {
    const bool was = g_moving;
    g_moving = true;
    to->setFocus(reason);
    g_moving = was;
    if (QWidget* focus = QApplication::focusWidget()) followFocus(focus);
}

// One filter for every list and all they hold: it follows the widgets each list is given, and sees the focus
// coming and the keys pressed there.
class RowFocus::Filter : public QObject {
public:
    static Filter& instance() {
        // Lives as long as the application: the filters it installs must never dangle.
        static auto* filter = new Filter;
        return *filter;
    }

    void watch(QWidget* widget) {
        // installEventFilter() moves an existing filter to the front rather than adding it twice.
        widget->installEventFilter(this);
        for (QWidget* inside : widget->findChildren<QWidget*>()) inside->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::ChildAdded:
                if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                    watch(static_cast<QWidget*>(child));
                return false;
            case QEvent::FocusIn:
                return focusIn(widget, static_cast<QFocusEvent*>(event));
            case QEvent::KeyPress:
                return keyPress(widget, static_cast<QKeyEvent*>(event));
            default:
                return false;
        }
    }

private:
    static bool focusIn(QWidget* widget, QFocusEvent* event) {
        if (g_moving) return false;
        const Qt::FocusReason reason = event->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !lists::inTabChain(widget)) {
            // Qt's chain went into a row that is not the current one (coming into the list, or past the current
            // row's last control): on to the next stop that is in the chain, the current row's or past the list.
            if (QWidget* next = lists::nextStop(widget, reason == Qt::TabFocusReason)) {
                moveFocus(next, reason);
                lists::revealFocus(next);
                return true;
            }
        }
        followFocus(widget);
        // What a key brings the focus to comes into view, wherever the list lies (in a table's opened row, whose
        // page Qt does not scroll for it).
        if (lists::byKeyboard(reason))
            QTimer::singleShot(0, widget, [widget] {
                if (widget->hasFocus()) lists::revealFocus(widget);
            });
        return false;
    }

    static bool keyPress(QWidget* watched, QKeyEvent* event) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (watched != focus && !watched->isAncestorOf(focus))) return false;
        // A text field has its keys first, and never gives up its cursor's; what it leaves comes up here.
        const bool text = isTextField(focus);
        if (text && watched == focus) return false;
        const lists::Move move = lists::moveOf(event, text);
        if (move == lists::Move::None) return false;
        const bool across = lists::isAcross(move);
        // A closed drop-down would change its value with them: the arrows move between rows, the drop-down
        // opens with Space, Alt+Down or F4, or takes its entry by the first letters.
        if (qobject_cast<QComboBox*>(focus) && watched == focus && across) return false;

        // The innermost list holding the focus.
        for (QWidget* at = focus; at && !at->isWindow(); at = at->parentWidget()) {
            QWidget* up = at->parentWidget();
            RowFocus* list = up ? of(up) : nullptr;
            if (!list || !list->m_rows.arrows) continue;
            const int columns = list->m_rows.columns ? std::max(1, list->m_rows.columns()) : 0;
            if (across && columns == 0) {
                // Along the row's controls, never out of it (a button would go down the chain instead).
                const QList<QWidget*> stops = stopsOf(at);
                const int place = lists::placeOf(stops, focus);
                const int to = place + (move == lists::Move::Left ? -1 : 1);
                if (place >= 0 && to >= 0 && to < stops.size())
                    moveFocus(stops[to], move == lists::Move::Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            } else {
                list->moveRow(at, move);
            }
            event->accept();
            return true;
        }
        return false;
    }
};

RowFocus::RowFocus(QWidget* list, Rows rows) : RowList(list), m_list(list), m_rows(std::move(rows)) {
    Filter::instance().watch(list);
}

RowFocus* RowFocus::of(const QWidget* list) {
    return dynamic_cast<RowFocus*>(RowList::of(list));
}

QWidget* RowFocus::currentRow() const {
    if (m_current && m_current->parentWidget() == m_list && !m_current->isHidden()) return m_current;
    if (!m_rows.firstWhenNone) return nullptr;
    for (QWidget* row : rows())
        if (!row->isHidden()) return row;
    return nullptr;
}

void RowFocus::setCurrentRow(QWidget* row) {
    if (!row || row->parentWidget() == m_list) m_current = row;
}

QList<QWidget*> RowFocus::currentStops() const {
    QWidget* row = currentRow();
    return row ? stopsOf(row) : QList<QWidget*>{};
}

bool RowFocus::focusCurrentRow(Qt::FocusReason reason) {
    const QList<QWidget*> stops = currentStops();
    if (stops.isEmpty()) return false;
    moveFocus(stops.front(), reason);
    return true;
}

int RowFocus::rowCount() const {
    return m_rows.count ? m_rows.count() : int(rows().size());
}

QWidget* RowFocus::rowAt(int index) {
    if (index < 0 || index >= rowCount()) return nullptr;
    if (index >= rows().size() && m_rows.make) m_rows.make(index + 1);
    return rows().value(index);
}

int RowFocus::pageRows() const {
    const QWidget* row = currentRow();
    return lists::pageRows(m_list, row ? row->height() : 1);
}

bool RowFocus::moveRow(QWidget* from, lists::Move move) {
    const int index = int(rows().indexOf(from));
    const int count = rowCount();
    if (index < 0 || count == 0) return false;
    const int columns = m_rows.columns ? std::max(1, m_rows.columns()) : 1;
    int target = lists::indexAfter(move, index, count, pageRows(), columns);
    // The nearest row to it, on the way back, that shows a control.
    const int back = target > index ? -1 : 1;
    QWidget* row = nullptr;
    for (; target != index; target += back) {
        row = rowAt(target);
        if (row && !row->isHidden() && !stopsOf(row).isEmpty()) break;
        row = nullptr;
    }
    if (!row) return true;
    const int place = std::max(0, int(lists::placeOf(stopsOf(from), QApplication::focusWidget())));
    m_current = row;
    // A row standing in for its controls makes them as the focus comes: then the one in the same place.
    for (int pass = 0; pass < 2; ++pass) {
        const QList<QWidget*> stops = stopsOf(row);
        if (stops.isEmpty()) break;
        QWidget* to = stops[std::min(place, int(stops.size()) - 1)];
        if (QApplication::focusWidget() == to) break;
        moveFocus(to, Qt::TabFocusReason);
    }
    // With the row after it, so that the next name can be read; the control in it too.
    const QWidget* view = nullptr;
    for (const QWidget* up = m_list; up && !view; up = up->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) view = area->viewport();
    lists::reveal(row, {}, std::min(row->height(), view ? view->height() / 3 : row->height()));
    if (QWidget* focus = QApplication::focusWidget(); focus && row->isAncestorOf(focus)) lists::revealFocus(focus);
    return true;
}

}  // namespace tav
