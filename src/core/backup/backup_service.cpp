#include "core/backup/backup_service.h"

#include "core/backup/backup_files.h"
#include "platform/error/error.h"
#include "platform/zip/zip_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace tav {

namespace {

constexpr qint64 kMsecsPerDay = qint64(24) * 60 * 60 * 1000;

// Characters a Windows file name may not hold, then blanks, become "_".
QString cleanForFileName(QString text) {
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) text.replace(c, u'_');
    text.replace(u' ', u'_');
    return text;
}

// Two pictures may share a base name (signature.png in two folders): the second is stored as
// signature_2.png so that neither replaces the other on restore. Compared without case, as
// Windows folders do.
QString distinctName(const QString& name, QStringList& used) {
    QString candidate = name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2; used.contains(candidate, Qt::CaseInsensitive); ++n) {
        candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
    }
    used.append(candidate);
    return candidate;
}

}  // namespace

BackupService::BackupService(QString documentsFolder, qint64 maxDatabaseBytes)
    : m_documents(std::move(documentsFolder)), m_maxDatabaseBytes(maxDatabaseBytes) {}

QString BackupService::userDocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString BackupService::databaseFile() const {
    return QDir(m_documents).filePath(kDatabaseEntry);
}

QString BackupService::defaultFolder() const {
    const QString folder = QDir(m_documents).filePath(QStringLiteral("Le Tavelune/Sauvegardes"));
    if (!QDir().mkpath(folder)) throw Error(QStringLiteral("Impossible de créer le dossier %1").arg(folder));
    return folder;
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
    const QByteArray database = backup_files::readWhole(dbPath, m_maxDatabaseBytes, QStringLiteral("base de données"));

    BackupInfo info;
    info.schoolName = schoolName;
    info.academicYear = academicYear;
    info.createdAt = QDateTime::currentDateTime();
    info.schemaVersion = kSchemaVersion;
    info.studentCount = studentCount;
    info.appVersion = kAppVersion;
    info.checksum = backup_files::sha256Hex(database);

    zip::ZipWriter archive;
    archive.add(kDatabaseEntry, database, info.createdAt);
    archive.add(kManifestEntry, info.toManifest(), info.createdAt);
    QStringList used;
    for (const QString& path : imagePaths) {
        if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
        const QString name = backup_files::baseName(path);
        if (!backup_files::isPlainFileName(name)) continue;
        const QByteArray picture = backup_files::readWhole(path, backup_files::kMaxImageBytes, path);
        archive.add(kAssetPrefix + distinctName(name, used), picture, info.createdAt);
    }

    QByteArray bytes;
    try {
        bytes = archive.toBytes();
    } catch (const Error&) {
        throw Error(QStringLiteral("Compression impossible"));
    }
    if (bytes.isEmpty()) throw Error(QStringLiteral("Compression impossible"));

    const QString path = target && !target->isEmpty() ? *target : defaultPath(schoolName, academicYear);
    backup_files::writeWhole(path, bytes, path);
    return path;
}

QString BackupService::create(const SchoolConfigModel& config, qint64 studentCount,
                              const std::function<void()>& prepare, const std::optional<QString>& target) const {
    return create(config.academicYear, prepare,
                  {config.directorSignature.value_or(QString()), config.seal.value_or(QString())}, config.name,
                  studentCount, target);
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
