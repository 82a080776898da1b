#pragma once

#include "data/models/expense_model.h"
#include "data/models/month_point.h"
#include "data/models/payment_model.h"
#include "platform/state/state.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/list_providers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <vector>

namespace tav {

// The money figures of the accounting screen and the dashboard, for the academic year; zero or empty
// without a year. They follow the payment and expense lists, so a screen invalidates only the list it
// changed.

// A calendar month in local time: its first day at 00:00:00 to its last day at 23:59:59, both included.
struct MonthWindow {
    QDateTime start;
    QDateTime end;
};
MonthWindow monthWindow(int year, int month);

// Income, expenses and expenses by category of the current calendar month.
state::AsyncResult<FinancialSummary> monthlySummary(state::Ref& ref);
extern const state::AsyncProvider<FinancialSummary> monthlySummaryProvider;

// The same over the whole academic year.
state::AsyncResult<FinancialSummary> yearlySummary(state::Ref& ref);
extern const state::AsyncProvider<FinancialSummary> yearlySummaryProvider;

// The fees collected in the current calendar month.
state::AsyncResult<qint64> monthlyRevenue(state::Ref& ref);
extern const state::AsyncProvider<qint64> monthlyRevenueProvider;

// What the extra services should bring in a month: the running subscriptions to the year's active
// services, net of their discounts. The services screen invalidates it after each service or subscription
// change.
extern const state::AsyncProvider<qint64> servicesRevenueProvider;

// Six calendar months, oldest first and the current one last, with the fees collected and the expenses
// paid in each for the year.
state::AsyncResult<std::vector<MonthPoint>> revenueTrend(state::Ref& ref);
extern const state::AsyncProvider<std::vector<MonthPoint>> revenueTrendProvider;

// The six latest payments of the year, latest first.
state::AsyncResult<std::vector<PaymentModel>> recentPayments(state::Ref& ref);
extern const state::AsyncProvider<std::vector<PaymentModel>> recentPaymentsProvider;

// The year's pupils among those who paid them, by id: the names on the dashboard's latest payments.
extern const state::AsyncProvider<QHash<QString, StudentModel>> recentPayersProvider;

// The six latest salaries paid in the year, latest first.
state::AsyncResult<std::vector<ExpenseModel>> recentSalaries(state::Ref& ref);
extern const state::AsyncProvider<std::vector<ExpenseModel>> recentSalariesProvider;

}  // namespace tav
