#include "presentation/widgets/lists/painted_row_list.h"

#include "presentation/widgets/keyboard/tab_stops.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/lists/row_widget_list.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace tav {
namespace {

// As the cells of a row of editors: 8 px inside each column.
constexpr int kPadding = 8;

}  // namespace

PaintedRowList::PaintedRowList(const QList<ListColumn>& columns, QWidget* parent)
    : QWidget(parent),
      RowList(this),
      m_columns(columns),
      m_header(new ColumnHeaderStrip(columns, this)),
      m_settler(new QTimer(this)) {
    // A Tab stop once it has rows.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header->setGeometry(1, 1, qMax(0, width() - 2), m_header->sizeHint().height());
    m_widths = columnWidths(m_columns, qMax(0, width() - 2));
    m_settler->setSingleShot(true);
    m_settler->setInterval(0);
    connect(m_settler, &QTimer::timeout, this, &PaintedRowList::settle);
    // A line the focus leaves may go; one it comes to is the current row's.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (lineOf(old) || lineOf(now)) settleLater();
    });
}

PaintedRowList::~PaintedRowList() {
    // The lines go after the list's own members, taking the focus with them: nothing here may hear of it.
    disconnect(m_focusWatch);
}

int PaintedRowList::rowsTop() const {
    // The rows start under the header, its rule drawn on their first pixel, as in every list of editors.
    return 1 + m_header->height();
}

QRect PaintedRowList::rowRect(int row) const {
    if (row < 0 || row >= count()) return {};
    return QRect(1, rowsTop() + m_tops[size_t(row)], qMax(0, width() - 2), m_heights[size_t(row)]);
}

int PaintedRowList::rowAt(const QPoint& pos) const {
    if (m_tops.empty() || pos.x() < 1 || pos.x() >= width() - 1) return -1;
    const int y = pos.y() - rowsTop();
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    if (after == m_tops.begin()) return -1;
    const int row = int(after - m_tops.begin()) - 1;
    return y < m_tops[size_t(row)] + m_heights[size_t(row)] ? row : -1;
}

QRect PaintedRowList::cellRect(const QRect& row, int column) const {
    if (column < 0 || column >= m_widths.size()) return {};
    int x = 1;
    for (int i = 0; i < column; ++i) x += m_widths[i];
    return QRect(x + kPadding, row.top(), qMax(0, m_widths[column] - 2 * kPadding), row.height());
}

QString PaintedRowList::currentKey() const {
    if (m_index.contains(m_current)) return m_current;
    return m_keys.isEmpty() ? QString() : m_keys.front();
}

QWidget* PaintedRowList::currentRow() const {
    return m_lines.value(currentKey());
}

QWidget* PaintedRowList::lineOf(const QWidget* widget) const {
    // Across windows too: a drop-down's open list belongs to the line of its drop-down.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (at->parentWidget() != this) continue;
        for (QWidget* line : m_lines)
            if (line == at) return line;
        return nullptr;
    }
    return nullptr;
}

bool PaintedRowList::keepsLine(const QWidget*) const {
    return false;
}

PaintedRowList::CutText PaintedRowList::cutText(int) const {
    return {};
}

bool PaintedRowList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const int row = rowAt(static_cast<QHelpEvent*>(event)->pos());
        const CutText cut = row < 0 ? CutText{} : cutText(row);
        return showElidedTextTip(this, event, cut.area, cut.font, cut.full);
    }
    return QWidget::event(event);
}

QWidget* PaintedRowList::openLine(int row) {
    if (row < 0 || row >= count()) return nullptr;
    const QString& key = m_keys[row];
    if (QWidget* made = m_lines.value(key)) return made;
    QWidget* line = makeLine(row);
    line->setGeometry(rowRect(row));
    m_lines.insert(key, line);
    updateLine(line, row);
    watch(line);
    // Its editors come right after the list in the window's chain, wherever the list lies in it: Shift+Tab from
    // what follows the list comes back into it.
    QWidget* previous = this;
    for (QWidget* editor : line->findChildren<QWidget*>()) {
        if (!tabbable(editor)) continue;
        QWidget::setTabOrder(previous, editor);
        previous = editor;
    }
    line->show();
    update(rowRect(row));
    return line;
}

void PaintedRowList::watch(QWidget* line) {
    line->installEventFilter(this);
    for (QWidget* inside : line->findChildren<QWidget*>()) inside->installEventFilter(this);
}

void PaintedRowList::setKeys(QStringList keys) {
    m_keys = std::move(keys);
    m_index.clear();
    m_index.reserve(m_keys.size());
    for (int i = 0; i < m_keys.size(); ++i) m_index.insert(m_keys[i], i);
    for (const QString& key : m_lines.keys())
        if (!m_index.contains(key)) drop(key);
    if (!m_index.contains(m_hovered)) m_hovered.clear();
    setFocusPolicy(m_keys.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    relayout();
    placeLines();
    update();
}

void PaintedRowList::relayout() {
    const int rows = count();
    m_tops.assign(size_t(rows), 0);
    m_heights.assign(size_t(rows), 0);
    int y = 0;
    for (int i = 0; i < rows; ++i) {
        m_tops[size_t(i)] = y;
        m_heights[size_t(i)] = rowHeight(i);
        y += m_heights[size_t(i)] + 1;  // the rule between rows
    }
    const int total = rows == 0 ? 0 : y - 1;
    if (total != m_total) {
        m_total = total;
        updateGeometry();
    }
}

void PaintedRowList::placeLines() {
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        const int row = indexOf(it.key());
        it.value()->setGeometry(rowRect(row));
        updateLine(it.value(), row);
    }
}

QSize PaintedRowList::sizeHint() const {
    int width = 2;
    for (const ListColumn& c : m_columns) width += c.width > 0 ? c.width : c.minWidth;
    return {width, 1 + m_header->sizeHint().height() + m_total + 1};
}

QSize PaintedRowList::minimumSizeHint() const {
    return sizeHint();
}

void PaintedRowList::settleLater() {
    m_settler->start();
}

void PaintedRowList::settle() {
    // A line stays while the pointer or the keyboard is on its row, while the focus or an open drop-down is in it,
    // and while it holds what is not written yet; the others go, their rows painted again.
    const QWidget* focus = lineOf(QApplication::focusWidget());
    const QWidget* popup = lineOf(QApplication::activePopupWidget());
    const QString current = currentKey();
    for (const QString& key : m_lines.keys()) {
        const QWidget* line = m_lines.value(key);
        if (key == m_hovered || key == current || line == focus || line == popup || keepsLine(line)) continue;
        drop(key);
    }
}

void PaintedRowList::drop(const QString& key) {
    QWidget* line = m_lines.take(key);
    if (!line) return;
    line->hide();
    line->deleteLater();
    update(rowRect(indexOf(key)));
}

QList<QWidget*> PaintedRowList::stopsOf(QWidget* line) const {
    QList<QWidget*> stops;
    if (!line) return stops;
    for (QWidget* editor : line->findChildren<QWidget*>())
        if (takesTab(editor, line)) stops << editor;
    return stops;
}

void PaintedRowList::moveFocus(QWidget* to, Qt::FocusReason reason) {
    m_moving = true;
    to->setFocus(reason);
    m_moving = false;
}

void PaintedRowList::reveal(int row) {
    // With the row after (or before) it, so that the next name can be read.
    const QRect rect = rowRect(row);
    lists::reveal(this, rect, rect.height() + 1);
}

void PaintedRowList::focusRow(int row, int place) {
    const QList<QWidget*> stops = stopsOf(openLine(row));
    if (stops.isEmpty()) return;
    m_current = m_keys[row];
    moveFocus(stops[std::clamp(place, 0, int(stops.size()) - 1)], Qt::TabFocusReason);
    reveal(row);
}

void PaintedRowList::enter(bool first, Qt::FocusReason reason) {
    const int row = indexOf(currentKey());
    const QList<QWidget*> stops = stopsOf(openLine(row));
    if (stops.isEmpty()) return;
    m_current = m_keys[row];
    moveFocus(first ? stops.front() : stops.back(), reason);
    if (lists::byKeyboard(reason)) reveal(row);
}

void PaintedRowList::moveRow(QWidget* from, lists::Move move) {
    const int at = indexOf(m_lines.key(from));
    if (at < 0) return;
    const int place = std::max(0, lists::placeOf(stopsOf(from), QApplication::focusWidget()));
    const int to = lists::indexAfter(move, at, count(), lists::pageRows(this, m_heights[size_t(at)] + 1));
    focusRow(to, place);
}

// ---- painting

void PaintedRowList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The card, then the rules: the gaps between rows are drawn in the rule colour.
    paintListCard(painter, rect());
    const int top = rowsTop();
    painter.drawLine(1, top, width() - 2, top);
    const QRect dirty = event->rect();
    // Only the rows in the part repainted: a class of a thousand pupils in a scrolling page shows a few dozen.
    const auto first = std::upper_bound(m_tops.begin(), m_tops.end(), dirty.top() - top);
    for (int row = std::max(0, int(first - m_tops.begin()) - 1); row < count(); ++row) {
        const QRect rect = rowRect(row);
        if (rect.top() > dirty.bottom()) break;
        if (row + 1 < count()) painter.drawLine(1, rect.bottom() + 1, width() - 2, rect.bottom() + 1);
        if (rect.bottom() < dirty.top()) continue;
        painter.save();
        paintRow(painter, row, rect, m_lines.contains(m_keys[row]));
        painter.restore();
    }
}

void PaintedRowList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_header->setGeometry(1, 1, qMax(0, width() - 2), m_header->sizeHint().height());
    m_widths = columnWidths(m_columns, qMax(0, width() - 2));
    placeLines();
}

// ---- the pointer

void PaintedRowList::mouseMoveEvent(QMouseEvent* event) {
    // The row under the pointer has its editors, so that a click lands in them with their cursor.
    const int row = rowAt(event->position().toPoint());
    const QString key = row < 0 ? QString() : m_keys[row];
    if (key != m_hovered) {
        m_hovered = key;
        openLine(row);
        settleLater();
    }
    QWidget::mouseMoveEvent(event);
}

void PaintedRowList::leaveEvent(QEvent* event) {
    m_hovered.clear();
    settleLater();
    QWidget::leaveEvent(event);
}

void PaintedRowList::mousePressEvent(QMouseEvent* event) {
    // A press on a painted editor that came before the pointer was seen over its row (a row that has just
    // appeared under it): the real editor is made and takes the press, as if it had been there.
    const QPoint at = event->position().toPoint();
    QWidget* line = event->button() == Qt::LeftButton ? openLine(rowAt(at)) : nullptr;
    QWidget* editor = line ? line->childAt(line->mapFrom(this, at)) : nullptr;
    if (!editor || !editor->isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The focus first, as Qt gives it for a press that comes from the pointer itself.
    for (QWidget* up = editor; up && up != line; up = up->parentWidget()) {
        if (up->focusPolicy() & Qt::ClickFocus) {
            up->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    QMouseEvent press(event->type(), editor->mapFrom(this, at), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(editor, &press);
}

// ---- the keyboard

void PaintedRowList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The list stands in the chain for its current row: the focus goes on to its first editor (Shift+Tab: last).
    if (!m_moving) enter(event->reason() != Qt::BacktabFocusReason, event->reason());
}

bool PaintedRowList::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* line = lineOf(focus)) {
        const QList<QWidget*> stops = stopsOf(line);
        const int at = lists::placeOf(stops, focus);
        const int to = at + (next ? 1 : -1);
        if (at >= 0 && to >= 0 && to < stops.size()) {
            moveFocus(stops[to], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Past the row's last editor (or before its first): out of the list.
    return lists::leave(this, next) || QWidget::focusNextPrevChild(next);
}

bool PaintedRowList::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded) {
        // An editor a line makes later (a reason asked for) is heard as the others are.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* line = lineOf(widget);
    if (!line) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !m_moving) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QString key = m_lines.key(line);
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && key != currentKey()) {
            // The window's chain went into another row than the current one: the current row's first (last) editor.
            enter(reason == Qt::TabFocusReason, reason);
            return true;
        }
        // A click, or the screen giving it the focus: its row is the current one.
        m_current = key;
    }
    if (event->type() == QEvent::KeyPress && widget == QApplication::focusWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const lists::Move move = lists::moveOf(key, isTextField(widget));
        if (lists::isAcross(move)) {
            // Along the row's editors, never out of it.
            const QList<QWidget*> stops = stopsOf(line);
            const int at = lists::placeOf(stops, widget);
            const int to = at + (move == lists::Move::Left ? -1 : 1);
            if (at >= 0 && to >= 0 && to < stops.size())
                moveFocus(stops[to], move == lists::Move::Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        if (move != lists::Move::None) {
            // From row to row, before a drop-down would change its value with them.
            moveRow(line, move);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tav

#include "moc_painted_row_list.cpp"
