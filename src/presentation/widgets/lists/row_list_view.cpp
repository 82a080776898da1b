/*
 * Turns presses, releases, moves and keys on a QListView into one rowActivated signal, and tells
 * its RowDelegate which row is hovered. A left press records the index under the pointer. The
 * release emits only when it lands on that same index and both canActivate and activatesAt agree.
 * Mouse moves and leaving the viewport update the hover and repaint just the two rows concerned.
 */
#include "presentation/widgets/lists/row_list_view.h"

#include "presentation/widgets/lists/list_navigation.h"
#include "presentation/widgets/lists/row_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tav {

RowListView::RowListView(Keys keys, QWidget* parent) : QListView(parent), m_keys(keys) {
    // A list as every list: a click never scrolls it, the keys bring their row into view.
    lists::adopt(this);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
}

void RowListView::setRowDelegate(RowDelegate* delegate) {
    m_delegate = delegate;
    setItemDelegate(delegate);
}

// By default the whole row reacts to a click; subclasses narrow the area.
bool RowListView::activatesAt(int, const QPoint&) const {
    return true;
}

bool RowListView::canActivate(int) const {
    return true;
}

void RowListView::setHover(int row, const QPoint& at) {
    if (!m_delegate) return;
    const int before = m_delegate->hoveredRow();
    m_delegate->setHover(row, at);
    // Nothing to repaint when the row is unchanged; otherwise the row left and the row entered are
    // redrawn, and -1 gives an invalid index that is skipped.
    if (row == before || !model()) return;
    for (const int changed : {before, row})
        if (const QModelIndex index = model()->index(changed, 0); index.isValid()) update(index);
}

void RowListView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Space always acts; Enter acts only with Keys::EnterAndSpace, so a SpaceOnly list passes
    // Enter to the base class.
    const bool press = event->key() == Qt::Key_Space || (enter && m_keys == Keys::EnterAndSpace);
    if (press && currentIndex().isValid() && canActivate(currentIndex().row())) {
        emit rowActivated(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void RowListView::mousePressEvent(QMouseEvent* event) {
    // Any other button clears the press, so its release cannot emit.
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    QListView::mousePressEvent(event);
}

void RowListView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the base handler runs, so the next release never sees an old press.
    const QPersistentModelIndex pressed = m_pressed;
    m_pressed = QModelIndex();
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid() && index == pressed && canActivate(index.row()) && activatesAt(index.row(), at))
        emit rowActivated(index.row());
}

void RowListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    setHover(indexAt(at).row(), at);
    QListView::mouseMoveEvent(event);
}

bool RowListView::viewportEvent(QEvent* event) {
    // Row -1 means no row, so no row stays lit once the pointer leaves.
    if (event->type() == QEvent::Leave) setHover(-1, {});
    return QListView::viewportEvent(event);
}

}  // namespace tav

#include "moc_row_list_view.cpp"
