#pragma once

#include <array>
#include <functional>

namespace tav::host {

// The native services the application reaches through the engine. Each plug-in library exports one
// registration function; the host registers them with the engine in this order.
enum class NativePlugin { Connectivity, Printing, SqliteLibrary, UrlLauncher };

inline constexpr std::array<NativePlugin, 4> kNativePlugins{NativePlugin::Connectivity, NativePlugin::Printing,
                                                            NativePlugin::SqliteLibrary, NativePlugin::UrlLauncher};

// The name under which the engine hands out the plug-in's registrar.
const char* registrationName(NativePlugin plugin);

// Runs `registerOne` for each plug-in, in order.
void registerNativePlugins(const std::function<void(NativePlugin)>& registerOne);

}  // namespace tav::host
