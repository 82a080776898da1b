// What backups and restores cut off (a power cut, a killed process) leave behind, and its clean-up: the
// program's own scratch files go, those of a copy still running stay, and nothing else is ever touched.
#include "backup_fixture.h"
#include "core/backup/backup_service.h"
#include "cut_off_child.h"
#include "platform/files/scratch_files.h"
#include "platform/files/staged_file.h"
#include "support/waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

using namespace tav;
using namespace tav::test;

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > tav::testing::kWaitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Names as the program gives them: an owner's scratch files (with the suffix a library adds beside one) and
// lock, and the scratch files of the versions that named no owner.
QString scratch(const char* owner, const char* file, const char* suffix = "") {
    return QStringLiteral(".letavelune-%1-%2.tmp%3").arg(owner, file, suffix);
}
QString lock(const char* owner) {
    return QStringLiteral(".letavelune-%1.lock").arg(owner);
}

// Files that merely look alike, or belong to the user or to other programs: never removed.
const QStringList& othersNames() {
    static const QStringList names{
        "ancienne.tavelune",                          // an archive
        "avant_restauration_1700000000000.db",        // a restore's safety copy
        "~WRL0001.tmp",                               // another program's scratch file
        ".letavelune-notes.txt",                      // a hidden user file
        ".letavelune-0123456789ab.tmp.bak",           // a user's copy of a scratch file, under a longer suffix
        ".letavelune-0123456789AB-0123456789ab.tmp",  // not a name the program gives
        "letavelune-0123456789ab.tmp",                // not hidden
    };
    return names;
}

class LeftoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(m_service.databaseFile(), schoolDatabase("live"));
    }

    QString docs(const QString& relative = {}) const { return QDir(m_dir.path()).filePath(relative); }
    QString backups(const QString& relative = {}) const { return docs("Le Tavelune/Sauvegardes/" + relative); }
    QString chosen(const QString& relative = {}) const { return docs("Clé USB/" + relative); }

    // A database of some tens of megabytes, whose backup takes long enough to be cut off.
    void growDatabase(int megabytes) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_service.databaseFile().toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql =
            "CREATE TABLE lest (contenu BLOB);"
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
            QByteArray::number(megabytes * 10) + ") INSERT INTO lest SELECT randomblob(100000) FROM c;";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    QString backup(const std::optional<QString>& target = std::nullopt) {
        return m_service.create("2025-2026", {}, {}, QString::fromUtf8("École Les Lauriers"), 412, target);
    }

    QTemporaryDir m_dir;
    BackupService m_service{m_dir.path()};
};

}  // namespace

// Leftovers of backups cut off at each moment, in the backup folder and in a folder the user chose: the next
// backup removes them in the folders it writes to; a cut-off restore's, in the Documents folder and beside the
// pictures, go at the next start. Whatever else lies there stays.
TEST_F(LeftoversTest, TheNextBackupOrStartRemovesWhatCutOffRunsLeftAndNothingElse) {
    const QByteArray copy(300000, 'c');
    const struct {
        const char* what;
        QString folder;
        QStringList names;
        std::function<void()> next;
    } cases[] = {
        {"a backup cut off during its copy: the partial copy, its owner's lock",
         backups(),
         {scratch("aaaaaaaaaaaa", "000000000001"), lock("aaaaaaaaaaaa")},
         [this] { backup(); }},
        {"a backup cut off while archiving: the full copy, the archive staged and libzip's file beside it",
         backups(),
         {scratch("bbbbbbbbbbbb", "000000000001"), scratch("bbbbbbbbbbbb", "000000000002"),
          scratch("bbbbbbbbbbbb", "000000000002", ".Xy7Qz1"), lock("bbbbbbbbbbbb")},
         [this] { backup(); }},
        {"the same in a folder the user chose, its lock already gone",
         chosen(),
         {scratch("cccccccccccc", "000000000002"), scratch("cccccccccccc", "000000000002", ".aB3dE9")},
         [this] { backup(chosen("sauvegarde.tavelune")); }},
        {"a lock left alone, and an earlier version's copy without an owner",
         chosen(),
         {lock("dddddddddddd"), ".letavelune-0123456789ab.tmp", ".letavelune-0123456789ab.tmp.Ab12Cd"},
         [this] { backup(chosen("sauvegarde.tavelune")); }},
        {"a restore cut off: its database and pictures staged in the Documents folder",
         docs(),
         {scratch("eeeeeeeeeeee", "000000000001"), scratch("eeeeeeeeeeee", "000000000002"), lock("eeeeeeeeeeee")},
         [this] { m_service.removeLeftovers(); }},
        {"a restore cut off: its safety copy begun beside the backups",
         backups(),
         {scratch("ffffffffffff", "000000000001"), lock("ffffffffffff")},
         [this] { m_service.removeLeftovers(); }},
        {"a restore cut off while placing pictures: its lock beside them, and a scratch file there",
         docs("Le Tavelune/Images"),
         {scratch("999999999999", "000000000001"), lock("999999999999")},
         [this] { m_service.removeLeftovers(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir elsewhere;
        const QStringList initial = everything(c.folder);
        for (const QString& name : c.names) writeFile(QDir(c.folder).filePath(name), copy);
        for (const QString& name : othersNames()) writeFile(QDir(c.folder).filePath(name), "à garder");
        // Alike names out of the program's reach: below the folder, another folder, a link, a folder; a dangling
        // link and a FIFO, with an owner and without; a name that only ends in a line break.
        writeFile(QDir(c.folder).filePath("dossier/" + scratch("aaaaaaaaaaaa", "00000000000a")), "à garder");
        writeFile(QDir(elsewhere.path()).filePath(scratch("aaaaaaaaaaaa", "00000000000b")), "à garder");
        ASSERT_TRUE(QFile::link(QDir(c.folder).filePath("ancienne.tavelune"),
                                QDir(c.folder).filePath(scratch("aaaaaaaaaaaa", "00000000000c"))));
        ASSERT_TRUE(QDir().mkpath(QDir(c.folder).filePath(scratch("aaaaaaaaaaaa", "00000000000d"))));
        for (const QString& name : {scratch("aaaaaaaaaaaa", "00000000000e"), QString(".letavelune-0123456789ac.tmp")})
            ASSERT_EQ(::symlink("/nulle/part", QFile::encodeName(QDir(c.folder).filePath(name)).constData()), 0);
        for (const QString& name : {scratch("aaaaaaaaaaaa", "00000000000f"), QString(".letavelune-0123456789ae.tmp")})
            ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(c.folder).filePath(name)).constData(), 0600), 0);
        writeFile(QDir(c.folder).filePath(".letavelune-0123456789ad.tmp\n"), "à garder");
        writeFile(QDir(c.folder).filePath(scratch("aaaaaaaaaaaa", "00000000001a") + "\n"), "à garder");
        const QStringList before = everything(c.folder);

        c.next();

        // What backups write besides their archives: the record of the folders they went to.
        const auto backupsOwn = [](const QString& name) {
            return (name.endsWith(".tavelune") && name != "ancienne.tavelune") ||
                   name.endsWith(".sauvegardes-ailleurs");
        };
        QStringList expected = before;
        for (const QString& name : c.names) expected.removeAll(name);
        expected.removeIf(backupsOwn);
        QStringList after = everything(c.folder);
        after.removeIf(backupsOwn);
        EXPECT_EQ(after, expected);
        EXPECT_EQ(everything(elsewhere.path()), QStringList{scratch("aaaaaaaaaaaa", "00000000000b")});
        for (const QString& name : othersNames())
            EXPECT_EQ(readFile(QDir(c.folder).filePath(name)), "à garder") << name.toStdString();
        // The next case starts from the folder as it was.
        for (const QString& name : everything(c.folder)) {
            if (initial.contains(name)) continue;
            const QString path = QDir(c.folder).filePath(name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
}

// A backup written to a folder the user chose, then a power cut that took back the removal of its lock: the
// start removes what is left there, as it does in the backup folder, and nothing else; a folder no backup went to
// is not its business.
TEST_F(LeftoversTest, TheStartRemovesWhatABackupLeftInAFolderTheUserChose) {
    QDir().mkpath(chosen());
    backup(chosen("sauvegarde.tavelune"));
    const QStringList written = everything(chosen());
    writeFile(chosen(lock("aaaaaaaaaaaa")), "");
    writeFile(chosen(scratch("aaaaaaaaaaaa", "000000000001")), "copie");
    for (const QString& name : othersNames()) writeFile(chosen(name), "à garder");
    writeFile(docs("Ailleurs/" + lock("bbbbbbbbbbbb")), "");

    m_service.removeLeftovers();
    QStringList expected = written + othersNames();
    QStringList found = everything(chosen());
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(everything(docs("Ailleurs")), QStringList{lock("bbbbbbbbbbbb")});
}

// Another copy of the program writing a backup in the same folder keeps its scratch file: its lock is held.
// Once that copy is gone, the next backup removes what it left. A backup of this copy keeps its own.
TEST_F(LeftoversTest, AScratchFileOfACopyStillRunningIsLeftAlone) {
    QDir().mkpath(backups());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Child other([&] {
        files::StagedFile file(backups());
        file.append(QByteArray(100000, 'x'));
        if (::write(ready[1], "!", 1) != 1) return;
        for (;;) ::pause();
    });
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    files::StagedFile mine(backups());
    mine.append("à moi");
    ASSERT_EQ(scratchIn(backups()).size(), 4) << scratchIn(backups()).join(", ").toStdString();  // two, two locks

    backup();
    m_service.removeLeftovers();
    EXPECT_EQ(scratchIn(backups()).size(), 4) << scratchIn(backups()).join(", ").toStdString();

    other.kill();
    backup();
    const QStringList left = scratchIn(backups());
    ASSERT_EQ(left.size(), 2) << left.join(", ").toStdString();
    EXPECT_TRUE(left.contains(QFileInfo(mine.path()).fileName()));
    ::close(ready[0]);
    ::close(ready[1]);
}

// A real backup killed while it copies and archives the database, three times, then one that runs to its end:
// no scratch file is left anywhere, and the live database is untouched.
TEST_F(LeftoversTest, BackupsKilledMidwayLeaveNothingOnceTheNextOneHasRun) {
    growDatabase(30);
    const QByteArray live = readFile(m_service.databaseFile());
    QDir().mkpath(chosen());
    const std::optional<QString> targets[] = {std::nullopt, chosen("sauvegarde.tavelune"), std::nullopt};
    for (const auto& target : targets) {
        const QStringList earlier = scratchIn(backups());
        Child cut([&] { backup(target); });
        // Killed once its copy of the database is being written, or written and being archived.
        ASSERT_TRUE(waitFor([&] {
            for (const QString& name : scratchIn(backups()))
                if (!earlier.contains(name) && name.endsWith(".tmp") && QFileInfo(backups(name)).size() > 0)
                    return true;
            return !cut.running();
        }));
        ASSERT_TRUE(cut.running()) << "the backup ended before it could be cut off";
        cut.kill();
    }
    EXPECT_FALSE(scratchIn(backups()).isEmpty());

    const QString archive = backup(chosen("sauvegarde.tavelune"));
    EXPECT_TRUE(m_service.inspect(archive).isUsable());
    EXPECT_EQ(scratchIn(docs()), QStringList());
    EXPECT_EQ(readFile(m_service.databaseFile()), live);
}

// A restore killed while it writes the archive's database leaves the live one as it was; its scratch copy goes
// at the next start.
TEST_F(LeftoversTest, ARestoreKilledMidwayLeavesTheDatabaseAndItsCopyGoesAtTheNextStart) {
    growDatabase(30);
    const QString archive = backup();
    writeFile(m_service.databaseFile(), schoolDatabase("avant"));
    const QByteArray live = readFile(m_service.databaseFile());

    Child cut([&] { m_service.restore(archive); });
    ASSERT_TRUE(waitFor([&] {
        for (const QString& name : scratchIn(docs()))
            if (name.endsWith(".tmp") && QFileInfo(docs(name)).size() > 0) return true;
        return !cut.running();
    }));
    ASSERT_TRUE(cut.running()) << "the restore ended before it could be cut off";
    cut.kill();
    EXPECT_EQ(readFile(m_service.databaseFile()), live);
    EXPECT_FALSE(scratchIn(docs()).isEmpty());

    const files::LeftoverCleanup removed = m_service.removeLeftovers();
    EXPECT_GT(removed.files, 0);
    EXPECT_GT(removed.bytes, 0);
    EXPECT_EQ(scratchIn(docs()), QStringList());
    EXPECT_EQ(readFile(m_service.databaseFile()), live);
}
