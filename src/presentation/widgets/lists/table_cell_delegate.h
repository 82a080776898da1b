#pragma once

#include "presentation/widgets/lists/row_delegate.h"

namespace tav {

// Draws the cells of a DataTableView from what the model gives (see table_roles.h): a text with an
// optional grey second line, short lines one under the other, a pill, initials in a badge, a thin bar
// under a text, a button or a code chip. Texts too long for their cell are cut with "…" and show their
// whole text as a tooltip; lines beyond the cell's height end in "+ N autres". Rows are white with a
// thin rule under each; the row under the pointer (when rows react to clicks) and the current row of a
// focused table are tinted (RowDelegate).
class TableCellDelegate : public RowDelegate {
    Q_OBJECT
public:
    explicit TableCellDelegate(QObject* parent = nullptr);

    // The height of a row's own cells (an open row is taller: its panel sits under them).
    void setRowHeight(int height) { m_rowHeight = height; }
    int rowHeight() const { return m_rowHeight; }
    void setRowsClickable(bool clickable) { m_clickable = clickable; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where a button cell draws its button inside the cell's rectangle (empty for other cells).
    QRect buttonRect(const QRect& cell, const QModelIndex& index) const;
    // The whole text of the cell when what is drawn is cut, else an empty text.
    QString cutText(const QRect& cell, const QModelIndex& index) const;

    static constexpr int kPadding = 8;

private:
    QRect cellArea(const QRect& rect) const;

    int m_rowHeight = 52;
    bool m_clickable = false;
};

}  // namespace tav
