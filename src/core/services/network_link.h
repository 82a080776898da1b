#pragma once

#include <QList>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QObject>

#include <optional>

namespace tav {

// Whether the computer has a network connection at all, and when that may have changed.
class NetworkLinkSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool hasNetwork() = 0;

signals:
    void changed();
};

// The system's view: QNetworkInformation when a backend loads (loaded once, reused by every
// check), else the network interfaces. Without a backend there are no change notifications;
// the service's periodic check covers that case.
class SystemNetworkLink final : public NetworkLinkSource {
    Q_OBJECT
public:
    explicit SystemNetworkLink(QObject* parent = nullptr);
    bool hasNetwork() override;

private:
    QNetworkInformation* m_information = nullptr;
};

// Reachability as a verdict on the link; Unknown gives none (ask the interfaces).
std::optional<bool> networkFromReachability(QNetworkInformation::Reachability reachability);

struct InterfaceState {
    QNetworkInterface::InterfaceFlags flags;
    qsizetype addressCount = 0;
};

// A network is present when an interface other than loopback is up, running and has an address.
bool networkFromInterfaces(const QList<InterfaceState>& interfaces);

}  // namespace tav
