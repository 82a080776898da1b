#include "presentation/providers/background_reads.h"

#include "platform/error/error.h"
#include "platform/workers/worker_pool.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace tav {

namespace {

std::atomic<int> inFlight{0};

}  // namespace

const state::Provider<bool> readsOnWorkersProvider{[](state::Ref&) { return true; }};

int backgroundReadsInFlight() {
    return inFlight.load();
}

namespace detail {

void startBackgroundRead(std::function<void()> job) {
    ++inFlight;
    workerPool()->start([job = std::move(job)] {
        lowerWorkerPriority();
        job();
        // After the result is handed over: whoever waits for no read left finds it already posted.
        --inFlight;
    });
}

std::unique_ptr<AppDatabase> openForWorker(const QString& path) {
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("La base de données est introuvable : %1").arg(QDir::toNativeSeparators(path)));
    auto database = std::make_unique<AppDatabase>(path);
    database->ensureOpen();
    return database;
}

}  // namespace detail

}  // namespace tav
