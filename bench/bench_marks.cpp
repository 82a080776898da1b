// The marks screen and the report cards screen at the size of a real class.
//   - Entering the 50 devoir marks of one class's subject, one after another, through the marks screen:
//     the mark set in its field and confirmed with Enter (the write, the row's average, the class average,
//     the move to the next pupil), beside the floor: the same 50 writes made straight through the repository.
//   - The report cards of a 60-pupil class written by the report cards screen's batch (built and saved on
//     worker threads), beside the floor of the report-card benchmark (the page by hand with libharu) run on
//     as many threads as the batch's, each card written beside its file and renamed over it, the folder
//     flushed to the disk once at the end.
// Both run on the large generated school (2,000 pupils, 432,000 marks), offscreen.
#include "core/pdf/pdf_output.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/grade_list.h"
#include "presentation/screens/grades/grade_table.h"
#include "presentation/screens/grades/grades_screen.h"
#include "presentation/screens/reports/report_batch.h"
#include "presentation/theme/app_theme.h"

#include "generated_school.h"
#include "offscreen.h"
#include "ratio_reporter.h"
#include "report_card_floor.h"
#include "school_container.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTemporaryDir>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace tav;
using namespace tav::bench;

constexpr int kMarks = 50;

state::Container& container() {
    return schoolContainer();
}

// The marks screen on its class, subject and term 3, in a window of the size of the school's PC.
struct MarksScreen {
    QMainWindow window;
    GradesScreen* screen;
    QStringList pupils;

    MarksScreen() {
        container().notifier(selectedTermProvider).setState(3);
        screen = new GradesScreen(container());
        window.setCentralWidget(screen);
        window.resize(1366 - 240, 768);
        window.show();
        QApplication::setActiveWindow(&window);
        // The class's pupils and marks come from reads on the workers.
        QElapsedTimer waited;
        waited.start();
        const auto loaded = [this] {
            return screen->table()->pupilIds().size() >= kMarks &&
                   screen->table()->marks(GradeType::composition).size() >= kMarks;
        };
        while (!loaded() && waited.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        pupils = screen->table()->pupilIds();
    }
};

MarksScreen& marksScreen() {
    static MarksScreen* s = new MarksScreen;
    return *s;
}

// A score that differs from the one the pupil had in the previous round, so that every round writes.
QString scoreText(int round, int pupil) {
    return QString::number(8 + (pupil % 8) + (round % 2 == 0 ? 0.5 : 1.0));
}

void BM_MarksEntry_Screen(benchmark::State& state) {
    MarksScreen& s = marksScreen();
    GradeTable* table = s.screen->table();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kMarks; ++i) {
            GradeField* field = table->list()->field(s.pupils[i], GradeType::devoir);
            field->setFocus();
            field->setText(scoreText(round, i));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}

void BM_MarksEntry_Floor(benchmark::State& state) {
    MarksScreen& s = marksScreen();
    // The same number of marks of the same class and subject: their compositions.
    std::vector<GradeModel> marks;
    for (const auto& mark : s.screen->table()->marks(GradeType::composition)) marks.push_back(mark);
    if (marks.size() < size_t(kMarks)) {
        state.SkipWithError("the class's compositions are not shown");
        return;
    }
    GradeRepository& grades = container().read(gradeRepositoryProvider);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kMarks; ++i) {
            GradeModel& mark = marks[size_t(i)];
            mark.score = scoreText(round, i).toDouble();
            grades.saveGrade(mark);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}

// ---- The class batch of report cards

struct Batch {
    QTemporaryDir home;
    std::vector<ReportBatch::Job> jobs;

    Batch() {
        qputenv("HOME", home.path().toUtf8());
        const cards::ClassData& d = cards::data();
        std::vector<StudentModel> pupils = d.pupils;
        std::vector<ReportCard> made = d.cards;
        for (size_t p = 0; p < pupils.size(); ++p) {
            pupils[p].id = QStringLiteral("elv_%1").arg(p);
            made[p].studentId = pupils[p].id;
        }
        jobs = ReportBatch::plan(made, pupils, 1);
    }
};

Batch& batch() {
    static Batch* b = new Batch;
    return *b;
}

void BM_ReportCardBatch_Screen(benchmark::State& state) {
    Batch& b = batch();
    const cards::ClassData& d = cards::data();
    const QString subFolder = PdfOutput::classFolder(d.schoolClass.name, 1);
    PdfOutput::folder(subFolder);
    for (auto _ : state) {
        QFuture<ReportBatch::Outcome> run = ReportBatch::launch(b.jobs, d.config, d.schoolClass, 1, subFolder);
        run.waitForFinished();
        int written = 0;
        for (int i = 0; i < run.resultCount(); ++i)
            written += run.resultAt(i).kind == ReportBatch::Outcome::Kind::Written ? 1 : 0;
        if (written != cards::kPupils) state.SkipWithError("a report card was not written");
    }
    state.SetItemsProcessed(state.iterations() * cards::kPupils);
}

// The floor writes each card as the batch does (beside its file, then renamed over it) on as many threads,
// then flushes the folder to the disk once.
void BM_ReportCardBatch_Floor(benchmark::State& state) {
    const cards::ClassData& d = cards::data();
    const QString folder = batch().home.filePath(QStringLiteral("floor"));
    QDir().mkpath(folder);
    const int threads = std::max(1, QThread::idealThreadCount() - 1);
    for (auto _ : state) {
        std::atomic<int> next = 0;
        std::atomic<bool> failed = false;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (int p = next++; p < cards::kPupils; p = next++) {
                    const QByteArray bytes = cards::floorCard(d, p);
                    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("%1.pdf").arg(p)));
                    const QByteArray temp = path + ".tmp";
                    FILE* f = std::fopen(temp.constData(), "wb");
                    const bool written =
                        f && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
                    if (!f || std::fclose(f) != 0 || !written || std::rename(temp.constData(), path.constData()) != 0)
                        failed = true;
                }
            });
        for (std::thread& w : workers) w.join();
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (failed || fd < 0 || ::syncfs(fd) != 0) state.SkipWithError("the floor could not write its cards");
        if (fd >= 0) ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * cards::kPupils);
}

// Few fixed rounds: each mark entered is written to the disk, which takes most of the time on both sides.
BENCHMARK(BM_MarksEntry_Screen)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_MarksEntry_Floor)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_ReportCardBatch_Screen)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);
BENCHMARK(BM_ReportCardBatch_Floor)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    AppTheme::apply(app);
    // The screen and the school are made before timing: neither side pays for them.
    MarksScreen& s = marksScreen();
    std::printf("Marks screen: %lld pupils in the class shown, subject %s, term %d\n",
                static_cast<long long>(s.pupils.size()), qPrintable(s.screen->shownSubject()->name),
                s.screen->table()->term());
    if (s.pupils.size() < kMarks || s.screen->table()->marks(GradeType::composition).size() < kMarks) return 1;
    batch();
    tav::bench::initializeTakingTurns(argc, argv);
    tav::bench::RatioReporter reporter({
        {"50 marks typed through the marks screen", "BM_MarksEntry_Screen", "BM_MarksEntry_Floor", "(target <= 2x)"},
        {"60 report cards, class batch (worker threads) written to disk (floor on as many threads)",
         "BM_ReportCardBatch_Screen", "BM_ReportCardBatch_Floor", "(target <= 2x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
