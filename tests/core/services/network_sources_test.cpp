/*
 * Tests the pure decisions behind the system network link and the host lookup. Reachability values
 * and interface lists decide whether there is a network. A resolver answer counts only when it has
 * no error and its first address is not null.
 */
#include "core/services/host_lookup.h"
#include "core/services/network_link.h"

#include <gtest/gtest.h>

using namespace tav;

TEST(NetworkLink, ReachabilityDecides) {
    using R = QNetworkInformation::Reachability;
    EXPECT_EQ(networkFromReachability(R::Disconnected), false);
    EXPECT_EQ(networkFromReachability(R::Local), true);
    EXPECT_EQ(networkFromReachability(R::Site), true);
    EXPECT_EQ(networkFromReachability(R::Online), true);
    // Unknown reachability decides nothing: it gives no value rather than false.
    EXPECT_EQ(networkFromReachability(R::Unknown), std::nullopt);
}

TEST(NetworkLink, InterfacesDecideWithoutABackend) {
    using F = QNetworkInterface::InterfaceFlag;
    const QNetworkInterface::InterfaceFlags live = F::IsUp | F::IsRunning;
    struct Case {
        const char* what;
        QList<InterfaceState> interfaces;
        bool network;
    };
    // Only the ethernet case has an interface that is up, running and not loopback with a nonzero
    // second field, so every other case gives no network.
    const Case cases[] = {
        {"none", {}, false},
        {"loopback only", {{live | F::IsLoopBack, 2}}, false},
        {"cable unplugged", {{F::IsUp, 1}}, false},
        {"up without address", {{live, 0}}, false},
        {"ethernet", {{live | F::IsLoopBack, 2}, {live | F::CanBroadcast, 1}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(networkFromInterfaces(c.interfaces), c.network) << c.what;
}

TEST(HostLookupAnswer, OnlyARealFirstAddressCounts) {
    QHostInfo found;
    found.setAddresses({QHostAddress("8.8.8.8")});
    EXPECT_TRUE(lookupFoundAddress(found));

    QHostInfo none;
    EXPECT_FALSE(lookupFoundAddress(none));

    QHostInfo nullFirst;
    nullFirst.setAddresses({QHostAddress(), QHostAddress("8.8.4.4")});
    // A null first address fails even when a real address follows it.
    EXPECT_FALSE(lookupFoundAddress(nullFirst));

    QHostInfo failed;
    failed.setAddresses({QHostAddress("8.8.8.8")});
    failed.setError(QHostInfo::HostNotFound);
    EXPECT_FALSE(lookupFoundAddress(failed));
}

TEST(NetworkLink, SystemLinkAnswersWithoutABackend) {
    // No network traffic: only the local backend or the interfaces are read.
    SystemNetworkLink link;
    const bool first = link.hasNetwork();
    EXPECT_EQ(link.hasNetwork(), first);
}
