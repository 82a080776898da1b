/* The registration function that each native plug-in library exports: it attaches the plug-in to the engine
 * through the registrar the engine handed out under the plug-in's registration name. */
#ifndef TAV_NATIVE_PLUGIN_REGISTRATION_H
#define TAV_NATIVE_PLUGIN_REGISTRATION_H

#include "engine_embedding.h"

#ifdef _WIN32
#ifdef TAV_PLUGIN_BUILDING
#define TAV_PLUGIN_API __declspec(dllexport)
#else
#define TAV_PLUGIN_API __declspec(dllimport)
#endif
#else
#define TAV_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

TAV_PLUGIN_API void ConnectivityPluginRegisterWithRegistrar(TavPluginRegistrarRef registrar);
TAV_PLUGIN_API void PrintingPluginRegisterWithRegistrar(TavPluginRegistrarRef registrar);
TAV_PLUGIN_API void Sqlite3LibraryPluginRegisterWithRegistrar(TavPluginRegistrarRef registrar);
TAV_PLUGIN_API void UrlLauncherPluginRegisterWithRegistrar(TavPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
