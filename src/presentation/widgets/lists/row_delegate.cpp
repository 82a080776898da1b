/*
 * Keeps the hovered row and pointer point the view reports, and combines them with the view's
 * current index into each row's painting state.
 */
#include "presentation/widgets/lists/row_delegate.h"

#include "presentation/widgets/keyboard/keyboard_habits.h"

#include <QAbstractItemView>

namespace tav {

void RowDelegate::setHover(int row, const QPoint& at) {
    m_hoveredRow = row;
    m_hoverAt = at;
}

RowDelegate::RowState RowDelegate::rowState(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    RowState state;
    state.hovered = index.row() == m_hoveredRow;
    // False when option.widget is not an item view, and while KeyboardHabits hides the focus ring.
    state.current = view && KeyboardHabits::showsRing(view) && view->currentIndex().row() == index.row();
    return state;
}

}  // namespace tav

#include "moc_row_delegate.cpp"
