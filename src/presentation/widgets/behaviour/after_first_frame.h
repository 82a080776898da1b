#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace tav {

// Runs `work` once `window` has put its first frame on the screen: in the loop turn after its first expose,
// which paints and flushes that frame itself; after a second at most, should it never be exposed. For what the
// first page does not need (the window's icon, the system's services). Owned by the window: it goes with it
// should the window close first.
//   runAfterFirstFrame(window, [] { QApplication::setWindowIcon(icon()); });
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> work)
        : QObject(&window), m_window(&window), m_work(std::move(work)) {
        window.installEventFilter(this);
        // Already shown: its native window exists, and its expose is yet to come or has come.
        if (window.isVisible()) watchNative();
        QTimer::singleShot(kLatestMs, this, &AfterFirstFrame::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Shown: its native window is made by then, and its expose is the first frame.
        if (watched == m_window && event->type() == QEvent::Show && !m_native) {
            watchNative();
        } else if (watched == m_native && event->type() == QEvent::Expose && m_native->isExposed()) {
            QTimer::singleShot(0, this, &AfterFirstFrame::run);
        }
        return false;
    }

private:
    static constexpr int kLatestMs = 1000;

    void watchNative() {
        m_native = m_window->windowHandle();
        if (!m_native) return;
        m_native->installEventFilter(this);
        if (m_native->isExposed()) QTimer::singleShot(0, this, &AfterFirstFrame::run);
    }

    void run() {
        if (!m_work) return;
        if (m_window) m_window->removeEventFilter(this);
        if (m_native) m_native->removeEventFilter(this);
        std::exchange(m_work, nullptr)();
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_native;
    std::function<void()> m_work;
};

inline void runAfterFirstFrame(QWidget& window, std::function<void()> work) {
    new AfterFirstFrame(window, std::move(work));
}

}  // namespace tav
