#include "presentation/providers/background_reads.h"

#include "platform/error/error.h"
#include "platform/workers/worker_pool.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <deque>

namespace tav {

namespace {

std::atomic<int> inFlight{0};

struct QueuedRead {
    QString path;
    std::function<void(AppDatabase&)> run;
    std::function<void(std::exception_ptr)> failed;
};

// The reads wait here for a lane: a job on the workers that runs them one after another on one connection,
// opened at its first read and closed as soon as no read is left, so that no connection outlives the reads (a
// restore replaces the file, and Windows removes no file that is still open). Two lanes: a long read (a large
// school's list) leaves the other to the rest, and more connections opened at once slow each other down more
// than they gain.
constexpr int kLanes = 2;

QMutex queueMutex;
std::deque<QueuedRead> queue;
int lanes = 0;

// The connection for a read of `path`: the lane's own when it is to that file, else one opened anew. Refuses
// a file that is gone rather than making an empty school there.
AppDatabase& connectionFor(std::unique_ptr<AppDatabase>& connection, const QString& path) {
    if (!QFileInfo::exists(path)) {
        connection.reset();
        throw Error(QStringLiteral("La base de données est introuvable : %1").arg(QDir::toNativeSeparators(path)));
    }
    if (!connection || connection->path() != path) {
        connection.reset();
        auto opened = std::make_unique<AppDatabase>(path);
        opened->ensureOpen();
        connection = std::move(opened);
    }
    return *connection;
}

// The next read for a lane, false when none is left: the lane then ends.
bool takeNext(QueuedRead& read) {
    QMutexLocker lock(&queueMutex);
    if (queue.empty()) {
        --lanes;
        return false;
    }
    read = std::move(queue.front());
    queue.pop_front();
    return true;
}

void runLane() {
    lowerWorkerPriority();
    std::unique_ptr<AppDatabase> connection;
    QueuedRead read;
    // Another lane may have taken the read this one was started for.
    if (!takeNext(read)) return;
    for (;;) {
        AppDatabase* db = nullptr;
        try {
            db = &connectionFor(connection, read.path);
        } catch (...) {
            read.failed(std::current_exception());
        }
        if (db) read.run(*db);
        read = {};
        const bool more = takeNext(read);
        // Closed before the last read is counted as ended: whoever waits for no read left may remove the file.
        if (!more) connection.reset();
        // After the result is handed over: whoever waits for no read left finds it already posted.
        --inFlight;
        if (!more) return;
    }
}

}  // namespace

const state::Provider<bool> readsOnWorkersProvider{[](state::Ref&) { return true; }};

int backgroundReadsInFlight() {
    return inFlight.load();
}

namespace detail {

void startBackgroundRead(const QString& path, std::function<void(AppDatabase&)> run,
                         std::function<void(std::exception_ptr)> failed) {
    ++inFlight;
    bool newLane = false;
    {
        QMutexLocker lock(&queueMutex);
        queue.push_back({path, std::move(run), std::move(failed)});
        if (lanes < kLanes) {
            ++lanes;
            newLane = true;
        }
    }
    if (newLane) workerPool()->start(runLane);
}

}  // namespace detail

}  // namespace tav
