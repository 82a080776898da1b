#pragma once

// A network the tests drive: a link that is up or down when the test says, host look-ups that wait until
// the test answers them, and timers that never fire, so no test touches the real network or waits.
#include "core/services/connectivity_service.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tav::testing {

class FakeLink final : public NetworkLinkSource {
public:
    bool up = false;
    bool hasNetwork() override { return up; }
    void change(bool nowUp) {
        up = nowUp;
        emit changed();
    }
};

// Look-ups wait until the test answers them (or answer at once when `immediate` is set).
class FakeLookup final : public HostLookup {
public:
    struct State {
        std::vector<std::function<void(bool)>> pending;
        int asked = 0;
        std::optional<bool> immediate;
    };
    explicit FakeLookup(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    int lookup(const QString&, std::function<void(bool)> done) override {
        ++m_state->asked;
        if (m_state->immediate) {
            done(*m_state->immediate);
            return -1;
        }
        m_state->pending.push_back(std::move(done));
        return int(m_state->pending.size()) - 1;
    }
    void abort(int id) override {
        if (id >= 0 && size_t(id) < m_state->pending.size()) m_state->pending[size_t(id)] = nullptr;
    }

private:
    std::shared_ptr<State> m_state;
};

// Timers that never fire: no test waits for the periodic check or the look-up's time limit.
class IdleTimer final : public ServiceTimer {
public:
    void start(std::chrono::milliseconds, bool, std::function<void()>) override {}
    void stop() override {}
};

// The network as the test wants it.
class FakeNetwork {
public:
    std::shared_ptr<ConnectivityService> makeService() {
        ConnectivityService::Sources sources;
        auto link = std::make_unique<FakeLink>();
        m_link = link.get();
        m_link->up = m_upAtStart;
        sources.link = std::move(link);
        sources.lookup = std::make_unique<FakeLookup>(m_lookups);
        sources.timers = [] { return std::make_unique<IdleTimer>(); };
        sources.probeHost = QStringLiteral("probe.test");
        m_service = std::make_shared<ConnectivityService>(std::move(sources));
        return m_service;
    }

    void setUpAtStart(bool up) { m_upAtStart = up; }
    void answerLookupsAtOnce(bool found) { m_lookups->immediate = found; }
    // Answers every look-up still waiting.
    void answer(bool found) {
        auto pending = std::move(m_lookups->pending);
        m_lookups->pending.clear();
        for (auto& done : pending)
            if (done) done(found);
    }
    int lookupsAsked() const { return m_lookups->asked; }
    int lookupsWaiting() const {
        int waiting = 0;
        for (const auto& done : m_lookups->pending) waiting += done ? 1 : 0;
        return waiting;
    }
    FakeLink& link() { return *m_link; }
    ConnectivityService* service() const { return m_service.get(); }

private:
    bool m_upAtStart = false;
    std::shared_ptr<FakeLookup::State> m_lookups = std::make_shared<FakeLookup::State>();
    FakeLink* m_link = nullptr;
    std::shared_ptr<ConnectivityService> m_service;
};

}  // namespace tav::testing
