// The printing plug-in: this DLL is also the program's printing module (the system print dialog, which hands
// the printer chosen back to the application to draw on), found in the program's folder under this
// plug-in's name. Qt's print support comes with the DLL: registering has nothing more to prepare.
#include "engine/native_plugin_registration.h"

extern "C" void PrintingPluginRegisterWithRegistrar(TavPluginRegistrarRef) {}
