#pragma once

#include <cstdint>
#include <optional>

namespace tav::host {

// The registry value that tells whether the user runs applications in the light theme, under HKEY_CURRENT_USER.
inline constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr const wchar_t* kAppsUseLightThemeValue = L"AppsUseLightTheme";

// Whether the title bar is dark, from the value read (none when it could not be read: the title bar then keeps
// the system's default): dark for 0, light for anything else.
std::optional<bool> darkTitleBar(std::optional<std::uint32_t> appsUseLightTheme);

}  // namespace tav::host
