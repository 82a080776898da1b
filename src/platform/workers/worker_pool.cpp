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

class WorkerPool : public QThreadPool {
public:
    WorkerPool() { setMaxThreadCount(std::max(2, QThread::idealThreadCount())); }
};

void waitForWorkers();

WorkerPool& pool() {
    static WorkerPool* made = [] {
        // Its jobs end while the application still stands, as those of Qt's global pool do: what they use
        // (the application, the program's other statics) goes after it.
        qAddPostRoutine(waitForWorkers);
        return new WorkerPool;
    }();
    return *made;
}

void waitForWorkers() {
    pool().waitForDone();
}

}  // namespace

QThreadPool* workerPool() {
    return &pool();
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
