// Backups as a real school takes them: while another program writes the database, with thousands of
// pictures under a modest limit of open files, read back by other zip tools.
#include "backup_fixture.h"
#include "core/backup/backup_service.h"
#include "platform/error/error.h"
#include "platform/zip/zip_reader.h"
#include "support/child_process.h"
#include "support/waits.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <future>

using namespace tav;
using namespace tav::test;
using namespace std::chrono_literals;

namespace {

constexpr int kCommittedRows = 50;
constexpr int kOpenRows = 5000;

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

qint64 countOf(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        n = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return n;
}

QString integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    QString verdict = QStringLiteral("(illisible)");
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

class BackupDuringWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(live(), schoolDatabase("live"));
        ASSERT_EQ(sqlite3_open(live().toUtf8().constData(), &m_writer), SQLITE_OK);
        // A small cache: a large transaction spills its pages into the database file before it commits.
        ASSERT_EQ(exec(m_writer,
                       "PRAGMA cache_size = 8;"
                       "CREATE TABLE mesures (n INTEGER, contenu BLOB);"
                       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 50) "
                       "INSERT INTO mesures SELECT n, randomblob(2000) FROM c;"),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_writer); }

    // Opens a write transaction that changes far more pages than the cache holds.
    void openLargeWrite() {
        ASSERT_EQ(exec(m_writer,
                       "BEGIN;"
                       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 5000) "
                       "INSERT INTO mesures SELECT 1000 + n, randomblob(2000) FROM c;"
                       "UPDATE mesures SET contenu = randomblob(2000) WHERE n <= 50;"),
                  SQLITE_OK);
        // Spilled: the writer holds the file exclusively, and a reader is turned away.
        sqlite3* reader = nullptr;
        sqlite3_open_v2(live().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr);
        EXPECT_EQ(exec(reader, "SELECT count(*) FROM mesures;"), SQLITE_BUSY);
        sqlite3_close(reader);
    }

    QString live() const { return BackupService(m_dir.path()).databaseFile(); }
    QString docs(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }
    QStringList backupFolder() const {
        return QDir(docs("Le Tavelune/Sauvegardes")).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_dir;
    sqlite3* m_writer = nullptr;
};

// Taken while the write is open, the backup waits for it to end, then holds the state it left: the rows
// before a rolled-back write, or every row of a committed one; never a mix, never a damaged file.
TEST_F(BackupDuringWritesTest, ABackupTakenDuringAnOpenWriteRestoresACommittedState) {
    const struct {
        const char* end;
        qint64 rows;
    } cases[] = {{"ROLLBACK;", kCommittedRows}, {"COMMIT;", kCommittedRows + kOpenRows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        openLargeWrite();
        const BackupService service(m_dir.path());
        std::future<QString> backup =
            std::async(std::launch::async, [&service] { return service.create("2025-2026", {}, {}, "École", 1); });
        EXPECT_EQ(backup.wait_for(300ms), std::future_status::timeout) << "copied under an open write";
        ASSERT_EQ(exec(m_writer, c.end), SQLITE_OK);
        const QString archive = backup.get();
        EXPECT_TRUE(service.inspect(archive).isUsable());

        sqlite3_close(m_writer);
        m_writer = nullptr;
        service.restore(archive);
        EXPECT_EQ(integrityOf(live()), "ok");
        EXPECT_EQ(countOf(live(), "SELECT count(*) FROM mesures;"), c.rows);
        QFile::remove(archive);
        ASSERT_EQ(sqlite3_open(live().toUtf8().constData(), &m_writer), SQLITE_OK);
        exec(m_writer, "PRAGMA cache_size = 8; DELETE FROM mesures WHERE n > 1000;");
    }
}

// A write that outlasts the wait gives an error in French and no archive: never a copy caught mid-write.
TEST_F(BackupDuringWritesTest, AWriteThatOutlastsTheWaitGivesNoArchive) {
    openLargeWrite();
    const BackupService service(m_dir.path(), BackupService::kMaxDatabaseBytes, 300ms);
    try {
        service.create("2025-2026", {}, {}, "École", 1);
        ADD_FAILURE() << "an archive was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("la base de données est en cours d'écriture par un autre programme ; "
                                              "réessayez dans un instant"));
    }
    EXPECT_EQ(backupFolder(), QStringList());  // neither an archive nor the scratch copy
    exec(m_writer, "ROLLBACK;");
}

// A file that is not the school's database is never archived.
TEST(BackupCopyCheck, ADatabaseThatFailsItsCheckGivesNoArchive) {
    QTemporaryDir dir;
    const BackupService service(dir.path());
    const struct {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"not SQLite", QByteArray(8192, 'z'),
         QStringLiteral("Le fichier de la base de données n'est pas une base SQLite")},
        {"another program's database", sqliteFile("CREATE TABLE notes (x);"),
         QStringLiteral("La copie de la base de données est inutilisable : ce n'est pas une base de données du "
                        "Tavelune. Aucune sauvegarde n'a été écrite.")},
    };
    for (const auto& c : cases) {
        writeFile(service.databaseFile(), c.bytes);
        try {
            service.create("2025-2026", {}, {}, "École", 1);
            ADD_FAILURE() << c.what;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.error) << c.what;
        }
        EXPECT_EQ(QDir(service.defaultFolder()).entryList(QDir::Files | QDir::Hidden), QStringList()) << c.what;
    }
}

class ManyPicturesTest : public ::testing::Test {
protected:
    static constexpr int kPictures = 2000;

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(m_service.databaseFile(), schoolDatabase("live"));
        for (int i = 0; i < kPictures; ++i) {
            const QString path =
                QDir(m_dir.path()).filePath(QStringLiteral("photos/eleve_%1.png").arg(i, 4, 10, QLatin1Char('0')));
            writeFile(path, QByteArray("photo ") + QByteArray::number(i));
            m_pictures << path;
        }
    }
    QString images() const { return QDir(m_dir.path()).filePath("Le Tavelune/Images"); }

    QTemporaryDir m_dir;
    BackupService m_service{m_dir.path()};
    QStringList m_pictures;
};

// Each file is closed as soon as it is read or written: 2,000 pictures go through a limit of 256 open files,
// both ways.
TEST_F(ManyPicturesTest, ThousandsOfPicturesUnderALimitOf256OpenFiles) {
    const QString made = QDir(m_dir.path()).filePath("photos.tavelune");
    const tav::testing::ChildOutcome creation = tav::testing::runInChild([&] {
        if (!tav::testing::limitOpenFiles(256)) return tav::testing::kCannotSetUp;
        m_service.create("2025-2026", {}, m_pictures, "École", 2000, made);
        return 0;
    });
    if (creation.exitCode == tav::testing::kCannotSetUp) GTEST_SKIP() << "no limit of open files can be set";
    ASSERT_EQ(creation.exitCode, 0) << creation.output.constData();
    EXPECT_EQ(tav::zip::ZipReader::fromFile(made).entries().size(), size_t(kPictures + 2));

    // The restore of an archive written without the limit.
    const QString archive = QDir(m_dir.path()).filePath("reference.tavelune");
    m_service.create("2025-2026", {}, m_pictures, "École", 2000, archive);
    const tav::testing::ChildOutcome restore = tav::testing::runInChild([&] {
        if (!tav::testing::limitOpenFiles(256)) return tav::testing::kCannotSetUp;
        const RestoreOutcome outcome = m_service.restore(archive);
        if (outcome.imageCount != kPictures) {
            std::fprintf(stderr, "%d images\n", outcome.imageCount);
            return 1;
        }
        return 0;
    });
    ASSERT_EQ(restore.exitCode, 0) << restore.output.constData();
    EXPECT_EQ(QDir(images()).entryList(QDir::Files).size(), kPictures);
    EXPECT_EQ(readFile(QDir(images()).filePath("eleve_1999.png")), "photo 1999");
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
}

// The archive is an ordinary ZIP: other tools read and check it.
TEST_F(ManyPicturesTest, OtherZipToolsReadTheArchive) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) GTEST_SKIP() << "no unzip here";
    const QString archive =
        m_service.create("2025-2026", {}, m_pictures.mid(0, 3), "École", 3, QDir(m_dir.path()).filePath("a.tavelune"));
    QProcess check;
    check.start(unzip, {QStringLiteral("-tq"), archive});
    ASSERT_TRUE(check.waitForFinished(tav::testing::kWaitMs));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
}

// Adds `bytes` that deflate cannot shrink to the database at `path`.
void addNoise(const QString& path, int bytes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray sql = "CREATE TABLE photos (contenu BLOB); INSERT INTO photos VALUES (randomblob(" +
                           QByteArray::number(bytes) + "));";
    EXPECT_EQ(exec(db, sql.constData()), SQLITE_OK);
    sqlite3_close(db);
}

// A backup, with `images`, to a disk of its own of `kilobytes` mounted on `key` (made here): exit code 0 when it
// failed saying the disk is full and left nothing there, 2 when it wrote its archive, 1 otherwise.
tav::testing::ChildOutcome backupOnTinyDisk(const BackupService& service, const QString& key, int kilobytes,
                                            const QStringList& images) {
    QDir().mkpath(key);
    return tav::testing::runInChild([&] {
        if (!tav::testing::mountTinyDisk(key, kilobytes)) return tav::testing::kCannotSetUp;
        try {
            service.create("2025-2026", {}, images, "A", 1, QDir(key).filePath("sauvegarde.tavelune"));
            std::fprintf(stderr, "written\n");
            return 2;
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            const bool named = e.message().endsWith(QStringLiteral(" : le disque est plein"));
            const bool empty = QDir(key).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
            return named && empty ? 0 : 1;
        }
    });
}

// A disk that fills up while the archive is written: the cause in French, nothing half-written left.
TEST(BackupFullDisk, ABackupOnAFullDiskSaysSoAndLeavesNothing) {
    QTemporaryDir dir;
    const BackupService service(dir.path());
    writeFile(service.databaseFile(), schoolDatabase("live"));
    addNoise(service.databaseFile(), 4000000);
    const tav::testing::ChildOutcome outcome = backupOnTinyDisk(service, dir.filePath("cle"), 1024, {});
    if (outcome.exitCode == tav::testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
    EXPECT_EQ(QDir(service.defaultFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Backups to a disk of every size in 8 KB steps, from nearly nothing to the first that holds the archive: each
// fails saying the disk is full and leaves nothing there, wherever the disk fills (the copy, the archive's
// entries, its listing at the end).
TEST(BackupFullDisk, ABackupFillingTheDiskAtAnyPointSaysTheDiskIsFull) {
    QTemporaryDir dir;
    const BackupService service(dir.path());
    writeFile(service.databaseFile(), schoolDatabase("live"));
    addNoise(service.databaseFile(), 200000);
    writeFile(dir.filePath("signature.png"), QByteArray(40000, 's'));
    constexpr int kStepKb = 8;
    int written = 0;
    for (int kb = kStepKb; !written && kb < 4096; kb += kStepKb) {
        SCOPED_TRACE(kb);
        const tav::testing::ChildOutcome outcome = backupOnTinyDisk(
            service, dir.filePath(QStringLiteral("cle-%1").arg(kb)), kb, {dir.filePath("signature.png")});
        if (outcome.exitCode == tav::testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
        if (outcome.exitCode == 2)
            written = kb;
        else
            EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
    }
    EXPECT_GT(written, 0) << "no disk was large enough";
}

}  // namespace
