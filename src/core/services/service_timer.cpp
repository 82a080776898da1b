/*
 * Implements ServiceTimer over a QTimer that the wrapper owns and deletes lazily. Each start drops
 * the earlier callbacks, so only the newest onTimeout runs.
 */
#include "core/services/service_timer.h"

#include <QObject>
#include <QTimer>

namespace tav {

namespace {

class EventLoopTimer final : public ServiceTimer {
public:
    EventLoopTimer() : m_timer(new QTimer) {}

    ~EventLoopTimer() override {
        m_timer->stop();
        m_timer->disconnect();
        // Deferred: the owner may drop this timer while its timeout is being delivered.
        m_timer->deleteLater();
    }

    void start(std::chrono::milliseconds interval, bool repeat, std::function<void()> onTimeout) override {
        m_timer->stop();
        // Dropping the old connections before connecting means a restart never piles callbacks
        // onto one timer.
        m_timer->disconnect();
        m_timer->setSingleShot(!repeat);
        m_timer->setInterval(interval);
        // With the timer itself as context, the connection ends once the QTimer is deleted.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(onTimeout));
        m_timer->start();
    }

    void stop() override { m_timer->stop(); }

private:
    QTimer* m_timer;
};

}  // namespace

std::unique_ptr<ServiceTimer> makeEventLoopTimer() {
    return std::make_unique<EventLoopTimer>();
}

}  // namespace tav
