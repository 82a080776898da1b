/*
 * Lays out items through a single routine, arrange(), which heightForWidth calls only to measure
 * and setGeometry calls to place, so the height reported is the one used. Items either keep their
 * size hints and wrap onto lines, or, after setUniformTiles, all take one tile size in columns
 * given by columnsFor. In tile mode the height counts at least the reserved number of tiles, even
 * ones not yet added. The layout owns its QLayoutItems.
 */
#include "presentation/widgets/layout/flow_layout.h"

#include <QWidget>

namespace tav {

FlowLayout::FlowLayout(QWidget* parent, int horizontalGap, int verticalGap)
    : QLayout(parent), m_hGap(horizontalGap), m_vGap(verticalGap) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setUniformTiles(int maxWidth, int height) {
    // Clamped to 1, so a tile width of 0 or less still switches to tile mode and never divides by
    // zero in columnsFor.
    m_tileWidth = qMax(1, maxWidth);
    m_tileHeight = qMax(1, height);
    invalidate();
}

void FlowLayout::setReservedTiles(int count) {
    // The same count again skips the invalidation.
    if (m_reserved == count) return;
    m_reserved = count;
    invalidate();
}

int FlowLayout::columnsFor(int width) const {
    if (m_tileWidth <= 0) return 1;
    // The fewest columns whose tiles are no wider than the maximum.
    return qMax(1, (width + m_hGap + m_tileWidth + m_hGap - 1) / (m_tileWidth + m_hGap));
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items << item;
    invalidate();
}

void FlowLayout::insertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    // An index out of range is clamped, so a large one appends.
    m_items.insert(qBound(0, index, int(m_items.size())), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    // As wide as the items on one line (three tiles of a grid): the height asked for at that width is a line's.
    // The width of one item would ask for one line per item, and a list holding the layout would keep that height
    // below its last line once laid out wider (three hundred subscribers, a screen of blank under the last).
    int width = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        width += (shown++ > 0 ? m_hGap : 0) + item->sizeHint().width();
    }
    if (m_tileWidth > 0) {
        // Between one and three tile columns, counting reserved tiles, so an empty grid with
        // reserved tiles already has a width.
        const int columns = qBound(1, qMax(shown, m_reserved), 3);
        width = columns * m_tileWidth + (columns - 1) * m_hGap;
    }
    const QMargins margins = contentsMargins();
    width = qMax(width + margins.left() + margins.right(), minimumSize().width());
    return {width, heightForWidth(width)};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    // The minimum width is the tile width, capped at 160.
    if (m_tileWidth > 0 && !m_items.isEmpty()) size = size.expandedTo(QSize(qMin(m_tileWidth, 160), m_tileHeight));
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) visible << item;
    // Empty items, such as hidden widgets, take no place; with none, only the margins count.
    if (visible.isEmpty()) return margins.top() + margins.bottom();

    if (m_tileWidth > 0) {
        const int columns = columnsFor(area.width());
        // The width is shared equally: 1000 wide in 4 columns with gaps of 16 gives (1000 - 48) /
        // 4 = 238.
        const int tile = qMax(1, (area.width() - (columns - 1) * m_hGap) / columns);
        // 400 reserved tiles with 12 made in 4 columns give 100 rows, though only 3 rows of
        // widgets are placed.
        const int rows = (qMax(int(visible.size()), m_reserved) + columns - 1) / columns;
        if (apply) {
            for (int i = 0; i < visible.size(); ++i) {
                const int row = i / columns;
                const int column = i % columns;
                visible[i]->setGeometry(QRect(area.left() + column * (tile + m_hGap),
                                              area.top() + row * (m_tileHeight + m_vGap), tile, m_tileHeight));
            }
        }
        // 100 rows of 176 with gaps of 16: 17600 + 1584 = 19184, plus the margins.
        return rows * m_tileHeight + (rows - 1) * m_vGap + margins.top() + margins.bottom();
    }

    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    for (QLayoutItem* item : visible) {
        // An item wider than the area is narrowed to the area's width.
        QSize size = item->sizeHint().boundedTo(QSize(qMax(1, area.width()), QWIDGETSIZE_MAX));
        // Wraps only when the item is not first on its line, so an item wider than the area still
        // gets a line to itself.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            y += lineHeight + m_vGap;
            lineHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_hGap;
        lineHeight = qMax(lineHeight, size.height());
    }
    // The height is measured from the rect's top, whatever its origin.
    return y + lineHeight - rect.top() + margins.bottom();
}

}  // namespace tav

#include "moc_flow_layout.cpp"
