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

}  // namespace tav
