/*
 * Queues each task on a single-shot QTimer whose context object is m_context.
 */
#include "platform/state/scheduler.h"

#include <QTimer>

namespace tav::state {

void TimerScheduler::schedule(std::chrono::milliseconds delay, std::function<void()> task) {
    QTimer::singleShot(delay, &m_context, std::move(task));
}

}  // namespace tav::state
