/*
 * Builds a WorkerConnection on the application's database once that database is open and has a
 * file, and gives each caller of open() a new AppDatabase on that path.
 */
#include "database/worker_connection.h"

#include "platform/error/error.h"

namespace tav {

WorkerConnection WorkerConnection::of(AppDatabase& database) {
    database.ensureOpen();
    if (!database.path()) throw Error(QStringLiteral("Base de données introuvable"));
    return WorkerConnection(*database.path());
}

std::unique_ptr<AppDatabase> WorkerConnection::open() const {
    return std::make_unique<AppDatabase>(m_path);
}

}  // namespace tav
