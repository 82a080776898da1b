/*
 * Tests ConnectivityService with a fake link, a fake host lookup and hand-fired timers, so the
 * test itself answers or times out every probe. The fixture builds one service that probes
 * "probe.test" and records each status it emits, while the table test builds a fresh service for
 * each case. They check how the link and the lookup decide the status, when link changes start
 * being followed, that an unchanged result emits nothing, how late or overlapping answers resolve,
 * and what dispose or destruction stops.
 */
#include "core/services/connectivity_service.h"
#include "connectivity_fakes.h"
#include "core/app_settings.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::test;
using namespace std::chrono_literals;

namespace {

class ConnectivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto link = std::make_unique<FakeLink>();
        auto lookup = std::make_unique<FakeLookup>();
        // The raw link pointer and the shared request list are kept before ownership moves into
        // the service, so the test can still flip the link and answer look-ups afterwards.
        m_link = link.get();
        m_requests = lookup->requests;
        m_service = std::make_unique<ConnectivityService>(
            ConnectivityService::Sources{std::move(link), std::move(lookup), m_clock.factory(), "probe.test"});
        // Every emitted status is appended in order, so tests can check both what was emitted and
        // that nothing was.
        QObject::connect(m_service.get(), &ConnectivityService::statusChanged,
                         [this](NetworkStatus s) { m_emitted.push_back(s); });
    }

    FakeLookup::Request& lastRequest() { return m_requests->back(); }
    void answer(bool found) { lastRequest().done(found); }

    FakeClock m_clock;
    FakeLink* m_link = nullptr;
    std::shared_ptr<std::vector<FakeLookup::Request>> m_requests;
    std::unique_ptr<ConnectivityService> m_service;
    std::vector<NetworkStatus> m_emitted;
};

}  // namespace

TEST(NetworkStatusText, NamesTheValue) {
    EXPECT_EQ(toString(NetworkStatus::online), "NetworkStatus.online");
    EXPECT_EQ(toString(NetworkStatus::limited), "NetworkStatus.limited");
    EXPECT_EQ(toString(NetworkStatus::offline), "NetworkStatus.offline");
}

TEST(ConnectivityDecision, LinkAndProbeGiveTheStatus) {
    // With none the link is down and no look-up is expected. With throws the lookup's lookup()
    // raises an exception.
    enum class Probe { none, found, notFound, timeout, throws };
    struct Case {
        const char* what;
        bool link;
        Probe probe;
        NetworkStatus status;
    };
    const Case cases[] = {
        {"no network", false, Probe::none, NetworkStatus::offline},
        {"address found", true, Probe::found, NetworkStatus::online},
        {"no address", true, Probe::notFound, NetworkStatus::limited},
        {"no answer within 4 s", true, Probe::timeout, NetworkStatus::limited},
        {"resolver fails", true, Probe::throws, NetworkStatus::limited},
    };
    class ThrowingLookup final : public HostLookup {
    public:
        int lookup(const QString&, std::function<void(bool)>) override { throw std::runtime_error("resolver"); }
        void abort(int) override {}
    };
    for (const Case& c : cases) {
        FakeClock clock;
        auto link = std::make_unique<FakeLink>();
        link->up = c.link;
        std::unique_ptr<HostLookup> lookup;
        std::shared_ptr<std::vector<FakeLookup::Request>> requests;
        if (c.probe == Probe::throws) {
            lookup = std::make_unique<ThrowingLookup>();
        } else {
            auto fake = std::make_unique<FakeLookup>();
            requests = fake->requests;
            lookup = std::move(fake);
        }
        ConnectivityService service({std::move(link), std::move(lookup), clock.factory(), "probe.test"});
        const QFuture<NetworkStatus> result = service.check();
        if (c.probe == Probe::none) {
            EXPECT_TRUE(requests->empty()) << c.what;
        } else if (c.probe == Probe::found || c.probe == Probe::notFound) {
            ASSERT_EQ(requests->size(), 1u) << c.what;
            EXPECT_EQ(requests->front().host, "probe.test");
            EXPECT_FALSE(result.isFinished()) << c.what;
            requests->front().done(c.probe == Probe::found);
        } else if (c.probe == Probe::timeout) {
            // Exactly one timeout timer runs while the look-up is pending, and firing it aborts
            // the request and settles the check.
            EXPECT_EQ(clock.activeCount(ConnectivityService::kLookupTimeout), 1);
            clock.fire(ConnectivityService::kLookupTimeout);
            EXPECT_TRUE(requests->front().aborted);
        }
        // Every case ends with a finished future, including throws, where the resolver's exception
        // gives limited instead of escaping check().
        ASSERT_TRUE(result.isFinished()) << c.what;
        EXPECT_EQ(result.result(), c.status) << c.what;
        EXPECT_EQ(service.status(), c.status) << c.what;
    }
}

// Before start() the status is offline and the link has not been asked. With the link down,
// start() finishes at once and emits nothing because the status is already offline, but it still
// arms the periodic check.
TEST_F(ConnectivityTest, OfflineAtStartEmitsNothingThenFollowsChanges) {
    EXPECT_EQ(m_service->status(), NetworkStatus::offline);
    EXPECT_EQ(m_link->asked, 0);
    const QFuture<void> started = m_service->start();
    EXPECT_TRUE(started.isFinished());
    EXPECT_TRUE(m_emitted.empty());
    EXPECT_EQ(m_clock.activeCount(ConnectivityService::kCheckInterval), 1);

    m_link->change(true);
    ASSERT_EQ(m_requests->size(), 1u);
    answer(false);
    EXPECT_EQ(m_emitted, std::vector{NetworkStatus::limited});

    // The Internet comes back: the next tick sees it.
    m_clock.fire(ConnectivityService::kCheckInterval);
    ASSERT_EQ(m_requests->size(), 2u);
    answer(true);
    EXPECT_EQ(m_emitted, (std::vector{NetworkStatus::limited, NetworkStatus::online}));

    // Same result again: nothing more on the stream.
    m_clock.fire(ConnectivityService::kCheckInterval);
    // A tick and a link change each re-check, and both are answered online again, so neither one
    // emits.
    answer(true);
    m_link->change(true);
    answer(true);
    EXPECT_EQ(m_emitted.size(), 2u);

    // Losing the link emits offline without any answer being needed, and the periodic timer is not
    // duplicated.
    m_link->change(false);
    EXPECT_EQ(m_emitted.back(), NetworkStatus::offline);
    EXPECT_EQ(m_clock.activeCount(ConnectivityService::kCheckInterval), 1);  // still one periodic timer
}

// With the link up, start() waits for the first check's answer. Until then there is no periodic
// timer and link changes are not followed.
TEST_F(ConnectivityTest, FollowsChangesOnlyAfterTheFirstCheck) {
    m_link->up = true;
    const QFuture<void> started = m_service->start();
    EXPECT_FALSE(started.isFinished());
    EXPECT_EQ(m_clock.activeCount(ConnectivityService::kCheckInterval), 0);
    m_link->change(true);
    EXPECT_EQ(m_requests->size(), 1u);  // not subscribed yet

    // This answer finishes start(), emits the first status, arms the periodic timer and subscribes
    // to link changes.
    answer(true);
    EXPECT_TRUE(started.isFinished());
    EXPECT_EQ(m_emitted, std::vector{NetworkStatus::online});
    EXPECT_EQ(m_clock.activeCount(ConnectivityService::kCheckInterval), 1);
    m_link->change(true);
    EXPECT_EQ(m_requests->size(), 2u);
}

// check() resolves with offline at once even though nothing is emitted, because the status did not
// change.
TEST_F(ConnectivityTest, CheckReturnsTheStatusEvenWhenUnchanged) {
    m_service->start();
    const QFuture<NetworkStatus> result = m_service->check();
    ASSERT_TRUE(result.isFinished());
    EXPECT_EQ(result.result(), NetworkStatus::offline);
    EXPECT_TRUE(m_emitted.empty());
}

// Once the timeout has settled the check as limited, the aborted look-up's later answer is dropped
// and does not change the status.
TEST_F(ConnectivityTest, LateAnswerAfterTheTimeoutIsIgnored) {
    m_link->up = true;
    const QFuture<NetworkStatus> result = m_service->check();
    m_clock.fire(ConnectivityService::kLookupTimeout);
    ASSERT_TRUE(result.isFinished());
    EXPECT_EQ(result.result(), NetworkStatus::limited);
    answer(true);  // five seconds later, say
    EXPECT_EQ(m_service->status(), NetworkStatus::limited);
    EXPECT_EQ(m_emitted, std::vector{NetworkStatus::limited});
}

// Each future gets its own probe's result, but the status follows whichever answer came last. Here
// that is limited, although the second future holds online.
TEST_F(ConnectivityTest, OverlappingChecksLastToCompleteWins) {
    m_link->up = true;
    const QFuture<NetworkStatus> first = m_service->check();
    const QFuture<NetworkStatus> second = m_service->check();
    ASSERT_EQ(m_requests->size(), 2u);
    (*m_requests)[1].done(true);
    (*m_requests)[0].done(false);
    EXPECT_EQ(second.result(), NetworkStatus::online);
    EXPECT_EQ(first.result(), NetworkStatus::limited);
    EXPECT_EQ(m_service->status(), NetworkStatus::limited);
    EXPECT_EQ(m_emitted, (std::vector{NetworkStatus::online, NetworkStatus::limited}));
    // The answered probes' timeouts are gone: firing them changes nothing.
    m_clock.fire(ConnectivityService::kLookupTimeout);
    EXPECT_EQ(m_emitted.size(), 2u);
}

// After dispose() a pending check still completes with its answer but emits nothing. The periodic
// timer is gone, and link changes no longer start look-ups.
TEST_F(ConnectivityTest, DisposeStopsEverythingAndRunningChecksEmitNothing) {
    m_service->start();
    m_link->up = true;
    const QFuture<NetworkStatus> pending = m_service->check();
    m_service->dispose();
    EXPECT_EQ(m_clock.activeCount(ConnectivityService::kCheckInterval), 0);

    answer(true);
    ASSERT_TRUE(pending.isFinished());
    EXPECT_EQ(pending.result(), NetworkStatus::online);
    EXPECT_TRUE(m_emitted.empty());

    const size_t asked = m_requests->size();
    m_link->change(true);
    EXPECT_EQ(m_requests->size(), asked);
}

// Destroying the service while a look-up is running aborts that look-up.
TEST_F(ConnectivityTest, DestroyedWhileALookupRuns) {
    m_link->up = true;
    m_service->check();
    m_service.reset();
    EXPECT_TRUE(lastRequest().aborted);
}

// The system sources probe the host named in settings, which must not be empty.
TEST(ConnectivitySettings, ProbesTheConfiguredHost) {
    EXPECT_STRNE(settings::kProbeHost, "");
    const auto sources = ConnectivityService::Sources::system();
    EXPECT_EQ(sources.probeHost, QString::fromLatin1(settings::kProbeHost));
}
