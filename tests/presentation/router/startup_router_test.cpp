/*
 * Tests StartupRouter over a temporary database file and a provider container built on it. The
 * table test prepares the file, builds the container, may sign a user in, then builds the router
 * and settles before reading its target. Other tests follow the shown screen as settings are saved
 * and a user is added, signed in or signed out. They use screenChanged to check that no
 * intermediate page appears between steps, and they check that re-reads keep the very same widget.
 * The last tests check that an unusable file gives an error page whose retry button reads the data
 * again.
 */
#include "presentation/screens/startup/startup_router.h"

#include "presentation/providers/test_app.h"
#include "presentation/screens/auth/first_user_screen.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/setup/setup_wizard_screen.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/startup/error_page.h"
#include "presentation/widgets/inputs/input_field.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tav {
namespace {

using testing::containerOver;
using testing::sampleConfig;
using testing::sampleUser;
using testing::settle;
using testing::TempDatabase;

// This mirrors the pure route table, except that each case writes into the database instead of
// passing AsyncValues.
struct Case {
    const char* name;
    std::function<void(TempDatabase&)> prepare;
    bool signedIn;
    StartupTarget expected;
};

// Targets become text so that EXPECT_STREQ prints readable names on a mismatch; "?" is reached
// only for a value outside the enum.
const char* nameOf(StartupTarget target) {
    switch (target) {
        case StartupTarget::Loading:
            return "Loading";
        case StartupTarget::Error:
            return "Error";
        case StartupTarget::SetupWizard:
            return "SetupWizard";
        case StartupTarget::FirstUser:
            return "FirstUser";
        case StartupTarget::SignIn:
            return "SignIn";
        case StartupTarget::Shell:
            return "Shell";
        case StartupTarget::Restart:
            return "Restart";
    }
    return "?";
}

TEST(StartupRouter, DecisionTableOverARealDatabase) {
    // Saves one account with sampleUser's defaults; the deactivated case below passes false as a
    // third argument instead.
    const auto active = [](TempDatabase& db) {
        db.saveUser(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    };
    const Case cases[] = {
        {"empty database", [](TempDatabase&) {}, false, StartupTarget::SetupWizard},
        {"accounts but no settings", active, false, StartupTarget::SetupWizard},
        {"settings, no account", [](TempDatabase& db) { db.saveConfig(); }, false, StartupTarget::FirstUser},
        {"settings and an account",
         [&](TempDatabase& db) {
             db.saveConfig();
             active(db);
         },
         false, StartupTarget::SignIn},
        {"only deactivated accounts still count",
         [](TempDatabase& db) {
             db.saveConfig();
             db.saveUser(sampleUser(QStringLiteral("ancien"), QStringLiteral("1234"), false));
         },
         false, StartupTarget::SignIn},
        {"signed in",
         [&](TempDatabase& db) {
             db.saveConfig();
             active(db);
         },
         true, StartupTarget::Shell},
        {"settings table unreadable: an error, never the wizard",
         [&](TempDatabase& db) {
             db.saveConfig();
             db.statement(QStringLiteral("DROP TABLE school_config_table"));
         },
         false, StartupTarget::Error},
        {"accounts table unreadable",
         [](TempDatabase& db) {
             db.saveConfig();
             db.statement(QStringLiteral("DROP TABLE users_table"));
         },
         false, StartupTarget::Error},
    };
    for (const Case& c : cases) {
        // Each case gets a new file and a new container, so no provider state carries over from
        // one row to the next.
        TempDatabase file;
        c.prepare(file);
        auto container = containerOver(file.path());
        // Signing in before the router is built means its first decision already sees the user.
        if (c.signedIn)
            container->notifier(currentUserProvider).signIn(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
        StartupRouter router(*container);
        // settle lets the asynchronous provider reads finish; reading target before that could
        // still give Loading.
        settle();
        EXPECT_STREQ(nameOf(router.target()), nameOf(c.expected)) << c.name;
    }
}

TEST(StartupRouter, ShowsTheScreenOfItsTarget) {
    TempDatabase file;
    auto container = containerOver(file.path());
    StartupRouter router(*container);
    // With an empty file the wizard is shown before any settle; each later step changes one input
    // and then checks the screen type.
    EXPECT_NE(qobject_cast<SetupWizardScreen*>(router.currentScreen()), nullptr);

    container->notifier(schoolConfigNotifierProvider).saveConfig(sampleConfig());
    settle();
    EXPECT_NE(qobject_cast<FirstUserScreen*>(router.currentScreen()), nullptr);

    container->read(userRepositoryProvider).save(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    // Saving through the repository alone does not update the flag; the invalidation makes
    // hasAnyUserProvider read the table again.
    container->invalidate(hasAnyUserProvider);
    settle();
    EXPECT_NE(qobject_cast<LoginScreen*>(router.currentScreen()), nullptr);

    container->notifier(currentUserProvider).signIn(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    settle();
    EXPECT_NE(qobject_cast<AppShell*>(router.currentScreen()), nullptr);
}

TEST(StartupRouter, SignOutReturnsToAFreshSignInWithoutRestart) {
    TempDatabase file;
    file.saveConfig();
    file.saveUser(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    auto container = containerOver(file.path());
    StartupRouter router(*container);
    router.show();
    auto* login = qobject_cast<LoginScreen*>(router.currentScreen());
    ASSERT_NE(login, nullptr);
    // Text is typed into the first login screen so that, after signing out, empty fields prove a
    // new screen was made rather than the old one reused.
    login->usernameField().setText(QStringLiteral("awa"));
    container->notifier(currentUserProvider).signIn(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    settle();
    ASSERT_EQ(router.target(), StartupTarget::Shell);

    auto* signOut = router.currentScreen()->findChild<QAbstractButton*>(QStringLiteral("signOutButton"));
    ASSERT_NE(signOut, nullptr);
    QTest::mouseClick(signOut, Qt::LeftButton);
    settle();
    // The confirmation button is searched from the top-level window, not from the current screen.
    auto* confirm = router.window()->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"));
    ASSERT_NE(confirm, nullptr) << "signing out asks first";
    QTest::mouseClick(confirm, Qt::LeftButton);
    settle();
    ASSERT_EQ(router.target(), StartupTarget::SignIn);
    auto* fresh = qobject_cast<LoginScreen*>(router.currentScreen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->usernameField().text().isEmpty()) << "a new sign-in screen, with empty fields";
}

TEST(StartupRouter, NoLoadingPageBetweenTheWizardAndTheFirstAccount) {
    TempDatabase file;
    auto container = containerOver(file.path());
    StartupRouter router(*container);
    // The spy is attached after construction, so the initial wizard is not counted; a single
    // emission means the router went straight to FirstUser with no loading page in between.
    QSignalSpy shown(&router, &StartupRouter::screenChanged);
    container->notifier(schoolConfigNotifierProvider).saveConfig(sampleConfig());
    settle();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).value<StartupTarget>(), StartupTarget::FirstUser);
}

TEST(StartupRouter, NoLoadingPageNorSignInBetweenTheFirstAccountAndTheShell) {
    TempDatabase file;
    file.saveConfig();
    auto container = containerOver(file.path());
    StartupRouter router(*container);
    ASSERT_EQ(router.target(), StartupTarget::FirstUser);
    // The spy is attached after the router already shows FirstUser, so only the changes caused by
    // the steps below are counted.
    QSignalSpy shown(&router, &StartupRouter::screenChanged);
    // What the first-account screen does once its code is noted.
    const UserModel director = sampleUser(QStringLiteral("awa"), QStringLiteral("1234"));
    container->read(userRepositoryProvider).save(director);
    container->invalidate(hasAnyUserProvider);
    // The invalidation and the sign-in both happen before settle; one emission to Shell shows that
    // SignIn (accounts true, nobody signed in) was never shown on the way.
    container->notifier(currentUserProvider).signIn(director);
    settle();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).value<StartupTarget>(), StartupTarget::Shell);
}

TEST(StartupRouter, AReReadKeepsTheScreenAndWhatIsTyped) {
    TempDatabase file;
    file.saveConfig();
    file.saveUser(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
    auto container = containerOver(file.path());
    StartupRouter router(*container);
    // The pointer is kept so that identity is compared, not just the type of screen.
    QWidget* login = router.currentScreen();
    container->invalidate(schoolConfigExistsProvider);
    container->invalidate(hasAnyUserProvider);
    // These invalidations count as re-reads that keep the previous value, so the login screen, and
    // anything typed in it, must stay.
    container->invalidate(schoolConfigProvider);
    settle();
    EXPECT_EQ(router.currentScreen(), login);
}

TEST(StartupRouter, ErrorPageRetriesWithAFreshConnection) {
    TempDatabase file;
    {
        // Overwriting the file with 4096 bytes of 'x' leaves a file that cannot be opened as a
        // database.
        QFile garbage(file.path());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    auto container = containerOver(file.path());
    StartupRouter router(*container);
    router.show();
    settle();
    ASSERT_EQ(router.target(), StartupTarget::Error);
    auto* page = qobject_cast<ErrorPage*>(router.currentScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->text().startsWith(QStringLiteral("Erreur : "))) << page->text().toStdString();

    // The file is mended (here: removed, so a new one is made); "Réessayer" reads again.
    ASSERT_TRUE(QFile::remove(file.path()));
    // With the file gone, a fresh connection starts from an empty database, so the retry is
    // expected to land on the wizard.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("retryButton")), Qt::LeftButton);
    settle();
    EXPECT_EQ(router.target(), StartupTarget::SetupWizard);
}

// With the application's own retry policy: a file that cannot be a database is not retried behind a spinner,
// its page shows at once.
TEST(StartupRouter, AFileThatCannotBeOpenedShowsTheErrorPageAtOnce) {
    TempDatabase garbage;
    {
        QFile file(garbage.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    TempDatabase folder;
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // Two unusable paths are tried: a file of garbage and a directory.
    for (const QString& path : {garbage.path(), folder.path()}) {
        // Unlike the other tests, this container gets default-constructed ContainerOptions, and
        // both paths must still reach the error page after one settle.
        auto container = containerOver(path, state::ContainerOptions{});
        StartupRouter router(*container);
        settle();
        EXPECT_STREQ(nameOf(router.target()), "Error") << path.toStdString();
        auto* page = qobject_cast<ErrorPage*>(router.currentScreen());
        ASSERT_NE(page, nullptr);
        // Even an error shown at once still offers the retry button.
        EXPECT_NE(page->findChild<QPushButton*>(QStringLiteral("retryButton")), nullptr);
    }
}

}  // namespace
}  // namespace tav
