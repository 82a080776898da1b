// The tab "Utilisateurs": the list, the user form, deactivation and the last directeur.
#include "presentation/screens/settings/users_tab.h"
#include "presentation/screens/settings/director_guard.h"
#include "presentation/screens/settings/permissions_preview.h"
#include "presentation/screens/settings/settings_world.h"
#include "presentation/screens/settings/user_form_dialog.h"
#include "presentation/screens/settings/user_row.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tav {
namespace {

using testing::settle;

// Every test here opens tab index 2, the users list, signed in as the directeur.
class UsersTabTest : public testing::SettingsTest {
protected:
    UsersTab* openUsers() {
        signIn(QStringLiteral("directeur"));
        openSettings(2);
        // Null if the tab's current content is not a UsersTab.
        return qobject_cast<UsersTab*>(screen->currentContent());
    }
    UserRow* row(const QString& username) const {
        // Rows are found by their object name, "userRow_" followed by the user name.
        return window.findChild<UserRow*>(QStringLiteral("userRow_") + username);
    }
    QStringList listed() const {
        QStringList names;
        // Only visible rows are counted, so a row still present but hidden does not appear in the
        // list.
        for (UserRow* r : window.findChildren<UserRow*>())
            if (r->isVisible()) names << r->user().username;
        return names;
    }
    UserFormDialog* openNew() {
        click(screen, "addUserButton");
        return waitForDialog<UserFormDialog>();
    }
    UserFormDialog* openEdit(const QString& username) {
        QTest::mouseClick(row(username)->editButton(), Qt::LeftButton);
        return waitForDialog<UserFormDialog>();
    }
    // Unlike retype in the school tests, this always presses Delete before typing; with empty text
    // it only clears.
    static void type(QWidget* dialog, const char* field, const QString& text) {
        auto* input = dialog->findChild<InputField*>(QString::fromLatin1(field));
        ASSERT_NE(input, nullptr) << field;
        input->lineEdit()->selectAll();
        QTest::keyClick(input->lineEdit(), Qt::Key_Delete);
        testing::typeKeys(input->lineEdit(), text);
    }
    static void chooseRole(QWidget* dialog, UserRole role) {
        auto* combo = dialog->findChild<ChoiceCombo*>(QStringLiteral("roleCombo"));
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand with the
        // role's index from UserRoleX::index.
        combo->setCurrentIndex(UserRoleX::index(role));
        emit combo->activated(UserRoleX::index(role));
    }
    // The stored active account of that user name.
    std::optional<UserModel> stored(const QString& username) {
        // storedUsers reads through the test's own connection. The deactivation test shows that a
        // deactivated account is no longer returned here.
        for (const UserModel& user : storedUsers())
            if (user.username == username) return user;
        return std::nullopt;
    }
    void deactivate(const QString& username, bool confirm) {
        QTest::mouseClick(row(username)->deactivateButton(), Qt::LeftButton);
        auto* question = waitForDialog<ConfirmDialog>();
        ASSERT_NE(question, nullptr);
        // The title is checked before answering, while the row and its user are still there.
        EXPECT_EQ(question->title(), QStringLiteral("Désactiver ") + row(username)->user().fullName());
        click(question, confirm ? "confirmDialogConfirm" : "confirmDialogCancel");
        settle();
    }
};

TEST_F(UsersTabTest, TheListShowsTheActiveAccountsAndMarksTheOwnOne) {
    openUsers();
    // Four active accounts come from the seed: directeur, secretaire, comptable and enseignant, as
    // used below.
    EXPECT_EQ(listed().size(), 4);
    UserRow* mine = row(QStringLiteral("directeur"));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->findChild<Pill*>(QStringLiteral("userRowYou"))->isVisibleTo(mine));
    // The signed-in user's own row cannot be deactivated, and its tooltip says why.
    EXPECT_FALSE(mine->deactivateButton()->isEnabled());
    EXPECT_EQ(mine->deactivateButton()->toolTip(), QStringLiteral("Impossible de désactiver son propre compte"));
    UserRow* other = row(QStringLiteral("secretaire"));
    EXPECT_FALSE(other->findChild<Pill*>(QStringLiteral("userRowYou"))->isVisibleTo(other));
    EXPECT_TRUE(other->deactivateButton()->isEnabled());
    EXPECT_EQ(other->deactivateButton()->toolTip(), QStringLiteral("Désactiver"));
    EXPECT_EQ(other->editButton()->toolTip(), QStringLiteral("Modifier"));
    snap(QStringLiteral("users"));
    // The columns follow one another without covering, and the own row is as tall as the others.
    QWidget* previous = nullptr;
    // Columns are listed left to right, and each right edge must not pass the next left edge.
    // QRect::right() is left + width − 1, so columns that touch still pass.
    for (const char* name : {"userRowRole", "userRowPhone", "editUser", "deactivateUser"}) {
        QWidget* column = other->findChild<QWidget*>(QString::fromLatin1(name));
        if (previous) EXPECT_LE(previous->geometry().right(), column->geometry().left()) << name;
        previous = column;
    }
    EXPECT_EQ(mine->height(), other->height());
    // The card was built before the page's scrolling body took it: its title keeps its own weight.
    const QFont title = find<QWidget>("titledCardTitle")->font();
    // The title font is checked for both weight and pixel size.
    EXPECT_EQ(title.weight(), QFont::DemiBold);
    EXPECT_EQ(title.pixelSize(), 15);
}

TEST(UserFormRules, AreTestedInOrder) {
    // The PIN "12" is too short, so each earlier rule has to win over it for its own message to
    // show.
    const auto pin = std::optional<QString>(QStringLiteral("12"));
    EXPECT_EQ(UserFormDialog::check(QStringLiteral(" "), QStringLiteral("Sow"), QStringLiteral("asow"), pin),
              QStringLiteral("Prénom et nom requis"));
    EXPECT_EQ(UserFormDialog::check(QStringLiteral("Awa"), QString(), QStringLiteral("asow"), pin),
              QStringLiteral("Prénom et nom requis"));
    // " as " trims to "as", two characters, so the length is taken after trimming; "asow" (four
    // characters) passes.
    EXPECT_EQ(UserFormDialog::check(QStringLiteral("Awa"), QStringLiteral("Sow"), QStringLiteral(" as "), pin),
              QStringLiteral("Identifiant trop court"));
    EXPECT_EQ(UserFormDialog::check(QStringLiteral("Awa"), QStringLiteral("Sow"), QStringLiteral("asow"), pin),
              QStringLiteral("Le code PIN doit faire au moins 4 chiffres"));
    // A std::nullopt PIN means editing, where no PIN rule applies.
    EXPECT_EQ(UserFormDialog::check(QStringLiteral("Awa"), QStringLiteral("Sow"), QStringLiteral("asow"), std::nullopt),
              std::nullopt);  // editing: no PIN to check
    EXPECT_EQ(UserFormDialog::check(QStringLiteral("Awa"), QStringLiteral("Sow"), QStringLiteral("asow"),
                                    QStringLiteral("1234")),
              std::nullopt);
}

TEST_F(UsersTabTest, ANewAccountIsASecretaryByDefaultWithItsNameCleaned) {
    openUsers();
    UserFormDialog* dialog = openNew();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Nouvel utilisateur"));
    EXPECT_EQ(dialog->preview().role(), UserRole::secretaire);
    type(dialog, "firstNameField", QStringLiteral("  Ndèye "));
    type(dialog, "lastNameField", QStringLiteral("Thiaw"));
    // Stored below as "nthiaw": the user name is trimmed and lower-cased.
    type(dialog, "usernameField", QStringLiteral("NThiaw "));
    type(dialog, "phoneField", QStringLiteral(" 77 000 11 22 "));
    // Typed without clearing, since a new form's PIN field starts empty.
    testing::typeKeys(dialog->findChild<InputField*>(QStringLiteral("initialPinField"))->lineEdit(),
                      QStringLiteral("2580"));
    snap(QStringLiteral("user_new"));
    const Ending ending = endingOf(dialog);
    click(dialog, "userFormSave");
    EXPECT_TRUE(ending->has_value());
    settle();

    const auto user = stored(QStringLiteral("nthiaw"));
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->firstName, QStringLiteral("Ndèye"));
    EXPECT_EQ(user->role, UserRole::secretaire);
    EXPECT_EQ(user->phone, QStringLiteral("77 000 11 22"));
    // New ids carry the prefix "usr_".
    EXPECT_TRUE(user->id.startsWith(QStringLiteral("usr_")));
    EXPECT_EQ(user->recoveryHash, std::nullopt);
    EXPECT_EQ(user->lastLoginAt, std::nullopt);
    // Signing in with the new PIN shows that the PIN was stored in a form authenticate accepts.
    EXPECT_TRUE(container->read(userRepositoryProvider).authenticate(QStringLiteral("nthiaw"), QStringLiteral("2580")));
    EXPECT_TRUE(listed().contains(QStringLiteral("nthiaw")));
}

TEST_F(UsersTabTest, AUserNameTakenInAnyCaseIsRefusedDeactivatedAccountsIncluded) {
    openUsers();
    // Deactivated first, so the check below proves that inactive accounts still hold their user
    // names.
    deactivate(QStringLiteral("comptable"), true);
    ASSERT_FALSE(listed().contains(QStringLiteral("comptable")));

    // Each name differs from an existing account only in case or spaces, and all must be refused.
    const QStringList taken{QStringLiteral("SECRETAIRE"), QStringLiteral("Comptable "), QStringLiteral(" directeur")};
    for (const QString& name : taken) {
        UserFormDialog* dialog = openNew();
        ASSERT_NE(dialog, nullptr);
        type(dialog, "firstNameField", QStringLiteral("Awa"));
        type(dialog, "lastNameField", QStringLiteral("Sow"));
        type(dialog, "usernameField", name);
        testing::typeKeys(dialog->findChild<InputField*>(QStringLiteral("initialPinField"))->lineEdit(),
                          QStringLiteral("1234"));
        click(dialog, "userFormSave");
        EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Cet identifiant est déjà utilisé"))
            << name.toStdString();
        // The busy state is reset after the refusal.
        EXPECT_FALSE(dialog->saveButton().isBusy());
        click(dialog, "userFormCancel");
    }
    // Four seeded accounts minus the deactivated one gives 3, so none of the three attempts added
    // an account.
    EXPECT_EQ(storedUsers().size(), 3u);
}

TEST_F(UsersTabTest, AShortUserNameIsRefusedBeforeTheShortPin) {
    openUsers();
    UserFormDialog* dialog = openNew();
    ASSERT_NE(dialog, nullptr);
    type(dialog, "firstNameField", QStringLiteral("Awa"));
    type(dialog, "lastNameField", QStringLiteral("Sow"));
    type(dialog, "usernameField", QStringLiteral("as"));
    testing::typeKeys(dialog->findChild<InputField*>(QStringLiteral("initialPinField"))->lineEdit(),
                      QStringLiteral("12"));
    click(dialog, "userFormSave");
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Identifiant trop court"));
    type(dialog, "usernameField", QStringLiteral("asow"));
    click(dialog, "userFormSave");
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Le code PIN doit faire au moins 4 chiffres"));
    // Still 4: neither refusal stored anything.
    EXPECT_EQ(storedUsers().size(), 4u);
}

TEST_F(UsersTabTest, EditingKeepsThePinAndWhatTheFormDoesNotShow) {
    openUsers();
    const UserModel before = *stored(QStringLiteral("secretaire"));
    UserFormDialog* dialog = openEdit(QStringLiteral("secretaire"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Modifier l'utilisateur"));
    // An edit form has no PIN field, so the PIN cannot change through it.
    EXPECT_EQ(dialog->findChild<InputField*>(QStringLiteral("initialPinField")), nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("userFormSave"))->text(), QStringLiteral("Enregistrer"));
    // Its own user name is not "taken".
    type(dialog, "lastNameField", QStringLiteral("Diop"));
    // An emptied phone is stored as std::nullopt for a user, unlike the school's phone, which
    // stays an empty string.
    type(dialog, "phoneField", QString());
    chooseRole(dialog, UserRole::comptable);
    const Ending ending = endingOf(dialog);
    click(dialog, "userFormSave");
    EXPECT_TRUE(ending->has_value());

    const UserModel after = *stored(QStringLiteral("secretaire"));
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.lastName, QStringLiteral("Diop"));
    EXPECT_EQ(after.role, UserRole::comptable);
    EXPECT_EQ(after.phone, std::nullopt);
    // Fields the form does not show (PIN, recovery, last sign-in, creation) must come through the
    // save unchanged.
    EXPECT_EQ(after.pinHash, before.pinHash);
    EXPECT_EQ(after.recoveryHash, before.recoveryHash);
    EXPECT_EQ(after.lastLoginAt, before.lastLoginAt);
    EXPECT_EQ(after.createdAt, before.createdAt);
    settle();
    // After settle the row shows the new role's display name.
    EXPECT_EQ(row(QStringLiteral("secretaire"))->findChild<QLabel*>(QStringLiteral("userRowRole"))->text(),
              QStringLiteral("Comptable"));
}

TEST_F(UsersTabTest, TheRolePreviewFollowsTheChoiceBeforeSaving) {
    openUsers();
    UserFormDialog* dialog = openNew();
    ASSERT_NE(dialog, nullptr);
    chooseRole(dialog, UserRole::enseignant);
    EXPECT_EQ(dialog->preview().title(), QStringLiteral("Autorisations du rôle Enseignant"));
    const auto lines = PermissionsPreview::linesFor(UserRole::enseignant);
    // Lines are pairs of text and allowed flag, in linesFor order: index 2 is allowed for
    // enseignant and index 0 is not.
    EXPECT_EQ(lines.value(2), (PermissionsPreview::Line{QStringLiteral("Saisir des notes"), true}));
    EXPECT_EQ(lines.value(0), (PermissionsPreview::Line{QStringLiteral("Encaisser des paiements"), false}));
    // Each preview label is named permission_ followed by its index and carries an "allowed"
    // property that matches the line.
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("permission_2"))->property("allowed").toBool());
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("permission_0"))->property("allowed").toBool());
    QStringList director;
    for (const auto& line : PermissionsPreview::linesFor(UserRole::directeur))
        if (line.second) director << line.first;
    // Exactly five lines are allowed for a directeur.
    EXPECT_EQ(director.size(), 5);
    click(dialog, "userFormCancel");
    EXPECT_EQ(storedUsers().size(), 4u);
}

TEST_F(UsersTabTest, DeactivationAsksFirstAndRemovesTheLine) {
    openUsers();
    // Cancelling the question keeps both the row and the stored account.
    deactivate(QStringLiteral("enseignant"), false);
    EXPECT_TRUE(listed().contains(QStringLiteral("enseignant")));
    EXPECT_TRUE(stored(QStringLiteral("enseignant")).has_value());

    deactivate(QStringLiteral("enseignant"), true);
    EXPECT_FALSE(listed().contains(QStringLiteral("enseignant")));
    EXPECT_FALSE(stored(QStringLiteral("enseignant")).has_value());
    // A deactivated account can no longer sign in with the seeded PIN.
    EXPECT_FALSE(
        container->read(userRepositoryProvider).authenticate(QStringLiteral("enseignant"), QStringLiteral("1234")));
}

TEST(DirectorGuard, RefusesOnlyWhatWouldLeaveNoActiveDirector) {
    UserModel a{.id = QStringLiteral("a"), .role = UserRole::directeur};
    UserModel b{.id = QStringLiteral("b"), .role = UserRole::secretaire};
    // true means refuse. With a as the only directeur, demoting a or deactivating a is refused;
    // keeping a as directeur, or touching b, is allowed. Once c is a second directeur, either one
    // may go.
    EXPECT_TRUE(DirectorGuard::roleChange({a, b}, QStringLiteral("a"), UserRole::comptable));
    EXPECT_TRUE(DirectorGuard::deactivation({a, b}, QStringLiteral("a")));
    EXPECT_FALSE(DirectorGuard::roleChange({a, b}, QStringLiteral("a"), UserRole::directeur));
    EXPECT_FALSE(DirectorGuard::roleChange({a, b}, QStringLiteral("b"), UserRole::enseignant));
    EXPECT_FALSE(DirectorGuard::deactivation({a, b}, QStringLiteral("b")));
    UserModel c{.id = QStringLiteral("c"), .role = UserRole::directeur};
    EXPECT_FALSE(DirectorGuard::roleChange({a, b, c}, QStringLiteral("a"), UserRole::comptable));
    EXPECT_FALSE(DirectorGuard::deactivation({a, b, c}, QStringLiteral("c")));
}

TEST_F(UsersTabTest, TheLastDirectorKeepsItsRoleAndCannotBeDeactivated) {
    openUsers();
    // Demoting the only directeur (here the signed-in one) is refused.
    UserFormDialog* dialog = openEdit(QStringLiteral("directeur"));
    ASSERT_NE(dialog, nullptr);
    chooseRole(dialog, UserRole::secretaire);
    click(dialog, "userFormSave");
    ASSERT_TRUE(dialog->errorBox().message().has_value());
    // Only part of the message is checked, so the rest of its wording may change.
    EXPECT_TRUE(dialog->errorBox().message()->contains(QStringLiteral("seul directeur actif")));
    EXPECT_FALSE(dialog->isFinished());
    click(dialog, "userFormCancel");
    EXPECT_EQ(stored(QStringLiteral("directeur"))->role, UserRole::directeur);

    // With a second directeur the first may step down; the second, now the only one, cannot be deactivated.
    dialog = openEdit(QStringLiteral("comptable"));
    // Promoting comptable makes two directeurs, so the first may then step down.
    chooseRole(dialog, UserRole::directeur);
    Ending ending = endingOf(dialog);
    click(dialog, "userFormSave");
    ASSERT_TRUE(ending->has_value());
    dialog = openEdit(QStringLiteral("directeur"));
    // After this save comptable is the only active directeur.
    chooseRole(dialog, UserRole::secretaire);
    ending = endingOf(dialog);
    click(dialog, "userFormSave");
    ASSERT_TRUE(ending->has_value());
    settle();
    QTest::mouseClick(row(QStringLiteral("comptable"))->deactivateButton(), Qt::LeftButton);
    settle();
    // The refusal comes before any question: no ConfirmDialog is shown and the reason goes to the
    // message bar instead.
    EXPECT_EQ(shownDialog<ConfirmDialog>(), nullptr);
    EXPECT_TRUE(bar().contains(QStringLiteral("seul directeur actif")));
    EXPECT_TRUE(stored(QStringLiteral("comptable")).has_value());
}

}  // namespace
}  // namespace tav
