// The official-document dialog: its list, the inputs each document takes and their bounds, the parameters
// built from them, and the document handed on under its file name, or the error that keeps it open.
#include "presentation/screens/students/document_dialog.h"
#include "core/pdf/documents_pdf.h"
#include "presentation/providers/config_providers.h"
#include "presentation/screens/students/document_kinds.h"
#include "presentation/screens/students/document_tile.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/date_field.h"
#include "presentation/widgets/inputs/input_field.h"
#include "students_world.h"
#include "support/waits.h"

#include <QLineEdit>
#include <QPushButton>

namespace tav::testing {
namespace {

// One document passed to the dialog's hand-on callback, as openDialog records it: the screen it
// goes to, the PDF bytes, and the file name, subfolder and title it goes under.
struct Handed {
    QPointer<QWidget> screen;
    QByteArray bytes;
    QString fileName;
    QString subFolder;
    QString title;
};

// Each test starts signed in as comptable, with one class, CM2 A, and one pupil in it, Aïssatou
// N'Diaye, who has no guardian; the dialog is always opened for that pupil.
class DocumentDialogTest : public StudentsWorld {
protected:
    void SetUp() override {
        StudentsWorld::SetUp();
        show(new QWidget);
        addClass(QStringLiteral("cls_cm2"), QStringLiteral("CM2 A"));
        // These names reappear in the expected file names, last name then first name, as in
        // Attestation_paiement_N'Diaye_Aïssatou.
        m_pupil = addPupil(QStringLiteral("elv_1"), QStringLiteral("Aïssatou"), QStringLiteral("N'Diaye"),
                           QStringLiteral("ELV-2026-0001"), QStringLiteral("cls_cm2"), std::nullopt, Gender::f);
        signIn(UserRole::comptable);
    }

    // Builds the dialog over the container and the pupil, with a callback that appends every
    // document handed on to m_handed, so a test can count them and read their bytes and names.
    DocumentDialog* openDialog() {
        auto* dialog =
            new DocumentDialog(container(), m_pupil, m_window.centralWidget(),
                               [this](QWidget* screen, const pdf::BuiltDocument& document, const QString& fileName,
                                      const QString& subFolder, const QString& title) {
                                   m_handed.push_back({screen, document.bytes, fileName, subFolder, title});
                               });
        dialog->openFor(m_window.centralWidget(), {});
        settle();
        return dialog;
    }
    static void choose(DocumentDialog* dialog, OfficialDocument document) {
        // Tiles are found by the object name documentTile_ followed by the document's enum value
        // as an int, the same scheme the first test walks through documentKinds().
        child<DocumentTile>(dialog, QStringLiteral("documentTile_%1").arg(int(document)))->click();
        settle();
    }
    // Waits for the document to be written on its worker and handed on, or for the dialog's message.
    void generate(DocumentDialog* dialog) {
        // The dialog may close and go away once the document is handed on; the QPointer turns null
        // then, so the wait below ends either when the dialog is gone or when its button is no
        // longer busy.
        QPointer<DocumentDialog> alive(dialog);
        child<BusyButton>(dialog, QStringLiteral("documentGenerate"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!alive || !alive->findChild<BusyButton*>(QStringLiteral("documentGenerate"))->isBusy(),
                                 tav::testing::kWaitMs);
        settle();
    }

    StudentModel m_pupil;
    // Every document the callback received, in order; empty means nothing was handed on.
    std::vector<Handed> m_handed;
};

// Before a choice, only the six tiles show, in documentKinds() order, and neither the change nor
// the generate button does; choosing a document shows generate, and change brings the list back
// with no choice left.
TEST_F(DocumentDialogTest, OpensOnTheSixDocumentsWithoutFooter) {
    DocumentDialog* dialog = openDialog();
    EXPECT_EQ(dialog->title(), QStringLiteral("Éditer un document"));
    QStringList names;
    for (const DocumentKind& kind : documentKinds()) {
        auto* tile = child<DocumentTile>(dialog, QStringLiteral("documentTile_%1").arg(int(kind.value)));
        EXPECT_TRUE(tile->isVisible());
        names << tile->text();
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Certificat de scolarité"), QStringLiteral("Billet d'absence"),
                           QStringLiteral("Billet de retard"), QStringLiteral("Attestation de paiement"),
                           QStringLiteral("Certificat de radiation"), QStringLiteral("Convocation des parents")}));
    EXPECT_FALSE(child<QPushButton>(dialog, QStringLiteral("documentChange"))->isVisible());
    EXPECT_FALSE(child<QPushButton>(dialog, QStringLiteral("documentGenerate"))->isVisible());

    choose(dialog, OfficialDocument::certificatScolarite);
    EXPECT_TRUE(child<QPushButton>(dialog, QStringLiteral("documentGenerate"))->isVisible());
    // The school certificate takes no input, so the dialog shows its documentNoFields placeholder
    // instead of fields.
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("documentNoFields")), nullptr);
    child<QPushButton>(dialog, QStringLiteral("documentChange"))->click();
    EXPECT_FALSE(dialog->chosen().has_value());
    EXPECT_FALSE(child<QPushButton>(dialog, QStringLiteral("documentGenerate"))->isVisible());
}

// Opening fills the inputs: the document date is today and the meeting date is the calendar date
// reached 48 hours from now.
TEST_F(DocumentDialogTest, DateBoxesAreBoundedAndTheAppointmentLooksAYearAhead) {
    const QDate today = QDate::currentDate();
    DocumentDialog* dialog = openDialog();
    EXPECT_EQ(dialog->inputs().date, today);
    EXPECT_EQ(dialog->inputs().meetingDate, QDateTime::currentDateTime().addSecs(48 * 3600).date());

    choose(dialog, OfficialDocument::billetAbsence);
    auto* from = child<DateField>(dialog, QStringLiteral("documentDate"));
    auto* until = child<DateField>(dialog, QStringLiteral("documentEndDate"));
    // The absence ticket's two dates accept days from 1 January 2020 to tomorrow; the end date
    // starts unset and shows Non précisé, while the start date shows today as dd/MM/yyyy.
    EXPECT_EQ(from->first(), QDate(2020, 1, 1));
    EXPECT_EQ(from->last(), today.addDays(1));
    EXPECT_EQ(until->last(), today.addDays(1));
    EXPECT_EQ(until->shownText(), QStringLiteral("Non précisé"));
    EXPECT_EQ(from->shownText(), today.toString(QStringLiteral("dd/MM/yyyy")));

    child<QPushButton>(dialog, QStringLiteral("documentChange"))->click();
    choose(dialog, OfficialDocument::convocationParent);
    auto* meeting = child<DateField>(dialog, QStringLiteral("documentMeetingDate"));
    // The summons' meeting date has the same first day but may go 365 days past today; it starts
    // on the inputs' meeting date, and the time starts at 10h00.
    EXPECT_EQ(meeting->first(), QDate(2020, 1, 1));
    EXPECT_EQ(meeting->last(), today.addDays(365));
    EXPECT_EQ(meeting->date(), std::optional<QDate>(dialog->inputs().meetingDate));
    EXPECT_EQ(child<InputField>(dialog, QStringLiteral("documentMeetingTime"))->text(), QStringLiteral("10h00"));
}

// Each input maps to a parameter: the lateness field keeps digits only and becomes minutes, 15 by
// default and none when emptied; the reason is trimmed and none when blank; inputs the chosen
// document lacks stay none.
TEST_F(DocumentDialogTest, InputsBecomeParametersAndFollowTheUserAcrossDocuments) {
    DocumentDialog* dialog = openDialog();
    choose(dialog, OfficialDocument::billetRetard);
    EXPECT_EQ(dialog->params().lateMinutes, std::optional<qint64>(15));
    typeIn(dialog, QStringLiteral("documentLateness"), QStringLiteral("2x5"));  // digits only
    EXPECT_EQ(child<InputField>(dialog, QStringLiteral("documentLateness"))->text(), QStringLiteral("25"));
    EXPECT_EQ(dialog->params().lateMinutes, std::optional<qint64>(25));
    typeIn(dialog, QStringLiteral("documentLateness"), QString());
    EXPECT_EQ(dialog->params().lateMinutes, std::nullopt);

    typeIn(dialog, QStringLiteral("documentReason"), QStringLiteral("   "));
    EXPECT_EQ(dialog->params().reason, std::nullopt);
    typeIn(dialog, QStringLiteral("documentReason"), QStringLiteral(" Bagarre "));
    // The reason typed for a ticket goes with the summons chosen next.
    child<QPushButton>(dialog, QStringLiteral("documentChange"))->click();
    choose(dialog, OfficialDocument::convocationParent);
    EXPECT_EQ(child<InputField>(dialog, QStringLiteral("documentReason"))->text(), QStringLiteral(" Bagarre "));
    // The field keeps the spaces as typed; only the parameter is trimmed.
    EXPECT_EQ(dialog->params().reason, std::optional<QString>(QStringLiteral("Bagarre")));
    typeIn(dialog, QStringLiteral("documentMeetingTime"), QStringLiteral("  "));
    // A blank meeting time gives an empty string, not none as a blank reason does.
    EXPECT_EQ(dialog->params().meetingTime, QString());
    EXPECT_EQ(dialog->params().destination, std::nullopt);
    EXPECT_EQ(dialog->params().endDate, std::nullopt);
}

// The payment certificate is handed on once, under a file name made of a prefix, the pupil's last
// name and first name, in the subfolder Documents, and the dialog no longer shows.
TEST_F(DocumentDialogTest, GenerateHandsTheDocumentOnUnderItsFileNameAndCloses) {
    DocumentDialog* dialog = openDialog();
    QPointer<DocumentDialog> alive(dialog);
    choose(dialog, OfficialDocument::attestationPaiement);
    generate(dialog);
    ASSERT_EQ(m_handed.size(), 1u);
    EXPECT_FALSE(alive && alive->isVisible());
    const Handed& handed = m_handed[0];
    EXPECT_EQ(handed.fileName, QStringLiteral("Attestation_paiement_N'Diaye_Aïssatou"));
    EXPECT_EQ(handed.subFolder, QStringLiteral("Documents"));
    EXPECT_EQ(handed.title, QStringLiteral("Attestation de paiement"));
    // The document goes to the window itself, although the dialog was built and opened on its
    // central widget.
    EXPECT_EQ(handed.screen, &m_window);
    // The bytes are the PDF itself, beginning with the header %PDF-1.5.
    EXPECT_TRUE(handed.bytes.startsWith("%PDF-1.5"));
    // documentFileName is also called directly: the summons' prefix is Convocation, with the same
    // name order.
    EXPECT_EQ(documentFileName(OfficialDocument::convocationParent, m_pupil),
              QStringLiteral("Convocation_N'Diaye_Aïssatou"));
}

TEST_F(DocumentDialogTest, WithoutSchoolSettingsTheDialogStaysOpenWithTheError) {
    // The school settings provider is made to answer none before the dialog opens, so building the
    // document fails.
    container().overrideWithValue(schoolConfigProvider, std::optional<SchoolConfigModel>());
    DocumentDialog* dialog = openDialog();
    choose(dialog, OfficialDocument::billetAbsence);
    typeIn(dialog, QStringLiteral("documentReason"), QStringLiteral("Maladie"));
    generate(dialog);
    EXPECT_TRUE(m_handed.empty());
    EXPECT_TRUE(dialog->isVisible());
    // The failure shows in the message bar as Erreur : followed by the error text, while the
    // choice, the typed reason and the change button all stay, so the user can try again.
    EXPECT_EQ(messageBarText(dialog), QStringLiteral("Erreur : Configuration introuvable"));
    EXPECT_EQ(dialog->chosen(), std::optional(OfficialDocument::billetAbsence));
    EXPECT_EQ(child<InputField>(dialog, QStringLiteral("documentReason"))->text(), QStringLiteral("Maladie"));
    EXPECT_TRUE(child<QPushButton>(dialog, QStringLiteral("documentChange"))->isEnabled());
}

// Cancelling right after generate starts: the build runs on its worker, yet after 300 ms and a
// settle nothing has reached the callback.
TEST_F(DocumentDialogTest, ClosedWhileTheDocumentIsBuiltNothingFollows) {
    DocumentDialog* dialog = openDialog();
    choose(dialog, OfficialDocument::certificatRadiation);
    child<BusyButton>(dialog, QStringLiteral("documentGenerate"))->click();
    dialog->cancel();
    QTest::qWait(300);
    settle();
    EXPECT_TRUE(m_handed.empty());
}

}  // namespace
}  // namespace tav::testing
