// Opening the application database: the legacy file, creation, upgrades from every older version,
// repeated statements, checkpoint and close.
#include "database/app_database.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

namespace tav {
namespace {

// Raw SQLite access, independent of the layer under test.
class RawDb {
public:
    // Opens the file with the C API, creating it if needed. Turning synchronous off only speeds up
    // the test's own writes.
    explicit RawDb(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        exec("PRAGMA synchronous = OFF;");
    }
    // The handle is closed on destruction, so a scoped RawDb releases the file before the next
    // open.
    ~RawDb() { sqlite3_close(m_db); }
    // Any SQLite error becomes a std::runtime_error carrying SQLite's message, after the message
    // buffer is freed.
    void exec(const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            throw std::runtime_error(message.toStdString());
        }
    }
    // Returns the first column of every row as text, in row order.
    QStringList column(const QString& sql) {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    }
    // value(0) gives an empty string when there is no row, which toInt turns into 0.
    int userVersion() { return column("PRAGMA user_version;").value(0).toInt(); }
    // The school's tables, without the payments' day totals the application keeps beside them.
    QStringList tables() {
        // Ordered by rowid, which is the order of creation, so tests can check the order in which
        // tables were made.
        return column("SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'payment_day_totals' ORDER BY "
                      "rowid;");
    }
    QStringList columns(const QString& table) {
        // Column names in declaration order.
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table));
    }

private:
    sqlite3* m_db = nullptr;
};

// Order in which a first start is expected to create the tables. Index i here must match index i
// of allTables() for createdAt below.
const QStringList kAllTables = {"school_config_table", "classes_table",       "parents_table",   "students_table",
                                "payments_table",      "subjects_table",      "grades_table",    "users_table",
                                "attendance_table",    "promotions_table",    "teachers_table",  "expenses_table",
                                "services_table",      "subscriptions_table", "timetable_table", "access_codes_table"};

// Builds a file as an older version of the program left it: the tables that existed at that version,
// with the columns they had then.
void writeLegacyFile(const QString& path, int version) {
    QTemporaryDir scratch;
    AppDatabase shapes(scratch.filePath("shapes.db"));
    // Schema version at which each table of allTables() first appeared. For example, users_table
    // (index 7) at version 4, and access_codes_table (index 15) at version 13.
    const std::vector<int> createdAt = {1, 2, 2, 2, 3, 3, 3, 4, 6, 8, 9, 9, 10, 10, 11, 13};
    RawDb raw(path);
    // The scratch database supplies today's create statements, which are then trimmed back to the
    // chosen version.
    const auto tables = shapes.allTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (createdAt[i] <= version) raw.exec(tables[i]->createStatement());
    // At version 4 the users table did not yet have recovery_hash.
    if (version >= 4 && version < 5) raw.exec("ALTER TABLE users_table DROP COLUMN recovery_hash;");
    // logo_image came with version 12 and hide_grades_if_unpaid with version 13, so older files
    // lack them.
    if (version < 12) raw.exec("ALTER TABLE school_config_table DROP COLUMN logo_image;");
    if (version < 13) raw.exec("ALTER TABLE school_config_table DROP COLUMN hide_grades_if_unpaid;");
    // The stamp the upgrade code reads to decide which steps to run.
    raw.exec(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

class AppDatabaseTest : public ::testing::Test {
protected:
    // A file at this path takes over the legacy file only when this one is missing.
    QString dbPath() const { return dir.filePath("letavelune.db"); }
    QString legacyPath() const { return dir.filePath("orbanel.db"); }
    QTemporaryDir dir;
};

// How many transactions have written the file: the change counter of its header (rollback journal).
quint32 writtenTransactions(const QString& path) {
    // No file, or a header shorter than 28 bytes, counts as 0 transactions.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray header = file.read(28);
    // Bytes 24 to 27 of an SQLite header hold the file change counter, stored big-endian.
    return header.size() < 28 ? 0 : qFromBigEndian<quint32>(header.constData() + 24);
}

TEST_F(AppDatabaseTest, FirstStartCreatesEveryTableAtVersion13InOneTransaction) {
    AppDatabase db(dbPath());
    // Opening is lazy: the constructor alone creates no file.
    EXPECT_FALSE(QFile::exists(dbPath()));  // nothing before the first statement
    db.select(db.usersTable()).get();
    // Its tables, indexes, day totals and version at once: a transaction each cost a spinning disk several
    // syncs, a hundred in all before the setup showed.
    EXPECT_EQ(writtenTransactions(dbPath()), 1u);
    EXPECT_EQ(db.customSelect(QStringLiteral("PRAGMA foreign_keys;"))[0].values()[0], sql::SqlValue(qint64(1)));
    {
        RawDb raw(dbPath());
        EXPECT_EQ(raw.tables(), kAllTables);
        EXPECT_EQ(raw.userVersion(), 13);
    }
    db.close();
    // The next start writes nothing.
    AppDatabase again(dbPath());
    again.select(again.usersTable()).get();
    // The counter stays at 1, so reopening an up-to-date file writes no transaction.
    EXPECT_EQ(writtenTransactions(dbPath()), 1u);
    EXPECT_EQ(again.customSelect(QStringLiteral("PRAGMA foreign_keys;"))[0].values()[0], sql::SqlValue(qint64(1)));
}

TEST_F(AppDatabaseTest, MissingIndexesAreMadeAgainAtOpen) {
    QStringList made;
    {
        AppDatabase db(dbPath());
        db.select(db.usersTable()).get();
        // "sql IS NOT NULL" skips the indexes SQLite makes itself for keys, leaving only those the
        // application creates.
        made = RawDb(dbPath()).column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL;");
    }
    ASSERT_TRUE(made.contains("payments_by_period"));
    ASSERT_TRUE(made.contains("attendance_absences"));
    RawDb(dbPath()).exec("DROP INDEX payments_by_period; DROP INDEX attendance_absences;");
    AppDatabase again(dbPath());
    // The first statement after opening recreates the two dropped indexes, and no others are
    // added.
    again.select(again.usersTable()).get();
    QStringList now = RawDb(dbPath()).column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL;");
    now.sort();
    made.sort();
    EXPECT_EQ(now, made);
    // attendance_absences is a partial index that covers only absent and excused rows.
    EXPECT_TRUE(RawDb(dbPath())
                    .column("SELECT sql FROM sqlite_master WHERE name = 'attendance_absences';")
                    .value(0)
                    .contains("WHERE status IN ('absent', 'excuse')"));
}

TEST_F(AppDatabaseTest, LegacyFileIsTakenOverOnlyWhenTheNewOneIsMissing) {
    // A version-4 legacy file, missing recovery_hash, with no new file beside it.
    writeLegacyFile(legacyPath(), 4);
    {
        AppDatabase db(dbPath());
        db.select(db.classesTable()).get();
    }
    // The legacy file is moved, not copied, and then upgraded to 13.
    EXPECT_FALSE(QFile::exists(legacyPath()));
    RawDb raw(dbPath());
    EXPECT_EQ(raw.userVersion(), 13);
    EXPECT_TRUE(raw.columns("users_table").contains("recovery_hash"));

    // Both files present: the new one is used and the legacy one is left alone.
    writeLegacyFile(legacyPath(), 2);
    const QByteArray before = [&] {
        QFile f(legacyPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    AppDatabase again(dbPath());
    again.select(again.usersTable()).get();
    QFile f(legacyPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(AppDatabaseTest, UpgradesFromEveryStoredVersion) {
    struct Case {
        int version;
        bool someTablesAlready;
    };
    // Version 0 is a file with no stamp and one hand-made table. Version 20 is stamped newer than
    // the program's schema.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false}, Case{5, false},
                         Case{9, false}, Case{12, false}, Case{13, false}, Case{20, false}}) {
        SCOPED_TRACE(c.version);
        QTemporaryDir d;
        const QString path = d.filePath("letavelune.db");
        if (c.version == 0) {
            RawDb raw(path);
            // Only two columns, unlike today's classes table, to show that an existing table is
            // not rebuilt.
            raw.exec("CREATE TABLE classes_table (id TEXT NOT NULL, name TEXT NOT NULL, PRIMARY KEY (id));");
            raw.exec("INSERT INTO classes_table VALUES ('cls_1', 'CM2');");
        } else {
            writeLegacyFile(path, c.version);
        }
        {
            RawDb raw(path);
            // Only the ten columns every stamped version had are filled. Columns added later must
            // get their defaults.
            if (c.version >= 1)
                raw.exec(
                    "INSERT INTO school_config_table (name, type, city, address, matricule, logo, phone, "
                    "email, director, academic_year) VALUES ('É', 'francais', 'Thiès', 'a', 'm', "
                    "'#0F6E56', 'p', 'e', 'd', '2026-2027');");
        }
        AppDatabase db(path);
        db.select(db.usersTable()).get();
        db.close();

        RawDb raw(path);
        // Every case, the one stamped 20 included, ends stamped 13.
        EXPECT_EQ(raw.userVersion(), 13);
        QStringList tables = raw.tables();
        tables.sort();
        // Every version ends with all tables; a newer file (20) already had them and no step ran.
        QStringList expected = kAllTables;
        expected.sort();
        EXPECT_EQ(tables, expected);
        EXPECT_EQ(raw.columns("users_table").count("recovery_hash"), 1);
        if (c.version == 0) {
            // A table that was already there keeps its shape and its rows.
            EXPECT_EQ(raw.columns("classes_table"), QStringList({"id", "name"}));
            EXPECT_EQ(raw.column("SELECT name FROM classes_table;"), QStringList({"CM2"}));
        } else {
            // 20 columns after the upgrade. The flag added at version 13 reads 0 in the row
            // written before it existed.
            EXPECT_EQ(raw.columns("school_config_table").size(), 20);
            EXPECT_EQ(raw.column("SELECT hide_grades_if_unpaid FROM school_config_table;"), QStringList({"0"}));
        }
    }
}

TEST_F(AppDatabaseTest, AFailedUpgradeLeavesTheFileAsItWasAndIsRemembered) {
    writeLegacyFile(dbPath(), 8);
    {
        // Without the settings table, the step that adds its logo column fails after three steps ran.
        RawDb raw(dbPath());
        // Version 8 upgrades through 9 onward, which needs this table.
        raw.exec("DROP TABLE school_config_table;");
    }
    AppDatabase db(dbPath());
    EXPECT_THROW(db.select(db.usersTable()).get(), sql::SqlError);
    // The failure is remembered: a later statement on the same object throws again instead of
    // retrying.
    EXPECT_THROW(db.select(db.classesTable()).get(), sql::SqlError);
    db.close();
    RawDb raw(dbPath());
    // Still version 8, and teachers_table, created at version 9, is absent: the steps that ran
    // were undone along with the failing one.
    EXPECT_EQ(raw.userVersion(), 8);
    EXPECT_FALSE(raw.tables().contains("teachers_table"));
}

TEST_F(AppDatabaseTest, DamagedOrForeignFileGivesAClearError) {
    {
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Text repeated 100 times, larger than a database header, so SQLite reads it and rejects
        // it as not a database.
        f.write(QByteArray("Ceci n'est pas une base de données, juste un texte renommé.").repeated(100));
    }
    AppDatabase db(dbPath());
    try {
        db.select(db.usersTable()).get();
        FAIL();
    } catch (const sql::SqlError& e) {
        // The error keeps SQLite's primary code alongside a French message for the user.
        EXPECT_EQ(e.primaryCode(), SQLITE_NOTADB);
        EXPECT_TRUE(e.message().contains(QStringLiteral("n'est pas une base de données valide")));
    }
}

// What a restore asks before a file may replace the school's database: any version the program can bring
// up to date, wherever the file lies, read without being changed.
TEST_F(AppDatabaseTest, ExamineFileAcceptsEveryKnownVersionAndChangesNothing) {
#ifdef Q_OS_WIN
    // A non-ASCII letter, a blank, "#" and "%" in the folder name check that examineFile opens the
    // path as given.
    const QString folder = dir.filePath(QString::fromUtf8("Sauvé #1 %"));  // Windows takes no "?" in a name
#else
    const QString folder = dir.filePath(QString::fromUtf8("Sauvé #1 ?%"));
#endif
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int version = 1; version <= AppDatabase::kSchemaVersion; ++version) {
        SCOPED_TRACE(version);
        const QString path = QDir(folder).filePath(QStringLiteral("École v%1.db").arg(version));
        writeLegacyFile(path, version);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // An empty optional means the file is accepted. The bytes read afterwards show it was left
        // unchanged.
        EXPECT_EQ(AppDatabase::examineFile(path), std::nullopt);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
    // Only the written files remain: examining left no journal or other side file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), AppDatabase::kSchemaVersion) << "no journal left beside";
    // A missing file yields a message rather than an exception.
    EXPECT_EQ(AppDatabase::examineFile(QDir(folder).filePath("absent.db")),
              QStringLiteral("le fichier est introuvable"));
}

TEST_F(AppDatabaseTest, ReadOnlyFolderGivesAnErrorAndNoFile) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a folder's owner may always write in it on Windows";
#else
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
#endif
    const QString folder = dir.filePath("locked");
    QDir().mkpath(folder);
    // Owner may read and enter the folder but not write in it, so the database file cannot be
    // created.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    AppDatabase db(folder + "/letavelune.db");
    EXPECT_THROW(db.select(db.usersTable()).get(), sql::SqlError);
    // The failed open leaves no empty file behind.
    EXPECT_FALSE(QFile::exists(folder + "/letavelune.db"));
}

TEST_F(AppDatabaseTest, CheckpointOpensFirstAndCloseEndsTheDatabase) {
    AppDatabase db(dbPath());
    // checkpoint opens the database first, which creates it and brings it to version 13.
    db.checkpoint();
    EXPECT_EQ(RawDb(dbPath()).userVersion(), 13);
    db.close();
    // After close the object is finished: further use throws a usage error rather than reopening.
    EXPECT_THROW(db.checkpoint(), sql::UsageError);

    AppDatabase never(dir.filePath("never.db"));
    // Closing a database that never ran a statement creates no file.
    never.close();
    EXPECT_FALSE(QFile::exists(dir.filePath("never.db")));
}

TEST_F(AppDatabaseTest, TableDescriptionsAreKeptPerDatabase) {
    AppDatabase a(dbPath());
    AppDatabase b(dbPath());
    // Each call returns the same description object from the same database. Two databases on the
    // same path still have distinct descriptions that do not compare equal.
    EXPECT_EQ(&a.schoolConfigTable(), &a.schoolConfigTable());
    EXPECT_TRUE(a.schoolConfigTable() == a.schoolConfigTable());
    EXPECT_FALSE(a.schoolConfigTable() == b.schoolConfigTable());

    const auto aliased = a.studentsTable().createAlias("s");
    EXPECT_EQ(aliased->tableName(), "students_table");
    EXPECT_EQ(aliased->aliasedName(), "s");
    // An alias keeps the table name but qualifies its columns with the quoted alias.
    EXPECT_EQ(aliased->primaryKey().at(0)->qualifiedName(), "\"s\".\"id\"");
    EXPECT_FALSE(*aliased == a.studentsTable());
    EXPECT_TRUE(*aliased == *a.studentsTable().createAlias("s"));
    EXPECT_EQ(a.studentsTable().aliasedName(), "students_table");
    // Every table's primary key is the single column "id".
    for (const sql::TableInfo* t : a.allTables()) {
        ASSERT_EQ(t->primaryKey().size(), 1u);
        EXPECT_EQ(t->primaryKey()[0]->name(), "id");
    }
}

}  // namespace
}  // namespace tav
