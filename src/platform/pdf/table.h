#pragma once

#include "platform/pdf/color.h"
#include "platform/pdf/widget.h"

#include <optional>
#include <vector>

namespace tav::pdf {

struct TableColumn {
    double fixed = 0;   // width in points, when no weight
    double weight = 0;  // share of the width the fixed columns leave

    static TableColumn fixedWidth(double points) { return {points, 0}; }
    static TableColumn weighted(double weight) { return {0, weight}; }
};

struct TableRow {
    std::vector<WidgetPtr> cells;
    std::optional<Color> fill{};  // overrides the heading fill and the zebra
};

struct TableStyle {
    double lineWidth = 0;  // outer border and every inner line; 0 for none
    Color lineColor = kBlack;
    int headerRows = 0;
    std::optional<Color> headerFill{};
    std::optional<Color> zebraFill{};  // body rows 2, 4, 6 ...
    bool repeatHeader = false;         // print the heading rows again on each page of a flow
    double cellAlignY = 0;             // 0 top, 0.5 middle, 1 bottom of a row
};

// A grid with fixed and weighted columns. It takes all the width offered; each cell gets its
// column's width exactly, and a row is as high as its tallest cell. In a flow it breaks
// between rows, never inside one.
class Table : public Widget {
public:
    Table(std::vector<TableColumn> columns, std::vector<TableRow> rows, const TableStyle& style);

    void paint(Painter& painter, Point at) const override;

    // For flows: the rows laid out, and a table of the rows [begin, end) (plus the heading rows
    // when asked) that shares this one's cells.
    int rowCount() const { return static_cast<int>(m_rows->size()); }
    int headerRows() const { return m_style.headerRows; }
    bool repeatHeader() const { return m_style.repeatHeader; }
    double rowHeight(int row) const { return m_rowHeights.at(row); }  // of the whole table, once laid out
    std::shared_ptr<Table> slice(int begin, int end, bool withHeader) const;

protected:
    Size performLayout(const Constraints& constraints) override;

private:
    Table(std::shared_ptr<std::vector<TableRow>> rows, std::vector<TableColumn> columns, const TableStyle& style,
          std::vector<int> order);
    std::optional<Color> fillOf(int row) const;

    std::vector<TableColumn> m_columns;
    std::shared_ptr<std::vector<TableRow>> m_rows;
    TableStyle m_style;
    std::vector<int> m_order;  // rows shown, by index into m_rows
    std::vector<double> m_widths;
    std::vector<double> m_rowHeights;  // by position in m_order
};

}  // namespace tav::pdf
