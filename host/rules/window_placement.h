#pragma once

namespace tav::host {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The main window's origin and size, in 96-dpi units, before scaling.
inline constexpr ScreenPoint kMainWindowOrigin{10, 10};
inline constexpr ScreenSize kMainWindowSize{1280, 720};

// The smallest the window's inside may be made (96-dpi units): the sidebar, the page's margins and the week's six
// days of at least 120 pixels, and the pupils' matricules and names whole in their columns (at 1024 the
// matricules read "ELV-2026-0…", the names 6 to 8 letters, and Saturday lay under the scroll bar).
inline constexpr ScreenSize kMainWindowMinimumSize{1100, 640};

// The window at `origin` with `size` (96-dpi units) on a monitor of `dpi`: each value times dpi / 96,
// truncated toward zero.
ScreenRect scaledToDpi(ScreenPoint origin, ScreenSize size, unsigned dpi);

// The window made no larger than the monitor's work area (the screen less the taskbar), then moved as little
// as needed for it to lie inside that area, so that its title bar and its bottom edge are reachable.
ScreenRect fittedTo(const ScreenRect& window, const ScreenRect& workArea);

// Both: where the main window opens on a monitor of `dpi` whose work area is `workArea`.
ScreenRect mainWindowRect(ScreenPoint origin, ScreenSize size, unsigned dpi, const ScreenRect& workArea);

}  // namespace tav::host
