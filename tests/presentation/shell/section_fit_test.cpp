#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_items.h"
#include "presentation/shell/shell_world.h"
#include "presentation/support/widget_fixtures.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::School;
using testing::settle;

struct FitCase {
    const char* name;
    UserRole role;
    QSize window;
};

// The window's own opening size, and what a 1366 x 768 screen leaves under the taskbar.
class SectionFit : public testing::ThemedTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(SectionFit, EveryTopBarFitsTheWindowWithoutScrollingSideways) {
    School school;
    school.setYear(testing::kYear);
    // Long class names widen the class choices of the bars.
    school.addClass(QStringLiteral("cls_a"), QStringLiteral("Cours moyen deuxième année A"));
    school.addClass(QStringLiteral("cls_b"), QStringLiteral("Terminale scientifique S2"));
    for (int i = 0; i < 12; ++i)
        school.addPupil(QStringLiteral("elv_%1").arg(i), i % 2 ? QStringLiteral("cls_a") : QStringLiteral("cls_b"));
    auto container = school.open();
    container->notifier(currentUserProvider).signIn(testing::userWithRole(GetParam().role));

    QMainWindow window;
    auto* shell = new AppShell(*container);
    window.setCentralWidget(shell);
    window.resize(GetParam().window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();

    for (const int section : shell->visibleSections()) {
        shell->selectSection(section);
        settle();
        QWidget* screen = shell->sectionScreen();
        ASSERT_NE(screen, nullptr);
        const QString label = navItems()[size_t(section)].label;
        for (const QScrollBar* bar : screen->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Horizontal)
                EXPECT_FALSE(bar->isVisible()) << label.toStdString() << ": under "
                                               << bar->parentWidget()->parentWidget()->objectName().toStdString();
        const QWidget* top = screen->findChild<QWidget*>(QStringLiteral("pageTopBar"));
        if (!top || !top->isVisible()) continue;
        // Every tool and action of the bar lies whole inside it.
        const QRect inside = top->rect();
        for (const QWidget* child : top->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->parentWidget()->objectName() != QStringLiteral("pageTopBarRow")) continue;
            const QRect placed(child->mapTo(top, QPoint(0, 0)), child->size());
            EXPECT_TRUE(inside.contains(placed))
                << label.toStdString() << ": " << child->objectName().toStdString() << " at " << placed.x() << ","
                << placed.y() << " " << placed.width() << "x" << placed.height() << " in " << inside.width() << "x"
                << inside.height();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RolesAndWindows, SectionFit,
                         ::testing::Values(FitCase{"directeur_1280x720", UserRole::directeur, {1280, 720}},
                                           FitCase{"secretaire_1280x720", UserRole::secretaire, {1280, 720}},
                                           FitCase{"comptable_1280x720", UserRole::comptable, {1280, 720}},
                                           FitCase{"enseignant_1280x720", UserRole::enseignant, {1280, 720}},
                                           FitCase{"directeur_1366x705", UserRole::directeur, {1366, 705}},
                                           FitCase{"secretaire_1366x705", UserRole::secretaire, {1366, 705}},
                                           FitCase{"comptable_1366x705", UserRole::comptable, {1366, 705}},
                                           FitCase{"enseignant_1366x705", UserRole::enseignant, {1366, 705}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tav
