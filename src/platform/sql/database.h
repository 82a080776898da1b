#pragma once

#include "platform/sql/connection.h"
#include "platform/sql/expression.h"
#include "platform/sql/sql_error.h"
#include "platform/sql/table_info.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tav::sql {

// What the opening found and did, handed to the before-use step.
struct OpeningDetails {
    std::optional<int> versionBefore;  // absent for a new file
    int versionNow = 0;
    bool wasCreated() const { return !versionBefore; }
};

// The schema statements a migration may issue, run directly on the connection being opened.
class Migrator {
public:
    explicit Migrator(Connection& c) : m_connection(c) {}
    void createTable(const TableInfo& table);
    // Adds the column unless the table already has it, so an interrupted upgrade can be repeated.
    void addColumn(const TableInfo& table, const ColumnBase& column);
    void execute(const QString& sql) { m_connection.execute(sql); }
    bool hasColumn(const QString& table, const QString& column);
    // The names of the file's schema objects (tables, indexes, triggers).
    QStringList schemaNames();

private:
    Connection& m_connection;
};

// The steps of an opening, in their order. A new or older file is written in one transaction, from its
// creation or upgrade to its version, the before-use step included: every transaction costs the disk several
// syncs, and one for each index of a new file kept a spinning disk busy for seconds at the first start.
struct MigrationStrategy {
    // The connection's own settings, outside any transaction (a transaction ignores some, foreign keys).
    std::function<void(Migrator&)> onConfigure;
    std::function<void(Migrator&)> onCreate;
    std::function<void(Migrator&, int from, int to)> onUpgrade;
    // At every opening: in the creation's or upgrade's transaction when there is one.
    std::function<void(Migrator&, const OpeningDetails&)> beforeOpen;
};

template <class Table>
class SelectStatement;

// A database reached through one lazily opened connection. Nothing touches the disk until the first
// statement; that statement runs the opener (which prepares the file and gives its path), opens the
// file, configures the connection, creates or upgrades the schema, runs the before-use step and writes the
// schema version.
//  - The opener failing is remembered: every later statement fails with the same error.
//  - SQLite failing to open the file is not remembered: the next statement tries again.
//  - A schema step failing is remembered; the creation or upgrade runs in one transaction with the before-use
//    step and the version, so the file stays as it was.
class DatabaseBase {
public:
    using Opener = std::function<QString()>;
    enum class State { Made, Open, Failed, Closed };

    explicit DatabaseBase(Opener opener);
    virtual ~DatabaseBase();
    DatabaseBase(const DatabaseBase&) = delete;
    DatabaseBase& operator=(const DatabaseBase&) = delete;

    virtual int schemaVersion() const = 0;
    virtual MigrationStrategy migration() = 0;

    State state() const { return m_state; }
    // The file's path once the database has been opened: where a worker opens a connection of its own.
    const std::optional<QString>& path() const { return m_path; }
    // Opens the database now if it is not open yet (every statement does this first).
    void ensureOpen() { connection(); }

    template <class Table>
    SelectStatement<Table> select(const Table& table) {
        return SelectStatement<Table>(*this, table);
    }

    // INSERT, or UPDATE of every given column when a row with the same primary key exists.
    template <class Table>
    void insertOrUpdate(const Table& table, const typename Table::Companion& row) {
        const ColumnMap map = checked(table, row, true);
        writeInsertOrUpdate(table, map);
    }

    // UPDATE of the given columns in the rows matching `where`; returns the number of rows changed.
    template <class Table>
    int update(const Table& table, const typename Table::Companion& row, const Expr& where) {
        const ColumnMap map = checked(table, row, false);
        return writeUpdate(table, map, where);
    }

    // DELETE of the rows matching `where`; returns the number of rows deleted.
    int deleteWhere(const TableInfo& table, const Expr& where);

    // INSERT OR REPLACE of every row, all in one transaction; every row is validated before any runs.
    template <class Table>
    void insertAllOrReplace(const Table& table, const std::vector<typename Table::Companion>& rows) {
        std::vector<ColumnMap> maps;
        maps.reserve(rows.size());
        for (const auto& row : rows) maps.push_back(checked(table, row, true));
        transaction([&] {
            for (const ColumnMap& map : maps) writeInsertOrReplace(table, map);
        });
    }

    // Runs `body` in a transaction (a savepoint when nested): committed when it returns, rolled back
    // when it throws, and the exception passed on.
    void transaction(const std::function<void()>& body);

    // A statement of one's own; values are bound to its "?" placeholders.
    std::vector<ResultRow> customSelect(const QString& sql, const std::vector<SqlValue>& args = {});
    // The same, each row handed over as it is read (its values in the order of the select), none kept:
    // for summing many rows.
    void customSelectEach(const QString& sql, const std::vector<SqlValue>& args,
                          const std::function<void(const SqlValue* values)>& onRow);
    int customStatement(const QString& sql, const std::vector<SqlValue>& args = {});

    // Reads every row of a query on one table into row records; any bad row fails the whole read.
    template <class Table>
    std::vector<typename Table::Data> readRows(const Table& table, const QString& sql,
                                               const std::vector<SqlValue>& args) {
        std::vector<typename Table::Data> rows;
        readEach(table, sql, args, [&rows](typename Table::Data&& row) { rows.push_back(std::move(row)); });
        return rows;
    }

    // The same, each row record handed over as it is read, none kept: a long list can be turned into the
    // records it is used as without a list of row records first.
    template <class Table, class OnRow>
    void readEach(const Table& table, const QString& sql, const std::vector<SqlValue>& args, OnRow&& onRow) {
        std::vector<int> index;
        const QString name = table.tableName();
        connection().query(
            sql, args, [&](const std::vector<QString>& names) { index = table.resultIndex(names, std::nullopt); },
            [&](const SqlValue* values) {
                onRow(Table::Data::read({values, index.data(), name}));
            });
    }

    // Releases the statements and closes the file. Afterwards every statement fails.
    void close();

protected:
    Connection& connection();

private:
    template <class Table>
    ColumnMap checked(const Table& table, const typename Table::Companion& row, bool isInserting) {
        ColumnMap map = row.toColumns();
        const ValidationResult result = table.validateColumns(map, isInserting);
        if (!result.isValid()) throw ValidationError(row.toString(), result.describe());
        return map;
    }
    void writeInsertOrUpdate(const TableInfo& table, const ColumnMap& map);
    void writeInsertOrReplace(const TableInfo& table, const ColumnMap& map);
    int writeUpdate(const TableInfo& table, const ColumnMap& map, const Expr& where);
    const QString& cachedSql(const TableInfo& table, const ColumnMap& map, int kind);
    void open();

    Opener m_opener;
    std::optional<QString> m_path;
    std::unique_ptr<Connection> m_connection;
    State m_state = State::Made;
    std::exception_ptr m_failure;
    bool m_opening = false;
    int m_transactionDepth = 0;
    std::map<std::tuple<const void*, quint64, int>, QString> m_sqlCache;
};

// SELECT * FROM one table, with an optional condition, ordering and limit.
template <class Table>
class SelectStatement {
public:
    using Data = typename Table::Data;

    SelectStatement(DatabaseBase& db, const Table& table) : m_db(db), m_table(table) {}

    // Conditions given in several calls are joined with AND.
    SelectStatement& where(const Expr& condition) {
        m_where = m_where.isEmpty() ? condition : (m_where && condition);
        return *this;
    }
    SelectStatement& orderBy(const std::vector<OrderingTerm>& terms) {
        m_order.insert(m_order.end(), terms.begin(), terms.end());
        return *this;
    }
    SelectStatement& limit(int count) {
        m_limit = count;
        return *this;
    }

    std::vector<Data> get() const { return m_db.readRows(m_table, sql(m_limit), m_where.args()); }
    // Each matching row handed to `onRow` (as a Data&&) as it is read.
    template <class OnRow>
    void each(OnRow&& onRow) const {
        m_db.readEach(m_table, sql(m_limit), m_where.args(), std::forward<OnRow>(onRow));
    }

    // The single matching row, or nothing; more than one matching row is an error.
    std::optional<Data> getSingleOrNull() const {
        std::vector<Data> rows = m_db.readRows(m_table, sql(m_limit ? m_limit : 2), m_where.args());
        if (rows.size() > 1)
            throw UsageError(
                QStringLiteral("Plusieurs lignes de « %1 » correspondent alors qu'une seule était attendue.")
                    .arg(m_table.tableName()));
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }

private:
    QString sql(std::optional<int> limit) const {
        QString text = QStringLiteral("SELECT * FROM ") + quoteIdentifier(m_table.aliasedName());
        if (!m_where.isEmpty()) text += QStringLiteral(" WHERE ") + m_where.sql();
        if (!m_order.empty()) {
            text += QStringLiteral(" ORDER BY ");
            for (std::size_t i = 0; i < m_order.size(); ++i)
                text += (i ? QStringLiteral(", ") : QString()) + m_order[i].sql;
        }
        if (limit) text += QStringLiteral(" LIMIT ") + QString::number(*limit);
        return text + QLatin1Char(';');
    }

    DatabaseBase& m_db;
    const Table& m_table;
    Expr m_where;
    std::vector<OrderingTerm> m_order;
    std::optional<int> m_limit;
};

}  // namespace tav::sql
