#include "platform/workers/worker_pool.h"

#include "support/child_process.h"
#include "support/waits.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QSemaphore>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <future>
#include <thread>
#include <vector>

namespace tav {
namespace {

// The process on the one core it runs on, as on the school's oldest PCs: done first in a child, before any
// pool is made, since a pool takes its size from the cores it may use.
bool pinToOneCore() {
#ifdef Q_OS_WIN
    return false;
#else
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    return sched_setaffinity(0, sizeof one, &one) == 0 && QThread::idealThreadCount() == 1;
#endif
}

// How far below the normal priority the calling thread stands, in the system's own steps: its nice value on
// Linux, the opposite of its priority on Windows (0 normal, 1 below normal).
int lowness() {
#ifdef Q_OS_WIN
    return -GetThreadPriority(GetCurrentThread());
#else
    return getpriority(PRIO_PROCESS, id_t(gettid()));
#endif
}

// A job that holds its worker until released (or until a test's generous wait has passed): whether it was.
QFuture<bool> heldJob(QSemaphore& release) {
    return runOnWorkers([&release] { return release.tryAcquire(1, testing::kWaitMs); });
}

TEST(WorkerPool, OnOneCoreALongJobLeavesQtsPaintingFree) {
    const testing::ChildOutcome outcome = testing::runInChild([] {
        if (!pinToOneCore()) return testing::kCannotSetUp;
        QSemaphore release;
        QFuture<bool> job = heldJob(release);
        // A translucent antialiased ring, as the busy button's spinner draws its track: Qt blends its many
        // spans on its global pool in parts, and the painting waits for them. Had the job taken that pool's
        // one thread, the painting would have waited for the job.
        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor track(Qt::darkBlue);
            track.setAlphaF(0.2f);
            painter.setPen(QPen(track, 40));
            painter.drawEllipse(QRectF(50, 50, 500, 500));
        }
        const bool paintedFirst = !job.isFinished();
        release.release();
        const bool released = job.result();
        if (!paintedFirst || !released) {
            std::fprintf(stderr, "the painting waited for the job\n");
            return 1;
        }
        return 0;
    });
    if (outcome.exitCode == testing::kCannotSetUp) GTEST_SKIP() << "the process could not be put on one core";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
}

TEST(WorkerPool, OnOneCoreAShortJobIsNotHeldBehindALongOne) {
    const testing::ChildOutcome outcome = testing::runInChild([] {
        if (!pinToOneCore()) return testing::kCannotSetUp;
        // The long job ends only once the short one, started after it, has run. Only the long one is waited
        // for: waiting for a job not started yet would run it on this thread.
        QSemaphore shortRan;
        QFuture<bool> longJob = heldJob(shortRan);
        runOnWorkers([&shortRan] { shortRan.release(); });
        if (!longJob.result()) {
            std::fprintf(stderr, "the short job waited for the long one\n");
            return 1;
        }
        return 0;
    });
    if (outcome.exitCode == testing::kCannotSetUp) GTEST_SKIP() << "the process could not be put on one core";
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output.constData();
}

// A job the window's thread waits for before any worker has taken it runs on the window's thread: that thread
// keeps its priority.
TEST(WorkerPool, AJobTheWindowTakesOverLeavesItsPriorityAlone) {
    const int window = lowness();
    if (window != 0) GTEST_SKIP() << "the tests run at another priority than a program usually starts at";
    QSemaphore release;
    std::vector<QFuture<bool>> held;
    for (int i = 0; i < workerPool()->maxThreadCount(); ++i) held.push_back(heldJob(release));
    const std::thread::id here = std::this_thread::get_id();
    QFuture<bool> waiting = runOnWorkers([here] { return std::this_thread::get_id() == here; });
    waiting.waitForFinished();
    release.release(int(held.size()));
    for (QFuture<bool>& job : held) EXPECT_TRUE(job.result());
    // Every worker idle again for the next test, whose job must go to one of them.
    workerPool()->waitForDone();
    ASSERT_TRUE(waiting.result()) << "the job ran on a worker: the window's thread did not take it over";
    EXPECT_EQ(lowness(), window);
}

TEST(WorkerPool, AJobAndTheThreadsItStartsStandBelowTheWindow) {
    const int window = lowness();
    if (window != 0) GTEST_SKIP() << "the tests run at another priority than a program usually starts at";
    const auto [job, started] = runOnWorkers([] {
                                    const int own = lowness();
                                    return std::pair(own, startShare([] { return lowness(); }).get());
                                }).result();
    EXPECT_GT(job, window);
    EXPECT_EQ(started, job) << "a thread the job starts (a backup's check, a share of a class's marks)";
    EXPECT_EQ(lowness(), window) << "the window's thread stays where it was";
}

}  // namespace
}  // namespace tav
