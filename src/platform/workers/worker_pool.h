#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <future>
#include <utility>

// The threads the program's long work runs on: backups, restores and their checks, exports, imports,
// documents, a class's averages and marks, the start's clean-up, the font listing... each started with
// runOnWorkers, or on the batches' pool (a class's report cards).
//
// Never on Qt's global pool, which Qt itself needs while the window paints: its raster engine blends the spans
// of a large translucent fill (the track of the busy button's spinner) on that pool in parts and waits for
// them. On one core that pool has one thread: a backup queued there held every such paint, so the window,
// until the backup ended.
namespace tav {

// At least two threads whatever the number of cores, so that a long job (a backup) does not hold a short one
// (a document, the answer of a publication) until it ends. A job here never waits for another job here: what
// it waits for runs on threads of its own (std::async), so that jobs waiting together cannot hold every thread
// their work needs. The pool waits for its jobs when the program ends, as Qt's global one did.
QThreadPool* workerPool();

// Threads for a batch that fills every core but one, which keeps the window answering (a class's report cards):
// one fewer than the cores, at least one. Its jobs call lowerWorkerPriority first, and end, or are stopped, before
// the program does, as those of workerPool do.
QThreadPool* batchWorkerPool();

// Puts the calling thread below the window's thread, once per thread: on one core the window's thread then
// has the processor as soon as it has something to do, rather than in turn with every worker, and the
// workers still have all of it the window leaves. Each job on the program's workers calls it first, and so does
// each thread a job starts (startShare).
void lowerWorkerPriority();

// A thread of its own for a share of a job's work (std::async), below the window as the job is: Linux threads
// inherit their starter's priority, Windows ones begin at the normal one.
template <class Work>
auto startShare(Work work) {
    return std::async(std::launch::async, [work = std::move(work)]() mutable {
        lowerWorkerPriority();
        return work();
    });
}

// `work` on the program's workers; its future.
template <class Work>
auto runOnWorkers(Work work) {
    return QtConcurrent::run(workerPool(), [work = std::move(work)] {
        lowerWorkerPriority();
        return work();
    });
}

}  // namespace tav
