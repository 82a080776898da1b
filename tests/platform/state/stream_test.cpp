/*
 * Checks stream providers. The setup function receives a StreamSink and stores it in g_sinks, so a
 * test can push events or failures later, and the latest event becomes the entry's data. A failure
 * shows as an error while the last value stays readable, and a setup that runs again because a
 * watched entry changed closes the previous sink. Sinks that outlive their container drop whatever
 * is pushed into them.
 */
#include "platform/error/error.h"
#include "platform/state/state.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tav::state {
namespace {

std::vector<StreamSink<int>> g_sinks;  // one per setup: the source keeps it to send events

class SourceNotifier : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
};
const NotifierProvider<SourceNotifier> sourceProvider;

const StreamProvider<int> statusProvider{[](Ref& ref, StreamSink<int> sink) {
    ref.watch(sourceProvider);
    g_sinks.push_back(sink);
}};
// valueOr(0) treats a stream without a value yet as offline; after a failure the last pushed value
// still decides.
const Provider<bool> isOnlineProvider{[](Ref& ref) { return ref.watch(statusProvider).valueOr(0) == 1; }};

class Streams : public ::testing::Test {
protected:
    // Cleared before and after each test, so indices 0 and 1 always refer to this test's setups.
    void SetUp() override { g_sinks.clear(); }
    void TearDown() override { g_sinks.clear(); }
    Container c;
};

TEST_F(Streams, LatestEventAsDataAndErrorsKeepThePreviousValue) {
    EXPECT_EQ(c.read(statusProvider).display(), Phase::Loading);
    EXPECT_FALSE(c.read(isOnlineProvider));

    g_sinks.at(0).push(1);
    EXPECT_EQ(c.read(statusProvider).value(), 1);
    EXPECT_TRUE(c.read(isOnlineProvider));

    g_sinks.at(0).fail(Error("Service réseau arrêté"));
    const auto& v = c.read(statusProvider);
    EXPECT_EQ(v.display(), Phase::Error);
    EXPECT_EQ(v.error()->message(), "Service réseau arrêté");
    EXPECT_TRUE(c.read(isOnlineProvider)) << "the earlier status still counts";

    g_sinks.at(0).push(2);
    EXPECT_FALSE(c.read(isOnlineProvider));
}

TEST_F(Streams, ASetupAgainClosesTheOldSink) {
    c.read(statusProvider);
    // Changing the watched source makes the next read run setup again, which appends a second
    // sink.
    c.notifier(sourceProvider).setState(1);
    c.read(statusProvider);
    ASSERT_EQ(g_sinks.size(), 2u);
    EXPECT_FALSE(g_sinks[0].isOpen());
    g_sinks[0].push(1);
    // The push on the closed first sink is ignored, and the new setup has had no event yet, so
    // there is no value.
    EXPECT_FALSE(c.read(statusProvider).hasValue());
    g_sinks[1].push(1);
    EXPECT_EQ(c.read(statusProvider).value(), 1);
}

TEST_F(Streams, EventsAfterTheContainerIsGoneAreDropped) {
    {
        Container shortLived;
        shortLived.read(statusProvider);
    }
    EXPECT_FALSE(g_sinks.at(0).isOpen());
    g_sinks.at(0).push(1);  // no crash, nobody to tell
}

TEST_F(Streams, AnEventSentDuringSetupIsTheFirstValue) {
    // A push made during setup, before the read returns, is already the data the read gives back.
    static const StreamProvider<QString> greeting{[](Ref&, StreamSink<QString> sink) { sink.push("bonjour"); }};
    EXPECT_EQ(c.read(greeting).value(), "bonjour");
}

}  // namespace
}  // namespace tav::state
