// The network-connectivity plug-in: Qt's backend of the system's network status, where there is one, tells the
// application when the link changes. Where none loads (Qt built with mingw-w64 has none for Windows), the
// application reads the network interfaces and checks again every 45 seconds.
#include "engine/native_plugin_registration.h"

#include <QNetworkInformation>

extern "C" void ConnectivityPluginRegisterWithRegistrar(TavPluginRegistrarRef) {
    QNetworkInformation::loadDefaultBackend();
}
