#include "linux/native_services.h"

#include "presentation/widgets/behaviour/after_first_frame.h"
#include "rules/native_plugins.h"

#include <QNetworkInformation>
#include <QWidget>

#include <sqlite3.h>

namespace tav::host {

void registerNativeServices() {
    registerNativePlugins([](NativePlugin plugin) {
        switch (plugin) {
            case NativePlugin::Connectivity:
                // Where no backend loads (no NetworkManager), the application falls back on its own look-up.
                QNetworkInformation::loadDefaultBackend();
                break;
            case NativePlugin::Printing:
                // Qt's print support comes with the application library: nothing to load.
                break;
            case NativePlugin::SqliteLibrary:
                sqlite3_initialize();
                break;
            case NativePlugin::UrlLauncher:
                // QDesktopServices opens files and links through the desktop's own handlers: nothing to load.
                break;
        }
    });
}

void registerNativeServicesAfterFirstFrame(QWidget& window) {
    runAfterFirstFrame(window, [] { registerNativeServices(); });
}

}  // namespace tav::host
