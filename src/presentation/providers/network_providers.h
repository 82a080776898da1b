#pragma once

#include "core/services/connectivity_service.h"
#include "core/services/network_status.h"
#include "platform/state/state.h"

#include <memory>

namespace tav {

// Starts the service at once and registers its disposal with the container. Tests that hand the
// container a service over fake sources go through it too.
std::shared_ptr<ConnectivityService> startConnectivity(state::Ref& ref, std::shared_ptr<ConnectivityService> service);

// The network-status service, created and started at its first use (the sidebar's badge), stopped when
// the container goes.
inline const state::Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider{
    [](state::Ref& ref) { return startConnectivity(ref, std::make_shared<ConnectivityService>()); }};

// The service's status changes; loading until its first one.
void followNetworkStatus(state::Ref& ref, state::StreamSink<NetworkStatus> sink);
inline const state::StreamProvider<NetworkStatus> networkStatusProvider{followNetworkStatus};

// Whether the portal may be talked to now: only when the latest status is online. A stream error keeps
// the status received before it.
inline const state::Provider<bool> canSyncProvider{[](state::Ref& ref) {
    const NetworkStatus* status = ref.watch(networkStatusProvider).valueOrNull();
    return status != nullptr && *status == NetworkStatus::online;
}};

}  // namespace tav
