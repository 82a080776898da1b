#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tav {

// Counts down a message bar's duration. The host owns one; tests give it a fake that they fire by hand,
// so that no test waits for real time.
class MessageBarTimer {
public:
    virtual ~MessageBarTimer() = default;
    // Calls `onTimeout` once after `duration`, unless stopped or started again first.
    virtual void start(std::chrono::milliseconds duration, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;

    // The real one, on a single-shot QTimer.
    static std::unique_ptr<MessageBarTimer> system();
};

}  // namespace tav
