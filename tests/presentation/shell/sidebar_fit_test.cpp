// The sidebar on a school's small screen: every section of a role in view without scrolling in a
// maximised window at 1366 x 768 (about 705 pixels high) and at 150 % on 1920 x 1080 (about 650 logical
// pixels high); on a lower window the list scrolls while the school and the footer stay in view.
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/screens/shell/user_footer.h"
#include "presentation/shell/shell_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::settle;
using testing::ShellWorld;

// Whether the whole of `widget` is on screen inside `top` (not cut by a scrolling area or the window).
bool wholeInView(QWidget* widget, QWidget* top) {
    if (!widget->isVisible()) return false;
    const QRect onTop(widget->mapTo(top, QPoint(0, 0)), widget->size());
    return top->rect().contains(onTop) && widget->visibleRegion() == QRegion(widget->rect());
}

struct FitCase {
    const char* name;
    UserRole role;
    QSize window;
};

class SidebarFit : public testing::ThemedTest, public ::testing::WithParamInterface<FitCase> {};
using SidebarFitLow = testing::ThemedTest;

TEST_P(SidebarFit, EverySectionAndTheFooterInViewWithoutScrolling) {
    ShellWorld world;
    world.signIn(GetParam().role);
    AppShell shell(*world.container);
    shell.resize(GetParam().window);
    shell.show();
    settle();
    Sidebar* sidebar = shell.sidebar();
    ASSERT_EQ(sidebar->height(), GetParam().window.height());

    auto* list = sidebar->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "the list needs no scrolling";
    for (const int section : sidebar->sections()) {
        NavEntry* entry = sidebar->entry(section);
        EXPECT_TRUE(wholeInView(entry, sidebar)) << entry->text().toStdString();
        EXPECT_GE(entry->height(), 28) << "an entry stays an easy target";
    }
    EXPECT_TRUE(wholeInView(sidebar->findChild<ElidedLabel*>(QStringLiteral("sidebarSchoolName")), sidebar));
    EXPECT_TRUE(wholeInView(sidebar->footer(), sidebar));
    EXPECT_TRUE(wholeInView(sidebar->footer()->signOutButton(), sidebar));
    EXPECT_TRUE(wholeInView(sidebar->footer()->findChild<QWidget*>(QStringLiteral("networkBadge")), sidebar));
}

INSTANTIATE_TEST_SUITE_P(Screens, SidebarFit,
                         ::testing::Values(FitCase{"directeur_1366x768", UserRole::directeur, {1366, 705}},
                                           FitCase{"secretaire_1366x768", UserRole::secretaire, {1366, 705}},
                                           FitCase{"comptable_1366x768", UserRole::comptable, {1366, 705}},
                                           FitCase{"enseignant_1366x768", UserRole::enseignant, {1366, 705}},
                                           FitCase{"directeur_150pct_1920x1080", UserRole::directeur, {1280, 645}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidebarFitLow, TheListScrollsWhileTheSchoolAndTheFooterStay) {
    ShellWorld world;
    world.signIn(UserRole::directeur);
    AppShell shell(*world.container);
    shell.resize(1024, 480);
    shell.show();
    QApplication::setActiveWindow(&shell);
    settle();
    Sidebar* sidebar = shell.sidebar();
    auto* list = sidebar->findChild<QScrollArea*>();
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(wholeInView(sidebar->findChild<ElidedLabel*>(QStringLiteral("sidebarSchoolName")), sidebar));
    EXPECT_TRUE(wholeInView(sidebar->footer()->signOutButton(), sidebar));

    // The last section is reached by the keyboard (the arrows: the sections are one Tab stop), and the list
    // follows it.
    NavEntry* last = sidebar->entry(13);
    EXPECT_FALSE(wholeInView(last, sidebar));
    sidebar->entry(12)->setFocus(Qt::ShortcutFocusReason);
    QTest::keyClick(sidebar->entry(12), Qt::Key_Down);
    settle();
    EXPECT_TRUE(last->hasFocus());
    EXPECT_TRUE(wholeInView(last, sidebar));
}

}  // namespace
}  // namespace tav
