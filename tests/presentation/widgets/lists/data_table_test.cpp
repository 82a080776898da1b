/*
 * Checks DataTableView showing a RecordTable model whose rows are records matched by a key. A
 * fixture builds four columns over Payment records. The tests cover large row counts without
 * per-row widgets, column widths, refreshes that keep or reset rows by key, and how clicks and
 * keys reach rows and buttons. They also cover the focus ring, cut text offered whole as a
 * tooltip, cells that keep the end of their lines, an empty or fitted table, expanded rows with
 * detail panels, and the scroll position as records change. Several tests build their own model
 * and view over other record types.
 */
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/record_table_model.h"
#include "presentation/widgets/lists/table_cell_delegate.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

// A test record; id is the key the fixture's model uses to match records across setRecords calls.
struct Payment {
    QString id;
    QString pupil;
    qint64 amount = 0;
};

// Builds count payments keyed prefix + index, all with amount 15000; two calls with the same
// prefix and count give the same keys, which the refresh tests rely on, while another prefix gives
// wholly different ones.
std::vector<Payment> payments(int count, const QString& prefix = QStringLiteral("pay_")) {
    std::vector<Payment> list;
    list.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        list.push_back({prefix + QString::number(i), QStringLiteral("Élève %1").arg(i), 15000});
    return list;
}

// Each test gets a 900 × 500 view over four columns: a 130-pixel receipt column, pupil and label
// columns sharing the rest 3 to 1, and a 48-pixel button column; the label column's text is long
// enough to be cut.
class DataTable : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows are keyed by id; the model is parented to the view, so Qt deletes it with the view.
        m_model = new RecordTable<Payment>([](const Payment& p) { return p.id; }, &m_view);
        m_model->addTextColumn({.header = QStringLiteral("Reçu"), .width = 130}, [](const Payment& p) { return p.id; });
        m_model->addTextColumn({.header = QStringLiteral("Élève"), .share = 3},
                               [](const Payment& p) { return p.pupil; });
        m_model->addTextColumn({.header = QStringLiteral("Libellé"), .share = 1}, [](const Payment&) {
            return QStringLiteral("Mensualité Octobre — reliquat du trimestre précédent");
        });
        m_model->addColumn(
            {.header = QString(), .width = 48, .align = Qt::AlignCenter}, [](const Payment& p, int role) -> QVariant {
                // The button column answers only ButtonRole; its button is disabled for pay_1,
                // which row 1 holds in any list from payments().
                if (role != table::ButtonRole) return {};
                return table::button(theme::icon(u"copy", Qt::black, 16), QStringLiteral("Réimprimer le reçu"),
                                     p.id != QStringLiteral("pay_1"));
            });
        m_view.setRecordModel(m_model);
        m_view.resize(900, 500);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    // The middle of a cell's own line (an open row's panel lies below it).
    QPoint cellCentre(int row, int column) {
        const QRect cell = m_view.visualRect(m_model->index(row, column));
        return {cell.center().x(), cell.top() + m_view.uniformRowHeight() / 2};
    }

    DataTableView m_view;
    RecordTable<Payment>* m_model = nullptr;
};

TEST_F(DataTable, EighteenThousandRowsCostNoWidgetPerRow) {
    m_model->setRecords(payments(18000));
    QTest::qWait(10);
    EXPECT_EQ(m_model->rowCount(), 18000);
    // Fewer than five child widgets in the viewport for 18000 rows shows the cells are painted
    // rather than built as widgets.
    EXPECT_LT(m_view.viewport()->findChildren<QWidget*>().size(), 5);
    EXPECT_EQ(m_model->rowOfKey(QStringLiteral("pay_17999")), 17999);
    m_view.scrollToBottom();
    // After scrolling to the bottom, the row two pixels above the viewport's bottom edge must be
    // the last one.
    EXPECT_EQ(m_view.rowAt(m_view.viewport()->height() - 2), 17999);
}

TEST_F(DataTable, ColumnsTakeTheirWidthsAndTheHeaderIsFixed) {
    const int width = m_view.viewport()->width();
    const QList<int> widths = m_view.columnWidthsNow();
    ASSERT_EQ(widths.size(), 4);
    EXPECT_EQ(widths[0], 130);
    EXPECT_EQ(widths[3], 48);
    // The fixed columns keep their widths and the two shared ones split the rest 3 to 1, so the
    // four fill the viewport exactly; a remainder of 720 would give 540 and 180, and the tolerance
    // of 3 allows for rounding.
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], width);
    EXPECT_NEAR(widths[1], 3 * widths[2], 3);
    EXPECT_EQ(m_model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Élève"));
    EXPECT_FALSE(m_view.horizontalHeader()->sectionsClickable());
    EXPECT_FALSE(m_view.isSortingEnabled());

    // A narrow table keeps the shared columns readable and scrolls sideways.
    m_view.resize(300, 500);
    QTest::qWait(10);
    // At 300 wide the fixed columns alone take 178 pixels, so the pupil column is held at 80 or
    // more and the table scrolls sideways instead.
    EXPECT_GE(m_view.columnWidthsNow()[1], 80);
}

TEST_F(DataTable, SameRecordsRefreshInPlaceOtherRecordsReset) {
    m_model->setRecords(payments(500));
    QApplication::processEvents();
    m_view.setCurrentIndex(m_model->index(90, 1));
    m_view.verticalScrollBar()->setValue(4000);
    QSignalSpy reset(m_model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    auto again = payments(500);
    again[90].amount = 30000;
    // The same 500 keys with one amount changed: the model updates in place with a single
    // dataChanged and no reset, so the scroll value 4000 and the current row 90 survive.
    m_model->setRecords(again);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 4000);
    EXPECT_EQ(m_view.currentIndex().row(), 90);
    EXPECT_EQ(m_model->at(90).amount, 30000);

    // Twenty records with new keys share none with the old list, so the model resets, and an old
    // key gives -1 from rowOfKey.
    m_model->setRecords(payments(20, QStringLiteral("other_")));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m_model->keyAt(3), QStringLiteral("other_3"));
    EXPECT_EQ(m_model->rowOfKey(QStringLiteral("pay_3")), -1);
}

TEST_F(DataTable, ClicksReachRowsAndButtonsSeparately) {
    m_model->setRecords(payments(10));
    QSignalSpy rows(&m_view, &DataTableView::rowClicked);
    QSignalSpy buttons(&m_view, &DataTableView::buttonClicked);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    EXPECT_EQ(rows.count(), 0);  // rows react only when the user may act on them

    m_view.setRowsClickable(true);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 2);
    // A click on the enabled button in row 4, column 3, emits buttonClicked with that row and
    // column and no rowClicked.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(4, 3));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons.at(0).at(0).toInt(), 4);
    EXPECT_EQ(buttons.at(0).at(1).toInt(), 3);
    EXPECT_EQ(rows.count(), 1);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(1, 3));  // a disabled button
    // The disabled button absorbs the click, so neither signal fires.
    EXPECT_EQ(buttons.count(), 1);
    EXPECT_EQ(rows.count(), 1);

    m_view.setFocus();
    m_view.setCurrentIndex(m_model->index(6, 0));
    QTest::keyClick(&m_view, Qt::Key_Down);
    // Down moves the current row from 6 to 7, and Return on a plain cell emits rowClicked for row
    // 7.
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(1).at(0).toInt(), 7);

    // On a button cell, Enter or Space presses the button, not the row; a disabled button takes the key.
    m_view.setCurrentIndex(m_model->index(5, 3));
    QTest::keyClick(&m_view, Qt::Key_Return);
    QTest::keyClick(&m_view, Qt::Key_Space);
    // Return and Space on row 5's button each emit buttonClicked, taking the count from 1 to 3.
    ASSERT_EQ(buttons.count(), 3);
    EXPECT_EQ(buttons.at(2).at(0).toInt(), 5);
    m_view.setCurrentIndex(m_model->index(1, 3));
    // On row 1's disabled button, Return emits nothing, not even rowClicked.
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(buttons.count(), 3);
    EXPECT_EQ(rows.count(), 2);
}

// The focused table's current row is ringed as a focused button is, all round; once Tab is on its button, the
// button has the ring and the row only its bar.
TEST_F(DataTable, TheFocusedRowIsRingedAllRoundAndItsButtonOnceTabIsOnIt) {
    m_model->setRecords(payments(5));
    m_view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view));
    m_view.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&m_view, Qt::Key_Down);
    QTest::keyClick(&m_view, Qt::Key_Down);  // past the row whose button is disabled
    QTest::qWait(1);
    ASSERT_EQ(m_view.currentIndex().row(), 2);
    const auto edges = [this] {
        const QImage picture = m_view.viewport()->grab().toImage();
        const QRect first = m_view.visualRect(m_model->index(2, 0));
        const QRect last = m_view.visualRect(m_model->index(2, 3));
        const int top = first.top(), bottom = first.top() + m_view.uniformRowHeight() - 1;
        const int middle = (top + bottom) / 2;
        const QColor ring = theme::primary;
        return std::vector<bool>{picture.pixelColor(first.center().x() + 200, top) == ring,
                                 picture.pixelColor(first.center().x() + 200, bottom - 1) == ring,
                                 picture.pixelColor(first.left() + 1, middle) == ring,
                                 picture.pixelColor(last.right() - 1, middle) == ring};
    };
    EXPECT_EQ(edges(), (std::vector<bool>{true, true, true, true}));
    QTest::keyClick(&m_view, Qt::Key_Tab);
    QTest::qWait(1);
    ASSERT_EQ(m_view.currentIndex().column(), 3);
    // With Tab on the button cell, only the left end keeps the ring colour, the row's bar; the
    // top, bottom and right no longer do.
    EXPECT_EQ(edges(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(DataTable, LinesBeyondTheCellsHeightEndInACountAndShowWhollyAsTooltip) {
    struct Family {
        QString id;
        QStringList children;
    };
    RecordTable<Family> model([](const Family& f) { return f.id; });
    model.addColumn({.header = QStringLiteral("Enfants"), .share = 1}, [](const Family& f, int role) -> QVariant {
        return role == table::LinesRole ? QVariant(f.children) : QVariant();
    });
    DataTableView view;
    view.setRecordModel(&model);
    // At 62 pixels the cell holds the two-line record's lines but not all five.
    view.setUniformRowHeight(62);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QStringList five{"Awa (ELV-1)", "Ali (ELV-2)", "Fatou (ELV-3)", "Binta (ELV-4)", "Omar (ELV-5)"};
    model.setRecords({{"par_1", {"Awa (ELV-1)", "Ali (ELV-2)"}}, {"par_2", five}});
    auto* delegate = qobject_cast<TableCellDelegate*>(view.itemDelegate());
    const QModelIndex two = model.index(0, 0);
    const QModelIndex many = model.index(1, 0);
    // cutText gives an empty string when the lines fit, and all the lines joined by newlines when
    // they do not, which is the text offered as tooltip.
    EXPECT_EQ(delegate->cutText(view.visualRect(two), two), QString());
    EXPECT_EQ(delegate->cutText(view.visualRect(many), many), five.join('\n'));
}

// A cell that keeps the end of its lines cuts a second line or a line too long for it before that end, so that
// a phone or a matricule there stays whole: drawn at the right edge, the line ends as the same end shown alone.
TEST_F(DataTable, ACellThatKeepsItsEndCutsTheLineBeforeIt) {
    struct Holder {
        QString id;
        QString line;
        QString detail;
        bool keepEnd = false;
    };
    RecordTable<Holder> model([](const Holder& h) { return h.id; });
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    model.addColumn({.header = QStringLiteral("Enfants"), .width = 180, .align = right},
                    [](const Holder& h, int role) -> QVariant {
                        if (role == table::LinesRole) return QStringList{h.line};
                        // KeepEndRole gives the separator at which the kept end begins; the alone
                        // row holds exactly those ends, separator included, to compare against.
                        if (role == table::KeepEndRole && h.keepEnd) return QStringLiteral(" (");
                        return {};
                    });
    model.addColumn({.header = QStringLiteral("Tuteur"), .width = 180, .align = right},
                    [](const Holder& h, int role) -> QVariant {
                        if (role == Qt::DisplayRole) return QStringLiteral("Awa");
                        if (role == table::SubtitleRole) return h.detail;
                        if (role == table::KeepEndRole && h.keepEnd) return QStringLiteral("  ·  ");
                        return {};
                    });
    DataTableView view;
    view.setRecordModel(&model);
    view.resize(440, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString longLine = QStringLiteral("Cheikh Ahmadou Bamba Mbacké (ELV-2026-0001)");
    const QString longDetail = QStringLiteral("Tuteur  ·  Oncle maternel de la famille  ·  77 706 35 70");
    // Three rows: kept holds the long texts with KeepEndRole, alone holds only their ends, and cut
    // holds the long texts without KeepEndRole.
    model.setRecords({{"kept", longLine, longDetail, true},
                      {"alone", QStringLiteral(" (ELV-2026-0001)"), QStringLiteral("  ·  77 706 35 70")},
                      {"cut", longLine, longDetail}});
    auto* delegate = qobject_cast<TableCellDelegate*>(view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QImage picture = view.viewport()->grab().toImage();
    // The last 60 pixels of a cell's text, on its own line.
    const auto end = [&](int row, int column) {
        const QRect cell = view.visualRect(model.index(row, column));
        // The 60-pixel strip ends kPadding pixels left of the cell's right edge, where
        // right-aligned text ends.
        return picture.copy(cell.right() - TableCellDelegate::kPadding - 60, cell.top(), 60, view.uniformRowHeight());
    };
    for (int column = 0; column < 2; ++column) {
        // The kept row's texts are too long for 180 pixels, so cutText reports them as cut.
        EXPECT_FALSE(delegate->cutText(view.visualRect(model.index(0, column)), model.index(0, column)).isEmpty());
        EXPECT_EQ(end(0, column), end(1, column)) << column;
        EXPECT_NE(end(2, column), end(1, column)) << column;  // cut at its end: "…" there
    }
}

TEST_F(DataTable, ACutTextShowsWhollyAsTooltip) {
    m_model->setRecords(payments(3));
    auto* delegate = qobject_cast<TableCellDelegate*>(m_view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex fits = m_model->index(0, 1);
    // Column 1 holds a short pupil name that fits; column 2 holds the long constant label, cut in
    // its share of the width.
    const QModelIndex cut = m_model->index(0, 2);
    EXPECT_EQ(delegate->cutText(m_view.visualRect(fits), fits), QString());
    EXPECT_EQ(delegate->cutText(m_view.visualRect(cut), cut),
              QStringLiteral("Mensualité Octobre — reliquat du trimestre précédent"));
}

TEST_F(DataTable, AnEmptyListShowsItsLineAndAFittedTableGrowsWithItsRows) {
    m_view.setEmptyText(QStringLiteral("Aucune dépense enregistrée"));
    m_view.setFitToContents(true);
    m_model->setRecords({});
    const int header = m_view.horizontalHeader()->height();
    // Empty, the fitted view still asks for the header plus one row, room for the empty text; with
    // six records it asks for at least six rows, and it never shows a vertical scroll bar.
    EXPECT_GE(m_view.sizeHint().height(), header + m_view.uniformRowHeight());
    m_model->setRecords(payments(6));
    EXPECT_GE(m_view.sizeHint().height(), header + 6 * m_view.uniformRowHeight());
    EXPECT_EQ(m_view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(DataTable, AnOpenRowHoldsItsPanelAcrossRefreshes) {
    m_model->setRecords(payments(50));
    int built = 0;
    // The factory is called when a row opens, and built counts how many panels it makes.
    m_view.setDetailFactory([&](int row) {
        ++built;
        auto* panel = new QLabel(QStringLiteral("Historique de ") + m_model->at(row).pupil);
        panel->setMinimumHeight(120);
        return panel;
    });
    m_view.setRowsClickable(true);
    // Row clicks are wired to toggle the clicked row open or shut.
    QObject::connect(&m_view, &DataTableView::rowClicked, &m_view, &DataTableView::toggleRowExpanded);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(3, 1));
    ASSERT_TRUE(m_view.isRowExpanded(3));
    QWidget* panel = m_view.detailWidget(3);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(built, 1);
    // The open row grows by at least the panel's 120-pixel minimum, and the panel sits just under
    // the row's own line.
    EXPECT_GE(m_view.rowHeight(3), m_view.uniformRowHeight() + 120);
    EXPECT_EQ(panel->geometry().top(), m_view.rowViewportPosition(3) + m_view.uniformRowHeight());
    // A click in the panel is the panel's, not the row's.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {},
                      QPoint(10, m_view.rowViewportPosition(3) + m_view.uniformRowHeight() + 5));
    EXPECT_TRUE(m_view.isRowExpanded(3));

    // The same records again: the panel stays; a list where the record moved: it follows its record.
    m_model->setRecords(payments(50));
    // With the same keys, the panel is the same object, not rebuilt.
    EXPECT_EQ(m_view.detailWidget(3), panel);
    auto moved = payments(50);
    std::rotate(moved.begin(), moved.begin() + 1, moved.end());  // pay_3 is now row 2
    m_model->setRecords(moved);
    EXPECT_EQ(m_view.detailWidget(2), panel);
    EXPECT_GE(m_view.rowHeight(2), m_view.uniformRowHeight() + 120);
    // The panel and its extra height move with pay_3 to row 2; row 3, now pay_4, is back to a
    // single line.
    EXPECT_EQ(m_view.rowHeight(3), m_view.uniformRowHeight());
    // Gone from the list: gone.
    m_model->setRecords(payments(2));
    EXPECT_FALSE(m_view.isRowExpanded(0));
    // With two records pay_3 is gone, so no row is open and the panel is no longer among the
    // viewport's children.
    EXPECT_TRUE(m_view.viewport()->findChildren<QLabel*>().isEmpty());

    m_model->setRecords(payments(50));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(5, 1));
    // Two clicks on row 5 open it and then close it, restoring its uniform height.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cellCentre(5, 1));
    EXPECT_FALSE(m_view.isRowExpanded(5));
    EXPECT_EQ(m_view.rowHeight(5), m_view.uniformRowHeight());
}

// What a table shows as its rows change: a table at its end keeps its end as rows come, one elsewhere keeps its
// place through a reload that empties it for a moment, and a click on a row cut by the view's edge scrolls nothing
// (Qt brings a clicked row in whole), while the arrows bring the next row in.
TEST_F(DataTable, KeepsWhatItShowsAsItsRowsChange) {
    QScrollBar* bar = m_view.verticalScrollBar();
    struct Case {
        const char* name;
        int from;  // the scroll bar's value, -1: its end
        std::vector<std::vector<Payment>> lists;
        int expected;  // -1: its end
    };
    // Each case starts from 50 payments at the given scroll value and then applies its lists in
    // order; an empty list first stands for a reload.
    const std::vector<Case> cases{
        {"a row added at the end of a list at its end", -1, {payments(51)}, -1},
        {"rows added at the end of a list in the middle", 600, {payments(60)}, 600},
        {"a reload through an empty list", 600, {{}, payments(50)}, 600},
        {"a reload through an empty list, at the end", -1, {{}, payments(52)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_model->setRecords(payments(50));
        QCoreApplication::processEvents();
        bar->setValue(c.from < 0 ? bar->maximum() : c.from);
        for (const auto& list : c.lists) {
            m_model->setRecords(list);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(bar->value(), c.expected < 0 ? bar->maximum() : c.expected);
    }

    m_model->setRecords(payments(50));
    m_view.setRowsClickable(true);
    QCoreApplication::processEvents();
    bar->setValue(0);
    // The last row the view shows, cut by its bottom edge.
    const int rows = m_view.viewport()->height() / m_view.uniformRowHeight();
    const QPoint cut(cellCentre(rows, 1).x(), m_view.viewport()->height() - 4);
    ASSERT_EQ(m_view.indexAt(cut).row(), rows);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cut);
    // The click makes the cut row current without scrolling the view.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(m_view.currentIndex().row(), rows);
    // Down from it: the row after it shows whole.
    m_view.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(m_view.currentIndex().row(), rows + 1);
    // Down to the next row scrolls until that row's cell lies wholly in the viewport.
    EXPECT_TRUE(m_view.viewport()->rect().contains(m_view.visualRect(m_model->index(rows + 1, 1))));
}

}  // namespace
}  // namespace tav
