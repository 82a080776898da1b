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

#include <utility>

namespace tav {

namespace {

// A journal names a few hundred bytes per picture: far below this for any school.
constexpr qint64 kMaxJournalBytes = 64 * 1024 * 1024;

// A name that stays inside the folder it is joined to.
bool isBareName(const QString& name) {
    return backup_files::isPlainFileName(name) && backup_files::baseName(name) == name;
}

bool isScratchOf(const QString& name, const QString& owner) {
    return files::scratchOwner(name) == owner;
}

QString folderProblem(const QString& folder) {
    return QStringLiteral(
               "Les changements du dossier %1 ne peuvent pas être écrits sur "
               "le disque")
        .arg(QDir::toNativeSeparators(folder));
}

}  // namespace

RestoreJournal::RestoreJournal(Folders folders, QString stagedDatabase, std::vector<Picture> pictures,
                               std::vector<Companion> companions)
    : m_folders(std::move(folders)),
      m_path(QDir(m_folders.documents).filePath(files::journalName())),
      m_stagedDatabase(std::move(stagedDatabase)),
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

void RestoreJournal::write() {
    QJsonArray pictures;
    for (const Picture& picture : m_pictures) {
        pictures.append(QJsonObject{
            {QStringLiteral("name"), picture.name},
            {QStringLiteral("staged"), picture.staged},
            {QStringLiteral("aside"), picture.aside},
        });
    }
    QJsonArray companions;
    for (const Companion& companion : m_companions)
        companions.append(
            QJsonObject{{QStringLiteral("name"), companion.name}, {QStringLiteral("aside"), companion.aside}});
    const QByteArray text = QJsonDocument(QJsonObject{
                                              {QStringLiteral("database"), m_stagedDatabase},
                                              {QStringLiteral("pictures"), pictures},
                                              {QStringLiteral("companions"), companions},
                                          })
                                .toJson(QJsonDocument::Compact);
    try {
        // This copy's locks stay taken while the journal lives: no other copy settles it meanwhile.
        m_holds = {files::holdScratchFolder(m_folders.documents), files::holdScratchFolder(m_folders.images)};
        files::StagedFile file(m_folders.documents);
        file.append(text);
        file.finish();
        if (!file.moveTo(m_path)) throw files::WriteError(QStringLiteral("le fichier ne peut pas prendre son nom"));
    } catch (const files::WriteError& e) {
        throw Error(QStringLiteral("Le journal de la restauration ne peut pas être écrit (%1)").arg(e.message()));
    }
    if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
}

void RestoreJournal::placePictures() {
    for (const Picture& picture : m_pictures) {
        const QString target = imagesPath(picture.name);
        if (!picture.aside.isEmpty() && !files::renameOver(target, imagesPath(picture.aside))) {
            throw Error(QStringLiteral("L'image « %1 » en place ne peut pas être remplacée "
                                       "(fichier ouvert ou protégé)")
                            .arg(backup_files::shortName(picture.name)));
        }
        // Never over a file that came meanwhile: it would be lost, since the journal does not name it.
        if (!files::renameNew(documentsPath(picture.staged), target)) {
            throw Error(QStringLiteral("L'image « %1 » ne peut pas être écrite dans %2")
                            .arg(backup_files::shortName(picture.name), QDir::toNativeSeparators(m_folders.images)));
        }
    }
    if (!files::syncFolder(m_folders.images)) throw Error(folderProblem(m_folders.images));
    if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
}

void RestoreJournal::replaceDatabase() {
    for (const Companion& companion : m_companions) {
        if (!files::renameOver(documentsPath(companion.name), backupsPath(companion.aside))) {
            throw Error(
                QStringLiteral("Le fichier %1 ne peut pas être mis de côté (ouvert par un autre programme ou protégé)")
                    .arg(QDir::toNativeSeparators(documentsPath(companion.name))));
        }
    }
    // A companion left beside the new database would be applied to it at its next opening.
    if (!m_companions.empty()) {
        if (!files::syncFolder(m_folders.backups)) throw Error(folderProblem(m_folders.backups));
        if (!files::syncFolder(m_folders.documents)) throw Error(folderProblem(m_folders.documents));
    }
    const QString live = documentsPath(BackupService::kDatabaseEntry);
    if (!files::renameOver(documentsPath(m_stagedDatabase), live)) {
        throw Error(
            QStringLiteral("La base de données %1 ne peut pas être remplacée (ouverte par un autre programme ou "
                           "protégée)")
                .arg(QDir::toNativeSeparators(live)));
    }
}

bool RestoreJournal::settle() {
    const bool replaced = !files::entryExists(documentsPath(m_stagedDatabase));
    if (replaced) {
        // The new database on the disk before the pictures it replaced go.
        if (!files::syncFolder(m_folders.documents)) return false;
        // What cannot go now is a scratch file of a copy gone by the next start: that start's clean-up removes it.
        for (const Picture& picture : m_pictures)
            if (!picture.aside.isEmpty()) QFile::remove(imagesPath(picture.aside));
    } else {
        bool undone = true;
        // Backwards: the last picture placed is the first taken back.
        for (auto it = m_pictures.rbegin(); it != m_pictures.rend(); ++it) {
            const QString target = imagesPath(it->name);
            if (!it->aside.isEmpty()) {
                // Still aside: it goes back over the archive's picture, or over nothing yet placed.
                if (files::entryExists(imagesPath(it->aside)))
                    undone = files::renameOver(imagesPath(it->aside), target) && undone;
            } else if (!files::entryExists(documentsPath(it->staged)) && files::isPlainFile(target)) {
                // Nothing stood there, and the staged picture has been placed: it goes.
                undone = QFile::remove(target) && undone;
            }
        }
        for (const Companion& companion : m_companions) {
            const QString aside = backupsPath(companion.aside);
            const QString live = documentsPath(companion.name);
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
    if (!replaced) {
        QFile::remove(documentsPath(m_stagedDatabase));
        for (const Picture& picture : m_pictures) QFile::remove(documentsPath(picture.staged));
    }
    m_holds.clear();
    return true;
}

std::optional<RestoreJournal> RestoreJournal::read(const Folders& folders, const QString& path, const QString& owner) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJournalBytes) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    const auto text = [](const QJsonObject& object, const char* key) {
        return object.value(QLatin1String(key)).toString();
    };

    // Only names the journal's owner could have written: its own scratch files, pictures' names, companions of
    // the database. Anything else and the journal is not acted upon.
    const QString database = text(root, "database");
    if (!isScratchOf(database, owner)) return std::nullopt;
    std::vector<Picture> pictures;
    for (const QJsonValue& value : root.value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject object = value.toObject();
        Picture picture{text(object, "name"), text(object, "staged"), text(object, "aside")};
        if (!isBareName(picture.name) || !isScratchOf(picture.staged, owner) ||
            (!picture.aside.isEmpty() && !isScratchOf(picture.aside, owner)))
            return std::nullopt;
        pictures.push_back(std::move(picture));
    }
    std::vector<Companion> companions;
    for (const QJsonValue& value : root.value(QStringLiteral("companions")).toArray()) {
        const QJsonObject object = value.toObject();
        Companion companion{text(object, "name"), text(object, "aside")};
        if (!isBareName(companion.name) || !companion.name.startsWith(BackupService::kDatabaseEntry) ||
            companion.name == BackupService::kDatabaseEntry || !isBareName(companion.aside))
            return std::nullopt;
        companions.push_back(std::move(companion));
    }
    RestoreJournal journal(folders, database, std::move(pictures), std::move(companions));
    journal.m_path = path;
    return journal;
}

namespace {

// The journals' names in a folder, each a regular file, with its owner.
std::vector<std::pair<QString, QString>> journalsIn(const QString& folder) {
    std::vector<std::pair<QString, QString>> found;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".letavelune-*.journal")},
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names) {
        const auto owner = files::journalOwner(name);
        if (owner && files::isPlainFile(dir.filePath(name))) found.emplace_back(dir.filePath(name), *owner);
    }
    return found;
}

}  // namespace

int RestoreJournal::settleLeftJournals(const Folders& folders) {
    int settled = 0;
    for (const auto& [path, owner] : journalsIn(folders.documents)) {
        const std::shared_ptr<files::OwnerClaim> claim = files::claimLeftOwner(folders.documents, owner);
        if (!claim) continue;
        std::optional<RestoreJournal> journal = read(folders, path, owner);
        if (journal && journal->settle()) ++settled;
    }
    return settled;
}

QSet<QString> RestoreJournal::owners(const QString& documents) {
    QSet<QString> found;
    for (const auto& [path, owner] : journalsIn(documents)) found.insert(owner);
    return found;
}

std::optional<QString> RestoreJournal::refusal(const QString& documents) {
    std::optional<QString> left;
    for (const auto& [path, owner] : journalsIn(documents)) {
        // This copy's own, or one whose owner no longer runs: it could not be settled, and stays.
        if (QFileInfo(path).fileName() == files::journalName() || files::claimLeftOwner(documents, owner)) {
            left = QStringLiteral(
                       "Une restauration interrompue n'a pas pu être terminée : son journal %1 est resté dans le "
                       "dossier %2, avec les fichiers qu'il nomme ; rien n'a été effacé. Faites vérifier ce "
                       "dossier avant toute autre restauration")
                       .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(documents));
            continue;
        }
        return QStringLiteral(
            "Une autre restauration est en cours ; attendez qu'elle se termine, ou fermez le "
            "programme partout où il est ouvert, puis relancez-le");
    }
    return left;
}

}  // namespace tav
