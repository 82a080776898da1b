// The network-connectivity plug-in: Windows' network list manager, through Qt's backend for it, tells the
// application when the link changes. Where it cannot load, the application falls back on its own look-up.
#include "engine/native_plugin_registration.h"

#include <QNetworkInformation>

extern "C" void ConnectivityPluginRegisterWithRegistrar(TavPluginRegistrarRef) {
    QNetworkInformation::loadDefaultBackend();
}
