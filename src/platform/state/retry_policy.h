#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace tav::state {

// Decides whether a failed asynchronous computation is tried again: given the retries already made and the
// failure, the delay before the next attempt, or nothing to give up. Failures of a depended-on entry never
// reach the policy: they are final at once.
using RetryPolicy =
    std::function<std::optional<std::chrono::milliseconds>(int retriesMade, const std::exception_ptr& error)>;

// The application's policy: at most 10 retries, 200 ms x 2^retriesMade capped at 6.4 s, programming faults
// and lasting failures (tav::Error::isLasting: a file that cannot be a database) never retried.
std::optional<std::chrono::milliseconds> defaultRetryDelay(int retriesMade, const std::exception_ptr& error);

}  // namespace tav::state
