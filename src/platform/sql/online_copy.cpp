#include "platform/sql/online_copy.h"

#include "platform/sql/sql_error.h"

#include <QElapsedTimer>

#include <sqlite3.h>

namespace tav::sql {

namespace {

// How long the copy sleeps before trying again when a lock stands in its way.
constexpr int kRetryMs = 50;

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

[[noreturn]] void fail(sqlite3* db, int code) {
    throw SqlError(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)),
                   db ? sqlite3_extended_errcode(db) : code);
}

void open(Handle& handle, const QString& path, int flags) {
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle.db, flags, nullptr);
    if (rc != SQLITE_OK) fail(handle.db, rc);
    sqlite3_extended_result_codes(handle.db, 1);
}

}  // namespace

void copyDatabase(const QString& source, const QString& target, std::chrono::milliseconds lockWait) {
    Handle from;
    // Read and write (never create): a journal left by a program that stopped mid-write is rolled back
    // before anything is read, as any connection would.
    open(from, source, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(from.db, int(lockWait.count()));
    Handle to;
    open(to, target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The copy is a scratch file until it has been checked: no journal, no waiting on the disk.
    if (const int rc =
            sqlite3_exec(to.db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        fail(to.db, rc);

    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup) fail(to.db, sqlite3_errcode(to.db));
    QElapsedTimer waited;
    waited.start();
    int rc = SQLITE_OK;
    // All pages in one step: the source stays read-locked for the whole copy, so no write lands between
    // two of its pages.
    for (;;) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_DONE) break;
        const bool locked = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        if (!locked || waited.elapsed() >= lockWait.count()) break;
        sqlite3_sleep(kRetryMs);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw SqlError(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    if (finished != SQLITE_OK) fail(to.db, finished);
}

}  // namespace tav::sql
