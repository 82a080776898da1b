#pragma once

// The interface's latency while some work runs: a timer of 1 ms fires at every turn of the event loop it
// can, and the longest time between two of its firings is the longest the window could not answer. Its
// period is the least any gap can read (an idle loop reads it): against a limit of one frame, a timer of
// 10 ms made most of the limit out of the measure itself.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace tav::bench {

// The longest the window may not answer: one frame at 60 Hz.
inline constexpr double kPauseLimitMs = 16.7;

class EventLoopGaps {
public:
    EventLoopGaps() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
            m_clock.restart();
        });
    }

    // Starts `work` (which returns at once and leaves its work to the event loop), then turns the loop
    // until `done` holds (or `limitMs` has passed), and gives the longest gap in milliseconds.
    double measure(const std::function<void()>& work, const std::function<bool()>& done, int limitMs = 120000) {
        m_longest = 0;
        QElapsedTimer total;
        total.start();
        m_clock.start();
        m_timer.start();
        work();
        while (!done() && total.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The turn in which `done` became true counts too.
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
        m_timer.stop();
        return done() ? m_longest : -1;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

// "<what>: 12.3 ms, limit 16.7 ms, ratio 0.74x (target <= 1x)<tail>", against `limitMs` when given.
inline void printPause(const std::string& what, double ms, const std::string& tail = {},
                       double limitMs = kPauseLimitMs) {
    std::printf("%s: %.1f ms, limit %.1f ms, ratio %.2fx (target <= 1x)%s\n", what.c_str(), ms, limitMs, ms / limitMs,
                tail.c_str());
}

// "<what>, longest gap between two turns of the event loop: 12.3 ms, limit 16.7 ms, ...", or that it did not
// finish (a negative gap).
inline void printLatency(const std::string& what, double longestMs) {
    if (longestMs < 0)
        std::printf("%s: did not finish\n", what.c_str());
    else
        printPause(what + ", longest gap between two turns of the event loop", longestMs);
}

}  // namespace tav::bench
