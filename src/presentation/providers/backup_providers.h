#pragma once

#include "core/backup/backup_service.h"
#include "platform/state/state.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace tav {

// The backup archives of the user's Documents folder; tests give a service over a folder of their own.
extern const state::Provider<BackupService> backupServiceProvider;

// When the newest archive was written, or nothing when there is none. It watches no list of files: the
// backup tab invalidates it after each new backup, and the history and the reminder follow.
extern const state::AsyncProvider<std::optional<QDateTime>> lastBackupProvider;

// The archives' full paths, newest first.
QStringList listBackups(state::Ref& ref);
extern const state::AsyncProvider<QStringList> backupListProvider;

// Whether a new backup is due: no archive, or the newest one seven whole days old or more.
bool backupDue(state::Ref& ref);
extern const state::AsyncProvider<bool> needsBackupProvider;

}  // namespace tav
