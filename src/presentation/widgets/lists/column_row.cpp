/*
 * Lays out a row as one padded slot widget per ListColumn in a horizontal line, inside an outer
 * vertical layout that can take a second line. setCell reparents a widget into its slot and
 * deletes the one it replaces, so the row owns its cells. header() builds a row the same way and
 * fills every slot with a plain-text label.
 */
#include "presentation/widgets/lists/column_row.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kPadding = 8;  // as the table cells, so both kinds of table look alike

}  // namespace

ColumnRow::ColumnRow(const QList<ListColumn>& columns, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_outer(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("columnRow"));
    m_outer->setContentsMargins(0, 6, 0, 6);
    m_outer->setSpacing(4);
    auto* cells = new QHBoxLayout;
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    for (const ListColumn& column : m_columns) {
        auto* slot = new QWidget(this);
        auto* slotLayout = new QHBoxLayout(slot);
        slotLayout->setContentsMargins(kPadding, 0, kPadding, 0);
        slotLayout->setSpacing(0);
        if (column.width > 0) {
            slot->setFixedWidth(column.width);
            cells->addWidget(slot, 0);
        } else {
            // Ignoring the content's size hint makes a slot's width depend only on its stretch and
            // minimum, so a long cell cannot widen its column away from the header's.
            slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            slot->setMinimumWidth(column.minWidth);
            // For example, shares 2 and 1 over 300 free pixels come out near 200 and 100; a share
            // of 0 counts as 1.
            cells->addWidget(slot, qMax(1, column.share));
        }
        m_slots << slot;
        // m_cells stays index-aligned with m_slots and m_columns; null is an empty cell.
        m_cells << nullptr;
    }
    m_outer->addLayout(cells);
}

ColumnRow* ColumnRow::header(const QList<ListColumn>& columns, QWidget* parent) {
    auto* row = new ColumnRow(columns, parent);
    row->setObjectName(QStringLiteral("columnHeaderRow"));
    row->setBackground(theme::pageBackground);
    row->m_outer->setContentsMargins(0, 11, 0, 11);
    for (int i = 0; i < columns.size(); ++i) {
        auto* label = new QLabel(columns[i].header);
        label->setObjectName(QStringLiteral("columnHeader"));
        label->setTextFormat(Qt::PlainText);
        theme::setTextStyle(label, theme::TextStyle::ColumnHeader);
        label->setAlignment(columns[i].align);
        row->setCell(i, label);
    }
    return row;
}

void ColumnRow::setCell(int column, QWidget* widget) {
    // Out of range, the widget is neither adopted nor deleted.
    if (column < 0 || column >= m_slots.size()) return;
    if (m_cells[column] == widget) return;
    delete m_cells[column];
    m_cells[column] = widget;
    if (!widget) return;
    widget->setParent(m_slots[column]);
    const Qt::Alignment align = m_columns[column].align;
    // Only a left-aligned, non-Fixed widget stretches across its slot; any other keeps its size at
    // the column's alignment.
    const bool fill = (align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
                      widget->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed;
    static_cast<QHBoxLayout*>(m_slots[column]->layout())
        ->addWidget(widget, fill ? 1 : 0, fill ? Qt::AlignVCenter : align);
    widget->show();
}

QWidget* ColumnRow::cell(int column) const {
    return column >= 0 && column < m_cells.size() ? m_cells[column] : nullptr;
}

void ColumnRow::setBelow(QWidget* widget) {
    if (m_below == widget) return;
    delete m_below;
    m_below = widget;
    if (!widget) return;
    widget->setParent(this);
    // The below line is created on first use and kept after removal.
    if (!m_belowLine) {
        m_belowLine = new QHBoxLayout;
        m_belowLine->setContentsMargins(kPadding, 0, kPadding, 0);
        m_outer->addLayout(m_belowLine);
    }
    m_belowLine->addWidget(widget);
    widget->show();
}

void ColumnRow::setBackground(const std::optional<QColor>& colour) {
    m_background = colour;
    update();
}

void ColumnRow::paintEvent(QPaintEvent*) {
    if (!m_background) return;
    QPainter painter(this);
    painter.fillRect(rect(), *m_background);
}

}  // namespace tav

#include "moc_column_row.cpp"
