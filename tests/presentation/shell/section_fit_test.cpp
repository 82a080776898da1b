/*
 * Checks, for each role and window size, that no section screen shows a horizontal scroll bar, and
 * that every visible widget placed directly in a top bar's row lies whole inside that bar. Then,
 * at the smallest window, it checks that the pupils' names and matricules are not cut in two
 * tables, and that the timetable grid fits across its page. Each test fills a School, opens it
 * into a container, signs in a user of a given role, and puts an AppShell in a QMainWindow of the
 * chosen size.
 */
#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_items.h"
#include "presentation/screens/timetable/timetable_grid.h"
#include "presentation/shell/shell_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_cell_delegate.h"
#include "presentation/widgets/lists/table_roles.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::School;
using testing::settle;

// One case of the suite: name becomes the gtest parameter name, role sets which sections
// visibleSections offers, and window is the size the window is resized to.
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
    // Odd i goes to cls_a and even i to cls_b, so i=0 lands in cls_b, i=1 in cls_a, and each class
    // gets 6 pupils.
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

    // Only the sections this role can see are opened, so each role is judged on its own screens.
    for (const int section : shell->visibleSections()) {
        shell->selectSection(section);
        settle();
        QWidget* screen = shell->sectionScreen();
        ASSERT_NE(screen, nullptr);
        const QString label = navItems()[size_t(section)].label;
        // Any visible horizontal bar anywhere under the screen fails the test; the message names
        // the bar's grandparent, which for a QAbstractScrollArea's bar is the area itself.
        for (const QScrollBar* bar : screen->findChildren<QScrollBar*>()) {
            if (bar->orientation() != Qt::Horizontal) continue;
            EXPECT_FALSE(bar->isVisible())
                << label.toStdString() << ": under " << bar->parentWidget()->parentWidget()->objectName().toStdString();
        }
        const QWidget* top = screen->findChild<QWidget*>(QStringLiteral("pageTopBar"));
        // Screens with no pageTopBar, or a hidden one, get only the scroll bar check.
        if (!top || !top->isVisible()) continue;
        // Every tool and action of the bar lies whole inside it.
        const QRect inside = top->rect();
        for (const QWidget* child : top->findChildren<QWidget*>()) {
            // Only widgets whose direct parent is named pageTopBarRow are measured, so the inner
            // parts of those widgets are not checked on their own.
            if (!child->isVisible() || child->parentWidget()->objectName() != QStringLiteral("pageTopBarRow")) continue;
            // Mapped into top's coordinates so it can be compared with top->rect(), whose origin
            // is 0,0.
            const QRect placed(child->mapTo(top, QPoint(0, 0)), child->size());
            EXPECT_TRUE(inside.contains(placed))
                << label.toStdString() << ": " << child->objectName().toStdString() << " at " << placed.x() << ","
                << placed.y() << " " << placed.width() << "x" << placed.height() << " in " << inside.width() << "x"
                << inside.height();
        }
    }
}

// Ten cases; the lambda names each one after its FitCase name, for example "secretaire_1366x705".
INSTANTIATE_TEST_SUITE_P(RolesAndWindows, SectionFit,
                         ::testing::Values(FitCase{"directeur_1280x720", UserRole::directeur, {1280, 720}},
                                           FitCase{"secretaire_1280x720", UserRole::secretaire, {1280, 720}},
                                           FitCase{"comptable_1280x720", UserRole::comptable, {1280, 720}},
                                           FitCase{"enseignant_1280x720", UserRole::enseignant, {1280, 720}},
                                           FitCase{"directeur_1366x705", UserRole::directeur, {1366, 705}},
                                           FitCase{"secretaire_1366x705", UserRole::secretaire, {1366, 705}},
                                           FitCase{"comptable_1366x705", UserRole::comptable, {1366, 705}},
                                           FitCase{"enseignant_1366x705", UserRole::enseignant, {1366, 705}},
                                           // The program's smallest window.
                                           FitCase{"directeur_1100x640", UserRole::directeur, {1100, 640}},
                                           FitCase{"secretaire_1100x640", UserRole::secretaire, {1100, 640}}),
                         [](const auto& info) { return std::string(info.param.name); });

// At the program's smallest window, what tells rows apart shows whole: the pupils' names and matricules in the
// pupils' and payments' tables, and the timetable's six days in its page (at 1024 the matricules read
// "ELV-2026-0…", names 6 to 8 letters, and Saturday lay under the scroll bar).
TEST(SmallestWindow, NamesMatriculesAndTheSixDaysShowWhole) {
    School school;
    school.setYear(testing::kYear);
    school.addClass(QStringLiteral("cls_a"), QStringLiteral("Cours moyen deuxième année A"));
    // Each entry is first names and last name separated by '|'; the loop splits them with
    // section().
    const QStringList names{QStringLiteral("Ndèye Khadidiatou|Diédhiou"), QStringLiteral("Cheikh Ahmadou Bamba|Mbaye"),
                            QStringLiteral("Fatoumata Binetou|Baldé")};
    for (int i = 0; i < names.size(); ++i) {
        StudentModel pupil = school.addPupil(QStringLiteral("elv_%1").arg(i), QStringLiteral("cls_a"));
        pupil.firstName = names[i].section(QLatin1Char('|'), 0, 0);
        pupil.lastName = names[i].section(QLatin1Char('|'), 1, 1);
        // arg pads to four digits with '0', giving ELV-2026-1900, ELV-2026-1901 and ELV-2026-1902.
        pupil.matricule = QStringLiteral("ELV-2026-%1").arg(1900 + i, 4, 10, QLatin1Char('0'));
        // The edited names and matricule are written back through save before the school is
        // opened.
        school.save(pupil);
    }
    auto container = school.open();
    container->notifier(currentUserProvider).signIn(testing::userWithRole(UserRole::directeur));
    QMainWindow window;
    auto* shell = new AppShell(*container);
    window.setCentralWidget(shell);
    // The minimum and the size are the same, so the window cannot be laid out any smaller.
    window.setMinimumSize(1100, 640);
    window.resize(1100, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();

    // Each pair is a section index and the object name of the DataTableView its screen must hold.
    for (const auto& [section, table] : {std::pair{1, "studentTable"}, std::pair{6, "paymentTable"}}) {
        shell->selectSection(section);
        settle();
        auto* view = shell->sectionScreen()->findChild<DataTableView*>(QString::fromLatin1(table));
        ASSERT_NE(view, nullptr) << table;
        auto* cells = qobject_cast<TableCellDelegate*>(view->itemDelegate());
        ASSERT_NE(cells, nullptr);
        int checked = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                // Joins the display text with SubtitleRole, so a matricule shown as a subtitle
                // still marks the cell for checking.
                const QString text = index.data().toString() + index.data(table::SubtitleRole).toString();
                // A cell is checked if it shows a matricule, or if the first word of its text
                // appears in the names joined together: "Ndèye Khadidiatou Diédhiou" gives
                // "Ndèye", which is found.
                if (!text.contains(QStringLiteral("ELV-2026")) &&
                    !names.join(QString()).contains(index.data().toString().section(QLatin1Char(' '), 0, 0)))
                    continue;
                // An empty text gives an empty first word, which contains() always finds; this
                // skips those cells, which would otherwise pass the filter.
                if (index.data().toString().isEmpty()) continue;
                // An empty cutText means the delegate draws the whole text inside the cell's
                // visualRect.
                EXPECT_EQ(cells->cutText(view->visualRect(index), index), QString())
                    << table << " row " << row << " column " << column;
                ++checked;
            }
        }
        // At least one checked cell per pupil, so three or more, or the filter matched nothing.
        EXPECT_GE(checked, names.size()) << table;
    }

    // The TimetableGrid must be found in this section's screen.
    shell->selectSection(5);
    settle();
    auto* week = shell->sectionScreen()->findChild<TimetableGrid*>();
    ASSERT_NE(week, nullptr);
    auto* page = shell->sectionScreen()->findChild<QScrollArea*>(QStringLiteral("pageBody"));
    ASSERT_NE(page, nullptr);
    // Across: the page scrolls down only.
    const int left = week->mapTo(page->viewport(), QPoint(0, 0)).x();
    EXPECT_GE(left, 0);
    EXPECT_LE(left + week->width(), page->viewport()->width())
        << left << "+" << week->width() << " in " << page->viewport()->width();
}

}  // namespace
}  // namespace tav
