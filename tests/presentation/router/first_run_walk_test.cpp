// The whole way a new school goes on its first run, by clicks and keys: the six wizard steps, the
// first account and its recovery code, a restart, a refused PIN, a PIN recovery and the sign-in.
#include "presentation/providers/test_app.h"
#include "presentation/screens/auth/first_user_screen.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/auth/recover_pin_dialog.h"
#include "presentation/screens/auth/recovery_code_dialog.h"
#include "presentation/screens/setup/school_type_card.h"
#include "presentation/screens/setup/setup_wizard_screen.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/screens/startup/startup_router.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::containerOver;
using testing::messageBarText;
using testing::settle;
using testing::snapshot;
using testing::TempDatabase;

// The application's window as the entry point makes it, over a test database.
class Window {
public:
    // The AppRoot takes the container and is a child of m_window, so it is destroyed with the
    // window; the settle lets the router pick its first screen before any test looks.
    explicit Window(const QString& path) {
        m_window.resize(1280, 800);
        m_root = new AppRoot(containerOver(path), &m_window);
        m_window.setCentralWidget(m_root);
        m_window.show();
        settle();
    }

    StartupRouter& router() { return m_root->router(); }
    template <class Screen>
    Screen* screen() {
        // Settles first so a screen switch still queued is done; the cast is null while another
        // screen type is shown.
        settle();
        return qobject_cast<Screen*>(router().currentScreen());
    }
    QMainWindow* widget() { return &m_window; }
    void snap(const char* name) { snapshot(&m_window, QString::fromLatin1(name)); }

private:
    QMainWindow m_window;
    AppRoot* m_root;
};

// A missing child counts as a failure but still returns null, so callers check before use.
template <class Child>
Child* child(QWidget* parent, const char* name) {
    auto* found = parent->findChild<Child*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// keyClicks adds to what the field already holds: the email below is typed in two parts, and a
// field must be emptied before it is typed again.
void type(QWidget* parent, const char* fieldName, const QString& text) {
    auto* field = child<InputField>(parent, fieldName);
    if (!field) return;
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), text);
}

// The settle after the click lets its results, such as a screen change or a dialog, show before
// the next check.
void click(QWidget* parent, const char* buttonName) {
    auto* button = child<QAbstractButton>(parent, buttonName);
    if (button) QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

template <class Dialog>
Dialog* openDialog(QWidget* owner) {
    // Only dialogs parented to `owner` are found, and they must be visible.
    settle();
    auto* dialog = owner->findChild<Dialog*>();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog && dialog->isVisible());
    return dialog;
}

class FirstRunWalk : public ::testing::Test {
protected:
    // Locale and theme are set once for the suite, before any window is built.
    static void SetUpTestSuite() {
        installFrenchLocale();
        AppTheme::apply(*qApp);
    }
};

TEST_F(FirstRunWalk, FromFirstRunToASignedInUser) {
    TempDatabase file;
    QString recoveryCode;
    {
        // The inner scope destroys this window, and its container, before the restart below opens
        // the same file.
        Window app(file.path());
        auto* wizard = app.screen<SetupWizardScreen>();
        ASSERT_NE(wizard, nullptr) << "a fresh machine starts in the setup wizard";
        app.snap("01_wizard_etablissement");

        type(wizard, "schoolName", QStringLiteral("Groupe Scolaire Les Baobabs"));
        QTest::mouseClick(child<QAbstractButton>(wizard, "swatch#A32D2D"), Qt::LeftButton);
        click(wizard, "nextButton");
        app.snap("02_wizard_type");
        click(wizard, "schoolType_francoArabe");
        click(wizard, "nextButton");
        type(wizard, "phone", QStringLiteral("33 821 45 67"));
        // Typed on its own, "contact" is an address with no domain; the snapshot records the form
        // in that state before the rest is appended.
        type(wizard, "email", QStringLiteral("contact"));
        app.snap("03_wizard_contact_email_invalide");
        type(wizard, "email", QStringLiteral("@baobabs.sn"));
        type(wizard, "director", QStringLiteral("M. Diop Moussa"));
        click(wizard, "nextButton");
        app.snap("04_wizard_annee");
        click(wizard, "nextButton");
        app.snap("05_wizard_signature");
        click(wizard, "nextButton");
        app.snap("06_wizard_resume");
        // Steps count from zero: 5 is the sixth and last, the summary.
        EXPECT_EQ(wizard->step(), 5);
        click(wizard, "finishButton");

        auto* form = app.screen<FirstUserScreen>();
        ASSERT_NE(form, nullptr) << "the settings exist: the first account comes next";
        EXPECT_EQ(file.config()->name, QStringLiteral("Groupe Scolaire Les Baobabs"));
        EXPECT_EQ(file.config()->logo, QStringLiteral("#A32D2D"));
        EXPECT_EQ(file.config()->type, SchoolType::francoArabe);
        app.snap("07_premier_compte");

        type(form, "firstNameField", QStringLiteral("Moussa"));
        type(form, "lastNameField", QStringLiteral("Diop"));
        // Spaces and capitals here; the sign-in below as "mdiop" with PIN 1357 succeeds, so the
        // stored name matches that typed form.
        type(form, "usernameField", QStringLiteral("  MDiop "));
        type(form, "pinInput", QStringLiteral("2468"));
        type(form, "confirmPinInput", QStringLiteral("2469"));
        click(form, "createButton");
        // The PINs differ by one digit, so creation is refused and nothing is stored yet.
        EXPECT_EQ(form->errorBox().message(), QStringLiteral("Les deux codes PIN ne correspondent pas"));
        app.snap("08_premier_compte_erreur");
        // Cleared because typing appends to the wrong PIN still in the field.
        form->confirmField().setText({});
        type(form, "confirmPinInput", QStringLiteral("2468"));
        click(form, "createButton");

        auto* codeDialog = openDialog<RecoveryCodeDialog>(form);
        ASSERT_NE(codeDialog, nullptr);
        // Kept for the PIN recovery after the restart.
        recoveryCode = child<QLabel>(codeDialog, "recoveryCode")->text();
        EXPECT_EQ(file.users().size(), 1u) << "the account is stored before the code shows";
        click(codeDialog, "copyButton");
        EXPECT_EQ(QApplication::clipboard()->text(), recoveryCode);
        EXPECT_EQ(messageBarText(form), QStringLiteral("Code copié"));
        app.snap("09_code_de_secours");
        // Escape must not close the dialog: the code would be lost unread.
        QTest::keyClick(codeDialog, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(codeDialog->isVisible()) << "only \"J'ai noté le code\" closes it";
        click(codeDialog, "doneButton");

        auto* shell = app.screen<AppShell>();
        ASSERT_NE(shell, nullptr) << "the new director is signed in without typing the PIN again";
        app.snap("10_connecte");
    }

    // A restart: a new window over the same file starts signed out.
    Window app(file.path());
    auto* login = app.screen<LoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(child<QLabel>(login, "loginTitle")->text(), QStringLiteral("Groupe Scolaire Les Baobabs"));
    app.snap("11_connexion");

    type(login, "usernameField", QStringLiteral("mdiop"));
    type(login, "pinInput", QStringLiteral("1111"));
    // Return in the PIN field submits the form, as the sign-in button does.
    QTest::keyClick(login->pinField().lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(login->errorBox().message(), QStringLiteral("Identifiant ou code PIN incorrect"));
    // A refused PIN empties the PIN field but keeps the username, so the new PIN at the end goes
    // into an empty field.
    EXPECT_TRUE(login->pinField().text().isEmpty());
    EXPECT_EQ(login->usernameField().text(), QStringLiteral("mdiop"));
    app.snap("12_connexion_pin_faux");

    click(login, "forgotPinButton");
    auto* recovery = openDialog<RecoverPinDialog>(login);
    ASSERT_NE(recovery, nullptr);
    type(recovery, "usernameField", QStringLiteral("mdiop"));
    // Lowercased and padded with spaces, so the reset succeeding shows the code is accepted in
    // that form.
    type(recovery, "recoveryCodeField", QStringLiteral(" ") + recoveryCode.toLower() + QStringLiteral(" "));
    type(recovery, "newPinField", QStringLiteral("1357"));
    app.snap("13_reinitialiser_pin");
    click(recovery, "resetButton");
    // findChild also finds hidden children, so null means the dialog is gone, not only hidden.
    EXPECT_EQ(login->findChild<RecoverPinDialog*>(), nullptr) << "the dialog closed";
    EXPECT_EQ(messageBarText(login), QStringLiteral("Code PIN réinitialisé. Connectez-vous."));
    app.snap("14_pin_reinitialise");

    // The field was emptied by the refused attempt, so this is exactly the new PIN.
    type(login, "pinInput", QStringLiteral("1357"));
    click(login, "signInButton");
    ASSERT_NE(app.screen<AppShell>(), nullptr);
}

}  // namespace
}  // namespace tav
