// Marks through the typed layer beside the same work with hand-written prepared sqlite3 statements:
// 100,000 inserts in one transaction, then the marks of one class and term read back.
#include "database/app_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Sized so that every class gets marks in every subject and term: 100,000 rows spread over 40
// classes with 12 subjects each.
constexpr int kMarks = 100'000;
constexpr int kClasses = 40;
constexpr int kSubjectsPerClass = 12;

// Both the generator and the class lookup build subject ids here, so the ids a select asks for are
// exactly the ids that were inserted.
QString subjectId(int cls, int s) {
    return QStringLiteral("sub_%1_%2").arg(cls).arg(s);
}

struct Mark {
    QString id, student, subject;
    qint64 term;
    double score;
};

// Each mark is derived from its index. For example, i = 85 gives class 85 % 40 = 5, student
// elv_5_35, subject sub_5_2 from (85 / 40) % 12, term 1 + (85 / 7) % 3 = 1, and score 85 % 21 = 1.
// Terms stay in 1..3 and scores in 0..20. Ids are unique, so the upsert never hits a conflict on a
// fresh file.
std::vector<Mark> makeMarks() {
    std::vector<Mark> marks;
    marks.reserve(kMarks);
    for (int i = 0; i < kMarks; ++i) {
        const int cls = i % kClasses;
        marks.push_back({QStringLiteral("grd_%1").arg(i), QStringLiteral("elv_%1_%2").arg(cls).arg(i % 50),
                         subjectId(cls, (i / kClasses) % kSubjectsPerClass), 1 + (i / 7) % 3, double(i % 21)});
    }
    return marks;
}

// Built once on first use and shared, so both insert paths write identical rows.
const std::vector<Mark>& marks() {
    static const std::vector<Mark> all = makeMarks();
    return all;
}

// Returns all 12 subject ids of one class, in the order the select binds them.
std::vector<QString> classSubjects(int cls) {
    std::vector<QString> ids;
    for (int s = 0; s < kSubjectsPerClass; ++s) ids.push_back(subjectId(cls, s));
    return ids;
}

// The whole load runs inside one transaction. The timestamp is taken once, so every row gets the
// same recordedAt.
void layerInsert(tav::AppDatabase& db) {
    const auto& t = db.gradesTable();
    const tav::sql::DateTime now = tav::sql::DateTime::now();
    db.transaction([&] {
        for (const Mark& m : marks())
            db.insertOrUpdate(t, tav::GradesTableCompanion{.id = m.id,
                                                           .studentId = m.student,
                                                           .subjectId = m.subject,
                                                           .term = m.term,
                                                           .type = QStringLiteral("devoir"),
                                                           .score = m.score,
                                                           .outOf = 20.0,
                                                           .academicYear = QStringLiteral("2026-2027"),
                                                           .comment = std::nullopt,
                                                           .recordedAt = now});
    });
}

// Mirrors the layer's upsert by hand: one statement prepared once, rebound per row, and wrapped in
// a single BEGIN/COMMIT.
void rawInsert(sqlite3* db) {
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO grades_table (id, student_id, subject_id, term, type, score, out_of, academic_year, "
        "comment, recorded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
        "id = excluded.id, student_id = excluded.student_id, subject_id = excluded.subject_id, term = "
        "excluded.term, type = excluded.type, score = excluded.score, out_of = excluded.out_of, "
        "academic_year = excluded.academic_year, comment = excluded.comment, recorded_at = excluded.recorded_at;",
        -1, &stmt, nullptr);
    // Seconds since the epoch, matching the unit the layer's row keeps.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const Mark& m : marks()) {
        const QByteArray id = m.id.toUtf8(), student = m.student.toUtf8(), subject = m.subject.toUtf8();
        // SQLITE_TRANSIENT makes sqlite copy the bytes, because these QByteArrays are destroyed at
        // the end of each loop pass.
        sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, student.constData(), int(student.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, subject.constData(), int(subject.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 4, m.term);
        // SQLITE_STATIC is enough here because string literals outlive the statement.
        sqlite3_bind_text(stmt, 5, "devoir", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 6, m.score);
        sqlite3_bind_double(stmt, 7, 20.0);
        sqlite3_bind_text(stmt, 8, "2026-2027", -1, SQLITE_STATIC);
        sqlite3_bind_null(stmt, 9);
        sqlite3_bind_int64(stmt, 10, now);
        sqlite3_step(stmt);
        // The reset lets the statement run again. Every one of the 10 parameters is rebound on the
        // next pass, so old bindings never leak into a row.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
}

// What the hand-written reader builds per row: the same fields as the layer's row record.
struct RawGrade {
    QString id, studentId, subjectId;
    qint64 term;
    QString type;
    double score, outOf;
    QString academicYear;
    std::optional<QString> comment;
    qint64 recordedAt;  // seconds, as the layer's row keeps them
};

// Passes the byte length explicitly, so the conversion does not depend on a terminating NUL.
QString text(sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

// Builds "IN (?, ?, … ?)" with one placeholder per class subject (12), then "AND term = ?" as
// parameter 13. The count must track kSubjectsPerClass, or the binds in rawSelect will no longer
// line up.
sqlite3_stmt* prepareSelect(sqlite3* db) {
    QString sql = "SELECT * FROM grades_table WHERE subject_id IN (?";
    for (int s = 1; s < kSubjectsPerClass; ++s) sql += ", ?";
    sql += ") AND term = ?;";
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &prepared, nullptr);
    return prepared;
}

// The statement is prepared once and reused, as the layer does with its own.
std::vector<RawGrade> rawSelect(sqlite3_stmt* stmt, int cls, qint64 term) {
    const auto subjects = classSubjects(cls);
    for (int s = 0; s < kSubjectsPerClass; ++s) {
        const QByteArray id = subjects[std::size_t(s)].toUtf8();
        sqlite3_bind_text(stmt, s + 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(stmt, kSubjectsPerClass + 1, term);
    std::vector<RawGrade> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::optional<QString> comment;
        // Comment is the only optional field, so it is the only column checked for NULL before it
        // is read as text.
        if (sqlite3_column_type(stmt, 8) != SQLITE_NULL) comment = text(stmt, 8);
        // Columns are read by position 0..9 from SELECT *, which assumes grades_table declares
        // them in the same order as the insert's column list.
        rows.push_back({text(stmt, 0), text(stmt, 1), text(stmt, 2), sqlite3_column_int64(stmt, 3), text(stmt, 4),
                        sqlite3_column_double(stmt, 5), sqlite3_column_double(stmt, 6), text(stmt, 7), comment,
                        sqlite3_column_int64(stmt, 9)});
    }
    // Reset rewinds the statement, and clearing the bindings leaves it blank for the next class
    // and term.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rows;
}

// Same filter as the hand-written query: any of the class's subjects, one term.
std::vector<tav::GradesTableData> layerSelect(tav::AppDatabase& db, int cls, qint64 term) {
    const auto& t = db.gradesTable();
    return db.select(t).where(t.subjectId.isIn(classSubjects(cls)) && t.term == term).get();
}

// One temporary directory serves every run and is removed when the static is destroyed at exit.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Opening, closing and deleting happen while timing is paused, so only layerInsert is measured.
// The run counter gives each iteration a fresh file name.
void BM_Insert_Layer(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = scratch().filePath(QStringLiteral("layer_%1.db").arg(run++));
        tav::AppDatabase db(path);
        db.ensureOpen();
        state.ResumeTiming();
        layerInsert(db);
        state.PauseTiming();
        db.close();
        QFile::remove(path);  // the disk holds one filled file at a time, for both sides alike
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}

void BM_Insert_HandWritten(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = scratch().filePath(QStringLiteral("raw_%1.db").arg(run++));
        { tav::AppDatabase(path).ensureOpen(); }
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        state.ResumeTiming();
        rawInsert(db);
        state.PauseTiming();
        sqlite3_close(db);
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMarks);
}

// Filled once on first call and never freed, so both select benchmarks read the same 100,000 rows.
tav::AppDatabase& filled() {
    static tav::AppDatabase* db = [] {
        auto* d = new tav::AppDatabase(scratch().filePath(QStringLiteral("filled.db")));
        layerInsert(*d);
        return d;
    }();
    return *db;
}

void BM_Select_Layer(benchmark::State& state) {
    auto& db = filled();
    std::size_t rows = 0;
    int i = 0;
    for (auto _ : state) {
        // The class cycles 0..39 and the term cycles 1..3. For example, i = 41 gives class 1 and
        // term 3.
        auto result = layerSelect(db, i % kClasses, 1 + i % 3);
        rows += result.size();
        ++i;
        benchmark::DoNotOptimize(result);
    }
    // The average rows per query lets the two sides be checked to return the same amount of data.
    state.counters["rows/query"] = double(rows) / double(state.iterations());
}

void BM_Select_HandWritten(benchmark::State& state) {
    // Called only so that filled.db exists and holds data before sqlite opens it.
    filled();
    sqlite3* db = nullptr;
    sqlite3_open_v2(scratch().filePath(QStringLiteral("filled.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* stmt = prepareSelect(db);
    std::size_t rows = 0;
    int i = 0;
    for (auto _ : state) {
        auto result = rawSelect(stmt, i % kClasses, 1 + i % 3);
        rows += result.size();
        ++i;
        benchmark::DoNotOptimize(result);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.counters["rows/query"] = double(rows) / double(state.iterations());
}

// Rounds taken in turns, each side's fastest compared: a busy machine weighs on both alike.
BENCHMARK(BM_Insert_Layer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
// Each insert repetition times one full load of 100,000 rows.
BENCHMARK(BM_Insert_HandWritten)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
// The counter i restarts with each run, so 40 iterations query every class exactly once per
// repetition.
BENCHMARK(BM_Select_Layer)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(9);
BENCHMARK(BM_Select_HandWritten)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
    // The Qt application object is created before any Qt database or file work.
    QCoreApplication app(argc, argv);
    tav::bench::initializeTakingTurns(argc, argv);
    // Each entry pairs a label with the layer benchmark, its hand-written counterpart and the
    // target note to print beside their ratio.
    tav::bench::RatioReporter reporter({
        {"Insert 100,000 marks: layer", "BM_Insert_Layer", "BM_Insert_HandWritten", "(target <= 1.5x)"},
        {"Select by class and term: layer", "BM_Select_Layer", "BM_Select_HandWritten", "(target <= 1.5x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
