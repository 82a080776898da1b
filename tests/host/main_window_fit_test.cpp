#include "linux/main_window_fit.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <gtest/gtest.h>

namespace tav::host {
namespace {

TEST(MainWindowFit, OpensAtTheHostSizeWithinTheAvailableArea) {
    // A 1366 x 768 screen less a 40-pixel panel: the window keeps 1280 x 720 and moves up by two pixels.
    EXPECT_EQ(mainWindowGeometry(QRect(0, 0, 1366, 728), QMargins()), QRect(10, 8, 1280, 720));
    // Room enough: where the host puts it.
    EXPECT_EQ(mainWindowGeometry(QRect(0, 0, 1920, 1040), QMargins()), QRect(10, 10, 1280, 720));
    // Smaller than the window: the whole area, from its corner.
    EXPECT_EQ(mainWindowGeometry(QRect(0, 0, 1024, 600), QMargins()), QRect(0, 0, 1024, 600));
    // A window manager's frame counts in the size, as on Windows: the inside is what is left.
    EXPECT_EQ(mainWindowGeometry(QRect(0, 0, 1366, 728), QMargins(1, 30, 1, 1)), QRect(11, 38, 1278, 689));
}

TEST(MainWindowFit, PlacesTheWindowOnTheScreen) {
    QMainWindow window;
    placeMainWindow(window);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.geometry()))
        << "window inside " << available.width() << "x" << available.height();
    EXPECT_EQ(window.size(), QSize(1280, 720).boundedTo(available.size()));
    // The minimum never exceeds the screen either, or the window could not be made to fit.
    EXPECT_LE(window.minimumWidth(), available.width());
    EXPECT_LE(window.minimumHeight(), available.height());
}

}  // namespace
}  // namespace tav::host
