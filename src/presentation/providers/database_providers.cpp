/*
 * Provides the application's one database, shared by pointer, and makes its disposal close it
 * through keepDatabase.
 */
#include "presentation/providers/database_providers.h"

#include <utility>

namespace tav {

std::shared_ptr<AppDatabase> keepDatabase(state::Ref& ref, std::shared_ptr<AppDatabase> database) {
    // The lambda holds its own pointer, so the database outlives other holders until close runs.
    ref.onDispose([database] { database->close(); });
    return database;
}

const state::Provider<std::shared_ptr<AppDatabase>> databaseProvider{
    [](state::Ref& ref) { return keepDatabase(ref, std::make_shared<AppDatabase>()); }};

}  // namespace tav
