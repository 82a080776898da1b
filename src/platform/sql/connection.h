#pragma once

#include "platform/sql/sql_value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tav::sql {

// One open SQLite connection. Statements are prepared once per SQL text and reused; every value is
// bound, never spliced. Errors become SqlError with SQLite's message and extended code.
class Connection {
public:
    // How long a statement waits for a lock held by another connection (a second instance, an
    // antivirus or a sync tool reading the file) before it fails with SQLITE_BUSY.
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (and creates when missing) the file for reading and writing.
    static std::unique_ptr<Connection> open(const QString& path);
    // Opens an existing file for reading only, as a file that nothing changes while it is read: no lock
    // is taken and no journal beside it is looked at. For checking a copy before it is used.
    static std::unique_ptr<Connection> openSnapshot(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement to its end; result rows are ignored. Returns the number of rows changed.
    int execute(const QString& sql, const std::vector<SqlValue>& args = {});
    // The same with the values held elsewhere (the columns of a write), bound without copying them.
    int execute(const QString& sql, const std::vector<const SqlValue*>& args);

    using ColumnsHandler = std::function<void(const std::vector<QString>& names)>;
    using RowHandler = std::function<void(const SqlValue* values)>;
    // Runs a query: onColumns once with the result-column names, then onRow for each row.
    void query(const QString& sql, const std::vector<SqlValue>& args, const ColumnsHandler& onColumns,
               const RowHandler& onRow);

    bool inTransaction() const;
    sqlite3* handle() const { return m_db; }

private:
    explicit Connection(sqlite3* db) : m_db(db) {}

    class Lease;
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    [[noreturn]] void fail(const QString& sql) const;

    sqlite3* m_db;
    // Node-based: an entry stays in place while a statement runs, even when a nested one adds another.
    std::unordered_map<QString, Cached> m_cache;
};

}  // namespace tav::sql
