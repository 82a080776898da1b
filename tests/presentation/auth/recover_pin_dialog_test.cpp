/*
 * Checks the forgotten-PIN dialog opened from the sign-in screen. The fixture stores three users:
 * "awa" with recovery code kCode, "secr" with none, and a deactivated "ancien" with kCode. open
 * clicks the login screen's forgot button and returns the dialog child. signsIn asks the user
 * repository directly, so PIN changes are verified without going through the screens. Tests cover
 * the validate rule, refusals that keep the dialog, successful resets that close it and report in
 * the login screen's message bar, cancel, storage failure, and where focus lands after a refusal.
 */
#include "presentation/screens/auth/recover_pin_dialog.h"

#include "presentation/providers/test_app.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::containerOver;
using testing::messageBarText;
using testing::sampleConfig;
using testing::sampleUser;
using testing::settle;
using testing::TempDatabase;

// Recovery code given to "awa" and "ancien"; one test types it lower-cased and padded.
const QString kCode = QStringLiteral("ABCD-EF23");

class RecoverPinTest : public ::testing::Test {
protected:
    void SetUp() override {
        file.saveConfig(sampleConfig());
        file.saveUser(sampleUser(QStringLiteral("awa"), QStringLiteral("1234"), true, kCode));
        file.saveUser(sampleUser(QStringLiteral("secr"), QStringLiteral("1111")));  // made in the settings: no code
        file.saveUser(sampleUser(QStringLiteral("ancien"), QStringLiteral("5678"), false, kCode));
        container = containerOver(file.path());
        login = std::make_unique<LoginScreen>(*container);
        login->resize(900, 700);
        login->show();
        settle();
    }

    RecoverPinDialog* open() {
        QTest::mouseClick(&login->forgotButton(), Qt::LeftButton);
        settle();
        return login->findChild<RecoverPinDialog*>();
    }

    // True when the repository accepts the name and PIN, whoever is signed in on the screen.
    bool signsIn(const QString& username, const QString& pin) {
        return container->read(userRepositoryProvider).authenticate(username, pin).has_value();
    }

    TempDatabase file;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<LoginScreen> login;
};

// validate checks only the new PIN's length: empty and 3 digits fail, 4 digits pass.
TEST(RecoverPinRules, NewPinLength) {
    EXPECT_EQ(RecoverPinDialog::validate(QString()), QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres"));
    EXPECT_EQ(RecoverPinDialog::validate(QStringLiteral("123")),
              QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres"));
    EXPECT_TRUE(RecoverPinDialog::validate(QStringLiteral("1234")).isEmpty());
}

TEST_F(RecoverPinTest, RefusalsKeepTheDialogAndItsText) {
    struct Case {
        const char* name;
        const char* username;
        QString code;
        const char* newPin;
        const char* message;
    };
    // The first row shows the length rule runs before any lookup: its name and code are both
    // wrong, yet only the PIN message appears. The other three refusals share one message, so the
    // dialog never says whether the name or the code was at fault, nor that an account has no
    // code.
    const Case cases[] = {
        {"short PIN first, whatever else is wrong", "nobody", QStringLiteral("x"), "987",
         "Le nouveau PIN doit faire au moins 4 chiffres"},
        {"unknown name", "inconnu", kCode, "9876", "Identifiant ou code de secours incorrect"},
        {"wrong code", "awa", QStringLiteral("ABCD-EF24"), "9876", "Identifiant ou code de secours incorrect"},
        {"account without a code", "secr", kCode, "9876", "Identifiant ou code de secours incorrect"},
    };
    // dismiss at the end of each round closes that dialog before the next round opens a new one
    // from the same login screen.
    for (const Case& c : cases) {
        RecoverPinDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        dialog->usernameField().setText(QString::fromUtf8(c.username));
        dialog->codeField().setText(c.code);
        dialog->newPinField().setText(QString::fromUtf8(c.newPin));
        QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(dialog->errorBox().message(), QString::fromUtf8(c.message)) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_FALSE(dialog->resetButton().isBusy()) << c.name;
        // A refusal leaves every field as typed so the user can correct one part and try again.
        EXPECT_EQ(dialog->codeField().text(), c.code) << "the fields keep their text";
        dialog->dismiss();
        settle();
    }
    // After all refusals both accounts still sign in with their original PINs.
    EXPECT_TRUE(signsIn(QStringLiteral("awa"), QStringLiteral("1234"))) << "nothing changed";
    EXPECT_TRUE(signsIn(QStringLiteral("secr"), QStringLiteral("1111")));
}

TEST_F(RecoverPinTest, RoundTripWithTheCodeTypedLooselyAndAgain) {
    // Two resets in a row show the same code works again. Each time, " AWA " and "  abcd-ef23 "
    // must match "awa" and kCode despite the spaces and case.
    for (const char* newPin : {"2468", "1357"}) {
        RecoverPinDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        dialog->usernameField().setText(QStringLiteral(" AWA "));
        dialog->codeField().setText(QStringLiteral("  abcd-ef23 "));
        dialog->newPinField().setText(QString::fromLatin1(newPin));
        QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(login->findChild<RecoverPinDialog*>(), nullptr) << "closed on success";
        EXPECT_EQ(messageBarText(login.get()), QStringLiteral("Code PIN réinitialisé. Connectez-vous."));
        EXPECT_FALSE(container->read(currentUserProvider).has_value()) << "nobody is signed in";
        EXPECT_TRUE(signsIn(QStringLiteral("awa"), QString::fromLatin1(newPin)));
    }
    // After the second round only 1357 signs in: the original PIN and the 2468 set in the first
    // round are both refused.
    EXPECT_FALSE(signsIn(QStringLiteral("awa"), QStringLiteral("1234"))) << "the old PIN is refused";
    EXPECT_FALSE(signsIn(QStringLiteral("awa"), QStringLiteral("2468")));
}

// A reset for a deactivated account succeeds and closes the dialog, yet the new PIN still does not
// sign in.
TEST_F(RecoverPinTest, ADeactivatedAccountMayResetButNotSignIn) {
    RecoverPinDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->usernameField().setText(QStringLiteral("ancien"));
    dialog->codeField().setText(kCode);
    dialog->newPinField().setText(QStringLiteral("4444"));
    QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(login->findChild<RecoverPinDialog*>(), nullptr);
    EXPECT_FALSE(signsIn(QStringLiteral("ancien"), QStringLiteral("4444")));
}

// Cancel closes the dialog with no message and no PIN change; the name typed on the login screen
// beforehand is kept.
TEST_F(RecoverPinTest, CancelChangesNothing) {
    login->usernameField().setText(QStringLiteral("awa"));
    RecoverPinDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->usernameField().setText(QStringLiteral("awa"));
    dialog->codeField().setText(kCode);
    dialog->newPinField().setText(QStringLiteral("9999"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(login->findChild<RecoverPinDialog*>(), nullptr);
    EXPECT_TRUE(messageBarText(login.get()).isEmpty());
    EXPECT_TRUE(signsIn(QStringLiteral("awa"), QStringLiteral("1234")));
    EXPECT_EQ(login->usernameField().text(), QStringLiteral("awa")) << "the sign-in screen keeps its fields";
}

// The database is closed after the fields are filled. The failure must appear in the dialog's own
// error box with the "Erreur : " prefix, with both the reset and cancel buttons usable again.
TEST_F(RecoverPinTest, AStorageFailureShowsInTheDialogAndAllowsAnotherTry) {
    RecoverPinDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->usernameField().setText(QStringLiteral("awa"));
    dialog->codeField().setText(kCode);
    dialog->newPinField().setText(QStringLiteral("9999"));
    container->read(databaseProvider)->close();
    QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->errorBox().message().has_value());
    EXPECT_TRUE(dialog->errorBox().message()->startsWith(QStringLiteral("Erreur : ")));
    EXPECT_FALSE(dialog->resetButton().isBusy());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
}

// A refused sign-in leaves a message on the login screen. A successful reset must clear and hide
// that message, leaving only the reset notice in the message bar.
TEST_F(RecoverPinTest, ASuccessfulResetTakesAwayTheEarlierSignInRefusal) {
    login->usernameField().setText(QStringLiteral("awa"));
    login->pinField().setText(QStringLiteral("0000"));
    QTest::keyClick(login->pinField().lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(login->errorBox().message(), QStringLiteral("Identifiant ou code PIN incorrect"));

    RecoverPinDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->usernameField().setText(QStringLiteral("awa"));
    dialog->codeField().setText(kCode);
    dialog->newPinField().setText(QStringLiteral("4321"));
    QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(messageBarText(login.get()), QStringLiteral("Code PIN réinitialisé. Connectez-vous."));
    EXPECT_FALSE(login->errorBox().message().has_value());
    EXPECT_FALSE(login->errorBox().isVisible());
}

// The dialog window is activated so focus moves can be checked. A too-short PIN sends focus to the
// new-PIN field. Once the PIN is long enough, a wrong code sends focus to the code field with no
// text selected, and the user name is not selected either.
TEST_F(RecoverPinTest, AfterARefusalTheKeyboardGoesBackToTheFieldToMend) {
    RecoverPinDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    settle();
    dialog->usernameField().setText(QStringLiteral("awa"));
    dialog->codeField().setText(QStringLiteral("ABCD-EF24"));
    dialog->newPinField().setText(QStringLiteral("12"));
    // Card and button positions are recorded in global coordinates before any message appears.
    const QRect card(dialog->card()->mapToGlobal(QPoint(0, 0)), dialog->card()->size());
    const QPoint button = dialog->resetButton().mapToGlobal(QPoint(0, 0));

    QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(dialog->newPinField().lineEdit())) << "the PIN is too short";

    dialog->newPinField().setText(QStringLiteral("1234"));
    QTest::mouseClick(&dialog->resetButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(dialog->errorBox().message(), QStringLiteral("Identifiant ou code de secours incorrect"));
    EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget*>(dialog->codeField().lineEdit()));
    EXPECT_FALSE(dialog->codeField().lineEdit()->hasSelectedText());
    EXPECT_FALSE(dialog->usernameField().lineEdit()->hasSelectedText()) << "the user name is not selected";

    // The message took its room without moving the dialog or its buttons.
    EXPECT_EQ(QRect(dialog->card()->mapToGlobal(QPoint(0, 0)), dialog->card()->size()), card);
    EXPECT_EQ(dialog->resetButton().mapToGlobal(QPoint(0, 0)), button);
    dialog->dismiss();
    settle();
}

}  // namespace
}  // namespace tav
