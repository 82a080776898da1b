/*
 * Checks the pure placement rules for the host's main window against tables of cases. One table
 * scales the default origin and size by DPI, and the other also keeps the result inside a work
 * area. Each failure names its DPI or its description.
 */
#include "rules/window_placement.h"

#include <gtest/gtest.h>

namespace tav::host {
namespace {

// Each expected value is the 96-dpi rectangle 10,10 1280x720 multiplied by dpi/96 and cut toward
// zero. At 110 dpi, for example, 1280 becomes 1466.67 and then 1466.
TEST(WindowPlacement, ScalesTheHostWindowToTheMonitorDpiTruncated) {
    struct Case {
        unsigned dpi;
        ScreenRect expected;
    };
    const Case cases[] = {
        {96, {10, 10, 1280, 720}},    // 100 %
        {120, {12, 12, 1600, 900}},   // 125 %
        {144, {15, 15, 1920, 1080}},  // 150 %
        {110, {11, 11, 1466, 825}},   // 11.45, 1466.6, 825: toward zero
        {168, {17, 17, 2240, 1260}},  // 17.5
        {72, {7, 7, 960, 540}},       // 7.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledToDpi(kMainWindowOrigin, kMainWindowSize, c.dpi), c.expected) << c.dpi << " dpi";
}

// The window keeps its scaled size and slides against the work area's edges, shrinking only when
// it is larger than the area. For example, 10+720 overshoots a 728-high area, so y becomes 8.
TEST(WindowPlacement, KeepsTheWindowInsideTheWorkArea) {
    struct Case {
        const char* what;
        unsigned dpi;
        ScreenRect workArea;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"1366 x 768 with a 40-pixel taskbar at the bottom: the bottom edge moves up",
         96,
         {0, 0, 1366, 728},
         {10, 8, 1280, 720}},
        {"taskbar at the top", 96, {0, 40, 1366, 728}, {10, 40, 1280, 720}},
        {"taskbar on the left", 96, {62, 0, 1304, 768}, {62, 10, 1280, 720}},
        {"1920 x 1080 at 150 %: the window takes the whole work area", 144, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
        {"a small screen: never larger than it, origin at its corner", 96, {0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {"room enough: nothing changes", 96, {0, 0, 1920, 1040}, {10, 10, 1280, 720}},
        {"1600 x 900 at 125 % fits a 1920 x 1040 area", 120, {0, 0, 1920, 1040}, {12, 12, 1600, 900}},
        {"a work area away from the origin", 96, {1920, 0, 1600, 860}, {1920, 10, 1280, 720}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainWindowRect(kMainWindowOrigin, kMainWindowSize, c.dpi, c.workArea), c.expected) << c.what;
}

}  // namespace
}  // namespace tav::host
