#pragma once

#include "presentation/widgets/lists/keyed_widgets.h"
#include "presentation/widgets/lists/list_column.h"
#include "presentation/widgets/lists/row_focus.h"

#include <QWidget>

class QLabel;
class QPainter;
class QVBoxLayout;

namespace tav {

class ColumnRow;

// Draws a list's white card with its border over `rect`, then clips the painter to the card less its four
// corner squares, with the rule colour as pen: what is drawn next (the rules between rows, which never reach
// a corner) stays inside the card.
void paintListCard(QPainter& painter, const QRect& rect);

// A list whose rows hold editors (marks, roll call, promotion): a white card with a header row,
// then one row widget per record, separated by thin rules. Rows are kept by record key, so a refresh
// updates them in place and never rebuilds a field the user is typing in (its text, cursor and focus stay).
// For long read-only lists use DataTableView instead.
//
//   m_list = new RowWidgetList(this);
//   m_list->setColumns({{.header = QStringLiteral("Élève")}, {.header = QStringLiteral("Devoir"), .width = 110}, ...});
//   m_list->sync(pupilIds,
//                [this](const QString& id) { return new GradeRow(m_list->columns(), pupil(id)); },   // new rows
//                [this](QWidget* row, const QString& id) { static_cast<GradeRow*>(row)->show(marksOf(id)); });
//   auto* row = m_list->row<GradeRow>(pupilId);
//
// The list is one Tab stop (RowFocus): Tab goes along the current row's editors only, the arrow keys change
// rows.
// Row widgets are usually ColumnRow subclasses (cells in the columns' widths). The list does not scroll
// by itself: put it in a scrolling page or a QScrollArea. objectName "rowWidgetList" unless named; the
// header row is "columnHeaderRow" (a ColumnHeaderStrip when painted); the grey line shown without rows is
// "rowWidgetListEmpty".
// A list's header row painted by one widget: each column's header in small grey semi-bold type on
// the light grey strip, placed as a ColumnRow of header labels places them. objectName "columnHeaderRow".
class ColumnHeaderStrip : public QWidget {
    Q_OBJECT
public:
    explicit ColumnHeaderStrip(const QList<ListColumn>& columns, QWidget* parent = nullptr);

    // The headers as painted, left to right.
    QStringList texts() const;
    // Where the column's header is drawn (its cell inside the padding).
    QRect textRect(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ListColumn> m_columns;
};

class RowWidgetList : public QWidget {
    Q_OBJECT
public:
    explicit RowWidgetList(QWidget* parent = nullptr);

    // How the header row is made: a ColumnRow of header labels, or one widget that paints the same row
    // (for a screen that opens often: fifteen widgets fewer to style, same look).
    enum class Header { Labels, Painted };

    // The columns and their header row (no columns: no header).
    void setColumns(const QList<ListColumn>& columns, Header header = Header::Labels);
    const QList<ListColumn>& columns() const { return m_columns; }

    void sync(const QStringList& keys, const KeyedWidgets::Make& make, const KeyedWidgets::Update& update);
    // Rows for those of `keys` not listed yet, after the others (KeyedWidgets::append), shown or hidden: for a
    // long list filled a part at a time.
    void append(const QStringList& keys, const KeyedWidgets::Make& make, bool shown = true);
    QWidget* rowWidget(const QString& key) const { return m_rows.find(key); }
    template <class Row>
    Row* row(const QString& key) const {
        return dynamic_cast<Row*>(m_rows.find(key));
    }
    QStringList keys() const { return m_rows.keys(); }
    int count() const { return m_rows.count(); }

    // A grey line shown in place of the rows when there is none (empty: nothing).
    void setEmptyText(const QString& text);

    // Which row Tab comes into; focusCurrentRow() gives it the focus.
    RowFocus& rowFocus() { return m_rowFocus; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ListColumn> m_columns;
    QWidget* m_header = nullptr;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_empty;
    KeyedWidgets m_rows;
    QList<QWidget*> m_shown;
    RowFocus m_rowFocus{this, {.made = [this] { return m_shown; }}};
};

}  // namespace tav
