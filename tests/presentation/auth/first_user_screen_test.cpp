/*
 * Checks the sign-up screen that creates the first account. A table drives the static validate
 * rules. A fixture builds a FirstUserScreen over a fresh configured database with no user yet.
 * Tests fill the five fields, click create, and look for a RecoveryCodeDialog child; a null dialog
 * means the attempt stopped before anything was stored. The stored row is read straight from the
 * temporary database, while sign-in state is read through the container's providers. That lets the
 * tests tell apart the moment the user is written from the moment they become current.
 */
#include "presentation/screens/auth/first_user_screen.h"

#include "presentation/providers/test_app.h"
#include "presentation/screens/auth/recovery_code_dialog.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::containerOver;
using testing::messageBarText;
using testing::sampleConfig;
using testing::settle;
using testing::TempDatabase;

TEST(FirstUserRules, MessagesInOrder) {
    // One row per attempt: the five field values and the exact message validate must return, where
    // an empty message means the input passes.
    struct Case {
        const char* firstName;
        const char* lastName;
        const char* username;
        const char* pin;
        const char* confirmation;
        const char* message;  // empty: passes
    };
    // Rows show the rules apply in order: names, then username length, then PIN length, then PIN
    // match, and the first that fails gives the message. The username is trimmed before counting,
    // so " md " is 2 characters and fails while " mdi " is 3 and passes. A 3-digit PIN fails on
    // length even though its confirmation also differs.
    const Case cases[] = {
        {"   ", "Diop", "mdiop", "1234", "1234", "Prénom et nom requis"},
        {"   ", "", "", "", "9", "Prénom et nom requis"},  // the first rule wins whatever the others hold
        {"Moussa", " ", "mdiop", "1234", "1234", "Prénom et nom requis"},
        {"Moussa", "Diop", " md ", "1234", "1234", "Identifiant trop court"},
        {"Moussa", "Diop", " mdi ", "1234", "1234", ""},
        {"Moussa", "Diop", "mdiop", "123", "999", "Le code PIN doit faire au moins 4 chiffres"},
        {"Moussa", "Diop", "mdiop", "1234", "1235", "Les deux codes PIN ne correspondent pas"},
        {"Moussa", "Diop", "mdiop", "123456", "123456", ""},
    };
    // The streamed fields name the failing row in gtest's output.
    for (const Case& c : cases) {
        EXPECT_EQ(FirstUserScreen::validate(QString::fromUtf8(c.firstName), QString::fromUtf8(c.lastName),
                                            QString::fromUtf8(c.username), QString::fromUtf8(c.pin),
                                            QString::fromUtf8(c.confirmation)),
                  QString::fromUtf8(c.message))
            << c.firstName << "|" << c.lastName << "|" << c.username << "|" << c.pin << "|" << c.confirmation;
    }
}

class FirstUserScreenTest : public ::testing::Test {
protected:
    // The screen is built only after the config is saved and the container reports no user, so
    // each test starts in the first-run state; ASSERT_FALSE stops SetUp if a user already exists.
    void SetUp() override {
        file.saveConfig(sampleConfig());
        container = containerOver(file.path());
        ASSERT_FALSE(container->read(hasAnyUserProvider).value());
        screen = std::make_unique<FirstUserScreen>(*container);
        screen->resize(900, 760);
        screen->show();
        settle();
    }

    // Sets the five InputFields directly; nothing is submitted until create clicks the button.
    void fill(const QString& first, const QString& last, const QString& username, const QString& pin,
              const QString& confirmation) {
        screen->firstNameField().setText(first);
        screen->lastNameField().setText(last);
        screen->usernameField().setText(username);
        screen->pinField().setText(pin);
        screen->confirmField().setText(confirmation);
    }

    // Returns the recovery-code dialog if the click opened one, or nullptr when validation or
    // storage refused the attempt.
    RecoveryCodeDialog* create() {
        QTest::mouseClick(&screen->createButton(), Qt::LeftButton);
        settle();
        return screen->findChild<RecoveryCodeDialog*>();
    }

    // Members are destroyed in reverse order, so the screen goes before the container and the
    // container before the temporary database it reads.
    TempDatabase file;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<FirstUserScreen> screen;
};

// A 3-digit PIN breaks the length rule: no dialog opens, the button is not left busy and the users
// table stays empty. Lengthening only the PIN then exposes the next rule, the mismatch with the
// confirmation.
TEST_F(FirstUserScreenTest, ABrokenRuleShowsItsMessageAndWritesNothing) {
    fill(QStringLiteral("Moussa"), QStringLiteral("Diop"), QStringLiteral("mdiop"), QStringLiteral("123"),
         QStringLiteral("123"));
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(screen->errorBox().message(), QStringLiteral("Le code PIN doit faire au moins 4 chiffres"));
    EXPECT_FALSE(screen->createButton().isBusy());
    EXPECT_TRUE(file.users().empty());

    screen->pinField().setText(QStringLiteral("1234"));
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(screen->errorBox().message(), QStringLiteral("Les deux codes PIN ne correspondent pas"))
        << "a later failure replaces the message";
}

// Focus starts in the first name. The window is made active so Tab presses move focus. Each Tab
// must reach the next field, then the create button, and finally wrap back to the first name.
TEST_F(FirstUserScreenTest, OpensOnTheFirstNameAndTabFollowsTheForm) {
    EXPECT_EQ(screen->focusWidget(), static_cast<QWidget*>(screen->firstNameField().lineEdit()))
        << "\"Prénom\" has the keyboard";
    QApplication::setActiveWindow(screen.get());
    settle();
    const QList<QWidget*> order{screen->lastNameField().lineEdit(),
                                screen->usernameField().lineEdit(),
                                screen->pinField().lineEdit(),
                                screen->confirmField().lineEdit(),
                                &screen->createButton(),
                                screen->firstNameField().lineEdit()};
    for (QWidget* expected : order) {
        QTest::keyClick(screen->focusWidget(), Qt::Key_Tab);
        settle();
        // On failure, the expected widget's parent objectName tells which step of the order went
        // wrong.
        EXPECT_EQ(screen->focusWidget(), expected) << expected->parentWidget()->objectName().toStdString();
    }
}

TEST_F(FirstUserScreenTest, StoresTheDirectorThenShowsTheCodeThenSignsIn) {
    // Padding and capitals are given so trimming shows: " Moussa " must be stored as "Moussa" and
    // "  MDiop " as "mdiop".
    fill(QStringLiteral(" Moussa "), QStringLiteral(" Diop"), QStringLiteral("  MDiop "), QStringLiteral("2468"),
         QStringLiteral("2468"));
    RecoveryCodeDialog* dialog = create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(screen->errorBox().message().has_value());
    // The button stays busy while the code is shown.
    EXPECT_TRUE(screen->createButton().isBusy());

    const QString code = dialog->findChild<QLabel*>(QStringLiteral("recoveryCode"))->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-HJ-NP-Z2-9]{4}-[A-HJ-NP-Z2-9]{4}$")).match(code).hasMatch())
        << code.toStdString();

    // Stored before the code shows.
    const auto users = file.users();
    ASSERT_EQ(users.size(), 1u);
    const UserModel& stored = users.front();
    EXPECT_EQ(stored.firstName, QStringLiteral("Moussa"));
    EXPECT_EQ(stored.lastName, QStringLiteral("Diop"));
    EXPECT_EQ(stored.username, QStringLiteral("mdiop"));
    // Only hashes are stored. Comparing them with the repository's own hashing of the typed PIN
    // and of the shown code proves both were recorded.
    EXPECT_EQ(stored.pinHash, UserRepository::hashPin(QStringLiteral("2468")));
    EXPECT_EQ(stored.recoveryHash, UserRepository::hashRecovery(code));
    EXPECT_EQ(stored.role, UserRole::directeur);
    EXPECT_TRUE(stored.isActive);
    EXPECT_FALSE(stored.phone.has_value());
    EXPECT_FALSE(stored.lastLoginAt.has_value());
    ASSERT_TRUE(stored.id.startsWith(QStringLiteral("usr_")));
    // The id is "usr_" followed by a microsecond count, and mid(4) skips that 4-character prefix.
    // Dividing by 1000000 must give createdAt in seconds; for example "usr_5000001" gives 5.
    const qint64 micros = stored.id.mid(4).toLongLong();
    EXPECT_EQ(stored.createdAt.toSecsSinceEpoch(), micros / 1000000) << "created at the instant of its identifier";
    EXPECT_FALSE(container->read(currentUserProvider).has_value()) << "signed in only once the code is noted";

    // Copy must put exactly the shown code on the clipboard and confirm it in the screen's message
    // bar.
    QTest::mouseClick(&dialog->copyButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(QApplication::clipboard()->text(), code);
    EXPECT_EQ(messageBarText(screen.get()), QStringLiteral("Code copié"));
    EXPECT_TRUE(dialog->isVisible()) << "copying leaves the dialog open";

    // Done closes the dialog and makes the stored user current; hasAnyUserProvider now reads true.
    QTest::mouseClick(&dialog->doneButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->findChild<RecoveryCodeDialog*>(), nullptr);
    const auto& user = container->read(currentUserProvider);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->id, stored.id);
    EXPECT_TRUE(container->read(hasAnyUserProvider).value());
    EXPECT_TRUE(container->read(userRepositoryProvider).authenticate(QStringLiteral("MDIOP"), QStringLiteral("2468")))
        << "any capitalisation of the name signs in later";
}

// Escape and a click at the dialog's top-left corner must neither close it nor sign the user in.
TEST_F(FirstUserScreenTest, TheCodeDialogIgnoresEscapeAndClicksOutside) {
    fill(QStringLiteral("Moussa"), QStringLiteral("Diop"), QStringLiteral("mdiop"), QStringLiteral("2468"),
         QStringLiteral("2468"));
    RecoveryCodeDialog* dialog = create();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(container->read(currentUserProvider).has_value());
}

TEST_F(FirstUserScreenTest, AStorageFailureIsReportedAndTheFormCanTryAgain) {
    fill(QStringLiteral("Moussa"), QStringLiteral("Diop"), QStringLiteral("mdiop"), QStringLiteral("2468"),
         QStringLiteral("2468"));
    // Closing the database makes storing fail. The screen must report an "Erreur : " message in
    // the bar, release the button and keep the typed text so the form can be sent again.
    container->read(databaseProvider)->close();
    EXPECT_EQ(create(), nullptr);
    EXPECT_TRUE(messageBarText(screen.get()).startsWith(QStringLiteral("Erreur : ")));
    EXPECT_FALSE(screen->createButton().isBusy());
    EXPECT_EQ(screen->firstNameField().text(), QStringLiteral("Moussa"));
}

}  // namespace
}  // namespace tav
