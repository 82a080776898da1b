#include "rules/window_placement.h"

#include <algorithm>

namespace tav::host {
namespace {

int scaled(int value, double scale) {
    return static_cast<int>(value * scale);
}

// The position that keeps [start, start + length) inside [areaStart, areaStart + areaLength), moving it as
// little as possible; when it cannot fit, it starts with the area.
int keptInside(int start, int length, int areaStart, int areaLength) {
    const int lastStart = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, lastStart));
}

}  // namespace

ScreenRect scaledToDpi(ScreenPoint origin, ScreenSize size, unsigned dpi) {
    const double scale = dpi / 96.0;
    return {scaled(origin.x, scale), scaled(origin.y, scale), scaled(size.width, scale), scaled(size.height, scale)};
}

ScreenRect fittedTo(const ScreenRect& window, const ScreenRect& workArea) {
    ScreenRect fitted = window;
    fitted.width = std::min(window.width, workArea.width);
    fitted.height = std::min(window.height, workArea.height);
    fitted.x = keptInside(window.x, fitted.width, workArea.x, workArea.width);
    fitted.y = keptInside(window.y, fitted.height, workArea.y, workArea.height);
    return fitted;
}

ScreenRect mainWindowRect(ScreenPoint origin, ScreenSize size, unsigned dpi, const ScreenRect& workArea) {
    return fittedTo(scaledToDpi(origin, size, dpi), workArea);
}

}  // namespace tav::host
