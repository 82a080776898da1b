/*
 * Tests the staff member form. The static check() and offeredAccounts() rules are called directly.
 * Everything else goes through the dialog, opened by open() over the fixture window with a
 * callback that stores its DialogResult in answer. Helpers type into fields and pick combo entries
 * by object name, press the save button and read the red error box. An empty answer means the form
 * is still open, and saved data is read back from the teacher repository.
 */
#include "presentation/screens/staff/staff_fixture.h"

#include "presentation/screens/staff/teacher_form_dialog.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tav {
namespace {

using testing::settle;
using testing::StaffTest;

// Fixture for driving the dialog: it opens the form, fills and picks fields by object name,
// submits, and reads the error message and the accounts offered.
class TeacherFormTest : public StaffTest {
protected:
    // Opens the form over the window; `answer` gets what it closes with.
    TeacherFormDialog* open(const std::optional<TeacherModel>& edited = std::nullopt) {
        auto* form = new TeacherFormDialog(*container, edited, window.centralWidget());
        // The callback runs only when the form closes, so answer stays empty while the form is
        // still open.
        form->openFor(window.centralWidget(), [this](const DialogResult& result) { answer = result; });
        settle();
        return form;
    }
    static QLineEdit* edit(TeacherFormDialog* form, const char* name) {
        return form->findChild<InputField*>(QString::fromLatin1(name))->lineEdit();
    }
    // Clears the field before typing, so each call replaces the text rather than adding to it.
    static void type(TeacherFormDialog* form, const char* name, const QString& text) {
        QLineEdit* line = edit(form, name);
        line->clear();
        testing::typeKeys(line, text);
    }
    // Emits activated directly instead of opening the combo's popup, then settles so dependent
    // fields update.
    static void pick(TeacherFormDialog* form, const char* combo, int index) {
        emit form->findChild<ChoiceCombo*>(QString::fromLatin1(combo))->activated(index);
        settle();
    }
    static QString errorOf(TeacherFormDialog* form) {
        // Returns an empty string when the box holds no message.
        return form->findChild<ErrorBox*>("formError")->message().value_or(QString());
    }
    static void submit(TeacherFormDialog* form) {
        QTest::mouseClick(form->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
        settle();
    }
    // Collects the data of each combo entry. The empty first id is the "Aucun compte rattaché"
    // entry.
    QStringList offeredIds(TeacherFormDialog* form) {
        QStringList ids;
        ChoiceCombo* users = form->userCombo();
        for (int i = 0; i < users->count(); ++i) ids << users->itemData(i).toString();
        return ids;
    }

    std::optional<DialogResult> answer;
};

// Both values are trimmed before checking. A blank name fails first, then a phone that is neither
// 9 digits nor the 12-digit number starting with 221, as in " 221771234567 ".
TEST(TeacherFormCheck, TheNameRuleComesBeforeThePhoneRule) {
    struct Case {
        const char* lastName;
        const char* phone;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"", "771234567", QStringLiteral("Le nom est requis")},
        {"   ", "12", QStringLiteral("Le nom est requis")},  // both wrong: the name first
        {"Diallo", "77123456", QStringLiteral("Numéro de téléphone invalide")},
        {"Diallo", "  7712345  ", QStringLiteral("Numéro de téléphone invalide")},
        {"Diallo", "771234567", std::nullopt},  // exactly 9
        {" Diallo ", " 221771234567 ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeacherFormDialog::check(QString::fromUtf8(c.lastName), QString::fromUtf8(c.phone)), c.message)
            << c.lastName << " / " << c.phone;
}

// An account linked to another member is dropped. The account of the member being edited is kept,
// so ens_2 still sees usr_b, and the input order is preserved.
TEST(TeacherFormOffer, AccountsHeldByAnotherMemberAreLeftOut) {
    std::vector<UserModel> users(3);
    users[0].id = "usr_a";
    users[1].id = "usr_b";
    users[2].id = "usr_c";
    const std::vector<std::pair<QString, QString>> links{{"usr_a", "ens_1"}, {"usr_b", "ens_2"}};
    const auto ids = [](const std::vector<UserModel>& offered) {
        QStringList out;
        for (const UserModel& u : offered) out << u.id;
        return out;
    };
    EXPECT_EQ(ids(TeacherFormDialog::offeredAccounts(users, links, "ens_new")), QStringList{"usr_c"});
    EXPECT_EQ(ids(TeacherFormDialog::offeredAccounts(users, links, "ens_2")), (QStringList{"usr_b", "usr_c"}));
}

// A new member opens with default values, the focus in the first name and an empty cost line.
// Cancelling closes the form with a cancelled result.
TEST_F(TeacherFormTest, ANewMemberOpensWithTheDefaults) {
    TeacherFormDialog* form = open();
    EXPECT_EQ(form->title(), "Nouveau membre");
    EXPECT_EQ(form->findChild<QPushButton*>("saveButton")->text(), "Créer");
    EXPECT_EQ(form->findChild<ChoiceCombo*>("genderCombo")->currentText(), "Masculin");
    EXPECT_EQ(form->findChild<ChoiceCombo*>("roleCombo")->currentText(), "Enseignant");
    EXPECT_EQ(form->findChild<ChoiceCombo*>("contractCombo")->currentText(), "Permanent");
    EXPECT_EQ(edit(form, "salaryField")->text(), "0");
    EXPECT_EQ(form->findChild<DateField*>("hiredAtField")->shownText(), "Non précisée");
    // The hire date starts as "Non précisée", and 1 January 1990 is the earliest date the field
    // can pick.
    EXPECT_EQ(form->findChild<DateField*>("hiredAtField")->first(), QDate(1990, 1, 1));
    EXPECT_FALSE(form->userCombo()->value().isValid());
    EXPECT_EQ(form->userCombo()->currentText(), "Aucun compte rattaché");
    EXPECT_EQ(form->findChild<QLabel*>("annualCostLine")->text(), "Coût annuel sur 9 mois : 0 FCFA");
    EXPECT_TRUE(edit(form, "firstNameField")->hasFocus());
    form->cancel();
    settle();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isCancelled());
}

// The annual cost is the monthly pay times 9: 150000 x 9 = 1 350 000. A vacataire is paid by the
// hour, so its cost line is hidden. A stagiaire shows the monthly line again with the same amount.
TEST_F(TeacherFormTest, TheHourlyRateHidesTheNineMonthCost) {
    TeacherFormDialog* form = open();
    type(form, "salaryField", "150000");
    auto* cost = form->findChild<QLabel*>("annualCostLine");
    EXPECT_EQ(cost->text(), "Coût annuel sur 9 mois : 1 350 000 FCFA");
    auto* pay = form->findChild<InputField*>("salaryField");
    EXPECT_EQ(pay->labelWidget()->text(), "Salaire mensuel (FCFA)");

    pick(form, "contractCombo", ContractTypeX::index(ContractType::vacataire));
    EXPECT_EQ(pay->labelWidget()->text(), "Tarif horaire (FCFA)");
    EXPECT_FALSE(cost->isVisible());
    pick(form, "contractCombo", ContractTypeX::index(ContractType::stagiaire));
    EXPECT_EQ(pay->labelWidget()->text(), "Salaire mensuel (FCFA)");
    EXPECT_TRUE(cost->isVisible());
    EXPECT_EQ(cost->text(), "Coût annuel sur 9 mois : 1 350 000 FCFA");

    // The "a" is dropped, leaving only the digits 125.
    type(form, "salaryField", "12a5");  // digits only
    EXPECT_EQ(edit(form, "salaryField")->text(), "125");
    type(form, "salaryField", "5");
    QTest::keyClick(edit(form, "salaryField"), Qt::Key_Backspace);  // an empty pay counts 0
    EXPECT_EQ(cost->text(), "Coût annuel sur 9 mois : 0 FCFA");
}

// Each failed rule shows its message and writes nothing. The form stays open and the repository
// remains empty.
TEST_F(TeacherFormTest, RulesShowInTheRedBoxAndWriteNothing) {
    TeacherFormDialog* form = open();
    type(form, "lastNameField", "   ");
    type(form, "phoneField", "1");
    submit(form);
    EXPECT_EQ(errorOf(form), "Le nom est requis");
    type(form, "lastNameField", "Diallo");
    type(form, "phoneField", "77123456");
    submit(form);
    EXPECT_EQ(errorOf(form), "Numéro de téléphone invalide");
    EXPECT_FALSE(answer);
    EXPECT_TRUE(container->read(teacherRepositoryProvider).getAll().empty());
}

// The new record gets an "ens_" id, and a successful save answers true. Trimmed text is stored,
// while blank or untouched optional fields are stored as nothing, not as empty strings.
TEST_F(TeacherFormTest, SavingTrimsAndStoresBlankOptionsAsNothing) {
    TeacherFormDialog* form = open();
    type(form, "firstNameField", "  Aminata ");
    type(form, "lastNameField", " Diallo  ");
    type(form, "phoneField", "771234567");
    type(form, "emailField", "   ");
    type(form, "specialityField", " Mathématiques ");
    edit(form, "salaryField")->clear();
    pick(form, "genderCombo", GenderX::index(Gender::f));
    pick(form, "roleCombo", StaffRoleX::index(StaffRole::direction));
    submit(form);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->valueAs<bool>(), true);

    const auto staff = container->read(teacherRepositoryProvider).getAll();
    ASSERT_EQ(staff.size(), 1u);
    const TeacherModel& saved = staff[0];
    EXPECT_TRUE(saved.id.startsWith("ens_"));
    EXPECT_EQ(saved.firstName, "Aminata");
    EXPECT_EQ(saved.lastName, "Diallo");
    EXPECT_EQ(saved.gender, Gender::f);
    EXPECT_EQ(saved.role, StaffRole::direction);
    EXPECT_EQ(saved.email, std::nullopt);
    EXPECT_EQ(saved.phone2, std::nullopt);
    EXPECT_EQ(saved.speciality, "Mathématiques");
    EXPECT_EQ(saved.salary, 0);  // an empty pay
    EXPECT_EQ(saved.hiredAt, std::nullopt);
    EXPECT_EQ(saved.userId, std::nullopt);
    EXPECT_TRUE(saved.isActive);
}

// Saving an edit changes the typed phone but keeps the withdrawn flag, createdAt and hiredAt. The
// hire date shows as day/month/year.
TEST_F(TeacherFormTest, EditingKeepsIdentityAndTheWithdrawnFlag) {
    TeacherModel old = member("ens_1", "Moussa", "Ndiaye");
    old.isActive = false;
    old.hiredAt = QDate(2019, 10, 1).startOfDay();
    store(old);
    TeacherFormDialog* form = open(old);
    EXPECT_EQ(form->title(), "Modifier la fiche");
    EXPECT_EQ(form->findChild<QPushButton*>("saveButton")->text(), "Enregistrer");
    EXPECT_EQ(form->findChild<DateField*>("hiredAtField")->shownText(), "01/10/2019");
    type(form, "phoneField", "781112233");
    submit(form);
    const auto saved = stored("ens_1");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->phone, "781112233");
    EXPECT_FALSE(saved->isActive);
    EXPECT_EQ(saved->createdAt, old.createdAt);
    EXPECT_EQ(saved->hiredAt, old.hiredAt);
}

// ens_1 holds usr_enseignant and the withdrawn ens_2 still holds usr_comptable, so a new member is
// offered neither. Entries read as the full name, two spaces and the username in brackets.
TEST_F(TeacherFormTest, TheAccountOfferLeavesOutAccountsOfOtherMembers) {
    TeacherModel linked = member("ens_1", "Moussa", "Ndiaye");
    linked.userId = QStringLiteral("usr_enseignant");
    store(linked);
    TeacherModel gone = member("ens_2", "Awa", "Ba");
    gone.userId = QStringLiteral("usr_comptable");
    store(gone);
    container->read(teacherRepositoryProvider).deactivate("ens_2");  // withdrawn, still holding the account

    TeacherFormDialog* fresh = open();
    EXPECT_EQ(offeredIds(fresh), (QStringList{"", "usr_secretaire", "usr_directeur"}));
    EXPECT_EQ(fresh->userCombo()->itemText(1), "Fatou Diop  (secretaire)");
    fresh->cancel();
    settle();

    // Editing ens_1 adds its own account back to the list and selects it.
    TeacherFormDialog* own = open(linked);
    EXPECT_EQ(offeredIds(own), (QStringList{"", "usr_secretaire", "usr_enseignant", "usr_directeur"}));
    EXPECT_EQ(own->userCombo()->currentText(), "Moussa Ndiaye  (enseignant)");
    own->cancel();
    settle();

    // An account taken by another member while the form was open is refused on save.
    answer.reset();
    TeacherFormDialog* form = open();
    type(form, "lastNameField", "Sagna");
    type(form, "phoneField", "776543210");
    pick(form, "userCombo", form->userCombo()->indexOfValue(QStringLiteral("usr_secretaire")));
    // ens_3 takes usr_secretaire after the form offered it. Saving then fails with the error, the
    // form stays open and the save button is usable again.
    TeacherModel quicker = member("ens_3", "Ali", "Sy");
    quicker.userId = QStringLiteral("usr_secretaire");
    store(quicker);
    submit(form);
    EXPECT_EQ(errorOf(form), "Erreur : ce compte est déjà rattaché à un autre membre du personnel");
    EXPECT_FALSE(answer);
    EXPECT_TRUE(form->findChild<QPushButton*>("saveButton")->isEnabled());
}

TEST_F(TeacherFormTest, AnInactiveLinkedAccountShowsTheHintButStaysLinked) {
    TeacherModel linked = member("ens_1", "Moussa", "Ndiaye");
    linked.userId = QStringLiteral("usr_left");  // an account that is no longer listed
    store(linked);
    // usr_left is not among the accounts offered, so no entry is selected and the placeholder
    // shows. Saving still keeps the stored userId.
    TeacherFormDialog* form = open(linked);
    EXPECT_EQ(form->userCombo()->currentIndex(), -1);  // the hint shows
    EXPECT_EQ(form->userCombo()->placeholderText(), "Aucun compte rattaché");
    submit(form);
    EXPECT_EQ(stored("ens_1")->userId, "usr_left");
}

}  // namespace
}  // namespace tav
