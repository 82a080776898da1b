/*
 * Gives MessageBarTimer::system() its real countdown: a single-shot QTimer whose timeout calls,
 * once, the callback kept by the latest start().
 */
#include "presentation/widgets/messages/message_bar_timer.h"

#include <QTimer>

namespace tav {
namespace {

class SystemTimer : public MessageBarTimer {
public:
    SystemTimer() {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback may start the timer again (the next bar): take it out first.
            auto callback = std::move(m_callback);
            // A moved-from std::function is left valid but unspecified, so it is cleared
            // explicitly before the call.
            m_callback = nullptr;
            if (callback) callback();
        });
    }

    void start(std::chrono::milliseconds duration, std::function<void()> onTimeout) override {
        m_callback = std::move(onTimeout);
        // QTimer::start restarts a running timer, so a second start replaces both the duration and
        // the callback.
        m_timer.start(duration);
    }

    void stop() override {
        m_timer.stop();
        m_callback = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

}  // namespace

std::unique_ptr<MessageBarTimer> MessageBarTimer::system() {
    return std::make_unique<SystemTimer>();
}

}  // namespace tav
