// Checking and restoring archives: the reading half of BackupService.
#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "core/backup/restore_journal.h"
#include "database/app_database.h"
#include "platform/error/error.h"
#include "platform/files/file_system.h"
#include "platform/files/staged_file.h"
#include "platform/sql/sql_error.h"
#include "platform/sql/write_hold.h"
#include "platform/zip/zip_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace tav {

namespace {

using Sink = zip::ZipReader::Sink;

// A failed write while an entry is staged: reported as the write it is, not as a damaged archive.
class StagingError : public Error {
public:
    using Error::Error;
};

QString messageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
    return QString::fromUtf8(e.what());
}

QString unreadable(const QString& detail) {
    return QStringLiteral("Lecture impossible : %1").arg(detail);
}

BackupCheck failed(const QString& error) {
    BackupCheck check;
    check.error = error;
    return check;
}

// The archive opened and its manifest read: the checks of inspect that come before the database entry
// is read through. `check.error` is set when one of them fails.
struct OpenedArchive {
    std::optional<zip::ZipReader> archive;
    BackupCheck check;
    qsizetype database = -1;
};

OpenedArchive openArchive(const QString& path) {
    OpenedArchive result;
    if (!QFileInfo::exists(path)) {
        result.check = failed(QStringLiteral("Fichier introuvable"));
        return result;
    }
    try {
        const zip::ZipReader& archive = result.archive.emplace(zip::ZipReader::fromFile(path));
        if (!archive.contains(BackupService::kManifestEntry)) {
            result.check = failed(QStringLiteral("Ce fichier n'est pas une sauvegardu Tavelune"));
            return result;
        }
        result.check.info =
            BackupInfo::fromManifest(archive.read(BackupService::kManifestEntry, backup_files::kMaxManifestBytes));
        const auto database = archive.find(BackupService::kDatabaseEntry);
        if (!database) {
            result.check.error = QStringLiteral("La base de données manque dans l'archive");
            return result;
        }
        result.database = *database;
    } catch (const std::exception& e) {
        result.check = failed(unreadable(messageOf(e)));
    }
    return result;
}

// Reads the database entry through and gives its SHA-256 in lowercase hexadecimal, handing each piece to
// `write` as well when one is given. Only one piece is held at a time.
QString readDatabase(const OpenedArchive& opened, qint64 maxBytes, const Sink& write) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    opened.archive->stream(opened.database, maxBytes, [&](const char* data, qint64 size) {
        hash.addData(QByteArrayView(data, size));
        if (write) write(data, size);
    });
    return QString::fromLatin1(hash.result().toHex());
}

bool isKnownVersion(qint64 version) {
    return version >= 1 && version <= BackupService::kSchemaVersion;
}

// The verdicts of inspect once the database entry's digest is known.
void judge(BackupCheck& check, const QString& digest) {
    check.checksumOk = digest == check.info->checksum;
    check.versionOk = isKnownVersion(check.info->schemaVersion);
    if (!check.checksumOk) {
        check.error = QStringLiteral("Le fichier est endommagé : son empreinte ne correspond pas");
    } else if (!check.versionOk) {
        check.error =
            QStringLiteral("Sauvegarde créée avec une version plus récente (schéma %1)").arg(check.info->schemaVersion);
    }
}

// An entry of the archive written under a temporary name in a folder (files::StagedFile) and put in place only
// once everything is ready; removed when dropped before that. Its failures name the entry. No handle stays open
// once it is finished: a restore stages every picture before placing any, thousands of them on a large school.
class StagedEntry {
public:
    StagedEntry(const QString& folder, const QString& what) : m_what(what), m_file(staged(folder, what)) {}

    void append(const char* data, qint64 size) {
        try {
            m_file->append(data, size);
        } catch (const files::WriteError& e) {
            throw failure(m_what, e);
        }
    }

    // Everything written reaches the disk before the file can replace anything.
    void finish() {
        try {
            m_file->finish();
        } catch (const files::WriteError& e) {
            throw failure(m_what, e);
        }
    }

    QString path() const { return m_file->path(); }
    files::StagedFile* file() const { return m_file.get(); }

private:
    static StagingError failure(const QString& what, const files::WriteError& e) {
        return StagingError(QStringLiteral("Écriture impossible (%1) : %2").arg(what, e.message()));
    }
    static std::unique_ptr<files::StagedFile> staged(const QString& folder, const QString& what) {
        try {
            return std::make_unique<files::StagedFile>(folder);
        } catch (const files::WriteError& e) {
            throw failure(what, e);
        }
    }

    QString m_what;
    std::unique_ptr<files::StagedFile> m_file;
};

// One picture of the archive, staged before anything is replaced.
struct StagedPicture {
    QString name;
    std::unique_ptr<StagedEntry> file;
};

// The live database copied to `target` through a scratch file beside it, on the disk before it takes its name:
// a copy cut off by a power cut is a scratch file that the next clean-up removes, never a partial safety copy.
// Read through the hold on it when there is one: a handle of its own would let go of the hold's locks.
void copySafely(const QString& live, const QString& target, const std::optional<sql::WriteHold>& hold) {
    const auto failure = [](const QString& reason) {
        return Error(QStringLiteral("Copie de sécurité de la base impossible : %1").arg(reason));
    };
    try {
        files::StagedFile copy(QFileInfo(target).absolutePath());
        if (hold) {
            hold->read([&copy](const char* data, qint64 size) { copy.append(data, size); });
        } else {
            QFile source(live);
            if (!source.open(QIODevice::ReadOnly)) throw failure(source.errorString());
            QByteArray buffer(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 read = source.read(buffer.data(), buffer.size());
                if (read < 0) throw failure(source.errorString());
                if (read == 0) break;
                copy.append(buffer.constData(), read);
            }
        }
        copy.finish();
        if (!copy.moveTo(target)) throw failure(QStringLiteral("le fichier ne peut pas être écrit dans son dossier"));
    } catch (const files::WriteError& e) {
        throw failure(e.message());
    } catch (const sql::SqlError& e) {
        throw failure(e.message());
    }
}

// What stands at a name a restore replaces is a file, or nothing: anything else is refused, named.
void refuseUnlessFile(const QString& path) {
    if (!files::entryExists(path) || files::isPlainFile(path)) return;
    const QFileInfo entry(path);
    const QString what = entry.isSymLink() ? QStringLiteral("un lien")
                         : entry.isDir()   ? QStringLiteral("un dossier")
                                           : QStringLiteral("un fichier spécial");
    throw Error(QStringLiteral("%1 est %2, pas un fichier : la restauration ne peut pas le remplacer. Déplacez-le ou "
                               "renommez-le, puis recommencez")
                    .arg(QDir::toNativeSeparators(path), what));
}

// Room on the disk for what a restore writes before it can remove anything: the staged database and pictures,
// the safety copy of the live database and the journal. Each file takes whole blocks of the disk: a hundred
// small pictures take a hundred blocks, whatever their bytes. Each entry counts at most its limit (past it,
// reading refuses it), so the sum cannot overflow.
void refuseUnlessRoom(const zip::ZipReader& archive, qsizetype database,
                      const std::vector<std::pair<qsizetype, QString>>& pictures, const QString& live) {
    const QStorageInfo storage(QFileInfo(live).absolutePath());
    if (!storage.isValid() || storage.bytesAvailable() < 0) return;
    const qint64 block = std::max(1, storage.blockSize());
    const auto blocks = [block](qint64 bytes) { return (bytes + block - 1) / block * block; };
    // A journal names each picture three times under names of some forty characters.
    constexpr qint64 kJournalBytesPerPicture = 160;
    qint64 needed = blocks(std::min(archive.entries()[size_t(database)].size, BackupService::kMaxDatabaseBytes)) +
                    blocks(QFileInfo(live).size()) + blocks(kJournalBytesPerPicture * qint64(pictures.size() + 1));
    for (const auto& [index, name] : pictures)
        needed += blocks(std::min(archive.entries()[size_t(index)].size, backup_files::kMaxImageBytes));
    if (storage.bytesAvailable() < needed) {
        throw Error(
            QStringLiteral("Le disque est plein (%1)").arg(backup_files::roomText(needed, storage.bytesAvailable())));
    }
}

// The live database held against other copies' writes until its rename (sql::WriteHold). A file that SQLite
// cannot open for writing is held by nothing, and written by no one either: a damaged database is what a restore
// most often replaces.
std::optional<sql::WriteHold> holdLiveDatabase(const QString& live, std::chrono::milliseconds lockWait) {
    if (!QFileInfo::exists(live)) return std::nullopt;
    try {
        return std::optional<sql::WriteHold>(std::in_place, live, lockWait);
    } catch (const sql::SqlError& e) {
        switch (e.primaryCode()) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                throw Error(backup_files::databaseBusyText());
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT:
            case SQLITE_READONLY:
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
            case SQLITE_AUTH:
                return std::nullopt;
            default:
                throw Error(QStringLiteral("La base de données en service ne peut pas être réservée pour la "
                                           "restauration : %1")
                                .arg(e.message()));
        }
    }
}

}  // namespace

BackupCheck BackupService::inspect(const QString& archivePath) const {
    OpenedArchive opened = openArchive(archivePath);
    if (opened.check.error) return opened.check;
    try {
        judge(opened.check, readDatabase(opened, m_maxDatabaseBytes, {}));
    } catch (const std::exception& e) {
        return failed(unreadable(messageOf(e)));
    }
    return opened.check;
}

RestoreOutcome BackupService::restore(const QString& archivePath) const {
    OpenedArchive opened = openArchive(archivePath);
    if (opened.check.error) throw Error(*opened.check.error);
    const zip::ZipReader& archive = *opened.archive;

    const QString live = databaseFile();
    const QString images = imageFolder();
    const QString backups = backupFolder();
    backup_files::ensureFolder(m_documents);
    // A restore that a cut left midway is settled first. One that cannot be, or another copy's under way, would
    // be mixed with this one.
    finishCutOffRestores();
    if (const std::optional<QString> refusal = RestoreJournal::refusal(m_documents)) throw Error(*refusal);
    // What restores and backups cut off left behind goes next, in each folder this one writes to.
    // (Nothing is created for it: a refused restore leaves the folders as they were.)
    files::removeLeftovers(m_documents);
    files::removeLeftovers(backups);
    files::removeLeftovers(images);

    // The pictures to restore, by base name only, so that no entry can write outside the Images folder. What
    // stands at a name the restore replaces is a file it can set aside and put back: a folder there could not be
    // put back over a picture.
    std::vector<std::pair<qsizetype, QString>> pictureEntries;
    for (size_t i = 0; i < archive.entries().size(); ++i) {
        const zip::ZipEntry& entry = archive.entries()[i];
        if (!entry.name.startsWith(kAssetPrefix)) continue;
        const QString name = backup_files::baseName(entry.name);
        if (!backup_files::isPlainFileName(name)) continue;
        if (const auto problem = backup_files::windowsNameProblem(name)) {
            throw Error(QStringLiteral("L'image « %1 » ne peut pas être écrite (%2)")
                            .arg(backup_files::shortName(name), *problem));
        }
        refuseUnlessFile(QDir(images).filePath(name));
        pictureEntries.emplace_back(qsizetype(i), name);
    }
    refuseUnlessFile(live);
    for (const QString& suffix : backup_files::sideFileSuffixes()) refuseUnlessFile(live + suffix);
    refuseUnlessRoom(archive, opened.database, pictureEntries, live);

    // 1. The database, inflated into a temporary file beside the live one and hashed as it goes. An
    // archive of an unknown version is only hashed: its verdict comes from the digest first.
    StagedEntry database(m_documents, QStringLiteral("base de données"));
    const Sink toDatabase = [&database](const char* data, qint64 size) { database.append(data, size); };
    try {
        judge(opened.check, readDatabase(opened, m_maxDatabaseBytes,
                                         isKnownVersion(opened.check.info->schemaVersion) ? toDatabase : Sink()));
    } catch (const StagingError&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(unreadable(messageOf(e)));
    }
    if (opened.check.error) throw Error(*opened.check.error);
    database.finish();
    if (const auto problem = AppDatabase::examineFile(database.path()))
        throw Error(QStringLiteral("La base de données de la sauvegarde est inutilisable : %1").arg(*problem));

    // 2. The pictures, each under a temporary name.
    std::vector<StagedPicture> pictures;
    for (const auto& [index, name] : pictureEntries) {
        auto file = std::make_unique<StagedEntry>(m_documents,
                                                  QStringLiteral("image « %1 »").arg(backup_files::shortName(name)));
        try {
            archive.stream(index, backup_files::kMaxImageBytes,
                           [&file](const char* data, qint64 size) { file->append(data, size); });
        } catch (const StagingError&) {
            throw;
        } catch (const std::exception& e) {
            throw Error(unreadable(messageOf(e)));
        }
        file->finish();
        pictures.push_back({name, std::move(file)});
    }

    // Nothing in place has changed so far. From here to the database's rename no other copy of the program
    // may write the live database: its write would be in neither the safety copy nor the restored database.
    std::optional<sql::WriteHold> hold = holdLiveDatabase(live, m_lockWait);
#ifdef Q_OS_WIN
    // On Windows a file that SQLite holds open cannot be renamed, nor can its side files: the hold only waits
    // for a writer under way and settles what it left, then goes. Its closing writes a leftover -wal into the
    // file and removes it, so the safety copy read next is the whole database. Another copy that writes from
    // here keeps the file open, and its open file makes the database's rename fail: the restore is undone.
    hold.reset();
#endif
    // 3. The safety copy of the live database.
    backup_files::ensureFolder(backups);
    const QString safetyCopy =
        QDir(backups).filePath(backup_files::safetyCopyName(QDateTime::currentMSecsSinceEpoch()));
    if (QFileInfo::exists(live)) copySafely(live, safetyCopy, hold);

    // 4. The pictures, then 5. the database, through a journal that makes the two all or nothing, a cut between
    // them included. The last of two entries of one name wins, as it would written one after the other.
    backup_files::ensureFolder(images);
    std::vector<const StagedPicture*> lastOfEachName;
    QSet<QString> named;
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        if (named.contains(it->name)) continue;
        named.insert(it->name);
        lastOfEachName.push_back(&*it);
    }
    std::reverse(lastOfEachName.begin(), lastOfEachName.end());
    std::vector<RestoreJournal::Picture> placed;
    std::vector<files::StagedFile*> staged{database.file()};
    QHash<QString, int> setAside;  // by name without case: how many replaced pictures of that name wait aside
    for (const StagedPicture* picture : lastOfEachName) {
        std::optional<QString> aside;
        if (files::entryExists(QDir(images).filePath(picture->name))) {
            // Names that differ only in case are one file on Windows: the later ones wait in numbered folders.
            const int n = ++setAside[picture->name.toCaseFolded()];
            aside = n == 1 ? picture->name : QStringLiteral("%1/%2").arg(n).arg(picture->name);
        }
        const QString path = picture->file->path();
        placed.push_back(
            {picture->name, QFileInfo(path).fileName(), files::fileIdentity(path).value_or(QString()), aside});
        staged.push_back(picture->file->file());
    }
    // The database's side files belong to the replaced file: they wait beside its safety copy.
    QStringList sideFiles;
    for (const QString& suffix : backup_files::sideFileSuffixes())
        if (files::entryExists(live + suffix)) sideFiles << kDatabaseEntry + suffix;
    const int imageCount = int(placed.size());
    RestoreJournal journal({m_documents, images, backups}, QFileInfo(database.path()).fileName(),
                           QFileInfo(safetyCopy).fileName(), std::move(placed), std::move(sideFiles));
    journal.run(staged);
    return RestoreOutcome{*opened.check.info, imageCount};
}

}  // namespace tav
