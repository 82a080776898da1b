/*
 * Computes the money figures read from payments, expenses and services: income, expenses and their
 * categories for the current month or the whole year, the month's cash-in, a six-month trend, the
 * services' expected monthly income, and the latest payments, their payers and the latest
 * salaries. Each function first watches the academic year and, without one, returns an empty list
 * or zero at once, reading nothing. Otherwise it asks to recompute with the payment or expense
 * list it depends on, so a write that invalidates that list reloads the figure. It then passes the
 * database reads to readInBackground, with the year and any period captured by value.
 */
#include "presentation/providers/summary_providers.h"

#include "presentation/providers/background_reads.h"

#include <QSet>

#include <utility>

namespace tav {

namespace {

// How many of the latest payments, and of the latest salaries, are read.
constexpr std::size_t kRecent = 6;
// Months in the trend, the current one included: with 6, March gives October through March.
constexpr int kTrendMonths = 6;

// Income, expenses and their categories of the year, within the period when one is given.
state::AsyncResult<FinancialSummary> summaryOf(state::Ref& ref, const ExpensePeriod& period) {
    // Watching the year remakes the summary when the year changes.
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return FinancialSummary::empty();
    // recomputeWith makes an invalidation of either list, for example an expense or a payment
    // saved, recompute this summary too.
    ref.recomputeWith(expenseListProvider);
    ref.recomputeWith(paymentListProvider);
    // The read builds its own repositories over the database it is handed, and takes only the
    // copied year and period.
    return readInBackground(ref, [year = *year, period](AppDatabase& db) {
        ExpenseRepository expenses(db);
        FinancialSummary summary;
        summary.income = PaymentRepository(db).totalCollected(year, period.from, period.to);
        summary.expenses = expenses.total(year, period);
        summary.expensesByCategory = expenses.byCategory(year, period);
        return summary;
    });
}

// The month is taken from clockProvider's time, so the summary follows whatever that clock entry
// gives.
ExpensePeriod currentMonth(state::Ref& ref) {
    const QDate today = ref.watch(clockProvider)().date();
    const MonthWindow window = monthWindow(today.year(), today.month());
    return ExpensePeriod{.from = window.start, .to = window.end};
}

}  // namespace

// For December, the window runs from the 1st at 00:00 to the 31st at 23:59:59, because the first
// of January minus one day is the 31st. February of a leap year ends on the 29th.
MonthWindow monthWindow(int year, int month) {
    const QDate first(year, month, 1);
    // The day before the first of the next month: the last day of this one, across a year end too.
    return MonthWindow{.start = QDateTime(first, QTime(0, 0)),
                       .end = QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))};
}

// The current month's figures, recomputed with the clock, the year, the payments and the expenses.
state::AsyncResult<FinancialSummary> monthlySummary(state::Ref& ref) {
    return summaryOf(ref, currentMonth(ref));
}

// A default ExpensePeriod stands for no period, which gives the whole year's figures.
state::AsyncResult<FinancialSummary> yearlySummary(state::Ref& ref) {
    return summaryOf(ref, ExpensePeriod{});
}

// Only the income of the current month, with no expenses; zero without a year.
state::AsyncResult<qint64> monthlyRevenue(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return qint64(0);
    ref.recomputeWith(paymentListProvider);
    // currentMonth runs here, before the read starts, so the clock is watched through this entry's
    // Ref and not inside the background work.
    return readInBackground(ref, [year = *year, month = currentMonth(ref)](AppDatabase& db) {
        return PaymentRepository(db).totalCollected(year, month.from, month.to);
    });
}

state::AsyncResult<std::vector<MonthPoint>> revenueTrend(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return std::vector<MonthPoint>();
    ref.recomputeWith(paymentListProvider);
    ref.recomputeWith(expenseListProvider);
    const QDate today = ref.watch(clockProvider)().date();
    // The first day of this month; each trend month is counted back from it.
    const QDate thisMonth(today.year(), today.month(), 1);

    std::vector<std::pair<QDateTime, QDateTime>> months;
    // Oldest first: back runs from 5 down to 0, so the list ends with the current month.
    for (int back = kTrendMonths - 1; back >= 0; --back) {
        const QDate first = thisMonth.addMonths(-back);
        const MonthWindow window = monthWindow(first.year(), first.month());
        months.emplace_back(window.start, window.end);
    }
    // Each read returns one total per window, in the windows' order, and the loop below pairs them
    // by index.
    return readInBackground(ref, [year = *year, months = std::move(months)](AppDatabase& db) {
        // Two reads, each grouped by month, whatever the number of payments and expenses.
        const std::vector<qint64> receipts = PaymentRepository(db).totalsCollected(year, months);
        const std::vector<qint64> spent = ExpenseRepository(db).totals(year, months);
        std::vector<MonthPoint> points;
        for (std::size_t i = 0; i < months.size(); ++i)
            points.push_back(MonthPoint{.month = months[i].first, .revenue = receipts[i], .expenses = spent[i]});
        return points;
    });
}

state::AsyncResult<std::vector<PaymentModel>> recentPayments(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return std::vector<PaymentModel>();
    ref.recomputeWith(paymentListProvider);
    return readInBackground(
        ref, [year = *year](AppDatabase& db) { return PaymentRepository(db).latest(year, int(kRecent)); });
}

state::AsyncResult<std::vector<ExpenseModel>> recentSalaries(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return std::vector<ExpenseModel>();
    ref.recomputeWith(expenseListProvider);
    return readInBackground(ref, [year = *year](AppDatabase& db) {
        return ExpenseRepository(db).getAll(year, {.category = ExpenseCategory::salaire}, int(kRecent));
    });
}

const state::AsyncProvider<FinancialSummary> monthlySummaryProvider{monthlySummary};

const state::AsyncProvider<FinancialSummary> yearlySummaryProvider{yearlySummary};

const state::AsyncProvider<qint64> monthlyRevenueProvider{monthlyRevenue};

// Not tied to the payment or expense lists. It recomputes with the year, or when it is invalidated
// directly, as after a service or subscription is written.
const state::AsyncProvider<qint64> servicesRevenueProvider{[](state::Ref& ref) -> state::AsyncResult<qint64> {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return qint64(0);
    return readInBackground(
        ref, [year = *year](AppDatabase& db) { return ServiceRepository(db).expectedMonthlyRevenue(year); });
}};

const state::AsyncProvider<std::vector<MonthPoint>> revenueTrendProvider{revenueTrend};

const state::AsyncProvider<std::vector<PaymentModel>> recentPaymentsProvider{recentPayments};

// Maps each recent payer's id to that pupil's record.
const state::AsyncProvider<QHash<QString, StudentModel>> recentPayersProvider{
    [](state::Ref& ref) -> state::AsyncResult<QHash<QString, StudentModel>> {
        // A pupil saved reloads the records, and awaiting recentPaymentsProvider reloads them with
        // the payments as well.
        ref.recomputeWith(studentListProvider);
        // A set, so a pupil who paid several times is asked for only once.
        QSet<QString> ids;
        for (const PaymentModel& payment : ref.await(recentPaymentsProvider)) ids.insert(payment.studentId);
        return readInBackground(ref,
                                [ids = ids.values(), year = ref.watch(currentAcademicYearProvider)](AppDatabase& db) {
                                    QHash<QString, StudentModel> pupils;
                                    // Each record is moved into the hash under its id.
                                    for (StudentModel& pupil : StudentRepository(db).getAmong(ids, year))
                                        pupils.insert(pupil.id, std::move(pupil));
                                    return pupils;
                                });
    }};

const state::AsyncProvider<std::vector<ExpenseModel>> recentSalariesProvider{recentSalaries};

}  // namespace tav
