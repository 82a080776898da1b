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
#include "presentation/support/fake_network.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace tav::testing {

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
        // The sections' own screens read the school: an empty database of the test's own, never the user's.
        container->overrideWith(databaseProvider, [path = m_documents.filePath(QStringLiteral("letavelune.db"))](
                                                       state::Ref& ref) {
            return keepDatabase(ref, std::make_shared<AppDatabase>(path));
        });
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
