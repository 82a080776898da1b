/*
 * Wraps QHostInfo for the connectivity probe. lookup starts a resolution bound to this object and
 * reports found or not through lookupFoundAddress. abort cancels a look-up by the id that lookup
 * returned.
 */
#include "core/services/host_lookup.h"

namespace tav {

bool lookupFoundAddress(const QHostInfo& info) {
    if (info.error() != QHostInfo::NoError) return false;
    const QList<QHostAddress> addresses = info.addresses();
    return !addresses.isEmpty() && !addresses.first().isNull();
}

int SystemHostLookup::lookup(const QString& host, std::function<void(bool found)> done) {
    return QHostInfo::lookupHost(host, this,
                                 [done = std::move(done)](const QHostInfo& info) { done(lookupFoundAddress(info)); });
}

void SystemHostLookup::abort(int id) {
    QHostInfo::abortHostLookup(id);
}

}  // namespace tav

#include "moc_host_lookup.cpp"
