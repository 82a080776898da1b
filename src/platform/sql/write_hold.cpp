/*
 * Holds a database file against writers: it opens its own read-write connection, sets a busy
 * timeout and takes an exclusive transaction, then lets the holder stream the file's bytes through
 * that connection's file handle. release rolls back and closes; the destructor calls it, and so
 * does any failure in the constructor.
 */
#include "platform/sql/write_hold.h"

#include "platform/sql/sql_error.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace tav::sql {

namespace {

constexpr int kPieceBytes = 1 << 20;

}  // namespace

WriteHold::WriteHold(const QString& path, std::chrono::milliseconds lockWait) {
    // Never creates the file: there is nothing to hold where none stands.
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    // The error is built before release, because closing m_db loses its message. A throwing
    // constructor gets no destructor call, so release here frees the connection.
    const auto fail = [this](int code) {
        const SqlError error(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)),
                             m_db ? sqlite3_extended_errcode(m_db) : code);
        release();
        throw error;
    };
    if (opened != SQLITE_OK) fail(opened);
    sqlite3_extended_result_codes(m_db, 1);
    // The timeout makes BEGIN EXCLUSIVE wait up to lockWait for a writer before it fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, int(lockWait.count()));
    if (const int begun = sqlite3_exec(m_db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr); begun != SQLITE_OK)
        fail(begun);
}

WriteHold::~WriteHold() {
    release();
}

void WriteHold::read(const std::function<void(const char*, qint64)>& sink) const {
    const auto fail = [](int code) { throw SqlError(QString::fromUtf8(sqlite3_errstr(code)), code); };
    if (!m_db) fail(SQLITE_MISUSE);
    sqlite3_file* file = nullptr;
    if (const int rc = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file); rc != SQLITE_OK) fail(rc);
    if (!file || !file->pMethods) fail(SQLITE_MISUSE);
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK) fail(rc);
    std::vector<char> piece(kPieceBytes);
    for (sqlite3_int64 offset = 0; offset < size;) {
        // For a 2.5 MiB file the pieces are 1 MiB, 1 MiB, then 524,288 bytes.
        const int length = int(std::min<sqlite3_int64>(kPieceBytes, size - offset));
        if (const int rc = file->pMethods->xRead(file, piece.data(), length, offset); rc != SQLITE_OK) fail(rc);
        sink(piece.data(), length);
        offset += length;
    }
}

void WriteHold::release() {
    if (!m_db) return;
    // Nothing was written, so the rollback only ends the transaction and drops its locks.
    sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

}  // namespace tav::sql
