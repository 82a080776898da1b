#include "presentation/providers/network_providers.h"

#include <QObject>

namespace tav {

std::shared_ptr<ConnectivityService> startConnectivity(state::Ref& ref, std::shared_ptr<ConnectivityService> service) {
    ref.onDispose([service] { service->dispose(); });
    service->start();
    return service;
}

void followNetworkStatus(state::Ref& ref, state::StreamSink<NetworkStatus> sink) {
    const std::shared_ptr<ConnectivityService>& service = ref.watch(connectivityServiceProvider);
    const auto connection = QObject::connect(service.get(), &ConnectivityService::statusChanged, service.get(),
                                             [sink](NetworkStatus status) { sink.push(status); });
    ref.onDispose([connection] { QObject::disconnect(connection); });
    // The service starts offline and emits only changes: any other status means a first check answered
    // before this connection was made, and its event would otherwise be lost.
    if (service->status() != NetworkStatus::offline) sink.push(service->status());
}

const state::Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider{
    [](state::Ref& ref) { return startConnectivity(ref, std::make_shared<ConnectivityService>()); }};

const state::StreamProvider<NetworkStatus> networkStatusProvider{followNetworkStatus};

const state::Provider<bool> canSyncProvider{[](state::Ref& ref) {
    const NetworkStatus* status = ref.watch(networkStatusProvider).valueOrNull();
    return status != nullptr && *status == NetworkStatus::online;
}};

}  // namespace tav
