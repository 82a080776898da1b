/*
 * Drives the setup wizard through its six steps as a user would, with real clicks and key presses,
 * and checks what reaches the database. Each test gets a fresh temporary database, a container
 * over it and a wizard whose clock is fixed at 31 July 2026. The steps run in order: identity,
 * school type, contact, academic year, signature, then a summary whose finish button writes the
 * config. Tests read back either the stored config from the file, the wizard's draft, or the text
 * in its message bar.
 */
#include "presentation/screens/setup/setup_wizard_screen.h"

#include "presentation/providers/test_app.h"
#include "presentation/screens/setup/academic_year_step.h"
#include "presentation/screens/setup/colour_swatches.h"
#include "presentation/screens/setup/contact_step.h"
#include "presentation/screens/setup/image_picker.h"
#include "presentation/screens/setup/school_identity_step.h"
#include "presentation/screens/setup/school_type_step.h"
#include "presentation/screens/setup/signature_step.h"
#include "presentation/screens/setup/summary_step.h"
#include "presentation/widgets/inputs/input_field.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

using testing::containerOver;
using testing::messageBarText;
using testing::settle;
using testing::TempDatabase;

// The day before 1 August, so the default year is 2025-2026 and the offered years run from
// 2024-2025 to 2029-2030.
const QDate kToday(2026, 7, 31);

class SetupWizardTest : public ::testing::Test {
protected:
    // The wizard takes a clock function returning kToday instead of reading the real date, which
    // keeps the year tests stable. It is shown and sized so that visibility checks and mouse
    // clicks behave as on screen.
    void SetUp() override {
        container = containerOver(file.path());
        wizard = std::make_unique<SetupWizardScreen>(*container, nullptr, [] { return kToday; });
        wizard->resize(1100, 760);
        wizard->show();
        settle();
    }

    // Finds buttons by object name; returns null when no button has that name.
    QAbstractButton* button(const char* name) { return wizard->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
    // Refuses a missing or hidden button, so a test cannot press Next or Finish on a step where
    // the wizard does not show them.
    void click(const char* name) {
        QAbstractButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    void next(int times = 1) {
        for (int i = 0; i < times; ++i) click("nextButton");
    }
    // Focuses the line edit and sends real key clicks, so the field sees an edit and runs its
    // check, unlike setting the text directly.
    void typeInto(InputField& field, const QString& text) {
        field.lineEdit()->setFocus();
        QTest::keyClicks(field.lineEdit(), text);
    }
    // Type buttons are named "schoolType_" followed by the type's name.
    void chooseType(SchoolType type) {
        QTest::mouseClick(
            wizard->findChild<QAbstractButton*>(QStringLiteral("schoolType_") + SchoolTypeExtension::name(type)),
            Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the wizard goes first, then the container it was
    // given, then the database file.
    TempDatabase file;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<SetupWizardScreen> wizard;
};

// Five presses of Next reach the summary with nothing typed; the defaults show there (city Dakar,
// year 2025-2026 from the fixed clock, currency FCFA), and the type shows a dash. Finishing
// without a type stays on step 5 and writes nothing.
TEST_F(SetupWizardTest, EmptyStepsReachTheSummaryButATypeIsNeededToFinish) {
    EXPECT_FALSE(button("backButton")->isVisible()) << "no way back from the first step";
    next(5);
    EXPECT_EQ(wizard->step(), 5);
    EXPECT_FALSE(button("nextButton")->isVisible());
    const SummaryStep& summary = wizard->summaryStep();
    EXPECT_EQ(summary.valueOf(QStringLiteral("Type")), QStringLiteral("—"));
    EXPECT_EQ(summary.valueOf(QStringLiteral("École")), QString());
    EXPECT_EQ(summary.valueOf(QStringLiteral("Ville")), QStringLiteral("Dakar"));
    EXPECT_EQ(summary.valueOf(QStringLiteral("Année")), QStringLiteral("2025-2026"));
    EXPECT_EQ(summary.valueOf(QStringLiteral("Devise")), QStringLiteral("FCFA"));

    click("finishButton");
    EXPECT_EQ(messageBarText(wizard.get()), QStringLiteral("Sélectionnez un type d'école"));
    EXPECT_EQ(wizard->step(), 5);
    EXPECT_FALSE(file.config().has_value()) << "nothing written";
}

// Only a school type is chosen, so every stored field is either empty, absent, or the wizard's
// default, including the first swatch colour and the year from the fixed clock.
TEST_F(SetupWizardTest, OnlyATypeStoresTheDefaults) {
    next();
    chooseType(SchoolType::bilingue);
    next(4);
    click("finishButton");
    const auto config = file.config();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->id, QStringLiteral("default"));
    EXPECT_EQ(config->type, SchoolType::bilingue);
    EXPECT_EQ(config->name, QString());
    EXPECT_EQ(config->address, QString());
    EXPECT_EQ(config->matricule, QString());
    EXPECT_EQ(config->phone, QString());
    EXPECT_EQ(config->email, QString());
    EXPECT_EQ(config->director, QString());
    EXPECT_EQ(config->city, QStringLiteral("Dakar"));
    EXPECT_EQ(config->logo, QStringLiteral("#0F6E56"));
    EXPECT_EQ(config->academicYear, QStringLiteral("2025-2026"));
    EXPECT_EQ(config->currency, QStringLiteral("FCFA"));
    EXPECT_EQ(config->language, QStringLiteral("fr"));
    EXPECT_FALSE(config->website.has_value());
    EXPECT_FALSE(config->directorSignature.has_value());
    EXPECT_FALSE(config->seal.has_value());
    EXPECT_FALSE(config->logoImage.has_value());
    EXPECT_FALSE(config->hideGradesIfUnpaid);
    // After the write, the provider that reports a stored config reads true through the same
    // container.
    EXPECT_TRUE(container->read(schoolConfigExistsProvider).value());
    EXPECT_TRUE(messageBarText(wizard.get()).isEmpty()) << "no message on success";
}

// Walks every step with a value; the name keeps its spaces and an email flagged as invalid is
// still saved as typed.
TEST_F(SetupWizardTest, EverythingTypedIsStoredAsTyped) {
    typeInto(wizard->identityStep().nameField(), QStringLiteral("  Les Baobabs "));
    QTest::mouseClick(wizard->findChild<QAbstractButton*>(QStringLiteral("swatch#A32D2D")), Qt::LeftButton);
    next();
    chooseType(SchoolType::francais);
    chooseType(SchoolType::internat);  // a second choice replaces the first
    next();
    typeInto(wizard->contactStep().emailField(), QStringLiteral("sans-arobase"));
    typeInto(wizard->contactStep().websiteField(), QStringLiteral("www.baobabs.sn"));
    next();
    auto* currency = wizard->findChild<QComboBox*>(QStringLiteral("currency"));
    auto* language = wizard->findChild<QComboBox*>(QStringLiteral("language"));
    auto* year = wizard->findChild<QComboBox*>(QStringLiteral("academicYear"));
    currency->setCurrentText(QStringLiteral("EUR"));
    // The second language entry is stored as "ar".
    language->setCurrentIndex(1);
    year->setCurrentText(QStringLiteral("2027-2028"));
    next();
    wizard->signatureStep().signature().setPath(QStringLiteral("/photos/signature.png"));
    next();
    click("finishButton");

    const auto config = file.config();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->name, QStringLiteral("  Les Baobabs "));
    EXPECT_EQ(config->logo, QStringLiteral("#A32D2D"));
    EXPECT_EQ(config->type, SchoolType::internat);
    EXPECT_EQ(config->email, QStringLiteral("sans-arobase")) << "flagged, but stored as typed";
    EXPECT_EQ(config->website, QStringLiteral("www.baobabs.sn"));
    EXPECT_EQ(config->currency, QStringLiteral("EUR"));
    EXPECT_EQ(config->language, QStringLiteral("ar"));
    EXPECT_EQ(config->academicYear, QStringLiteral("2027-2028"));
    EXPECT_EQ(config->directorSignature, QStringLiteral("/photos/signature.png"));
    EXPECT_FALSE(config->seal.has_value());
}

// Inputs live on after their step is left: five presses of Back return to step 0, and the draft
// still holds the name, type and seal path set earlier.
TEST_F(SetupWizardTest, GoingBackAndForthKeepsEveryInput) {
    typeInto(wizard->identityStep().nameField(), QStringLiteral("Les Baobabs"));
    next();
    chooseType(SchoolType::francoArabe);
    next(3);
    wizard->signatureStep().seal().setPath(QStringLiteral("/photos/cachet.jpg"));
    next();
    for (int i = 0; i < 5; ++i) click("backButton");
    EXPECT_EQ(wizard->step(), 0);
    EXPECT_FALSE(button("backButton")->isVisible());
    next(5);
    const SetupDraft draft = wizard->draft();
    EXPECT_EQ(draft.name, QStringLiteral("Les Baobabs"));
    EXPECT_EQ(draft.type, SchoolType::francoArabe);
    EXPECT_EQ(draft.sealPath, QStringLiteral("/photos/cachet.jpg"));
    EXPECT_EQ(wizard->summaryStep().valueOf(QStringLiteral("Type")), QStringLiteral("Franco-arabe"));
}

// A field is not checked when first shown; the name reports "Requis" only after it is edited back
// to empty. An empty email passes, and "a@b" is enough to pass. A flagged field still lets Next
// move on.
TEST_F(SetupWizardTest, FieldChecksShowOnceEditedAndBlockNothing) {
    InputField& name = wizard->identityStep().nameField();
    EXPECT_FALSE(name.error().has_value()) << "not checked when first shown";
    typeInto(name, QStringLiteral("A"));
    EXPECT_FALSE(name.error().has_value());
    QTest::keyClick(name.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(name.error(), QStringLiteral("Requis"));
    typeInto(name, QStringLiteral("B"));
    EXPECT_FALSE(name.error().has_value());

    EXPECT_EQ(ContactStep::checkEmail(QStringLiteral("contact")), QStringLiteral("Email invalide"));
    EXPECT_FALSE(ContactStep::checkEmail(QString()).has_value());
    EXPECT_FALSE(ContactStep::checkEmail(QStringLiteral("a@b")).has_value());
    InputField& email = wizard->contactStep().emailField();
    typeInto(email, QStringLiteral("x"));
    EXPECT_EQ(email.error(), QStringLiteral("Email invalide"));
    next();
    EXPECT_EQ(wizard->step(), 1) << "a flagged field does not stop the wizard";
}

// The swatches act as one exclusive group: the first one starts checked, and clicking another
// unchecks it and sets the identity step's colour.
TEST_F(SetupWizardTest, SwatchMarksFollowTheChosenColour) {
    auto* first = wizard->findChild<QAbstractButton*>(QStringLiteral("swatch#0F6E56"));
    auto* red = wizard->findChild<QAbstractButton*>(QStringLiteral("swatch#A32D2D"));
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(red->isChecked());
    QTest::mouseClick(red, Qt::LeftButton);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(red->isChecked());
    EXPECT_EQ(wizard->identityStep().colour(), QStringLiteral("#A32D2D"));
}

// Three presses of Next reach the academic year step, whose list follows the fixed clock.
TEST_F(SetupWizardTest, OfferedYearsFollowToday) {
    next(3);
    auto* year = wizard->findChild<QComboBox*>(QStringLiteral("academicYear"));
    ASSERT_EQ(year->count(), 6);
    EXPECT_EQ(year->itemText(0), QStringLiteral("2024-2025"));
    EXPECT_EQ(year->itemText(5), QStringLiteral("2029-2030"));
    EXPECT_EQ(year->currentText(), QStringLiteral("2025-2026"));
}

// The picker shows only the file name after any folder, whether the path uses backslashes or
// slashes, and keeps a path even when no file is there. It reaches the signature step, where the
// picker is on screen, before clicking remove, which empties the path and restores the "Parcourir"
// label.
TEST_F(SetupWizardTest, ImagePickerShowsTheFileNameAndCanBeEmptied) {
    ImagePicker& picker = wizard->signatureStep().signature();
    auto* browse = picker.findChild<QPushButton*>(QStringLiteral("browseImage"));
    EXPECT_EQ(browse->text(), QStringLiteral("Parcourir"));
    picker.setPath(QStringLiteral("C:\\Images\\signature du directeur.png"));
    EXPECT_EQ(browse->text(), QStringLiteral("Changer"));
    EXPECT_TRUE(picker.findChild<QLabel*>(QStringLiteral("fileName"))->text().startsWith(QStringLiteral("signature")));
    picker.setPath(QStringLiteral("/nulle/part/cachet.png"));
    EXPECT_EQ(picker.path(), QStringLiteral("/nulle/part/cachet.png")) << "an unreadable file keeps its path";
    EXPECT_EQ(picker.findChild<QLabel*>(QStringLiteral("fileName"))->text(), QStringLiteral("cachet.png"));
    next(4);
    QTest::mouseClick(picker.findChild<QAbstractButton*>(QStringLiteral("removeImage")), Qt::LeftButton);
    EXPECT_TRUE(picker.path().isEmpty());
    EXPECT_EQ(browse->text(), QStringLiteral("Parcourir"));
}

// The database is closed under the wizard so the save fails; the error goes to the message bar,
// and the step, the draft and an enabled finish button all remain so the user can retry.
TEST_F(SetupWizardTest, AFailedSaveIsReportedAndKeepsEverything) {
    typeInto(wizard->identityStep().nameField(), QStringLiteral("Les Baobabs"));
    next();
    chooseType(SchoolType::francais);
    next(4);
    container->read(databaseProvider)->close();
    click("finishButton");
    EXPECT_TRUE(messageBarText(wizard.get()).startsWith(QStringLiteral("Erreur : ")));
    EXPECT_EQ(wizard->step(), 5);
    EXPECT_EQ(wizard->draft().name, QStringLiteral("Les Baobabs"));
    EXPECT_TRUE(button("finishButton")->isEnabled()) << "it can be pressed again";
}

}  // namespace
}  // namespace tav
