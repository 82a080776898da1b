// The typed SQL layer on a small table of its own: binding, conditions, writes, transactions and the
// lazy opening with its remembered and retried failures.
#include "platform/sql/database.h"
#include "platform/sql/field_json.h"
#include "platform/sql/table_macros.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <future>
#include <thread>

// Column list in X-macro form: member name, SQL column name, type, nullability, default. id and
// title are NotNull with no default, and the validation tests rely on that. rank and done fall
// back to their defaults. weight and dueAt may stay null.
#define NOTES_COLUMNS(X)                                  \
    X(id, "id", Text, NotNull, noDefault())               \
    X(title, "title", Text, NotNull, noDefault())         \
    X(rank, "rank", Integer, NotNull, defaultInt(0))      \
    X(weight, "weight", Real, Nullable, noDefault())      \
    X(done, "done", Boolean, NotNull, defaultBool(false)) \
    X(dueAt, "due_at", DateTime, Nullable, noDefault())

namespace tav::sql::testing {

// The declaration and the definition take the same column list, so they cannot disagree. The tests
// then use NotesTable, NotesCompanion and NotesData, which these macros bring in.
TAV_SQL_DECLARE_TABLE(Notes, "notes", NOTES_COLUMNS)
TAV_SQL_DEFINE_TABLE(Notes, "notes", NOTES_COLUMNS)

class NotesDb : public DatabaseBase {
public:
    // The opener is only kept here. The opening tests expect it to be called at the first
    // statement, not at construction.
    explicit NotesDb(Opener opener) : DatabaseBase(std::move(opener)), notes(this) {}
    // version is a public field, so a test can raise it before the first statement.
    // UpgradeAndVersionWrite sets it to 5 over a file at 1 to make onUpgrade run.
    int schemaVersion() const override { return version; }
    // Each hook records what it ran. Depending on the flags, a hook also runs a statement that is
    // not SQL, so the tests can watch how opening handles a schema failure.
    MigrationStrategy migration() override {
        MigrationStrategy s;
        // The failing statement comes after createTable. A failure therefore happens once the
        // table exists, and the schema-failure test can check that the creation was undone along
        // with it.
        s.onCreate = [this](Migrator& m) {
            ++creations;
            m.createTable(notes);
            if (failCreation) m.execute(QStringLiteral("THIS IS NOT SQL;"));
        };
        // Only records the (from, to) pair and changes no schema. The upgrade test expects exactly
        // one pair, (1, 5).
        s.onUpgrade = [this](Migrator&, int from, int to) { upgrades.emplace_back(from, to); };
        // Stores the details of each opening, so details.size() counts openings.
        s.beforeOpen = [this](Migrator& m, const OpeningDetails& d) {
            details.push_back(d);
            if (failBeforeOpen) m.execute(QStringLiteral("THIS IS NOT SQL;"));
            // What SQLite does to the transaction on a disk error in a statement the step lets pass.
            if (cancelBeforeOpen) m.execute(QStringLiteral("ROLLBACK;"));
        };
        return s;
    }

    NotesTable notes;
    int version = 1;
    // The hooks read these flags while opening. They only take effect if set before the first
    // statement.
    bool failCreation = false;
    bool failBeforeOpen = false;
    bool cancelBeforeOpen = false;
    // Counts onCreate runs. The schema-failure test expects 1 even after two failed reads, which
    // shows that the failure was remembered rather than retried.
    int creations = 0;
    std::vector<std::pair<int, int>> upgrades;
    std::vector<OpeningDetails> details;
};

class SqlLayerTest : public ::testing::Test {
protected:
    // A fresh QTemporaryDir per test means notes.db starts absent.
    // OpeningRunsOnceAtTheFirstStatement relies on that.
    QString path() const { return dir.filePath(QStringLiteral("notes.db")); }
    // Sets only id, title and rank. weight, done and dueAt stay absent, so an update through this
    // companion leaves them as they were stored.
    NotesCompanion note(const QString& id, const QString& title, qint64 rank = 0) {
        return NotesCompanion{.id = id, .title = title, .rank = rank};
    }

    QTemporaryDir dir;
};

TEST_F(SqlLayerTest, ValuesAreBoundNeverSpliced) {
    NotesDb db([this] { return path(); });
    // The title mixes quotes, LIKE wildcards, a semicolon and a comment marker.
    const QString hostile = QStringLiteral("O'Brien \"%\" _; DROP TABLE notes; --");
    db.insertOrUpdate(db.notes, note(QStringLiteral("a"), hostile));
    db.insertOrUpdate(db.notes, note(QStringLiteral("b"), QStringLiteral("plain")));

    // An exact equality match brings the title back unchanged. This only holds if the value went
    // in as a bound value.
    auto exact = db.select(db.notes).where(db.notes.title == hostile).get();
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].title, hostile);

    // A pattern holding quotes and % is a value like any other: it matches as LIKE says, nothing more.
    EXPECT_EQ(db.select(db.notes).where(db.notes.title.lower().like(QStringLiteral("%o'brien%"))).get().size(), 1u);
    // The classic injection tail is read as a plain LIKE pattern, and no title ends with it, so no
    // row matches.
    EXPECT_EQ(db.select(db.notes).where(db.notes.title.like(QStringLiteral("%' OR '1'='1"))).get().size(), 0u);
    // Both rows are still there: the DROP TABLE text in the title never ran.
    EXPECT_EQ(db.select(db.notes).get().size(), 2u);
}

TEST_F(SqlLayerTest, ConditionsAndOrdering) {
    NotesDb db([this] { return path(); });
    for (int i = 0; i < 5; ++i)
        db.insertOrUpdate(db.notes, note(QStringLiteral("n%1").arg(i), QStringLiteral("T%1").arg(4 - i), i));
    const auto& t = db.notes;
    auto ids = [](const std::vector<NotesData>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.id;
        return out.join(',');
    };
    EXPECT_EQ(ids(db.select(t).where(t.rank >= 3).orderBy({t.rank.desc()}).get()), "n4,n3");
    // rank < 1 or rank > 3 keeps n0 and n4. Ordering by title then puts n4 (T0) before n0 (T4).
    EXPECT_EQ(ids(db.select(t).where(t.rank < 1 || t.rank > 3).orderBy({t.title.asc()}).get()), "n4,n0");
    // An id in the list that no row has is simply not matched.
    EXPECT_EQ(ids(db.select(t).where(t.id.isIn({"n1", "n3", "zz"})).orderBy({t.id.asc()}).get()), "n1,n3");
    // An empty isIn list matches no row. It neither throws nor matches every row.
    EXPECT_EQ(ids(db.select(t).where(t.id.isIn({})).get()), "");
    // rank != 2 and rank <= 2 together leave ranks 0 and 1.
    EXPECT_EQ(ids(db.select(t).where(t.rank != 2 && t.rank <= 2).orderBy({t.rank.asc()}).get()), "n0,n1");
    // The two where calls both apply. Every weight is null here, so only rank == 2 narrows the
    // result to n2.
    EXPECT_EQ(ids(db.select(t).where(t.weight.isNull()).where(t.rank == 2).get()), "n2");
}

TEST_F(SqlLayerTest, CustomSelectHandsRowsOverOneByOneWithBoundValues) {
    NotesDb db([this] { return path(); });
    for (int i = 0; i < 4; ++i) db.insertOrUpdate(db.notes, note(QStringLiteral("n%1").arg(i), QStringLiteral("T"), i));
    const QString sql = QStringLiteral("SELECT id, rank, weight FROM notes WHERE rank >= ? ORDER BY rank;");
    QStringList seen;
    // v points at the row's values in SELECT order: v[0] id, v[1] rank, v[2] weight. With 2 bound,
    // only ranks 2 and 3 come back, in rank order.
    db.customSelectEach(sql, {qint64(2)}, [&](const SqlValue* v) {
        seen << std::get<QString>(v[0]) + QLatin1Char(':') + QString::number(std::get<qint64>(v[1]));
        // weight was never written, so it reads back as a null SqlValue.
        EXPECT_TRUE(isNull(v[2]));
    });
    EXPECT_EQ(seen, QStringList({"n2:2", "n3:3"}));
    // An unknown column throws Error, and the callback never runs.
    EXPECT_THROW(db.customSelectEach(QStringLiteral("SELECT nothing FROM notes;"), {}, [](const SqlValue*) {}), Error);
}

TEST_F(SqlLayerTest, SingleRowReadRefusesSeveralMatches) {
    NotesDb db([this] { return path(); });
    db.insertOrUpdate(db.notes, note("a", "same"));
    db.insertOrUpdate(db.notes, note("b", "same"));
    // No match gives an empty optional.
    EXPECT_FALSE(db.select(db.notes).where(db.notes.id == QStringLiteral("zz")).getSingleOrNull().has_value());
    EXPECT_EQ(db.select(db.notes).where(db.notes.id == QStringLiteral("a")).getSingleOrNull()->title, "same");
    // Two rows match, so it throws UsageError instead of choosing one.
    EXPECT_THROW(db.select(db.notes).where(db.notes.title == QStringLiteral("same")).getSingleOrNull(), UsageError);
}

TEST_F(SqlLayerTest, InsertOrUpdateUpdateAndDelete) {
    NotesDb db([this] { return path(); });
    const auto& t = db.notes;
    db.insertOrUpdate(t, NotesCompanion{.id = "a", .title = "first", .rank = 1, .weight = 2.5, .done = true});
    // Same id: title and rank are replaced, while weight and done, which this companion leaves
    // absent, keep their stored values.
    db.insertOrUpdate(t, NotesCompanion{.id = "a", .title = "second", .rank = 7});
    auto row = db.select(t).getSingleOrNull();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "second");
    EXPECT_EQ(row->rank, 7);
    EXPECT_EQ(row->weight, 2.5);  // not in the second write, so kept
    EXPECT_TRUE(row->done);

    // A field set to nullopt differs from an absent one: it writes NULL. update returns the count
    // of changed rows.
    EXPECT_EQ(db.update(t, NotesCompanion{.weight = std::nullopt}, t.id == QStringLiteral("a")), 1);
    EXPECT_FALSE(db.select(t).getSingleOrNull()->weight.has_value());
    // A condition that matches nothing changes 0 rows and is not an error.
    EXPECT_EQ(db.update(t, NotesCompanion{.rank = 9}, t.id == QStringLiteral("none")), 0);
    EXPECT_EQ(db.deleteWhere(t, t.rank == 7), 1);
    EXPECT_TRUE(db.select(t).get().empty());
}

TEST_F(SqlLayerTest, ValidationRefusesBeforeAnySqlAndNamesTheFields) {
    NotesDb db([this] { return path(); });
    try {
        // Only rank is set. Both NotNull columns without defaults are reported, in column order,
        // each as "<field> : message".
        db.insertOrUpdate(db.notes, NotesCompanion{.rank = 3});
        FAIL() << "expected a validation error";
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.failures(),
                  QStringList({"id : valeur obligatoire manquante", "title : valeur obligatoire manquante"}));
        // The message also carries a dump of the companion that shows which fields are absent.
        EXPECT_TRUE(e.message().contains(QStringLiteral("NotesCompanion(id: Value.absent()")));
    }
    // Nothing was written, and the file was not even needed for the refusal.
    EXPECT_TRUE(db.select(db.notes).get().empty());
}

TEST_F(SqlLayerTest, BatchAndTransactionsAreAllOrNothing) {
    NotesDb db([this] { return path(); });
    const auto& t = db.notes;
    // One invalid row refuses the whole batch before anything runs.
    EXPECT_THROW(db.insertAllOrReplace(t, {note("a", "ok"), NotesCompanion{.id = "b"}}), ValidationError);
    EXPECT_TRUE(db.select(t).get().empty());

    db.insertAllOrReplace(t, {note("a", "one"), note("b", "two")});
    // Row a is replaced by its id. Row b from the previous batch is left alone.
    db.insertAllOrReplace(t, {note("a", "again")});
    EXPECT_EQ(db.select(t).where(t.id == QStringLiteral("a")).getSingleOrNull()->title, "again");

    // The delete of a runs first, then the insert repeats id b and throws SqlError. The delete is
    // undone with it, which is why two rows remain.
    EXPECT_THROW(db.transaction([&] {
        db.deleteWhere(t, t.id == QStringLiteral("a"));
        db.customStatement(QStringLiteral("INSERT INTO notes (id, title) VALUES (?, ?);"),
                           {QStringLiteral("b"), QString("dup")});
    }),
                 SqlError);
    EXPECT_EQ(db.select(t).get().size(), 2u);

    // A failing inner transaction rolls back its own work only.
    db.transaction([&] {
        db.insertOrUpdate(t, note("c", "kept"));
        // The inner exception passes through both transaction calls as the same std::runtime_error
        // type. The outer lambda catches it here, so the outer transaction still commits.
        EXPECT_THROW(db.transaction([&] {
            db.insertOrUpdate(t, note("d", "dropped"));
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
    });
    EXPECT_TRUE(db.select(t).where(t.id == QStringLiteral("c")).getSingleOrNull());
    EXPECT_FALSE(db.select(t).where(t.id == QStringLiteral("d")).getSingleOrNull());
}

TEST_F(SqlLayerTest, SqliteErrorsCarryMessageAndExtendedCode) {
    NotesDb db([this] { return path(); });
    db.insertOrUpdate(db.notes, note("a", "x"));
    try {
        // Setting the Boolean done column to 2 breaks its CHECK constraint, as the expected
        // extended code shows.
        db.customStatement(QStringLiteral("UPDATE notes SET done = 2;"));
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_EQ(e.extendedCode(), 275);  // SQLITE_CONSTRAINT_CHECK
        // sqliteMessage() is SQLite's own text. message() is the layer's message, checked by its
        // prefix below.
        EXPECT_TRUE(e.sqliteMessage().contains("CHECK constraint failed"));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erreur de la base de données")));
    }
}

TEST_F(SqlLayerTest, OpeningRunsOnceAtTheFirstStatement) {
    int openerCalls = 0;
    NotesDb db([&] {
        ++openerCalls;
        return path();
    });
    // Constructing the database neither calls the opener nor creates the file.
    EXPECT_FALSE(QFile::exists(path()));
    // The state stays Made until a statement needs the connection.
    EXPECT_EQ(db.state(), DatabaseBase::State::Made);
    db.select(db.notes).get();
    db.select(db.notes).get();
    EXPECT_EQ(openerCalls, 1);
    EXPECT_EQ(db.creations, 1);
    ASSERT_EQ(db.details.size(), 1u);
    EXPECT_TRUE(db.details[0].wasCreated());
    // After creation, user_version holds the schemaVersion, which is 1.
    EXPECT_EQ(db.customSelect(QStringLiteral("PRAGMA user_version;"))[0].values()[0], SqlValue(qint64(1)));
}

TEST_F(SqlLayerTest, OpenerFailureIsRemembered) {
    int calls = 0;
    NotesDb db([&]() -> QString {
        ++calls;
        // The opener throws before any path exists.
        throw Error(QStringLiteral("dossier introuvable"));
    });
    EXPECT_THROW(db.select(db.notes).get(), Error);
    EXPECT_THROW(db.select(db.notes).get(), Error);
    // The second statement rethrows the remembered failure without calling the opener again, and
    // the state is Failed.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(db.state(), DatabaseBase::State::Failed);
}

TEST_F(SqlLayerTest, SqliteOpenFailureIsRetried) {
    const QString folder = dir.filePath(QStringLiteral("later"));
    NotesDb db([&] { return folder + QStringLiteral("/notes.db"); });
    EXPECT_THROW(db.select(db.notes).get(), SqlError);  // the folder does not exist yet
    // A failed SQLite open leaves the state at Made, so the next statement tries again. Once the
    // folder exists, that attempt succeeds.
    EXPECT_EQ(db.state(), DatabaseBase::State::Made);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_NO_THROW(db.select(db.notes).get());
}

TEST_F(SqlLayerTest, SchemaFailureIsRememberedAndLeavesTheFileUntouched) {
    struct Case {
        const char* what;
        bool failCreation;
        bool failBeforeOpen;
        bool cancelBeforeOpen;
    };
    // Three ways to fail inside opening: creation, the before-use step, and a ROLLBACK that ends
    // the transaction under it.
    for (const Case& c :
         {Case{"the creation failing", true, false, false}, Case{"the before-use step failing", false, true, false},
          Case{"the transaction cancelled under the before-use step", false, false, true}}) {
        SCOPED_TRACE(c.what);
        // Removes the file left by the previous case, so each case starts with a creation.
        QFile::remove(path());
        NotesDb db([this] { return path(); });
        db.failCreation = c.failCreation;
        db.failBeforeOpen = c.failBeforeOpen;
        db.cancelBeforeOpen = c.cancelBeforeOpen;
        EXPECT_THROW(db.select(db.notes).get(), SqlError);
        EXPECT_THROW(db.select(db.notes).get(), SqlError);
        // Two failed reads but one creation: the second read reused the remembered failure.
        EXPECT_EQ(db.creations, 1);

        // The creation ran in one transaction with the before-use step: no table and no version were left
        // behind.
        NotesDb again([this] { return path(); });
        EXPECT_NO_THROW(again.select(again.notes).get());
        // The clean database over the same file creates the table itself, so nothing from the
        // failed case survived.
        EXPECT_EQ(again.creations, 1);
    }
}

TEST_F(SqlLayerTest, UpgradeAndVersionWrite) {
    {
        // The inner scope destroys first, leaving a file at version 1 before version 5 is asked
        // for.
        NotesDb first([this] { return path(); });
        first.select(first.notes).get();
    }
    NotesDb db([this] { return path(); });
    db.version = 5;
    db.select(db.notes).get();
    ASSERT_EQ(db.upgrades.size(), 1u);
    EXPECT_EQ(db.upgrades[0], std::make_pair(1, 5));
    // versionBefore is the version found in the file, not the one requested.
    EXPECT_EQ(db.details[0].versionBefore, 1);

    NotesDb same([this] { return path(); });
    same.version = 5;
    same.select(same.notes).get();
    // The file is already at 5, so no upgrade runs.
    EXPECT_TRUE(same.upgrades.empty());
    EXPECT_EQ(same.details.size(), 1u);  // the before-use step runs on every opening
}

TEST_F(SqlLayerTest, ClosedDatabaseRefusesStatements) {
    NotesDb never([this] { return path(); });
    // Closing before any statement never opens, so no file appears. Later statements throw
    // UsageError instead of opening.
    never.close();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_THROW(never.select(never.notes).get(), UsageError);

    NotesDb db([this] { return path(); });
    db.select(db.notes).get();
    // After an open, close refuses statements the same way.
    db.close();
    EXPECT_THROW(db.select(db.notes).get(), UsageError);
}

TEST_F(SqlLayerTest, AWriteWaitsForAnotherConnectionsShortTransaction) {
    NotesDb db([this] { return path(); });
    db.insertOrUpdate(db.notes, note("a", "premier"));

    // Another program (a second instance, a sync tool) holds the write lock for a moment.
    std::promise<void> locked;
    // A raw SQLite connection on another thread plays the other program.
    std::thread other([&] {
        sqlite3* raw = nullptr;
        sqlite3_open(path().toUtf8().constData(), &raw);
        // Its commit waits, as any program's would, for the moment our waiting write holds a read lock.
        sqlite3_busy_timeout(raw, 30000);
        // BEGIN IMMEDIATE takes the write lock at once and holds it through the 300 ms sleep.
        EXPECT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE; INSERT INTO notes (id, title) VALUES ('b', 'autre');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // Signals only once the lock is held, so our write below is sure to start during it.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(sqlite3_exec(raw, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    });
    locked.get_future().wait();
    // The test expects this write to wait for the other commit rather than fail as busy.
    EXPECT_NO_THROW(db.insertOrUpdate(db.notes, note("c", "pendant le verrou")));
    other.join();
    // Three rows: a, b from the other connection, and c.
    EXPECT_EQ(db.select(db.notes).get().size(), 3u);
}

TEST_F(SqlLayerTest, DatesThatCannotBeStoredAndReadBackAreRefused) {
    NotesDb db([this] { return path(); });
    const auto& t = db.notes;
    const QTime eight(8, 0);
    // An invalid QDateTime, a 30 February that QDate does not accept, and two years beyond what
    // the layer stores.
    const QDateTime bad[] = {QDateTime(), QDateTime(QDate(2025, 2, 30), eight), QDateTime(QDate(300000, 1, 1), eight),
                             QDateTime(QDate(-300000, 1, 1), eight)};
    for (const QDateTime& when : bad) {
        SCOPED_TRACE(when.toString(Qt::ISODate).toStdString());
        try {
            db.insertOrUpdate(t, NotesCompanion{.id = "x", .title = "t", .dueAt = DateTime(when)});
            ADD_FAILURE() << "written";
        } catch (const ValueError& e) {
            // The refusal is a ValueError whose message names the field in guillemets.
            EXPECT_TRUE(e.message().contains(QStringLiteral("« dueAt »"))) << e.message().toStdString();
        }
        // The same refusal applies when the date is a condition value, not only when it is
        // written.
        EXPECT_THROW(db.select(t).where(t.dueAt <= DateTime(when)).get(), ValueError);
    }
    EXPECT_TRUE(db.select(t).get().empty()) << "nothing became 1970-01-01";

    // The far ends of what a date holds go in and come back.
    for (const QDateTime& when : {QDateTime(QDate(275000, 1, 1), eight), QDateTime(QDate(-271000, 1, 1), eight)}) {
        db.insertOrUpdate(t, NotesCompanion{.id = "far", .title = "t", .dueAt = DateTime(when)});
        const auto row = db.select(t).where(t.id == QStringLiteral("far")).getSingleOrNull();
        ASSERT_TRUE(row && row->dueAt);
        EXPECT_EQ(row->dueAt->toQDateTime().toSecsSinceEpoch(), when.toSecsSinceEpoch());
    }
}

TEST_F(SqlLayerTest, FailuresThatRetryingCannotMendAreLasting) {
    QFile garbage(path());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x', so the file exists but is not an SQLite database.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    NotesDb notADatabase([this] { return path(); });
    try {
        notADatabase.select(notADatabase.notes).get();
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.isLasting()) << e.message().toStdString();
    }

    // The path is the temporary directory itself, not a file.
    NotesDb folder([this] { return dir.path(); });
    try {
        folder.select(folder.notes).get();
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLasting()) << e.message().toStdString();
    }

    NotesDb noFolder([]() -> QString { throw Error(QStringLiteral("dossier introuvable")); });
    try {
        noFolder.select(noFolder.notes).get();
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLasting());
    }

    // A lock or a bad statement may pass.
    EXPECT_FALSE(SqlError(QStringLiteral("database is locked"), SQLITE_BUSY).isLasting());
    NotesDb good([this] { return dir.filePath(QStringLiteral("bonne.db")); });
    try {
        // A missing table is a statement fault, not a lasting failure of the database.
        good.customStatement(QStringLiteral("SELECT * FROM absente;"));
        FAIL();
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.isLasting());
    }
}

}  // namespace tav::sql::testing
