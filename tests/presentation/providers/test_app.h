#pragma once

// A state container over a real database in a temporary folder, and small ways to fill that database.
#include "data/models/school_config_model.h"
#include "data/models/user_model.h"
#include "database/app_database.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/background_reads.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/network_providers.h"
#include "presentation/support/fake_network.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "support/waits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <memory>

namespace tav::testing {

// Failures are final at once: tests never wait for the retry delays.
inline state::ContainerOptions noRetry() {
    state::ContainerOptions options;
    options.retry = [](int, const std::exception_ptr&) -> std::optional<std::chrono::milliseconds> {
        return std::nullopt;
    };
    return options;
}

// A container whose database is the file at `path`.
inline std::unique_ptr<state::Container> containerOver(const QString& path,
                                                       state::ContainerOptions options = noRetry()) {
    auto container = std::make_unique<state::Container>(std::move(options));
    container->overrideWith(databaseProvider,
                            [path](state::Ref& ref) { return keepDatabase(ref, std::make_shared<AppDatabase>(path)); });
    // The shell shows the network and the backups: an offline network of fakes, and the database's
    // folder standing for the Documents folder.
    container->overrideWith(connectivityServiceProvider, [network = std::make_shared<FakeNetwork>()](state::Ref& ref) {
        return startConnectivity(ref, network->makeService());
    });
    container->overrideWith(backupServiceProvider,
                            [folder = QFileInfo(path).absolutePath()](state::Ref&) { return BackupService(folder); });
    return container;
}

inline SchoolConfigModel sampleConfig(const QString& name = QStringLiteral("Les Baobabs")) {
    SchoolConfigModel config = SchoolConfigModel::empty();
    config.name = name;
    config.academicYear = QStringLiteral("2026-2027");
    return config;
}

inline UserModel sampleUser(const QString& username, const QString& pin, bool active = true,
                            const std::optional<QString>& recoveryCode = std::nullopt) {
    static int counter = 0;
    UserModel user;
    user.id = QStringLiteral("usr_test_%1").arg(++counter);
    user.firstName = QStringLiteral("Awa");
    user.lastName = QStringLiteral("Ndiaye");
    user.username = username;
    user.pinHash = UserRepository::hashPin(pin);
    user.role = UserRole::directeur;
    user.recoveryHash = recoveryCode ? std::optional(UserRepository::hashRecovery(*recoveryCode)) : std::nullopt;
    user.isActive = active;
    user.createdAt = QDateTime::currentDateTime();
    return user;
}

// A database file of its own, written directly (not through a container).
class TempDatabase {
public:
    TempDatabase() : m_path(m_dir.filePath(QStringLiteral("letavelune.db"))) {}

    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    void saveConfig(const SchoolConfigModel& config = sampleConfig()) {
        AppDatabase db(m_path);
        SchoolConfigRepository(db).saveConfig(config);
        db.close();
    }
    void saveUser(const UserModel& user) {
        AppDatabase db(m_path);
        UserRepository(db).save(user);
        db.close();
    }
    void statement(const QString& sql) {
        AppDatabase db(m_path);
        db.customStatement(sql);
        db.close();
    }
    std::optional<SchoolConfigModel> config() {
        AppDatabase db(m_path);
        auto config = SchoolConfigRepository(db).getConfig();
        db.close();
        return config;
    }
    // The active accounts.
    std::vector<UserModel> users() {
        AppDatabase db(m_path);
        auto users = UserRepository(db).getAll();
        db.close();
        return users;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs queued refreshes and deferred deletions, and waits for the entries' reads on workers (at most
// kWaitMs), so that what the screens show next is what those reads brought.
inline void settle() {
    QElapsedTimer clock;
    clock.start();
    for (int quiet = 0; quiet < 5;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (backgroundReadsInFlight() > 0 && clock.elapsed() < kWaitMs) {
            quiet = 0;
            QThread::msleep(1);
        } else {
            ++quiet;
        }
    }
}

// The text of the message bar now shown over the window of `widget`, or empty.
inline QString messageBarText(QWidget* widget) {
    MessageBarHost* host = MessageBarHost::find(widget);
    return host ? host->currentText() : QString();
}

// When TAV_SCREENSHOTS names a folder, saves how `window` looks now, with the dialogs and message bars
// shown over it, as "<name>.png" there: a way to look at the screens without a display.
inline void snapshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("TAV_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible()) continue;
        painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    painter.end();
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace tav::testing
