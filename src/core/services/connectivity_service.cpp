/*
 * Keeps track of whether a network link exists and whether the Internet answers. runCheck asks the
 * link source first. Only when a link exists does it start a probe: a host look-up raced against a
 * timeout timer, both filed under one probe id in m_probes. Whichever calls finishProbe first
 * wins, and the other then finds the id gone. settle stores the status and emits only changes, and
 * stays silent after dispose. start adds the change hook and the periodic timer only after its
 * first check has completed, and only on its first call.
 */
#include "core/services/connectivity_service.h"

#include "core/app_settings.h"

#include <QPromise>

namespace tav {

ConnectivityService::Sources ConnectivityService::Sources::system() {
    Sources sources;
    sources.link = std::make_unique<SystemNetworkLink>();
    sources.lookup = std::make_unique<SystemHostLookup>();
    sources.timers = makeEventLoopTimer;
    sources.probeHost = QString::fromLatin1(settings::kProbeHost);
    return sources;
}

ConnectivityService::ConnectivityService(QObject* parent) : ConnectivityService(Sources::system(), parent) {}

ConnectivityService::ConnectivityService(Sources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)) {}

ConnectivityService::~ConnectivityService() {
    // Pending probes go first: their timers and callbacks refer to this service.
    for (auto& [id, probe] : m_probes) m_sources.lookup->abort(probe.lookupId);
    m_probes.clear();
    m_periodic.reset();
}

QFuture<void> ConnectivityService::start() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // A second call to start runs a check but does not connect or start a timer again.
    const bool first = !m_started;
    m_started = true;
    runCheck([this, promise, first](NetworkStatus) {
        // If dispose ran before the first check completed, the hooks are never installed.
        if (first && !m_disposed) {
            m_linkConnection =
                connect(m_sources.link.get(), &NetworkLinkSource::changed, this, [this] { runCheck({}); });
            m_periodic = m_sources.timers();
            m_periodic->start(kCheckInterval, true, [this] { runCheck({}); });
        }
        promise->finish();
    });
    return future;
}

QFuture<NetworkStatus> ConnectivityService::check() {
    auto promise = std::make_shared<QPromise<NetworkStatus>>();
    promise->start();
    QFuture<NetworkStatus> future = promise->future();
    runCheck([promise](NetworkStatus status) {
        promise->addResult(status);
        promise->finish();
    });
    return future;
}

void ConnectivityService::dispose() {
    m_disposed = true;
    disconnect(m_linkConnection);
    if (m_periodic) m_periodic->stop();
    m_periodic.reset();
}

void ConnectivityService::runCheck(std::function<void(NetworkStatus)> done) {
    bool network = false;
    // A link source that throws counts as no network, so the status becomes offline.
    try {
        network = m_sources.link->hasNetwork();
    } catch (...) {
        network = false;
    }
    if (!network) {
        settle(NetworkStatus::offline);
        if (done) done(NetworkStatus::offline);
        return;
    }
    probeInternet([this, done = std::move(done)](bool internet) {
        const NetworkStatus status = internet ? NetworkStatus::online : NetworkStatus::limited;
        settle(status);
        if (done) done(status);
    });
}

void ConnectivityService::probeInternet(std::function<void(bool)> done) {
    // Ids start at 1 and are never reused. A late timeout or answer for a probe that has already
    // finished is therefore ignored.
    const std::uint64_t id = ++m_nextProbe;
    Probe& probe = m_probes[id];
    probe.done = std::move(done);
    probe.timeout = m_sources.timers();
    probe.timeout->start(kLookupTimeout, false, [this, id] { finishProbe(id, false, true); });
    int lookupId = -1;
    try {
        lookupId =
            m_sources.lookup->lookup(m_sources.probeHost, [this, id](bool found) { finishProbe(id, found, false); });
    } catch (...) {
        // A look-up that throws finishes its probe at once as not found, which gives limited.
        finishProbe(id, false, false);
        return;
    }
    // The look-up may already have answered (and removed the probe).
    if (const auto it = m_probes.find(id); it != m_probes.end()) it->second.lookupId = lookupId;
}

void ConnectivityService::finishProbe(std::uint64_t id, bool found, bool timedOut) {
    const auto it = m_probes.find(id);
    if (it == m_probes.end()) return;  // already answered, or timed out
    // The probe is moved out and erased before `done` runs. That way `done` can start new probes
    // without touching this entry.
    Probe probe = std::move(it->second);
    m_probes.erase(it);
    probe.timeout->stop();
    // Only a timeout leaves a look-up running. An answered look-up has nothing left to abort.
    if (timedOut && probe.lookupId >= 0) m_sources.lookup->abort(probe.lookupId);
    probe.done(found);
}

void ConnectivityService::settle(NetworkStatus status) {
    // For example, a first check that finds no network leaves the initial offline unchanged and
    // emits nothing.
    if (m_disposed || status == m_status) return;
    m_status = status;
    emit statusChanged(status);
}

}  // namespace tav

#include "moc_connectivity_service.cpp"
