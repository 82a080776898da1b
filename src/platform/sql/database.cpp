/*
 * Carries out the database layer's schema steps, its lazy opening, its transactions and its built
 * write statements. connection() moves the database through its states: the first statement runs
 * open(), which gets the path from the opener, reads the file's version and creates or upgrades
 * the schema in one transaction before the connection is kept. Nested transaction() calls share
 * m_transactionDepth and turn into savepoints. Each write builds its SQL text once per table, set
 * of columns and kind, through cachedSql. It then binds pointers to the column values in the same
 * order as the column names.
 */
#include "platform/sql/database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tav::sql {

namespace {

// Passed to cachedSql as an int and kept in its cache key, so the same columns give a separate
// text for each kind.
enum SqlKind { InsertOrUpdate, InsertOrReplace, Update };

// Names come out in map order, the same order placeholders and valuesOf follow, so the i-th "?"
// binds the i-th value.
QString columnList(const ColumnMap& map) {
    QString names;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (i) names += QStringLiteral(", ");
        names += quoteIdentifier(map[i].first->name());
    }
    return names;
}

// For example, a count of 3 gives "?, ?, ?" and a count of 0 gives an empty string.
QString placeholders(std::size_t count) {
    QString text;
    for (std::size_t i = 0; i < count; ++i) text += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return text;
}

// Points at the map's own values, so nothing is copied; the pointers are used only while the
// caller's map is still alive.
std::vector<const SqlValue*> valuesOf(const ColumnMap& map) {
    std::vector<const SqlValue*> values;
    values.reserve(map.size());
    for (const auto& entry : map) values.push_back(&entry.second);
    return values;
}

}  // namespace

void Migrator::createTable(const TableInfo& table) {
    m_connection.execute(table.createStatement());
}

void Migrator::addColumn(const TableInfo& table, const ColumnBase& column) {
    // An existing column is skipped, so a repeated upgrade does not fail on a duplicate ADD
    // COLUMN.
    if (hasColumn(table.aliasedName(), column.name())) return;
    m_connection.execute(table.addColumnStatement(column.def()));
}

bool Migrator::hasColumn(const QString& table, const QString& column) {
    bool found = false;
    m_connection.query(
        QStringLiteral("SELECT name FROM pragma_table_info(?);"), {table}, [](const std::vector<QString>&) {},
        [&](const SqlValue* values) {
            if (const auto* name = std::get_if<QString>(&values[0]); name && *name == column) found = true;
        });
    return found;
}

QStringList Migrator::schemaNames() {
    QStringList names;
    m_connection.query(
        QStringLiteral("SELECT name FROM sqlite_master;"), {}, [](const std::vector<QString>&) {},
        [&](const SqlValue* values) {
            if (const auto* name = std::get_if<QString>(&values[0])) names << *name;
        });
    return names;
}

DatabaseBase::DatabaseBase(Opener opener) : m_opener(std::move(opener)) {}

DatabaseBase::~DatabaseBase() = default;

Connection& DatabaseBase::connection() {
    switch (m_state) {
        case State::Open:
            return *m_connection;
        case State::Closed:
            throw UsageError(QStringLiteral("La base de données est fermée : redémarrez l'application."));
        case State::Failed:
            std::rethrow_exception(m_failure);
        case State::Made:
            break;
    }
    // A statement sent through the database itself during a migration step would re-enter open(),
    // so it is refused.
    if (m_opening) throw std::logic_error("statement issued while the database is being opened");
    open();
    return *m_connection;
}

void DatabaseBase::open() {
    if (!m_path) {
        try {
            // The opener runs only while no path is known. A retry after Connection::open failed
            // reuses the path without running the opener again.
            m_path = m_opener();
        } catch (Error& e) {
            // Remembered: every later statement fails the same way.
            e.markLasting();
            m_failure = std::current_exception();
            m_state = State::Failed;
            throw;
        } catch (...) {
            m_failure = std::current_exception();
            m_state = State::Failed;
            throw;
        }
    }
    // Not remembered: the next statement tries to open the file again.
    std::unique_ptr<Connection> c = Connection::open(*m_path);

    m_opening = true;
    try {
        const int target = schemaVersion();
        int stored = 0;
        c->query(
            QStringLiteral("PRAGMA user_version;"), {}, [](const std::vector<QString>&) {},
            [&](const SqlValue* values) {
                // A new file reports 0; if the value is not an integer, stored stays 0 and the
                // file is treated as new.
                if (const auto* v = std::get_if<qint64>(&values[0])) stored = int(*v);
            });

        MigrationStrategy strategy = migration();
        Migrator migrator(*c);
        // Runs before any BEGIN, because some settings have no effect inside a transaction.
        if (strategy.onConfigure) strategy.onConfigure(migrator);
        OpeningDetails details;
        // For example, stored 3 and target 5 give versionBefore 3 and versionNow 5, then
        // onUpgrade(3, 5). Stored 0 leaves versionBefore empty, so wasCreated() is true.
        if (stored != 0) details.versionBefore = stored;
        details.versionNow = target;
        // Equal versions open with no transaction. A stored version above the target also reaches
        // onUpgrade, with from greater than to.
        if (stored == target) {
            if (strategy.beforeOpen) strategy.beforeOpen(migrator, details);
        } else {
            // The whole creation or upgrade is one transaction, up to the version: a failure leaves the file as
            // it was, and the disk syncs once rather than at each statement.
            c->execute(QStringLiteral("BEGIN;"));
            try {
                if (stored == 0) {
                    if (strategy.onCreate) strategy.onCreate(migrator);
                } else if (strategy.onUpgrade) {
                    strategy.onUpgrade(migrator, stored, target);
                }
                if (strategy.beforeOpen) strategy.beforeOpen(migrator, details);
                // SQLite cancels the whole transaction on some failures (a disk or memory error) that a step may
                // have let pass, its statement being one it can do without: the version is never written over a
                // creation or upgrade that is not there.
                if (!c->inTransaction()) {
                    throw SqlError(QStringLiteral("la création ou la mise à jour de la base a été annulée"),
                                   SQLITE_ABORT, QStringLiteral("PRAGMA user_version = %1;").arg(target));
                }
                c->execute(QStringLiteral("PRAGMA user_version = %1;").arg(target));
                c->execute(QStringLiteral("COMMIT;"));
            } catch (...) {
                // Checked first, because SQLite may already have cancelled the transaction. A
                // ROLLBACK with none active would throw and replace the original exception.
                if (c->inTransaction()) c->execute(QStringLiteral("ROLLBACK;"));
                throw;
            }
        }
    } catch (...) {
        // m_connection stays null and c is destroyed on leaving, so the failed connection is not
        // kept.
        m_opening = false;
        m_failure = std::current_exception();
        m_state = State::Failed;
        // Remembered: every later statement through this database fails the same way, so it is lasting.
        try {
            // Rethrowing inside a nested try lets the catch pick out Error alone. Any other
            // exception leaves this try unchanged.
            throw;
        } catch (Error& e) {
            e.markLasting();
            throw;
        }
    }
    m_opening = false;
    // Set only after every step succeeded, so the Open state always has a connection.
    m_connection = std::move(c);
    m_state = State::Open;
}

void DatabaseBase::close() {
    // Closed is final: connection() throws UsageError from now on and never reopens, even after an
    // earlier failure.
    m_connection.reset();
    m_state = State::Closed;
}

void DatabaseBase::transaction(const std::function<void()>& body) {
    Connection& c = connection();
    // Depth 0 uses BEGIN/COMMIT. An inner call at depth 1 uses savepoint tav_sp_1, and one nested
    // inside it uses tav_sp_2.
    const int depth = m_transactionDepth;
    const QString savepoint = QStringLiteral("tav_sp_%1").arg(depth);
    c.execute(depth == 0 ? QStringLiteral("BEGIN;") : QStringLiteral("SAVEPOINT %1;").arg(savepoint));
    ++m_transactionDepth;
    try {
        body();
        // A failing COMMIT or RELEASE also reaches the catch, which restores the depth and rolls
        // back.
        c.execute(depth == 0 ? QStringLiteral("COMMIT;") : QStringLiteral("RELEASE %1;").arg(savepoint));
    } catch (...) {
        // Restored before the rollback statements, so the counter is right even if one of them
        // throws.
        m_transactionDepth = depth;
        if (depth == 0) {
            if (c.inTransaction()) c.execute(QStringLiteral("ROLLBACK;"));
        } else {
            // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes
            // it, so the outer transaction goes on.
            c.execute(QStringLiteral("ROLLBACK TO %1;").arg(savepoint));
            c.execute(QStringLiteral("RELEASE %1;").arg(savepoint));
        }
        throw;
    }
    m_transactionDepth = depth;
}

std::vector<ResultRow> DatabaseBase::customSelect(const QString& sql, const std::vector<SqlValue>& args) {
    std::vector<ResultRow> rows;
    std::vector<QString> names;
    connection().query(
        sql, args, [&](const std::vector<QString>& n) { names = n; },
        [&](const SqlValue* values) {
            // Copies one value per column name into the row. names was filled by the columns
            // handler before any row arrives.
            rows.emplace_back(names, std::vector<SqlValue>(values, values + names.size()));
        });
    return rows;
}

void DatabaseBase::customSelectEach(const QString& sql, const std::vector<SqlValue>& args,
                                    const std::function<void(const SqlValue* values)>& onRow) {
    connection().query(
        sql, args, [](const std::vector<QString>&) {}, onRow);
}

int DatabaseBase::customStatement(const QString& sql, const std::vector<SqlValue>& args) {
    return connection().execute(sql, args);
}

int DatabaseBase::deleteWhere(const TableInfo& table, const Expr& where) {
    QString sql = QStringLiteral("DELETE FROM ") + quoteIdentifier(table.aliasedName());
    // An empty condition deletes every row of the table.
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql();
    return connection().execute(sql + QLatin1Char(';'), where.args());
}

const QString& DatabaseBase::cachedSql(const TableInfo& table, const ColumnMap& map, int kind) {
    // The statement text depends only on the table and on which columns are given: build it once.
    const auto defs = table.columnDefs();
    quint64 mask = 0;
    // Bit i stands for the table's i-th column definition. For example, columns 0 and 2 give mask
    // 5.
    for (const auto& entry : map) mask |= quint64(1) << (entry.first - defs.data());
    // The address of the definitions array identifies the table. The text depends only on which
    // columns are given, never on their values.
    auto key = std::make_tuple(static_cast<const void*>(defs.data()), mask, kind);
    auto it = m_sqlCache.find(key);
    if (it != m_sqlCache.end()) return it->second;

    const QString name = quoteIdentifier(table.aliasedName());
    QString sql;
    if (kind == InsertOrUpdate) {
        // SET col = excluded.col takes the value the failed insert proposed. at indexes the
        // alias's columns in the same order as defs.
        const auto excluded = table.createAlias(QStringLiteral("excluded"));
        const auto excludedColumns = excluded->columns();
        QString sets;
        for (std::size_t i = 0; i < map.size(); ++i) {
            const std::ptrdiff_t at = map[i].first - defs.data();
            if (i) sets += QStringLiteral(", ");
            sets += quoteIdentifier(map[i].first->name()) + QStringLiteral(" = ") +
                    excludedColumns[std::size_t(at)]->qualifiedName();
        }
        QStringList keys;
        // The conflict target is the primary key, so a row with the same key is updated instead of
        // inserted.
        for (const ColumnBase* c : table.primaryKey()) keys << quoteIdentifier(c->name());
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(%4) DO UPDATE SET %5;")
                  .arg(name, columnList(map), placeholders(map.size()), keys.join(QStringLiteral(", ")), sets);
    } else if (kind == InsertOrReplace) {
        sql = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3);")
                  .arg(name, columnList(map), placeholders(map.size()));
    } else {
        QString sets;
        for (std::size_t i = 0; i < map.size(); ++i)
            sets +=
                (i ? QStringLiteral(", ") : QString()) + quoteIdentifier(map[i].first->name()) + QStringLiteral(" = ?");
        // No WHERE and no semicolon here, because writeUpdate appends both to its own copy.
        sql = QStringLiteral("UPDATE %1 SET %2").arg(name, sets);
    }
    return m_sqlCache.emplace(key, sql).first->second;
}

void DatabaseBase::writeInsertOrUpdate(const TableInfo& table, const ColumnMap& map) {
    // With no columns, the column list would be empty, so the insert uses every default instead.
    if (map.empty()) {
        connection().execute(
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES;").arg(quoteIdentifier(table.aliasedName())));
        return;
    }
    connection().execute(cachedSql(table, map, InsertOrUpdate), valuesOf(map));
}

void DatabaseBase::writeInsertOrReplace(const TableInfo& table, const ColumnMap& map) {
    connection().execute(cachedSql(table, map, InsertOrReplace), valuesOf(map));
}

int DatabaseBase::writeUpdate(const TableInfo& table, const ColumnMap& map, const Expr& where) {
    if (map.empty()) return 0;
    // A copy, so appending WHERE leaves the cached text unchanged.
    QString sql = cachedSql(table, map, Update);
    std::vector<const SqlValue*> args = valuesOf(map);
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where.sql();
        // Condition values come after the SET values, in the same order as the placeholders in the
        // text.
        for (const SqlValue& v : where.args()) args.push_back(&v);
    }
    return connection().execute(sql + QLatin1Char(';'), args);
}

}  // namespace tav::sql
