#pragma once

// A state container for the shell with no database and no real network: the school settings are a
// value the test sets, the backups live in a temporary Documents folder, and the network answers
// through fakes the test drives.
#include "core/backup/backup_service.h"
#include "core/services/connectivity_service.h"
#include "data/models/school_config_model.h"
#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/network_providers.h"
#include "presentation/providers/test_app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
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

inline UserModel userWithRole(UserRole role) {
    UserModel user;
    user.id = QStringLiteral("usr_shell_%1").arg(int(role));
    user.firstName = QStringLiteral("Awa");
    user.lastName = QStringLiteral("Ndiaye");
    user.username = QStringLiteral("awa");
    user.role = role;
    user.createdAt = QDateTime::currentDateTime();
    return user;
}

// The container of one test. The school settings can be changed later: set `config` and invalidate
// schoolConfigProvider.
class ShellWorld {
public:
    explicit ShellWorld(std::optional<SchoolConfigModel> initial = sampleConfig())
        : m_config(std::make_shared<std::optional<SchoolConfigModel>>(std::move(initial))) {
        container = std::make_unique<state::Container>(noRetry());
        container->overrideWith(schoolConfigProvider, [config = m_config](state::Ref&) { return *config; });
        container->overrideWith(backupServiceProvider,
                                [folder = m_documents.path()](state::Ref&) { return BackupService(folder); });
        container->overrideWith(connectivityServiceProvider, [network = network](state::Ref& ref) {
            return startConnectivity(ref, network->makeService());
        });
    }

    void setConfig(std::optional<SchoolConfigModel> config) {
        *m_config = std::move(config);
        container->invalidate(schoolConfigProvider);
    }
    void signIn(UserRole role) { container->notifier(currentUserProvider).signIn(userWithRole(role)); }

    // An archive in the backup folder, last modified at `modified`.
    QString writeBackup(const QDateTime& modified, const QString& name = QStringLiteral("ecole.tavelune")) {
        const QString path = QDir(BackupService(m_documents.path()).defaultFolder()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write("PK");
        file.flush();  // a later write would stamp the file again
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
        return path;
    }
    QString documents() const { return m_documents.path(); }

    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    std::unique_ptr<state::Container> container;

private:
    QTemporaryDir m_documents;
    std::shared_ptr<std::optional<SchoolConfigModel>> m_config;
};

}  // namespace tav::testing
