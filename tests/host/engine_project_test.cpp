/*
 * Checks that engineProjectIn joins the given folder with a backslash and fixed file names for
 * each engine path, and leaves the entry point and its arguments empty.
 */
#include "rules/engine_project.h"

#include <gtest/gtest.h>

namespace tav::host {
namespace {

TEST(EngineProject, PointsInsideTheDataFolder) {
    const EngineProject project = engineProjectIn(L"data");
    EXPECT_EQ(project.assetsPath, L"data\\engine_assets");
    EXPECT_EQ(project.icuDataPath, L"data\\icudtl.dat");
    EXPECT_EQ(project.aotLibraryPath, L"data\\app.so");
    EXPECT_TRUE(project.entryPoint.empty());
    EXPECT_TRUE(project.entryPointArguments.empty());
}

}  // namespace
}  // namespace tav::host
