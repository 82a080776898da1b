/*
 * Maps each native plug-in to its registration name, and runs a registration passed in by the
 * caller for every plug-in in kNativePlugins order.
 */
#include "rules/native_plugins.h"

namespace tav::host {

const char* registrationName(NativePlugin plugin) {
    switch (plugin) {
        case NativePlugin::Connectivity:
            return "ConnectivityPlugin";
        case NativePlugin::Printing:
            return "PrintingPlugin";
        case NativePlugin::SqliteLibrary:
            return "Sqlite3LibraryPlugin";
        case NativePlugin::UrlLauncher:
            return "UrlLauncherPlugin";
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return "";
}

void registerNativePlugins(const std::function<void(NativePlugin)>& registerOne) {
    for (const NativePlugin plugin : kNativePlugins) registerOne(plugin);
}

}  // namespace tav::host
