#include "presentation/providers/backup_providers.h"

namespace tav {

QStringList listBackups(state::Ref& ref) {
    ref.await(lastBackupProvider);  // only to be listed again with it
    QStringList paths;
    for (const BackupFile& file : ref.watch(backupServiceProvider).list()) paths.append(file.path);
    return paths;
}

bool backupDue(state::Ref& ref) {
    return BackupService::isBackupDue(ref.await(lastBackupProvider), QDateTime::currentDateTime());
}

}  // namespace tav
