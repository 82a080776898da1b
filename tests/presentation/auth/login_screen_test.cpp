/*
 * Checks the sign-in screen against a temporary database holding an active user "awa" and a
 * deactivated "ancien", each with a known PIN. reopen builds a new container and screen so that
 * each attempt starts with nobody signed in. attempt types a name and PIN and presses Return in
 * the PIN field. Results are read from the container's current user, the screen's error box and
 * the busy state of its sign-in button.
 */
#include "presentation/screens/auth/login_screen.h"

#include "presentation/providers/test_app.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLabel>
#include <QLineEdit>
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

class LoginScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The school name given to the config becomes the screen's title, as
        // TitleIsTheSchoolOrTheProduct checks.
        file.saveConfig(sampleConfig(QStringLiteral("Les Baobabs")));
        file.saveUser(sampleUser(QStringLiteral("awa"), QStringLiteral("1234")));
        file.saveUser(sampleUser(QStringLiteral("ancien"), QStringLiteral("5678"), false));
        reopen();
    }

    // A fresh screen over a fresh container: nobody signed in.
    void reopen() {
        // The old screen is destroyed first so it never outlives the container it was built over.
        screen.reset();
        container = containerOver(file.path());
        screen = std::make_unique<LoginScreen>(*container);
        screen->resize(800, 700);
        screen->show();
        settle();
    }

    void attempt(const QString& username, const QString& pin) {
        screen->usernameField().setText(username);
        screen->pinField().setText(pin);
        // Return in the PIN field submits the form, so the button itself is never clicked here.
        QTest::keyClick(screen->pinField().lineEdit(), Qt::Key_Return);
        settle();
    }

    TempDatabase file;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenTest, AttemptsAndTheirAnswers) {
    struct Case {
        const char* username;
        const char* pin;
        bool signedIn;
    };
    const Case cases[] = {
        {"awa", "1234", true},      {"  AWA ", "1234", true},  // the name is taken lower-cased and trimmed
        {"awa", "4321", false},     {"awa", "", false},        {"", "", false},
        {"inconnu", "1234", false}, {"ancien", "5678", false},  // deactivated, even with the right PIN
    };
    // Each row gets a fresh screen and container, so a success in one row leaves no one signed in
    // for the next.
    for (const Case& c : cases) {
        reopen();
        attempt(QString::fromUtf8(c.username), QString::fromUtf8(c.pin));
        const auto& user = container->read(currentUserProvider);
        EXPECT_EQ(user.has_value(), c.signedIn) << c.username << " / " << c.pin;
        if (c.signedIn) {
            EXPECT_EQ(user->username, QStringLiteral("awa"));
            EXPECT_TRUE(screen->signInButton().isBusy()) << "stays busy until the router takes the screen away";
            EXPECT_FALSE(screen->errorBox().message().has_value());
        } else {
            EXPECT_EQ(screen->errorBox().message(), QStringLiteral("Identifiant ou code PIN incorrect")) << c.username;
            // After a refusal only the PIN is emptied; the name is left exactly as typed, spaces
            // and capitals included.
            EXPECT_TRUE(screen->pinField().text().isEmpty()) << "the PIN is emptied";
            EXPECT_EQ(screen->usernameField().text(), QString::fromUtf8(c.username)) << "the name stays";
            EXPECT_FALSE(screen->signInButton().isBusy());
        }
    }
}

TEST_F(LoginScreenTest, ANewAttemptClearsTheEarlierMessage) {
    // A wrong PIN leaves a message; the right PIN on the same screen must clear it.
    attempt(QStringLiteral("awa"), QStringLiteral("0000"));
    ASSERT_TRUE(screen->errorBox().message().has_value());
    attempt(QStringLiteral("awa"), QStringLiteral("1234"));
    EXPECT_FALSE(screen->errorBox().message().has_value());
}

TEST_F(LoginScreenTest, ARefusalMovesNeitherTheCardNorTheButtons) {
    QWidget* card = screen->findChild<QWidget*>(QStringLiteral("authCard"));
    ASSERT_NE(card, nullptr);
    // Rectangles are mapped into the screen's coordinates. The error box appearing after a refusal
    // must not shift the card or either button.
    const auto place = [this](const QWidget* widget) {
        return QRect(widget->mapTo(screen.get(), QPoint(0, 0)), widget->size());
    };
    const QRect cardBefore = place(card);
    const QRect signInBefore = place(&screen->signInButton());
    const QRect forgotBefore = place(&screen->forgotButton());
    attempt(QStringLiteral("awa"), QStringLiteral("0000"));
    ASSERT_TRUE(screen->errorBox().isVisible());
    EXPECT_EQ(place(card), cardBefore) << "the card is not centred again";
    EXPECT_EQ(place(&screen->signInButton()), signInBefore);
    EXPECT_EQ(place(&screen->forgotButton()), forgotBefore);
}

TEST_F(LoginScreenTest, TitleIsTheSchoolOrTheProduct) {
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("loginTitle"))->text(), QStringLiteral("Les Baobabs"));

    // The bare database has no saved config, so the title falls back to "Le Tavelune".
    TempDatabase bare;
    auto other = containerOver(bare.path());
    LoginScreen without(*other);
    EXPECT_EQ(without.findChild<QLabel*>(QStringLiteral("loginTitle"))->text(), QStringLiteral("Le Tavelune"));
}

TEST_F(LoginScreenTest, UserNameHasTheFocusAtOpening) {
    // The window is activated so the focus check reflects real keyboard focus.
    screen->activateWindow();
    settle();
    EXPECT_TRUE(screen->usernameField().lineEdit()->hasFocus());
}

TEST_F(LoginScreenTest, AStorageFailureIsReportedAndTheButtonComesBack) {
    // Closing the database makes the lookup fail. The failure is reported in the message bar, the
    // button returns to idle and nobody is signed in.
    container->read(databaseProvider)->close();
    attempt(QStringLiteral("awa"), QStringLiteral("1234"));
    EXPECT_TRUE(messageBarText(screen.get()).startsWith(QStringLiteral("Erreur : ")))
        << messageBarText(screen.get()).toStdString();
    EXPECT_FALSE(screen->signInButton().isBusy());
    EXPECT_FALSE(container->read(currentUserProvider).has_value());
}

}  // namespace
}  // namespace tav
