#include "platform/workers/worker_pool.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tav {

namespace {

// A worker's nice value on Linux, the window's thread keeping the program's (0 as usually started): its share
// of a processor both want is then a tenth of the window's (nice 10 weighs 110 against 1024). A value rather
// than a step down, so that a worker's pool thread started by another worker does not go lower still.
constexpr int kWorkerNice = 10;

// A pool whose jobs end while the application still stands, as those of Qt's global pool do: what they use
// (the application, the program's other statics) goes after it.
QThreadPool* madePool(int threads, void (*waitForIt)()) {
    qAddPostRoutine(waitForIt);
    auto* made = new QThreadPool;
    made->setMaxThreadCount(threads);
    return made;
}

void waitForWorkers();
void waitForBatches();

QThreadPool& pool() {
    static QThreadPool* made = madePool(std::max(2, QThread::idealThreadCount()), waitForWorkers);
    return *made;
}

QThreadPool& batchPool() {
    static QThreadPool* made = madePool(std::max(1, QThread::idealThreadCount() - 1), waitForBatches);
    return *made;
}

void waitForWorkers() {
    pool().waitForDone();
}

void waitForBatches() {
    batchPool().waitForDone();
}

}  // namespace

QThreadPool* workerPool() {
    return &pool();
}

QThreadPool* batchWorkerPool() {
    return &batchPool();
}

void lowerWorkerPriority() {
    // A job the window's thread waits for before it has started runs on that thread: it stays as it is.
    if (const QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread())
        return;
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
#ifdef Q_OS_LINUX
    // Qt's thread priorities do nothing under Linux's usual scheduling, and its lowest, "idle", hands the
    // worker only what no other process wants: a backup could wait behind anything else running. The nice
    // value is the thread's own here.
    setpriority(PRIO_PROCESS, id_t(gettid()), kWorkerNice);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}

}  // namespace tav
