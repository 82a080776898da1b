// The plug-in that provides the SQLite library: SQLite itself is compiled into this DLL, whose C interface the
// application links; registering makes it ready before the application's first query.
#include "engine/native_plugin_registration.h"

#include <sqlite3.h>

extern "C" void Sqlite3LibraryPluginRegisterWithRegistrar(TavPluginRegistrarRef) {
    sqlite3_initialize();
}
