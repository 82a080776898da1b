// The settings screen's tabs per role, the own-account card and the change of PIN.
#include "presentation/screens/settings/change_pin_dialog.h"
#include "presentation/screens/settings/info_lines.h"
#include "presentation/screens/settings/my_account_tab.h"
#include "presentation/screens/settings/settings_world.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLabel>
#include <QLineEdit>

namespace tav {
namespace {

using testing::settle;

// A fixture that opens the change-PIN dialog and fills its three fields.
class MyAccountTest : public testing::SettingsTest {
protected:
    // Opens settings on the account tab and clicks the change button. Returns the dialog, or null
    // if none appears within the wait.
    ChangePinDialog* openChangePin() {
        openSettings();
        click(screen, "changePinButton");
        return waitForDialog<ChangePinDialog>();
    }

    // Each field is cleared before typing, so calling fill again replaces earlier text. Typing
    // with keyClicks goes through the field's own input rules, just as the user's keys would.
    static void fill(ChangePinDialog* dialog, const QString& current, const QString& next, const QString& again) {
        for (auto [field, text] : {std::pair{&dialog->currentField(), current}, std::pair{&dialog->newPinField(), next},
                                   std::pair{&dialog->confirmField(), again}}) {
            field->lineEdit()->clear();
            QTest::keyClicks(field->lineEdit(), text);
        }
    }
};

// A role's username and the tab labels expected for it, in order.
struct RoleTabs {
    const char* username;
    QStringList tabs;
};

class SettingsTabsPerRole : public MyAccountTest, public ::testing::WithParamInterface<RoleTabs> {};

// For every role, settings opens on tab 0 with the account tab. A click on tab 1 shows the school
// info tab.
TEST_P(SettingsTabsPerRole, OnlyADirectorHasUsersAndBackups) {
    signIn(QString::fromLatin1(GetParam().username));
    openSettings();
    EXPECT_EQ(screen->tabs()->labels(), GetParam().tabs);
    EXPECT_EQ(screen->currentTab(), 0);
    EXPECT_EQ(screen->currentContent()->objectName(), QStringLiteral("myAccountTab"));
    QTest::mouseClick(screen->tabs()->tab(1), Qt::LeftButton);
    EXPECT_EQ(screen->currentContent()->objectName(), QStringLiteral("schoolInfoTab"));
}

const QStringList kTwoTabs{QStringLiteral("Mon compte"), QStringLiteral("Établissement")};
const QStringList kFourTabs{QStringLiteral("Mon compte"), QStringLiteral("Établissement"),
                            QStringLiteral("Utilisateurs"), QStringLiteral("Sauvegarde")};

// The last argument names each instance after its username, so a failure report shows the role.
INSTANTIATE_TEST_SUITE_P(Roles, SettingsTabsPerRole,
                         ::testing::Values(RoleTabs{"directeur", kFourTabs}, RoleTabs{"secretaire", kTwoTabs},
                                           RoleTabs{"comptable", kTwoTabs}, RoleTabs{"enseignant", kTwoTabs}),
                         [](const auto& info) { return std::string(info.param.username); });

// With nobody signed in there are two tabs, and the account card is hidden.
TEST_F(MyAccountTest, NobodySignedInSeesTwoTabsAndAnEmptyAccountTab) {
    openSettings();
    EXPECT_EQ(screen->tabs()->labels(), kTwoTabs);
    EXPECT_FALSE(find<QWidget>("myAccountCard")->isVisible());
}

TEST_F(MyAccountTest, TheSectionAlwaysOpensOnMyAccount) {
    signIn(QStringLiteral("directeur"));
    AppShell* shell = new AppShell(*container);
    window.setCentralWidget(shell);
    window.show();
    shell->selectSection(13);
    auto* settings = qobject_cast<SettingsScreen*>(shell->sectionScreen());
    ASSERT_NE(settings, nullptr);
    // The test goes to the backup tab, leaves the section and comes back. The screen is fetched
    // again after returning rather than reusing the old pointer.
    QTest::mouseClick(settings->tabs()->tab(3), Qt::LeftButton);
    EXPECT_EQ(settings->currentContent()->objectName(), QStringLiteral("backupTab"));

    shell->selectSection(1);
    shell->selectSection(13);
    settle();
    settings = qobject_cast<SettingsScreen*>(shell->sectionScreen());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->currentTab(), 0);
    EXPECT_EQ(settings->currentContent()->objectName(), QStringLiteral("myAccountTab"));
}

TEST_F(MyAccountTest, TheCardShowsTheAccountAndThePreviousSignIn) {
    // First sign-in ever: no earlier one to show, and the account has no phone.
    signIn(QStringLiteral("secretaire"));
    openSettings();
    auto* lines = find<InfoLines>("myAccountLines");
    EXPECT_EQ(find<QLabel>("myAccountSubtitle")->text(), QStringLiteral("Secrétaire  •  secretaire"));
    EXPECT_EQ(lines->value(QStringLiteral("Identifiant")), QStringLiteral("secretaire"));
    EXPECT_EQ(lines->value(QStringLiteral("Rôle")), QStringLiteral("Secrétaire"));
    EXPECT_FALSE(lines->hasLine(QStringLiteral("Téléphone")));
    // The last sign-in shows "—" when there was none before.
    EXPECT_EQ(lines->value(QStringLiteral("Dernière connexion")), QStringLiteral("—"));

    // An account with a phone, last seen on the 5th of March.
    UserModel user = storedUsers().front();
    user.phone = QStringLiteral("77 123 45 67");
    user.lastLoginAt = QDateTime(QDate(2026, 3, 5), QTime(8, 15));
    // Signing in again through the notifier with an edited copy of the user updates the open card
    // without reopening settings.
    container->notifier(currentUserProvider).signIn(user);
    settle();
    EXPECT_EQ(lines->value(QStringLiteral("Téléphone")), QStringLiteral("77 123 45 67"));
    // The date of the last sign-in is shown as day/month/year with two-digit day and month.
    EXPECT_EQ(lines->value(QStringLiteral("Dernière connexion")), QStringLiteral("05/03/2026"));
    EXPECT_EQ(find<QLabel>("myAccountName")->text(), user.fullName());
    snap(QStringLiteral("my_account"));
}

TEST(ChangePinRules, AreTestedInOrderAndOnlyTheFirstFailureShows) {
    UserModel account;
    // The account holds only the hash of "1234". check compares the typed current PIN against that
    // hash.
    account.pinHash = UserRepository::hashPin(QStringLiteral("1234"));
    struct Case {
        const char* current;
        const char* next;
        const char* again;
        std::optional<QString> message;
    };
    // The rules apply in order: the current PIN first, then a length of at least four, then
    // equality of the two new codes. A wrong current PIN is reported even when the new codes are
    // also too short and differ. Success returns nullopt.
    const Case cases[] = {
        {"9999", "12", "34", QStringLiteral("Code PIN actuel incorrect")},
        {"1234 ", "5678", "5678", QStringLiteral("Code PIN actuel incorrect")},  // used exactly as typed
        {"1234", "", "", QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres")},
        {"1234", "567", "567", QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres")},
        {"1234", "5678", "5679", QStringLiteral("Les deux codes ne correspondent pas")},
        {"1234", "5678", "5678", std::nullopt},
        {"1234", "1234", "1234", std::nullopt},  // the same PIN again is allowed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangePinDialog::check(account, QString::fromLatin1(c.current), QString::fromLatin1(c.next),
                                         QString::fromLatin1(c.again)),
                  c.message)
            << c.current << " / " << c.next << " / " << c.again;
    }
}

TEST_F(MyAccountTest, PinFieldsKeepDigitsOnlyAndSixAtMost) {
    signIn(QStringLiteral("directeur"));
    ChangePinDialog* dialog = openChangePin();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->currentField().lineEdit()->hasFocus(); }, tav::testing::kWaitMs));
    // Letters are dropped and input stops at six digits, so "12ab3456789" leaves "123456".
    QTest::keyClicks(dialog->currentField().lineEdit(), QStringLiteral("12ab3456789"));
    EXPECT_EQ(dialog->currentField().text(), QStringLiteral("123456"));
    EXPECT_EQ(dialog->currentField().lineEdit()->echoMode(), QLineEdit::Password);
}

TEST_F(MyAccountTest, ARefusedChangeShowsItsMessageAndStoresNothing) {
    const UserModel me = signIn(QStringLiteral("directeur"));
    ChangePinDialog* dialog = openChangePin();
    ASSERT_NE(dialog, nullptr);
    // The wrong current PIN is reported first, and the save button does not stay busy after a
    // refusal.
    fill(dialog, QStringLiteral("0000"), QStringLiteral("12"), QStringLiteral("12"));
    click(dialog, "changePinSave");
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Code PIN actuel incorrect"));
    EXPECT_FALSE(dialog->saveButton().isBusy());
    fill(dialog, QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("5670"));
    QTest::keyClick(dialog->confirmField().lineEdit(), Qt::Key_Return);  // Enter in the last field submits
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Les deux codes ne correspondent pas"));
    snap(QStringLiteral("change_pin_refused"));

    // endingOf records the dialog's result, so it can be checked after the dialog closes.
    const Ending ending = endingOf(dialog);
    click(dialog, "changePinCancel");
    ASSERT_TRUE(ending->has_value());
    EXPECT_TRUE((*ending)->isCancelled());
    // Cancelling stores nothing: the old PIN still authenticates and the signed-in user keeps the
    // same hash.
    EXPECT_TRUE(
        container->read(userRepositoryProvider).authenticate(QStringLiteral("directeur"), QStringLiteral("1234")));
    EXPECT_EQ(container->read(currentUserProvider)->pinHash, me.pinHash);
}

TEST_F(MyAccountTest, ANewPinSignsInAndBecomesTheCurrentOne) {
    signIn(QStringLiteral("comptable"));
    ChangePinDialog* dialog = openChangePin();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, QStringLiteral("1234"), QStringLiteral("975310"), QStringLiteral("975310"));
    Ending ending = endingOf(dialog);
    click(dialog, "changePinSave");
    // A set ending means the dialog closed after a successful save, and the bar confirms the
    // change.
    EXPECT_TRUE(ending->has_value());
    EXPECT_EQ(bar(), QStringLiteral("Code PIN modifié"));

    UserRepository& users = container->read(userRepositoryProvider);
    EXPECT_FALSE(users.authenticate(QStringLiteral("comptable"), QStringLiteral("1234")));
    EXPECT_TRUE(users.authenticate(QStringLiteral("comptable"), QStringLiteral("975310")));
    // Only the PIN changed.
    const auto stored = storedUsers();
    // The stored "comptable" user keeps its role and its name, which still matches the signed-in
    // user.
    const auto it =
        std::find_if(stored.begin(), stored.end(), [](const UserModel& u) { return u.username == "comptable"; });
    ASSERT_NE(it, stored.end());
    EXPECT_EQ(it->role, UserRole::comptable);
    EXPECT_EQ(it->fullName(), container->read(currentUserProvider)->fullName());

    // In the same session the new PIN is the current one.
    settle();
    // The dialog is reopened in the same session. The old PIN "1234" is now refused as the current
    // one, and only "975310" is accepted.
    click(screen, "changePinButton");
    dialog = waitForDialog<ChangePinDialog>();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, QStringLiteral("1234"), QStringLiteral("2468"), QStringLiteral("2468"));
    click(dialog, "changePinSave");
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Code PIN actuel incorrect"));
    fill(dialog, QStringLiteral("975310"), QStringLiteral("2468"), QStringLiteral("2468"));
    ending = endingOf(dialog);
    click(dialog, "changePinSave");
    EXPECT_TRUE(ending->has_value());
    EXPECT_TRUE(users.authenticate(QStringLiteral("comptable"), QStringLiteral("2468")));
}

TEST_F(MyAccountTest, AStorageFailureIsShownAndTheDialogCanBeClosed) {
    signIn(QStringLiteral("directeur"));
    ChangePinDialog* dialog = openChangePin();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("5678"));
    container->read(databaseProvider)->close();  // every later statement fails
    click(dialog, "changePinSave");
    // With the database closed, the save fails and shows a message starting with "Erreur : ". The
    // button leaves its busy state, and Cancel still closes the dialog.
    ASSERT_TRUE(dialog->errorBox().message().has_value());
    EXPECT_TRUE(dialog->errorBox().message()->startsWith(QStringLiteral("Erreur : ")));
    EXPECT_FALSE(dialog->saveButton().isBusy());
    const Ending ending = endingOf(dialog);
    click(dialog, "changePinCancel");
    EXPECT_TRUE(ending->has_value());
}

}  // namespace
}  // namespace tav
