/*
 * Gives each status a fixed text of the form "NetworkStatus.<value>". Any value that is not online
 * or limited yields the offline text.
 */
#include "core/services/network_status.h"

namespace tav {

QString toString(NetworkStatus status) {
    switch (status) {
        case NetworkStatus::online:
            return QStringLiteral("NetworkStatus.online");
        case NetworkStatus::limited:
            return QStringLiteral("NetworkStatus.limited");
        case NetworkStatus::offline:
            break;
    }
    return QStringLiteral("NetworkStatus.offline");
}

}  // namespace tav
