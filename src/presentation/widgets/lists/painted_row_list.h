#pragma once

#include "presentation/widgets/lists/list_column.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QPainter;
class QTimer;

namespace tav {

class ColumnHeaderStrip;

// A long list whose rows hold a few editors each (the marks of a class, the end-of-year decisions), painted by
// one widget as the roll call is: a class of a thousand pupils is a thousand painted rows, not thousands of widgets
// to make and style while the window waits. A row's editors are widgets only while the row needs them, in a plain
// widget laid over it (its line): the row under the pointer, the current row (the keyboard's), a row whose editor
// has the focus or holds what the subclass keeps (a text typed and not written yet). Every other row paints its
// editors as they look.
//
// It keeps the rules of every list (list_navigation.h): it is one Tab stop. Tab comes in at the current row (the
// first until one is chosen) on its first editor, Shift+Tab on its last; Tab goes along the row's editors, then
// leaves the list. Up, Down, Page Up, Page Down, Home and End (Ctrl+Home and Ctrl+End in a text field) go to another
// row, on its editor in the same place, and bring it into view with the row after it; Left and Right go along the
// row's editors, except in a text field. A click on a painted editor lands in the real one, made under the pointer.
// A refresh never rebuilds a line: an editor being typed in keeps its text, cursor and focus.
//
// The look is a RowWidgetList's: a white card, its header row ("columnHeaderRow", a ColumnHeaderStrip), thin
// rules between the rows.
//
// A subclass holds its rows' data, says how high each row is, paints it, makes and fills its line, and calls
// setKeys() whenever its rows change.
class PaintedRowList : public QWidget, public lists::RowList {
    Q_OBJECT
public:
    PaintedRowList(const QList<ListColumn>& columns, QWidget* parent = nullptr);
    ~PaintedRowList() override;

    const QList<ListColumn>& columns() const { return m_columns; }
    const QStringList& keys() const { return m_keys; }
    int count() const { return int(m_keys.size()); }
    // The row of `key`; -1 when not listed.
    int indexOf(const QString& key) const { return m_index.value(key, -1); }
    // A row's place, in this widget's coordinates (its padding included, the rule under it not).
    QRect rowRect(int row) const;
    // The row at `pos`; -1 when none.
    int rowAt(const QPoint& pos) const;

    // A row's line: null while the row is painted; openLine() makes it.
    QWidget* line(const QString& key) const { return m_lines.value(key); }
    QWidget* openLine(int row);
    // The row Tab comes in at; empty without rows.
    QString currentKey() const;
    void setCurrentKey(const QString& key) { m_current = key; }
    // The row of the line holding `widget` (a line, or an editor in one); empty when none.
    QString keyOf(const QWidget* widget) const { return m_lines.key(lineOf(widget)); }
    // RowList: the current row's line, the only one whose editors are in the Tab chain.
    QWidget* currentRow() const override;
    // Takes the focus to the editor at `place` (clamped) of `row`, as the arrows do, bringing it into view.
    void focusRow(int row, int place = 0);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A row's height, its padding included.
    virtual int rowHeight(int row) const = 0;
    // Paints `row` in `rect`; `live`: its line is over it, with the real editors.
    virtual void paintRow(QPainter& painter, int row, const QRect& rect, bool live) = 0;
    // Makes the line of `row`: a widget of this list holding the row's editors (updateLine() fills and places them).
    virtual QWidget* makeLine(int row) = 0;
    // The line shows `row` as it now is: its editors' values and places in the line (a refresh, a resize). An
    // editor being typed in is left as it is.
    virtual void updateLine(QWidget* line, int row) = 0;
    // Whether the line must stay although nobody is on it (what it holds is not written yet).
    virtual bool keepsLine(const QWidget* line) const;
    // The text of `row` cut with an ellipsis where it is painted (a name), shown whole in a tooltip under the
    // pointer: its place, its font and the whole text. None by default.
    struct CutText {
        QRect area;
        QFont font;
        QString full;
    };
    virtual CutText cutText(int row) const;

    // The rows changed (`keys`: their keys in order): the lines of rows gone go, the others show their row again.
    void setKeys(QStringList keys);
    // A column's cell across `row` (a row's rectangle): its place inside the column's padding.
    QRect cellRect(const QRect& row, int column) const;
    // The line holding `widget` (a line, or an editor in one); null when none.
    QWidget* lineOf(const QWidget* widget) const;
    // Looks again whether each line is still needed, at the next turn of the event loop.
    void settleLater();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowsTop() const;
    QList<QWidget*> stopsOf(QWidget* line) const;
    void moveFocus(QWidget* to, Qt::FocusReason reason);
    void enter(bool first, Qt::FocusReason reason);
    void moveRow(QWidget* from, lists::Move move);
    void reveal(int row);
    void relayout();
    void placeLines();
    void watch(QWidget* line);
    void settle();
    void drop(const QString& key);

    QList<ListColumn> m_columns;
    ColumnHeaderStrip* m_header;
    QStringList m_keys;
    QHash<QString, int> m_index;
    std::vector<int> m_tops;     // each row's top edge under the header
    std::vector<int> m_heights;  // each row's height
    int m_total = 0;             // the rows' height, their rules included
    QList<int> m_widths;         // the columns' widths at the list's width
    QHash<QString, QWidget*> m_lines;
    QString m_current;  // the row Tab comes in at (the first while empty)
    QString m_hovered;  // the row under the pointer
    QTimer* m_settler;
    QMetaObject::Connection m_focusWatch;
    bool m_moving = false;  // the list moves the focus itself: no entry rule applies
};

}  // namespace tav
