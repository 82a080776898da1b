/*
 * Checks defaultRetryDelay and isProgrammingFault. Delays double from 200 ms and stay at 6400 ms
 * for the first ten retries, after which no delay is given. Errors that are programming faults, or
 * that are marked lasting, get no delay even at the first retry.
 */
#include "platform/state/retry_policy.h"
#include "platform/error/error.h"
#include "platform/state/programming_error.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <variant>

namespace tav::state {
namespace {

TEST(RetryPolicy, DoublesFrom200MsUpTo6400MsForTenRetries) {
    const auto failure = std::make_exception_ptr(Error("Base verrouillée"));
    // Each delay is min(200 × 2^retries, 6400): retries 5 gives 6400, and so does every later one
    // up to 9.
    const long long expected[] = {200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400};
    for (int retries = 0; retries < 10; ++retries) {
        SCOPED_TRACE(retries);
        const auto delay = defaultRetryDelay(retries, failure);
        ASSERT_TRUE(delay);
        EXPECT_EQ(delay->count(), expected[retries]);
    }
    // An empty optional means give up: 10 is the first count with no delay.
    EXPECT_FALSE(defaultRetryDelay(10, failure));
    EXPECT_FALSE(defaultRetryDelay(1000, failure));
}

TEST(RetryPolicy, ProgrammingFaultsAreNeverRetried) {
    struct Case {
        const char* kind;
        std::exception_ptr error;
        bool fault;
    };
    // out_of_range counts through its base logic_error; the thrown int 7 is not a std::exception
    // at all and still counts as retryable.
    const Case cases[] = {
        {"tav::Error", std::make_exception_ptr(Error("Base verrouillée")), false},
        {"runtime_error", std::make_exception_ptr(std::runtime_error("réseau")), false},
        {"unknown", std::make_exception_ptr(7), false},
        {"ProgrammingError", std::make_exception_ptr(ProgrammingError("bug")), true},
        {"logic_error", std::make_exception_ptr(std::logic_error("bug")), true},
        {"out_of_range", std::make_exception_ptr(std::out_of_range("index")), true},
        {"bad_optional_access", std::make_exception_ptr(std::bad_optional_access()), true},
        {"bad_variant_access", std::make_exception_ptr(std::bad_variant_access()), true},
        {"bad_cast", std::make_exception_ptr(std::bad_cast()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(isProgrammingFault(c.error), c.fault);
        EXPECT_EQ(defaultRetryDelay(0, c.error).has_value(), !c.fault);
    }
}

TEST(RetryPolicy, LastingFailuresAreShownAtOnce) {
    // A file that is not a database stays one: no ten retries behind a spinner.
    Error lasting("Le fichier n'est pas une base de données");
    // Marking the error lasting removes the delay even at retry 0, while the same message unmarked
    // gets one.
    lasting.markLasting();
    EXPECT_FALSE(defaultRetryDelay(0, std::make_exception_ptr(lasting)));
    EXPECT_TRUE(defaultRetryDelay(0, std::make_exception_ptr(Error("Base verrouillée"))));
}

}  // namespace
}  // namespace tav::state
