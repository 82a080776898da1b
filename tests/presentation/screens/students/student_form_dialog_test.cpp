// The enrolment wizard driven by its controls' names: its checks in their order, choosing a guardian found
// by phone, the fee box's arithmetic, what a new pupil gets and what an edit keeps.
#include "presentation/screens/students/student_form_dialog.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "presentation/screens/students/fee_box.h"
#include "presentation/screens/students/guardian_list.h"
#include "presentation/screens/students/guardian_step.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/search_field.h"
#include "students_world.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace tav::testing {
namespace {

// Every test signs in as secretaire, with two classes made when the fixture is built: CM2 A at 25
// 000 and 15 000 FCFA, and CI Essai at 1 and 1, small enough to show rounding.
class StudentFormTest : public StudentsWorld {
protected:
    void SetUp() override {
        StudentsWorld::SetUp();
        show(new QWidget);
        signIn(UserRole::secretaire);
    }

    // Opens the wizard for a new pupil when pupil is empty, or to edit it, offering both fixture
    // classes unless a list is given; the result is reset first so each form's answer is its own.
    StudentFormDialog* openForm(const std::optional<StudentModel>& pupil = std::nullopt,
                                std::vector<ClassModel> classes = {}) {
        if (classes.empty()) classes = {m_cm2, m_tiny};
        auto* form = new StudentFormDialog(container(), pupil, kSchoolYear, classes, m_window.centralWidget());
        m_result.reset();
        form->openFor(m_window.centralWidget(), [this](const DialogResult& result) { m_result = result; });
        settle();
        return form;
    }

    // Presses the wizard's next button; on the last step this saves.
    static void next(StudentFormDialog* form) {
        form->nextButton()->click();
        settle();
    }
    // Clicks the card of the guardian with that id in the shown list, 4 px above the card's
    // centre; a missing id fails the assertion.
    static void chooseGuardian(StudentFormDialog* form, const QString& id) {
        auto* list = child<GuardianList>(form, QStringLiteral("guardianList"));
        int row = -1;
        for (size_t i = 0; i < list->guardians().size(); ++i)
            if (list->guardians()[i].id == id) row = int(i);
        ASSERT_GE(row, 0) << id.toStdString();
        const QRect card = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.center() - QPoint(0, 4));
        settle();
    }
    // Fills the new guardian, the pupil's names and the class, then saves.
    void enrolWithNewGuardian(StudentFormDialog* form) {
        child<QPushButton>(form, QStringLiteral("guardianCreate"))->click();
        typeIn(form, QStringLiteral("guardianFirstName"), QStringLiteral("Ousmane"));
        typeIn(form, QStringLiteral("guardianLastName"), QStringLiteral("Sow"));
        typeIn(form, QStringLiteral("guardianPhone"), QStringLiteral("776543210"));
        // The email is left blank, so no email must be stored; the first name below has spaces to
        // be trimmed.
        typeIn(form, QStringLiteral("guardianEmail"), QStringLiteral("  "));
        next(form);
        typeIn(form, QStringLiteral("identityFirstName"), QStringLiteral(" Khady "));
        typeIn(form, QStringLiteral("identityLastName"), QStringLiteral("Sow"));
        next(form);
        // Index 1 is CM2 A, the first class given to the form.
        pick(child<ChoiceCombo>(form, QStringLiteral("schoolingClass")), 1);
        next(form);
    }
    // Read straight from the database, to see what a save stored.
    std::vector<ParentModel> parents() { return ParentRepository(m_db).getAll(); }
    std::vector<StudentModel> pupils() { return StudentRepository(m_db).getAll(kSchoolYear); }

    // Registration 25 000 and monthly 15 000, as the fee test reads them, at level CM2.
    ClassModel m_cm2 =
        addClass(QStringLiteral("cls_cm2"), QStringLiteral("CM2 A"), 25000, 15000, QStringLiteral("CM2"));
    // One franc each, so a 50 % discount shows how half a franc rounds.
    ClassModel m_tiny = addClass(QStringLiteral("cls_tiny"), QStringLiteral("CI Essai"), 1, 1, QStringLiteral("CI"));
    // Set by the form's answer; empty while the form stays open.
    std::optional<DialogResult> m_result;
};

// One check of the wizard: how to fill the dialog, the step checked and the message expected (none: passes).
struct CheckCase {
    const char* what;
    // 0 is the guardian step, 1 the pupil's identity, 2 the schooling, as the step lines and
    // fields show.
    int step;
    std::function<void(StudentFormDialog*)> fill;
    // std::nullopt when validateStep must let the step pass.
    std::optional<QString> message;
};

// Each case opens a fresh form, jumps to its step, fills it and compares validateStep's message;
// the cases show the order of checks: guardian names before the phone, the class before the
// discount.
TEST_F(StudentFormTest, ChecksRunInTheirOrderWithTheirTexts) {
    addParent(QStringLiteral("par_1"), QStringLiteral("Mamadou"), QStringLiteral("Diop"), QStringLiteral("771234567"));
    const QString guardianNames = QStringLiteral("Prénom et nom du tuteur requis");
    const QString pupilNames = QStringLiteral("Prénom et nom de l'élève requis");
    // Switches the first step to creating a guardian and types its three fields.
    auto newGuardian = [](const QString& first, const QString& last, const QString& phone) {
        return [=](StudentFormDialog* form) {
            child<QPushButton>(form, QStringLiteral("guardianCreate"))->click();
            typeIn(form, QStringLiteral("guardianFirstName"), first);
            typeIn(form, QStringLiteral("guardianLastName"), last);
            typeIn(form, QStringLiteral("guardianPhone"), phone);
        };
    };
    auto names = [](const QString& first, const QString& last) {
        return [=](StudentFormDialog* form) {
            typeIn(form, QStringLiteral("identityFirstName"), first);
            typeIn(form, QStringLiteral("identityLastName"), last);
        };
    };
    // Index 0 leaves the class unchosen.
    auto schooling = [](int classIndex, const QString& discount) {
        return [=](StudentFormDialog* form) {
            if (classIndex > 0) pick(child<ChoiceCombo>(form, QStringLiteral("schoolingClass")), classIndex);
            typeIn(form, QStringLiteral("schoolingDiscount"), discount);
        };
    };
    // Blank names count as missing; a phone needs 9 digits, 8 is refused; a discount may go from 0
    // to 100 inclusive or be left empty.
    const std::vector<CheckCase> cases{
        {"nothing chosen", 0, [](StudentFormDialog*) {}, QStringLiteral("Sélectionnez un tuteur ou créez-en un")},
        {"guardian chosen", 0, [](StudentFormDialog* f) { chooseGuardian(f, QStringLiteral("par_1")); }, std::nullopt},
        {"new guardian, nothing typed", 0, newGuardian({}, {}, {}), guardianNames},
        {"new guardian, blank first name", 0, newGuardian(QStringLiteral("  "), QStringLiteral("Sow"), {}),
         guardianNames},
        {"new guardian, no last name", 0, newGuardian(QStringLiteral("Awa"), {}, QStringLiteral("771234567")),
         guardianNames},
        {"names before phone", 0, newGuardian({}, {}, QStringLiteral("12")), guardianNames},
        {"8-digit phone", 0, newGuardian(QStringLiteral("Awa"), QStringLiteral("Sow"), QStringLiteral("77123456")),
         QStringLiteral("Numéro de téléphone invalide")},
        {"9-digit phone", 0, newGuardian(QStringLiteral("Awa"), QStringLiteral("Sow"), QStringLiteral("771234567")),
         std::nullopt},
        {"pupil without names", 1, names({}, {}), pupilNames},
        {"pupil without last name", 1, names(QStringLiteral("Awa"), QStringLiteral("   ")), pupilNames},
        {"pupil named", 1, names(QStringLiteral("Awa"), QStringLiteral("Diop")), std::nullopt},
        {"no class, even with a wrong discount", 2, schooling(0, QStringLiteral("101")),
         QStringLiteral("Choisissez une classe")},
        {"discount 101", 2, schooling(1, QStringLiteral("101")), QStringLiteral("La remise doit être entre 0 et 100")},
        {"discount 100", 2, schooling(1, QStringLiteral("100")), std::nullopt},
        {"empty discount", 2, schooling(1, QString()), std::nullopt},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        StudentFormDialog* form = openForm();
        // setCurrentStep goes straight to the step, and validateStep judges only that step, so a
        // case need not fill the earlier ones.
        form->setCurrentStep(c.step);
        c.fill(form);
        EXPECT_EQ(form->validateStep(c.step), c.message);
        // Each form is cancelled and settled before the next case opens one.
        form->cancel();
        settle();
    }
}

// A refused next keeps step 0 with its message; entries survive going back a step and switching
// the guardian mode.
TEST_F(StudentFormTest, ARefusedStepStaysWithItsMessageAndGoingBackKeepsEveryEntry) {
    StudentFormDialog* form = openForm();
    // The step line reads Étape n sur 3, followed by the step's name.
    EXPECT_EQ(form->stepLine(), QStringLiteral("Étape 1 sur 3  •  Tuteur légal"));
    EXPECT_TRUE(child<QLabel>(form, QStringLiteral("guardianEmpty"))->isVisible());  // no guardian yet
    EXPECT_EQ(child<QLabel>(form, QStringLiteral("guardianEmpty"))->text(), QStringLiteral("Aucun tuteur enregistré"));
    next(form);
    EXPECT_EQ(form->currentStep(), 0);
    EXPECT_EQ(messageBarText(form), QStringLiteral("Sélectionnez un tuteur ou créez-en un"));

    child<QPushButton>(form, QStringLiteral("guardianCreate"))->click();
    typeIn(form, QStringLiteral("guardianPhone"), QStringLiteral("77a12b 3"));  // only digits get in
    // Letters and the space are dropped as they are typed: 77a12b 3 becomes 77123.
    EXPECT_EQ(child<InputField>(form, QStringLiteral("guardianPhone"))->text(), QStringLiteral("77123"));
    typeIn(form, QStringLiteral("guardianFirstName"), QStringLiteral("Ousmane"));
    typeIn(form, QStringLiteral("guardianLastName"), QStringLiteral("Sow"));
    typeIn(form, QStringLiteral("guardianPhone"), QStringLiteral("776543210"));
    next(form);
    EXPECT_EQ(form->stepLine(), QStringLiteral("Étape 2 sur 3  •  État civil de l'élève"));
    typeIn(form, QStringLiteral("identityFirstName"), QStringLiteral("Khady"));
    // Back from step 1 returns to step 0 with the new guardian's fields as typed.
    form->backButton()->click();
    EXPECT_EQ(form->currentStep(), 0);
    EXPECT_EQ(child<InputField>(form, QStringLiteral("guardianFirstName"))->text(), QStringLiteral("Ousmane"));
    // Back in search mode and again in the new-guardian mode: what was typed is still there.
    child<QPushButton>(form, QStringLiteral("guardianBack"))->click();
    child<QPushButton>(form, QStringLiteral("guardianCreate"))->click();
    EXPECT_EQ(child<InputField>(form, QStringLiteral("guardianPhone"))->text(), QStringLiteral("776543210"));
    next(form);
    EXPECT_EQ(child<InputField>(form, QStringLiteral("identityFirstName"))->text(), QStringLiteral("Khady"));
}

// Searching by phone narrows the cards, and the existing guardian chosen gets a second pupil with
// no new guardian written.
TEST_F(StudentFormTest, AGuardianFoundByPhoneIsReusedForABrother) {
    addParent(QStringLiteral("par_1"), QStringLiteral("Mamadou"), QStringLiteral("Diop"), QStringLiteral("771234567"));
    addParent(QStringLiteral("par_2"), QStringLiteral("Awa"), QStringLiteral("Ndiaye"), QStringLiteral("705550000"),
              ParentRelationship::mere);
    addPupil(QStringLiteral("elv_1"), QStringLiteral("Awa"), QStringLiteral("Diop"), QStringLiteral("ELV-2026-0001"),
             QStringLiteral("cls_cm2"), QStringLiteral("par_1"));
    StudentFormDialog* form = openForm();
    auto* list = child<GuardianList>(form, QStringLiteral("guardianList"));
    EXPECT_EQ(list->guardians().size(), 2u);  // a new pupil starts with every guardian

    auto* search = child<SearchField>(form, QStringLiteral("guardianSearch"));
    search->setFocus();
    // 7055 matches only par_2's number, 705550000.
    QTest::keyClicks(search, QStringLiteral("7055"));
    settle();
    ASSERT_EQ(list->guardians().size(), 1u);
    // detailLine gives the relationship, then the phone, joined by a bullet.
    EXPECT_EQ(GuardianList::detailLine(list->guardians()[0]), QStringLiteral("Mère  •  705550000"));
    search->clear();
    // 12345 is found inside 771234567, not at its start, so the search matches anywhere in the
    // number.
    QTest::keyClicks(search, QStringLiteral("12345"));
    settle();
    ASSERT_EQ(list->guardians().size(), 1u);
    chooseGuardian(form, QStringLiteral("par_1"));
    chooseGuardian(form, QStringLiteral("par_1"));  // a second tap keeps it
    EXPECT_EQ(form->guardianStep()->selected()->id, QStringLiteral("par_1"));
    next(form);
    typeIn(form, QStringLiteral("identityFirstName"), QStringLiteral("Modou"));
    typeIn(form, QStringLiteral("identityLastName"), QStringLiteral("Diop"));
    child<QCheckBox>(form, QStringLiteral("identityRepeating"))->setChecked(true);
    next(form);
    pick(child<ChoiceCombo>(form, QStringLiteral("schoolingClass")), 1);
    next(form);

    ASSERT_TRUE(m_result && m_result->valueAs<bool>() == true);
    EXPECT_EQ(parents().size(), 2u);  // no new family
    // Both the stored Awa and the new Modou now belong to par_1.
    const auto brothers = StudentRepository(m_db).getByParent(QStringLiteral("par_1"));
    ASSERT_EQ(brothers.size(), 2u);
    // The brother is found by his first name, so nothing rests on the order getByParent returns.
    const auto modou = std::find_if(brothers.begin(), brothers.end(), [](auto& s) { return s.firstName == "Modou"; });
    ASSERT_NE(modou, brothers.end());
    EXPECT_TRUE(modou->isRepeating);
    EXPECT_EQ(modou->classId, std::optional<QString>(QStringLiteral("cls_cm2")));
    // The year already has ELV-2026-0001, so the brother gets the next number, 0002.
    EXPECT_EQ(modou->matricule, QStringLiteral("ELV-2026-0002"));
}

// What a fresh enrolment stores besides what was typed: defaults for the pupil, and a guardian
// made in the same save.
TEST_F(StudentFormTest, ANewPupilGetsTheYearsMatriculeAndShareItsNumberWithItsNewGuardian) {
    StudentFormDialog* form = openForm();
    enrolWithNewGuardian(form);
    ASSERT_TRUE(m_result && m_result->hasValue());
    ASSERT_EQ(parents().size(), 1u);
    ASSERT_EQ(pupils().size(), 1u);
    const ParentModel guardian = parents()[0];
    const StudentModel pupil = pupils()[0];
    // The first matricule of the year, since the year has no pupil yet.
    EXPECT_EQ(pupil.matricule, QStringLiteral("ELV-2026-0001"));
    EXPECT_EQ(pupil.nationality, QStringLiteral("Sénégalaise"));
    EXPECT_EQ(pupil.firstName, QStringLiteral("Khady"));  // trimmed
    EXPECT_EQ(pupil.parentId, std::optional<QString>(guardian.id));
    // Status inscrit, no scholarship and no birth date: the defaults when the form leaves them
    // untouched.
    EXPECT_EQ(pupil.status, StudentStatus::inscrit);
    EXPECT_EQ(pupil.scholarshipPercent, 0);
    EXPECT_FALSE(pupil.birthDate.has_value());
    EXPECT_EQ(pupil.academicYear, kSchoolYear);
    EXPECT_TRUE(guardian.id.startsWith(QStringLiteral("par_")));
    EXPECT_EQ(guardian.id.mid(4), pupil.id.mid(4));  // "par_" and "elv_" with one number
    // No relationship was chosen, so the new guardian is stored as pere.
    EXPECT_EQ(guardian.relationship, ParentRelationship::pere);
    EXPECT_EQ(guardian.email, std::nullopt);  // blank: none
    // Both records carry one creation time, and the enrolment date is that same time.
    EXPECT_EQ(pupil.createdAt, guardian.createdAt);
    EXPECT_EQ(pupil.enrollmentDate, pupil.createdAt);
}

// 160 000 is 25 000 plus nine months of 15 000; at 10 % the lines become 22 500 and 13 500, and
// the total 144 000 = 22 500 + 9 × 13 500.
TEST_F(StudentFormTest, FeeBoxAppliesTheDiscountToEachLineAndToTheYearTotal) {
    StudentFormDialog* form = openForm();
    form->setCurrentStep(2);
    auto* fees = child<FeeBox>(form, QStringLiteral("feeBox"));
    EXPECT_FALSE(fees->isVisibleTo(form));  // no class, no fees
    auto text = [&](const char* name) { return child<QLabel>(fees, QString::fromLatin1(name))->text(); };

    pick(child<ChoiceCombo>(form, QStringLiteral("schoolingClass")), 1);
    // The combo shows the class name and its level in parentheses.
    EXPECT_EQ(child<ChoiceCombo>(form, QStringLiteral("schoolingClass"))->currentText(),
              QStringLiteral("CM2 A  (CM2)"));
    EXPECT_TRUE(fees->isVisibleTo(form));
    EXPECT_EQ(text("feeTotal"), QStringLiteral("160 000 FCFA"));
    // With no discount the note stays hidden.
    EXPECT_FALSE(child<QLabel>(fees, QStringLiteral("feeNote"))->isVisibleTo(form));
    typeIn(form, QStringLiteral("schoolingDiscount"), QStringLiteral("10"));
    EXPECT_EQ(text("feeRegistration"), QStringLiteral("22 500 FCFA"));
    EXPECT_EQ(text("feeMonthly"), QStringLiteral("13 500 FCFA"));
    EXPECT_EQ(text("feeTotal"), QStringLiteral("144 000 FCFA"));
    EXPECT_EQ(text("feeNote"), QStringLiteral("Remise de 10 % appliquée"));
    EXPECT_TRUE(child<QLabel>(fees, QStringLiteral("feeNote"))->isVisibleTo(form));
    typeIn(form, QStringLiteral("schoolingDiscount"), QStringLiteral("100"));
    // At 100 % every amount is 0.
    EXPECT_EQ(text("feeTotal"), QStringLiteral("0 FCFA"));
    EXPECT_EQ(text("feeRegistration"), QStringLiteral("0 FCFA"));

    // 1 and 1 at 50 %: each line rounds its half up, the total halves the undiscounted 10.
    pick(child<ChoiceCombo>(form, QStringLiteral("schoolingClass")), 2);
    typeIn(form, QStringLiteral("schoolingDiscount"), QStringLiteral("50"));
    EXPECT_EQ(text("feeRegistration"), QStringLiteral("1 FCFA"));
    EXPECT_EQ(text("feeMonthly"), QStringLiteral("1 FCFA"));
    EXPECT_EQ(text("feeTotal"), QStringLiteral("5 FCFA"));

    typeIn(form, QStringLiteral("schoolingDiscount"), QStringLiteral("101"));  // refused when saving: no fee below 0
    EXPECT_EQ(text("feeRegistration"), QStringLiteral("0 FCFA"));
    EXPECT_EQ(text("feeTotal"), QStringLiteral("0 FCFA"));
    // The note shows the range error instead of the discount applied.
    EXPECT_EQ(text("feeNote"), QStringLiteral("La remise doit être entre 0 et 100"));
    typeIn(form, QStringLiteral("schoolingDiscount"), QStringLiteral("1234"));  // three digits at most
    EXPECT_EQ(child<InputField>(form, QStringLiteral("schoolingDiscount"))->text(), QStringLiteral("123"));
    // applyRemise is also checked directly: 25 000 less 10 % is 22 500.
    EXPECT_EQ(FeeBox::applyRemise(25000, 10), 22500);
    EXPECT_EQ(FeeBox::applyRemise(15, 50), 8);  // 7.5 rounds away from zero
}

// An edit shows and saves only the wizard's fields; every other stored field, set here and saved
// before the form opens, must come back unchanged.
TEST_F(StudentFormTest, AnEditKeepsEveryFieldTheWizardDoesNotShow) {
    addParent(QStringLiteral("par_1"), QStringLiteral("Mamadou"), QStringLiteral("Diop"), QStringLiteral("771234567"));
    addParent(QStringLiteral("par_2"), QStringLiteral("Awa"), QStringLiteral("Ndiaye"), QStringLiteral("705550000"));
    StudentModel stored =
        addPupil(QStringLiteral("elv_7"), QStringLiteral("Awa"), QStringLiteral("Diop"),
                 QStringLiteral("ELV-2026-0042"), QStringLiteral("cls_cm2"), QStringLiteral("par_1"), Gender::f);
    stored.nationality = QStringLiteral("Malienne");
    stored.parent2Id = QStringLiteral("par_2");
    stored.photo = QStringLiteral("photos/awa.jpg");
    stored.birthDate = moment(1987, 6, 2);  // before the picker's first day: kept as it is
    stored.birthPlace = QStringLiteral("Bamako");
    stored.scholarshipPercent = 25;
    stored.medicalNotes = QStringLiteral("Asthme");
    stored.status = StudentStatus::suspendu;
    savePupil(stored);

    StudentFormDialog* form = openForm(stored);
    EXPECT_EQ(form->title(), QStringLiteral("Modifier l'élève"));
    // The guardian is chosen and no search runs until the user types: the chosen guardian is the one card.
    EXPECT_TRUE(form->guardianStep()->results().empty());
    EXPECT_EQ(form->guardianStep()->selected()->id, QStringLiteral("par_1"));
    const auto& cards = child<GuardianList>(form, QStringLiteral("guardianList"))->guardians();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].id, QStringLiteral("par_1"));
    EXPECT_FALSE(child<QLabel>(form, QStringLiteral("guardianEmpty"))->isVisible());
    next(form);
    ASSERT_EQ(form->currentStep(), 1);
    EXPECT_EQ(child<InputField>(form, QStringLiteral("identityFirstName"))->text(), QStringLiteral("Awa"));
    typeIn(form, QStringLiteral("identityFirstName"), QStringLiteral("Awa Marie"));
    next(form);
    // The stored 25 % scholarship appears as the discount and the suspended status as Suspendu, so
    // saving writes back what was there.
    EXPECT_EQ(child<InputField>(form, QStringLiteral("schoolingDiscount"))->text(), QStringLiteral("25"));
    EXPECT_EQ(child<ChoiceCombo>(form, QStringLiteral("schoolingStatus"))->currentText(), QStringLiteral("Suspendu"));
    next(form);

    ASSERT_TRUE(m_result && m_result->hasValue());
    const auto saved = StudentRepository(m_db).getById(QStringLiteral("elv_7"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->firstName, QStringLiteral("Awa Marie"));
    StudentModel expected = stored;
    expected.firstName = QStringLiteral("Awa Marie");
    EXPECT_EQ(*saved, expected);  // nationality, second guardian, photo, birth date, matricule... all kept
    EXPECT_EQ(parents().size(), 2u);
}

// Creating a guardian while editing clears the chosen one; the save links the pupil to the new
// guardian, leaves par_1 stored and keeps the matricule.
TEST_F(StudentFormTest, EditingWithANewGuardianLinksThePupilAndKeepsTheFormerOne) {
    addParent(QStringLiteral("par_1"), QStringLiteral("Mamadou"), QStringLiteral("Diop"), QStringLiteral("771234567"));
    const StudentModel stored =
        addPupil(QStringLiteral("elv_7"), QStringLiteral("Awa"), QStringLiteral("Diop"),
                 QStringLiteral("ELV-2026-0042"), QStringLiteral("cls_cm2"), QStringLiteral("par_1"));
    StudentFormDialog* form = openForm(stored);
    child<QPushButton>(form, QStringLiteral("guardianCreate"))->click();
    EXPECT_FALSE(form->guardianStep()->selected().has_value());
    typeIn(form, QStringLiteral("guardianFirstName"), QStringLiteral("Fatou"));
    typeIn(form, QStringLiteral("guardianLastName"), QStringLiteral("Diop"));
    typeIn(form, QStringLiteral("guardianPhone"), QStringLiteral("781112233"));
    // The pupil's names and class are already filled, so the next two presses pass and the third
    // saves.
    next(form);
    next(form);
    next(form);
    ASSERT_TRUE(m_result && m_result->hasValue());
    ASSERT_EQ(parents().size(), 2u);
    const auto saved = StudentRepository(m_db).getById(QStringLiteral("elv_7"));
    EXPECT_NE(saved->parentId, std::optional<QString>(QStringLiteral("par_1")));
    EXPECT_EQ(ParentRepository(m_db).getById(*saved->parentId)->firstName, QStringLiteral("Fatou"));
    EXPECT_EQ(saved->matricule, QStringLiteral("ELV-2026-0042"));
}

// A class id and a guardian id that match nothing stored: the guardian is left unselected, so step
// 0 refuses, while the class combo shows no choice and step 2 still passes.
TEST_F(StudentFormTest, APupilOfADeletedClassKeepsItAndAGoneGuardianMustBeChosenAgain) {
    const StudentModel stored =
        addPupil(QStringLiteral("elv_7"), QStringLiteral("Awa"), QStringLiteral("Diop"),
                 QStringLiteral("ELV-2026-0042"), QStringLiteral("cls_gone"), QStringLiteral("par_gone"));
    StudentFormDialog* form = openForm(stored);
    EXPECT_FALSE(form->guardianStep()->selected().has_value());
    EXPECT_EQ(form->validateStep(0), std::optional<QString>(QStringLiteral("Sélectionnez un tuteur ou créez-en un")));

    form->setCurrentStep(2);
    auto* classes = child<ChoiceCombo>(form, QStringLiteral("schoolingClass"));
    EXPECT_EQ(classes->currentIndex(), -1);  // no choice shown
    EXPECT_FALSE(child<FeeBox>(form, QStringLiteral("feeBox"))->isVisibleTo(form));
    EXPECT_EQ(form->validateStep(2), std::nullopt);
}

// The trigger makes every insert into students_table fail with the text disque plein, while
// guardians can still be written.
TEST_F(StudentFormTest, AFailedSaveStaysOpenAndARetryDoesNotStoreTheFamilyTwice) {
    m_database.statement(
        QStringLiteral("CREATE TRIGGER refuse_pupils BEFORE INSERT ON students_table "
                       "BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"));
    StudentFormDialog* form = openForm();
    // The save writes the guardian first and fails on the pupil: no answer, still on step 2, not
    // busy, and the database error shown after Erreur : .
    enrolWithNewGuardian(form);
    EXPECT_FALSE(m_result.has_value());
    EXPECT_EQ(form->currentStep(), 2);
    EXPECT_FALSE(form->isBusy());
    EXPECT_TRUE(messageBarText(form).startsWith(QStringLiteral("Erreur : ")));
    EXPECT_TRUE(messageBarText(form).contains(QStringLiteral("disque plein")));
    EXPECT_EQ(parents().size(), 1u);  // the guardian written before the failure stays
    EXPECT_TRUE(pupils().empty());

    m_database.statement(QStringLiteral("DROP TRIGGER refuse_pupils;"));
    // The retry, with the trigger gone, saves the pupil against the guardian already stored
    // instead of writing a second one.
    next(form);
    ASSERT_TRUE(m_result && m_result->hasValue());
    ASSERT_EQ(parents().size(), 1u);
    ASSERT_EQ(pupils().size(), 1u);
    EXPECT_EQ(pupils()[0].parentId, std::optional<QString>(parents()[0].id));
}

}  // namespace
}  // namespace tav::testing
