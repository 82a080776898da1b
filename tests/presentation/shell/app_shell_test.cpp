/*
 * Tests the application shell built over a ShellWorld container: which sidebar sections each role
 * gets, the footer for no user and for a signed-in user, and how switching sections builds, keeps
 * or replaces the section screen. Most tests sign in first and then construct the shell; others
 * sign in again while it lives, to see it follow the new user's sections. The sign-out cases drive
 * the confirmation dialog three ways. The last test shows that once a restart is required, the
 * restart page stays and the sidebar selection is frozen.
 */
#include "presentation/screens/shell/app_shell.h"
#include "presentation/providers/restart_providers.h"
#include "presentation/screens/admin/dashboard_screen.h"
#include "presentation/screens/shell/nav_entry.h"
#include "presentation/screens/shell/restart_page.h"
#include "presentation/screens/shell/section_placeholder.h"
#include "presentation/screens/shell/sidebar.h"
#include "presentation/screens/shell/user_footer.h"
#include "presentation/shell/shell_world.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::settle;
using testing::ShellWorld;

// The title is read in one of three ways depending on the screen type; an empty string comes back
// when there is no screen or no label named pageTitle.
QString pageTitle(const AppShell& shell) {
    if (const auto* page = qobject_cast<SectionPlaceholder*>(shell.sectionScreen())) return page->label();
    // The dashboard's top is the school's name rather than a title bar.
    if (qobject_cast<DashboardScreen*>(shell.sectionScreen())) return QStringLiteral("Tableau de bord");
    // A section whose screen is written shows its title in its top bar.
    const auto* title =
        shell.sectionScreen() ? shell.sectionScreen()->findChild<QLabel*>(QStringLiteral("pageTitle")) : nullptr;
    return title ? title->text() : QString();
}

// `name` becomes the test's name suffix; `labels` are the expected sidebar entries in display
// order.
struct RoleCase {
    const char* name;
    UserRole role;
    QStringList labels;
};

class ShellSectionsPerRole : public ::testing::TestWithParam<RoleCase> {};

TEST_P(ShellSectionsPerRole, SidebarListsTheRoleSectionsInOrderAndStartsOnTheDashboard) {
    ShellWorld world;
    world.signIn(GetParam().role);
    AppShell shell(*world.container);
    EXPECT_EQ(shell.sidebar()->labels(), GetParam().labels);
    EXPECT_EQ(shell.selectedSection(), 0);
    EXPECT_TRUE(shell.sidebar()->entry(0)->isSelected());
    EXPECT_EQ(pageTitle(shell), QStringLiteral("Tableau de bord"));
}

// Section indices follow the director's full list: for example, 4 is Notes, 7 is Comptabilité and
// 13 is Paramètres, whichever role is signed in.
INSTANTIATE_TEST_SUITE_P(Roles, ShellSectionsPerRole,
                         ::testing::Values(RoleCase{"directeur",
                                                    UserRole::directeur,
                                                    {"Tableau de bord", "Élèves", "Classes", "Personnel", "Notes",
                                                     "Emploi du temps", "Paiements", "Comptabilité", "Services",
                                                     "Présences", "Bulletins", "Fin d'année", "Portail", "Paramètres"}},
                                           RoleCase{"secretaire",
                                                    UserRole::secretaire,
                                                    {"Tableau de bord", "Élèves", "Emploi du temps", "Paiements",
                                                     "Services", "Présences", "Paramètres"}},
                                           RoleCase{"comptable",
                                                    UserRole::comptable,
                                                    {"Tableau de bord", "Élèves", "Emploi du temps", "Paiements",
                                                     "Comptabilité", "Services", "Paramètres"}},
                                           RoleCase{"enseignant",
                                                    UserRole::enseignant,
                                                    {"Tableau de bord", "Élèves", "Classes", "Notes", "Emploi du temps",
                                                     "Présences", "Bulletins", "Paramètres"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppShell, NobodySignedInShowsTheDashboardAloneAndAnAnonymousFooter) {
    ShellWorld world;
    AppShell shell(*world.container);
    // With nobody signed in, visibleSections holds only index 0, the dashboard.
    EXPECT_EQ(shell.visibleSections(), QList<int>{0});
    EXPECT_EQ(shell.sidebar()->labels(), QStringList{QStringLiteral("Tableau de bord")});
    UserFooter* footer = shell.sidebar()->footer();
    EXPECT_EQ(footer->findChild<QLabel*>(QStringLiteral("footerInitials"))->text(), QStringLiteral("?"));
    EXPECT_EQ(footer->findChild<ElidedLabel*>(QStringLiteral("footerName"))->text(), QStringLiteral("—"));
    EXPECT_EQ(footer->findChild<QLabel*>(QStringLiteral("footerRole"))->text(), QString());
}

TEST(AppShell, FooterShowsTheSignedInUserAndTheCreditLine) {
    ShellWorld world;
    world.signIn(UserRole::directeur);
    AppShell shell(*world.container);
    UserFooter* footer = shell.sidebar()->footer();
    // Initials, full name and role label all come from the signed-in user.
    EXPECT_EQ(footer->findChild<QLabel*>(QStringLiteral("footerInitials"))->text(), QStringLiteral("AN"));
    EXPECT_EQ(footer->findChild<ElidedLabel*>(QStringLiteral("footerName"))->text(), QStringLiteral("Awa Ndiaye"));
    EXPECT_EQ(footer->findChild<QLabel*>(QStringLiteral("footerRole"))->text(), QStringLiteral("Directeur"));
    EXPECT_EQ(footer->signOutButton()->toolTip(), QStringLiteral("Se déconnecter"));
    EXPECT_TRUE(
        footer->findChild<QLabel*>(QStringLiteral("footerCredit"))->text().startsWith(QStringLiteral("QUENROD  ·  ")));
}

TEST(AppShell, ClickingAnEntryBuildsItsSectionAnewAndAgainOnlyWhenItChanges) {
    ShellWorld world;
    world.signIn(UserRole::enseignant);
    AppShell shell(*world.container);
    shell.resize(1280, 800);
    shell.show();

    // entry() takes the section index, not the position among visible entries: for the teacher,
    // Notes is the fourth visible entry yet is entry(4).
    QTest::mouseClick(shell.sidebar()->entry(4), Qt::LeftButton);
    EXPECT_EQ(shell.selectedSection(), 4);
    EXPECT_EQ(pageTitle(shell), QStringLiteral("Notes"));
    EXPECT_TRUE(shell.sidebar()->entry(4)->isSelected());
    EXPECT_FALSE(shell.sidebar()->entry(0)->isSelected());

    QWidget* notes = shell.sectionScreen();
    // Clicking the selected entry again must keep the very same screen widget.
    QTest::mouseClick(shell.sidebar()->entry(4), Qt::LeftButton);
    EXPECT_EQ(shell.sectionScreen(), notes) << "the selected entry again changes nothing";

    // Going to Paramètres and back to Notes must give a working Notes screen again.
    QTest::mouseClick(shell.sidebar()->entry(13), Qt::LeftButton);
    EXPECT_EQ(shell.sectionScreen()->objectName(), QStringLiteral("settingsScreen"));
    QTest::mouseClick(shell.sidebar()->entry(4), Qt::LeftButton);
    EXPECT_NE(shell.sectionScreen(), nullptr);
    EXPECT_EQ(pageTitle(shell), QStringLiteral("Notes"));

    // A section the role may not open cannot be selected.
    shell.selectSection(3);
    // Section 3 is Personnel, which is not in the teacher's list, so the request is ignored and
    // the selection stays at 4.
    EXPECT_EQ(shell.selectedSection(), 4);
}

TEST(AppShell, TheScreenLeftGoesOnceTheNextOneHasPainted) {
    ShellWorld world;
    world.signIn(UserRole::directeur);
    AppShell shell(*world.container);
    shell.resize(1280, 800);
    shell.show();
    // The window must be exposed, because the old screen is destroyed only after the new one has
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    settle();

    // QPointer becomes null when its widget is destroyed, so the deletion can be watched without a
    // dangling pointer.
    const QPointer<QWidget> left = shell.sectionScreen();
    shell.selectSection(13);
    // Hidden at once, out of the way of the screen that opens; destroyed once that one is on screen.
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->isVisible());
    // qWaitFor spins the event loop until the old screen is gone, or fails after kWaitMs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return left.isNull(); }, testing::kWaitMs));
    EXPECT_TRUE(shell.sectionScreen()->isVisible());
}

TEST(AppShell, ASelectionTheNewUserMayNotSeeFallsBackToTheDashboard) {
    ShellWorld world;
    world.signIn(UserRole::directeur);
    AppShell shell(*world.container);
    shell.selectSection(7);
    ASSERT_EQ(pageTitle(shell), QStringLiteral("Comptabilité"));

    // Signing in as a teacher while the shell lives: Comptabilité is not among the teacher's eight
    // sections, so the shell falls back to the dashboard.
    world.signIn(UserRole::enseignant);
    settle();
    EXPECT_EQ(shell.selectedSection(), 0);
    EXPECT_EQ(pageTitle(shell), QStringLiteral("Tableau de bord"));
    EXPECT_EQ(shell.sidebar()->labels().size(), 8);

    // Same sections as before: the page on show is kept.
    QWidget* dashboard = shell.sectionScreen();
    // The same role again leaves the section list unchanged, so the dashboard widget must be the
    // very same pointer.
    world.signIn(UserRole::enseignant);
    settle();
    EXPECT_EQ(shell.sectionScreen(), dashboard);
}

// Only Confirm is expected to sign out; Cancel and a click outside both leave the user signed in.
enum class Answer { Confirm, Cancel, ClickOutside };

struct SignOutCase {
    const char* name;
    Answer answer;
    bool signedOut;
};

class SignOutConfirmation : public ::testing::TestWithParam<SignOutCase> {};

TEST_P(SignOutConfirmation, OnlyDeconnexionSignsTheUserOut) {
    ShellWorld world;
    world.signIn(UserRole::secretaire);
    AppShell shell(*world.container);
    shell.resize(1280, 800);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));

    QTest::mouseClick(shell.sidebar()->footer()->signOutButton(), Qt::LeftButton);
    auto* dialog = shell.findChild<ConfirmDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Se déconnecter"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmDialogText"))->text(),
              QStringLiteral("Voulez-vous fermer votre session ?"));
    EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Déconnexion"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Annuler"));
    // The clicks below wait until the dialog is on screen, so they reach a mapped window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    switch (GetParam().answer) {
        case Answer::Confirm:
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            break;
        case Answer::Cancel:
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            break;
        case Answer::ClickOutside:
            // A click at (3, 3) in the dialog's own coordinates is the click-outside case.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
            break;
    }
    settle();
    // An empty currentUserProvider means signed out; it is compared with the case's expected flag.
    EXPECT_EQ(!world.container->read(currentUserProvider).has_value(), GetParam().signedOut);
}

INSTANTIATE_TEST_SUITE_P(Answers, SignOutConfirmation,
                         ::testing::Values(SignOutCase{"deconnexion", Answer::Confirm, true},
                                           SignOutCase{"annuler", Answer::Cancel, false},
                                           SignOutCase{"click_outside", Answer::ClickOutside, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once a restore asks for a restart, every section is the same page: the sidebar stays on the section it showed,
// whether a click or the keyboard picks another.
TEST(ShellAfterARestore, TheSidebarStaysOnTheSectionItShowed) {
    ShellWorld world;
    world.signIn(UserRole::directeur);
    AppShell shell(*world.container);
    shell.selectSection(3);
    settle();
    // require() marks that a restart is needed; after settle the section screen must be a
    // RestartPage.
    world.container->notifier(restartRequiredProvider).require();
    settle();
    ASSERT_TRUE(qobject_cast<RestartPage*>(shell.sectionScreen()));
    QWidget* page = shell.sectionScreen();
    // Both a direct selectSection call and a sidebar click are tried; neither may move the
    // selection off 3 or replace the page.
    shell.selectSection(1);
    QTest::mouseClick(shell.sidebar()->entry(6), Qt::LeftButton);
    settle();
    EXPECT_EQ(shell.selectedSection(), 3);
    EXPECT_TRUE(shell.sidebar()->entry(3)->isSelected());
    EXPECT_FALSE(shell.sidebar()->entry(6)->isSelected());
    EXPECT_EQ(shell.sectionScreen(), page);
}

}  // namespace
}  // namespace tav
