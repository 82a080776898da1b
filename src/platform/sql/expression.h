#pragma once

#include "platform/sql/sql_value.h"

#include <QString>

#include <vector>

namespace tav::sql {

// A piece of SQL with "?" placeholders and the values bound to them, in order. Values are never
// spliced into the text.
class Expr {
public:
    Expr() = default;
    explicit Expr(QString sql, std::vector<SqlValue> args = {}) : m_sql(std::move(sql)), m_args(std::move(args)) {}

    const QString& sql() const { return m_sql; }
    const std::vector<SqlValue>& args() const { return m_args; }
    bool isEmpty() const { return m_sql.isEmpty(); }

    friend Expr operator&&(const Expr& a, const Expr& b);
    friend Expr operator||(const Expr& a, const Expr& b);
    friend Expr operator!(const Expr& a);

private:
    QString m_sql;
    std::vector<SqlValue> m_args;
};

// One term of an ORDER BY clause.
struct OrderingTerm {
    QString sql;
};

}  // namespace tav::sql
