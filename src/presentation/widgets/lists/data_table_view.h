#pragma once

#include "presentation/widgets/lists/row_focus.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

namespace tav {

class RecordTableModel;
class TableCellDelegate;

// The table of a long list (the year's pupils, payments, families, codes, expenses): a white card with a
// fixed grey header row of header cells, then one row per record of a RecordTable, drawn by
// TableCellDelegate. No sorting, no selection, no grid; no widget per row. Columns take the widths of the
// model's ListColumns (fixed, or shares of the free width) and follow the table's width.
//
//   auto* table = new DataTableView(this);
//   table->setObjectName(QStringLiteral("studentTable"));
//   table->setRecordModel(model);
//   table->setRowsClickable(canWrite);                 // pointer, hover tint, Enter on the current row
//   connect(table, &DataTableView::rowClicked, this, [this](int row) { openForm(m_model->at(row)); });
//   connect(table, &DataTableView::buttonClicked, this, [this](int row, int column) { ... });
//   (a button cell made current with the arrow keys is pressed with Enter or Space too)
//   The table keeps the rules of every list (list_navigation.h): a click never scrolls it, what the keyboard makes
//   current comes into view, and a table shown at its end keeps showing it as rows come.
//   The table is one Tab stop, whatever its length: Tab comes in at the current row (the first until one is
//   chosen), stops only where something shows it, on the row (its highlight) then on each of its enabled
//   button cells (ringed), and then leaves the table; Shift+Tab the other way. Up, Down, Page Up, Page Down,
//   Home and End go from row to row. An empty table takes no focus.
//   table->setEmptyText(QStringLiteral("Aucune dépense enregistrée"));   // one grey line under the header
//   table->setFitToContents(true);   // inside a scrolling page: as tall as its rows, no scroll bar of its own
//
// A row may open a panel under it (the payments screen's details): setDetailFactory gives the widget of
// an opened row (drawn on the page grey); only opened rows have a widget, kept by record key across
// setRecords. The current row's panel follows its buttons in the Tab chain; the other rows' panels hold no stop.
//   table->setDetailFactory([this](int row) { return new PaymentDetails(m_model->at(row)); });
//   connect(table, &DataTableView::rowClicked, table, &DataTableView::toggleRowExpanded);
//
// objectName "dataTable" unless named.
class DataTableView : public QTableView {
    Q_OBJECT
public:
    explicit DataTableView(QWidget* parent = nullptr);

    void setRecordModel(RecordTableModel* model);
    RecordTableModel* recordModel() const { return m_model; }

    // The height of every row's own cells (default 52: a line and a grey line under it).
    void setUniformRowHeight(int height);
    int uniformRowHeight() const { return m_rowHeight; }
    void setRowsClickable(bool clickable);
    bool rowsClickable() const { return m_clickable; }
    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }
    void setFitToContents(bool fit);

    using DetailFactory = std::function<QWidget*(int row)>;
    void setDetailFactory(DetailFactory factory);
    void setRowExpanded(int row, bool expanded);
    void toggleRowExpanded(int row);
    bool isRowExpanded(int row) const;
    QWidget* detailWidget(int row) const;

    // The widths the columns have now (for tests and for screens that align something with them).
    QList<int> columnWidthsNow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rowClicked(int row);
    void buttonClicked(int row, int column);

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnWidths();
    void layoutDetails();
    void contentChanged();
    // Brings the top `height` pixels of the row into view (with the row after it when that is the row alone).
    void revealRow(int row, int height);
    void setHover(int row, const QPoint& at);
    bool isButtonStop(int row, int column) const;
    QList<QWidget*> detailWidgets() const;
    // The focus went into an opened row's panel (a click): its row is the current one.
    void detailChosen(QWidget* detail);

    RecordTableModel* m_model = nullptr;
    TableCellDelegate* m_delegate;
    int m_rowHeight = 52;
    bool m_clickable = false;
    bool m_fit = false;
    bool m_laying = false;
    QString m_emptyText;
    DetailFactory m_detailFactory;
    QHash<QString, QPointer<QWidget>> m_details;  // by record key
    QSet<int> m_tallRows;                         // rows given the height of their panel
    QPoint m_pressAt;
    // The panels: only the current row's is in the Tab chain, after the row's buttons.
    RowFocus m_detailFocus{viewport(),
                           {.made = [this] { return detailWidgets(); },
                            .firstWhenNone = false,
                            .arrows = false,
                            .chosen = [this](QWidget* detail) { detailChosen(detail); }}};
};

}  // namespace tav
