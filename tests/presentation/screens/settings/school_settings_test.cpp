// The tab "Établissement" and the school form.
#include "presentation/providers/config_providers.h"
#include "presentation/screens/settings/info_lines.h"
#include "presentation/screens/settings/school_form_dialog.h"
#include "presentation/screens/settings/school_info_tab.h"
#include "presentation/screens/settings/settings_world.h"
#include "presentation/screens/setup/image_picker.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tav {
namespace {

using testing::settle;

// Every test here works on tab index 1 of the settings screen, where the school card shows its
// lines and, for a directeur, the edit button.
class SchoolSettingsTest : public testing::SettingsTest {
protected:
    // Stores these settings, then opens the form over them as a directeur.
    SchoolFormDialog* openForm(const std::function<void(SchoolConfigModel&)>& change = {}) {
        // The test starts from what the seed stored, so only the fields the lambda sets differ.
        // With an empty change the seeded settings are saved as they are. The save must come
        // before the screen opens so the card and the form read the altered settings.
        SchoolConfigModel config = *storedConfig();
        if (change) change(config);
        m_database.saveConfig(config);
        // A directeur is needed here, because the first test shows that a secretaire gets no edit
        // button.
        signIn(QStringLiteral("directeur"));
        openSettings(1);
        click(screen, "editSchoolButton");
        // Returns null, with a failed expectation, if no SchoolFormDialog shows within kWaitMs, so
        // callers assert on the result.
        return waitForDialog<SchoolFormDialog>();
    }
    // Selecting all first lets the typed text overwrite the old one. For empty text a Delete key
    // clears the selection, since typing nothing would leave the old text in place.
    static void retype(QWidget* dialog, const char* field, const QString& text) {
        auto* input = dialog->findChild<InputField*>(QString::fromLatin1(field));
        // ASSERT_NE inside a void helper returns only from the helper; the calling test carries
        // on, already marked as failed.
        ASSERT_NE(input, nullptr) << field;
        input->lineEdit()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(input->lineEdit(), Qt::Key_Delete);
        else
            testing::typeKeys(input->lineEdit(), text);
    }
    InfoLines* lines() const { return find<InfoLines>("schoolLines"); }
};

// The labels are compared in order and in full, so a line added, dropped or moved fails this test.
TEST_F(SchoolSettingsTest, EveryRoleSeesTheLinesOnlyADirectorMayEdit) {
    SchoolConfigModel config = *storedConfig();
    // Without a stored website the "Site web" line is absent (see the saving test below), and the
    // label list would not match.
    config.website = QStringLiteral("www.cheikhantadiop-sedhiou.sn");
    m_database.saveConfig(config);
    signIn(QStringLiteral("secretaire"));
    openSettings(1);
    // window.findChild is used rather than find because absence is expected here, and find would
    // record a failure.
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("editSchoolButton")), nullptr);
    const SchoolConfigModel stored = *storedConfig();
    QStringList labels;
    for (const auto& line : lines()->lines()) labels << line.first;
    EXPECT_EQ(labels, (QStringList{"Nom", "Type", "Matricule", "Adresse", "Ville", "Téléphone", "Email", "Site web",
                                   "Directeur", "Année scolaire", "Devise", "Signature", "Cachet"}));
    EXPECT_EQ(lines()->value(QStringLiteral("Nom")), stored.name);
    // The Type line is the type's icon, two spaces, then its display name.
    EXPECT_EQ(lines()->value(QStringLiteral("Type")), SchoolTypeExtension::icon(stored.type) + QStringLiteral("  ") +
                                                          SchoolTypeExtension::displayName(stored.type));
    EXPECT_EQ(lines()->value(QStringLiteral("Année scolaire")), QStringLiteral("2026-2027"));

    // The screen is not reopened: after settle the edit button appears, so the open tab follows
    // the signed-in user as it changes.
    signIn(QStringLiteral("directeur"));
    settle();
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("editSchoolButton")), nullptr);
}

// The first row of a widget's picture that holds ink (a pixel darker than its ground), in the window's coordinates.
int firstInk(QWidget* widget) {
    // grab renders the widget at its own size. The row y found is in the widget's coordinates and
    // is mapped to the window, so rows from two widgets can be compared.
    const QImage picture = widget->grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 160) return widget->mapTo(widget->window(), QPoint(0, y)).y();
    // -1 when nothing dark is drawn, so two blank widgets would compare as equal.
    return -1;
}

// Each value stands on its label's line, a long one wrapping under itself: the name, matricule, address, email and site
// sat 14 pixels below their labels.
TEST_F(SchoolSettingsTest, EachValueStandsOnItsLabelsLine) {
    SchoolConfigModel config = *storedConfig();
    // The long name and address force their values to wrap, which is the case this test covers.
    config.name =
        QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou — Enseignement élémentaire et moyen");
    config.address = QStringLiteral("Quartier Santassou, rue 12 en face de la grande mosquée, à côté de la pharmacie");
    config.website = QStringLiteral("www.cheikhantadiop-sedhiou.sn");
    m_database.saveConfig(config);
    signIn(QStringLiteral("secretaire"));
    openSettings(1);
    settle();
    InfoLines* shown = lines();
    ASSERT_NE(shown, nullptr);
    // The lines become labels under the pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), shown->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(shown, &enter);
    settle();
    // The lookups below rely on this selectable form, where each value is a QLabel named
    // infoValue_ followed by its row index.
    ASSERT_TRUE(shown->isSelectable());
    const QList<InfoLines::Line> all = shown->lines();
    for (const QString& label : {QStringLiteral("Nom"), QStringLiteral("Matricule"), QStringLiteral("Adresse"),
                                 QStringLiteral("Email"), QStringLiteral("Site web")}) {
        // The row index is the label's position in lines(); for example "Nom" is first, so its
        // value is infoValue_0.
        int row = 0;
        while (row < all.size() && all[row].first != label) ++row;
        ASSERT_LT(row, all.size()) << label.toStdString();
        auto* value = shown->findChild<QLabel*>(QStringLiteral("infoValue_%1").arg(row));
        ASSERT_NE(value, nullptr);
        QLabel* caption = nullptr;
        // The caption is matched by exact text; if several labels share it, the last one found is
        // kept.
        for (QLabel* candidate : shown->findChildren<QLabel*>())
            if (candidate->text() == label) caption = candidate;
        ASSERT_NE(caption, nullptr);
        // The first inked rows must be within 2 pixels of each other. Labels in different fonts on
        // the same line still pass, while a value 14 pixels lower fails.
        EXPECT_NEAR(firstInk(value), firstInk(caption), 2) << label.toStdString();
    }
}

TEST_F(SchoolSettingsTest, WithoutSettingsTheCardSaysSo) {
    // An empty optional in the provider makes the screen see no settings, whatever the database
    // holds.
    container->overrideWithValue(schoolConfigProvider, std::optional<SchoolConfigModel>());
    signIn(QStringLiteral("directeur"));
    openSettings(1);
    EXPECT_TRUE(find<QLabel>("schoolMissing")->isVisible());
    EXPECT_FALSE(lines()->isVisible());
    // Even a directeur gets no edit button when there are no settings to edit.
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("editSchoolButton")), nullptr);
}

TEST(SchoolFormRules, NameFirstThenDirector) {
    // The name is checked first: a blank name is reported even when the director is blank too. A
    // string of only spaces or tabs counts as blank, and std::nullopt means no error.
    EXPECT_EQ(SchoolFormDialog::check(QStringLiteral("  "), QString()),
              QStringLiteral("Le nom de l'établissement est requis"));
    EXPECT_EQ(SchoolFormDialog::check(QStringLiteral("Les Baobabs"), QStringLiteral(" \t")),
              QStringLiteral("Le nom du directeur est requis"));
    EXPECT_EQ(SchoolFormDialog::check(QStringLiteral("Les Baobabs"), QStringLiteral("M. Diallo")), std::nullopt);
}

TEST_F(SchoolSettingsTest, BlankRequiredFieldsAreRefusedAndNothingIsStored) {
    SchoolFormDialog* dialog = openForm();
    ASSERT_NE(dialog, nullptr);
    const SchoolConfigModel before = *storedConfig();
    // Three spaces must count as an empty name, as in check.
    retype(dialog, "schoolNameField", QStringLiteral("   "));
    retype(dialog, "schoolDirectorField", QString());
    click(dialog, "schoolFormSave");
    // Both fields are blank, yet only the name error shows, in the order check uses.
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Le nom de l'établissement est requis"));
    retype(dialog, "schoolNameField", QStringLiteral("Les Baobabs"));
    click(dialog, "schoolFormSave");
    EXPECT_EQ(dialog->errorBox().message(), QStringLiteral("Le nom du directeur est requis"));
    EXPECT_FALSE(dialog->isFinished());
    snap(QStringLiteral("school_form_refused"));
    // Taken before the click so the closedWith signal is already connected when the dialog ends.
    const Ending ending = endingOf(dialog);
    click(dialog, "schoolFormCancel");
    ASSERT_TRUE(ending->has_value());
    EXPECT_TRUE((*ending)->isCancelled());
    EXPECT_EQ(storedConfig()->name, before.name);
    // An unchanged updatedAt shows that no write happened at all, not just that the same name was
    // written back.
    EXPECT_EQ(storedConfig()->updatedAt, before.updatedAt);
}

TEST_F(SchoolSettingsTest, SavingTrimsClearsEmptiedFieldsAndKeepsTheYear) {
    // These values are stored first so the test can tell which fields the form clears, keeps or
    // leaves untouched.
    SchoolFormDialog* dialog = openForm([](SchoolConfigModel& c) {
        c.website = QStringLiteral("   ");
        c.directorSignature = QStringLiteral("/images/signature.png");
        c.seal = QStringLiteral("/images/cachet.png");
        c.logo = QStringLiteral("#0f6e56");  // the first swatch, in lower case
        c.language = QStringLiteral("ar");
        c.currency = QStringLiteral("EUR");
        c.hideGradesIfUnpaid = true;
    });
    ASSERT_NE(dialog, nullptr);
    const SchoolConfigModel before = *storedConfig();
    // The swatch object names are in upper case, yet the lower-case stored value checks one, so
    // the match ignores case.
    EXPECT_TRUE(find<QAbstractButton>("swatch#0F6E56")->isChecked());

    retype(dialog, "schoolNameField", QStringLiteral("  École Les Manguiers  "));
    retype(dialog, "schoolDirectorField", QStringLiteral(" Mme Ndèye Fatou Diouf "));
    // An emptied phone is stored as an empty string, while a blank website becomes std::nullopt
    // (see the expectations below).
    retype(dialog, "schoolPhoneField", QString());
    dialog->findChild<ImagePicker*>(QStringLiteral("signaturePicker"))
        ->findChild<QAbstractButton*>("removeImage")
        ->click();
    // The click flips the stored true to false.
    dialog->findChild<QCheckBox*>(QStringLiteral("hideGradesCheck"))->click();
    auto* type = dialog->findChild<ChoiceCombo*>(QStringLiteral("schoolTypeCombo"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand. Index 3 is
    // expected to map to SchoolType::internat below.
    type->setCurrentIndex(3);  // as a pick in the list
    emit type->activated(3);
    const Ending ending = endingOf(dialog);
    click(dialog, "schoolFormSave");
    ASSERT_TRUE(ending->has_value());
    // A save ends the dialog with the value true.
    EXPECT_EQ((*ending)->valueAs<bool>(), true);

    const SchoolConfigModel after = *storedConfig();
    EXPECT_EQ(after.name, QStringLiteral("École Les Manguiers"));
    EXPECT_EQ(after.director, QStringLiteral("Mme Ndèye Fatou Diouf"));
    EXPECT_EQ(after.phone, QString());
    EXPECT_EQ(after.website, std::nullopt);
    EXPECT_EQ(after.directorSignature, std::nullopt);
    // The seal was not touched, so it keeps its path; only the signature was removed through its
    // picker.
    EXPECT_EQ(after.seal, before.seal);
    EXPECT_EQ(after.type, SchoolType::internat);
    EXPECT_FALSE(after.hideGradesIfUnpaid);
    EXPECT_EQ(after.logo, QStringLiteral("#0f6e56"));  // no swatch clicked: kept as stored
    // Fields the form does not edit (year, currency, language, id) must come through the save
    // unchanged.
    for (auto [kept, was] :
         {std::pair{after.academicYear, before.academicYear}, std::pair{after.currency, before.currency},
          std::pair{after.language, before.language}, std::pair{after.id, before.id}})
        EXPECT_EQ(kept, was);
    EXPECT_EQ(after.createdAt, before.createdAt);

    // The view follows: no website line, the signature undefined.
    settle();
    // After settle the card has reread the stored settings, so the blank website leaves no line at
    // all.
    EXPECT_FALSE(lines()->hasLine(QStringLiteral("Site web")));
    EXPECT_EQ(lines()->value(QStringLiteral("Signature")), QStringLiteral("Non définie"));
    // The image lines show only whether a path is set: "Défini" or "Non définie".
    EXPECT_EQ(lines()->value(QStringLiteral("Cachet")), QStringLiteral("Défini"));
    EXPECT_EQ(lines()->value(QStringLiteral("Nom")), QStringLiteral("École Les Manguiers"));
}

TEST_F(SchoolSettingsTest, ASwatchClickStoresItsTextAndAPictureComesFromTheDialog) {
    SchoolFormDialog* dialog = openForm([](SchoolConfigModel& c) { c.logo = QStringLiteral("#0f6e56"); });
    ASSERT_NE(dialog, nullptr);
    const QString logo = QDir(documents()).filePath(QStringLiteral("logo.png"));
    // The scripted openFile hands out queued answers in order, so the next browse returns this
    // path.
    openAnswers << logo;
    auto* picker = dialog->findChild<ImagePicker*>(QStringLiteral("logoImagePicker"));
    EXPECT_EQ(picker->findChild<QLabel*>(QStringLiteral("fileName"))->text(), QStringLiteral("Aucun fichier"));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("browseImage")), Qt::LeftButton);
    // dialogFilters records the filter given to openFile, in call order.
    EXPECT_EQ(dialogFilters.value(0), ImagePicker::imageFilter());
    EXPECT_EQ(picker->path(), logo);
    QTest::mouseClick(find<QAbstractButton>("swatch#0F6E56"), Qt::LeftButton);
    // The already-checked swatch is clicked, then another. Only the last one stays checked, so the
    // swatches act as an exclusive group.
    QTest::mouseClick(find<QAbstractButton>("swatch#A32D2D"), Qt::LeftButton);
    EXPECT_TRUE(find<QAbstractButton>("swatch#A32D2D")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>("swatch#0F6E56")->isChecked());
    click(dialog, "schoolFormSave");
    // The stored text follows the swatch name's upper case, unlike the lower-case value first
    // stored.
    EXPECT_EQ(storedConfig()->logo, QStringLiteral("#A32D2D"));
    EXPECT_EQ(storedConfig()->logoImage, logo);  // the path is kept even though no file is there
}

TEST_F(SchoolSettingsTest, CancelAfterEditingChangesNothing) {
    SchoolFormDialog* dialog = openForm();
    ASSERT_NE(dialog, nullptr);
    const SchoolConfigModel before = *storedConfig();
    retype(dialog, "schoolCityField", QStringLiteral("Ziguinchor"));
    // A swatch change counts as an edit too, so the cancel must drop both changes.
    QTest::mouseClick(find<QAbstractButton>("swatch#1F2937"), Qt::LeftButton);
    const Ending ending = endingOf(dialog);
    // Closes through the dialog's close button rather than Cancel; it still ends as cancelled.
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("modalDialogClose")), Qt::LeftButton);
    ASSERT_TRUE(ending->has_value());
    EXPECT_TRUE((*ending)->isCancelled());
    settle();
    EXPECT_EQ(storedConfig()->city, before.city);
    EXPECT_EQ(storedConfig()->logo, before.logo);
    EXPECT_EQ(lines()->value(QStringLiteral("Ville")), before.city);
}

TEST_F(SchoolSettingsTest, AFailedWriteIsShownAndTheFormStaysOpen) {
    SchoolFormDialog* dialog = openForm();
    ASSERT_NE(dialog, nullptr);
    retype(dialog, "schoolCityField", QStringLiteral("Ziguinchor"));
    // Closing the container's database connection makes the save fail. storedConfig reads through
    // the test's own connection, so it still works afterward.
    container->read(databaseProvider)->close();
    click(dialog, "schoolFormSave");
    EXPECT_FALSE(dialog->isFinished());
    ASSERT_TRUE(dialog->errorBox().message().has_value());
    // The message is "Erreur : " followed by the failure text.
    EXPECT_TRUE(dialog->errorBox().message()->startsWith(QStringLiteral("Erreur : ")));
    // The save button's busy state is cleared after the failure, so the user can try again.
    EXPECT_FALSE(dialog->saveButton().isBusy());
    // The typed city is kept in the form for another try, while the stored one is unchanged.
    EXPECT_EQ(dialog->findChild<InputField*>(QStringLiteral("schoolCityField"))->text(), QStringLiteral("Ziguinchor"));
    EXPECT_NE(storedConfig()->city, QStringLiteral("Ziguinchor"));
}

TEST_F(SchoolSettingsTest, TheFormFitsTheWindowAndScrolls) {
    SchoolFormDialog* dialog = openForm();
    ASSERT_NE(dialog, nullptr);
    QWidget* card = dialog->card();
    // Bounds for the 1366×768 window set up in SettingsTest::SetUp.
    EXPECT_LE(card->height(), 660);
    EXPECT_LE(card->width(), 620);
    // The card's rectangle, mapped into the dialog's coordinates, must fit a window-sized
    // rectangle at (0,0). This holds when the dialog covers the window from its top-left corner.
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(QRect(card->mapTo(dialog, QPoint(0, 0)), card->size())));
    // The name has the keyboard, its text not selected.
    auto* name = dialog->findChild<InputField*>(QStringLiteral("schoolNameField"))->lineEdit();
    // Focus may arrive only after the dialog has shown, so the test waits up to kWaitMs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, tav::testing::kWaitMs));
    EXPECT_FALSE(name->hasSelectedText());
    snap(QStringLiteral("school_form"));
}

}  // namespace
}  // namespace tav
