#include "platform/sql/connection.h"

#include "platform/sql/sql_error.h"

#include <QUrl>

#include <sqlite3.h>

namespace tav::sql {

// A prepared statement borrowed from the cache for one run: bound on entry, reset on exit. A statement
// already running (a nested use of the same SQL) gets a private copy instead.
class Connection::Lease {
public:
    Lease(Connection& c, const QString& sql) : m_connection(c), m_sql(sql) {
        auto it = c.m_cache.find(sql);
        if (it != c.m_cache.end() && !it->second.busy) {
            m_stmt = it->second.stmt;
            it->second.busy = true;
            m_entry = &it->second;
            return;
        }
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(c.m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            c.fail(sql);
        }
        if (it == c.m_cache.end()) m_entry = &c.m_cache.emplace(sql, Cached{m_stmt, true}).first->second;
    }
    ~Lease() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        // The entry found on entry (the cache's entries stay where they are): the text is not hashed again.
        if (m_entry) {
            m_entry->busy = false;
        } else {
            sqlite3_finalize(m_stmt);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    void bind(const std::vector<SqlValue>& args) {
        for (std::size_t i = 0; i < args.size(); ++i) bindOne(int(i) + 1, args[i]);
    }
    void bind(const std::vector<const SqlValue*>& args) {
        for (std::size_t i = 0; i < args.size(); ++i) bindOne(int(i) + 1, *args[i]);
    }
    void bindOne(int at, const SqlValue& v) {
        int rc = SQLITE_OK;
        if (const auto* n = std::get_if<qint64>(&v)) {
            rc = sqlite3_bind_int64(m_stmt, at, *n);
        } else if (const auto* d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(m_stmt, at, *d);
        } else if (const auto* s = std::get_if<QString>(&v)) {
            const QByteArray utf8 = s->toUtf8();
            rc = sqlite3_bind_text64(m_stmt, at, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        } else if (const auto* b = std::get_if<QByteArray>(&v)) {
            rc = sqlite3_bind_blob64(m_stmt, at, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(m_stmt, at);
        }
        if (rc != SQLITE_OK) m_connection.fail(m_sql);
    }
    // Steps once: true for a row, false at the end; throws on error.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        m_connection.fail(m_sql);
    }
    sqlite3_stmt* stmt() const { return m_stmt; }

private:
    Connection& m_connection;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    Cached* m_entry = nullptr;  // the cache's, when the statement is kept there
};

namespace {

sqlite3* openHandle(const QByteArray& name, int flags) {
    sqlite3* db = nullptr;
    // A connection serves one thread (the interface's, or the worker that opened its own), never two at
    // once: SQLite need not take its lock at each call, as it otherwise does for every column of every row.
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw SqlError(message, code);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, Connection::kBusyTimeoutMs);
    return db;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const QString& path) {
    return std::unique_ptr<Connection>(
        new Connection(openHandle(path.toUtf8(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)));
}

std::unique_ptr<Connection> Connection::openSnapshot(const QString& path) {
    // A URI, so that "immutable" can be asked for; QUrl escapes what a path may hold ("?", "#", "%").
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    return std::unique_ptr<Connection>(new Connection(openHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)));
}

Connection::~Connection() {
    for (const auto& [sql, c] : m_cache) sqlite3_finalize(c.stmt);
    sqlite3_close_v2(m_db);
}

void Connection::fail(const QString& sql) const {
    throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db), sql);
}

int Connection::execute(const QString& sql, const std::vector<SqlValue>& args) {
    Lease lease(*this, sql);
    lease.bind(args);
    while (lease.step()) {
    }
    return sqlite3_changes(m_db);
}

int Connection::execute(const QString& sql, const std::vector<const SqlValue*>& args) {
    Lease lease(*this, sql);
    lease.bind(args);
    while (lease.step()) {
    }
    return sqlite3_changes(m_db);
}

void Connection::query(const QString& sql, const std::vector<SqlValue>& args, const ColumnsHandler& onColumns,
                       const RowHandler& onRow) {
    Lease lease(*this, sql);
    lease.bind(args);
    sqlite3_stmt* stmt = lease.stmt();
    const int count = sqlite3_column_count(stmt);
    std::vector<QString> names;
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) names.push_back(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    onColumns(names);

    std::vector<SqlValue> values(static_cast<std::size_t>(count));
    while (lease.step()) {
        for (int i = 0; i < count; ++i) {
            SqlValue& v = values[std::size_t(i)];
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    v = qint64(sqlite3_column_int64(stmt, i));
                    break;
                case SQLITE_FLOAT:
                    v = sqlite3_column_double(stmt, i);
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    v = QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
                    break;
                }
                case SQLITE_BLOB: {
                    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    v = QByteArray(data, sqlite3_column_bytes(stmt, i));
                    break;
                }
                default:
                    v = std::monostate{};
            }
        }
        onRow(values.data());
    }
}

bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

}  // namespace tav::sql
