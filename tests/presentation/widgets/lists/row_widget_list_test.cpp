/*
 * Tests RowWidgetList, a list of row widgets keyed by string ids and laid out in columns. It is
 * driven through MarkRow, a ColumnRow holding a name label and a mark field. The fixture sets two
 * columns, one sharing the spare width and one 110 pixels wide, and shows the list. Its sync
 * helper hands the list the keys, a factory for new rows and a callback that updates rows already
 * listed, then runs pending events. The tests check that a refresh reuses rows and spares the
 * field being typed in, and that rows follow the given order and go away with their key. They also
 * check that appended parts keep earlier rows, and that cells sit under their headers, whether
 * those are drawn as labels or painted.
 */
#include "presentation/widgets/lists/row_widget_list.h"
#include "presentation/widgets/lists/column_row.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

// A marks row: the pupil's name and one mark field, refreshed in place from the stored mark.
class MarkRow : public ColumnRow {
public:
    // Cell 0 holds the name label and cell 1 the field, each set into the slot its column gives
    // it, so CellsLineUpUnderTheirHeaders can compare the slots formed by each cell's parent.
    MarkRow(const QList<ListColumn>& columns, const QString& name) : ColumnRow(columns), m_field(new QLineEdit) {
        setObjectName(QStringLiteral("markRow"));
        setCell(0, new QLabel(name));
        setCell(1, m_field);
    }
    // Shows a stored mark unless the user is typing in the field.
    void showMark(const QString& mark) {
        // The count rises even when the field keeps its text, so a test can tell the callback
        // reached the row once per refresh and not when it was made.
        ++updates;
        if (!m_field->hasFocus()) m_field->setText(mark);
    }
    QLineEdit* field() const { return m_field; }
    int updates = 0;

private:
    QLineEdit* m_field;
};

class RowList : public ::testing::Test {
protected:
    void SetUp() override {
        // The first column takes the spare width with share 1; the second is a fixed 110 pixels,
        // centred, and CellsLineUpUnderTheirHeaders checks that 110 on the row's slot.
        m_list.setColumns({{.header = QStringLiteral("Élève"), .share = 1},
                           {.header = QStringLiteral("Devoir"), .width = 110, .align = Qt::AlignCenter}});
        m_list.resize(600, 400);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    // The lambdas capture by reference, so they only hold while this call runs; new ids get a
    // MarkRow named after them, and rows already listed get the mark through showMark.
    void sync(const QStringList& ids, const QString& mark = QString()) {
        m_list.sync(
            ids, [&](const QString& id) { return new MarkRow(m_list.columns(), QStringLiteral("Élève ") + id); },
            [&](QWidget* row, const QString&) { static_cast<MarkRow*>(row)->showMark(mark); });
        // Lets the layouts settle, so the positions and visibility checked afterwards are current.
        QApplication::processEvents();
    }
    RowWidgetList m_list;
};

TEST_F(RowList, ARefreshKeepsTheRowsAndTheFieldBeingTypedIn) {
    sync({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    auto* b = m_list.row<MarkRow>(QStringLiteral("b"));
    ASSERT_NE(b, nullptr);
    // The window must be active before setFocus, or the field would not take focus and showMark
    // would overwrite what is typed.
    QApplication::setActiveWindow(&m_list);
    b->field()->setFocus();
    QTest::keyClicks(b->field(), QStringLiteral("12,"));

    // The list refreshes (another field was saved) while the user types.
    sync({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("15"));
    // Because the field has focus, showMark leaves "12," alone; the typed "5" then lands at the
    // end, giving "12,5" with the cursor at 4, while row a, not focused, takes "15".
    EXPECT_EQ(m_list.row<MarkRow>(QStringLiteral("b")), b);
    EXPECT_EQ(b->updates, 1);
    EXPECT_TRUE(b->field()->hasFocus());
    QTest::keyClicks(b->field(), QStringLiteral("5"));
    EXPECT_EQ(b->field()->text(), QStringLiteral("12,5"));
    EXPECT_EQ(b->field()->cursorPosition(), 4);
    EXPECT_EQ(m_list.row<MarkRow>(QStringLiteral("a"))->field()->text(), QStringLiteral("15"));
}

TEST_F(RowList, RowsFollowTheOrderAndLeaveWithTheirRecord) {
    sync({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // A QPointer goes null once its row is deleted, which is how the test sees row a removed with
    // its key.
    QPointer<QWidget> a = m_list.rowWidget(QStringLiteral("a"));
    QPointer<QWidget> c = m_list.rowWidget(QStringLiteral("c"));
    sync({QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("b")});
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(m_list.rowWidget(QStringLiteral("c")), c.data());
    EXPECT_EQ(m_list.keys(), (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("b")}));
    // Positions on screen follow the new keys: c above d, d above b.
    EXPECT_LT(m_list.rowWidget(QStringLiteral("c"))->y(), m_list.rowWidget(QStringLiteral("d"))->y());
    EXPECT_LT(m_list.rowWidget(QStringLiteral("d"))->y(), m_list.rowWidget(QStringLiteral("b"))->y());

    // With no keys left, the empty text shows in the label named rowWidgetListEmpty.
    m_list.setEmptyText(QStringLiteral("Aucun élève inscrit dans cette classe"));
    sync({});
    EXPECT_EQ(m_list.count(), 0);
    EXPECT_TRUE(m_list.findChild<QLabel*>(QStringLiteral("rowWidgetListEmpty"))->isVisible());
}

// A long list filled a part at a time: each part goes after the rows there, a key already listed keeps its row,
// and rows asked hidden stay hidden when the list shows; a refresh afterwards sees them as its own.
TEST_F(RowList, RowsAppendedGoAfterTheOthersOnceEach) {
    // append takes only a factory, with no update callback.
    const auto make = [&](const QString& id) { return new MarkRow(m_list.columns(), QStringLiteral("Élève ") + id); };
    sync({QStringLiteral("a")});
    QPointer<QWidget> a = m_list.rowWidget(QStringLiteral("a"));
    // a is already listed, so it keeps its row and its place; b and c go after it in the order
    // given.
    m_list.append({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}, make);
    // The false asks for d to be made hidden; it must stay hidden even though the list is shown.
    m_list.append({QStringLiteral("d")}, make, false);
    QApplication::processEvents();
    EXPECT_EQ(m_list.keys(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(m_list.rowWidget(QStringLiteral("a")), a.data());
    EXPECT_LT(m_list.rowWidget(QStringLiteral("b"))->y(), m_list.rowWidget(QStringLiteral("c"))->y());
    EXPECT_TRUE(m_list.rowWidget(QStringLiteral("c"))->isVisible());
    EXPECT_FALSE(m_list.rowWidget(QStringLiteral("d"))->isVisible());

    // The refresh drops b and c, puts d first and updates a with the mark 12, keeping the same
    // widget for a.
    sync({QStringLiteral("d"), QStringLiteral("a")}, QStringLiteral("12"));
    EXPECT_EQ(m_list.keys(), (QStringList{QStringLiteral("d"), QStringLiteral("a")}));
    EXPECT_EQ(m_list.rowWidget(QStringLiteral("a")), a.data());
    EXPECT_EQ(static_cast<MarkRow*>(m_list.rowWidget(QStringLiteral("a")))->field()->text(), QStringLiteral("12"));
}

TEST_F(RowList, CellsLineUpUnderTheirHeaders) {
    sync({QStringLiteral("a")});
    // Both header kinds carry the object name columnHeaderRow; here it is a ColumnRow of labels
    // named columnHeader.
    auto* header = m_list.findChild<ColumnRow*>(QStringLiteral("columnHeaderRow"));
    ASSERT_NE(header, nullptr);
    const auto headers = header->findChildren<QLabel*>(QStringLiteral("columnHeader"));
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[1]->text(), QStringLiteral("Devoir"));
    auto* row = m_list.row<MarkRow>(QStringLiteral("a"));
    for (int column = 0; column < 2; ++column) {
        // Each cell's parent is its column's slot; the header slot and the row slot must share
        // their left edge and their width.
        const QWidget* slotUnderHeader = header->cell(column)->parentWidget();
        const QWidget* slotOfRow = row->cell(column)->parentWidget();
        EXPECT_EQ(slotUnderHeader->geometry().left(), slotOfRow->geometry().left()) << column;
        EXPECT_EQ(slotUnderHeader->width(), slotOfRow->width()) << column;
    }
    EXPECT_EQ(row->cell(1)->parentWidget()->width(), 110);
}

// The painted header row draws each header where the row of labels shows it, at the same height.
TEST(RowListHeader, PaintedHeaderPlacesItsTextsAsTheLabels) {
    // One shared column with a 160 minimum and three fixed ones, two of them centred, so both
    // header kinds must place every text the same way.
    const QList<ListColumn> columns{{.header = QStringLiteral("Élève"), .share = 1, .minWidth = 160},
                                    {.header = QStringLiteral("Devoir"), .width = 110, .align = Qt::AlignCenter},
                                    {.header = QStringLiteral("Composition"), .width = 110, .align = Qt::AlignCenter},
                                    {.header = QStringLiteral("Appréciation"), .width = 130}};
    RowWidgetList labels;
    labels.setColumns(columns);
    RowWidgetList painted;
    // Header::Painted draws the headers in a ColumnHeaderStrip, and the test checks that no
    // columnHeader label is made.
    painted.setColumns(columns, RowWidgetList::Header::Painted);
    for (RowWidgetList* list : {&labels, &painted}) {
        list->resize(900, 300);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }
    auto* row = labels.findChild<ColumnRow*>(QStringLiteral("columnHeaderRow"));
    auto* strip = painted.findChild<ColumnHeaderStrip*>(QStringLiteral("columnHeaderRow"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(painted.findChildren<QLabel*>(QStringLiteral("columnHeader")).size(), 0);
    EXPECT_EQ(strip->geometry(), row->geometry());
    EXPECT_EQ(strip->texts(), (QStringList{QStringLiteral("Élève"), QStringLiteral("Devoir"),
                                           QStringLiteral("Composition"), QStringLiteral("Appréciation")}));
    for (int column = 0; column < columns.size(); ++column) {
        const QWidget* label = row->cell(column);
        // Each painted text rectangle must equal the label's rectangle, taken in its header row's
        // coordinates.
        EXPECT_EQ(strip->textRect(column), QRect(label->mapTo(row, QPoint(0, 0)), label->size())) << column;
    }
}

}  // namespace
}  // namespace tav
