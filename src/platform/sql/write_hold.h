#pragma once

#include <QString>

#include <chrono>
#include <functional>

struct sqlite3;

namespace tav::sql {

// Keeps every other connection, of this program or another, from writing a database file while it lives: an
// exclusive transaction on a connection of its own, rolled back when it goes (it writes nothing). Their writes
// wait for it up to their busy timeout, then fail with SQLITE_BUSY; once the file has been renamed over, a
// connection still open on the old one fails to write with SQLITE_READONLY_DBMOVED. Either way a write is
// refused with a message, never made to a file about to be replaced.
//
// Taking it settles what another connection left half done, as any opening does: a hot journal is rolled back
// into the file.
class WriteHold {
public:
    // Waits up to `lockWait` for a writer under way. Throws SqlError (SQLITE_BUSY when the writer went on).
    WriteHold(const QString& path, std::chrono::milliseconds lockWait);
    ~WriteHold();
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

    // Reads the file's bytes, a piece at a time, through the hold's own handle: on Linux another handle on the
    // file, once closed, would take the hold's locks with it (POSIX locks belong to the process, and go with
    // any of its handles on the file). Throws SqlError.
    void read(const std::function<void(const char* data, qint64 size)>& sink) const;

private:
    void release();

    sqlite3* m_db = nullptr;
};

}  // namespace tav::sql
