/*
 * Builds SQL fragments from column descriptions. ColumnBase pairs a ColumnDef with the name its
 * table goes by and quotes both into "table"."column". Column<T> turns comparisons into Expr
 * values whose text carries ? placeholders, with the values bound in placeholder order through
 * toSql. LowerExpression wraps lower(...) for LIKE tests.
 */
#pragma once

#include "platform/sql/column_def.h"
#include "platform/sql/expression.h"
#include "platform/sql/field_codec.h"

#include <QString>

#include <vector>

namespace tav::sql {

// A column as a table description exposes it: its definition plus the name under which its table
// is used in statements (the alias of an aliased copy, otherwise the table name).
class ColumnBase {
public:
    // The definition is held by pointer, not copied, so it must outlive this column; def()
    // dereferences it and assumes it is not null.
    ColumnBase(const ColumnDef* def, QString tableName) : m_def(def), m_tableName(std::move(tableName)) {}

    const ColumnDef& def() const { return *m_def; }
    QString name() const { return m_def->name(); }
    const QString& tableName() const { return m_tableName; }
    bool isNullable() const { return m_def->nullable; }
    Kind kind() const { return m_def->kind; }
    QString definition() const { return m_def->definition(); }
    // "table"."column"
    QString qualifiedName() const { return quoteIdentifier(m_tableName) + QLatin1Char('.') + quoteIdentifier(name()); }

    OrderingTerm asc() const { return {qualifiedName() + QStringLiteral(" ASC")}; }
    OrderingTerm desc() const { return {qualifiedName() + QStringLiteral(" DESC")}; }
    Expr isNull() const { return Expr(qualifiedName() + QStringLiteral(" IS NULL")); }
    Expr isNotNull() const { return Expr(qualifiedName() + QStringLiteral(" IS NOT NULL")); }

protected:
    // Values never enter the SQL text. For example, compare(">=", 18) on column "age" of table "t"
    // gives "t"."age" >= ? with 18 as its only bound value.
    Expr compare(const char* op, SqlValue v) const {
        return Expr(qualifiedName() + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"), {std::move(v)});
    }

private:
    const ColumnDef* m_def;
    QString m_tableName;
};

// lower(column): only good for a LIKE test.
class LowerExpression {
public:
    // The text is taken as given and is not quoted; lower() passes it already qualified and
    // wrapped.
    explicit LowerExpression(QString sql) : m_sql(std::move(sql)) {}
    Expr like(const QString& pattern) const { return Expr(m_sql + QStringLiteral(" LIKE ?"), {pattern}); }

private:
    QString m_sql;
};

// A typed column: conditions built on it bind their values.
template <class T>
class Column : public ColumnBase {
public:
    using ColumnBase::ColumnBase;

    Expr operator==(const T& v) const { return compare("=", toSql(v)); }
    Expr operator!=(const T& v) const { return compare("<>", toSql(v)); }
    Expr operator<(const T& v) const { return compare("<", toSql(v)); }
    Expr operator<=(const T& v) const { return compare("<=", toSql(v)); }
    Expr operator>(const T& v) const { return compare(">", toSql(v)); }
    Expr operator>=(const T& v) const { return compare(">=", toSql(v)); }
    Expr isIn(const std::vector<T>& values) const { return membership("IN", values); }
    Expr isNotIn(const std::vector<T>& values) const { return membership("NOT IN", values); }

    // The pattern is bound unchanged, so any % and _ in it keep their LIKE meaning.
    Expr like(const QString& pattern) const requires std::same_as<T, QString> { return compare("LIKE", pattern); }
    LowerExpression lower() const requires std::same_as<T, QString> {
        return LowerExpression(QStringLiteral("lower(") + qualifiedName() + QLatin1Char(')'));
    }

private:
    // Values {3, 5} give "t"."id" IN (?, ?) with arguments 3 and 5 in that order. An empty vector
    // gives the text IN () with no arguments.
    Expr membership(const char* op, const std::vector<T>& values) const {
        QString sql = qualifiedName() + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" (");
        std::vector<SqlValue> args;
        args.reserve(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The first placeholder has no separator before it, and each later one is preceded by
            // a comma.
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
            args.push_back(toSql(values[i]));
        }
        return Expr(sql + QLatin1Char(')'), std::move(args));
    }
};

}  // namespace tav::sql
