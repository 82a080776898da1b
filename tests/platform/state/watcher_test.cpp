/*
 * Checks Watcher, which reads entries for a screen and calls its callback when any of them
 * changes. Changes are gathered and delivered as one refresh at the next event-loop turn
 * (test::processEvents), never during the change itself, and no refresh is sent when every watched
 * value recomputes equal. Each refresh watches its entries again, which keeps them watched. A
 * watcher stops with its QObject owner and may outlive its container.
 */
#include "fake_scheduler.h"
#include "platform/state/state.h"
#include "qt_printers.h"

#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

namespace tav::state {
namespace {

class CountNotifier : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<CountNotifier> countProvider;
// Both entries derive from countProvider, so one setCount can change the parity and the label at
// once.
const Provider<bool> isEvenProvider{[](Ref& ref) { return ref.watch(countProvider) % 2 == 0; }};
const AsyncProvider<QString> labelProvider{[](Ref& ref) { return QString::number(ref.watch(countProvider)); }};

std::shared_ptr<QPromise<int>> g_promise;
const AsyncProvider<int> remoteProvider{[](Ref&) {
    // A new promise per build is kept in g_promise, so the test can finish the future after the
    // read; the test resets it at the end.
    g_promise = std::make_shared<QPromise<int>>();
    g_promise->start();
    return g_promise->future();
}};

// A screen: shows what it watches, counts its refreshes.
struct Screen {
    // The constructor refreshes once, so refreshes starts at 1 before any change.
    explicit Screen(Container& c, QObject* owner = nullptr) : watch(c, owner, [this] { refresh(); }) { refresh(); }
    void refresh() {
        ++refreshes;
        // Refresh watches its entries again each time, taking their current values.
        even = watch.watch(isEvenProvider);
        label = watch.watch(labelProvider).valueOr("?");
    }
    Watcher watch;
    int refreshes = 0;
    bool even = false;
    QString label;
};

class Watching : public ::testing::Test {
protected:
    void setCount(int n) { c.notifier(countProvider).setState(n); }
    Container c;
};

TEST_F(Watching, SeveralChangesGiveOneRefreshAtTheNextTurn) {
    Screen screen(c);
    // Two state changes and an invalidation before the loop turns add up to one refresh, which
    // shows the final count 2.
    setCount(1);
    setCount(2);
    c.invalidate(labelProvider);
    EXPECT_EQ(screen.refreshes, 1) << "never synchronously";
    test::processEvents();
    EXPECT_EQ(screen.refreshes, 2);
    EXPECT_EQ(screen.label, "2");
    EXPECT_TRUE(screen.even);
    test::processEvents();
    EXPECT_EQ(screen.refreshes, 2);
}

TEST_F(Watching, NoRefreshWhenEverythingRecomputedEqual) {
    struct ParityScreen {
        explicit ParityScreen(Container& c) : watch(c, nullptr, [this] { ++refreshes; }) {
            watch.watch(isEvenProvider);
        }
        Watcher watch;
        int refreshes = 0;
    } screen(c);
    // From 0 to 2 the parity is still even, so nothing is refreshed; 3 changes it and gives one
    // refresh.
    setCount(2);
    test::processEvents();
    EXPECT_EQ(screen.refreshes, 0);
    setCount(3);
    test::processEvents();
    EXPECT_EQ(screen.refreshes, 1);
}

TEST_F(Watching, ALaterValueRefreshesWhenItArrives) {
    struct RemoteScreen {
        explicit RemoteScreen(Container& c) : watch(c, nullptr, [this] { refresh(); }) { refresh(); }
        void refresh() { shown = watch.watch(remoteProvider).display(); }
        Watcher watch;
        Phase shown = Phase::Error;
    } screen(c);
    EXPECT_EQ(screen.shown, Phase::Loading);
    // Completing the future makes the entry data and posts a refresh for the next turn.
    g_promise->addResult(5);
    g_promise->finish();
    test::processEvents();
    EXPECT_EQ(screen.shown, Phase::Data);
    g_promise.reset();
}

TEST_F(Watching, AWatcherDiesWithItsOwnerAndMayOutliveTheContainer) {
    auto* owner = new QObject;
    auto* screen = new Screen(c);
    // Not deleted here: deleting owner below is what has to stop it, and its callback fails the
    // test if it is ever called.
    auto* owned = new Watcher(c, owner, [] { FAIL() << "refreshed after its owner was deleted"; });
    owned->watch(countProvider);
    setCount(5);
    delete owner;
    test::processEvents();
    // The plain screen, which has no owner, still gets its refresh for the count 5.
    EXPECT_EQ(screen->refreshes, 2);

    auto container = std::make_unique<Container>();
    Screen late(*container);
    container->notifier(countProvider).setState(1);
    // The container is destroyed while a refresh is posted; late keeps its first refresh only and
    // is left intact.
    container.reset();
    test::processEvents();
    EXPECT_EQ(late.refreshes, 1);
    delete screen;
}

}  // namespace
}  // namespace tav::state
