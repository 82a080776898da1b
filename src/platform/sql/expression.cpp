/*
 * Builds compound boolean Expr values: && and || join two expressions as "(a) OP (b)", with a's
 * bound values followed by b's so the placeholders stay in order, and ! wraps one expression in
 * NOT (...).
 */
#include "platform/sql/expression.h"

namespace tav::sql {

namespace {

Expr combine(const Expr& a, const Expr& b, const char* op) {
    // An empty side drops out, so folding conditions into an empty Expr yields just the conditions
    // given.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    std::vector<SqlValue> args = a.args();
    args.insert(args.end(), b.args().begin(), b.args().end());
    return Expr(QLatin1Char('(') + a.sql() + QStringLiteral(") ") + QLatin1String(op) + QStringLiteral(" (") + b.sql() +
                    QLatin1Char(')'),
                std::move(args));
}

}  // namespace

Expr operator&&(const Expr& a, const Expr& b) {
    return combine(a, b, "AND");
}
Expr operator||(const Expr& a, const Expr& b) {
    return combine(a, b, "OR");
}
Expr operator!(const Expr& a) {
    return Expr(QStringLiteral("NOT (") + a.sql() + QLatin1Char(')'), a.args());
}

}  // namespace tav::sql
