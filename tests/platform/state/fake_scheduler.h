#pragma once

#include "platform/state/scheduler.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace tav::state::test {

// Records what the container schedules and runs it on demand: retries without waiting.
class FakeScheduler final : public Scheduler {
public:
    void schedule(std::chrono::milliseconds delay, std::function<void()> task) override {
        m_pending.emplace_back(delay, std::move(task));
        delays.push_back(delay.count());
    }

    std::size_t pending() const { return m_pending.size(); }

    // Runs the oldest pending task; false when none is left.
    bool runNext() {
        if (m_pending.empty()) return false;
        auto task = std::move(m_pending.front().second);
        m_pending.erase(m_pending.begin());
        task();
        return true;
    }

    std::vector<long long> delays;  // every delay asked for, in order

private:
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> m_pending;
};

// Lets queued work (watcher turns, finished futures) run.
inline void processEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace tav::state::test
