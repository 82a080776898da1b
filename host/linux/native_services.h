#pragma once

class QWidget;

namespace tav::host {

// The Linux counterpart of the Windows plug-in registration: the same four services, in the same order. Qt and
// the system provide them; each is made ready before the application starts.
void registerNativeServices();

// The same, once `window` has put its first frame on the screen (or after a second at most, should it never be
// shown): none of them is needed to draw the first page, and the connectivity backend alone (a plug-in, its
// libraries and a look for the system's network manager) costs more than drawing it. The application loads
// that backend itself where it watches the network, and SQLite makes itself ready on its first use, so nothing
// waits for them meanwhile.
void registerNativeServicesAfterFirstFrame(QWidget& window);

}  // namespace tav::host
