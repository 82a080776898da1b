// The URL-launching plug-in. Qt's Windows integration opens a document, a folder or a link (a WhatsApp
// message) through the shell with the program the system associates with it, and reports the shell's refusal:
// registering has nothing to load.
#include "engine/native_plugin_registration.h"

extern "C" void UrlLauncherPluginRegisterWithRegistrar(TavPluginRegistrarRef) {}
