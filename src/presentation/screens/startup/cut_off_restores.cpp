/*
 * Two start-up steps live here. settleCutOffRestoresThenStart runs the settling on a worker that
 * counts into a Progress shared with the ResumePage. The result comes back to the window's thread
 * through a QFutureWatcher's finished signal, and that handler calls start with the notice.
 * tellOnFirstScreen then puts that notice on the router's first screen past loading. If the router
 * is still loading, it waits for screenChanged to do so.
 */
#include "presentation/screens/startup/cut_off_restores.h"

#include "core/backup/backup_service.h"
#include "core/pdf/pdf_output.h"
#include "platform/error/error.h"
#include "platform/workers/worker_pool.h"
#include "presentation/screens/startup/resume_page.h"
#include "presentation/screens/startup/startup_router.h"
#include "presentation/widgets/behaviour/after_first_frame.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <utility>

namespace tav {

namespace {

// What the scratch files of runs cut off left behind goes, on a worker: the school's disk may be slow, and
// nobody waits for it.
void removeLeftoversOnWorkers(const QString& documents) {
    (void)runOnWorkers([documents] { BackupService(documents).removeLeftovers(); });
}

}  // namespace

void settleCutOffRestoresThenStart(QMainWindow& window, std::function<void(const std::optional<QString>&)> start) {
    const QString documents = BackupService::userDocumentsFolder();
    // This is a single check on the window's thread. When it is false, no page, watcher or worker
    // is set up, and start gets no notice.
    if (!BackupService(documents).hasCutOffRestores()) {
        start(std::nullopt);
        // The clean-up is deferred until after the first frame. documents is captured by value
        // because this function has returned by the time the clean-up runs.
        runAfterFirstFrame(window, [documents] { removeLeftoversOnWorkers(documents); });
        return;
    }
    auto progress = std::make_shared<ResumePage::Progress>();
    window.setCentralWidget(new ResumePage(progress, &window));
    // The watcher is parented to the window. Its own finished handler deletes it with deleteLater,
    // because deleting it directly there would destroy the object that is still emitting.
    auto* settled = new QFutureWatcher<std::optional<QString>>(&window);
    QObject::connect(settled, &QFutureWatcherBase::finished, &window, [settled, documents, start = std::move(start)] {
        // The result is read before deleteLater is queued. The deletion only happens once control
        // returns to the event loop.
        const std::optional<QString> notice = settled->result();
        settled->deleteLater();
        start(notice);
        removeLeftoversOnWorkers(documents);
    });
    // The worker lambda and the page each hold the shared Progress, so it stays alive while either
    // still runs.
    settled->setFuture(runOnWorkers([progress, documents] {
        const BackupService service(documents);
        const SettledRestores settled = service.finishCutOffRestores([&progress](int done, int total) {
            progress->total = total;
            progress->done = done;
        });
        return service.cutOffRestoreNotice(settled);
    }));
}

void tellOnFirstScreen(StartupRouter& router, const QString& notice) {
    const auto tell = [notice](QWidget* screen) {
        // The screen may be gone by the time the action is clicked, so an error is shown only
        // while it still exists.
        QPointer<QWidget> where(screen);
        MessageBars::showAction(screen, notice, QStringLiteral("Ouvrir le dossier"), [where] {
            try {
                PdfOutput::openFolder(BackupService::userDocumentsFolder());
            } catch (const Error& e) {
                if (where) MessageBars::showError(where, e.message());
            }
        });
    };
    // The router is already past loading, so the notice goes on the current screen at once.
    if (router.target() != StartupTarget::Loading) {
        tell(router.currentScreen());
        return;
    }
    // The connection is kept in a shared_ptr that the lambda itself captures. That lets the lambda
    // disconnect itself after the first non-loading screen, so the notice shows only once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&router, &StartupRouter::screenChanged, &router,
                                   [&router, tell, connection](StartupTarget target) {
                                       if (target == StartupTarget::Loading) return;
                                       QObject::disconnect(*connection);
                                       tell(router.currentScreen());
                                   });
}

}  // namespace tav
