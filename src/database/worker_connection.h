#pragma once

#include "database/app_database.h"

#include <QString>

#include <memory>

namespace tav {

// How work on a worker thread (a backup, a class's report cards or end-of-year reads, an export, an import)
// reaches the school's database: through a connection of its own to the application's file. It is taken on
// the window's thread, where the application's connection is opened first, so that the file is created or
// brought up to date there and never by a worker; it is copied to the worker, which opens its connection there.
//
//   const WorkerConnection connection = WorkerConnection::of(*container.read(databaseProvider));
//   runOnWorkers([connection] { const auto db = connection.open(); return StudentRepository(*db).count(year); });
class WorkerConnection {
public:
    // Opens `database` if it is not yet (what that throws comes through); throws tav::Error
    // "Base de données introuvable" for a database that has no file.
    static WorkerConnection of(AppDatabase& database);

    // A connection for the calling thread alone; it opens the file at its first statement and closes it when
    // it goes.
    std::unique_ptr<AppDatabase> open() const;

    const QString& path() const { return m_path; }

private:
    explicit WorkerConnection(QString path) : m_path(std::move(path)) {}

    QString m_path;
};

}  // namespace tav
