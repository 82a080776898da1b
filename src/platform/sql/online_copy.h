#pragma once

#include <QString>

#include <chrono>

namespace tav::sql {

// Copies the database file at `source` into `target` (a new or empty file) through SQLite's online backup,
// on a connection of its own: the copy holds one committed state of the database, whatever other
// connections or programs are writing, and never a page of a transaction still open (which a plain copy
// of the file can catch half-written). While a writer holds the file locked, the copy waits for it, up to
// `lockWait`, then fails with SQLITE_BUSY. Throws SqlError with SQLite's message and code.
void copyDatabase(const QString& source, const QString& target, std::chrono::milliseconds lockWait);

}  // namespace tav::sql
