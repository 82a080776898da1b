#pragma once

#include "data/models/expense_model.h"
#include "database/app_database.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tav {

// Bounds on the date of payment, both included and compared in whole seconds; absent = unbounded.
struct ExpensePeriod {
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
};

// What an expense list keeps: a category and bounds, each optional.
struct ExpenseFilter {
    std::optional<ExpenseCategory> category;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
};

// The school's expenses, salaries included (expenses_table), and their totals.
class ExpenseRepository {
public:
    explicit ExpenseRepository(AppDatabase& db) : m_db(db) {}

    // The year's expenses matching the filter, latest payment first; the first `limit` of them when given.
    std::vector<ExpenseModel> getAll(const QString& academicYear, const ExpenseFilter& filter = {},
                                     std::optional<int> limit = std::nullopt);
    // Sum by category over the period, categories in the order first met, latest payment first.
    ExpenseBreakdown byCategory(const QString& academicYear, const ExpensePeriod& period = {});
    // Sum of the period's amounts; 0 when none.
    qint64 total(const QString& academicYear, const ExpensePeriod& period = {});
    // total of each period, from one read; the periods must not overlap.
    std::vector<qint64> totals(const QString& academicYear,
                               const std::vector<std::pair<QDateTime, QDateTime>>& periods);

    void save(const ExpenseModel& expense);
    // Deletes the expense with that id; an unknown id changes nothing.
    void remove(const QString& id);

    // Whether a salary of that staff member for that month is already recorded in the year.
    bool salaryPaid(const QString& academicYear, qint64 month, const QString& teacherId);

private:
    AppDatabase& m_db;
};

}  // namespace tav
