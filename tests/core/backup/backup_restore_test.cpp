// Restores that must change nothing: archives whose checksum and version are right but whose database or
// pictures cannot stand in for the school's. Each is refused with its cause, and the database, its
// pictures and the whole Documents folder stay byte for byte as they were.
#include "backup_fixture.h"
#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "cut_off_child.h"
#include "platform/error/error.h"
#include "support/child_process.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

#ifndef Q_OS_WIN
#include <sys/mount.h>
#include <sys/stat.h>
#endif

#include <functional>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray manifestFor(const QByteArray& database, int schemaVersion = 13) {
    return QStringLiteral(R"({"schoolName": "Archive", "schemaVersion": %1, "checksum": "%2"})")
        .arg(schemaVersion)
        .arg(sha256(database))
        .toUtf8();
}

// An archive as create writes it: a database, its manifest with the right checksum, and pictures.
QByteArray archiveOf(const QByteArray& database, const std::vector<std::pair<QString, QByteArray>>& pictures = {}) {
    std::vector<std::pair<QString, QByteArray>> entries{{"letavelune.db", database},
                                                        {"manifest.json", manifestFor(database)}};
    for (const auto& [name, bytes] : pictures) entries.emplace_back("assets/" + name, bytes);
    return craftArchive(entries);
}

// The same archive with one byte of an entry's compressed data flipped: it opens, the entry fails its CRC.
QByteArray damageEntry(QByteArray archive, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const qsizetype at = archive.indexOf(utf8);  // the local header's copy of the name comes first
    EXPECT_GE(at, 30);
    const auto extra = qsizetype(quint8(archive[at - 2])) | qsizetype(quint8(archive[at - 1])) << 8;
    const qsizetype data = at + utf8.size() + extra + 2;  // a couple of bytes into the compressed data
    archive[data] = char(archive[data] ^ 0x5a);
    return archive;
}

// The same database file with another schema version written in its header.
QByteArray withUserVersion(const QByteArray& database, int version) {
    QTemporaryDir scratch;
    const QString path = scratch.filePath("base.db");
    writeFile(path, database);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, QStringLiteral("PRAGMA user_version = %1;").arg(version).toUtf8().constData(), nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return readFile(path);
}

class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(m_service.databaseFile(), schoolDatabase("École en service"));
        writeFile(m_service.databaseFile() + "-journal", "journal en cours");
        writeFile(docs("Le Tavelune/Images/signature.png"), "signature en service");
        writeFile(docs("Le Tavelune/Sauvegardes/ancienne.tavelune"), "archive plus ancienne");
    }

    QString docs(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

    QString failureOf(const QString& archive) {
        try {
            m_service.restore(archive);
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir m_dir;
    BackupService m_service{m_dir.path()};
};

TEST_F(BackupRestoreTest, BadPayloadsAreRefusedAndTheLiveFilesStayByteIdentical) {
    const QByteArray school = schoolDatabase("Archive");
    QByteArray noise(20000, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    // Claims version 13, but lacks the table that version added.
    const QByteArray missingTables = withUserVersion(schoolDatabase("Archive", 12), 13);
    const QByteArray version99 = withUserVersion(school, 99);
    const QString longName = QString(300, u'a') + ".png";
    const QString unusable = QString::fromUtf8("La base de données de la sauvegarde est inutilisable : ");

    struct Case {
        const char* what;
        QByteArray archive;
        QString error;  // exact, or a prefix when `prefix`
        bool prefix = false;
    };
    const Case cases[] = {
        {"random bytes", archiveOf(noise), unusable + QString::fromUtf8("ce n'est pas une base de données SQLite")},
        {"empty entry", archiveOf(QByteArray()), unusable + "le fichier est vide"},
        {"truncated", archiveOf(school.left(school.size() / 2)),
         unusable + QString::fromUtf8("le fichier est endommagé"), true},
        {"zeros", archiveOf(QByteArray(school.size(), '\0')), unusable, true},
        {"another program's database",
         archiveOf(
             sqliteFile("CREATE TABLE notes (id INTEGER PRIMARY KEY, texte TEXT); INSERT INTO notes VALUES (1, 'x');")),
         unusable + QString::fromUtf8("ce n'est pas une base de données du Tavelune")},
        {"another program's versioned database",
         archiveOf(sqliteFile("CREATE TABLE school_config_table (id TEXT); PRAGMA user_version = 7;")),
         unusable + QString::fromUtf8("des tables du Tavelune y manquent (classes_table, parents_table"), true},
        {"version 99 inside a version-13 manifest", archiveOf(version99),
         unusable + QString::fromUtf8("elle vient d'une version plus récente du programme (schéma 99)")},
        {"a table of its version missing", archiveOf(missingTables),
         unusable + QString::fromUtf8("des tables du Tavelune y manquent (access_codes_table)")},
        {"over-long picture name", archiveOf(school, {{"cachet.png", "cachet"}, {longName, "x"}}),
         QString::fromUtf8("L'image « %1… » ne peut pas être écrite (nom trop long : 304 "
                           "caractères, 255 au plus)")
             .arg(QString(37, u'a'))},
        {"picture named CON", archiveOf(school, {{"CON", "x"}}),
         QString::fromUtf8("L'image « CON » ne peut pas être écrite (nom réservé par Windows)")},
        {"picture named aux.png", archiveOf(school, {{"cachet.png", "cachet"}, {"aux.png", "x"}}),
         QString::fromUtf8("L'image « aux.png » ne peut pas être écrite (nom réservé par Windows)")},
        {"picture named with a colon", archiveOf(school, {{"a:b.png", "x"}}),
         QString::fromUtf8("L'image « a:b.png » ne peut pas être écrite (caractère interdit "
                           "par Windows dans le nom)")},
        {"damaged second picture",
         damageEntry(archiveOf(school, {{"cachet.png", "cachet"}, {"signature.png", QByteArray(5000, 's')}}),
                     "assets/signature.png"),
         "Lecture impossible : ", true},
    };

    const auto before = snapshot(m_dir.path());
    ASSERT_TRUE(before.contains("letavelune.db"));
    for (const Case& c : cases) {
        const QString path = docs(QStringLiteral("clé/%1.tavelune").arg(QString::fromUtf8(c.what)));
        writeFile(path, c.archive);
        auto expected = before;
        expected.insert(QDir(m_dir.path()).relativeFilePath(QFileInfo(path).path()), "<dossier>");
        expected.insert(QDir(m_dir.path()).relativeFilePath(path), c.archive);

        const QString error = failureOf(path);
        if (qEnvironmentVariableIsSet("TAV_SHOW_MESSAGES")) qInfo("%s: %s", c.what, qPrintable(error));
        if (c.prefix) {
            EXPECT_TRUE(error.startsWith(c.error)) << c.what << ": " << error.toStdString();
        } else {
            EXPECT_EQ(error, c.error) << c.what;
        }
        EXPECT_EQ(snapshot(m_dir.path()), expected) << c.what << ": something changed";
        QFile::remove(path);
    }
}

TEST_F(BackupRestoreTest, ARestoreReplacesEverythingAndLeavesNoTemporaryFile) {
    const QByteArray school = schoolDatabase("Archive");
    writeFile(docs("clé/archive.tavelune"),
              archiveOf(school, {{"signature.png", "signature restaurée"}, {"cachet.png", "cachet"}}));
    const RestoreOutcome outcome = m_service.restore(docs("clé/archive.tavelune"));
    EXPECT_EQ(outcome.imageCount, 2);
    EXPECT_EQ(readFile(m_service.databaseFile()), school);
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/signature.png")), "signature restaurée");
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/cachet.png")), "cachet");

    const auto hidden = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(m_dir.path()).entryList(hidden), QStringList{"letavelune.db"}) << "no temporary file beside it";
    EXPECT_EQ(QDir(docs("Le Tavelune/Images")).entryList(hidden, QDir::Name),
              (QStringList{"cachet.png", "signature.png"}));
    // The replaced database waits in the backup folder. The journal a writer left beside it was settled by SQLite
    // (this one holds nothing to roll back) when the restore took the database from other writers, before the
    // copy: no journal stays beside the restored database.
    const QStringList kept =
        QDir(docs("Le Tavelune/Sauvegardes")).entryList({"avant_restauration_*"}, hidden, QDir::Name);
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    EXPECT_EQ(readFile(docs("Le Tavelune/Sauvegardes/" + kept[0])), schoolDatabase("École en service"));
    EXPECT_FALSE(QFileInfo::exists(m_service.databaseFile() + "-journal"));
}

// A restore replaces only files: a folder, a link or a FIFO standing at a picture's name is named in the refusal
// and left where it is. Set aside, a folder was hidden for good under a scratch name; after a cut, it could not
// be put back over the archive's picture.
TEST_F(BackupRestoreTest, SomethingElseThanAFileAtAPicturesNameIsRefusedAndKept) {
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("photo.png"), "une photo d'ailleurs");
    const QString archive = docs("clé/archive.tavelune");
    writeFile(archive, archiveOf(schoolDatabase("Archive"), {{"cachet.png", "cachet"}, {"signature.png", "sig"}}));
    const QString signature = docs("Le Tavelune/Images/signature.png");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(signature + "/anciennes")); }, "un dossier"},
    // Links and FIFOs where the system has them.
#ifndef Q_OS_WIN
        {"a link", [&] { ASSERT_TRUE(QFile::link(elsewhere.filePath("photo.png"), signature)); }, "un lien"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(signature).constData(), 0600), 0); },
         "un fichier spécial"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (QFileInfo(signature).isDir() && !QFileInfo(signature).isSymLink())
            QDir(signature).removeRecursively();
        else
            QFile::remove(signature);
        c.make();
        const QStringList names = QDir(docs("Le Tavelune/Images"))
                                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        const auto before = snapshot(m_dir.path());
        EXPECT_EQ(failureOf(archive),
                  QString::fromUtf8("%1 est %2, pas un fichier : la restauration ne peut pas le remplacer. "
                                    "Déplacez-le ou renommez-le, puis recommencez")
                      .arg(QDir::toNativeSeparators(signature), QString::fromUtf8(c.named)));
        EXPECT_EQ(QDir(docs("Le Tavelune/Images"))
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  names);
        EXPECT_EQ(snapshot(m_dir.path()), before);
    }
}

TEST_F(BackupRestoreTest, ADatabaseInWriteAheadLogModeIsChecked) {
    QTemporaryDir scratch;
    const QString path = scratch.filePath("wal.db");
    writeFile(path, schoolDatabase("Archive"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QByteArray wal = readFile(path);
    ASSERT_EQ(wal[18], 2) << "the file is marked for write-ahead logging";

    writeFile(docs("clé/wal.tavelune"), archiveOf(wal));
    m_service.restore(docs("clé/wal.tavelune"));
    EXPECT_EQ(readFile(m_service.databaseFile()), wal);
}

TEST(BackupNames, WindowsRulesForPictureNames) {
    EXPECT_FALSE(backup_files::windowsNameProblem("signature.png"));
    EXPECT_FALSE(backup_files::windowsNameProblem(QString::fromUtf8("cachet école.jpeg")));
    EXPECT_FALSE(backup_files::windowsNameProblem("CONsole.png"));
    EXPECT_FALSE(backup_files::windowsNameProblem("COM0.png"));
    EXPECT_FALSE(backup_files::windowsNameProblem(QString(255, u'a')));
    for (const char* reserved : {"CON", "con.png", "Aux.tar.gz", "NUL", "prn.txt", "COM1", "lpt9.png", "AUX .png"})
        EXPECT_EQ(backup_files::windowsNameProblem(reserved), QString::fromUtf8("nom réservé par Windows")) << reserved;
    for (const char* forbidden : {"a<b.png", "a>b", "a\"b", "a|b", "a?b", "a*b", "a\tb"})
        EXPECT_TRUE(backup_files::windowsNameProblem(forbidden)) << forbidden;
    EXPECT_TRUE(backup_files::windowsNameProblem("photo."));
    EXPECT_TRUE(backup_files::windowsNameProblem("photo "));
    EXPECT_TRUE(backup_files::windowsNameProblem(QString(256, u'a')));
    EXPECT_TRUE(backup_files::windowsNameProblem(QString(128, QChar(0xE9))));  // 256 bytes in UTF-8
}

}  // namespace

namespace {

// A restore of `archive` on a disk of its own of `kilobytes`, mounted on `disk` (made here), whose live database
// is `live`: exit code 0 when it was refused for want of room with nothing changed, 2 when it restored, 1
// otherwise.
tav::testing::ChildOutcome restoreOnTinyDisk(const QString& disk, int kilobytes, const QByteArray& live,
                                             const QString& archive) {
    QDir().mkpath(disk);
    return tav::testing::runInChild([&] {
        if (!tav::testing::mountTinyDisk(disk, kilobytes)) return tav::testing::kCannotSetUp;
        const BackupService service(disk);
        writeFile(service.databaseFile(), live);
        const auto before = snapshot(disk);
        try {
            service.restore(archive);
            std::fprintf(stderr, "restored\n");
            return 2;
        } catch (const Error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            if (!e.message().startsWith(QString::fromUtf8("Le disque est plein (il faut "))) return 1;
        }
        return snapshot(disk) == before ? 0 : 1;
    });
}

}  // namespace

// A full disk is named as such: on a small disk of the test's own (a child process mounts it), the
// archive's database needs more room than is left, and the restore is refused before anything is written.
TEST(BackupFullDisk, AFullDiskIsNamedInFrench) {
    QTemporaryDir scratch;
    // Bytes that deflate cannot shrink.
    QByteArray big(16 * 1024 * 1024, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < big.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        big[i] = char(x);
    }
    writeFile(scratch.filePath("grosse.tavelune"), archiveOf(big));
    const tav::testing::ChildOutcome outcome = restoreOnTinyDisk(
        scratch.filePath("petit-disque"), 4096, schoolDatabase("En service"), scratch.filePath("grosse.tavelune"));
    if (outcome.exitCode == tav::testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
}

// The two figures of a full disk never read the same: in Ko when in Mo they would.
TEST(BackupFullDisk, TheRoomNeededAndTheRoomLeftReadApart) {
    const struct {
        qint64 needed;
        qint64 available;
        const char* text;
    } cases[] = {
        {5 * 1024 * 1024, 1024 * 1024, "il faut 5,0 Mo, il reste 1,0 Mo"},
        {2503000, 2444 * 1024, "il faut 2445 Ko, il reste 2444 Ko"},
        {2444 * 1024 + 1, 2444 * 1024, "il faut 2445 Ko, il reste 2444 Ko"},
    };
    for (const auto& c : cases) EXPECT_EQ(backup_files::roomText(c.needed, c.available), QString::fromUtf8(c.text));
}

// The room a restore asks for is what it writes before it can remove anything, in whole blocks of the disk: a
// school's many small pictures take a block each. On a disk where their bytes fit but their blocks do not, the
// restore is refused before it writes anything; with room for its blocks, it goes through.
TEST(BackupFullDisk, TheRoomAskedForCountsTheBlocksOfEveryFileWritten) {
    QTemporaryDir scratch;
    const QByteArray school = schoolDatabase("Archive");
    const QByteArray live = schoolDatabase("En service");
    std::vector<std::pair<QString, QByteArray>> pictures;
    constexpr int kPictures = 300;
    for (int i = 0; i < kPictures; ++i)
        pictures.emplace_back(QStringLiteral("photo_%1.png").arg(i), QByteArray(600, char('a' + i % 26)));
    writeFile(scratch.filePath("photos.tavelune"), archiveOf(school, pictures));
    const auto blocks = [](qint64 bytes) { return (bytes + 4095) / 4096 * 4096; };
    // Besides the live database already there: the staged database, its safety copy and the pictures.
    const qint64 bytesWritten = qint64(school.size()) + live.size() + kPictures * 600;
    const qint64 blocksWritten = blocks(school.size()) + blocks(live.size()) + kPictures * 4096;
    ASSERT_GT(blocksWritten - bytesWritten, 512 * 1024);

    const auto restoreOnDisk = [&](qint64 freeBytes, const char* folder) {
        return restoreOnTinyDisk(scratch.filePath(folder), int((blocks(live.size()) + freeBytes) / 1024), live,
                                 scratch.filePath("photos.tavelune"));
    };
    // The bytes fit, with room to spare; the blocks do not.
    const tav::testing::ChildOutcome tooSmall = restoreOnDisk(bytesWritten + 256 * 1024, "trop-petit");
    if (tooSmall.exitCode == tav::testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
    EXPECT_EQ(tooSmall.exitCode, 0) << tooSmall.output.constData();
    // Room for the blocks and the journal.
    const tav::testing::ChildOutcome enough = restoreOnDisk(blocksWritten + 256 * 1024, "assez");
    EXPECT_EQ(enough.exitCode, 2) << enough.output.constData();
}

#ifndef Q_OS_WIN
// (A read-only disk of the test's own: Linux's.)
// When the Images folder cannot take the pictures, the refusal names it and why, and the school is left as it was:
// on a disk of its own, pictures staged beside the database cannot be moved there; read-only, nothing can be
// written there (the journal was blamed).
TEST(BackupImagesFolder, AnImagesFolderThatCannotTakeThePicturesIsNamed) {
    QTemporaryDir scratch;
    const QByteArray school = schoolDatabase("Archive");
    writeFile(scratch.filePath("archive.tavelune"), archiveOf(school, {{"cachet.png", "cachet"}}));
    const struct {
        const char* what;
        bool readOnly;
        const char* because;
    } cases[] = {
        {"on another disk", false,
         "L'image « cachet.png » ne peut pas être écrite dans %1 : le dossier %1 est sur un autre disque que le "
         "dossier %2, où la restauration prépare les images. Remettez le dossier %1 sur le même disque que %2, ou "
         "renommez-le pour qu'un nouveau soit créé, puis recommencez la restauration"},
        {"read-only", true,
         "Les images ne peuvent pas être écrites dans le dossier %1 (le disque est en lecture seule)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir documents;
        const BackupService service(documents.path());
        writeFile(service.databaseFile(), schoolDatabase("En service"));
        const QString images = service.imageFolder();
        QDir().mkpath(images);
        const tav::testing::ChildOutcome outcome = tav::testing::runInChild([&] {
            if (!tav::testing::mountTinyDisk(images, 1024)) return tav::testing::kCannotSetUp;
            writeFile(QDir(images).filePath("cachet.png"), "ancien cachet");
            if (c.readOnly &&
                ::mount(nullptr, QFile::encodeName(images).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return tav::testing::kCannotSetUp;
            const auto pictures = snapshot(images);
            try {
                service.restore(scratch.filePath("archive.tavelune"));
                std::fprintf(stderr, "restored\n");
                return 1;
            } catch (const Error& e) {
                std::fprintf(stderr, "%s\n", e.what());
                if (e.message() != QString::fromUtf8(c.because).arg(QDir::toNativeSeparators(images),
                                                                    QDir::toNativeSeparators(documents.path())))
                    return 1;
            }
            // The old school, and nothing of the restore's own but its safety copy.
            if (snapshot(images) != pictures || schoolNameIn(service.databaseFile()) != "En service") return 2;
            return test::scratchIn(documents.path()).isEmpty() ? 0 : 3;
        });
        if (outcome.exitCode == tav::testing::kCannotSetUp) GTEST_SKIP() << "no disk of its own can be made here";
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
    }
}
#endif
