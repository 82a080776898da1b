// Checking and restoring archives: the reading half of BackupService.
#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "platform/error/error.h"
#include "platform/zip/zip_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace tav {

namespace {

// What one reading of an archive yields: the verdict, and the bytes a restore then writes.
struct Examined {
    BackupCheck check;
    QByteArray database;
    std::vector<std::pair<QString, QByteArray>> pictures;  // base name, bytes, in archive order
};

BackupCheck failed(const QString& error) {
    BackupCheck check;
    check.error = error;
    return check;
}

// Reads the archive once. With `withPictures`, the pictures are read as well, so that a
// damaged picture stops a restore before anything is written.
Examined examine(const QString& path, bool withPictures) {
    Examined result;
    if (!QFileInfo::exists(path)) {
        result.check = failed(QStringLiteral("Fichier introuvable"));
        return result;
    }
    try {
        const zip::ZipReader archive = zip::ZipReader::fromFile(path);
        if (!archive.contains(BackupService::kManifestEntry)) {
            result.check = failed(QStringLiteral("Ce fichier n'est pas une sauvegardu Tavelune"));
            return result;
        }
        const BackupInfo info =
            BackupInfo::fromManifest(archive.read(BackupService::kManifestEntry, backup_files::kMaxManifestBytes));
        if (!archive.contains(BackupService::kDatabaseEntry)) {
            result.check.info = info;
            result.check.error = QStringLiteral("La base de données manque dans l'archive");
            return result;
        }
        result.database = archive.read(BackupService::kDatabaseEntry, backup_files::kMaxDatabaseBytes);
        result.check.info = info;
        result.check.checksumOk = backup_files::sha256Hex(result.database) == info.checksum;
        result.check.versionOk = info.schemaVersion >= 1 && info.schemaVersion <= BackupService::kSchemaVersion;
        if (result.check.checksumOk && result.check.versionOk && withPictures) {
            const auto& entries = archive.entries();
            for (size_t i = 0; i < entries.size(); ++i) {
                if (!entries[i].name.startsWith(BackupService::kAssetPrefix)) continue;
                // Only the base name is used, so no entry can write outside the Images folder.
                const QString name = backup_files::baseName(entries[i].name);
                if (!backup_files::isPlainFileName(name)) continue;
                result.pictures.emplace_back(name, archive.read(qsizetype(i), backup_files::kMaxImageBytes));
            }
        }
    } catch (const Error& e) {
        return {failed(QStringLiteral("Lecture impossible : %1").arg(e.message())), {}, {}};
    } catch (const std::exception& e) {
        return {failed(QStringLiteral("Lecture impossible : %1").arg(QString::fromUtf8(e.what()))), {}, {}};
    }
    if (!result.check.checksumOk) {
        result.check.error = QStringLiteral("Le fichier est endommagé : son empreinte ne correspond pas");
    } else if (!result.check.versionOk) {
        result.check.error = QStringLiteral("Sauvegarde créée avec une version plus récente (schéma %1)")
                                 .arg(result.check.info->schemaVersion);
    }
    return result;
}

// SQLite's companions of the database file: left beside a replaced database, they would be
// applied to it at the next opening.
const QStringList& companionSuffixes() {
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

}  // namespace

BackupCheck BackupService::inspect(const QString& archivePath) const {
    return examine(archivePath, false).check;
}

RestoreOutcome BackupService::restore(const QString& archivePath) const {
    const Examined archive = examine(archivePath, true);
    if (archive.check.error) throw Error(*archive.check.error);
    if (!archive.check.isUsable()) throw Error(QStringLiteral("Sauvegarde inutilisable"));

    const QString live = databaseFile();
    if (!QDir().mkpath(m_documents)) throw Error(QStringLiteral("Impossible de créer le dossier %1").arg(m_documents));

    // The new database goes to a temporary file beside the live one and replaces it only once
    // complete: an interrupted restore never leaves a half-written database.
    QSaveFile replacement(live);
    if (!replacement.open(QIODevice::WriteOnly) || replacement.write(archive.database) != archive.database.size()) {
        throw Error(QStringLiteral("Écriture de la base de données impossible : %1").arg(replacement.errorString()));
    }

    const QString safetyCopy =
        QDir(defaultFolder())
            .filePath(QStringLiteral("avant_restauration_%1.db").arg(QDateTime::currentMSecsSinceEpoch()));
    if (QFileInfo::exists(live)) {
        QFile current(live);
        if (!current.copy(safetyCopy)) {
            throw Error(QStringLiteral("Copie de sécurité de la base impossible : %1").arg(current.errorString()));
        }
    }

    // Companion files move aside with the safety copy, which they belong to.
    std::vector<std::pair<QString, QString>> moved;
    const auto putBack = [&moved] {
        for (const auto& [from, to] : moved) QFile::rename(to, from);
    };
    for (const QString& suffix : companionSuffixes()) {
        const QString from = live + suffix;
        if (!QFileInfo::exists(from)) continue;
        QFile companion(from);
        if (!companion.rename(safetyCopy + suffix)) {
            const QString reason = companion.errorString();
            putBack();
            throw Error(QStringLiteral("Impossible de mettre de côté %1 : %2").arg(from, reason));
        }
        moved.emplace_back(from, safetyCopy + suffix);
    }

    if (!replacement.commit()) {
        const QString reason = replacement.errorString();
        putBack();
        throw Error(QStringLiteral("Écriture de la base de données impossible : %1").arg(reason));
    }

    RestoreOutcome outcome{*archive.check.info, 0};
    const QString images = imageFolder();
    if (!QDir().mkpath(images)) throw Error(QStringLiteral("Impossible de créer le dossier %1").arg(images));
    for (const auto& [name, bytes] : archive.pictures) {
        backup_files::writeWhole(QDir(images).filePath(name), bytes, name);
        ++outcome.imageCount;
    }
    return outcome;
}

}  // namespace tav
