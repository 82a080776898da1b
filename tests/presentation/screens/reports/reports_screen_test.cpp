// The report cards screen driven by its object names over a small seeded school: ranking, emptying on
// a change of class or term, one card through the PDF choice, the whole class into its folder.
#include "presentation/screens/reports/reports_screen.h"

#include "data/repositories/class_repository.h"
#include "data/repositories/student_repository.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/grades/marks_world.h"
#include "presentation/screens/reports/ranking_table.h"
#include "presentation/screens/reports/report_batch.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/lists/table_roles.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bar.h"
#include "support/url_recorder.h"
#include "support/waits.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace tav::testing {
namespace {

class ReportsScreenTest : public MarksWorld {
protected:
    void SetUp() override {
        MarksWorld::SetUp();
        // While this handler is set, QDesktopServices::openUrl with a file URL calls
        // opened.open(url). The batch test reads those URLs back from opened.opened, so the
        // "Ouvrir le dossier" action is recorded and no file manager is launched.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        signIn(QStringLiteral("enseignant"));  // the screen checks no role: a teacher prints the cards too
    }
    // The handler is removed before the base teardown, because it points at the opened member,
    // which is destroyed with the fixture.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        MarksWorld::TearDown();
    }
    // Plays a user's choice in a ChoiceCombo found by object name. The index is looked up from the
    // item's value and selected, then activated is emitted by hand. Qt sends activated only for
    // choices made through the widget, and setCurrentIndex alone does not send it. A value missing
    // from the combo fails the helper with the combo's name and leaves the choice as it was.
    static void pick(QWidget* screen, const char* name, const QVariant& value) {
        auto* combo = screen->findChild<ChoiceCombo*>(QString::fromLatin1(name));
        const int index = combo->indexOfValue(value);
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        settle();
    }
    // Clicks a push button by object name as a user could: the assertions refuse a hidden or
    // disabled button. On ReportsScreen the helper then waits up to 30 s for the computation to
    // end. It settles once more so the result widgets are updated before the test reads them.
    static void click(QWidget* screen, const char* name) {
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        // The averages are computed on a worker: the click is done when they are shown.
        if (auto* reports = qobject_cast<ReportsScreen*>(screen)) {
            ASSERT_TRUE(QTest::qWaitFor([reports] { return !reports->isComputing(); }, 30000));
        }
        settle();
    }
    // Polls the screen's batch until it stops running. It returns false after kWaitMs, so callers
    // wrap it in ASSERT_TRUE.
    static bool batchDone(ReportsScreen* screen) {
        return QTest::qWaitFor([screen] { return !screen->batch()->isRunning(); }, tav::testing::kWaitMs);
    }
    // Ids of the class's pupils with status inscrit in the school's year; pupils of any other
    // status are left out. When each of them has marks, this count is the number of cards the
    // screen computes.
    QStringList enrolled(const QString& classId) {
        QStringList ids;
        for (const StudentModel& p : StudentRepository(*db).getAll(school.academicYear, classId))
            if (p.status == StudentStatus::inscrit) ids << p.id;
        return ids;
    }
    // Lists only files, sorted by name, directly in the given folder under documents(). Subfolders
    // are not listed, such as a folder made in a card's place.
    QStringList filesIn(const QString& folder) {
        return QDir(documents() + QLatin1Char('/') + folder).entryList(QDir::Files, QDir::Name);
    }

    // Receives every file URL opened through QDesktopServices while the test runs.
    test::UrlRecorder opened;
};

// Before the computation the empty state asks for it and there is no batch button. After it, the
// ranking's figures, its line order and the table's cells must all agree with the computed cards.
TEST_F(ReportsScreenTest, ComputingRanksTheClass) {
    ReportsScreen* screen = open<ReportsScreen>();
    auto* empty = screen->findChild<EmptyState*>(QStringLiteral("noCards"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->title(), QStringLiteral("Cliquez sur « Calculer les moyennes »"));
    EXPECT_EQ(empty->text(), QStringLiteral("Le classement est établi à partir des notes du trimestre."));
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("batchButton"))->isVisible());

    click(screen, "computeButton");
    const int pupils = int(enrolled(*screen->selectedClassId()).size());
    ASSERT_EQ(int(screen->cards().size()), pupils);  // every pupil has marks in term 1
    RankingTable* ranking = screen->ranking();
    EXPECT_TRUE(ranking->isVisible());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(ranking->figure(QStringLiteral("rankedCount")), QString::number(pupils));
    int passing = 0;
    for (const ReportCard& card : screen->cards()) passing += card.isPassing() ? 1 : 0;
    EXPECT_EQ(ranking->figure(QStringLiteral("passingCount")), QString::number(passing));
    // The class average is read from the first card and shown with two decimals; for example 11.5
    // gives "11.50 / 20".
    EXPECT_EQ(ranking->figure(QStringLiteral("classAverage")),
              QString::number(*screen->cards().front().classAverage, 'f', 2) + QStringLiteral(" / 20"));
    // Lines are listed by rank starting at 1, so line i must carry rank i + 1.
    for (int i = 0; i < pupils; ++i) EXPECT_EQ(ranking->lines()[size_t(i)].card.rank, i + 1);
    EXPECT_FALSE(ranking->lines()[0].pupilName.isEmpty());

    // Column 0 holds the rank as a pill, 2 the general average, 3 the mention and 5 the print
    // button. Column 5 is the one the single-card test clicks.
    const QAbstractItemModel* model = ranking->table()->model();
    EXPECT_EQ(model->index(0, 0).data(table::PillRole).value<table::PillCell>().text, QStringLiteral("1"));
    EXPECT_EQ(model->index(0, 2).data().toString(),
              QString::number(screen->cards().front().generalAverage(), 'f', 2) + QStringLiteral(" / 20"));
    EXPECT_EQ(model->index(0, 3).data().toString(), screen->cards().front().mention());
    EXPECT_EQ(model->index(0, 5).data(table::ButtonRole).value<table::ButtonCell>().toolTip,
              QStringLiteral("Imprimer ce bulletin"));
    // The batch button names how many cards it will write, here the count of enrolled pupils.
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("batchButton"))->text(),
              QStringLiteral("Générer les %1 bulletins").arg(pupils));
}

// Computed cards hold only for the class and term they came from. Either change drops them and
// hides the ranking and the batch button until the next computation.
TEST_F(ReportsScreenTest, AChangeOfClassOrTermEmptiesTheCards) {
    ReportsScreen* screen = open<ReportsScreen>();
    click(screen, "computeButton");
    ASSERT_FALSE(screen->cards().empty());
    pick(screen, "termChoice", 2);
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_EQ(container->read(selectedTermProvider), 2);  // the marks screen's term too
    EXPECT_TRUE(screen->findChild<EmptyState*>(QStringLiteral("noCards"))->isVisible());
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("batchButton"))->isVisible());

    click(screen, "computeButton");
    ASSERT_FALSE(screen->cards().empty());
    pick(screen, "classChoice", school.classIds[1]);
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_FALSE(screen->ranking()->isVisible());
}

// Term 3 has no marks in the seeded world, so the computation ends with a message and no cards.
TEST_F(ReportsScreenTest, ATermWithoutMarksSaysSo) {
    ReportsScreen* screen = open<ReportsScreen>();
    pick(screen, "termChoice", 3);
    click(screen, "computeButton");
    EXPECT_EQ(lastBar(), QStringLiteral("Aucune note saisie pour ce trimestre"));
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_TRUE(screen->findChild<EmptyState*>(QStringLiteral("noCards"))->isVisible());
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("batchButton"))->isVisible());
}

// The second enrolled pupil loses every term-1 mark. That pupil is skipped rather than ranked, so
// one card fewer is made and counted.
TEST_F(ReportsScreenTest, APupilWithoutMarksIsLeftOutOfTheRanking) {
    const QStringList ids = enrolled(school.classIds[0]);
    ASSERT_GE(ids.size(), 3);
    db->customStatement(QStringLiteral("DELETE FROM grades_table WHERE student_id = '%1' AND term = 1").arg(ids[1]));
    ReportsScreen* screen = open<ReportsScreen>();
    click(screen, "computeButton");
    EXPECT_EQ(int(screen->cards().size()), ids.size() - 1);
    EXPECT_EQ(screen->ranking()->figure(QStringLiteral("rankedCount")), QString::number(ids.size() - 1));
    for (const ReportCard& card : screen->cards()) EXPECT_NE(card.studentId, ids[1]);
}

// An empty class whose name sorts first is saved, so the screen opens on it. Its empty state says
// it has no pupils, and computing it ends with the same message as a term with no marks.
TEST_F(ReportsScreenTest, AClassWithoutPupils) {
    ClassRepository(*db).save(ClassModel{.id = QStringLiteral("cls_vide"),
                                         .name = QStringLiteral("AAA vide"),
                                         .level = QStringLiteral("CI"),
                                         .academicYear = school.academicYear,
                                         .createdAt = QDateTime::currentDateTime()});
    ReportsScreen* screen = open<ReportsScreen>();
    ASSERT_EQ(screen->selectedClassId(), QStringLiteral("cls_vide"));  // first by name
    EXPECT_EQ(screen->findChild<EmptyState*>(QStringLiteral("noCards"))->title(),
              QStringLiteral("Aucun élève dans cette classe"));
    click(screen, "computeButton");
    EXPECT_EQ(lastBar(), QStringLiteral("Aucune note saisie pour ce trimestre"));
}

// With no class at all, the screen shows only a note asking for one, found by the object name
// emptyNote.
TEST_F(ReportsScreenTest, WithoutAClassTheScreenSaysToCreateOne) {
    db->customStatement(QStringLiteral("DELETE FROM classes_table"));
    ReportsScreen* screen = open<ReportsScreen>();
    auto* note = screen->findChild<QLabel*>(QStringLiteral("emptyNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("Créez d'abord une classe"));
}

// Two pupils whose names differ only by case, and a class name with '/' and ':', must still give
// one file per card in a folder the system can hold. For term 1, "CM2/A: bis" becomes "CM2_A_
// bis_T1": each of those characters turns into '_' and the space is kept. The second pupil's file
// carries the matricule, as ReportBatch::plan names a duplicate.
TEST_F(ReportsScreenTest, TheBatchWritesOneFilePerCardEvenForTwoPupilsOfOneName) {
    // Two pupils of the class with the same names, and a class name a folder cannot hold.
    StudentRepository pupils(*db);
    auto all = pupils.getAll(school.academicYear, school.classIds[0]);
    ASSERT_GE(all.size(), 2u);
    all[1].firstName = all[0].firstName;
    all[1].lastName = all[0].lastName.toUpper();  // a Windows folder does not tell the case apart
    pupils.save(all[1]);
    auto klass = ClassRepository(*db).getById(school.classIds[0]);
    ASSERT_TRUE(klass);
    klass->name = QStringLiteral("CM2/A: bis");
    ClassRepository(*db).save(*klass);

    ReportsScreen* screen = open<ReportsScreen>();
    pick(screen, "classChoice", school.classIds[0]);
    click(screen, "computeButton");
    const int cards = int(screen->cards().size());
    ASSERT_GT(cards, 1);
    click(screen, "batchButton");
    // The batch runs on worker threads. After it stops, settle lets its end reach the screen,
    // which frees the button and reports the count.
    ASSERT_TRUE(batchDone(screen));
    settle();
    EXPECT_FALSE(screen->findChild<BusyButton*>(QStringLiteral("batchButton"))->isBusy());
    EXPECT_EQ(lastBar(), QStringLiteral("%1 bulletins enregistrés").arg(cards));

    const QStringList files = filesIn(QStringLiteral("Bulletins/CM2_A_ bis_T1"));
    // There are as many files as cards, so no card overwrote another.
    EXPECT_EQ(files.size(), cards) << files.join('|').toStdString();
    EXPECT_TRUE(files.contains(ReportBatch::cardName(all[0], 1) + QStringLiteral(".pdf")));
    EXPECT_TRUE(files.contains(
        QStringLiteral("Bulletin_%1_%2_%3_T1.pdf").arg(all[1].lastName, all[1].firstName, all[1].matricule)))
        << files.join('|').toStdString();

    // "Ouvrir le dossier" opens the class's folder.
    MessageBarHost* host = MessageBarHost::find(window->centralWidget());
    // The success bar carries an action. Its click goes through QDesktopServices to the recorder,
    // which must get exactly one URL, the class's folder.
    ASSERT_TRUE(host->currentBar() && host->currentBar()->hasAction());
    EXPECT_EQ(host->currentBar()->actionButton()->text(), QStringLiteral("Ouvrir le dossier"));
    QTest::mouseClick(host->currentBar()->actionButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(opened.opened.size(), 1);
    EXPECT_TRUE(opened.opened[0].toLocalFile().endsWith(QStringLiteral("Bulletins/CM2_A_ bis_T1")))
        << opened.opened[0].toLocalFile().toStdString();
}

// A directory is made at the exact path of the first card's PDF, so that one write fails. The bar
// then starts with "Erreur : " and gives how many of the cards were saved, and the button is
// usable again.
TEST_F(ReportsScreenTest, ABatchThatFailsSaysHowFarItWent) {
    ReportsScreen* screen = open<ReportsScreen>();
    click(screen, "computeButton");
    const int cards = int(screen->cards().size());
    ASSERT_GT(cards, 1);
    // A folder in the place of one card's file: that card cannot be written.
    const auto klass = ClassRepository(*db).getById(*screen->selectedClassId());
    const StudentModel pupil = *StudentRepository(*db).getById(screen->cards().front().studentId);
    // The folder is built from the class name as stored plus "_T1". It matches the batch's folder
    // only while the seeded name needs no cleaning.
    const QString folder = documents() + QStringLiteral("/Bulletins/") + klass->name + QStringLiteral("_T1/");
    ASSERT_TRUE(QDir().mkpath(folder + ReportBatch::cardName(pupil, 1) + QStringLiteral(".pdf")));
    click(screen, "batchButton");
    ASSERT_TRUE(batchDone(screen));
    const QString bar = lastBar();
    EXPECT_TRUE(bar.startsWith(QStringLiteral("Erreur : "))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("sur %1 enregistrés").arg(cards))) << bar.toStdString();
    auto* button = screen->findChild<BusyButton*>(QStringLiteral("batchButton"));
    EXPECT_FALSE(button->isBusy());
    EXPECT_TRUE(button->isEnabled());
}

// A single card is printed through the PDF options dialog and saved directly under Bulletins. Once
// the school's settings are gone, the same card cannot be built and the screen reports why.
TEST_F(ReportsScreenTest, OneCardGoesThroughThePdfChoice) {
    ReportsScreen* screen = open<ReportsScreen>();
    click(screen, "computeButton");
    const ReportCard card = screen->cards().front();
    const StudentModel pupil = *StudentRepository(*db).getById(card.studentId);
    // The choice is made once the dialog shows: "Enregistrer seulement".
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QStringLiteral("pdfOptionsDialog")) continue;
            if (auto* save = top->findChild<QPushButton*>(QStringLiteral("pdfOptionSave"))) save->click();
        }
    });
    auto* table = screen->ranking()->table();
    // Row 0, column 5 is the print button of the first ranked line, which holds the card taken
    // above.
    emit table->buttonClicked(0, 5);
    settle();
    // A single card goes straight into Bulletins, not into a class folder.
    EXPECT_TRUE(
        filesIn(QStringLiteral("Bulletins")).contains(ReportBatch::cardName(pupil, 1) + QStringLiteral(".pdf")));

    // Without the school's settings the card cannot be built, and the screen says so.
    db->customStatement(QStringLiteral("DELETE FROM school_config_table"));
    // The provider is invalidated so the screen rereads the now missing settings instead of using
    // the ones it already holds.
    container->invalidate(schoolConfigProvider);
    settle();
    screen->printOne(card);
    EXPECT_EQ(lastBar(),
              QStringLiteral("Bulletin impossible à générer : Configuration de l'établissement introuvable"));
}

}  // namespace
}  // namespace tav::testing
