#include "core/backup/backup_service.h"
#include "backup_fixture.h"
#include "cut_off_child.h"
#include "platform/error/error.h"
#include "platform/zip/zip_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;

namespace {

class BackupServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        writeFile(m_service.databaseFile(), schoolDatabase("live"));
    }

    QString docs(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }
    QString backups(const QString& relative = {}) const { return docs("Le Tavelune/Sauvegardes/" + relative); }

    QString createArchive(const QStringList& images = {}, const std::optional<QString>& target = std::nullopt) {
        return m_service.create("2025-2026", {}, images, QString::fromUtf8("École Les Lauriers"), 412, target);
    }

    QString restoreFailure(const QString& path) {
        try {
            m_service.restore(path);
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir m_dir;
    BackupService m_service{m_dir.path()};
};

}  // namespace

TEST_F(BackupServiceTest, CreateInspectRestoreRoundTrip) {
    writeFile(docs("photos/signature.png"), "signature");
    writeFile(docs("photos/cachet.jpg"), "cachet");
    bool prepared = false;
    const QString path = m_service.create(
        "2025-2026", [&] { prepared = true; }, {docs("photos/signature.png"), docs("photos/cachet.jpg")},
        QString::fromUtf8("École Les Lauriers"), 412);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(QFileInfo(path).path(), backups().chopped(1));
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^École_Les_Lauriers_2025-2026_\\d{8}_\\d{4}\\.tavelune$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch())
        << path.toStdString();

    const tav::zip::ZipReader archive = tav::zip::ZipReader::fromFile(path);
    QStringList names;
    for (const auto& e : archive.entries()) names << e.name;
    EXPECT_EQ(names, (QStringList{"letavelune.db", "manifest.json", "assets/signature.png", "assets/cachet.jpg"}));

    const BackupCheck check = m_service.inspect(path);
    ASSERT_TRUE(check.isUsable()) << check.error.value_or("").toStdString();
    EXPECT_EQ(check.info->schoolName, QString::fromUtf8("École Les Lauriers"));
    EXPECT_EQ(check.info->academicYear, "2025-2026");
    EXPECT_EQ(check.info->schemaVersion, 13);
    EXPECT_EQ(check.info->studentCount, 412);
    EXPECT_EQ(check.info->appVersion, "1.0.0");
    EXPECT_LE(qAbs(check.info->createdAt.secsTo(QDateTime::currentDateTime())), 60);

    writeFile(m_service.databaseFile(), schoolDatabase("changed since"));
    const RestoreOutcome outcome = m_service.restore(path);
    EXPECT_EQ(outcome.info, *check.info);
    EXPECT_EQ(outcome.imageCount, 2);
    EXPECT_EQ(schoolNameIn(m_service.databaseFile()), "live");
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/signature.png")), "signature");
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/cachet.jpg")), "cachet");

    const QStringList copies = QDir(backups()).entryList({"avant_restauration_*.db"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression("^avant_restauration_\\d{13}\\.db$").match(copies[0]).hasMatch());
    EXPECT_EQ(readFile(backups(copies[0])), schoolDatabase("changed since"));
    // No temporary file left beside the database.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"letavelune.db"});
}

TEST_F(BackupServiceTest, CreateRunsThePreparationFirstAndReportsItsFailure) {
    QFile::remove(m_service.databaseFile());
    // The preparation runs before the database is looked at: the archive holds what it left.
    const QString path = m_service.create(
        "2025-2026", [&] { writeFile(m_service.databaseFile(), schoolDatabase("after preparation")); }, {}, "A", 1);
    writeFile(docs("extrait.db"), tav::zip::ZipReader::fromFile(path).read("letavelune.db", 1 << 24));
    EXPECT_EQ(schoolNameIn(docs("extrait.db")), "after preparation");

    EXPECT_THROW(m_service.create(
                     "2025-2026", [] { throw Error("échec du point de contrôle"); }, {}, "A", 1),
                 Error);
}

TEST_F(BackupServiceTest, CreateWithoutDatabaseFails) {
    QFile::remove(m_service.databaseFile());
    try {
        createArchive();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Base de données introuvable");
    }
    EXPECT_TRUE(QDir(backups()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupServiceTest, PicturesAreSkippedOrKeptUnderDistinctNames) {
    writeFile(docs("a/signature.png"), "premier");
    writeFile(docs("b/signature.png"), "second");
    writeFile(docs("c/Signature.png"), "troisième");
    const QString path = createArchive(
        {"", docs("absent.png"), docs("a"), docs("a/signature.png"), docs("b/signature.png"), docs("c/Signature.png")});
    const tav::zip::ZipReader archive = tav::zip::ZipReader::fromFile(path);
    QStringList names;
    for (const auto& e : archive.entries()) names << e.name;
    EXPECT_EQ(names, (QStringList{"letavelune.db", "manifest.json", "assets/signature.png", "assets/signature_2.png",
                                  "assets/Signature_3.png"}));

    EXPECT_EQ(m_service.restore(path).imageCount, 3);
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/signature.png")), "premier");
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/signature_2.png")), "second");
}

// Two entries of one name write one picture, the later one's; the outcome counts the pictures written.
TEST_F(BackupServiceTest, TwoEntriesOfOneNameWriteOnePicture) {
    const QByteArray db = schoolDatabase("archived");
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(db, QCryptographicHash::Sha256).toHex());
    writeFile(docs("Le Tavelune/Images/cachet.png"), "cachet de l'école");
    writeFile(
        backups("doubles.tavelune"),
        craftArchive({{"letavelune.db", db},
                      {"manifest.json", QStringLiteral(R"({"schemaVersion": 13, "checksum": "%1"})").arg(sum).toUtf8()},
                      {"assets/cachet.png", "premier"},
                      {"assets/signature.png", "signature"},
                      {"assets/autre/cachet.png", "second"}}));
    EXPECT_EQ(m_service.restore(backups("doubles.tavelune")).imageCount, 2);
    EXPECT_EQ(QDir(docs("Le Tavelune/Images")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"cachet.png", "signature.png"}));
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/cachet.png")), "second");
}

// Two pictures whose names differ only in case are one file on Windows: the restore goes through there as
// elsewhere, the later one's bytes at the name, and nothing of its own is left.
TEST_F(BackupServiceTest, PicturesWhoseNamesDifferOnlyInCaseRestoreEverywhere) {
    const QByteArray db = schoolDatabase("archived");
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(db, QCryptographicHash::Sha256).toHex());
    writeFile(docs("Le Tavelune/Images/photo.png"), "photo de l'école");
    writeFile(
        backups("jumelles.tavelune"),
        craftArchive({{"letavelune.db", db},
                      {"manifest.json", QStringLiteral(R"({"schemaVersion": 13, "checksum": "%1"})").arg(sum).toUtf8()},
                      {"assets/Photo.png", "premier"},
                      {"assets/a/photo.png", "second"}}));
    EXPECT_EQ(m_service.restore(backups("jumelles.tavelune")).imageCount, 2);
    EXPECT_EQ(readFile(docs("Le Tavelune/Images/photo.png")), "second");
    EXPECT_EQ(scratchIn(m_dir.path()), QStringList());
}

TEST_F(BackupServiceTest, CreateFromTheSchoolSettings) {
    writeFile(docs("signature.png"), "signature");
    SchoolConfigModel config = SchoolConfigModel::empty();
    config.name = "A B";
    config.academicYear = "2026-2027";
    config.directorSignature = docs("signature.png");
    const QString path = m_service.create(config, 30, {}, docs("A_B_2026-2027.tavelune"));
    const BackupCheck check = m_service.inspect(path);
    ASSERT_TRUE(check.isUsable());
    EXPECT_EQ(check.info->schoolName, "A B");
    EXPECT_EQ(check.info->academicYear, "2026-2027");
    EXPECT_EQ(check.info->studentCount, 30);
    EXPECT_TRUE(tav::zip::ZipReader::fromFile(path).contains("assets/signature.png"));
}

TEST_F(BackupServiceTest, CreateWritesToTheGivenTarget) {
    const QString target = docs("clé USB/ma sauvegarde");
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_EQ(createArchive({}, target), target);
    EXPECT_TRUE(m_service.inspect(target).isUsable());
    EXPECT_TRUE(m_service.list().empty());
}

TEST(BackupFileName, CleansTheSchoolNameAndYear) {
    const QDateTime at(QDate(2025, 3, 14), QTime(9, 5));
    EXPECT_EQ(BackupService::defaultFileName(QString::fromUtf8("École A/B: 1"), "2025-2026", at),
              QString::fromUtf8("École_A_B__1_2025-2026_20250314_0905.tavelune"));
    EXPECT_EQ(BackupService::defaultFileName(" a*b?\"<>|\\", "2025/../2026", at),
              "_a_b_______2025_.._2026_20250314_0905.tavelune");
}

// Each refused archive gets its message, from both inspect and restore, and leaves the disk as it was.
TEST_F(BackupServiceTest, RefusedArchivesChangeNothing) {
    const QByteArray db = schoolDatabase("archived");
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(db, QCryptographicHash::Sha256).toHex());
    const auto manifest = [&](const QString& extra, const QString& checksum) {
        return QStringLiteral(R"({"schoolName": "A", "academicYear": "2025-2026", "checksum": "%1"%2})")
            .arg(checksum, extra)
            .toUtf8();
    };
    writeFile(backups("texte.tavelune"), "Ceci n'est pas une archive.\n");
    QByteArray valid =
        craftArchive({{"letavelune.db", db}, {"manifest.json", manifest(", \"schemaVersion\": 13", sum)}});
    writeFile(backups("tronquee.tavelune"), valid.left(valid.size() - 30));
    writeFile(backups("alteree.tavelune"), craftArchive({{"letavelune.db", schoolDatabase("tampered")},
                                                         {"manifest.json", manifest(", \"schemaVersion\": 14", sum)}}));
    writeFile(backups("recente.tavelune"),
              craftArchive({{"letavelune.db", db}, {"manifest.json", manifest(", \"schemaVersion\": 14", sum)}}));
    writeFile(backups("sans-version.tavelune"),
              craftArchive({{"letavelune.db", db}, {"manifest.json", manifest("", sum)}}));
    writeFile(backups("sans-manifeste.tavelune"), craftArchive({{"letavelune.db", db}, {"autre.json", "{}"}}));
    writeFile(backups("sans-base.tavelune"), craftArchive({{"manifest.json", manifest("", sum)}}));
    writeFile(backups("version-texte.tavelune"),
              craftArchive({{"letavelune.db", db}, {"manifest.json", manifest(", \"schemaVersion\": \"13\"", sum)}}));
    writeFile(backups("pas-objet.tavelune"), craftArchive({{"letavelune.db", db}, {"manifest.json", "[13]"}}));

    struct Case {
        const char* file;
        QString error;  // exact, or a prefix when `prefix`
        bool prefix;
        bool info;
        bool checksumOk;
        bool versionOk;
    };
    const QString unreadable = "Lecture impossible : ";
    const Case cases[] = {
        {"absent.tavelune", "Fichier introuvable", false, false, false, false},
        {"texte.tavelune", unreadable + "Ce fichier n'est pas une archive ZIP", false, false, false, false},
        {"tronquee.tavelune", unreadable, true, false, false, false},
        {"alteree.tavelune", "Le fichier est endommagé : son empreinte ne correspond pas", false, true, false, false},
        {"recente.tavelune", QString::fromUtf8("Sauvegarde créée avec une version plus récente (schéma 14)"), false,
         true, true, false},
        {"sans-version.tavelune", QString::fromUtf8("Sauvegarde créée avec une version plus récente (schéma 0)"), false,
         true, true, false},
        {"sans-manifeste.tavelune", "Ce fichier n'est pas une sauvegardu Tavelune", false, false, false, false},
        {"sans-base.tavelune", QString::fromUtf8("La base de données manque dans l'archive"), false, true, false,
         false},
        {"version-texte.tavelune", unreadable, true, false, false, false},
        {"pas-objet.tavelune", unreadable, true, false, false, false},
    };

    const auto before = snapshot(m_dir.path());
    for (const Case& c : cases) {
        const BackupCheck check = m_service.inspect(backups(c.file));
        ASSERT_TRUE(check.error) << c.file;
        if (c.prefix) {
            EXPECT_TRUE(check.error->startsWith(c.error) && check.error->size() > c.error.size())
                << c.file << ": " << check.error->toStdString();
        } else {
            EXPECT_EQ(*check.error, c.error) << c.file;
        }
        EXPECT_EQ(check.info.has_value(), c.info) << c.file;
        EXPECT_EQ(check.checksumOk, c.checksumOk) << c.file;
        EXPECT_EQ(check.versionOk, c.versionOk) << c.file;
        EXPECT_EQ(restoreFailure(backups(c.file)), *check.error) << c.file;
    }
    EXPECT_EQ(snapshot(m_dir.path()), before);
}

TEST_F(BackupServiceTest, OlderSchemaRestoresUnchanged) {
    const QByteArray db = schoolDatabase("v7", 7);
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(db, QCryptographicHash::Sha256).toHex());
    writeFile(backups("ancienne.tavelune"),
              craftArchive(
                  {{"letavelune.db", db},
                   {"manifest.json", QStringLiteral(R"({"schemaVersion": 7, "checksum": "%1"})").arg(sum).toUtf8()}}));
    EXPECT_TRUE(m_service.inspect(backups("ancienne.tavelune")).isUsable());
    EXPECT_EQ(m_service.restore(backups("ancienne.tavelune")).info.schemaVersion, 7);
    EXPECT_EQ(readFile(m_service.databaseFile()), db);
}

TEST_F(BackupServiceTest, RestoreWithoutLiveDatabaseMakesNoCopy) {
    const QString path = createArchive();
    QFile::remove(m_service.databaseFile());
    m_service.restore(path);
    EXPECT_EQ(schoolNameIn(m_service.databaseFile()), "live");
    EXPECT_TRUE(QDir(backups()).entryList({"avant_restauration_*"}, QDir::Files).isEmpty());
}

TEST_F(BackupServiceTest, RestoreMovesStaleJournalFilesAsideWithTheCopy) {
    const QString path = createArchive();
    writeFile(m_service.databaseFile() + "-wal", "journal d'avant");
    writeFile(m_service.databaseFile() + "-shm", "index d'avant");
    m_service.restore(path);

    EXPECT_FALSE(QFileInfo::exists(m_service.databaseFile() + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(m_service.databaseFile() + "-shm"));
    const QStringList copies = QDir(backups()).entryList({"avant_restauration_*"}, QDir::Files, QDir::Name);
#ifdef Q_OS_WIN
    // Files SQLite holds cannot be renamed there: the hold's closing settles them into the database and
    // removes them before the safety copy is read.
    EXPECT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
#else
    ASSERT_EQ(copies.size(), 3);
    EXPECT_TRUE(copies[1].endsWith(".db-shm") && copies[2].endsWith(".db-wal")) << copies.join(' ').toStdString();
    EXPECT_EQ(readFile(backups(copies[2])), "journal d'avant");
    EXPECT_EQ(copies[1].chopped(4), copies[0]);
#endif
}

TEST_F(BackupServiceTest, PictureEntriesCannotWriteOutsideTheImagesFolder) {
    const QByteArray db = schoolDatabase("archived");
    const QString sum = QString::fromLatin1(QCryptographicHash::hash(db, QCryptographicHash::Sha256).toHex());
    writeFile(
        backups("piege.tavelune"),
        craftArchive({{"letavelune.db", db},
                      {"manifest.json", QStringLiteral(R"({"schemaVersion": 13, "checksum": "%1"})").arg(sum).toUtf8()},
                      {"assets/../../../evade.png", "a"},
                      {"assets/sous\\..\\..\\evade2.png", "b"},
                      {"assets/..", "c"},
                      {"assets/", ""},
                      {"autre/ignore.png", "d"}}));
    const RestoreOutcome outcome = m_service.restore(backups("piege.tavelune"));
    EXPECT_EQ(outcome.imageCount, 2);
    EXPECT_EQ(QDir(docs("Le Tavelune/Images")).entryList(QDir::Files), (QStringList{"evade.png", "evade2.png"}));
    EXPECT_FALSE(QFileInfo::exists(docs("evade.png")));
    EXPECT_FALSE(QFileInfo::exists(QDir(m_dir.path()).filePath("../evade.png")));
}

TEST_F(BackupServiceTest, ListKeepsOnlyArchivesNewestFirst) {
    EXPECT_TRUE(m_service.list().empty());
    EXPECT_FALSE(m_service.lastBackupDate());
    EXPECT_TRUE(m_service.needsBackup());

    const QDateTime now = QDateTime::currentDateTime();
    const auto add = [&](const QString& name, qint64 secondsAgo) {
        writeFile(backups(name), "x");
        touch(backups(name), now.addSecs(-secondsAgo));
    };
    add("b.tavelune", 3 * 86400);
    add("a.tavelune", 3600);
    add("c.tavelune", 9 * 86400);
    add("avant_restauration_1700000000000.db", 10);
    add("majuscules.TAVELUNE", 20);
    add("notes.txt", 30);
    QDir().mkpath(backups("dossier.tavelune"));

    const auto files = m_service.list();
    QStringList names;
    for (const BackupFile& f : files) names << QFileInfo(f.path).fileName();
    EXPECT_EQ(names, (QStringList{"a.tavelune", "b.tavelune", "c.tavelune"}));
    ASSERT_TRUE(m_service.lastBackupDate());
    EXPECT_EQ(m_service.lastBackupDate()->toSecsSinceEpoch(), now.addSecs(-3600).toSecsSinceEpoch());
    EXPECT_FALSE(m_service.needsBackup());
}
