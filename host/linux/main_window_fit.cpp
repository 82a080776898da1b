#include "linux/main_window_fit.h"

#include "rules/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tav::host {
namespace {

// Qt's device-independent pixels are the host's 96-dpi units.
constexpr unsigned kQtDpi = 96;

constexpr QSize kMinimumSize(kMainWindowMinimumSize.width, kMainWindowMinimumSize.height);

QRect availableArea() {
    QScreen* screen = QGuiApplication::screenAt(QPoint(kMainWindowOrigin.x, kMainWindowOrigin.y));
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void fit(QWidget& window) {
    const QRect available = availableArea();
    if (available.isEmpty()) return;
    const QRect geometry = mainWindowGeometry(available, frameOf(window));
    window.setMinimumSize(kMinimumSize.boundedTo(geometry.size()));
    window.setGeometry(geometry);
}

}  // namespace

QRect mainWindowGeometry(const QRect& available, const QMargins& frame) {
    const ScreenRect work{available.x(), available.y(), available.width(), available.height()};
    // Like the Windows host, the origin and the size are those of the whole window, frame included.
    const ScreenRect outer = mainWindowRect(kMainWindowOrigin, kMainWindowSize, kQtDpi, work);
    return QRect(outer.x, outer.y, outer.width, outer.height) - frame;
}

void placeMainWindow(QWidget& window) {
    fit(window);
    // The frame is known only once the window manager has decorated the shown window.
    QTimer::singleShot(0, &window, [target = QPointer<QWidget>(&window)] {
        if (target && !frameOf(*target).isNull()) fit(*target);
    });
}

}  // namespace tav::host
