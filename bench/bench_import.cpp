// The pupil import on a 2,000-line workbook (40 classes, brothers and sisters sharing a guardian's phone),
// each step beside its floor:
//  - reading: StudentImport::read of the workbook against a bare scan of the XML that holds its cells
//    (the first sheet and the shared strings), inflated with libzip and tokenised with QXmlStreamReader,
//    no cell parsed;
//  - writing: ImportExecutor in the steps the import dialog takes, against the same guardians and pupils
//    inserted by hand-written statements through sqlite3 in one transaction.
// Every run writes into a fresh copy of an empty database. The floor's rows are checked against the
// executor's before timing.
#include "core/import/import_executor.h"
#include "core/import/student_import.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"
#include "platform/xlsx/workbook_reader.h"

#include "import_workbook.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 2000;
constexpr int kClasses = 40;
// The same year is given to executor.start and bound as academic_year by floorInsert, so both
// sides store pupils under one year and their row counts can be compared.
const QString kYear = QStringLiteral("2025-2026");

// The directory is created on the first call and lives until the program ends. It holds the
// workbook, the empty database and every run copy, and QTemporaryDir deletes it with its contents
// on destruction.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

using tav::bench::className;

QByteArray makeWorkbook() {
    return tav::bench::importWorkbook(folder().filePath("eleves.xlsx"), kLines, kClasses);
}

// The workbook is built only once, on the first call. main reaches it through readResult before
// any benchmark runs, so building it is never timed and every iteration reads the same bytes.
const QByteArray& workbook() {
    static const QByteArray bytes = makeWorkbook();
    return bytes;
}

// This set of known class names is what StudentImport::read checks the workbook's classes against.
// It covers the same indexes 0..kClasses-1 as classes(), so reading and writing agree on the
// classes.
QSet<QString> classNames() {
    QSet<QString> names;
    for (int c = 0; c < kClasses; ++c) names.insert(className(c));
    return names;
}

// The ids run from cls_0 to cls_39, and each id is paired with className(c) for the same c.
// floorInsert looks a class up by this name, lowercased.
std::vector<tav::ClassModel> classes() {
    std::vector<tav::ClassModel> list;
    for (int c = 0; c < kClasses; ++c)
        list.push_back(
            tav::ClassModel{.id = QStringLiteral("cls_%1").arg(c), .name = className(c), .academicYear = kYear});
    return list;
}

// The workbook is parsed once. main checks the result, and both write benchmarks store these same
// rows, so reading is never part of the write timings.
const tav::ImportResult& readResult() {
    static const tav::ImportResult result = tav::StudentImport::read(workbook(), classNames());
    return result;
}

// ---- reading

// The floor: inflate the parts that hold cells and walk their XML tokens.
qint64 bareScan(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The last argument 0 tells libzip not to free the buffer, so `bytes` must outlive the
    // archive. Once the open succeeds, the archive owns the source.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    qint64 tokens = 0;
    // Only these two parts are read: the shared strings and the first sheet.
    for (const char* name : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        zip_stat_t st;
        zip_stat(archive, name, 0, &st);
        // The buffer is left uninitialised because zip_fread fills all st.size bytes.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen(archive, name, 0);
        zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        QXmlStreamReader xml(data);
        // Every readNext call counts as one token, the start-of-document and end-of-document
        // tokens included. Returning the count gives DoNotOptimize a value that depends on the
        // whole scan.
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
    }
    // The archive was opened read-only, so it is discarded rather than closed and written.
    zip_discard(archive);
    zip_error_fini(&error);
    return tokens;
}

void BM_Read_StudentImport(benchmark::State& state) {
    // The name set is built outside the loop, so only read itself is timed.
    const QSet<QString> names = classNames();
    for (auto _ : state) benchmark::DoNotOptimize(tav::StudentImport::read(workbook(), names));
    // This counter reports every row the read returns, not only the valid ones.
    state.counters["lines"] = double(readResult().rows.size());
}
void BM_Read_WorkbookReaderOnly(benchmark::State& state) {
    // This times only the sheet-to-cells stage, without mapping cells into import rows.
    // RatioReporter sets it against the same floor as the full read.
    for (auto _ : state) benchmark::DoNotOptimize(tav::xlsx::WorkbookReader::fromBytes(workbook()).readSheet(0));
}
void BM_Read_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bareScan(workbook()));
}

// ---- writing

// An empty database at schema version, copied afresh for every run.
const QString& emptyDatabase() {
    static const QString path = [] {
        // The database is closed before it is returned, so QFile::copy copies the file as the
        // database left it.
        const QString p = folder().filePath("vide.db");
        tav::AppDatabase db(p);
        db.ensureOpen();
        db.close();
        return p;
    }();
    return path;
}

QString freshCopy() {
    // The counter gives each copy a new name: run_1.db, run_2.db and so on. An old file is removed
    // first because QFile::copy does not overwrite an existing file.
    static int n = 0;
    const QString path = folder().filePath(QStringLiteral("run_%1.db").arg(++n));
    QFile::remove(path);
    QFile::copy(emptyDatabase(), path);
    return path;
}

void check(int rc, sqlite3* db, const char* what) {
    // sqlite3_step reports a finished insert as SQLITE_DONE and a result row as SQLITE_ROW, so
    // both count as success. Any other code prints SQLite's message and ends the process with
    // status 1.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt* s, int i, const std::optional<QString>& v) {
    // An empty optional is stored as NULL.
    if (!v) {
        sqlite3_bind_null(s, i);
        return;
    }
    const QByteArray utf8 = v->toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, because `utf8` is destroyed when this function
    // returns.
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The floor: the guardians and pupils the executor stores, by hand-written statements in one transaction.
void floorInsert(const QString& path, const std::vector<tav::ImportRow>& rows) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db, "open");
    check(sqlite3_exec(db, "PRAGMA foreign_keys = ON; BEGIN;", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* parent = nullptr;
    sqlite3_stmt* pupil = nullptr;
    // Every guardian is stored with the relationship 'tuteur'.
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO parents_table (id, first_name, last_name, relationship, phone, created_at, "
                             "updated_at) VALUES (?, ?, ?, 'tuteur', ?, ?, ?)",
                             -1, &parent, nullptr),
          db, "prepare parents");
    // Nationality, status, is_repeating and scholarship_percent are fixed values, not read from
    // the row.
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO students_table (id, matricule, first_name, last_name, gender, birth_date, "
                             "birth_place, nationality, class_id, parent_id, status, enrollment_date, academic_year, "
                             "is_repeating, scholarship_percent, notes, created_at, updated_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'Sénégalaise', ?, ?, 'inscrit', ?, ?, 0, 0, ?, ?, ?)",
                             -1, &pupil, nullptr),
          db, "prepare students");
    // Class ids are keyed by lowercased name. The lookup below lowercases and trims the row's
    // class name, so a cell holding " X " finds a class named "x".
    QHash<QString, QString> classIds;
    for (const auto& c : classes()) classIds.insert(c.name.toLower(), c.id);
    // This maps a phone key to a guardian id. The first sibling with a key inserts the guardian,
    // and every later sibling with the same key reuses that id.
    QHash<QString, QString> guardians;
    // One timestamp serves the whole run, both as created_at/updated_at and as the prefix of every
    // id.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int i = 0;
    for (const tav::ImportRow& row : rows) {
        // Invalid rows are skipped and do not advance i, so ids and matricules number only the
        // pupils that are stored.
        if (!row.isValid()) continue;
        std::optional<QString> parentId;
        if (row.hasParent()) {
            const QString key = tav::importPhoneKey(*row.parentPhone);
            auto found = guardians.constFind(key);
            if (found == guardians.cend()) {
                // A guardian's id takes the i of the family's first pupil. For example, now=100
                // and i=7 give "par_100_7". Since each i is used once, ids never collide.
                const QString id = QStringLiteral("par_%1_%2").arg(now).arg(i);
                bindText(parent, 1, id);
                // A missing first name is stored as an empty string. A missing last name or phone
                // is bound as NULL.
                bindText(parent, 2, row.parentFirstName.value_or(QString()));
                bindText(parent, 3, row.parentLastName);
                bindText(parent, 4, row.parentPhone);
                sqlite3_bind_int64(parent, 5, now);
                sqlite3_bind_int64(parent, 6, now);
                check(sqlite3_step(parent), db, "insert parent");
                sqlite3_reset(parent);
                // insert returns an iterator to the new entry, so the next line reads the id
                // whether the guardian was just inserted or found.
                found = guardians.insert(key, id);
            }
            parentId = *found;
        }
        std::optional<QString> classId;
        // class_id stays NULL when the row has no class, or names one that is not among the
        // kClasses classes.
        if (row.className) {
            const auto c = classIds.constFind(row.className->toLower().trimmed());
            if (c != classIds.cend()) classId = *c;
        }
        bindText(pupil, 1, QStringLiteral("elv_%1_%2").arg(now).arg(i));
        // The number is zero-padded to width 4: i=0 gives ELV-2025-0001, and i=1999 gives
        // ELV-2025-2000.
        bindText(pupil, 2, QStringLiteral("ELV-2025-%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        bindText(pupil, 3, row.firstName);
        bindText(pupil, 4, row.lastName);
        // Any gender other than f is stored as m.
        bindText(pupil, 5, row.gender == tav::Gender::f ? QStringLiteral("f") : QStringLiteral("m"));
        if (row.birthDate)
            sqlite3_bind_int64(pupil, 6, row.birthDate->toSecsSinceEpoch());
        else
            sqlite3_bind_null(pupil, 6);
        bindText(pupil, 7, row.birthPlace);
        bindText(pupil, 8, classId);
        bindText(pupil, 9, parentId);
        sqlite3_bind_int64(pupil, 10, now);
        bindText(pupil, 11, kYear);
        bindText(pupil, 12, row.notes);
        sqlite3_bind_int64(pupil, 13, now);
        sqlite3_bind_int64(pupil, 14, now);
        check(sqlite3_step(pupil), db, "insert pupil");
        sqlite3_reset(pupil);
        ++i;
    }
    sqlite3_finalize(parent);
    sqlite3_finalize(pupil);
    // All the inserts become visible together at this commit.
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

// The run opens the copy itself, so the timing includes opening the database, just as
// floorInsert's does. step is called with kStepBudget until it returns false, and the summary is
// then read.
tav::ImportSummary executorRun(const QString& path) {
    tav::AppDatabase db(path);
    db.ensureOpen();
    tav::ImportExecutor executor(tav::StudentRepository{db}, tav::ParentRepository{db}, db);
    executor.start(kYear, classes(), readResult().rows);
    while (executor.step({}, tav::ImportExecutor::kStepBudget)) {
    }
    return executor.summary();
}

void BM_Write_ImportExecutor(benchmark::State& state) {
    for (auto _ : state) {
        // Copying and deleting the database are excluded from the timing. Only opening it and
        // writing into it are measured.
        state.PauseTiming();
        const QString path = freshCopy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(executorRun(path));
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
// This uses the same framing as BM_Write_ImportExecutor, so the two timings cover the same work.
void BM_Write_Floor(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        state.ResumeTiming();
        floorInsert(path, readResult().rows);
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

qint64 countRows(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    // The result is the first column of the first row, or -1 when the query yields no row.
    const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// Fixed rounds: the writing runs copy a fresh database before each round, which is not timed and would
// otherwise be repeated until the timed part alone fills its time.
BENCHMARK(BM_Read_StudentImport)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Read_WorkbookReaderOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Read_Floor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Write_ImportExecutor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Write_Floor)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tav::bench::initializeTakingTurns(argc, argv);

    // Same work on both sides first.
    const tav::ImportResult& read = readResult();
    // The benchmarks run only if the read had no errors and gave exactly kLines valid rows.
    // Otherwise main prints the errors and returns 1.
    if (!read.errors.isEmpty() || read.validCount() != kLines) {
        std::fprintf(stderr, "workbook not read: %s\n", read.errors.join(" | ").toUtf8().constData());
        return 1;
    }
    // Two fresh copies are made: one written by the executor and one by the floor.
    const QString ours = freshCopy();
    const QString floor = freshCopy();
    const tav::ImportSummary summary = executorRun(ours);
    floorInsert(floor, read.rows);
    // The checks compare pupils, guardians, how many distinct guardians the pupils link to (COUNT
    // DISTINCT skips NULL), and how many pupils were placed in a class.
    const char* const counts[] = {"SELECT COUNT(*) FROM students_table", "SELECT COUNT(*) FROM parents_table",
                                  "SELECT COUNT(DISTINCT parent_id) FROM students_table",
                                  "SELECT COUNT(*) FROM students_table WHERE class_id IS NOT NULL"};
    // The executor must import all kLines pupils with no errors, and then every count must match
    // between the two databases.
    bool same = summary.imported == kLines && summary.errors.isEmpty();
    for (const char* sql : counts) same = same && countRows(ours, sql) == countRows(floor, sql);
    std::printf(
        "Workbook: %lld bytes, %d lines; stored: %d pupils, %d guardians created, %d reused; same rows as "
        "the floor: %s\n",
        qint64(workbook().size()), int(read.rows.size()), summary.imported, summary.parentsCreated,
        summary.parentsLinked, same ? "yes" : "NO");
    if (!same) return 1;

    // Each entry sets a benchmark against its floor under a label and a target text.
    tav::bench::RatioReporter reporter({
        {"Import reading (2,000 lines)", "BM_Read_StudentImport", "BM_Read_Floor", "(target <= 1.5x)"},
        {"Import reading, workbook reader alone", "BM_Read_WorkbookReaderOnly", "BM_Read_Floor", "(for comparison)"},
        {"Import writing (2,000 lines)", "BM_Write_ImportExecutor", "BM_Write_Floor", "(target <= 3x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
