/*
 * Checks how a Container retries an async provider that fails. The container is given a
 * FakeScheduler and a retry policy (the empty second member leaves the default delays); each
 * failure schedules a retry there, and a test runs them one at a time with runNext while the
 * scheduler records their delays. flakyProvider counts its attempts in g_attempts and throws
 * through g_throw while g_failuresLeft is not zero; SetUp resets all three before each test.
 */
#include "fake_scheduler.h"
#include "platform/error/error.h"
#include "platform/state/state.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tav::state {
namespace {

int g_attempts = 0;
int g_failuresLeft = 0;
std::function<void()> g_throw;

const AsyncProvider<QString> flakyProvider{[](Ref&) {
    ++g_attempts;
    // Starting from -1 the count goes -2, -3 and so on, never reaching 0 within a test, so the
    // provider keeps failing.
    if (g_failuresLeft != 0) {
        --g_failuresLeft;
        g_throw();
    }
    return QString("prêt");
}};

class Retry : public ::testing::Test {
protected:
    void SetUp() override {
        g_attempts = 0;
        g_failuresLeft = -1;  // fails for ever
        g_throw = [] { throw Error("Base de données verrouillée"); };
    }

    std::shared_ptr<test::FakeScheduler> scheduler = std::make_shared<test::FakeScheduler>();
    Container c{{scheduler, {}}};
};

TEST_F(Retry, TenRetriesWithGrowingDelaysThenAnError) {
    const auto& v = c.read(flakyProvider);
    // After the first failure the entry still shows Loading, with Retry as the reason, and carries
    // the failure.
    EXPECT_EQ(v.display(), Phase::Loading);
    EXPECT_EQ(v.loadingReason(), LoadingReason::Retry);
    ASSERT_NE(v.error(), nullptr) << "carries the failure while waiting";
    EXPECT_EQ(v.error()->message(), "Base de données verrouillée");

    // Each runNext runs one retry, which on failure schedules the next; the entry stays Loading
    // while a retry is pending. One first attempt plus ten retries makes 11.
    while (scheduler->runNext()) {
        if (scheduler->pending() != 0) {
            EXPECT_EQ(c.read(flakyProvider).display(), Phase::Loading);
        }
    }
    EXPECT_EQ(scheduler->delays, (std::vector<long long>{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400}));
    EXPECT_EQ(g_attempts, 11);
    EXPECT_EQ(c.read(flakyProvider).display(), Phase::Error);
}

TEST_F(Retry, ProgrammingFaultsFailAtOnce) {
    struct Case {
        const char* kind;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"ProgrammingError", [] { throw ProgrammingError("état impossible"); }},
        {"logic_error", [] { throw std::logic_error("état impossible"); }},
        {"out_of_range", [] { throw std::out_of_range("index"); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        g_attempts = 0;
        g_throw = k.raise;
        // A fresh container on the shared scheduler; pending() being 0 shows that no retry was
        // scheduled for the fault.
        Container fresh{{scheduler, {}}};
        EXPECT_EQ(fresh.read(flakyProvider).display(), Phase::Error);
        EXPECT_EQ(g_attempts, 1);
        EXPECT_EQ(scheduler->pending(), 0u);
    }
}

TEST_F(Retry, SucceedsOnALaterAttempt) {
    // Two failures then success: attempts 1 and 2 schedule retries at 200 and 400, the third
    // succeeds and nothing more is scheduled.
    g_failuresLeft = 2;
    c.read(flakyProvider);
    ASSERT_TRUE(scheduler->runNext());
    ASSERT_TRUE(scheduler->runNext());
    EXPECT_FALSE(scheduler->runNext());
    const auto& v = c.read(flakyProvider);
    EXPECT_TRUE(v.isData());
    EXPECT_EQ(v.value(), "prêt");
    EXPECT_EQ(v.error(), nullptr);
    EXPECT_EQ(scheduler->delays, (std::vector<long long>{200, 400}));
}

TEST_F(Retry, AnInvalidationStartsAFreshRoundAndDropsThePendingRetry) {
    c.read(flakyProvider);
    scheduler->runNext();
    scheduler->runNext();
    EXPECT_EQ(g_attempts, 3);

    // Three attempts leave one retry pending. The invalidation and read make attempt 4 at once and
    // schedule a new 200 ms retry, so two are queued, and the older one does nothing when it runs.
    c.invalidate(flakyProvider);
    c.read(flakyProvider);
    EXPECT_EQ(g_attempts, 4);
    EXPECT_EQ(scheduler->delays.back(), 200) << "the count starts again";
    ASSERT_EQ(scheduler->pending(), 2u);
    scheduler->runNext();  // the superseded retry
    EXPECT_EQ(g_attempts, 4);
    scheduler->runNext();
    EXPECT_EQ(g_attempts, 5);
}

TEST_F(Retry, TheRetryPolicyCanBeReplaced) {
    // A policy that never gives a delay makes the first failure final, with nothing scheduled.
    Container noRetry{{scheduler, [](int, const std::exception_ptr&) { return std::nullopt; }}};
    EXPECT_EQ(noRetry.read(flakyProvider).display(), Phase::Error);
    EXPECT_EQ(scheduler->pending(), 0u);
}

TEST_F(Retry, APendingRetryDiesWithTheContainer) {
    {
        Container shortLived{{scheduler, {}}};
        shortLived.read(flakyProvider);
    }
    EXPECT_EQ(g_attempts, 1);
    // The retry outlives the container in the scheduler and still runs, but it no longer calls the
    // provider.
    EXPECT_TRUE(scheduler->runNext());
    EXPECT_EQ(g_attempts, 1);
}

}  // namespace
}  // namespace tav::state
