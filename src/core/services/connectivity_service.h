#pragma once

#include "core/services/host_lookup.h"
#include "core/services/network_link.h"
#include "core/services/network_status.h"
#include "core/services/service_timer.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace tav {

// Tells whether the computer has a network and whether the Internet answers. Checks run at
// start, on every change the system reports and every 45 seconds; the Internet probe is a
// host-name look-up bounded by its own 4-second limit. Everything runs on the UI thread.
class ConnectivityService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLookupTimeout{4000};
    static constexpr std::chrono::milliseconds kCheckInterval{45000};

    // Where the service gets its answers; tests give fakes.
    struct Sources {
        std::unique_ptr<NetworkLinkSource> link;
        std::unique_ptr<HostLookup> lookup;
        TimerFactory timers;
        QString probeHost;

        // The system's link and resolver, event-loop timers and the probe host of the settings.
        static Sources system();
    };

    explicit ConnectivityService(QObject* parent = nullptr);
    explicit ConnectivityService(Sources sources, QObject* parent = nullptr);
    ~ConnectivityService() override;

    // The last computed status; offline until a check says otherwise.
    NetworkStatus status() const { return m_status; }

    // Runs a first check and, once it has completed, follows the system's change notifications
    // and checks every 45 seconds. Called once, right after creation.
    QFuture<void> start();

    // Computes the status afresh; emits statusChanged only when it differs from the last one.
    // Completes with the status, changed or not. Checks may overlap: the last to complete wins.
    QFuture<NetworkStatus> check();

    // Stops notifications and the timer and closes the stream: checks still running complete
    // without emitting anything.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    // The status stream: every change, no replay to a late listener.
    void statusChanged(tav::NetworkStatus status);

private:
    struct Probe {
        std::function<void(bool)> done;
        std::unique_ptr<ServiceTimer> timeout;
        int lookupId = -1;
    };

    void runCheck(std::function<void(NetworkStatus)> done);
    void probeInternet(std::function<void(bool)> done);
    void finishProbe(std::uint64_t id, bool found, bool timedOut);
    void settle(NetworkStatus status);

    Sources m_sources;
    NetworkStatus m_status = NetworkStatus::offline;
    bool m_started = false;
    bool m_disposed = false;
    QMetaObject::Connection m_linkConnection;
    std::unique_ptr<ServiceTimer> m_periodic;
    std::map<std::uint64_t, Probe> m_probes;
    std::uint64_t m_nextProbe = 0;
};

}  // namespace tav
