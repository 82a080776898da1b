// How the pupil import scales with the school: the time per pupil of importing 10,000 pupils into a school
// that already holds 10,000, against importing 1,000 into an empty one, in the steps the import dialog takes.
// A step's cost must not grow with the pupils already stored, so the two stay close. Both databases are
// made once, with plain SQL in one transaction, and copied afresh for every run.
#include "core/import/import_executor.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace tav;

// The 40 classes have ids cls_0 to cls_39. makeSchool inserts them, and runImport hands the same
// models to the executor.
constexpr int kClasses = 40;
// This is the size of the large school. main expects its next matricule to be ELV-2025-10001.
constexpr int kStored = 10000;
const QString kYear = QStringLiteral("2025-2026");

// First names are picked by i % 12.
const char* const kFirstNames[] = {"Aïssatou", "Mamadou", "Ndèye Fatou", "Cheikh Ahmadou",
                                   "Maïmouna", "Ousmane", "Khadidiatou", "Serigne Mbaye",
                                   "Aminata",  "Babacar", "Mariètou",    "El Hadji"};
// Last names are picked by family % 20, so siblings share the pupil's and the guardian's last
// name.
const char* const kLastNames[] = {"Diop", "Ndiaye", "Fall",  "Sow",   "Ba",    "Gueye", "Mbaye",
                                  "Sarr", "Faye",   "Thiam", "Cissé", "Kâ",    "Diouf", "Ndour",
                                  "Sène", "Wade",   "Niang", "Seck",  "Touré", "Camara"};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// For c=0..39 this gives "Classe 1" to "Classe 40".
QString className(int c) {
    return QStringLiteral("Classe %1").arg(c + 1);
}

std::vector<ClassModel> classes() {
    std::vector<ClassModel> list;
    for (int c = 0; c < kClasses; ++c)
        list.push_back(ClassModel{.id = QStringLiteral("cls_%1").arg(c), .name = className(c), .academicYear = kYear});
    return list;
}

// A database at schema version with the classes, and `pupils` pupils with their guardians (2.5 pupils a
// family), written by hand in one transaction.
QString makeSchool(const QString& name, int pupils) {
    const QString path = folder().filePath(name);
    { AppDatabase(path).ensureOpen(); }
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db, "open");
    check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO classes_table (id, name, level, cycle, academic_year, registration_fee, "
                             "monthly_fee, created_at, updated_at) VALUES (?, ?, 'CM2', 'primaire', ?, 25000, 15000, "
                             "?, ?)",
                             -1, &s, nullptr),
          db, "classes");
    for (const ClassModel& c : classes()) {
        // SQLITE_TRANSIENT is required because each toUtf8() result is a temporary destroyed at
        // the end of its statement.
        sqlite3_bind_text(s, 1, c.id.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, c.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, kYear.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 4, now);
        sqlite3_bind_int64(s, 5, now);
        check(sqlite3_step(s), db, "class");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    // Built by concatenation: the printf patterns of SQLite would read as QString::arg markers.
    const QByteArray stamp = QByteArray::number(now);
    // Guardians take n=0..pupils*2/5, which is 4,001 for 10,000 pupils, with phones starting "76".
    // Pupil n=1..pupils goes to class cls_(n % 40) and guardian par_(n*2/5) by integer division:
    // n=1 gives 0, n=5 gives 2 and n=10000 gives 4000, so every link names a stored guardian.
    // Matricules run from ELV-2025-0001 to ELV-2025-10000.
    const QByteArray sql =
        "WITH RECURSIVE f(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM f WHERE n < " +
        QByteArray::number(pupils * 2 / 5) +
        ") INSERT INTO parents_table (id, first_name, last_name, relationship, phone, created_at, updated_at) "
        "SELECT printf('par_%06d', n), 'Awa', 'Famille ' || n, 'tuteur', printf('76%07d', n), " +
        stamp + ", " + stamp +
        " FROM f;"
        "WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < " +
        QByteArray::number(pupils) +
        ") INSERT INTO students_table (id, matricule, first_name, last_name, gender, class_id, parent_id, status, "
        "enrollment_date, academic_year, is_repeating, scholarship_percent, nationality, created_at, updated_at) "
        "SELECT printf('elv_%06d', n), printf('ELV-2025-%04d', n), 'Moussa', 'Élève ' || n, 'm', 'cls_' || (n % " +
        QByteArray::number(kClasses) + "), printf('par_%06d', n * 2 / 5), 'inscrit', " + stamp + ", '" +
        kYear.toUtf8() + "', 0, 0, 'Sénégalaise', " + stamp + ", " + stamp + " FROM p;";
    // With zero pupils the script is skipped, so the empty school holds only its classes.
    if (pupils > 0) check(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), db, "pupils");
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return path;
}

// The valid lines of a sheet of `count` new pupils: names, a class, a guardian's phone shared by siblings.
std::vector<ImportRow> newPupils(int count) {
    std::vector<ImportRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Integer division groups pupils i=0..2 into family 0 and i=3..4 into family 1, repeating,
        // which makes 2.5 pupils a family.
        const int family = i * 2 / 5;
        rows.push_back(ImportRow{
            .line = i + 2,
            .firstName = QString::fromUtf8(kFirstNames[i % 12]),
            .lastName = QString::fromUtf8(kLastNames[family % 20]),
            .gender = i % 2 ? Gender::m : Gender::f,
            .birthDate = QDateTime(QDate(2010 + i % 8, 1 + i % 12, 1 + i % 28), QTime(0, 0)),
            .birthPlace = QStringLiteral("Thiès"),
            .className = className(i % kClasses),
            .parentFirstName = QStringLiteral("Mamadou"),
            .parentLastName = QString::fromUtf8(kLastNames[family % 20]),
            .parentPhone = QStringLiteral("77%1").arg(family, 7, 10, QLatin1Char('0')),
        });
    }
    return rows;
}

const QString& emptySchool() {
    // Each school is built once, on its first call, and never written afterwards. Runs work on
    // copies of it.
    static const QString path = makeSchool(QStringLiteral("vide.db"), 0);
    return path;
}
const QString& largeSchool() {
    static const QString path = makeSchool(QStringLiteral("grande.db"), kStored);
    return path;
}

QString freshCopy(const QString& from) {
    static int n = 0;
    const QString path = folder().filePath(QStringLiteral("run_%1.db").arg(++n));
    QFile::remove(path);
    QFile::copy(from, path);
    return path;
}

ImportSummary runImport(const QString& path, const std::vector<ImportRow>& rows) {
    AppDatabase db(path);
    db.ensureOpen();
    ImportExecutor executor(StudentRepository{db}, ParentRepository{db}, db);
    executor.start(kYear, classes(), rows);
    while (executor.step({}, ImportExecutor::kStepBudget)) {
    }
    return executor.summary();
}

// Time per pupil imported, in the steps of the dialog, into a fresh copy of `school`.
void importPerPupil(benchmark::State& state, const QString& school, const std::vector<ImportRow>& rows) {
    for (auto _ : state) {
        const QString path = freshCopy(school);
        QElapsedTimer clock;
        clock.start();
        const ImportSummary summary = runImport(path, rows);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9 / double(rows.size()));
        // A run that imports fewer than all the rows ends the process, since its time per pupil
        // would not be comparable.
        if (summary.imported != int(rows.size())) {
            std::fprintf(stderr, "only %d of %d imported\n", summary.imported, int(rows.size()));
            std::exit(1);
        }
        QFile::remove(path);
    }
}

void BM_ImportPerPupil_10000_IntoSchoolOf10000(benchmark::State& state) {
    // The rows are built once and reused by every repetition.
    static const std::vector<ImportRow> rows = newPupils(10000);
    importPerPupil(state, largeSchool(), rows);
}
void BM_ImportPerPupil_1000_IntoEmptySchool(benchmark::State& state) {
    static const std::vector<ImportRow> rows = newPupils(1000);
    importPerPupil(state, emptySchool(), rows);
}

BENCHMARK(BM_ImportPerPupil_10000_IntoSchoolOf10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportPerPupil_1000_IntoEmptySchool)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tav::bench::initializeTakingTurns(argc, argv);

    // The runs' matricules follow the stored ones: the large school's run starts at 10,001.
    {
        // The matricule is checked on a copy, so the large school stays untouched for the runs.
        const QString path = freshCopy(largeSchool());
        AppDatabase db(path);
        const QString next = StudentRepository(db).nextMatricule(kYear);
        db.close();
        QFile::remove(path);
        std::printf("Stored: %d pupils; next matricule %s\n", kStored, next.toUtf8().constData());
        // main stops with status 1 unless the next matricule follows the 10,000 stored ones.
        if (next != QStringLiteral("ELV-2025-10001")) return 1;
    }
    tav::bench::RatioReporter reporter({
        {"Import per pupil, 10,000 into a school of 10,000 against 1,000 into an empty one",
         "BM_ImportPerPupil_10000_IntoSchoolOf10000", "BM_ImportPerPupil_1000_IntoEmptySchool", "(target <= 3x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
