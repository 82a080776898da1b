#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace tav::state {

// Runs a task later on the UI thread. The container only uses it to wait before retrying, so tests replace
// it with a fake that runs the tasks on demand and nothing ever waits for real time.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

// The default: a single-shot QTimer on the calling thread; pending tasks die with the scheduler.
class TimerScheduler final : public Scheduler {
public:
    void schedule(std::chrono::milliseconds delay, std::function<void()> task) override;

private:
    QObject m_context;
};

}  // namespace tav::state
