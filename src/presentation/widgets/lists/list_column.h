#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace tav {

// One column of a table, shared by DataTableView (model/view lists) and RowWidgetList (rows of editors),
// so that the header cells and the cells under them line up the same way in both.
//
//   {.header = QStringLiteral("Élève"), .share = 3}          // 3 shares of the width left by fixed columns
//   {.header = QStringLiteral("Sexe"), .width = 60}            // 60 px
//   {.header = QString(), .width = 48, .align = Qt::AlignCenter} // an unlabelled column (a button)
struct ListColumn {
    QString header;
    int width = 0;  // fixed width in logical pixels; 0 = a share of the free width
    int share = 1;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int minWidth = 80;  // a shared column never gets less (the table then scrolls sideways)
};

// The widths of `columns` across `total` pixels: fixed columns get their width, the others split what is
// left by their shares (never below their minimum); the last shared column takes the rounding.
QList<int> columnWidths(const QList<ListColumn>& columns, int total);

}  // namespace tav
