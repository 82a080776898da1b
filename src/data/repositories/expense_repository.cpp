/*
 * Keeps the school's expense rows, turning them into ExpenseModel and back. Lists are full rows
 * filtered and ordered in SQL, and byCategory groups such a list in memory. total and totals let
 * SQLite do the summing through aggregateEach and periodTotals, where a sum beyond 64 bits becomes
 * a MoneyOverflowError. salaryPaid only checks whether a matching row exists.
 */
#include "data/repositories/expense_repository.h"

#include "data/models/money.h"
#include "data/repositories/aggregate_select.h"
#include "data/repositories/row_conversions.h"

#include <algorithm>
#include <iterator>

namespace tav {

namespace {

ExpenseModel toModel(const ExpensesTableData& row) {
    return ExpenseModel{
        .id = row.id,
        .category = ExpenseCategoryX::fromValue(row.category),
        .label = row.label,
        .amount = row.amount,
        .paidAt = toDateTime(row.paidAt),
        .academicYear = row.academicYear,
        .method = PaymentMethodX::fromValue(row.method),
        .reference = row.reference,
        .payee = row.payee,
        .teacherId = row.teacherId,
        .month = row.month,
        .recordedBy = row.recordedBy,
        .notes = row.notes,
        .createdAt = toDateTime(row.createdAt),
    };
}

ExpensesTableCompanion toCompanion(const ExpenseModel& e) {
    return ExpensesTableCompanion{
        .id = e.id,
        .category = ExpenseCategoryX::value(e.category),
        .label = e.label,
        .amount = e.amount,
        .paidAt = sql::DateTime(e.paidAt),
        .academicYear = e.academicYear,
        .method = PaymentMethodX::value(e.method),
        .reference = e.reference,
        .payee = e.payee,
        .teacherId = e.teacherId,
        .month = e.month,
        .recordedBy = e.recordedBy,
        .notes = e.notes,
        .createdAt = sql::DateTime(e.createdAt),
    };
}

}  // namespace

std::vector<ExpenseModel> ExpenseRepository::getAll(const QString& academicYear, const ExpenseFilter& filter,
                                                    std::optional<int> limit) {
    const auto& t = m_db.expensesTable();
    auto query = m_db.select(t).where(t.academicYear == academicYear);
    // Each part of the filter adds its condition only when it is set, so an empty filter lists the
    // whole year.
    if (filter.category) query.where(t.category == ExpenseCategoryX::value(*filter.category));
    if (filter.from) query.where(t.paidAt >= *filter.from);
    if (filter.to) query.where(t.paidAt <= *filter.to);
    query.orderBy({t.paidAt.desc()});
    // The limit applies after the latest-first order, so a limit of 10 keeps the ten latest
    // payments.
    if (limit) query.limit(*limit);
    const auto rows = query.get();

    return mapRows(rows, toModel);
}

ExpenseBreakdown ExpenseRepository::byCategory(const QString& academicYear, const ExpensePeriod& period) {
    ExpenseBreakdown sums;
    // Every matching row is read and grouped here, with a linear search over the categories met so
    // far. Example: rows, latest first, of food 100, rent 500 and food 50 give [(food, 150),
    // (rent, 500)].
    for (const auto& expense : getAll(academicYear, {.from = period.from, .to = period.to})) {
        auto entry =
            std::find_if(sums.begin(), sums.end(), [&](const auto& sum) { return sum.first == expense.category; });
        if (entry == sums.end()) {
            sums.append({expense.category, 0});
            entry = std::prev(sums.end());
        }
        // Adds the expense's amount to its category's running sum.
        addTo(entry->second, expense.amount);
    }
    return sums;
}

qint64 ExpenseRepository::total(const QString& academicYear, const ExpensePeriod& period) {
    const auto& t = m_db.expensesTable();
    sql::Expr where = t.academicYear == academicYear;
    // An absent bound adds no condition; a present one is compared as an sql::DateTime.
    if (period.from) where = where && t.paidAt >= sql::DateTime(*period.from);
    if (period.to) where = where && t.paidAt <= sql::DateTime(*period.to);
    // SQLite's SUM stops with an error on a total beyond 64 bits, as addMoney does.
    qint64 sum = 0;
    aggregateEach(m_db, t, QStringLiteral("SUM(%1)").arg(t.amount.qualifiedName()), where, {},
                  [&](const sql::SqlValue* v) { sum = aggregateInteger(v[0], t, t.amount.def()); });
    return sum;
}

std::vector<qint64> ExpenseRepository::totals(const QString& academicYear,
                                              const std::vector<std::pair<QDateTime, QDateTime>>& periods) {
    const auto& t = m_db.expensesTable();
    // The year is the shared condition, and periodTotals adds each period's range. The result
    // follows the order of `periods`, with 0 for a period without payments.
    return periodTotals(m_db, t, t.academicYear == academicYear, t.paidAt, t.amount, periods);
}

void ExpenseRepository::save(const ExpenseModel& expense) {
    m_db.insertOrUpdate(m_db.expensesTable(), toCompanion(expense));
}

void ExpenseRepository::remove(const QString& id) {
    const auto& t = m_db.expensesTable();
    // Only the expense row is deleted; no other table is touched.
    m_db.deleteWhere(t, t.id == id);
}

bool ExpenseRepository::salaryPaid(const QString& academicYear, qint64 month, const QString& teacherId) {
    const auto& t = m_db.expensesTable();
    // limit(1) is enough because only whether a match exists is needed, however many rows match.
    return !m_db.select(t)
                .where(t.teacherId == teacherId && t.month == month &&
                       t.category == ExpenseCategoryX::value(ExpenseCategory::salaire) &&
                       t.academicYear == academicYear)
                .limit(1)
                .get()
                .empty();
}

}  // namespace tav
