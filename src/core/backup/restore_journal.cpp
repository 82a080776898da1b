#include "core/backup/restore_journal.h"

#include "core/backup/backup_files.h"
#include "core/backup/backup_service.h"
#include "platform/error/error.h"
#include "platform/files/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <utility>

namespace tav {

namespace {

// A journal names a few hundred bytes per picture: far below this for any school.
constexpr qint64 kMaxJournalBytes = 64 * 1024 * 1024;
// How many pictures a start settles between two reports of how far it is.
constexpr int kProgressStep = 100;

QString folderProblem(const QString& folder) {
    return QStringLiteral(
               "Les changements du dossier %1 ne peuvent pas être écrits sur "
               "le disque")
        .arg(QDir::toNativeSeparators(folder));
}

// The fields of a journal, each there with its type, or nothing.
std::optional<QString> textField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<QJsonArray> listField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray()) return std::nullopt;
    return value.toArray();
}

// What the user reads of a journal left in the Documents folder: at start, and when a restore is refused.
QString leftJournalText(const QString& folder, const QString& name, bool readable) {
    const QString where = QDir::toNativeSeparators(folder);
    if (!readable) {
        return QStringLiteral(
                   "Une restauration interrompue n'a pas pu être reprise : son journal %1, dans le dossier %2, est "
                   "illisible. Rien n'a été effacé ; ne supprimez rien et faites vérifier ce dossier avant toute autre "
                   "restauration")
            .arg(name, where);
    }
    return QStringLiteral(
               "Une restauration interrompue n'a pas pu être terminée : son journal %1 est resté dans le dossier %2, "
               "avec les fichiers qu'il nomme ; rien n'a été effacé. Faites vérifier ce dossier avant toute autre "
               "restauration")
        .arg(name, where);
}

}  // namespace

RestoreJournal::RestoreJournal(Folders folders, QString stagedDatabase, QString safetyCopy,
                               std::vector<Picture> pictures, QStringList companions)
    : m_folders(std::move(folders)),
      m_owner(files::journalOwner(files::journalName()).value_or(QString())),
      m_path(QDir(m_folders.documents).filePath(files::journalName())),
      m_stagedDatabase(std::move(stagedDatabase)),
      m_safetyCopy(std::move(safetyCopy)),
      m_pictures(std::move(pictures)),
      m_companions(std::move(companions)) {}

QString RestoreJournal::documentsPath(const QString& name) const {
    return QDir(m_folders.documents).filePath(name);
}
QString RestoreJournal::imagesPath(const QString& name) const {
    return QDir(m_folders.images).filePath(name);
}
QString RestoreJournal::backupsPath(const QString& name) const {
    return QDir(m_folders.backups).filePath(name);
}
QString RestoreJournal::companionAside(const QString& companion) const {
    return backupsPath(m_safetyCopy + companion.mid(BackupService::kDatabaseEntry.size()));
}

void RestoreJournal::run() {
    try {
        write();
        placePictures();
        replaceDatabase();
    } catch (...) {
        // Undone; what could not be is left with the journal for the next start.
        settle();
        throw;
    }
    settle();
}

void RestoreJournal::write() {
    QJsonArray pictures;
    for (const Picture& picture : m_pictures) {
        pictures.append(QJsonObject{
            {QStringLiteral("name"), picture.name},
            {QStringLiteral("staged"), picture.staged},
            {QStringLiteral("aside"), picture.aside ? QJsonValue(*picture.aside) : QJsonValue()},
        });
    }
    const QByteArray text = QJsonDocument(QJsonObject{
                                              {QStringLiteral("owner"), m_owner},
                                              {QStringLiteral("database"), m_stagedDatabase},
                                              {QStringLiteral("safetyCopy"), m_safetyCopy},
                                              {QStringLiteral("pictures"), pictures},
                                              {QStringLiteral("companions"), QJsonArray::fromStringList(m_companions)},
                                          })
                                .toJson(QJsonDocument::Compact);
    // This copy's locks stay taken while the journal lives: no other copy settles it meanwhile. The Images
    // folder's first: a folder that refuses it is named as the cause, not the journal.
    try {
        m_holds = {files::holdScratchFolder(m_folders.images)};
    } catch (const files::WriteError& e) {
        throw Error(QStringLiteral("Les images ne peuvent pas être écrites dans le dossier %1 (%2)")
                        .arg(QDir::toNativeSeparators(m_folders.images), e.message()));
    }
    try {
        m_holds.push_back(files::holdScratchFolder(m_folders.documents));
        files::StagedFile file(m_folders.documents);
        file.append(text);
        file.finish();
        if (!file.moveTo(m_path)) throw files::WriteError(QStringLiteral("le fichier ne peut pas prendre son nom"));
    } catch (const files::WriteError& e) {
        throw Error(QStringLiteral("Le journal de la restauration ne peut pas être écrit (%1)").arg(e.message()));
    }
}

void RestoreJournal::placePictures() {
    for (const Picture& picture : m_pictures) {
        const QString target = imagesPath(picture.name);
        if (picture.aside) {
            if (const files::Renamed aside = files::renameOver(target, imagesPath(*picture.aside)); !aside) {
                throw Error(QStringLiteral("L'image « %1 » en place ne peut pas être remplacée : %2")
                                .arg(backup_files::shortName(picture.name), aside.failure));
            }
        }
        // Never over a file that came meanwhile: it would be lost, since the journal does not name it.
        if (const files::Renamed placed = files::renameNew(documentsPath(picture.staged), target); !placed) {
            throw Error(QStringLiteral("L'image « %1 » ne peut pas être écrite dans %2 : %3")
                            .arg(backup_files::shortName(picture.name), QDir::toNativeSeparators(m_folders.images),
                                 placed.failure));
        }
    }
    if (!files::syncFolder(m_folders.images)) throw Error(folderProblem(m_folders.images));
    if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
}

void RestoreJournal::replaceDatabase() {
    for (const QString& companion : m_companions) {
        if (const files::Renamed aside = files::renameOver(documentsPath(companion), companionAside(companion));
            !aside) {
            throw Error(QStringLiteral("Le fichier %1 ne peut pas être mis de côté : %2")
                            .arg(QDir::toNativeSeparators(documentsPath(companion)), aside.failure));
        }
    }
    // A companion left beside the new database would be applied to it at its next opening.
    if (!m_companions.empty()) {
        if (!files::syncFolder(m_folders.backups)) throw Error(folderProblem(m_folders.backups));
        if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
    }
    const QString live = documentsPath(BackupService::kDatabaseEntry);
    if (const files::Renamed replaced = files::renameOver(documentsPath(m_stagedDatabase), live); !replaced) {
        throw Error(QStringLiteral("La base de données %1 ne peut pas être remplacée : %2")
                        .arg(QDir::toNativeSeparators(live), replaced.failure));
    }
}

bool RestoreJournal::settle(const Progress& progress, bool tidy) {
    const int total = int(m_pictures.size());
    int done = 0;
    const auto tell = [&progress, &done, total] {
        if (progress && (++done % kProgressStep == 0 || done == total)) progress(done, total);
    };
    if (progress) progress(0, total);
    const bool replaced = !files::entryExists(documentsPath(m_stagedDatabase));
    if (replaced) {
        // The new database on the disk before the pictures it replaced go.
        if (!files::syncFolder(m_folders.documents)) return false;
        // What cannot go now is a scratch file of a copy gone by the next start: that start's clean-up removes it.
        for (const Picture& picture : m_pictures) {
            if (tidy && picture.aside) QFile::remove(imagesPath(*picture.aside));
            tell();
        }
    } else {
        bool undone = true;
        // Backwards: the last picture placed is the first taken back.
        for (auto it = m_pictures.rbegin(); it != m_pictures.rend(); ++it) {
            const QString target = imagesPath(it->name);
            if (it->aside) {
                // Still aside: it goes back over the archive's picture, or over nothing yet placed.
                if (files::entryExists(imagesPath(*it->aside)))
                    undone = files::renameOver(imagesPath(*it->aside), target) && undone;
            } else if (!files::entryExists(documentsPath(it->staged)) && files::isPlainFile(target)) {
                // Nothing stood there, and the staged picture has been placed: it goes.
                undone = QFile::remove(target) && undone;
            }
            tell();
        }
        for (const QString& companion : m_companions) {
            const QString aside = companionAside(companion);
            const QString live = documentsPath(companion);
            if (files::entryExists(aside) && !files::entryExists(live))
                undone = files::renameOver(aside, live) && undone;
        }
        // All of it on the disk before the journal that says where it was goes.
        if (!undone || !files::syncFolder(m_folders.images) || !files::syncFolder(m_folders.documents) ||
            (!m_companions.empty() && !files::syncFolder(m_folders.backups)))
            return false;
    }
    if (!QFile::remove(m_path) && files::entryExists(m_path)) return false;
    // Only once the journal is gone: until then the staged database's name tells whether it was put in place.
    if (!replaced && tidy) {
        QFile::remove(documentsPath(m_stagedDatabase));
        for (const Picture& picture : m_pictures) QFile::remove(documentsPath(picture.staged));
    }
    m_holds.clear();
    return true;
}

std::optional<RestoreJournal> RestoreJournal::read(const Folders& folders, const QString& name) {
    const std::optional<QString> owner = files::journalOwner(name);
    if (!owner) return std::nullopt;
    const std::optional<QByteArray> bytes =
        files::readPlainFile(QDir(folders.documents).filePath(name), kMaxJournalBytes);
    if (!bytes) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();

    // Only names the journal's owner could have written, each once: its own scratch files, pictures' names, the
    // database's companions beside its safety copy. Anything else and the journal is not acted upon.
    QSet<QString> seen;
    const auto once = [&seen](const QString& name) {
        if (seen.contains(name)) return false;
        seen.insert(name);
        return true;
    };
    const auto ownScratch = [&owner, &once](const std::optional<QString>& name) {
        return name && files::scratchOwner(*name) == *owner && once(*name);
    };
    const std::optional<QString> writer = textField(root, "owner");
    const std::optional<QString> database = textField(root, "database");
    const std::optional<QString> safetyCopy = textField(root, "safetyCopy");
    const std::optional<QJsonArray> pictureList = listField(root, "pictures");
    const std::optional<QJsonArray> companionList = listField(root, "companions");
    if (writer != owner || !ownScratch(database) || !safetyCopy || !backup_files::isSafetyCopyName(*safetyCopy) ||
        !pictureList || !companionList)
        return std::nullopt;

    std::vector<Picture> pictures;
    QSet<QString> pictureNames;
    for (const QJsonValue& value : *pictureList) {
        if (!value.isObject()) return std::nullopt;
        const QJsonObject object = value.toObject();
        const std::optional<QString> pictureName = textField(object, "name");
        const std::optional<QString> staged = textField(object, "staged");
        const QJsonValue asideValue = object.value(QLatin1String("aside"));
        // No file stood at the picture's name: written as null, never left out.
        const std::optional<QString> aside =
            asideValue.isNull() ? std::nullopt : std::optional(textField(object, "aside").value_or(QString()));
        if (!pictureName || !backup_files::isPictureName(*pictureName) || pictureNames.contains(*pictureName) ||
            !ownScratch(staged) || (!asideValue.isNull() && !ownScratch(aside)))
            return std::nullopt;
        pictureNames.insert(*pictureName);
        pictures.push_back({*pictureName, *staged, aside});
    }
    QStringList companions;
    for (const QJsonValue& value : *companionList) {
        const QString companion = value.toString();
        if (!value.isString() ||
            !backup_files::companionSuffixes().contains(companion.mid(BackupService::kDatabaseEntry.size())) ||
            !companion.startsWith(BackupService::kDatabaseEntry) || companions.contains(companion))
            return std::nullopt;
        companions << companion;
    }
    RestoreJournal journal(folders, *database, *safetyCopy, std::move(pictures), std::move(companions));
    journal.m_owner = *owner;
    journal.m_path = QDir(folders.documents).filePath(name);
    return journal;
}

int RestoreJournal::settleLeftJournals(const Folders& folders, const Progress& progress) {
    int settled = 0;
    for (const QString& name : files::journalEntries(folders.documents)) {
        const std::optional<QString> owner = files::journalOwner(name);
        const std::shared_ptr<files::OwnerClaim> claim =
            owner ? files::claimLeftOwner(folders.documents, *owner) : nullptr;
        if (!claim) continue;
        std::optional<RestoreJournal> journal = read(folders, name);
        if (journal && journal->settle(progress, false)) ++settled;
    }
    return settled;
}

bool RestoreJournal::anyIn(const QString& documents) {
    return !files::journalEntries(documents).isEmpty();
}

std::optional<QString> RestoreJournal::leftNotice(const QString& documents) {
    // Only the folder is needed to tell a journal that can be read from one that cannot.
    const Folders folders{documents, {}, {}};
    for (const QString& name : files::journalEntries(documents)) {
        const std::optional<QString> owner = files::journalOwner(name);
        if (name != files::journalName() && !(owner && files::claimLeftOwner(documents, *owner))) continue;
        return leftJournalText(documents, name, read(folders, name).has_value());
    }
    return std::nullopt;
}

std::optional<QString> RestoreJournal::refusal(const QString& documents) {
    if (const std::optional<QString> left = leftNotice(documents)) return left;
    if (anyIn(documents)) {
        return QStringLiteral(
            "Une autre restauration est en cours ; attendez qu'elle se termine, ou fermez le "
            "programme partout où il est ouvert, puis relancez-le");
    }
    return std::nullopt;
}

}  // namespace tav
