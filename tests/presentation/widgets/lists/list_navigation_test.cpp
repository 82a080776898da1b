// The piece every list keeps its keys by: where a key goes, how far a page is, and how Tab leaves a list.
#include "presentation/widgets/lists/list_navigation.h"
#include "presentation/widgets/lists/row_focus.h"

#include "presentation/widgets/keyboard/tab_stops.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tav {
namespace {

using lists::Move;

TEST(ListNavigation, TheKeysMoveAsEveryListMoves) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool inTextField;
        Move move;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, false, Move::Up},
        {Qt::Key_Down, Qt::KeypadModifier, false, Move::Down},
        {Qt::Key_PageUp, Qt::NoModifier, true, Move::PageUp},
        {Qt::Key_PageDown, Qt::NoModifier, false, Move::PageDown},
        {Qt::Key_Home, Qt::NoModifier, false, Move::First},
        {Qt::Key_End, Qt::NoModifier, false, Move::Last},
        {Qt::Key_Left, Qt::NoModifier, false, Move::Left},
        {Qt::Key_Right, Qt::NoModifier, false, Move::Right},
        // A text field keeps its cursor's keys; Ctrl+Home and Ctrl+End still reach the list's ends.
        {Qt::Key_Home, Qt::NoModifier, true, Move::None},
        {Qt::Key_Left, Qt::NoModifier, true, Move::None},
        {Qt::Key_Home, Qt::ControlModifier, true, Move::First},
        {Qt::Key_End, Qt::ControlModifier, false, Move::Last},
        // Another modifier, or another key, moves nothing.
        {Qt::Key_Down, Qt::ShiftModifier, false, Move::None},
        {Qt::Key_Up, Qt::ControlModifier, false, Move::None},
        {Qt::Key_Tab, Qt::NoModifier, false, Move::None},
    };
    for (const Case& c : cases) {
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(lists::moveOf(&key, c.inTextField), c.move) << "key " << c.key << " in text " << c.inTextField;
    }
}

TEST(ListNavigation, TheNextIndexStaysInTheList) {
    struct Case {
        Move move;
        int current, count, page, columns;
        int expected;
    };
    const Case cases[] = {
        {Move::Down, 3, 10, 1, 1, 4},     {Move::Up, 0, 10, 1, 1, 0},      // stops at the first
        {Move::Down, 9, 10, 1, 1, 9},                                      // and at the last
        {Move::PageDown, 2, 10, 4, 1, 6},                                  // a page of four lines
        {Move::PageDown, 8, 10, 4, 1, 9},                                  // clamped
        {Move::PageUp, 5, 10, 4, 1, 1},   {Move::PageUp, 5, 10, 0, 1, 4},  // a page is at least a line
        {Move::First, 7, 10, 1, 1, 0},    {Move::Last, 2, 10, 1, 1, 9},
        {Move::Down, 1, 10, 1, 3, 4},      // cards three to a line: a line down
        {Move::PageDown, 1, 10, 2, 3, 7},  // two lines of three
        {Move::Right, 2, 10, 1, 3, 3},     // the next card, on the next line
        {Move::Left, 0, 10, 1, 3, 0},     {Move::None, 4, 10, 1, 1, 4},
        {Move::Down, 15, 10, 1, 1, 9},  // a current row past the end counts as the last
        {Move::Down, 0, 0, 1, 1, -1},   // an empty list has no row to go to
    };
    for (const Case& c : cases)
        EXPECT_EQ(lists::indexAfter(c.move, c.current, c.count, c.page, c.columns), c.expected)
            << int(c.move) << " from " << c.current << " of " << c.count;
}

TEST(ListNavigation, ARowOfChoicesTakesOnlyItsOwnKeys) {
    struct Case {
        Move move;
        int current, count;
        int expected;
    };
    const Case cases[] = {
        {Move::Right, 0, 3, 1}, {Move::Left, 1, 3, 0},    {Move::Left, 0, 3, 0},
        {Move::Right, 2, 3, 2}, {Move::First, 2, 3, 0},   {Move::Last, 0, 3, 2},
        {Move::Down, 1, 3, -1}, {Move::PageUp, 1, 3, -1}, {Move::Right, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lists::choiceAfter(c.move, c.current, c.count), c.expected) << int(c.move) << " from " << c.current;
}

TEST(ListNavigation, APageIsWhatTheViewShowsLessOneLine) {
    QScrollArea area;
    auto* content = new QWidget;
    area.setWidget(content);
    area.setFrameShape(QFrame::NoFrame);
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    const int view = area.viewport()->height();
    EXPECT_EQ(lists::pageRows(content, 20), view / 20 - 1);
    EXPECT_EQ(lists::pageRows(content, view), 1) << "a line as tall as the view still moves one";
    QWidget alone;
    EXPECT_EQ(lists::pageRows(&alone, 20), 10) << "outside a scroll area";
}

// A list view taken in: a click makes its row current where it lies, the keys bring theirs into view with the
// next one, and so do a name's first letters; taken in twice, it is taken in once.
TEST(ListNavigation, AnAdoptedViewScrollsForTheKeysAndNeverForAClick) {
    QStringListModel names;
    QStringList rows;
    for (int i = 0; i < 60; ++i) rows << QStringLiteral("%1 Élève").arg(QChar(u'A' + i % 26)) + QString::number(i);
    names.setStringList(rows);
    QListView view;
    view.setModel(&names);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setUniformItemSizes(true);
    lists::adopt(&view);
    lists::adopt(&view);
    EXPECT_EQ(view.findChildren<QObject*>(QStringLiteral("keyedView"), Qt::FindDirectChildrenOnly).size(), 1);
    view.resize(240, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const auto visible = [&](int row) { return view.viewport()->rect().contains(view.visualRect(names.index(row))); };

    // The last row cut by the bottom edge: clicked, it is current and the list has not moved.
    int cut = 0;
    while (visible(cut + 1)) ++cut;
    ++cut;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(names.index(cut)).topLeft() + QPoint(4, 2));
    QApplication::processEvents();
    EXPECT_EQ(view.currentIndex().row(), cut);
    EXPECT_EQ(bar->value(), 0);

    // Down: the row and the one after it come into view.
    QTest::keyClick(&view, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(view.currentIndex().row(), cut + 1);
    EXPECT_TRUE(visible(cut + 1) && visible(cut + 2));

    // A name's first letter typed far down: that row comes into view.
    QTest::keyClick(&view, Qt::Key_Home);
    QApplication::processEvents();
    ASSERT_EQ(bar->value(), 0);
    QTest::keyClicks(&view, QStringLiteral("Z"));
    QApplication::processEvents();
    ASSERT_EQ(view.currentIndex().row(), 25);
    EXPECT_TRUE(visible(25));
}

// Which widgets Tab may stop on: one rule for the lists, the keyboard habits and the dialogs.
TEST(ListNavigation, TabStopsOnlyOnWhatTakesItNow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const auto add = [&](QWidget* widget) {
        layout->addWidget(widget);
        return widget;
    };
    QWidget* plain = add(new QPushButton(QStringLiteral("plain")));
    QWidget* hidden = add(new QPushButton(QStringLiteral("hidden")));
    hidden->hide();
    QWidget* disabled = add(new QPushButton(QStringLiteral("disabled")));
    disabled->setEnabled(false);
    QWidget* clickOnly = add(new QPushButton(QStringLiteral("click only")));
    clickOnly->setFocusPolicy(Qt::ClickFocus);
    QWidget* proxied = add(new QWidget);
    proxied->setFocusPolicy(Qt::StrongFocus);
    proxied->setFocusProxy(plain);
    QWidget* field = add(new QLineEdit);

    EXPECT_TRUE(takesTab(plain, &window)) << "shown once its window is";
    EXPECT_FALSE(takesTab(plain)) << "not on screen yet";
    EXPECT_FALSE(takesTab(hidden, &window));
    EXPECT_TRUE(tabbable(hidden)) << "a hidden page's stops are stops still";
    EXPECT_FALSE(takesTab(disabled, &window));
    EXPECT_FALSE(takesTab(clickOnly, &window));
    EXPECT_FALSE(tabbable(clickOnly));
    EXPECT_FALSE(takesTab(proxied, &window)) << "it hands the focus on";
    EXPECT_FALSE(takesTab(&window, &window)) << "a window is no stop of its own";
    EXPECT_TRUE(isTextField(field));
    EXPECT_FALSE(isTextField(plain));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(takesTab(plain));
}

// A list of rows between two buttons: only its current row holds stops, and Tab leaves it whole.
class ListLeaving : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&m_window);
        m_before = new QPushButton(QStringLiteral("before"));
        layout->addWidget(m_before);
        m_list = new QWidget;
        auto* rows = new QVBoxLayout(m_list);
        for (int i = 0; i < 3; ++i) {
            auto* row = new QWidget;
            auto* inRow = new QVBoxLayout(row);
            inRow->addWidget(new QPushButton(QStringLiteral("a%1").arg(i)));
            inRow->addWidget(new QPushButton(QStringLiteral("b%1").arg(i)));
            rows->addWidget(row);
            m_rows << row;
        }
        layout->addWidget(m_list);
        m_after = new QPushButton(QStringLiteral("after"));
        layout->addWidget(m_after);
        m_focus = std::make_unique<RowFocus>(m_list, RowFocus::Rows{.made = [this] { return m_rows; }});
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    QPushButton* button(int row, int place) const { return m_rows[row]->findChildren<QPushButton*>()[place]; }

    QWidget m_window;
    QPushButton* m_before = nullptr;
    QWidget* m_list = nullptr;
    QList<QWidget*> m_rows;
    QPushButton* m_after = nullptr;
    std::unique_ptr<RowFocus> m_focus;
};

TEST_F(ListLeaving, OnlyTheCurrentRowIsInTheChain) {
    m_focus->setCurrentRow(m_rows[1]);
    EXPECT_TRUE(lists::inTabChain(button(1, 0)));
    EXPECT_FALSE(lists::inTabChain(button(0, 1)));
    EXPECT_EQ(lists::RowList::of(m_list), m_focus.get());
    EXPECT_EQ(lists::nextStop(m_before, true), button(1, 0)) << "Tab comes in at the current row";
    EXPECT_EQ(lists::nextStop(m_after, false), button(1, 1)) << "Shift+Tab at its last control";
    EXPECT_EQ(lists::nextStop(button(1, 1), true), m_after);
}

TEST_F(ListLeaving, LeavingGoesPastTheWholeList) {
    struct Case {
        int row;
        int place;
        bool next;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, true, "after"}, {2, 1, true, "after"}, {1, 0, false, "before"}, {2, 1, false, "before"}};
    for (const Case& c : cases) {
        button(c.row, c.place)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(lists::leave(m_list, c.next));
        const auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->text(), QLatin1String(c.expected)) << "from row " << c.row << (c.next ? " by Tab" : " back");
    }
    m_after->hide();
    EXPECT_EQ(lists::stopPast(m_list, true), m_before) << "the chain goes round the window";
}

}  // namespace
}  // namespace tav
