#include "core/backup/backup_service.h"

#include "core/backup/backup_files.h"
#include "core/backup/restore_journal.h"
#include "database/app_database.h"
#include "platform/error/error.h"
#include "platform/files/file_system.h"
#include "platform/files/staged_file.h"
#include "platform/files/user_folders.h"
#include "platform/sql/online_copy.h"
#include "platform/sql/sql_error.h"
#include "platform/workers/worker_pool.h"
#include "platform/zip/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>

namespace tav {

namespace {

constexpr qint64 kMsecsPerDay = qint64(24) * 60 * 60 * 1000;
// A path a line: far below this for any school.
constexpr qint64 kMaxRecordBytes = 1024 * 1024;

// The online copy of the live database into `target`, its failures in French.
void copyDatabase(const QString& live, const QString& target, std::chrono::milliseconds lockWait) {
    try {
        sql::copyDatabase(live, target, lockWait);
    } catch (const sql::SqlError& e) {
        switch (e.primaryCode()) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                throw Error(backup_files::databaseBusyText());
            case SQLITE_FULL:
                throw Error(QStringLiteral("Copie de la base de données impossible : le disque est plein"));
            case SQLITE_NOTADB:
                throw Error(QStringLiteral("Le fichier de la base de données n'est pas une base SQLite"));
            case SQLITE_CORRUPT:
                throw Error(QStringLiteral("La base de données est endommagée (%1)").arg(e.sqliteMessage()));
            default:
                throw Error(QStringLiteral("Copie de la base de données impossible : %1").arg(e.sqliteMessage()));
        }
    }
}

// Characters a Windows file name may not hold, then blanks, become "_".
QString cleanForFileName(QString text) {
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) text.replace(c, u'_');
    text.replace(u' ', u'_');
    return text;
}

// Two pictures may share a base name (signature.png in two folders): the second is stored as
// signature_2.png so that neither replaces the other on restore. Compared without case, as
// Windows folders do.
QString distinctName(const QString& name, QSet<QString>& used) {
    QString candidate = name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2; used.contains(candidate.toCaseFolded()); ++n) {
        candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
    }
    used.insert(candidate.toCaseFolded());
    return candidate;
}

// Whether anything of the program's own stands in `folder`: a scratch file, a lock, a journal.
bool holdsScratch(const QString& folder) {
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral(".letavelune-*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(), files::isScratchName);
}

// The record of the folders the user chose for backups, updated by one thread at a time.
std::mutex& chosenFoldersMutex() {
    static std::mutex mutex;
    return mutex;
}

QStringList readFolders(const QString& record) {
    const std::optional<QByteArray> bytes = files::readPlainFile(record, kMaxRecordBytes);
    if (!bytes) return {};
    return QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts);
}

// The record only spares the user a hidden lock file left after a power cut: a failure to write it costs nothing
// else, and stops nothing.
void writeFolders(const QString& record, const QStringList& folders) {
    try {
        if (folders.isEmpty()) {
            QFile::remove(record);
            return;
        }
        if (!QDir().mkpath(QFileInfo(record).absolutePath())) return;
        files::replaceWith(record, (folders.join(u'\n') + u'\n').toUtf8());
    } catch (const files::WriteError&) {
    }
}

}  // namespace

BackupService::BackupService(QString documentsFolder, qint64 maxDatabaseBytes, std::chrono::milliseconds lockWait)
    : m_documents(std::move(documentsFolder)), m_maxDatabaseBytes(maxDatabaseBytes), m_lockWait(lockWait) {}

QString BackupService::userDocumentsFolder() {
    return files::documentsFolder();
}

QString BackupService::databaseFile() const {
    return QDir(m_documents).filePath(kDatabaseEntry);
}

QString BackupService::backupFolder() const {
    return QDir(m_documents).filePath(QStringLiteral("Le Tavelune/Sauvegardes"));
}

QString BackupService::defaultFolder() const {
    const QString folder = backupFolder();
    backup_files::ensureFolder(folder);
    return folder;
}

QString BackupService::chosenFoldersRecord() const {
    return QDir(m_documents).filePath(QStringLiteral("Le Tavelune/.sauvegardes-ailleurs"));
}

void BackupService::rememberChosenFolder(const QString& folder) const {
    std::lock_guard guard(chosenFoldersMutex());
    QStringList folders = readFolders(chosenFoldersRecord());
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (folders.contains(path)) return;
    folders << path;
    writeFolders(chosenFoldersRecord(), folders);
}

QString BackupService::imageFolder() const {
    return QDir(m_documents).filePath(QStringLiteral("Le Tavelune/Images"));
}

QString BackupService::defaultFileName(const QString& schoolName, const QString& academicYear, const QDateTime& at) {
    // The year is cleaned as well: it comes from the settings and must not add folders to the path.
    return QStringLiteral("%1_%2_%3_%4%5")
        .arg(cleanForFileName(schoolName), cleanForFileName(academicYear), at.toString(QStringLiteral("yyyyMMdd")),
             at.toString(QStringLiteral("HHmm")), kExtension);
}

QString BackupService::defaultPath(const QString& schoolName, const QString& academicYear) const {
    const QString folder = defaultFolder();
    return QDir(folder).filePath(defaultFileName(schoolName, academicYear, QDateTime::currentDateTime()));
}

QString BackupService::create(const QString& academicYear, const std::function<void()>& prepare,
                              const QStringList& imagePaths, const QString& schoolName, qint64 studentCount,
                              const std::optional<QString>& target) const {
    if (prepare) prepare();

    const QString dbPath = databaseFile();
    if (!QFileInfo::exists(dbPath)) throw Error(QStringLiteral("Base de données introuvable"));

    // What backups cut off left behind goes first, in each folder this one writes to: none while a restore's
    // journal stands, which may name any scratch file.
    const QString scratch = defaultFolder();
    if (!RestoreJournal::anyIn(m_documents)) {
        files::removeLeftovers(scratch);
        if (target && !target->isEmpty()) {
            const QString targetFolder = QFileInfo(*target).absolutePath();
            if (QFileInfo(targetFolder) != QFileInfo(scratch)) files::removeLeftovers(targetFolder);
        }
    }
    // A folder the start does not clean otherwise: a power cut once the archive is written may still leave its
    // lock file there.
    if (target && !target->isEmpty()) {
        const QFileInfo targetFolder(QFileInfo(*target).absolutePath());
        if (targetFolder != QFileInfo(scratch) && targetFolder != QFileInfo(m_documents))
            rememberChosenFolder(targetFolder.absoluteFilePath());
    }

    // 1. One committed state of the database, copied beside the backups and checked before anything is
    // built from it: a copy that fails its check is never an archive.
    files::StagedFile copy = [&scratch] {
        try {
            return files::StagedFile(scratch);
        } catch (const files::WriteError& e) {
            throw Error(QStringLiteral("Copie de la base de données impossible : %1").arg(e.message()));
        }
    }();
    copy.release();
    copyDatabase(dbPath, copy.path(), m_lockWait);
    if (QFileInfo(copy.path()).size() > m_maxDatabaseBytes)
        throw Error(QStringLiteral("Fichier trop volumineux (base de données)"));

    // Its check and its digest each read the copy through on a thread of their own while the archive is
    // compressed from it here: the archive waits for the digest only at its listing, written after the
    // database, and is put in place only once the check has passed. Both threads are joined when the futures
    // go, before the copy does.
    std::future<std::optional<QString>> problem =
        startShare([path = copy.path()] { return AppDatabase::examineFile(path); });
    std::future<QString> digest = startShare([path = copy.path()] {
        return backup_files::sha256OfFile(path, QStringLiteral("copie de la base de données"));
    });
    const auto refuseUnusable = [&problem] {
        if (const std::optional<QString> found = problem.get())
            throw Error(QStringLiteral("La copie de la base de données est inutilisable : %1. Aucune sauvegarde "
                                       "n'a été écrite.")
                            .arg(*found));
    };

    BackupInfo info;
    info.schoolName = schoolName;
    info.academicYear = academicYear;
    info.createdAt = QDateTime::currentDateTime();
    info.schemaVersion = kSchemaVersion;
    info.studentCount = studentCount;
    info.appVersion = kAppVersion;

    // 2. The archive: every file entry is read from its file while the archive is written.
    zip::ZipWriter archive;
    archive.addFile(kDatabaseEntry, copy.path(), QStringLiteral("copie de la base de données"), info.createdAt);
    archive.addDeferred(
        kManifestEntry,
        [&info, &digest] {
            info.checksum = digest.get();
            return info.toManifest();
        },
        info.createdAt);
    QSet<QString> used;
    for (const QString& path : imagePaths) {
        const QFileInfo picture(path);
        if (path.isEmpty() || !picture.isFile()) continue;
        const QString name = backup_files::baseName(path);
        if (!backup_files::isPlainFileName(name)) continue;
        // The restore refuses larger pictures: no archive is written that it would refuse.
        if (picture.size() > backup_files::kMaxImageBytes) {
            refuseUnusable();
            throw Error(QStringLiteral("Fichier trop volumineux (%1)").arg(path));
        }
        archive.addFile(kAssetPrefix + distinctName(name, used), path, path, info.createdAt);
    }

    const QString path = target && !target->isEmpty() ? *target : defaultPath(schoolName, academicYear);
    try {
        archive.save(path, refuseUnusable);
    } catch (...) {
        // A copy that fails its check says so first, whatever else failed meanwhile.
        if (problem.valid()) refuseUnusable();
        throw;
    }
    return path;
}

QString BackupService::create(const SchoolConfigModel& config, qint64 studentCount,
                              const std::function<void()>& prepare, const std::optional<QString>& target) const {
    return create(config.academicYear, prepare,
                  {config.directorSignature.value_or(QString()), config.seal.value_or(QString())}, config.name,
                  studentCount, target);
}

bool BackupService::hasCutOffRestores() const {
    return RestoreJournal::anyLeft({m_documents, imageFolder(), backupFolder()});
}

SettledRestores BackupService::finishCutOffRestores(const std::function<void(int, int)>& progress) const {
    return RestoreJournal::settleLeftJournals({m_documents, imageFolder(), backupFolder()}, progress);
}

std::optional<QString> BackupService::cutOffRestoreNotice(const SettledRestores& settled) const {
    const std::optional<QString> left = RestoreJournal::leftNotice(m_documents);
    const std::optional<QString> kept = RestoreJournal::keptBesideNotice(imageFolder(), settled);
    if (left && kept) return *left + QStringLiteral(". ") + *kept;
    return left ? left : kept;
}

files::LeftoverCleanup BackupService::removeLeftovers() const {
    // A journal left (one that cannot be read included) may name any scratch file: none goes while it stands.
    if (RestoreJournal::anyIn(m_documents)) return {};
    files::LeftoverCleanup removed = files::removeLeftovers(m_documents);
    const QDir own(QDir(m_documents).filePath(QStringLiteral("Le Tavelune")));
    removed += files::removeLeftovers(own.path());
    for (const QString& folder : own.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        removed += files::removeLeftovers(own.filePath(folder));
    // A class's report cards are written one folder further down ("Bulletins/<classe>_T<trimestre>").
    const QDir cards(own.filePath(QStringLiteral("Bulletins")));
    for (const QString& folder : cards.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        removed += files::removeLeftovers(cards.filePath(folder));
    // The folders the user chose for backups, until nothing of the program's is left there.
    QStringList clean;
    for (const QString& folder : readFolders(chosenFoldersRecord())) {
        removed += files::removeLeftovers(folder);
        if (!holdsScratch(folder)) clean << folder;
    }
    if (!clean.isEmpty()) {
        std::lock_guard guard(chosenFoldersMutex());
        QStringList folders = readFolders(chosenFoldersRecord());
        for (const QString& folder : clean) folders.removeAll(folder);
        writeFolders(chosenFoldersRecord(), folders);
    }
    return removed;
}

std::vector<BackupFile> BackupService::list() const {
    const QDir folder(defaultFolder());
    if (!folder.isReadable()) throw Error(QStringLiteral("Lecture du dossier impossible : %1").arg(folder.path()));
    std::vector<BackupFile> files;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!entry.filePath().endsWith(kExtension, Qt::CaseSensitive)) continue;
        files.push_back({entry.filePath(), entry.lastModified()});
    }
    std::stable_sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.path > b.path;
    });
    return files;
}

std::optional<QDateTime> BackupService::lastBackupDate() const {
    const auto files = list();
    if (files.empty()) return std::nullopt;
    return files.front().modified;
}

bool BackupService::needsBackup() const {
    return isBackupDue(lastBackupDate(), QDateTime::currentDateTime());
}

qint64 BackupService::backupAgeDays(const QDateTime& lastBackup, const QDateTime& now) {
    return lastBackup.msecsTo(now) / kMsecsPerDay;
}

bool BackupService::isBackupDue(const std::optional<QDateTime>& lastBackup, const QDateTime& now) {
    return !lastBackup || backupAgeDays(*lastBackup, now) > 6;
}

}  // namespace tav
