#pragma once

#include "core/backup/backup_info.h"
#include "core/backup/restore_journal.h"
#include "data/models/school_config_model.h"
#include "platform/files/scratch_files.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tav {

// The verdict on an archive: `error` is absent exactly when the archive can be restored.
struct BackupCheck {
    std::optional<BackupInfo> info;  // absent when no manifest could be read
    bool checksumOk = false;
    bool versionOk = false;
    std::optional<QString> error;

    bool isUsable() const { return !error && info && checksumOk && versionOk; }
};

struct RestoreOutcome {
    BackupInfo info;
    int imageCount = 0;  // pictures written into the Images folder
};

struct BackupFile {
    QString path;
    QDateTime modified;
};

// Writes, checks, lists and restores backup archives: a ZIP holding the database file,
// "manifest.json" and the school's pictures. Besides the database layer, this is the only code
// that touches the database file. Failures are tav::Error with a French message.
//
// The service holds only the Documents folder it works in (the user's, unless a test gives
// another), the largest database it accepts and how long a backup waits for a writer; everything else is
// passed by the caller. It may be copied to a worker thread.
class BackupService {
public:
    static constexpr qint64 kSchemaVersion = 13;
    // No school database comes near it; the limit keeps a hostile archive from filling the disk.
    static constexpr qint64 kMaxDatabaseBytes = qint64(2) * 1024 * 1024 * 1024;
    static inline const QString kAppVersion = QStringLiteral("1.0.0");
    static inline const QString kDatabaseEntry = QStringLiteral("letavelune.db");
    static inline const QString kManifestEntry = QStringLiteral("manifest.json");
    static inline const QString kAssetPrefix = QStringLiteral("assets/");
    static inline const QString kExtension = QStringLiteral(".tavelune");

    // How long a backup waits for a program that holds the database locked while it writes.
    static constexpr std::chrono::milliseconds kLockWait{10000};

    explicit BackupService(QString documentsFolder = userDocumentsFolder(), qint64 maxDatabaseBytes = kMaxDatabaseBytes,
                           std::chrono::milliseconds lockWait = kLockWait);

    // Runs `prepare`, then writes the archive to `target`, or to defaultPath() when none is given, and
    // returns its path. The database is copied through SQLite's online backup on a connection of its own
    // (one committed state, whatever else is writing; a writer holding the file locked is waited for, up to
    // the lock wait) into a scratch file of the backup folder, checked (quick check, schema) and only then
    // archived: a copy that fails its check gives an error, never an archive. Every file is read while the
    // archive is written, one at a time: neither the database nor the pictures are held in memory, nor more
    // than one of their files open. Empty image paths and missing files are skipped; pictures are stored
    // under their base name. Blocking: a screen runs it on a worker.
    // A target's folder outside the program's own is remembered, so that a start removes what a backup cut off
    // there left (removeLeftovers).
    QString create(const QString& academicYear, const std::function<void()>& prepare, const QStringList& imagePaths,
                   const QString& schoolName, qint64 studentCount,
                   const std::optional<QString>& target = std::nullopt) const;

    // The same from the school's settings: its name, year, director's signature and seal.
    QString create(const SchoolConfigModel& config, qint64 studentCount, const std::function<void()>& prepare,
                   const std::optional<QString>& target = std::nullopt) const;

    // Never throws: every failure is a BackupCheck with an `error`. The database entry is read
    // through and hashed piece by piece, never held in memory.
    BackupCheck inspect(const QString& archivePath) const;

    // Replaces the database file with the archive's and writes its pictures into the Images
    // folder. The caller closes its database connection first.
    // All or nothing: the database and every picture are first written under temporary names and
    // checked (the checks of inspect, then the database must be an intact SQLite file of a known
    // schema version holding the school's tables, and every picture name one Windows accepts); only
    // then are the pictures and the database put in place, through a journal (restore_journal.h). A refused or
    // failed restore leaves the database, its side files and the pictures as they were, and says why in French;
    // one cut off at any moment leaves, once finishCutOffRestores has run, either the old database with its
    // old pictures or the restored database with the archive's pictures, and scratch files for the next
    // clean-up. A restore cut off earlier is settled first; while one cannot be, or another copy of the
    // program is restoring, a restore is refused.
    RestoreOutcome restore(const QString& archivePath) const;

    // Whether a restore's journal stands in the Documents folder (one cut off, one that could not be acted on,
    // or another running copy's), or pictures a restore set aside wait in the Images folder. Without either,
    // start-up has nothing to settle. A look at two folders.
    bool hasCutOffRestores() const;

    // Settles the restores that a cut (a power cut, a killed process) left midway, those of a running copy of
    // the program excepted: their pictures go back when the database had not been replaced, the pictures they
    // replaced go when it had and their journal says so. What start-up does first, before the database is opened
    // and before any clean-up; `progress` hears how many pictures of a restore are settled, of how many. Never
    // throws.
    SettledRestores finishCutOffRestores(const std::function<void(int done, int total)>& progress = {}) const;

    // What a start says once finishCutOffRestores has run (`settled`, what it did), in French: a restore's journal
    // left that could not be acted on (one that cannot be read, a picture that cannot be put back), with its
    // name, its folder and what to do; pictures of the school kept beside their names, another file having taken
    // them. Nothing otherwise.
    std::optional<QString> cutOffRestoreNotice(const SettledRestores& settled = {}) const;

    // Removes the scratch files that runs cut off (a power cut, a killed process) left in the Documents folder,
    // in the program's own folders ("Le Tavelune", its sub-folders and the class folders of "Bulletins") and in
    // the folders the user chose for backups, those of a running copy of the program excepted: what start-up
    // does, after finishCutOffRestores. A chosen folder is forgotten once nothing of the program's is left there.
    // A backup does as much in the folders it writes to, and a restore in its own, before they begin. None goes
    // while a restore's journal stands. Never throws.
    files::LeftoverCleanup removeLeftovers() const;

    // The archives directly in the backup folder, newest first.
    std::vector<BackupFile> list() const;
    std::optional<QDateTime> lastBackupDate() const;
    bool needsBackup() const;

    QString documentsFolder() const { return m_documents; }
    QString databaseFile() const;
    QString defaultFolder() const;  // created with its parents when missing
    QString imageFolder() const;    // created by a restore only
    QString defaultPath(const QString& schoolName, const QString& academicYear) const;

    // "École A/B: 1", "2025-2026", 14 March 2025 09:05 -> "École_A_B__1_2025-2026_20250314_0905.tavelune"
    static QString defaultFileName(const QString& schoolName, const QString& academicYear, const QDateTime& at);

    // Whole days from the last backup to now, remainder dropped (negative when in the future).
    static qint64 backupAgeDays(const QDateTime& lastBackup, const QDateTime& now);
    // A backup is due when there is none or when the newest is seven whole days old or more.
    static bool isBackupDue(const std::optional<QDateTime>& lastBackup, const QDateTime& now);

    static QString userDocumentsFolder();

private:
    QString backupFolder() const;  // defaultFolder(), not created
    // The record of the folders outside the program's own that backups were written to.
    QString chosenFoldersRecord() const;
    void rememberChosenFolder(const QString& folder) const;

    QString m_documents;
    qint64 m_maxDatabaseBytes;
    std::chrono::milliseconds m_lockWait;
};

}  // namespace tav
