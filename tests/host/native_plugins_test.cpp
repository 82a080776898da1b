/*
 * Checks that registerNativePlugins hands each plugin to the callback exactly once, in a fixed
 * order, and that registrationName gives the expected name for each.
 */
#include "rules/native_plugins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav::host {
namespace {

TEST(NativePlugins, RegistersTheFourInOrder) {
    std::vector<std::string> names;
    registerNativePlugins([&](NativePlugin plugin) { names.emplace_back(registrationName(plugin)); });
    EXPECT_EQ(names, (std::vector<std::string>{"ConnectivityPlugin", "PrintingPlugin", "Sqlite3LibraryPlugin",
                                               "UrlLauncherPlugin"}));
}

}  // namespace
}  // namespace tav::host
