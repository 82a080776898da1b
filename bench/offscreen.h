#pragma once

// Benchmarks run where there is no display (a build server, a terminal over SSH): the widgets and
// pictures they need are drawn by Qt's offscreen platform unless the caller chose a platform.

#include <QByteArray>
#include <QtGlobal>

namespace tav::bench {

inline void useOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace tav::bench
