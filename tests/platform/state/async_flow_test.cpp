/*
 * Tests AsyncProvider results through a Container fed by QPromise futures that the test settles by
 * hand, with a FakeScheduler that runs retries only on demand. Each computation of laterProvider
 * pushes a new promise, so index N in g_promises is the N-th computation. fulfil and reject settle
 * that promise, then process events so the container sees the result. The tests check what is
 * displayed during a refresh versus a reload, that superseded results are dropped, how awaiting
 * behaves, blocking on futures from other threads, and that retries run out.
 */
#include "fake_scheduler.h"
#include "platform/error/error.h"
#include "platform/state/state.h"
#include "qt_printers.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace tav::state {
namespace {

// Each computation of laterProvider hands out a promise that the test fulfils.
std::vector<std::shared_ptr<QPromise<int>>> g_promises;

class InputNotifier : public Notifier<int> {
public:
    // The input starts at 0. setState changes it and makes every watcher reload.
    int build(Ref&) override { return 0; }
};
const NotifierProvider<InputNotifier> inputProvider;

// Watches the input, so a state change starts a new computation with a new promise.
const AsyncProvider<int> laterProvider{[](Ref& ref) {
    ref.watch(inputProvider);
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    g_promises.push_back(promise);
    return promise->future();
}};
// Only computes once laterProvider has settled, adding one to its value.
const AsyncProvider<int> plusOneProvider{[](Ref& ref) { return ref.await(laterProvider) + 1; }};

// Fulfilled by a thread of its own once the test lets it, as a read on a worker is.
std::shared_future<void> g_released;
// The thread captures g_released as it was at computation time and waits on it before giving input
// + 100. Marking the future with onOtherThread is what lets a read wait for it.
const AsyncProvider<int> otherThreadProvider{[](Ref& ref) {
    const int input = ref.watch(inputProvider);
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    std::thread([promise, input, released = g_released] {
        released.wait();
        promise->addResult(input + 100);
        promise->finish();
    }).detach();
    return AsyncResult<int>::onOtherThread(promise->future());
}};
const AsyncProvider<int> otherThreadPlusOneProvider{[](Ref& ref) { return ref.await(otherThreadProvider) + 1; }};

// The finished future reaches the container through queued events, so processEvents is needed
// before reading.
void fulfil(std::size_t index, int value) {
    g_promises.at(index)->addResult(value);
    g_promises.at(index)->finish();
    test::processEvents();
}

void reject(std::size_t index, const Error& error) {
    g_promises.at(index)->setException(std::make_exception_ptr(error));
    g_promises.at(index)->finish();
    test::processEvents();
}

class AsyncFlow : public ::testing::Test {
protected:
    void SetUp() override { g_promises.clear(); }
    void TearDown() override { g_promises.clear(); }

    std::shared_ptr<test::FakeScheduler> scheduler = std::make_shared<test::FakeScheduler>();
    // With the fake scheduler, a retry runs only when runNext is called.
    Container c{{scheduler, {}}};
};

TEST_F(AsyncFlow, PreviousValueStaysAfterExplicitInvalidationButNotAfterAnInputChange) {
    EXPECT_EQ(c.read(laterProvider).display(), Phase::Loading);
    EXPECT_EQ(c.read(laterProvider).loadingReason(), LoadingReason::FirstLoad);
    fulfil(0, 1);
    EXPECT_EQ(c.read(laterProvider).value(), 1);

    // An invalidation is a Refresh: the entry is loading but still shows Data with value 1.
    c.invalidate(laterProvider);
    const auto& refreshing = c.read(laterProvider);
    EXPECT_TRUE(refreshing.isLoading());
    EXPECT_EQ(refreshing.display(), Phase::Data);
    EXPECT_EQ(refreshing.value(), 1);
    fulfil(1, 2);
    EXPECT_TRUE(c.read(laterProvider).isData());
    EXPECT_EQ(c.read(laterProvider).value(), 2);

    // An input change is a Reload: the display is Loading, though value 2 stays readable.
    c.notifier(inputProvider).setState(1);
    const auto& reloading = c.read(laterProvider);
    EXPECT_EQ(reloading.loadingReason(), LoadingReason::Reload);
    EXPECT_EQ(reloading.display(), Phase::Loading);
    EXPECT_EQ(reloading.value(), 2) << "still readable";
    fulfil(2, 3);
    EXPECT_EQ(c.read(laterProvider).value(), 3);
}

TEST_F(AsyncFlow, PreviousErrorStaysAfterExplicitInvalidation) {
    c.overrideWith(laterProvider, [](Ref&) -> AsyncResult<int> {
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        g_promises.push_back(promise);
        return promise->future();
    });
    c.read(laterProvider);
    reject(0, Error("Calcul impossible"));
    // The first failure schedules exactly one retry, and the display shows Loading meanwhile.
    ASSERT_EQ(scheduler->pending(), 1u);
    EXPECT_EQ(c.read(laterProvider).display(), Phase::Loading) << "retry pending";
    scheduler->delays.clear();
    // After the first failure and ten failed retries, the entry settles on the error.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(scheduler->runNext());
        reject(attempt, Error("Calcul impossible"));
    }
    ASSERT_TRUE(c.read(laterProvider).isError());

    c.invalidate(laterProvider);
    const auto& refreshing = c.read(laterProvider);
    EXPECT_TRUE(refreshing.isLoading());
    EXPECT_EQ(refreshing.display(), Phase::Error);
    EXPECT_EQ(refreshing.error()->message(), "Calcul impossible");
    // Index 11 is the computation that the invalidation started.
    fulfil(11, 4);
    EXPECT_EQ(c.read(laterProvider).display(), Phase::Data);
}

TEST_F(AsyncFlow, AResultOfASupersededComputationIsDropped) {
    c.read(laterProvider);
    c.invalidate(laterProvider);
    // A second computation now exists. The first one's promise, index 0, is superseded.
    c.read(laterProvider);
    // Its value 10 is ignored, and the entry still waits for index 1.
    fulfil(0, 10);
    EXPECT_TRUE(c.read(laterProvider).isLoading());
    fulfil(1, 11);
    EXPECT_EQ(c.read(laterProvider).value(), 11);
}

TEST_F(AsyncFlow, AwaitingWaitsForTheDependencyToSettle) {
    EXPECT_TRUE(c.read(plusOneProvider).isLoading());
    fulfil(0, 41);
    EXPECT_EQ(c.read(plusOneProvider).value(), 42);

    // Explicitly refreshed while awaiting: it keeps showing its previous value until it has a new one.
    c.invalidate(plusOneProvider);
    c.invalidate(laterProvider);
    EXPECT_EQ(c.read(plusOneProvider).display(), Phase::Data);
    fulfil(1, 9);
    EXPECT_EQ(c.read(plusOneProvider).value(), 10);
}

TEST_F(AsyncFlow, AReadWaitsForWorkOfAnotherThreadWhereAWatcherNeverWaits) {
    std::promise<void> release;
    g_released = release.get_future().share();
    {
        // The watcher gets the loading state at once without blocking, and is destroyed before the
        // release.
        Watcher watcher(c, nullptr, [] {});
        EXPECT_TRUE(watcher.watch(otherThreadPlusOneProvider).isLoading());
    }
    release.set_value();
    // The entry awaited is waited for too, then this one computed from it.
    EXPECT_EQ(c.read(otherThreadPlusOneProvider).value(), 101);
    c.notifier(inputProvider).setState(1);
    // g_released is already set, so the recomputation's thread finishes at once and the read waits
    // for 1 + 100.
    EXPECT_EQ(c.read(otherThreadProvider).value(), 101);
    // A future this thread's own events fulfil is never waited for: the read gives the loading state.
    EXPECT_TRUE(c.read(laterProvider).isLoading());
}

TEST_F(AsyncFlow, ADependencyFailureIsFinalAndNotRetried) {
    c.read(plusOneProvider);
    reject(0, Error("Base verrouillée"));
    // Only laterProvider retries. plusOneProvider waits on it without scheduling its own retry.
    EXPECT_EQ(scheduler->pending(), 1u) << "only the failing entry retries";
    EXPECT_EQ(c.read(plusOneProvider).display(), Phase::Loading) << "awaits the pending retry";
    for (int attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(scheduler->runNext());
        reject(attempt, Error("Base verrouillée"));
    }
    // Once retries run out, nothing is left pending and the error passes straight to the
    // dependent.
    EXPECT_EQ(scheduler->pending(), 0u);
    const auto& v = c.read(plusOneProvider);
    ASSERT_TRUE(v.isError());
    EXPECT_EQ(v.error()->message(), "Base verrouillée");
    EXPECT_EQ(scheduler->pending(), 0u);
}

}  // namespace
}  // namespace tav::state
