/*
 * Tests how a Container recomputes providers. Entries rebuild lazily, only when read after a
 * change. An equal recomputed value stops the cascade. Dependencies are those the last computation
 * touched. Failures and cycles turn into errors. recomputeWith follows another entry's
 * invalidations whatever its value. g_builds counts the builds under each label so each test can
 * check exactly what ran.
 */
#include "platform/state/state.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <map>

namespace tav::state {
namespace {

// Counts builds per label. Family instances get a label with their argument, such as "scaled2".
std::map<QString, int> g_builds;

class BaseNotifier : public Notifier<int> {
public:
    // The base starts at 1.
    int build(Ref&) override { return 1; }
};
const NotifierProvider<BaseNotifier> baseProvider;

// Plain: only the parity of the base, so that many base changes leave it equal.
const Provider<int> parityProvider{[](Ref& ref) {
    ++g_builds["parity"];
    return ref.watch(baseProvider) % 2;
}};
const AsyncProvider<QString> parityTextProvider{[](Ref& ref) {
    ++g_builds["parityText"];
    return QString(ref.watch(parityProvider) ? "impair" : "pair");
}};
// One entry per factor, each watching the base.
const AsyncFamily<int, int> scaledProvider{[](Ref& ref, const int& factor) {
    ++g_builds[QString("scaled%1").arg(factor)];
    return ref.watch(baseProvider) * factor;
}};
// Diamond: both inputs follow the base.
const AsyncProvider<int> totalProvider{[](Ref& ref) {
    ++g_builds["total"];
    return ref.await(scaledProvider(2)) + ref.await(scaledProvider(3));
}};

class Invalidation : public ::testing::Test {
protected:
    void SetUp() override { g_builds.clear(); }
    void setBase(int n) { c.notifier(baseProvider).setState(n); }
    Container c;
};

TEST_F(Invalidation, DependentsRecomputeByThemselvesOncePerChange) {
    EXPECT_EQ(c.read(totalProvider).value(), 5);
    setBase(2);
    setBase(3);
    EXPECT_EQ(g_builds["total"], 1) << "nothing recomputes until read";
    EXPECT_EQ(c.read(totalProvider).value(), 15);
    EXPECT_EQ(g_builds["total"], 2);
    // Each scaled instance rebuilt once, despite the two base changes.
    EXPECT_EQ(g_builds["scaled2"], 2);
    EXPECT_EQ(g_builds["scaled3"], 2);
}

TEST_F(Invalidation, AnEqualRecomputedValueStopsTheCascade) {
    EXPECT_EQ(c.read(parityTextProvider).value(), "impair");
    // 1 and 3 have the same parity, so parity recomputes to an equal 1 and parityText is not
    // rebuilt.
    setBase(3);
    EXPECT_EQ(c.read(parityTextProvider).value(), "impair");
    EXPECT_EQ(g_builds["parity"], 2);
    EXPECT_EQ(g_builds["parityText"], 1);
    setBase(4);
    EXPECT_EQ(c.read(parityTextProvider).value(), "pair");
    EXPECT_EQ(g_builds["parityText"], 2);
}

TEST_F(Invalidation, InvalidatingOneEntryRecomputesItAndWhatWatchesIt) {
    c.read(totalProvider);
    c.invalidate(scaledProvider(2));
    // scaled(2) rebuilt to the same 2, so the total stays 5.
    EXPECT_EQ(c.read(totalProvider).value(), 5);
    EXPECT_EQ(g_builds["scaled2"], 2);
    EXPECT_EQ(g_builds["scaled3"], 1);
    // scaled(2) came back equal: its dependent had no reason to recompute.
    EXPECT_EQ(g_builds["total"], 1);

    c.invalidate(baseProvider);  // a notifier rebuilds its state
    setBase(7);
    c.invalidate(baseProvider);
    // The second invalidation rebuilds the notifier, so the base is 1 again. scaled gives equal
    // values, and total is not rebuilt.
    EXPECT_EQ(c.read(totalProvider).value(), 5);
    EXPECT_EQ(g_builds["total"], 1);
}

TEST_F(Invalidation, DependenciesFollowTheLastComputation) {
    static int s_switch = 0;
    static const Provider<int> left{[](Ref&) { return 10; }};
    static const Provider<int> right{[](Ref& ref) { return ref.watch(baseProvider) * 100; }};
    static const Provider<int> chosen{[](Ref& ref) {
        ++g_builds["chosen"];
        return s_switch ? ref.watch(right) : ref.watch(left);
    }};
    // chosen watches left only.
    EXPECT_EQ(c.read(chosen), 10);
    setBase(2);
    // A base change therefore does not rebuild it.
    EXPECT_EQ(c.read(chosen), 10);
    EXPECT_EQ(g_builds["chosen"], 1) << "does not watch the base";

    s_switch = 1;
    // s_switch is not watched, so an explicit invalidation is needed. The recomputation then
    // watches right, and base 2 gives 200.
    c.invalidate(chosen);
    EXPECT_EQ(c.read(chosen), 200);
    setBase(3);
    EXPECT_EQ(c.read(chosen), 300);
    // Restores the static for later tests.
    s_switch = 0;
}

TEST_F(Invalidation, PlainFailuresReachReadersAndDependents) {
    static const Provider<int> broken{[](Ref&) -> int { throw Error("Fichier de réglages illisible"); }};
    static const AsyncProvider<int> user{[](Ref& ref) { return ref.watch(broken) + 1; }};
    // A plain provider's exception reaches the reader as a throw.
    EXPECT_THROW(c.read(broken), Error);
    const auto& v = c.read(user);
    // The async dependent becomes an error without any retry.
    ASSERT_TRUE(v.isError()) << "a dependency's failure is final at once";
    EXPECT_EQ(v.error()->message(), "Fichier de réglages illisible");
}

// Set in the test, so cycleA and cycleB await each other.
const AsyncProvider<int>* g_cycleOther = nullptr;
const AsyncProvider<int> cycleA{[](Ref& ref) { return ref.await(*g_cycleOther) + 1; }};
const AsyncProvider<int> cycleB{[](Ref& ref) { return ref.await(cycleA) + 1; }};

TEST_F(Invalidation, ACycleIsReportedAsAProgrammingFault) {
    g_cycleOther = &cycleB;
    const auto& v = c.read(cycleB);
    ASSERT_TRUE(v.isError());
    EXPECT_TRUE(isProgrammingFault(v.error()->exception()));
    EXPECT_TRUE(c.read(cycleA).isError());
}

// Recomputed with an entry: follows its invalidations, not its value.
const AsyncProvider<int> listProvider{[](Ref& ref) {
    ++g_builds["list"];
    // Returns an equal 0 on every recomputation, so only following can rebuild its followers.
    return ref.watch(baseProvider) * 0;  // always 0: an invalidation brings back an equal value
}};
const AsyncFamily<QString, int> rowProvider{[](Ref&, const QString&) {
    ++g_builds["row"];
    return 7;
}};
const AsyncProvider<int> followerProvider{[](Ref& ref) {
    ++g_builds["follower"];
    ref.recomputeWith(listProvider);
    // Without an argument, the call follows every instance of the family.
    ref.recomputeWith(rowProvider);  // any instance
    return 1;
}};
const AsyncFamily<int, int> followerOfOneRow{[](Ref& ref, const int&) {
    ++g_builds["followerOfOne"];
    ref.recomputeWith(rowProvider(QStringLiteral("a")));
    return 1;
}};
const AsyncProvider<int> watcherOfFollower{[](Ref& ref) {
    ++g_builds["watcherOfFollower"];
    return ref.await(followerProvider) + 1;
}};

TEST_F(Invalidation, RecomputedWithAnEntryFollowsItsInvalidationsEvenToAnEqualValue) {
    EXPECT_EQ(c.read(watcherOfFollower).value(), 2);
    EXPECT_EQ(g_builds["list"], 0) << "following does not compute the followed entry";

    c.invalidate(listProvider);
    EXPECT_EQ(g_builds["follower"], 1) << "nothing recomputes until read";
    c.read(watcherOfFollower);
    EXPECT_EQ(g_builds["follower"], 2);
    EXPECT_EQ(g_builds["watcherOfFollower"], 1) << "the follower came back equal: its watcher stays";

    // The followed entry's own inputs changing is not an invalidation of it.
    EXPECT_EQ(c.read(listProvider).value(), 0);
    // Rebuilding the list because its base changed does not count as invalidating it, so the
    // follower stays.
    setBase(5);
    c.read(listProvider);
    c.read(watcherOfFollower);
    EXPECT_EQ(g_builds["follower"], 2);

    c.invalidate(listProvider);
    c.invalidate(listProvider);
    c.read(watcherOfFollower);
    EXPECT_EQ(g_builds["follower"], 3) << "once however many invalidations came";
}

TEST_F(Invalidation, RecomputedWithAFamilyFollowsEachOfItsInstances) {
    c.read(followerProvider);
    c.read(followerOfOneRow(1));
    // The family-wide follower rebuilds even for an instance nobody computed. The one-instance
    // follower does not.
    c.invalidate(rowProvider(QStringLiteral("jamais lue")));  // an instance never used
    c.read(followerProvider);
    c.read(followerOfOneRow(1));
    EXPECT_EQ(g_builds["follower"], 2);
    EXPECT_EQ(g_builds["followerOfOne"], 1) << "follows instance \"a\" only";

    c.invalidate(rowProvider(QStringLiteral("a")));
    c.read(followerProvider);
    c.read(followerOfOneRow(1));
    EXPECT_EQ(g_builds["follower"], 3);
    EXPECT_EQ(g_builds["followerOfOne"], 2);

    c.invalidate(rowProvider);  // the whole family
    c.read(followerProvider);
    c.read(followerOfOneRow(1));
    EXPECT_EQ(g_builds["follower"], 4);
    EXPECT_EQ(g_builds["followerOfOne"], 3);
    // Following never computes the followed family.
    EXPECT_EQ(g_builds["row"], 0);
}

TEST_F(Invalidation, AFollowerStopsFollowingWhatItsLastComputationDidNotFollow) {
    // Static so the provider's lambda can read it. It is reset at the end.
    static bool s_follow = true;
    static const AsyncProvider<int> sometimes{[](Ref& ref) {
        ++g_builds["sometimes"];
        if (s_follow) ref.recomputeWith(listProvider);
        return 1;
    }};
    c.read(sometimes);
    s_follow = false;
    c.invalidate(listProvider);
    c.read(sometimes);
    EXPECT_EQ(g_builds["sometimes"], 2);
    c.invalidate(listProvider);
    c.read(sometimes);
    EXPECT_EQ(g_builds["sometimes"], 2) << "no longer follows the list";
    s_follow = true;
}

// Set in the test, so followA and followB follow each other.
const AsyncProvider<int>* g_followOther = nullptr;
const AsyncProvider<int> followA{[](Ref& ref) {
    ++g_builds["followA"];
    ref.recomputeWith(*g_followOther);
    return 1;
}};
const AsyncProvider<int> followB{[](Ref& ref) {
    ++g_builds["followB"];
    ref.recomputeWith(followA);
    return 2;
}};

TEST_F(Invalidation, FollowersInACircleAreEachInvalidatedOnce) {
    g_followOther = &followB;
    c.read(followA);
    c.read(followB);
    // The invalidation reaches followB and comes back to followA. Each is still rebuilt only once,
    // and the cycle does not loop.
    c.invalidate(followA);
    c.read(followA);
    c.read(followB);
    EXPECT_EQ(g_builds["followA"], 2);
    EXPECT_EQ(g_builds["followB"], 2);
}

}  // namespace
}  // namespace tav::state
