/*
 * Decides whether any network link exists. The reachability of QNetworkInformation comes first;
 * the interface list is used when no backend loaded or the reachability is Unknown. Both decisions
 * sit in free functions that take plain values.
 */
#include "core/services/network_link.h"

namespace tav {

std::optional<bool> networkFromReachability(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
        case QNetworkInformation::Reachability::Disconnected:
            return false;
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Online:
            return true;
        case QNetworkInformation::Reachability::Unknown:
            break;
    }
    return std::nullopt;
}

bool networkFromInterfaces(const QList<InterfaceState>& interfaces) {
    for (const InterfaceState& i : interfaces) {
        // Loopback interfaces are skipped, so a machine with only loopback counts as having no
        // network.
        if (i.flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
        if (i.flags.testFlag(QNetworkInterface::IsUp) && i.flags.testFlag(QNetworkInterface::IsRunning) &&
            i.addressCount > 0) {
            return true;
        }
    }
    return false;
}

SystemNetworkLink::SystemNetworkLink(QObject* parent) : NetworkLinkSource(parent) {
    // Fails where no backend runs (containers, machines without NetworkManager).
    if (QNetworkInformation::loadDefaultBackend()) m_information = QNetworkInformation::instance();
    if (m_information) {
        connect(m_information, &QNetworkInformation::reachabilityChanged, this, &NetworkLinkSource::changed);
    }
}

bool SystemNetworkLink::hasNetwork() {
    if (m_information) {
        // Unknown gives no verdict, and the check falls through to the interface scan.
        if (const auto verdict = networkFromReachability(m_information->reachability())) return *verdict;
    }
    QList<InterfaceState> states;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        // Only the flags and the number of addresses are copied, which is all
        // networkFromInterfaces reads.
        states.append({i.flags(), i.addressEntries().size()});
    }
    return networkFromInterfaces(states);
}

}  // namespace tav

#include "moc_network_link.cpp"
