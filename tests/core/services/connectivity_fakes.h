#pragma once

#include "core/services/connectivity_service.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace tav::test {

// Timers fired by hand: nothing in these tests waits for real time.
class FakeClock {
public:
    struct Timer {
        std::chrono::milliseconds interval{0};
        bool repeat = false;
        bool active = false;
        std::function<void()> callback;
    };

    TimerFactory factory();

    // Fires every active timer of that interval, as the event loop would once it elapsed.
    void fire(std::chrono::milliseconds interval);
    int activeCount(std::chrono::milliseconds interval) const;

private:
    std::shared_ptr<std::vector<std::shared_ptr<Timer>>> m_timers =
        std::make_shared<std::vector<std::shared_ptr<Timer>>>();
};

class FakeLink final : public NetworkLinkSource {
    Q_OBJECT
public:
    bool up = false;
    int asked = 0;
    bool hasNetwork() override {
        ++asked;
        return up;
    }
    void change(bool nowUp) {
        up = nowUp;
        emit changed();
    }
};

// Records each look-up; the test answers them, in any order, or lets them time out.
class FakeLookup final : public HostLookup {
public:
    struct Request {
        QString host;
        std::function<void(bool)> done;
        bool aborted = false;
    };
    std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();

    int lookup(const QString& host, std::function<void(bool)> done) override {
        requests->push_back({host, std::move(done)});
        return int(requests->size()) - 1;
    }
    void abort(int id) override { (*requests)[size_t(id)].aborted = true; }
};

}  // namespace tav::test
