#include "presentation/widgets/lists/data_table_view.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"
#include "presentation/widgets/lists/list_navigation.h"
#include "presentation/widgets/lists/record_table_model.h"
#include "presentation/widgets/lists/table_cell_delegate.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace tav {
namespace {

constexpr int kHeaderHeight = 40;

// The fixed header row: cells (small grey semi-bold text) on the light grey strip.
class TableHeader : public QHeaderView {
public:
    explicit TableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setObjectName(QStringLiteral("dataTableHeader"));
        setSectionsClickable(false);
        setSectionsMovable(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setStretchLastSection(false);
        setFixedHeight(kHeaderHeight);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        painter->save();
        painter->fillRect(rect, theme::pageBackground);
        painter->setPen(theme::border);
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        const QString text = model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
        const QVariant align =
            model() ? model()->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
        const Qt::Alignment a =
            (align.isValid() ? Qt::Alignment(align.toInt()) : Qt::Alignment(Qt::AlignLeft)) & Qt::AlignHorizontal_Mask;
        const QFont font = theme::font(theme::TextStyle::ColumnHeader);
        painter->setFont(font);
        painter->setPen(theme::muted);
        const QRect area = rect.adjusted(TableCellDelegate::kPadding, 0, -TableCellDelegate::kPadding, 0);
        painter->drawText(area, a | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
        painter->restore();
    }
};

}  // namespace

DataTableView::DataTableView(QWidget* parent) : QTableView(parent), m_delegate(new TableCellDelegate(this)) {
    setObjectName(QStringLiteral("dataTable"));
    setHorizontalHeader(new TableHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    setItemDelegate(m_delegate);
    m_delegate->setRowHeight(m_rowHeight);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // A click never scrolls the table (Qt brings a clicked row in whole): what the keyboard makes current comes
    // into view, by the rules of every list.
    setAutoScroll(false);
    // Its current row shows as the keyboard's once a key has moved it: the habits hear the keys from now on, also
    // where no application style handed them a widget yet.
    KeyboardHabits::instance();
    // A table shown at its end keeps showing it as rows come; elsewhere it keeps its place as it reloads.
    lists::keepPlace(this);
    // Its white rounded box comes from the application's style sheet (QTableView#dataTable).
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void DataTableView::setRecordModel(RecordTableModel* model) {
    if (m_model) m_model->disconnect(this);
    m_model = model;
    setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DataTableView::contentChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &DataTableView::contentChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &DataTableView::contentChanged);
        connect(model, &QAbstractItemModel::columnsInserted, this, &DataTableView::applyColumnWidths);
    }
    contentChanged();
}

void DataTableView::setUniformRowHeight(int height) {
    m_rowHeight = qMax(24, height);
    m_delegate->setRowHeight(m_rowHeight);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    contentChanged();
}

void DataTableView::setRowsClickable(bool clickable) {
    m_clickable = clickable;
    m_delegate->setRowsClickable(clickable);
    viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void DataTableView::setEmptyText(const QString& text) {
    m_emptyText = text;
    updateGeometry();
    viewport()->update();
}

void DataTableView::setFitToContents(bool fit) {
    m_fit = fit;
    setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, fit ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
}

void DataTableView::setDetailFactory(DetailFactory factory) {
    m_detailFactory = std::move(factory);
}

bool DataTableView::isRowExpanded(int row) const {
    return detailWidget(row) != nullptr;
}

QWidget* DataTableView::detailWidget(int row) const {
    if (!m_model) return nullptr;
    return m_details.value(m_model->keyAt(row)).data();
}

void DataTableView::toggleRowExpanded(int row) {
    setRowExpanded(row, !isRowExpanded(row));
}

void DataTableView::setRowExpanded(int row, bool expanded) {
    if (!m_model || row < 0 || row >= m_model->rowCount()) return;
    const QString key = m_model->keyAt(row);
    if (expanded == (m_details.value(key) != nullptr)) return;
    if (expanded) {
        QWidget* detail = m_detailFactory ? m_detailFactory(row) : nullptr;
        if (!detail) return;
        detail->setParent(viewport());
        // The panel lies on the page grey that the table paints under it.
        detail->setAutoFillBackground(false);
        detail->installEventFilter(this);
        m_details.insert(key, detail);
        detail->show();
        if (row == currentIndex().row()) m_detailFocus.setCurrentRow(detail);
    } else {
        delete m_details.take(key).data();
    }
    layoutDetails();
    updateGeometry();
    // What an opened row shows comes into view below it, the row first when both do not fit.
    if (expanded) revealRow(row, rowHeight(row));
}

void DataTableView::revealRow(int row, int height) {
    if (!m_model || row < 0 || row >= m_model->rowCount()) return;
    // The scroll range as the rows are now (an opened row's panel has just made its row taller).
    updateGeometries();
    const QRect place(0, rowViewportPosition(row), viewport()->width(), height);
    lists::reveal(viewport(), place, height <= m_rowHeight ? m_rowHeight : 0);
}

QList<int> DataTableView::columnWidthsNow() const {
    QList<int> widths;
    for (int i = 0; i < horizontalHeader()->count(); ++i) widths << horizontalHeader()->sectionSize(i);
    return widths;
}

void DataTableView::applyColumnWidths() {
    if (!m_model) return;
    const QList<int> widths = columnWidths(m_model->columns(), viewport()->width());
    for (int i = 0; i < widths.size() && i < horizontalHeader()->count(); ++i)
        if (horizontalHeader()->sectionSize(i) != widths[i]) horizontalHeader()->resizeSection(i, widths[i]);
}

void DataTableView::contentChanged() {
    // Focused without a row, the table would show nothing of it.
    setFocusPolicy(m_model && m_model->rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    // A reset gives every row the default height again: open rows take theirs back.
    applyColumnWidths();
    layoutDetails();
    updateGeometry();
    viewport()->update();
}

void DataTableView::layoutDetails() {
    if (m_laying) return;
    m_laying = true;
    const int width = viewport()->width();
    QSet<int> tall;
    for (auto it = m_details.begin(); it != m_details.end();) {
        const int row = m_model ? m_model->rowOfKey(it.key()) : -1;
        QWidget* detail = it.value();
        if (row < 0 || !detail) {
            delete detail;
            it = m_details.erase(it);
            continue;
        }
        const int height = detail->hasHeightForWidth() ? detail->heightForWidth(width) : detail->sizeHint().height();
        if (verticalHeader()->sectionSize(row) != m_rowHeight + height)
            verticalHeader()->resizeSection(row, m_rowHeight + height);
        detail->setGeometry(-horizontalOffset(), rowViewportPosition(row) + m_rowHeight,
                            qMax(width, horizontalHeader()->length()), height);
        tall.insert(row);
        ++it;
    }
    // A row whose panel closed or went to another row takes the common height back.
    const int rows = m_model ? m_model->rowCount() : 0;
    for (const int row : std::as_const(m_tallRows))
        if (!tall.contains(row) && row < rows) verticalHeader()->resizeSection(row, m_rowHeight);
    m_tallRows = tall;
    m_laying = false;
}

void DataTableView::updateGeometries() {
    QTableView::updateGeometries();
    layoutDetails();
}

void DataTableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    layoutDetails();
}

bool DataTableView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && !m_laying) {
        for (const auto& detail : std::as_const(m_details)) {
            if (detail == watched) {
                layoutDetails();
                updateGeometry();
                break;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

QSize DataTableView::sizeHint() const {
    QSize hint = QTableView::sizeHint();
    if (m_fit) {
        const int rows = m_model && m_model->rowCount() > 0 ? verticalHeader()->length()
                         : m_emptyText.isEmpty()            ? 0
                                                            : m_rowHeight;
        const int scroll = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
        hint.setHeight(horizontalHeader()->height() + rows + 2 * frameWidth() + scroll + 2);
    }
    return hint;
}

QSize DataTableView::minimumSizeHint() const {
    QSize hint = QTableView::minimumSizeHint();
    if (m_fit) hint.setHeight(sizeHint().height());
    return hint;
}

bool DataTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        applyColumnWidths();
        layoutDetails();
    }
    if (event->type() == QEvent::Leave) setHover(-1, {});
    return QTableView::viewportEvent(event);
}

void DataTableView::setHover(int row, const QPoint& at) {
    m_delegate->setHover(row, at);
    viewport()->update();
}

void DataTableView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const bool inRow = index.isValid() && at.y() - visualRect(index).top() < m_rowHeight;
    setHover(inRow ? index.row() : -1, at);
    QTableView::mouseMoveEvent(event);
}

void DataTableView::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position().toPoint();
    QTableView::mousePressEvent(event);
}

void DataTableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (!index.isValid() || indexAt(m_pressAt) != index) return;
    const QRect cell = visualRect(index);
    if (at.y() - cell.top() >= m_rowHeight) return;  // in an open row's panel
    if (const QVariant button = index.data(table::ButtonRole); button.canConvert<table::ButtonCell>()) {
        if (m_delegate->buttonRect(cell, index).contains(at)) {
            if (button.value<table::ButtonCell>().enabled) emit buttonClicked(index.row(), index.column());
            return;
        }
    }
    if (m_clickable) emit rowClicked(index.row());
}

void DataTableView::keyPressEvent(QKeyEvent* event) {
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool press = activate || event->key() == Qt::Key_Space;
    // On a button cell (moved to with the arrows) Enter or Space presses the button, as a click would.
    if (press && currentIndex().isValid()) {
        if (const QVariant button = currentIndex().data(table::ButtonRole); button.canConvert<table::ButtonCell>()) {
            if (button.value<table::ButtonCell>().enabled)
                emit buttonClicked(currentIndex().row(), currentIndex().column());
            event->accept();
            return;
        }
    }
    if (activate && m_clickable && currentIndex().isValid()) {
        emit rowClicked(currentIndex().row());
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // The row the keys made current, with the one after it.
    if (currentIndex() != before && currentIndex().isValid()) revealRow(currentIndex().row(), m_rowHeight);
}

bool DataTableView::focusNextPrevChild(bool next) {
    // From a control of an opened row's panel, on along the window's chain: the table's own Tab would move its current
    // cell instead, out of sight, and keep the focus where it was.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && isAncestorOf(focus))
        return lists::tabTo(focus, next) || QWidget::focusNextPrevChild(next);
    // Along the current row's stops, then out of the table as out of every list: to its current row's panel, or past.
    if (m_model && currentIndex().isValid()) {
        const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (to.isValid() && to != currentIndex()) {
            selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
            revealRow(to.row(), m_rowHeight);
            return true;
        }
    }
    return lists::tabTo(this, next) || QWidget::focusNextPrevChild(next);
}

bool DataTableView::isButtonStop(int row, int column) const {
    if (isColumnHidden(column)) return false;
    const QVariant button = m_model->index(row, column).data(table::ButtonRole);
    return button.canConvert<table::ButtonCell>() && button.value<table::ButtonCell>().enabled;
}

QModelIndex DataTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!m_model || !current.isValid() || m_model->rowCount() == 0) return QTableView::moveCursor(action, modifiers);
    const int row = current.row();
    const int columns = m_model->columnCount();
    switch (action) {
        case MoveHome:
        case MoveEnd:
        case MoveUp:
        case MoveDown:
        case MovePageUp:
        case MovePageDown: {
            // From row to row as every list goes, a page being what the view shows of rows less one (an opened
            // row's panel counts as rows); Home and End to the list's ends (the table's would be the row's first
            // or last cell).
            const lists::Move move = action == MoveHome     ? lists::Move::First
                                     : action == MoveEnd    ? lists::Move::Last
                                     : action == MoveUp     ? lists::Move::Up
                                     : action == MoveDown   ? lists::Move::Down
                                     : action == MovePageUp ? lists::Move::PageUp
                                                            : lists::Move::PageDown;
            const int to = lists::indexAfter(move, row, m_model->rowCount(), lists::pageRows(this, m_rowHeight));
            return m_model->index(to, action == MoveUp || action == MoveDown ? current.column() : 0);
        }
        case MoveNext:
            // Tab: the current row is drawn whole, so a step onto a plain cell of it would show nothing. The
            // stops are the row itself (its first cell) and its enabled buttons, which the delegate rings; past
            // the last, staying on the same cell lets the focus leave the table (focusNextPrevChild): a list of
            // 2,000 rows is one stop, its rows gone through with the arrows.
            for (int column = current.column() + 1; column < columns; ++column)
                if (isButtonStop(row, column)) return m_model->index(row, column);
            return current;
        case MovePrevious:
            if (current.column() == 0) return current;
            for (int column = current.column() - 1; column > 0; --column)
                if (isButtonStop(row, column)) return m_model->index(row, column);
            return m_model->index(row, 0);
        default:
            return QTableView::moveCursor(action, modifiers);
    }
}

// The current row is drawn across its whole width: its old and new rows are redrawn whole.
void DataTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    m_detailFocus.setCurrentRow(current.isValid() ? detailWidget(current.row()) : nullptr);
    viewport()->update();
}

QList<QWidget*> DataTableView::detailWidgets() const {
    QList<QWidget*> all;
    for (const auto& detail : m_details)
        if (detail) all << detail;
    return all;
}

void DataTableView::detailChosen(QWidget* detail) {
    for (auto it = m_details.cbegin(); it != m_details.cend(); ++it) {
        if (it.value() != detail || !m_model) continue;
        if (const int row = m_model->rowOfKey(it.key()); row >= 0 && row != currentIndex().row())
            selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
        return;
    }
}

QVariant DataTableView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Where the focus is: the current row, for what brings it into view (a message bar making room).
    if (query == Qt::ImCursorRectangle && currentIndex().isValid()) {
        const QRect row(0, rowViewportPosition(currentIndex().row()), viewport()->width(), m_rowHeight);
        return QRect(viewport()->mapTo(this, row.topLeft()), row.size());
    }
    return QTableView::inputMethodQuery(query);
}

void DataTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Tab comes in at the current row (the first until one is chosen), Shift+Tab at its last button, as they
    // leave it.
    const Qt::FocusReason reason = event->reason();
    if (m_model && m_model->rowCount() > 0 && lists::byKeyboard(reason)) {
        const int row = currentIndex().isValid() ? currentIndex().row() : 0;
        int column = 0;
        if (reason == Qt::BacktabFocusReason) {
            for (int c = m_model->columnCount() - 1; c > 0 && column == 0; --c)
                if (isButtonStop(row, c)) column = c;
        }
        const QModelIndex entry = m_model->index(row, column);
        if (entry != currentIndex()) selectionModel()->setCurrentIndex(entry, QItemSelectionModel::NoUpdate);
        revealRow(row, m_rowHeight);
    }
    viewport()->update();
}

void DataTableView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void DataTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_emptyText.isEmpty() || (m_model && m_model->rowCount() > 0)) return;
    QPainter painter(viewport());
    painter.setFont(theme::font(theme::TextStyle::Body));
    painter.setPen(theme::muted);
    const QRect line(TableCellDelegate::kPadding, 0, viewport()->width() - 2 * TableCellDelegate::kPadding,
                     m_rowHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_emptyText);
}

}  // namespace tav

#include "moc_data_table_view.cpp"
