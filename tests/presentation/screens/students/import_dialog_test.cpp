/*
 * Drives the pupil import dialog through its views (start, reading, review, progress and summary)
 * over a temporary database seeded with settings, the classes CM1 and CE2 and one guardian. The
 * file picker is a callback that counts its calls and returns a workbook the test has written, and
 * the dialog's answer is recorded when it closes. Reading and the run both happen on a worker, so
 * each test waits on isBusy, readResult or writtenCount before it looks at the view shown by the
 * importBody stack. Tests then read the stored pupils through a connection of their own and
 * through the container's pupil list provider, which the run must invalidate.
 */
#include "presentation/screens/students/import_dialog.h"

#include "data/repositories/class_repository.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/test_app.h"
#include "presentation/screens/students/import_rows_list.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/labels/pill.h"
#include "presentation/widgets/messages/error_box.h"
#include "support/workbook_fixtures.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

#include <functional>

#include <gtest/gtest.h>

namespace tav {
namespace {

const QString kYear = QStringLiteral("2026-2027");

class ImportDialogTest : public testing::WindowTest {
protected:
    ImportDialogTest() { m_size = QSize(1366, 768); }

    void SetUp() override {
        m_database.saveConfig(testing::sampleConfig());
        {
            AppDatabase db(m_database.path());
            ClassRepository classes(db);
            classes.save(fixtures::makeClass("cls_cm1", "CM1", kYear));
            classes.save(fixtures::makeClass("cls_ce2", "CE2", kYear));
            // The Sow line of kSheet, with the same last name and the number written 780000000,
            // ends linked to this guardian, as the first test checks.
            ParentRepository(db).save(fixtures::makeParent("par_old", "Ousmane", "Sow", "+221 78 000 00 00"));
            db.close();
        }
        m_container = testing::containerOver(m_database.path());
        WindowTest::SetUp();
    }

    // A workbook written into the test's folder.
    QString workbook(const std::vector<std::vector<QString>>& rows, const QString& name = "eleves.xlsx") {
        const QString path = QDir(m_database.folder()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(testing::textWorkbook(rows));
        return path;
    }

    ImportDialog* open(const QString& path) {
        // The picker ignores its parent widget and returns the same path on each call, counting
        // the calls in m_picks.
        auto* dialog = new ImportDialog(*m_container, host(), [this, path](QWidget*) {
            ++m_picks;
            return path;
        });
        // Each answer of the dialog is counted and kept; tests check that exactly one came.
        dialog->openFor(&m_window, [this](const DialogResult& result) {
            ++m_answers;
            m_result = result;
        });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // Turns the event loop one pass at a time until `done` holds (each pass handles what was queued before it).
    static void runUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < tav::testing::kWaitMs) QCoreApplication::processEvents();
        // Checked once more after the loop, so that running out of time fails instead of passing
        // unnoticed.
        ASSERT_TRUE(done());
    }

    template <class W = QWidget>
    static W* child(QWidget* dialog, const char* name) {
        W* widget = dialog->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QString text(QWidget* dialog, const char* name) { return child<QLabel>(dialog, name)->text(); }
    static QString shown(QWidget* dialog) {
        // The current view is named by the object name of the importBody stack's current page,
        // such as importReviewView.
        return child<QStackedWidget>(dialog, "importBody")->currentWidget()->objectName();
    }

    // Reads the stored pupils of kYear on a connection of its own, closed before returning.
    std::vector<StudentModel> pupils() {
        AppDatabase db(m_database.path());
        auto list = StudentRepository(db).getAll(kYear);
        db.close();
        return list;
    }

    testing::TempDatabase m_database;
    std::unique_ptr<state::Container> m_container;
    // Times the picker was called.
    int m_picks = 0;
    // Times the dialog answered through its callback.
    int m_answers = 0;
    DialogResult m_result;
};

// The header row, then four lines: 77 123 45 67 shows in the review as 771234567; the Moussa line
// has no Nom and is the one error; cm1 is matched to CM1 regardless of case, and 6e B matches no
// class.
const std::vector<std::vector<QString>> kSheet{
    {"Nom", "Prénom", "Sexe", "Classe", "Nom parent", "Téléphone"},
    {"Diop", "Awa", "F", "CM1", "Diop", "77 123 45 67"},
    {"Diop", "Modou", "M", "cm1", "Diop", "+221 77 123 45 67"},  // her brother
    {"", "Moussa", "M", "CE2", "", ""},                          // no last name: not imported
    {"Sow", "Nogaye", "F", "6e B", "Sow", "780000000"},          // a stored guardian, an unknown class
};

TEST_F(ImportDialogTest, PickReviewRunAndSummary) {
    ImportDialog* dialog = open(workbook(kSheet));
    auto* main = child<QPushButton>(dialog, "importMainButton");
    auto* again = child<QPushButton>(dialog, "importPickAgain");
    EXPECT_EQ(shown(dialog), "importStartView");
    EXPECT_EQ(main->text(), "Choisir un fichier Excel");
    EXPECT_FALSE(again->isVisible());
    EXPECT_TRUE(main->hasFocus());
    testing::snapshot(&m_window, "import_1_start");

    // The year's pupils, loaded before the import: the dialog must reload them.
    const auto& before = m_container->read(studentListProvider);
    // The list must be loaded, and empty, before the run, so that seeing three pupils later can
    // only come from a reload.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_container->read(studentListProvider).isData(); }, tav::testing::kWaitMs));
    EXPECT_TRUE(before.value().empty());

    // The click calls the picker once, and the workbook is then read on a worker; the review
    // appears when the reading ends.
    QTest::mouseClick(main, Qt::LeftButton);
    EXPECT_EQ(m_picks, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(dialog) == "importReviewView"; }, tav::testing::kWaitMs));
    EXPECT_EQ(text(dialog, "importFileName"), "eleves.xlsx");
    // Four lines are read after the header: three ready and one in error, so the main button
    // offers to import 3.
    EXPECT_EQ(text(dialog, "importLineCount"), "4 lignes lues");
    EXPECT_EQ(child<Pill>(dialog, "importReadyPill")->text(), "3 prêts");
    EXPECT_EQ(child<Pill>(dialog, "importErrorPill")->text(), "1 en erreur");
    // "cm1" is the class CM1 for the review as for the run; only 6e B is unknown.
    EXPECT_EQ(child<QWidget>(dialog, "importUnknownClasses")->findChild<QLabel*>("infoStripText")->text(),
              "Classes inconnues : 6e B. Ces élèves seront importés sans classe.");
    auto* rows = child<ImportRowsList>(dialog, "importRowsList");
    ASSERT_EQ(rows->model()->rowCount(), 4);
    EXPECT_EQ(ImportRowsList::guardianText(rows->rowsModel()->rowAt(0)), "Diop  771234567");
    // Row 2 is the Moussa line, with no guardian name or phone, shown as a dash.
    EXPECT_EQ(ImportRowsList::guardianText(rows->rowsModel()->rowAt(2)), "—");
    EXPECT_EQ(main->text(), "Importer 3 élèves");
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(again->isVisible());
    testing::snapshot(&m_window, "import_2_review");

    // One line per step: the progress shows between the steps.
    dialog->setStepBudget(std::chrono::milliseconds(0));
    QTest::mouseClick(main, Qt::LeftButton);
    // The run starts on the click itself: the dialog is busy, the progress view shows 0 of 3, and
    // neither button can be used.
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_EQ(dialog->total(), 3);
    EXPECT_EQ(shown(dialog), "importProgressView");
    EXPECT_EQ(text(dialog, "importProgressLabel"), "0 / 3 élèves importés");
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(main->isEnabled());
    // The lines are written on a worker, a step at a time: the turn that hears of the first step's line shows
    // it, and the next step has only begun.
    runUntil([&] { return dialog->writtenCount() > 0; });
    EXPECT_EQ(dialog->writtenCount(), 1);
    EXPECT_EQ(text(dialog, "importProgressLabel"), "1 / 3 élèves importés");
    testing::snapshot(&m_window, "import_3_progress");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(dialog) == "importSummaryView"; }, tav::testing::kWaitMs));
    // Three pupils created, the skipped one being the line without Nom; one guardian created and
    // two lines linked, and no failures label shown.
    EXPECT_EQ(text(dialog, "importCreatedCount"), "3");
    EXPECT_EQ(text(dialog, "importParentsCreatedCount"), "1");
    EXPECT_EQ(text(dialog, "importParentsLinkedCount"), "2");
    EXPECT_EQ(text(dialog, "importSkippedCount"), "1");
    EXPECT_EQ(dialog->findChild<QLabel*>("importFailures"), nullptr);
    EXPECT_EQ(main->text(), "Terminé");
    EXPECT_FALSE(again->isVisible());
    testing::snapshot(&m_window, "import_4_summary");

    // The lists were invalidated: the year's pupils reload with the three new ones.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& list = m_container->read(studentListProvider);
            return list.isData() && list.value().size() == 3;
        },
        tav::testing::kWaitMs));

    // Clicking Terminé closes the dialog with true, and the stored rows confirm the classes: both
    // Diop pupils, one of them written cm1, are in cls_cm1, and Nogaye, whose class is unknown, is
    // linked to par_old.
    QTest::mouseClick(main, Qt::LeftButton);
    ASSERT_EQ(m_answers, 1);
    EXPECT_EQ(m_result.valueAs<bool>(), true);
    const auto stored = pupils();
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& p : stored) {
        if (p.lastName == "Diop") {
            EXPECT_EQ(p.classId, "cls_cm1");
        } else {
            EXPECT_EQ(p.parentId, "par_old");
        }
    }
}

// The first guardian text is too long for its cell; hovering over the cell gives the full text as
// a tooltip.
TEST_F(ImportDialogTest, CutTextsOfTheReviewHaveTheirWholeTextAsTooltip) {
    ImportDialog* dialog = open(workbook({{"Nom", "Prénom", "Classe", "Nom parent", "Téléphone"},
                                          {"Diop", "Awa", "CM1", "Diop Mbengue de la Médina", "771234567"},
                                          {"Fall", "Modou", "CM1", "Fall", "771234568"}}));
    QTest::mouseClick(child<QPushButton>(dialog, "importMainButton"), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->readResult().has_value() && !dialog->isBusy(); }, tav::testing::kWaitMs));
    auto* rows = child<ImportRowsList>(dialog, "importRowsList");
    // Lets the list lay out its rows before visualRect is read.
    QCoreApplication::processEvents();
    auto tooltipAt = [&](int row) {
        const QRect item = rows->visualRect(rows->model()->index(row, 0));
        const QPoint at(item.right() - 40, item.top() + 12);  // in the guardian's cell
        // The tooltip event is sent straight to the viewport, as a hover would send it, and
        // QToolTip::text() gives what it showed.
        QHelpEvent event(QEvent::ToolTip, at, rows->viewport()->mapToGlobal(at));
        QApplication::sendEvent(rows->viewport(), &event);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltipAt(0), "Diop Mbengue de la Médina  771234567");
    // Shown whole: no tooltip, and the previous one goes away.
    EXPECT_NE(tooltipAt(1), "Fall  771234568");
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, tav::testing::kWaitMs));
}

// Nom et prénom is not read as the Nom column, so the file itself is refused: the review shows the
// column error, nothing can be imported and picking again is not offered.
TEST_F(ImportDialogTest, AFileWithoutNomColumnCannotBeImported) {
    ImportDialog* dialog = open(workbook({{"Nom et prénom", "Classe"}, {"Awa Diop", "CM1"}}));
    auto* main = child<QPushButton>(dialog, "importMainButton");
    QTest::mouseClick(main, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy() && dialog->readResult(); }, tav::testing::kWaitMs));
    EXPECT_EQ(shown(dialog), "importReviewView");
    EXPECT_TRUE(text(dialog, "importFileErrors").startsWith("Colonne « Nom » introuvable."));
    EXPECT_TRUE(child<QWidget>(dialog, "importFileErrors")->isVisible());
    EXPECT_EQ(main->text(), "Importer 0 élèves");
    EXPECT_FALSE(main->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "importPickAgain")->isVisible());
    testing::snapshot(&m_window, "import_file_error");

    // The cross before any run answers no.
    QTest::mouseClick(child<QWidget>(dialog, "modalDialogClose"), Qt::LeftButton);
    ASSERT_EQ(m_answers, 1);
    // Closing before any run answers cancelled rather than a boolean.
    EXPECT_TRUE(m_result.isCancelled());
}

TEST_F(ImportDialogTest, LinesWithErrorsOnlyLeaveNothingToImportButAnotherFileCanBePicked) {
    // Both lines lack Nom, so both are errors; unlike a file without the column, this review
    // offers to pick again.
    ImportDialog* dialog = open(workbook({{"Nom", "Prénom"}, {"", "Awa"}, {"", "Modou"}}));
    auto* main = child<QPushButton>(dialog, "importMainButton");
    QTest::mouseClick(main, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->readResult().has_value() && !dialog->isBusy(); }, tav::testing::kWaitMs));
    EXPECT_EQ(child<Pill>(dialog, "importReadyPill")->text(), "0 prêts");
    EXPECT_EQ(child<Pill>(dialog, "importErrorPill")->text(), "2 en erreur");
    EXPECT_EQ(main->text(), "Importer 0 élèves");
    EXPECT_FALSE(main->isEnabled());
    auto* again = child<QPushButton>(dialog, "importPickAgain");
    ASSERT_TRUE(again->isVisible());
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(m_picks, 2);
    EXPECT_EQ(shown(dialog), "importReadingView");  // the previous result is kept meanwhile
    EXPECT_TRUE(dialog->readResult().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, tav::testing::kWaitMs));
    EXPECT_EQ(shown(dialog), "importReviewView");
}

// Forty lines with one line per step, so the dialog is closed while most lines are still
// unwritten.
TEST_F(ImportDialogTest, ClosingDuringTheRunKeepsWhatWasWrittenAndStops) {
    std::vector<std::vector<QString>> sheet{{"Nom", "Prénom", "Classe"}};
    for (int i = 0; i < 40; ++i) sheet.push_back({"Ndiaye", QStringLiteral("Élève %1").arg(i), "CE2"});
    ImportDialog* dialog = open(workbook(sheet));
    auto* main = child<QPushButton>(dialog, "importMainButton");
    QTest::mouseClick(main, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->readResult().has_value() && !dialog->isBusy(); }, tav::testing::kWaitMs));
    dialog->setStepBudget(std::chrono::milliseconds(0));
    QTest::mouseClick(main, Qt::LeftButton);
    runUntil([&] { return dialog->writtenCount() > 0; });
    const int written = dialog->writtenCount();
    ASSERT_GT(written, 0);
    ASSERT_LT(written, 40);
    // The step begun meanwhile (one line) ends before the dialog closes; none begins after it.
    QTest::mouseClick(child<QWidget>(dialog, "modalDialogClose"), Qt::LeftButton);
    ASSERT_EQ(m_answers, 1);
    EXPECT_EQ(m_result.valueAs<bool>(), true);  // something was imported
    // Settling and a short wait let the last step finish before the store is read.
    testing::settle();
    QTest::qWait(50);
    const auto stored = pupils();
    // The step that had begun when the close came writes one more line, so the store holds written
    // + 1 pupils.
    EXPECT_EQ(int(stored.size()), written + 1);
    // The pupil list provider is invalidated after a closed run too, reloading to the stored
    // count.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto& list = m_container->read(studentListProvider);
            return list.isData() && list.value().size() == stored.size();
        },
        tav::testing::kWaitMs));
}

// The run begins on a worker: when it cannot (the guardians cannot be read), its error still shows, the
// review comes back as it was, and nothing is written.
TEST_F(ImportDialogTest, ARunThatCannotBeginShowsItsErrorAndLeavesTheReview) {
    ImportDialog* dialog = open(workbook(kSheet));
    auto* main = child<QPushButton>(dialog, "importMainButton");
    QTest::mouseClick(main, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->readResult().has_value() && !dialog->isBusy(); }, tav::testing::kWaitMs));
    // Dropped after the review was read, so the reading succeeds and only the run fails, when it
    // reads the guardians.
    m_database.statement("DROP TABLE parents_table");
    QTest::mouseClick(main, Qt::LeftButton);
    // The progress view shows on the click, before the worker reports the failure.
    EXPECT_EQ(shown(dialog), "importProgressView");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, tav::testing::kWaitMs));
    auto* error = child<ErrorBox>(dialog, "importRunError");
    ASSERT_TRUE(error->message().has_value());
    EXPECT_TRUE(error->message()->startsWith("Erreur : ")) << error->message()->toStdString();
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(shown(dialog), "importReviewView");
    EXPECT_EQ(main->text(), "Importer 3 élèves");
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(dialog->summary().has_value());
    EXPECT_TRUE(pupils().empty());
}

TEST_F(ImportDialogTest, WithoutAnAcademicYearTheImportDoesNothing) {
    // With the school settings removed there is no academic year; the container is rebuilt so its
    // providers read the emptied table.
    m_database.statement("DELETE FROM school_config_table");
    m_container = testing::containerOver(m_database.path());
    ImportDialog* dialog = open(workbook(kSheet));
    auto* main = child<QPushButton>(dialog, "importMainButton");
    QTest::mouseClick(main, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->readResult().has_value() && !dialog->isBusy(); }, tav::testing::kWaitMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_container->read(schoolConfigProvider).isData(); }, tav::testing::kWaitMs));
    ASSERT_FALSE(m_container->read(currentAcademicYearProvider));
    // The click does nothing: no run begins, the review stays and nothing is stored.
    QTest::mouseClick(main, Qt::LeftButton);
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(shown(dialog), "importReviewView");
    EXPECT_TRUE(pupils().empty());
}

}  // namespace
}  // namespace tav
