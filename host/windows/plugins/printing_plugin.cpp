// The printing plug-in: this DLL is also the program's printing module (the print dialog and the drawing of a
// document's pages onto the printer), which the application finds in the program's folder under this
// plug-in's name. Qt's print support comes with the DLL: registering has nothing more to prepare.
#include "engine/native_plugin_registration.h"

extern "C" void PrintingPluginRegisterWithRegistrar(TavPluginRegistrarRef) {}
