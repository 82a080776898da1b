/*
 * Exposes the backup service and, built on the last-backup date, the archive list and whether a
 * backup is due. Both await lastBackupProvider, so invalidating that entry refreshes them.
 */
#include "presentation/providers/backup_providers.h"

namespace tav {

QStringList listBackups(state::Ref& ref) {
    // The awaited value is unused; awaiting it makes the list recompute whenever the date entry
    // does.
    ref.await(lastBackupProvider);  // only to be listed again with it
    QStringList paths;
    for (const BackupFile& file : ref.watch(backupServiceProvider).list()) paths.append(file.path);
    return paths;
}

bool backupDue(state::Ref& ref) {
    return BackupService::isBackupDue(ref.await(lastBackupProvider), QDateTime::currentDateTime());
}

const state::Provider<BackupService> backupServiceProvider{[](state::Ref&) { return BackupService(); }};

const state::AsyncProvider<std::optional<QDateTime>> lastBackupProvider{
    [](state::Ref& ref) { return ref.watch(backupServiceProvider).lastBackupDate(); }};

const state::AsyncProvider<QStringList> backupListProvider{listBackups};

const state::AsyncProvider<bool> needsBackupProvider{backupDue};

}  // namespace tav
