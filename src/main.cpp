#include "app_entry.h"

#include "presentation/documents/show_pdf_options.h"
#include "presentation/screens/shell/brand_mark.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/message_bars.h"

#include <QApplication>

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace tav {

namespace {

// Runs `work` once `window` has put its first frame on the screen: in the loop turn after its first expose,
// which paints and flushes that frame itself; after a second at most, should it never be exposed.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget& window, std::function<void()> work)
        : QObject(&window), m_window(&window), m_work(std::move(work)) {
        window.installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, &AfterFirstFrame::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Shown: its native window is made by then, and its expose is the first frame.
        if (watched == m_window && event->type() == QEvent::Show && !m_native) {
            m_native = m_window->windowHandle();
            if (m_native) m_native->installEventFilter(this);
        } else if (watched == m_native && event->type() == QEvent::Expose && m_native->isExposed()) {
            QTimer::singleShot(0, this, &AfterFirstFrame::run);
        }
        return false;
    }

private:
    static constexpr int kLatestMs = 1000;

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

}  // namespace

void runApplication(QMainWindow& window, const QStringList& arguments) {
    Q_UNUSED(arguments);
    installFrenchLocale();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) AppTheme::apply(*app);
    window.setWindowTitle(QStringLiteral("Le Tavelune"));
    // Every window of the application (and so the taskbar) shows the product's mark. It is given once the first
    // frame is on the screen: drawn at seven sizes and handed to the window system, it takes a good part of the
    // time the sign-in page needs for that frame, and the page does not show it.
    new AfterFirstFrame(window, [] { QApplication::setWindowIcon(BrandMark::applicationIcon()); });
    setSavedNoticePresenter([](QWidget* screen, const QString& text, std::function<void()> open) {
        MessageBars::showAction(screen, text, QStringLiteral("Ouvrir"), std::move(open));
    });
    // The window owns the root, so the container and its database go when the window does.
    window.setCentralWidget(new AppRoot(&window));
}

}  // namespace tav

void tav_run_application(QMainWindow* window, const QStringList* arguments) {
    tav::runApplication(*window, arguments ? *arguments : QStringList());
}
