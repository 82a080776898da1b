/*
 * Gives the default backoff. The delay starts at 200 ms and doubles with each retry up to 6.4 s.
 * It gives up after ten retries, on a programming fault, or on a failure that marks itself
 * lasting.
 */
#include "platform/state/retry_policy.h"

#include "platform/error/error.h"
#include "platform/state/programming_error.h"

#include <algorithm>

namespace tav::state {

namespace {
constexpr int kMaxRetries = 10;
constexpr std::chrono::milliseconds kFirstDelay{200};
constexpr std::chrono::milliseconds kMaxDelay{6400};

bool isLastingFailure(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        // Only tav::Error can report a lasting failure; any other exception type counts as
        // passing.
        return e.isLasting();
    } catch (...) {
        return false;
    }
}
}  // namespace

std::optional<std::chrono::milliseconds> defaultRetryDelay(int retriesMade, const std::exception_ptr& error) {
    if (retriesMade < 0 || retriesMade >= kMaxRetries || isProgrammingFault(error) || isLastingFailure(error))
        return std::nullopt;
    // Past 2^5 the cap wins; stopping the shift there keeps it far from overflow.
    const auto delay = kFirstDelay * (1LL << std::min(retriesMade, 6));
    // Example: retriesMade 4 gives 200 x 16 = 3200 ms, 5 gives 6400 ms, and 6 gives 12800 ms, cut
    // to 6400.
    return std::min<std::chrono::milliseconds>(delay, kMaxDelay);
}

}  // namespace tav::state
