// One stub plug-in library; built once per plug-in with TAV_STUB_PLUGIN_FUNCTION naming its registration function.
#include "engine/native_plugin_registration.h"
#include "windows/stubs/stub_log.h"

#define TAV_STRINGIFY_(x) #x
#define TAV_STRINGIFY(x) TAV_STRINGIFY_(x)

extern "C" void TAV_STUB_PLUGIN_FUNCTION(TavPluginRegistrarRef registrar) {
    tav::stub::log(std::string("plugin ") + TAV_STRINGIFY(TAV_STUB_PLUGIN_FUNCTION) +
                   " registrar=" + (registrar ? registrar->name : "none"));
}
