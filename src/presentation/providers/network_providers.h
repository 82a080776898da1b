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
extern const state::Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider;

// The service's status changes; loading until its first one.
void followNetworkStatus(state::Ref& ref, state::StreamSink<NetworkStatus> sink);
extern const state::StreamProvider<NetworkStatus> networkStatusProvider;

// Whether the portal may be talked to now: only when the latest status is online. A stream error keeps
// the status received before it.
extern const state::Provider<bool> canSyncProvider;

}  // namespace tav
