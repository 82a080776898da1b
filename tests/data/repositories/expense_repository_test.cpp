/*
 * Tests ExpenseRepository against a new database in a temporary directory for each test. Expenses
 * are built by expense, and salaries by salary, which adds a teacher and a month to an expense of
 * category salaire. The tests cover a full-field round trip with replace and remove, totals and
 * per-category breakdowns by year and by ExpensePeriod, and inclusive second-level bounds. They
 * also cover newest-first listing with a category filter, duplicate-salary detection and the
 * fallbacks for unknown stored enum text.
 */
#include "data/repositories/expense_repository.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace tav {
namespace {

// Default academic year; records given another year must be left out of kYear reads.
const QString kYear = QStringLiteral("2024-2025");

// The hour defaults to noon, so a call with only a date lands inside that day.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The label is derived from the id, and createdAt equals paidAt.
ExpenseModel expense(const QString& id, ExpenseCategory category, qint64 amount, const QDateTime& paidAt,
                     const QString& year = kYear) {
    return ExpenseModel{.id = id,
                        .category = category,
                        .label = QStringLiteral("Dépense ") + id,
                        .amount = amount,
                        .paidAt = paidAt,
                        .academicYear = year,
                        .createdAt = paidAt};
}

ExpenseModel salary(const QString& id, const QString& teacher, qint64 month, qint64 amount, const QDateTime& paidAt,
                    const QString& year = kYear) {
    ExpenseModel e = expense(id, ExpenseCategory::salaire, amount, paidAt, year);
    e.teacherId = teacher;
    e.month = month;
    return e;
}

// Keeps the repository's order, which several tests assert.
QStringList idsOf(const std::vector<ExpenseModel>& expenses) {
    QStringList ids;
    for (const auto& e : expenses) ids.append(e.id);
    return ids;
}

// dir is built before db so the database file lands inside it; repo is bound to db.
class ExpenseRepositoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppDatabase db{dir.filePath(QStringLiteral("letavelune.db"))};
    ExpenseRepository repo{db};
};

TEST_F(ExpenseRepositoryTest, EveryFieldSurvivesTheRoundTripAndASaveReplaces) {
    const ExpenseModel full{.id = "dep_1",
                            .category = ExpenseCategory::loyer,
                            .label = "Loyer de mars",
                            .amount = 250000,
                            .paidAt = at(2025, 3, 2, 9, 30, 15),
                            .academicYear = kYear,
                            .method = PaymentMethod::orangeMoney,
                            .reference = "OM-778",
                            .payee = "M. Sow",
                            .teacherId = std::nullopt,
                            .month = 3,
                            .recordedBy = "Awa Diop",
                            .notes = "Trimestre payé",
                            .createdAt = at(2025, 3, 2, 9, 31)};
    // Fills every optional field, so a column that fails to round-trip shows up.
    repo.save(full);
    auto stored = repo.getAll(kYear);
    ASSERT_EQ(stored.size(), 1u);
    const ExpenseModel& e = stored[0];
    EXPECT_EQ(e.category, ExpenseCategory::loyer);
    EXPECT_EQ(e.label, full.label);
    EXPECT_EQ(e.amount, 250000);
    EXPECT_EQ(e.paidAt, full.paidAt);
    EXPECT_EQ(e.method, PaymentMethod::orangeMoney);
    EXPECT_EQ(e.reference, full.reference);
    EXPECT_EQ(e.payee, full.payee);
    EXPECT_EQ(e.teacherId, std::nullopt);
    EXPECT_EQ(e.month, 3);
    EXPECT_EQ(e.recordedBy, full.recordedBy);
    EXPECT_EQ(e.notes, full.notes);
    EXPECT_EQ(e.createdAt, full.createdAt);

    ExpenseModel changed = full;
    changed.amount = 260000;
    // A save must null out the stored reference rather than keep the old one, and it must replace
    // the row instead of adding a second one.
    changed.reference = std::nullopt;
    repo.save(changed);
    stored = repo.getAll(kYear);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, 260000);
    EXPECT_EQ(stored[0].reference, std::nullopt);

    // Removing an unknown id is a no-op.
    repo.remove("dep_unknown");
    EXPECT_EQ(repo.getAll(kYear).size(), 1u);
    repo.remove("dep_1");
    EXPECT_TRUE(repo.getAll(kYear).empty());
}

// March holds 100000 + 30000 + 50000 = 180000; dep_4 is in April and dep_5 is in another year. For
// the whole year, 180000 + 9000 = 189000.
TEST_F(ExpenseRepositoryTest, TotalsAndBreakdownOfAMonth) {
    repo.save(salary("dep_1", "ens_1", 3, 100000, at(2025, 3, 5)));
    repo.save(expense("dep_2", ExpenseCategory::loyer, 30000, at(2025, 3, 10)));
    repo.save(salary("dep_3", "ens_2", 3, 50000, at(2025, 3, 28)));
    repo.save(expense("dep_4", ExpenseCategory::eau, 9000, at(2025, 4, 2)));
    repo.save(expense("dep_5", ExpenseCategory::eau, 7000, at(2024, 3, 3), "2023-2024"));

    const ExpensePeriod march{.from = at(2025, 3, 1, 0, 0, 0), .to = at(2025, 3, 31, 23, 59, 59)};
    EXPECT_EQ(repo.total(kYear, march), 180000);
    // Latest expense first: the salary of the 28th puts "salaire" ahead of "loyer".
    EXPECT_EQ(repo.byCategory(kYear, march),
              ExpenseBreakdown({{ExpenseCategory::salaire, 150000}, {ExpenseCategory::loyer, 30000}}));
    EXPECT_EQ(repo.total(kYear), 189000);
    // Categories are ordered by their latest expense: eau (Apr 2), then salaire (Mar 28), then
    // loyer (Mar 10). The two salaries are summed to 150000.
    EXPECT_EQ(repo.byCategory(kYear),
              ExpenseBreakdown(
                  {{ExpenseCategory::eau, 9000}, {ExpenseCategory::salaire, 150000}, {ExpenseCategory::loyer, 30000}}));
    EXPECT_EQ(repo.total("2025-2026"), 0);
    EXPECT_TRUE(repo.byCategory("2025-2026").empty());
}

// Each amount is a distinct power of ten, so a total shows exactly which expenses fell in the
// period.
TEST_F(ExpenseRepositoryTest, MonthBoundsAreInclusiveToTheSecond) {
    repo.save(expense("dep_before", ExpenseCategory::autre, 1, at(2025, 2, 28, 23, 59, 59)));
    repo.save(expense("dep_first", ExpenseCategory::autre, 10, at(2025, 3, 1, 0, 0, 0)));
    repo.save(expense("dep_last", ExpenseCategory::autre, 100, at(2025, 3, 31, 23, 59, 59)));
    repo.save(expense("dep_after", ExpenseCategory::autre, 1000, at(2025, 4, 1, 0, 0, 0)));

    const ExpensePeriod march{.from = at(2025, 3, 1, 0, 0, 0), .to = at(2025, 3, 31, 23, 59, 59)};
    // Both bounds are inclusive: dep_first (10) plus dep_last (100).
    EXPECT_EQ(repo.total(kYear, march), 110);
    // A bound with a fraction of a second is compared in whole seconds.
    EXPECT_EQ(repo.total(kYear, {.from = march.from, .to = march.to->addMSecs(999)}), 110);
    // Newest first within the period.
    EXPECT_EQ(idsOf(repo.getAll(kYear, {.from = march.from, .to = march.to})), QStringList({"dep_last", "dep_first"}));
    // One bound alone.
    EXPECT_EQ(repo.total(kYear, {.from = at(2025, 3, 31, 23, 59, 59)}), 1100);
    EXPECT_EQ(repo.total(kYear, {.to = at(2025, 3, 1, 0, 0, 0)}), 11);
}

TEST_F(ExpenseRepositoryTest, ListByCategoryCoversTheWholeYearNewestFirst) {
    repo.save(salary("dep_1", "ens_1", 10, 100000, at(2024, 10, 30)));
    repo.save(expense("dep_2", ExpenseCategory::fourniture, 5000, at(2025, 1, 15)));
    repo.save(salary("dep_3", "ens_1", 6, 100000, at(2025, 6, 30)));
    repo.save(salary("dep_4", "ens_1", 6, 100000, at(2024, 6, 30), "2023-2024"));

    // The category filter covers the whole year across calendar years; dep_4 is left out as
    // another academic year.
    EXPECT_EQ(idsOf(repo.getAll(kYear, {.category = ExpenseCategory::salaire})), QStringList({"dep_3", "dep_1"}));
    EXPECT_EQ(idsOf(repo.getAll(kYear)), QStringList({"dep_3", "dep_2", "dep_1"}));
    // Combined with a start bound, only the June salary remains.
    EXPECT_EQ(idsOf(repo.getAll(kYear, {.category = ExpenseCategory::salaire, .from = at(2025, 1, 1, 0)})),
              QStringList({"dep_3"}));
}

// The loyer expense carries a teacher and a month, to show that only salaire rows are matched.
TEST_F(ExpenseRepositoryTest, SecondSalaryOfAStaffMemberForAMonthIsDetected) {
    repo.save(salary("dep_1", "ens_1", 11, 100000, at(2024, 11, 30)));
    ExpenseModel rent = expense("dep_2", ExpenseCategory::loyer, 30000, at(2024, 12, 1));
    rent.teacherId = "ens_2";
    rent.month = 12;
    repo.save(rent);

    struct Case {
        const char* what;
        QString year;
        qint64 month;
        QString teacher;
        bool paid;
    };
    const Case cases[] = {
        {"same staff member, month and year", kYear, 11, "ens_1", true},
        {"another month", kYear, 12, "ens_1", false},
        {"another staff member", kYear, 11, "ens_3", false},
        {"another academic year", "2025-2026", 11, "ens_1", false},
        {"an expense of another category", kYear, 12, "ens_2", false},
    };
    // A salary counts as paid only when year, month, teacher and category all match.
    for (const auto& c : cases) EXPECT_EQ(repo.salaryPaid(c.year, c.month, c.teacher), c.paid) << c.what;
}

TEST_F(ExpenseRepositoryTest, UnknownStoredCategoryAndMethodReadAsTheirFallbacks) {
    repo.save(expense("dep_1", ExpenseCategory::eau, 9000, at(2025, 4, 2)));
    // Writes category and method text that no enum value produces.
    db.customStatement(QStringLiteral("UPDATE expenses_table SET category = 'cadeau', method = 'troc';"));
    const auto stored = repo.getAll(kYear);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].category, ExpenseCategory::autre);
    EXPECT_EQ(stored[0].method, PaymentMethod::especes);
}

}  // namespace
}  // namespace tav
