/*
 * Tests PDF output. It covers PdfOutput's file-name cleaning, folder placement under the user's
 * Documents folder, saving and opening; PdfBatch's writing; and the save, preview, print and
 * cancel choices of showPdfOptions. The fixture points HOME and XDG_CONFIG_HOME into a temporary
 * directory and installs a recorder as the "file" URL handler, so opened paths are recorded
 * instead of launched. showPdfOptions shows modal dialogs, so each dialog test queues its clicks
 * on zero-delay timers before the call; they run once the dialog's event loop is spinning.
 */
#include "presentation/documents/show_pdf_options.h"

#include "core/pdf/pdf_fixtures.h"
#include "core/pdf/pdf_output.h"
#include "core/pdf/receipt_pdf.h"
#include "core/pdf/roll_call_pdf.h"
#include "data/models/attendance_model.h"
#include "platform/error/error.h"
#include "support/home.h"
#include "support/pdf_tools.h"
#include "support/url_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace tav {
namespace {

class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old HOME is kept so TearDown can put it back; the output root used by root() then
        // lies inside the temporary home.
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
        // QDesktopServices sends "file" URLs to the recorder's open slot, so openFile and
        // openFolder reach m_recorder.
        QDesktopServices::setUrlHandler("file", &m_recorder, "open");
    }
    void TearDown() override {
        // The handler is removed before m_recorder is destroyed with the fixture.
        QDesktopServices::unsetUrlHandler("file");
        tav::testing::setHome(m_oldHome);
        qunsetenv("XDG_CONFIG_HOME");
    }
    QString root() const { return m_home.path() + "/Documents/Le Tavelune"; }

    // Clicks a button of the next modal dialog once it is up.
    static void clickInDialog(const QString& button) {
        // A zero-delay timer fires only when an event loop runs, which here is the modal dialog's
        // own loop, so activeModalWidget is that dialog. An ASSERT inside the lambda only returns
        // from the lambda.
        QTimer::singleShot(0, [button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            auto* b = dialog->findChild<QPushButton*>(button);
            ASSERT_TRUE(b) << button.toStdString();
            b->click();
        });
    }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    test::UrlRecorder m_recorder;
};

// A receipt built from fixtures with the optional arguments left empty and a default payment, used
// where only the saving path matters.
pdf::BuiltDocument receipt() {
    return ReceiptPdf::build(std::nullopt, test::school(), std::nullopt, std::nullopt, PaymentModel{}, test::pupil());
}

TEST_F(PdfOutputTest, SanitizeFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Bulletin de Aïssatou N'Diaye", "Bulletin de Aïssatou N'Diaye"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"  Reçu REC-2024-0001  ", "Reçu REC-2024-0001"},
        {"", "document"},
        {"    ", "document"},
        {"x.pdf", "x.pdf"},
        {"tab\there", "tab_here"},
        {"..", ".."},
    };
    for (const auto& [name, cleaned] : cases)
        EXPECT_EQ(PdfOutput::sanitize(QString::fromUtf8(name)), QString::fromUtf8(cleaned)) << name;
}

TEST_F(PdfOutputTest, FoldersStayInsideTheOutputFolder) {
    EXPECT_EQ(PdfOutput::rootFolder(), root());
    // classFolder puts a class under Bulletins, cleans its name and appends "_T" and the term, so
    // "6e A/B" with 2 gives "Bulletins/6e A_B_T2".
    EXPECT_EQ(PdfOutput::classFolder("6e A/B", 2), "Bulletins/6e A_B_T2");
    EXPECT_EQ(PdfOutput::classFolder("..", 1), "Bulletins/.._T1");

    // folder keeps any subpath inside the root: ".." parts become "_", a leading "/" is dropped, a
    // backslash acts as a separator and ":" is replaced. The folder is also created, which the
    // exists check confirms.
    const std::pair<const char*, const char*> cases[] = {
        {"Recus", "Recus"},
        {"Bulletins/CM2 A_T1", "Bulletins/CM2 A_T1"},
        {"../../ailleurs", "_/_/ailleurs"},
        {"Bulletins/..", "Bulletins/_"},
        {"/etc", "etc"},
        {"Bulletins\\CM1", "Bulletins/CM1"},
        {"C:/x", "C_/x"},
    };
    for (const auto& [sub, expected] : cases) {
        const QString path = PdfOutput::folder(QString::fromUtf8(sub));
        EXPECT_EQ(QDir::fromNativeSeparators(path), root() + "/" + expected) << sub;
        EXPECT_TRUE(QDir(path).exists()) << sub;
    }
}

TEST_F(PdfOutputTest, SaveWritesReplacesAndNamesDefault) {
    // The slash in the title is cleaned to "_", and ".pdf" is appended.
    const QString path = PdfOutput::save("un", "Reçu REC/1", "Recus");
    EXPECT_EQ(QDir::fromNativeSeparators(path), root() + "/Recus/Reçu REC_1.pdf");
    PdfOutput::save("deux", "Reçu REC/1", "Recus");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "deux");
    // A blank title saves as document.pdf. A title already ending in .pdf still gets another one,
    // giving a.pdf.pdf.
    EXPECT_TRUE(QFile::exists(PdfOutput::save("x", "   ", "Recus").replace('\\', '/')));
    EXPECT_TRUE(QFile::exists(root() + "/Recus/document.pdf"));
    PdfOutput::save("x", "a.pdf", "Recus");
    EXPECT_TRUE(QFile::exists(root() + "/Recus/a.pdf.pdf"));

    // A file where the folder should be: the failure is a French message, nothing is reported saved.
    QDir().mkpath(root());
    // A plain file named Appels takes the subfolder's place, so save must throw Error.
    QFile blocker(root() + "/Appels");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(PdfOutput::save("x", "liste", "Appels"), Error);
}

// The batch's writing: nothing under a card's name until the batch is placed, then each replaced whole; no
// temporary file left beside; a card that cannot be written told, leaving nothing.
TEST_F(PdfOutputTest, ABatchPutsItsDocumentsInPlaceWholeAndLeavesNoTemporary) {
    const QString folder = root() + "/Bulletins/6e A_T1";
    // A folder sitting on the name Bulletin_Sow_Ba_T1.pdf makes that one card impossible to write.
    QDir().mkpath(folder + "/Bulletin_Sow_Ba_T1.pdf");  // a folder in the way of a card
    {
        // Until place is called nothing exists under the card's name; place then reports how many
        // documents it put in.
        PdfBatch first("Bulletins/6e A_T1");
        first.add("un", "Bulletin_Diop_Awa_T1.pdf");
        EXPECT_FALSE(QFileInfo::exists(folder + "/Bulletin_Diop_Awa_T1.pdf"));
        EXPECT_EQ(first.place().count, 1);
    }
    PdfBatch second("Bulletins/6e A_T1");
    second.add("deux", "Bulletin_Diop_Awa_T1.pdf");
    // The blocked card throws at add, while the batch keeps its other two documents and places
    // them without a failure.
    EXPECT_THROW(second.add("trois", "Bulletin_Sow_Ba_T1.pdf"), Error);
    second.add("quatre", "Bulletin_Fall_Ali_T1.pdf");
    const PdfBatch::Placed placed = second.place();
    EXPECT_EQ(placed.count, 2);
    EXPECT_FALSE(placed.failure);

    QFile f(folder + "/Bulletin_Diop_Awa_T1.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "deux");
    // Listing hidden files as well shows that no temporary file is left beside the two documents.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Bulletin_Diop_Awa_T1.pdf", "Bulletin_Fall_Ali_T1.pdf"}));

    // A batch dropped before it is placed leaves nothing.
    {
        PdfBatch dropped("Bulletins/6e A_T1");
        dropped.add("cinq", "Bulletin_Ba_Omar_T1.pdf");
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Bulletin_Diop_Awa_T1.pdf", "Bulletin_Fall_Ali_T1.pdf"}));
}

TEST_F(PdfOutputTest, OpenGoesThroughTheSystemHandler) {
    // A name with shell-looking characters reaches the handler as a literal local path, with
    // nothing run.
    const QString path = PdfOutput::save("x", "Bulletin de $(whoami) `id` [1]", "Bulletins");
    PdfOutput::openFile(path);
    ASSERT_EQ(m_recorder.opened.size(), 1);
    EXPECT_EQ(m_recorder.opened[0].toLocalFile(), QDir::fromNativeSeparators(path));  // the path, taken literally
}

TEST_F(PdfOutputTest, AFolderThatCannotBeOpenedSaysItIsAFolder) {
    const QString folder = PdfOutput::folder("Bulletins/CM2 A_T1");
    PdfOutput::openFolder(folder);
    ASSERT_EQ(m_recorder.opened.size(), 1);
    EXPECT_EQ(m_recorder.opened[0].toLocalFile(), QDir::fromNativeSeparators(folder));

    // No program answers (the offscreen platform opens nothing by itself).
    QDesktopServices::unsetUrlHandler("file");
    try {
        PdfOutput::openFolder(folder);
        FAIL() << "an opening that failed must say so";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  "Le dossier n'a pas pu être ouvert.\nIl se trouve ici :\n" + QDir::toNativeSeparators(folder));
        EXPECT_FALSE(error.message().contains("PDF"));
    }
}

// Printing through the print dialog, to the PDF file it offers among its destinations: every page of the
// document reaches the paper, drawn from its layout, its text as text. Nothing is saved in the output folder.
TEST_F(PdfOutputTest, PrintingDrawsEveryPageFromItsLayout) {
    // 70 pupils give a roll call of more than one page, so page numbering can be checked.
    const pdf::BuiltDocument rollCall = RollCallPdf::build(test::school(), QDateTime(QDate(2024, 2, 5), QTime(0, 0)),
                                                           test::schoolClass(), {}, test::pupils(70));
    const int pages = rollCall.pages.count();
    ASSERT_GT(pages, 1);
    const QString paperFile = m_home.filePath("imprime.pdf");
    QWidget screen;
    screen.show();
    // Two nested zero-delay timers. The first runs in the options dialog's loop and clicks Print.
    // The second runs in the print dialog's loop, picks the last destination, sets the output file
    // and accepts.
    QTimer::singleShot(0, [&] {
        QApplication::activeModalWidget()->findChild<QPushButton*>("pdfOptionPrint")->click();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            // The dialog's last destination is a PDF file, after whatever printers the machine has.
            auto* destinations = dialog->findChild<QComboBox*>("printers");
            ASSERT_TRUE(destinations);
            destinations->setCurrentIndex(destinations->count() - 1);
            auto* file = dialog->findChild<QLineEdit*>("filename");
            ASSERT_TRUE(file);
            file->setText(paperFile);
            dialog->accept();
        });
    });
    showPdfOptions(&screen, rollCall, "Liste d'appel", "Appels", "Liste d'appel");
    // Printing must neither show the error box nor create the Appels folder.
    EXPECT_FALSE(screen.findChild<QMessageBox*>("pdfErrorDialog"));
    EXPECT_FALSE(QDir(root() + "/Appels").exists());

    QFile printed(paperFile);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const tav::test::PdfTools paper(printed.readAll());
    ASSERT_EQ(paper.pages(), pages);
    // Each page, read as text, must carry the heading and its "Page p / n" line.
    for (int p = 1; p <= pages; ++p) {
        const QString text = paper.text(true, p).simplified();
        EXPECT_TRUE(text.contains("LISTE D'APPEL")) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 / %2").arg(p).arg(pages))) << text.toStdString();
    }
    EXPECT_TRUE(paper.text(true, 1).contains(QStringLiteral("AÏSSATOU DIALLO")));
}

TEST_F(PdfOutputTest, ChoosingSaveWritesAndOffersToOpen) {
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    clickInDialog("pdfOptionSave");
    // Save writes the file but opens nothing. The notice names the folder from "Le Tavelune" down,
    // using native separators.
    showPdfOptions(&screen, receipt(), "Reçu REC-2024-0042", "Recus", "Reçu REC-2024-0042");
    const QString path = root() + "/Recus/Reçu REC-2024-0042.pdf";
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(m_recorder.opened.isEmpty());

    auto* text = screen.findChild<QLabel*>("pdfSavedNoticeText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QDir::toNativeSeparators("Enregistré dans Le Tavelune/Recus"));
    // The notice's open button is what opens the saved file.
    screen.findChild<QPushButton*>("pdfSavedNoticeOpen")->click();
    ASSERT_EQ(m_recorder.opened.size(), 1);
    EXPECT_EQ(m_recorder.opened[0].toLocalFile(), path);
}

TEST_F(PdfOutputTest, AnInstalledPresenterTellsOfTheSave) {
    QWidget screen;
    screen.show();
    QString told;
    std::function<void()> open;
    // An installed presenter receives the notice text and the open action in place of the built-in
    // notice. It is reset with nullptr after the call so later tests get the default again.
    setSavedNoticePresenter([&](QWidget*, const QString& text, std::function<void()> action) {
        told = text;
        open = std::move(action);
    });
    clickInDialog("pdfOptionSave");
    showPdfOptions(&screen, receipt(), "Reçu REC-2024-0043", "Recus", "Reçu REC-2024-0043");
    setSavedNoticePresenter(nullptr);

    EXPECT_EQ(told, QDir::toNativeSeparators("Enregistré dans Le Tavelune/Recus"));
    EXPECT_EQ(screen.findChild<QLabel*>("pdfSavedNoticeText"), nullptr);
    ASSERT_TRUE(open);
    open();
    ASSERT_EQ(m_recorder.opened.size(), 1);
    EXPECT_EQ(m_recorder.opened[0].toLocalFile(), root() + "/Recus/Reçu REC-2024-0043.pdf");
}

TEST_F(PdfOutputTest, ChoosingOpenSavesThenOpens) {
    QWidget screen;
    screen.show();
    // Preview saves into the class folder and then opens that file once.
    clickInDialog("pdfOptionPreview");
    showPdfOptions(&screen, receipt(), "Bulletin de Awa", "Bulletins/CM2 A_T1", "Bulletin de Awa");
    ASSERT_EQ(m_recorder.opened.size(), 1);
    EXPECT_EQ(m_recorder.opened[0].toLocalFile(), root() + "/Bulletins/CM2 A_T1/Bulletin de Awa.pdf");
}

TEST_F(PdfOutputTest, CancelWritesNothing) {
    QWidget screen;
    screen.show();
    clickInDialog("pdfOptionsCancel");
    showPdfOptions(&screen, receipt(), "x", "Recus", "x");
    EXPECT_FALSE(QFile::exists(root() + "/Recus/x.pdf"));
}

TEST_F(PdfOutputTest, ChoosingPrintWritesNoFile) {
    QWidget screen;
    screen.show();
    // Set true when the second modal dialog is the print dialog; rejecting it acts as the user
    // cancelling.
    bool printDialogShown = false;
    QTimer::singleShot(0, [&] {
        QApplication::activeModalWidget()->findChild<QPushButton*>("pdfOptionPrint")->click();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            printDialogShown = dialog->objectName() == "pdfPrintDialog";
            dialog->reject();  // the user cancels in the system dialog
        });
    });
    showPdfOptions(&screen, receipt(), "w", "Recus", "w");
    EXPECT_TRUE(printDialogShown);
    // Either the folder or the file must be missing after the cancelled print.
    EXPECT_FALSE(QDir(root() + "/Recus").exists() && QFile::exists(root() + "/Recus/w.pdf"));
    EXPECT_FALSE(screen.findChild<QMessageBox*>("pdfErrorDialog"));
}

TEST_F(PdfOutputTest, ClosedScreenStillSavesSilently) {
    QWidget screen;
    screen.show();
    // The screen is hidden while the dialog is open. Preview must still save and open the file,
    // with no error box.
    QTimer::singleShot(0, [&screen] {
        screen.hide();  // the screen goes away while the dialog is open
        QApplication::activeModalWidget()->findChild<QPushButton*>("pdfOptionPreview")->click();
    });
    showPdfOptions(&screen, receipt(), "y", "Recus", "y");
    EXPECT_TRUE(QFile::exists(root() + "/Recus/y.pdf"));
    EXPECT_EQ(m_recorder.opened.size(), 1);
    EXPECT_FALSE(screen.findChild<QMessageBox*>("pdfErrorDialog"));
}

TEST_F(PdfOutputTest, FailedSaveShowsTheErrorDialog) {
    // A file named Recus takes the folder's place, so Preview fails. The error box titled
    // "Enregistrement impossible" must name the folder, and nothing is opened.
    QDir().mkpath(root());
    QFile blocker(root() + "/Recus");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QWidget screen;
    screen.show();
    clickInDialog("pdfOptionPreview");
    showPdfOptions(&screen, receipt(), "z", "Recus", "z");
    auto* box = screen.findChild<QMessageBox*>("pdfErrorDialog");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Enregistrement impossible");
    EXPECT_TRUE(box->text().contains("Recus")) << box->text().toStdString();
    EXPECT_TRUE(m_recorder.opened.isEmpty());
    box->close();
}

}  // namespace
}  // namespace tav
