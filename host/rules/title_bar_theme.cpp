/*
 * Turns the registry's light-theme value into a dark-title-bar flag; an unread value stays none.
 */
#include "rules/title_bar_theme.h"

namespace tav::host {

std::optional<bool> darkTitleBar(std::optional<std::uint32_t> appsUseLightTheme) {
    if (!appsUseLightTheme) return std::nullopt;
    return *appsUseLightTheme == 0;
}

}  // namespace tav::host
