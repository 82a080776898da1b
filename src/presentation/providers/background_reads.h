#pragma once

#include "database/app_database.h"
#include "platform/state/state.h"
#include "presentation/providers/database_providers.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tav {

// Whether the entries that read much of the school (lists, summaries, a class's pupils) read it on the
// program's workers: true for the program. A container whose reads are wanted at once (a test reading an
// entry straight after a write) overrides it with false.
extern const state::Provider<bool> readsOnWorkersProvider;

// The reads started by readInBackground that have not ended yet: a test waits until none is left.
int backgroundReadsInFlight();

namespace detail {

// A read of the school at `path` on the program's workers, counted in backgroundReadsInFlight until it has
// ended: `run` with a worker's connection to that file, or `failed` with what kept one from being opened (a
// file gone, a folder taken away while the read was queued: refused rather than an empty school made there).
// Neither may throw. Reads queued together share a connection: opening one reads the whole schema, which
// costs more than most reads themselves.
void startBackgroundRead(const QString& path, std::function<void(AppDatabase&)> run,
                         std::function<void(std::exception_ptr)> failed);

// `read` over the database at `path` on a worker's connection; its future.
template <class Read>
auto readOnWorker(const QString& path, Read read) -> QFuture<std::invoke_result_t<Read&, AppDatabase&>> {
    using T = std::invoke_result_t<Read&, AppDatabase&>;
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    startBackgroundRead(
        path,
        [promise, read = std::move(read)](AppDatabase& db) mutable {
            try {
                promise->addResult(read(db));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        },
        [promise](std::exception_ptr error) {
            promise->setException(error);
            promise->finish();
        });
    return future;
}

}  // namespace detail

// What `read` gives over the school's database, for an asynchronous entry: read on a worker with a
// connection of its own, the entry loading meanwhile, so that the window keeps answering while a large
// school is read; read here at once when the container reads in place or the database has no file. `read`
// takes an AppDatabase& and carries by value all else it needs: it runs on another thread. Watches the
// database, as reading it through a repository's entry did.
//   return readInBackground(ref, [year](AppDatabase& db) { return StudentRepository(db).listItems(year); });
template <class Read>
auto readInBackground(state::Ref& ref, Read read) -> state::AsyncResult<std::invoke_result_t<Read&, AppDatabase&>> {
    const std::shared_ptr<AppDatabase> database = ref.watch(databaseProvider);
    if (!ref.watch(readsOnWorkersProvider)) return read(*database);
    // Opened here, once: creating or upgrading the file is the window's connection's work.
    database->ensureOpen();
    const std::optional<QString> path = database->path();
    if (!path) return read(*database);
    return state::AsyncResult<std::invoke_result_t<Read&, AppDatabase&>>::onOtherThread(
        detail::readOnWorker(*path, std::move(read)));
}

// The same for a screen's own read outside any entry (a table's marks): its future, which a
// QFutureWatcher follows; already finished when the container reads in place.
template <class Read>
auto readOnWorker(state::Container& container, Read read) -> QFuture<std::invoke_result_t<Read&, AppDatabase&>> {
    using T = std::invoke_result_t<Read&, AppDatabase&>;
    std::optional<QString> path;
    try {
        const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
        if (container.read(readsOnWorkersProvider)) {
            database->ensureOpen();
            path = database->path();
        }
        if (!path) {
            QPromise<T> here;
            here.start();
            here.addResult(read(*database));
            here.finish();
            return here.future();
        }
    } catch (...) {
        QPromise<T> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        return failed.future();
    }
    return detail::readOnWorker(*path, std::move(read));
}

}  // namespace tav
