/*
 * Checks a row of tabs from the outside. A mouse click or an arrow key changes the chosen tab and
 * emits currentChanged with the new index. Choosing the tab already chosen, or calling
 * setCurrentIndex, emits nothing, and an index out of range is ignored. A second test compares a
 * tab's geometry before and after it is chosen, so the bold chosen label cannot resize it.
 */
#include "presentation/widgets/inputs/tab_row.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(TabRow, ClicksAndArrowsChooseAndOnlyTheUsersChoicesAreSignalled) {
    TabRow tabs({QStringLiteral("Mon compte"), QStringLiteral("Établissement"), QStringLiteral("Sauvegarde")});
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // The spy is made after construction has already chosen tab 0, so its count holds only the
    // changes made below.
    QSignalSpy changed(&tabs, &TabRow::currentChanged);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_TRUE(tabs.tab(0)->isChecked());

    // One click moves the choice from tab 0 to tab 2, which is the first and only signal so far.
    QTest::mouseClick(tabs.tab(2), Qt::LeftButton);
    EXPECT_EQ(tabs.currentIndex(), 2);
    QTest::mouseClick(tabs.tab(2), Qt::LeftButton);  // the chosen tab again: no change
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);

    tabs.setFocus();
    // The row itself takes the arrow keys, so it needs the focus first.
    QTest::keyClick(&tabs, Qt::Key_Left);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_TRUE(tabs.tab(1)->isChecked());
    QTest::keyClick(&tabs, Qt::Key_Left);
    QTest::keyClick(&tabs, Qt::Key_Left);  // already the first
    EXPECT_EQ(tabs.currentIndex(), 0);
    // Click to 2, Left to 1, Left to 0: three changes, and the third Left at index 0 adds none.
    EXPECT_EQ(changed.count(), 3);

    tabs.setCurrentIndex(1);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 3);
    tabs.setCurrentIndex(7);  // out of range: ignored
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST(TabRow, ATabIsAsWideAsItsBoldLabelSoChoosingMovesNothing) {
    TabRow tabs({QStringLiteral("Mon compte"), QStringLiteral("Utilisateurs")});
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // The geometry is read while the tab is unchosen and again once its label is shown chosen.
    const QRect second = tabs.tab(1)->geometry();
    QTest::mouseClick(tabs.tab(1), Qt::LeftButton);
    EXPECT_EQ(tabs.tab(1)->geometry(), second);
}

}  // namespace
}  // namespace tav
