#include "rules/title_bar_theme.h"

#include <gtest/gtest.h>

namespace tav::host {
namespace {

TEST(TitleBarTheme, FollowsAppsUseLightTheme) {
    EXPECT_EQ(darkTitleBar(0u), std::optional<bool>(true));   // dark theme
    EXPECT_EQ(darkTitleBar(1u), std::optional<bool>(false));  // light theme
    EXPECT_EQ(darkTitleBar(2u), std::optional<bool>(false));  // anything but 0 is light
    EXPECT_EQ(darkTitleBar(std::nullopt), std::nullopt);      // unreadable: the system's default stays
}

}  // namespace
}  // namespace tav::host
