/*
 * Splits a table's width among its columns; fixed columns keep their width.
 */
#include "presentation/widgets/lists/list_column.h"

namespace tav {

QList<int> columnWidths(const QList<ListColumn>& columns, int total) {
    QList<int> widths;
    int fixed = 0;
    int shares = 0;
    int lastShared = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0) {
            fixed += columns[i].width;
        } else {
            // A share of 0 or less counts as 1.
            shares += qMax(1, columns[i].share);
            lastShared = i;
        }
    }
    // When the fixed columns take more than the total, the shared ones get 0 and then their
    // minimum.
    const int free = qMax(0, total - fixed);
    int given = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& column = columns[i];
        if (column.width > 0) {
            widths << column.width;
            continue;
        }
        // Shares 1, 1, 1 over 1000 give 333, 333, then 1000 − 666 = 334.
        int width = i == lastShared ? free - given : free * qMax(1, column.share) / shares;
        given += width;
        widths << qMax(column.minWidth, width);
    }
    return widths;
}

}  // namespace tav
