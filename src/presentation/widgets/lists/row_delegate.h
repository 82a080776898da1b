#pragma once

#include <QPoint>
#include <QStyledItemDelegate>

namespace tav {

// What the delegates of painted lists share (the tables' cells, the families of a reminder, the candidates of a
// subscription, the guardians found): the state of the row an item is in, known one way. The row under the pointer
// is told by the view (a RowListView, a DataTableView), with the point; the current row is the view's current row
// while the view shows its focus ring (once a key has moved the focus there, never after a click).
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The row under the pointer (-1: none) and where the pointer is, in the view's viewport.
    void setHover(int row, const QPoint& at);
    int hoveredRow() const { return m_hoveredRow; }
    QPoint hoverPoint() const { return m_hoverAt; }

protected:
    struct RowState {
        bool hovered = false;  // the pointer is over the row
        bool current = false;  // the keyboard is on the row
    };
    RowState rowState(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    int m_hoveredRow = -1;
    QPoint m_hoverAt;
};

}  // namespace tav
