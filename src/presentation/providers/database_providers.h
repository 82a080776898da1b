#pragma once

#include "database/app_database.h"
#include "platform/state/state.h"

#include <memory>

namespace tav {

// Registers closing the database when its entry is discarded (at exit, with the container). Tests that
// hand the container a database of their own go through it too.
std::shared_ptr<AppDatabase> keepDatabase(state::Ref& ref, std::shared_ptr<AppDatabase> database);

// The application's database, "letavelune.db" in the Documents folder. Creating it touches no file: the
// first query opens it.
extern const state::Provider<std::shared_ptr<AppDatabase>> databaseProvider;

}  // namespace tav
