#include "presentation/providers/summary_providers.h"

#include <QSet>

#include <utility>

namespace tav {

namespace {

constexpr std::size_t kRecent = 6;
constexpr int kTrendMonths = 6;

// Income, expenses and their categories of the year, within the period when one is given.
FinancialSummary summaryOf(state::Ref& ref, const ExpensePeriod& period) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return FinancialSummary::empty();
    ref.recomputeWith(expenseListProvider);
    ref.recomputeWith(paymentListProvider);
    auto& payments = ref.watch(paymentRepositoryProvider);
    auto& expenses = ref.watch(expenseRepositoryProvider);
    FinancialSummary summary;
    summary.income = payments.totalCollected(*year, period.from, period.to);
    summary.expenses = expenses.total(*year, period);
    summary.expensesByCategory = expenses.byCategory(*year, period);
    return summary;
}

ExpensePeriod currentMonth(state::Ref& ref) {
    const QDate today = ref.watch(clockProvider)().date();
    const MonthWindow window = monthWindow(today.year(), today.month());
    return ExpensePeriod{.from = window.start, .to = window.end};
}

}  // namespace

MonthWindow monthWindow(int year, int month) {
    const QDate first(year, month, 1);
    // The day before the first of the next month: the last day of this one, across a year end too.
    return MonthWindow{.start = QDateTime(first, QTime(0, 0)),
                       .end = QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))};
}

FinancialSummary monthlySummary(state::Ref& ref) {
    return summaryOf(ref, currentMonth(ref));
}

FinancialSummary yearlySummary(state::Ref& ref) {
    return summaryOf(ref, ExpensePeriod{});
}

qint64 monthlyRevenue(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return 0;
    ref.recomputeWith(paymentListProvider);
    const ExpensePeriod month = currentMonth(ref);
    return ref.watch(paymentRepositoryProvider).totalCollected(*year, month.from, month.to);
}

std::vector<MonthPoint> revenueTrend(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return {};
    ref.recomputeWith(paymentListProvider);
    ref.recomputeWith(expenseListProvider);
    const QDate today = ref.watch(clockProvider)().date();
    const QDate thisMonth(today.year(), today.month(), 1);

    std::vector<std::pair<QDateTime, QDateTime>> months;
    for (int back = kTrendMonths - 1; back >= 0; --back) {
        const QDate first = thisMonth.addMonths(-back);
        const MonthWindow window = monthWindow(first.year(), first.month());
        months.emplace_back(window.start, window.end);
    }
    // Two reads, each grouped by month, whatever the number of payments and expenses.
    const std::vector<qint64> receipts = ref.watch(paymentRepositoryProvider).totalsCollected(*year, months);
    const std::vector<qint64> spent = ref.watch(expenseRepositoryProvider).totals(*year, months);
    std::vector<MonthPoint> points;
    for (std::size_t i = 0; i < months.size(); ++i)
        points.push_back(MonthPoint{.month = months[i].first, .revenue = receipts[i], .expenses = spent[i]});
    return points;
}

std::vector<PaymentModel> recentPayments(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return {};
    ref.recomputeWith(paymentListProvider);
    return ref.watch(paymentRepositoryProvider).latest(*year, int(kRecent));
}

std::vector<ExpenseModel> recentSalaries(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return {};
    ref.recomputeWith(expenseListProvider);
    return ref.watch(expenseRepositoryProvider).getAll(*year, {.category = ExpenseCategory::salaire}, int(kRecent));
}

const state::AsyncProvider<FinancialSummary> monthlySummaryProvider{monthlySummary};

const state::AsyncProvider<FinancialSummary> yearlySummaryProvider{yearlySummary};

const state::AsyncProvider<qint64> monthlyRevenueProvider{monthlyRevenue};

const state::AsyncProvider<qint64> servicesRevenueProvider{[](state::Ref& ref) -> qint64 {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return 0;
    return ref.watch(serviceRepositoryProvider).expectedMonthlyRevenue(*year);
}};

const state::AsyncProvider<std::vector<MonthPoint>> revenueTrendProvider{revenueTrend};

const state::AsyncProvider<std::vector<PaymentModel>> recentPaymentsProvider{recentPayments};

const state::AsyncProvider<QHash<QString, StudentModel>> recentPayersProvider{
    [](state::Ref& ref) -> QHash<QString, StudentModel> {
        ref.recomputeWith(studentListProvider);
        QSet<QString> ids;
        for (const PaymentModel& payment : ref.await(recentPaymentsProvider)) ids.insert(payment.studentId);
        QHash<QString, StudentModel> pupils;
        for (StudentModel& pupil :
             ref.watch(studentRepositoryProvider).getAmong(ids.values(), ref.watch(currentAcademicYearProvider)))
            pupils.insert(pupil.id, std::move(pupil));
        return pupils;
    }};

const state::AsyncProvider<std::vector<ExpenseModel>> recentSalariesProvider{recentSalaries};

}  // namespace tav
