// The term report cards of the whole school, class after class as the report cards screen makes them:
// "Calculer les moyennes" (the class's cards computed from its marks), then "Générer les N bulletins"
// (every card built and written into the class's folder on worker threads). Over a school of 2,000 pupils
// and one of 20,000 (50 pupils a class, 12 subjects, 4 marks per subject and term over three terms),
// in the same run: ten times the pupils may cost at most twelve times the time. So that the program stays
// quick, the same number of classes, spread over the school, is measured in each and the time scaled to
// the school's classes: the ratio then says how the cost of one class grows with the school.
//
// Then the interface's latency while the report cards screen computes and writes one class's cards, in
// each school: the longest gap between two turns of the event loop, which the shared gap meter measures; then the
// same with the program on one core (one_core.h). Offscreen, no display needed.
#include "core/pdf/pdf_output.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/school_config_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/reports/ranking_table.h"
#include "presentation/screens/reports/report_batch.h"
#include "presentation/screens/reports/reports_screen.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/inputs/choice_combo.h"

#include "event_loop_gaps.h"
#include "offscreen.h"
#include "one_core.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include <unistd.h>

namespace {

using namespace tav;

const QString kYear = QStringLiteral("2025-2026");
constexpr int kPupilsPerClass = 50;
constexpr int kSubjects = 12;
constexpr int kMarksPerSubjectAndTerm = 4;  // three devoirs and a composition
constexpr int kTerm = 1;
constexpr int kSampledClasses = 8;  // measured in each school, spread over it

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The school, written by plain SQL in one transaction: the pupils' names are long and accented, as the
// file names of their cards will be.
void generate(sqlite3* db, int pupils) {
    const int classes = pupils / kPupilsPerClass;
    QString sql = QStringLiteral(R"(
        BEGIN;
        CREATE TEMP TABLE n (i INTEGER PRIMARY KEY);
        WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < {pupils}) INSERT INTO n SELECT i FROM c;
        INSERT INTO classes_table (id, name, level, cycle, academic_year, created_at, updated_at)
            SELECT printf('cls_%04d', i), printf('Classe %d — %s', i, CASE i % 3 WHEN 0 THEN 'Sénégal' WHEN 1
                   THEN 'Gorée' ELSE 'Ziguinchor' END), 'CM2', 'primaire', '{year}', 1760000000, 1760000000
            FROM n WHERE i < {classes};
        INSERT INTO students_table (id, matricule, first_name, last_name, gender, class_id, status,
                                    enrollment_date, academic_year, created_at, updated_at)
            SELECT printf('elv_%05d', i), printf('ELV-2025-%05d', i + 1),
                   CASE i % 6 WHEN 0 THEN 'Aïssatou Bineta' WHEN 1 THEN 'Cheikh Ahmadou Bamba' WHEN 2 THEN 'Ndèye Fatou'
                   WHEN 3 THEN 'Maïmouna' WHEN 4 THEN 'Serigne Mansour' ELSE 'Françoise Évelyne' END,
                   CASE i % 5 WHEN 0 THEN 'Mbaye-Diédhiou' WHEN 1 THEN 'N''Diaye' WHEN 2 THEN 'Guèye'
                   WHEN 3 THEN 'Kâ' ELSE 'Sène' END || ' ' || (i / 30),
                   CASE i % 2 WHEN 0 THEN 'm' ELSE 'f' END, printf('cls_%04d', i / {perClass}), 'inscrit',
                   1759305600, '{year}', 1760000000, 1760000000
            FROM n WHERE i < {pupils};
        INSERT INTO subjects_table (id, name, code, class_id, coefficient, position, created_at)
            SELECT printf('sub_%04d_%02d', c.i, s.i), printf('Matière n°%d', s.i + 1), printf('M%d', s.i),
                   printf('cls_%04d', c.i), 1 + s.i % 4, s.i, 1760000000
            FROM n c JOIN n s ON s.i < {subjects} WHERE c.i < {classes};
        INSERT INTO grades_table (id, student_id, subject_id, term, type, score, out_of, academic_year, recorded_at)
            SELECT printf('grd_%05d_%d_%02d_%d', p.i, t.i, s.i, k.i), printf('elv_%05d', p.i),
                   printf('sub_%04d_%02d', p.i / {perClass}, s.i), t.i,
                   CASE WHEN k.i = {marks} - 1 THEN 'composition' ELSE 'devoir' END,
                   (p.i * 7 + s.i * 3 + k.i * 5 + t.i * 11) % 21, 20, '{year}', 1760000000
            FROM n p JOIN n t ON t.i BETWEEN 1 AND 3 JOIN n s ON s.i < {subjects} JOIN n k ON k.i < {marks}
            WHERE p.i < {pupils};
        DROP TABLE n;
        COMMIT;)")
                      .replace(QStringLiteral("{pupils}"), QString::number(pupils))
                      .replace(QStringLiteral("{year}"), kYear)
                      .replace(QStringLiteral("{classes}"), QString::number(classes))
                      .replace(QStringLiteral("{perClass}"), QString::number(kPupilsPerClass))
                      .replace(QStringLiteral("{subjects}"), QString::number(kSubjects))
                      .replace(QStringLiteral("{marks}"), QString::number(kMarksPerSubjectAndTerm));
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, "generate");
}

SchoolConfigModel config();

class School {
public:
    explicit School(int pupils) : m_pupils(pupils), m_path(m_dir.filePath(QStringLiteral("letavelune.db"))) {
        {
            AppDatabase schema(m_path);
            schema.ensureOpen();
        }
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(m_path.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
              db, "open");
        generate(db, pupils);
        sqlite3_close(db);
        ::sync();  // the school on the disk before timing: the cards' one flush must not write it too
        AppDatabase written(m_path);
        SchoolConfigRepository(written).saveConfig(config());
    }
    // The school another run wrote at `path`.
    School(int pupils, const QString& path) : m_pupils(pupils), m_path(path) {}
    int pupils() const { return m_pupils; }
    int classes() const { return m_pupils / kPupilsPerClass; }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    int m_pupils;
    QString m_path;
};

std::map<int, std::unique_ptr<School>>& schools() {
    static std::map<int, std::unique_ptr<School>> made;
    return made;
}

const School& school(int pupils) {
    auto& s = schools()[pupils];
    if (!s) s = std::make_unique<School>(pupils);
    return *s;
}

SchoolConfigModel config() {
    SchoolConfigModel c = SchoolConfigModel::empty();
    c.name = QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou");
    c.city = QStringLiteral("Sédhiou");
    c.address = QStringLiteral("Quartier Escale, rue 12");
    c.phone = QStringLiteral("77 123 45 67");
    c.email = QStringLiteral("contact@gscad.sn");
    c.matricule = QStringLiteral("AGR-2019-044");
    c.director = QStringLiteral("Mamadou Ndiaye");
    c.academicYear = kYear;
    return c;
}

// ---- The whole school, class after class

// What the screen holds before its buttons are pressed: the classes and each class's enrolled pupils.
struct Roll {
    std::vector<ClassModel> classes;
    QHash<QString, std::vector<StudentModel>> pupilsByClass;
};

Roll rollOf(AppDatabase& db) {
    Roll roll;
    const auto& t = db.classesTable();
    for (const auto& row : db.select(t).where(t.academicYear == kYear).orderBy({t.name.asc()}).get())
        roll.classes.push_back(ClassModel{.id = row.id, .name = row.name, .level = row.level, .academicYear = kYear});
    for (StudentModel& pupil : StudentRepository(db).getAll(kYear))
        roll.pupilsByClass[pupil.classId.value_or(QString())].push_back(std::move(pupil));
    return roll;
}

void BM_WholeSchool(benchmark::State& state) {
    const School& s = school(int(state.range(0)));
    AppDatabase db(s.path());
    const Roll roll = rollOf(db);
    const SchoolConfigModel school = config();
    GradeRepository grades(db);
    std::vector<ClassModel> sample;
    for (int i = 0; i < kSampledClasses; ++i)
        sample.push_back(roll.classes[size_t(i) * roll.classes.size() / kSampledClasses]);
    int cards = 0;
    const auto writeSample = [&] {
        cards = 0;
        for (const ClassModel& schoolClass : sample) {
            const std::vector<StudentModel>& pupils = roll.pupilsByClass.value(schoolClass.id);
            std::vector<QString> ids;
            for (const StudentModel& p : pupils) ids.push_back(p.id);
            std::vector<ReportCard> computed = grades.classReportCards(kYear, schoolClass.id, ids, kTerm);
            std::erase_if(computed, [](const ReportCard& card) { return card.averages.isEmpty(); });
            const QString subFolder = PdfOutput::classFolder(schoolClass.name, kTerm);
            PdfOutput::folder(subFolder);
            QFuture<ReportBatch::Outcome> run =
                ReportBatch::launch(ReportBatch::plan(computed, pupils, kTerm), school, schoolClass, kTerm, subFolder);
            run.waitForFinished();
            for (int i = 0; i < run.resultCount(); ++i)
                cards += run.resultAt(i).kind == ReportBatch::Outcome::Kind::Written;
        }
    };
    // A first round of each school, not measured: it writes new files, about twice as fast as writing over
    // them, which every later round does (as a school generating a term's cards again does).
    static std::set<int> written;
    if (written.insert(int(state.range(0))).second) {
        writeSample();
        ::sync();
    }
    for (auto _ : state) {
        // The previous round's 400 files on the disk first: their write-back would otherwise slow whichever
        // round comes next, of either school.
        ::sync();
        QElapsedTimer clock;
        clock.start();
        writeSample();
        // The whole school: the sample's time for each of its classes.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9 * double(roll.classes.size()) / kSampledClasses);
    }
    if (cards != kSampledClasses * kPupilsPerClass) state.SkipWithError("a report card was not written");
    state.counters["cards"] = cards;
}

// The report cards screen on one class of the school (the middle one): "Calculer les moyennes", then
// "Générer les N bulletins" once the cards are shown, until the batch has ended.
double screenLatency(int pupils) {
    const School& s = school(pupils);
    state::Container container;
    container.overrideWith(
        databaseProvider, [&s](state::Ref& ref) { return keepDatabase(ref, std::make_shared<AppDatabase>(s.path())); });
    container.overrideWithValue(currentAcademicYearProvider, std::optional<QString>(kYear));
    ReportsScreen screen(container);
    screen.resize(1366 - 240, 768 - 54);
    screen.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    auto* classes = screen.findChild<ChoiceCombo*>(QStringLiteral("classChoice"));
    const int index =
        classes ? classes->indexOfValue(QStringLiteral("cls_%1").arg(s.classes() / 2, 4, 10, QChar('0'))) : -1;
    if (index < 0) return -1;
    classes->setCurrentIndex(index);
    emit classes->activated(index);
    QElapsedTimer settle;
    settle.start();
    auto* compute = screen.findChild<QPushButton*>(QStringLiteral("computeButton"));
    auto* batch = screen.findChild<QPushButton*>(QStringLiteral("batchButton"));
    while (settle.elapsed() < 2000 && !compute->isEnabled()) QCoreApplication::processEvents();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    bool started = false;
    tav::bench::EventLoopGaps gaps;
    return gaps.measure([&] { compute->click(); },
                        [&] {
                            if (!started && batch->isVisible() && batch->isEnabled()) {
                                batch->click();
                                started = true;
                            }
                            return started && !screen.batch()->isRunning();
                        });
}

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    QStringList given;
    const bool oneCore = tav::bench::isOneCoreRun(argc, argv, &given);
    QApplication app(argc, argv);
    AppTheme::apply(app);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    const auto printLatencies = [oneCore] {
        for (const int pupils : {2000, 20000})
            tav::bench::printLatency(QStringLiteral("Report cards screen, one class computed and written, %1 pupils%2")
                                         .arg(pupils)
                                         .arg(QString::fromStdString(tav::bench::onOneCore(oneCore)))
                                         .toUtf8()
                                         .constData(),
                                     screenLatency(pupils));
    };
    if (oneCore) {
        // The window alone, over the two schools of the run that started this one.
        schools()[2000] = std::make_unique<School>(2000, given.value(0));
        schools()[20000] = std::make_unique<School>(20000, given.value(1));
        printLatencies();
        return 0;
    }
    tav::bench::initializeTakingTurns(argc, argv);
    for (const int pupils : {2000, 20000}) {
        const std::string size = pupils == 2000 ? "02000" : "20000";
        benchmark::RegisterBenchmark(("whole_school_" + size).c_str(), BM_WholeSchool)
            ->Arg(pupils)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(9);
    }
    tav::bench::RatioReporter reporter(
        {{"Report cards of the whole school at 20,000 pupils (floor: the same at 2,000; 8 classes of each "
          "school measured, scaled to its classes)",
          "whole_school_20000", "whole_school_02000", "(target <= 12x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printLatencies();
    return tav::bench::measureOnOneCore({school(2000).path(), school(20000).path()}) ? 0 : 1;
}
