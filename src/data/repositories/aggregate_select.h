#pragma once

#include "data/models/money.h"
#include "database/app_database.h"
#include "platform/sql/field_codec.h"
#include "platform/sql/sql_error.h"

#include <QString>
#include <QStringList>

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Figures computed by SQLite (counts, sums, sums per group) rather than over rows read into memory: a
// figure on screen then costs one short read whatever the size of the school.
namespace tav {

// Runs the statement; a SUM beyond 64 bits, which SQLite refuses, is the money overflow that adding the
// rows one by one reports.
inline void sumEach(AppDatabase& db, const QString& statement, const std::vector<sql::SqlValue>& args,
                    const std::function<void(const sql::SqlValue* values)>& onRow) {
    try {
        db.customSelectEach(statement, args, onRow);
    } catch (const sql::SqlError& e) {
        if (e.sqliteMessage().contains(QLatin1String("integer overflow"))) throw MoneyOverflowError();
        throw;
    }
}

// Runs "SELECT <columns> FROM <table> [WHERE <where>] <tail>;" and hands each result row over. The
// columns and the tail are the repository's own text; every value is bound through `where`.
inline void aggregateEach(AppDatabase& db, const sql::TableInfo& table, const QString& columns, const sql::Expr& where,
                          const QString& tail, const std::function<void(const sql::SqlValue* values)>& onRow) {
    QString statement =
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + sql::quoteIdentifier(table.aliasedName());
    if (!where.isEmpty()) statement += QStringLiteral(" WHERE ") + where.sql();
    if (!tail.isEmpty()) statement += QLatin1Char(' ') + tail;
    sumEach(db, statement + QLatin1Char(';'), where.args(), onRow);
}

// A whole number of an aggregate: 0 for NULL (the SUM of no row).
inline qint64 aggregateInteger(const sql::SqlValue& value, const sql::TableInfo& table, const sql::ColumnDef& column) {
    if (sql::isNull(value)) return 0;
    return sql::readInteger(value, {table.tableName(), column});
}

// The sum of `amount` over the rows of `where` whose `at` lies within each period (both ends included), from
// one read that sums each period over its own range of the (year, date, amount) index: grouping the rows by a
// CASE over the periods instead sorts every row of the months (80,000 payments in a large school's half-year).
template <class Table, class AtColumn, class AmountColumn>
std::vector<qint64> periodTotals(AppDatabase& db, const Table& table, const sql::Expr& where, const AtColumn& at,
                                 const AmountColumn& amount,
                                 const std::vector<std::pair<QDateTime, QDateTime>>& periods) {
    std::vector<qint64> totals(periods.size(), 0);
    if (periods.empty()) return totals;
    QStringList sums;
    std::vector<sql::SqlValue> args;
    for (const auto& [from, to] : periods) {
        const sql::Expr within = where && at >= sql::DateTime(from) && at <= sql::DateTime(to);
        sums << QStringLiteral("(SELECT SUM(%1) FROM %2 WHERE %3)")
                    .arg(amount.qualifiedName(), sql::quoteIdentifier(table.aliasedName()), within.sql());
        args.insert(args.end(), within.args().begin(), within.args().end());
    }
    sumEach(db, QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QLatin1Char(';'), args,
            [&](const sql::SqlValue* v) {
                for (std::size_t i = 0; i < totals.size(); ++i) totals[i] = aggregateInteger(v[i], table, amount.def());
            });
    return totals;
}

}  // namespace tav
