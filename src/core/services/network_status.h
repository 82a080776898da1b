#pragma once

#include <QString>

namespace tav {

// What the network badge shows and what decides whether the portal may be published to.
enum class NetworkStatus {
    online,   // a network, and the Internet answers
    limited,  // a network, but the Internet does not answer
    offline,  // no network
};

// "NetworkStatus.online", "NetworkStatus.limited", "NetworkStatus.offline".
QString toString(NetworkStatus status);

}  // namespace tav
