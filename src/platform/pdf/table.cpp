/*
 * Lays out and paints the grid declared in table.h. The rows live in one shared vector, and each
 * Table shows only the rows listed in m_order, so slice can build a table of some rows that reuses
 * the same cells and style. performLayout must run before paint: it fills m_widths and
 * m_rowHeights, which paint walks position by position to place row fills, cells and lines.
 */
#include "platform/pdf/table.h"

#include "platform/pdf/painter.h"

#include <algorithm>
#include <numeric>

namespace tav::pdf {

namespace {

// Identity order 0 .. n-1, so a freshly built table shows every row once, in the order given.
std::vector<int> allRows(std::size_t n) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

}  // namespace

Table::Table(std::vector<TableColumn> columns, std::vector<TableRow> rows, const TableStyle& style)
    : Table(std::make_shared<std::vector<TableRow>>(std::move(rows)), std::move(columns), style, {}) {
    // The rows have already been moved into the shared vector, so the order is sized from m_rows
    // and not from the moved-from argument.
    m_order = allRows(m_rows->size());
}

Table::Table(std::shared_ptr<std::vector<TableRow>> rows, std::vector<TableColumn> columns, const TableStyle& style,
             std::vector<int> order)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_style(style), m_order(std::move(order)) {}

// Heading rows are added only when they come before begin; a slice from row 0 already holds them.
// The raw new is needed because the constructor is private, and the slice has no widths or heights
// until it is laid out.
std::shared_ptr<Table> Table::slice(int begin, int end, bool withHeader) const {
    std::vector<int> order;
    if (withHeader)
        for (int i = 0; i < std::min(m_style.headerRows, begin); ++i) order.push_back(i);
    for (int i = begin; i < end; ++i) order.push_back(i);
    return std::shared_ptr<Table>(new Table(m_rows, m_columns, m_style, std::move(order)));
}

std::optional<Color> Table::fillOf(int row) const {
    const TableRow& r = (*m_rows)[row];
    if (r.fill) return r.fill;
    if (row < m_style.headerRows) return m_style.headerFill;
    // Parity counts from the first body row of the whole table, not of a slice, so the zebra stays
    // continuous across pages. With 1 heading row, row 2 is body row 2 and gets zebraFill.
    const int bodyNumber = row - m_style.headerRows + 1;
    if (bodyNumber % 2 == 0) return m_style.zebraFill;
    return std::nullopt;
}

Size Table::performLayout(const Constraints& c) {
    double fixed = 0, weights = 0;
    for (const TableColumn& col : m_columns) {
        fixed += col.weight > 0 ? 0 : col.fixed;
        weights += col.weight;
    }
    // Example: columns fixed 100, weight 1 and weight 3, 500 offered: fixed 100, weights 4, free
    // 400, widths 100, 100, 300. A weighted column ignores its fixed value.
    const double total = c.boundedWidth() ? c.maxWidth : fixed + weights * 50;  // no room given: a plain guess
    const double free = std::max(0.0, total - fixed);
    m_widths.clear();
    for (const TableColumn& col : m_columns)
        m_widths.push_back(col.weight > 0 ? free * col.weight / weights : col.fixed);

    // Row heights are measured once, for the whole table; slices share them through the cells.
    m_rowHeights.clear();
    double height = 0;
    for (int row : m_order) {
        const TableRow& r = (*m_rows)[row];
        double h = 0;
        // Cells beyond the column count are never measured, and a null cell adds no height.
        for (std::size_t i = 0; i < r.cells.size() && i < m_widths.size(); ++i) {
            if (!r.cells[i]) continue;
            h = std::max(h, r.cells[i]->layout({m_widths[i], m_widths[i], 0, kInfinity}).height);
        }
        m_rowHeights.push_back(h);
        height += h;
    }
    double width = 0;
    for (double w : m_widths) width += w;
    return {width, height};
}

void Table::paint(Painter& painter, Point at) const {
    const Size s = size();
    double y = at.y;
    for (std::size_t k = 0; k < m_order.size(); ++k) {
        const int row = m_order[k];
        const double h = m_rowHeights[k];
        if (const auto fill = fillOf(row)) painter.fillRect(at.x, y, s.width, h, *fill);
        const TableRow& r = (*m_rows)[row];
        double x = at.x;
        for (std::size_t i = 0; i < m_widths.size(); ++i) {
            if (i < r.cells.size() && r.cells[i]) {
                // Example: a row 30 high, a cell 20 high and cellAlignY 0.5 put the cell 5 points
                // below the row's top.
                const double free = h - r.cells[i]->size().height;
                r.cells[i]->paint(painter, {x, y + free * m_style.cellAlignY});
            }
            x += m_widths[i];
        }
        y += h;
    }
    if (m_style.lineWidth <= 0 || m_order.empty()) return;
    const double lw = m_style.lineWidth;
    const Color& color = m_style.lineColor;
    // Inner lines sit on the boundaries; the frame is drawn inside the table's box.
    y = at.y;
    for (std::size_t k = 0; k + 1 < m_order.size(); ++k) {
        y += m_rowHeights[k];
        painter.line(at.x, y, at.x + s.width, y, color, lw);
    }
    double x = at.x;
    for (std::size_t i = 0; i + 1 < m_widths.size(); ++i) {
        x += m_widths[i];
        painter.line(x, at.y, x, at.y + s.height, color, lw);
    }
    painter.strokeRect(at.x, at.y, s.width, s.height, color, lw);
}

}  // namespace tav::pdf
