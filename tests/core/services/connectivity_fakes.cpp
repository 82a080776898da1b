/*
 * Gives tests hand-driven timers. Each timer the factory makes shares a Timer state with the
 * clock's list. fire() runs the callbacks of the active timers of one interval, and activeCount()
 * counts them. Stopping or destroying a timer only marks its state inactive, and the state stays
 * in the list.
 */
#include "connectivity_fakes.h"

namespace tav::test {

namespace {

class FakeTimer final : public ServiceTimer {
public:
    explicit FakeTimer(std::shared_ptr<FakeClock::Timer> state) : m_state(std::move(state)) {}
    ~FakeTimer() override { m_state->active = false; }
    void start(std::chrono::milliseconds interval, bool repeat, std::function<void()> onTimeout) override {
        m_state->interval = interval;
        m_state->repeat = repeat;
        m_state->callback = std::move(onTimeout);
        m_state->active = true;
    }
    void stop() override { m_state->active = false; }

private:
    std::shared_ptr<FakeClock::Timer> m_state;
};

}  // namespace

TimerFactory FakeClock::factory() {
    return [timers = m_timers]() -> std::unique_ptr<ServiceTimer> {
        auto state = std::make_shared<Timer>();
        timers->push_back(state);
        return std::make_unique<FakeTimer>(state);
    };
}

void FakeClock::fire(std::chrono::milliseconds interval) {
    const auto snapshot = *m_timers;  // callbacks may create or drop timers
    for (const auto& timer : snapshot) {
        if (!timer->active || timer->interval != interval) continue;
        // Cleared before the callback runs, so a one-shot timer that the callback restarts stays
        // active.
        if (!timer->repeat) timer->active = false;
        // Copied because the callback may call start() again and replace the stored callback while
        // it is still running.
        const auto callback = timer->callback;
        callback();
    }
}

int FakeClock::activeCount(std::chrono::milliseconds interval) const {
    int n = 0;
    for (const auto& timer : *m_timers) n += timer->active && timer->interval == interval ? 1 : 0;
    return n;
}

}  // namespace tav::test
