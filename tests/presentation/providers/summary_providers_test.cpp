#include "presentation/providers/summary_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/school_fixture.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using testing::at;
using testing::kYear;
using testing::School;

QDateTime moment(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST(MonthWindow, FromTheFirstSecondToTheLastOfTheMonth) {
    struct Case {
        int year, month;
        QDateTime start, end;
    };
    const Case cases[] = {
        {2027, 1, moment(2027, 1, 1, 0, 0, 0), moment(2027, 1, 31, 23, 59, 59)},
        {2027, 3, moment(2027, 3, 1, 0, 0, 0), moment(2027, 3, 31, 23, 59, 59)},
        {2027, 2, moment(2027, 2, 1, 0, 0, 0), moment(2027, 2, 28, 23, 59, 59)},
        {2028, 2, moment(2028, 2, 1, 0, 0, 0), moment(2028, 2, 29, 23, 59, 59)},     // leap year
        {2026, 12, moment(2026, 12, 1, 0, 0, 0), moment(2026, 12, 31, 23, 59, 59)},  // across the year end
        {2026, 4, moment(2026, 4, 1, 0, 0, 0), moment(2026, 4, 30, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.year).arg(c.month).toStdString());
        const MonthWindow w = monthWindow(c.year, c.month);
        EXPECT_EQ(w.start, c.start);
        EXPECT_EQ(w.end, c.end);
    }
}

// The month's figures take what was paid from its first second to its last, both included.
TEST(MonthWindow, TheMonthsFiguresKeepItsBoundsAndNothingBeyond) {
    struct Case {
        const char* month;
        QDateTime now;
        QDateTime first, last;  // the month's bounds
    };
    const Case cases[] = {
        {"January", at(2027, 1, 15, 10), moment(2027, 1, 1, 0, 0, 0), moment(2027, 1, 31, 23, 59, 59)},
        {"March", at(2027, 3, 2, 10), moment(2027, 3, 1, 0, 0, 0), moment(2027, 3, 31, 23, 59, 59)},
        {"leap February", at(2028, 2, 29, 18), moment(2028, 2, 1, 0, 0, 0), moment(2028, 2, 29, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        School school;
        school.setYear(kYear);
        school.addPupil(u"elv_1"_s, std::nullopt);
        school.pay(u"elv_1"_s, PaymentType::autre, 1, c.first);
        school.pay(u"elv_1"_s, PaymentType::autre, 10, c.last);
        school.pay(u"elv_1"_s, PaymentType::autre, 100, c.first.addSecs(-1));
        school.pay(u"elv_1"_s, PaymentType::autre, 1000, c.last.addSecs(1));
        school.pay(u"elv_1"_s, PaymentType::autre, 10000, c.last, std::nullopt, testing::kLastYear);  // another year
        school.spend(ExpenseCategory::autre, 2, c.first);
        school.spend(ExpenseCategory::loyer, 20, c.last);
        school.spend(ExpenseCategory::autre, 200, c.first.addSecs(-1));
        school.spend(ExpenseCategory::autre, 2000, c.last.addSecs(1));
        auto container = school.open(c.now);
        EXPECT_EQ(container->read(monthlyRevenueProvider).value(), 11);
        const FinancialSummary& month = container->read(monthlySummaryProvider).value();
        EXPECT_EQ(month.income, 11);
        EXPECT_EQ(month.expenses, 22);
        EXPECT_EQ(month.expensesByCategory,
                  (ExpenseBreakdown{{ExpenseCategory::loyer, 20}, {ExpenseCategory::autre, 2}}));
        const FinancialSummary& year = container->read(yearlySummaryProvider).value();
        EXPECT_EQ(year.income, 1111);
        EXPECT_EQ(year.expenses, 2222);
        EXPECT_EQ(container->read(revenueTrendProvider).value().back().revenue, 11) << "the trend's last month";
    }
}

TEST(RevenueTrend, SixMonthsOldestFirstEndingWithTheCurrentOne) {
    struct Case {
        const char* today;
        QDateTime now;
        QDate firstMonth;
        QStringList labels;
    };
    const Case cases[] = {
        {"in March",
         at(2027, 3, 31, 23),
         QDate(2026, 10, 1),
         {u"oct"_s, u"nov"_s, u"déc"_s, u"jan"_s, u"fév"_s, u"mar"_s}},
        {"in January",
         at(2027, 1, 1, 0),
         QDate(2026, 8, 1),
         {u"aoû"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"déc"_s, u"jan"_s}},
        {"in June",
         at(2026, 6, 10, 9),
         QDate(2026, 1, 1),
         {u"jan"_s, u"fév"_s, u"mar"_s, u"avr"_s, u"mai"_s, u"juin"_s}},
        {"in December",
         at(2026, 12, 10, 9),
         QDate(2026, 7, 1),
         {u"juil"_s, u"aoû"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"déc"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        School school;
        school.setYear(kYear);
        school.addPupil(u"elv_1"_s, std::nullopt);
        // One payment and one expense on the first day of each of the six months, worth the month's rank.
        for (int i = 0; i < 6; ++i) {
            const QDateTime first(c.firstMonth.addMonths(i), QTime(0, 0));
            school.pay(u"elv_1"_s, PaymentType::mensualite, 1000 * (i + 1), first);
            school.spend(ExpenseCategory::autre, 10 * (i + 1), first);
        }
        school.pay(u"elv_1"_s, PaymentType::mensualite, 7, QDateTime(c.firstMonth.addMonths(-1), QTime(12, 0)));
        auto container = school.open(c.now);
        const std::vector<MonthPoint>& points = container->read(revenueTrendProvider).value();
        ASSERT_EQ(points.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(points[i].month, QDateTime(c.firstMonth.addMonths(i), QTime(0, 0)));
            EXPECT_EQ(points[i].label(), c.labels[i]);
            EXPECT_EQ(points[i].revenue, 1000 * (i + 1));
            EXPECT_EQ(points[i].expenses, 10 * (i + 1));
        }
    }
}

TEST(RevenueTrend, EveryMonthHasItsShortName) {
    const QStringList names{u"jan"_s,  u"fév"_s, u"mar"_s, u"avr"_s, u"mai"_s, u"juin"_s,
                            u"juil"_s, u"aoû"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"déc"_s};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthPoint{.month = QDateTime(QDate(2026, m, 1), QTime(0, 0))}.label(), names[m - 1]);
}

TEST(Dashboard, CountsAndLatestRecordsOfTheYear) {
    School school;
    school.setYear(kYear);
    school.addClass(u"cls_a"_s, u"CM1 A"_s);
    school.addClass(u"cls_b"_s, u"CM2 B"_s);
    // Eight pupils enrolled on different days; two have left, one of them a girl.
    for (int i = 0; i < 8; ++i) {
        StudentModel s = school.addPupil(QStringLiteral("elv_%1").arg(i), u"cls_a"_s, std::nullopt,
                                         i % 3 == 0 ? Gender::f : Gender::m, kYear,
                                         i >= 6 ? StudentStatus::parti : StudentStatus::inscrit);
        s.enrollmentDate = at(2025, 9, 1 + i * 3);
        school.save(s);
    }
    for (int i = 0; i < 8; ++i) school.pay(u"elv_1"_s, PaymentType::autre, 100 + i, at(2025, 10, 20 - i));
    for (int i = 0; i < 7; ++i) school.spend(ExpenseCategory::salaire, 1000 + i, at(2025, 11, 1 + i));
    school.spend(ExpenseCategory::loyer, 5, at(2025, 12, 1));
    auto c = school.open();

    EXPECT_EQ(c->read(dashboardStatsProvider).value(),
              (DashboardStats{.enrolledStudents = 6, .classCount = 2, .boys = 5, .girls = 3}));
    QStringList recent;
    for (const StudentModel& s : c->read(recentStudentsProvider).value()) recent.append(s.id);
    EXPECT_EQ(recent, (QStringList{u"elv_7"_s, u"elv_6"_s, u"elv_5"_s, u"elv_4"_s, u"elv_3"_s, u"elv_2"_s}));
    QList<qint64> amounts;
    for (const PaymentModel& p : c->read(recentPaymentsProvider).value()) amounts.append(p.amount);
    EXPECT_EQ(amounts, (QList<qint64>{100, 101, 102, 103, 104, 105}));
    amounts.clear();
    for (const ExpenseModel& e : c->read(recentSalariesProvider).value()) amounts.append(e.amount);
    EXPECT_EQ(amounts, (QList<qint64>{1006, 1005, 1004, 1003, 1002, 1001})) << "salaries only, latest first";
}

}  // namespace
}  // namespace tav
