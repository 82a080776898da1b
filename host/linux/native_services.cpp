#include "linux/native_services.h"

#include "rules/native_plugins.h"

#include <QEvent>
#include <QNetworkInformation>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sqlite3.h>

namespace tav::host {

namespace {

constexpr int kLatestMs = 1000;

// Registers the services once, in the loop turn after the window's first expose: the expose itself paints
// and flushes the frame before the turn ends.
class AfterFirstFrame : public QObject {
public:
    explicit AfterFirstFrame(QWidget& window) : QObject(&window), m_window(window.windowHandle()) {
        if (m_window) m_window->installEventFilter(this);
        QTimer::singleShot(m_window ? kLatestMs : 0, this, &AfterFirstFrame::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            m_window->removeEventFilter(this);
            QTimer::singleShot(0, this, &AfterFirstFrame::run);
        }
        return false;
    }

private:
    void run() {
        if (m_done) return;
        m_done = true;
        if (m_window) m_window->removeEventFilter(this);
        registerNativeServices();
        deleteLater();
    }

    QPointer<QWindow> m_window;
    bool m_done = false;
};

}  // namespace

void registerNativeServices() {
    registerNativePlugins([](NativePlugin plugin) {
        switch (plugin) {
            case NativePlugin::Connectivity:
                // Where no backend loads (no NetworkManager), the application falls back on its own look-up.
                QNetworkInformation::loadDefaultBackend();
                break;
            case NativePlugin::Printing:
                // Qt's print support comes with the application library: nothing to load.
                break;
            case NativePlugin::SqliteLibrary:
                sqlite3_initialize();
                break;
            case NativePlugin::UrlLauncher:
                // QDesktopServices opens files and links through the desktop's own handlers: nothing to load.
                break;
        }
    });
}

void registerNativeServicesAfterFirstFrame(QWidget& window) {
    // Owned by the window: it goes with it should the window close first.
    new AfterFirstFrame(window);
}

}  // namespace tav::host
