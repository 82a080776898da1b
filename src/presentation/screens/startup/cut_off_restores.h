#pragma once

#include <QString>

#include <functional>
#include <optional>

class QMainWindow;

namespace tav {

class StartupRouter;

// The start's first step, before anything opens the database: a restore that a power cut or a kill left midway
// is settled (its pictures go back, or the ones it replaced go) on a worker, while the window shows what is
// being done (ResumePage). Then `start` runs on the window's thread with what is left to tell the user (a
// journal that could not be acted on, BackupService::cutOffRestoreNotice), and the clean-up of scratch files
// follows on a worker. Without a journal, which a look at one folder tells, `start` runs at once and the
// clean-up once the first frame is on the screen.
void settleCutOffRestoresThenStart(QMainWindow& window, std::function<void(const std::optional<QString>&)> start);

// Shows `notice` once, on the first screen the router shows past its loading page, with the action that opens
// the Documents folder it names.
void tellOnFirstScreen(StartupRouter& router, const QString& notice);

}  // namespace tav
