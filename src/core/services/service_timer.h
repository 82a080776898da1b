#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tav {

// A timer a service owns; tests give fakes that they fire by hand instead of waiting.
class ServiceTimer {
public:
    virtual ~ServiceTimer() = default;
    // Calls `onTimeout` after `interval`, once or at every interval. Starting again restarts it.
    virtual void start(std::chrono::milliseconds interval, bool repeat, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
};

using TimerFactory = std::function<std::unique_ptr<ServiceTimer>()>;

// Timers of the event loop (QTimer). A timer may be destroyed from its own callback.
std::unique_ptr<ServiceTimer> makeEventLoopTimer();

}  // namespace tav
