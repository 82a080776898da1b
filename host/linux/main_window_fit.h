#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace tav::host {

// The main window's geometry (its inside, without the frame) for a screen whose free area (less the panels) is
// `available`: the host's origin and size in device-independent pixels, which Qt scales to the screen itself,
// with the window and its frame kept inside that area.
QRect mainWindowGeometry(const QRect& available, const QMargins& frame);

// Places the main window so, on the screen under the host's origin; again once the window manager has framed it.
void placeMainWindow(QWidget& window);

}  // namespace tav::host
