/*
 * Checks the summary and dashboard providers against known figures. The tests cover month windows
 * bounded to the second, and month and year totals that keep out rows just outside those bounds or
 * of another academic year. They also cover a six-month revenue trend listed oldest first, and
 * dashboard counts and latest-record lists. Each money test writes rows through School, opens a
 * container whose clock is pinned to a chosen moment, and reads the providers. The last test
 * recomputes the dashboard figures in fromRows, reading every row and filtering in plain C++, and
 * requires the providers' aggregate reads to match them case by case.
 */
#include "presentation/providers/summary_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/school_fixture.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using testing::at;
using testing::kYear;
using testing::School;

// Builds a moment to the second, which the windows' last-second bounds need.
QDateTime moment(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

TEST(MonthWindow, FromTheFirstSecondToTheLastOfTheMonth) {
    struct Case {
        int year, month;
        QDateTime start, end;
    };
    // February is checked both in a common year, ending on the 28th, and in 2028, ending on the
    // 29th; December must end on the 31st without spilling into the next year.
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
    // Each case's now falls inside the month whose bounds it lists, so those bounds are the
    // current month's window.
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
        // Amounts are distinct powers of ten, so each total shows which rows it took: 1 and 10 sit
        // on the bounds, 100 and 1000 one second outside them, and 10000 belongs to another
        // academic year.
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
        // 11 = 1 + 10: both bounds count, while the rows a second outside and the other year's row
        // do not.
        EXPECT_EQ(container->read(monthlyRevenueProvider).value(), 11);
        const FinancialSummary& month = container->read(monthlySummaryProvider).value();
        EXPECT_EQ(month.income, 11);
        EXPECT_EQ(month.expenses, 22);
        // Expenses are split by category: the rent of 20 and the other expense of 2 each stand
        // alone.
        EXPECT_EQ(month.expensesByCategory,
                  (ExpenseBreakdown{{ExpenseCategory::loyer, 20}, {ExpenseCategory::autre, 2}}));
        // The year takes every row of its academic year whatever the date, so 1111 = 1 + 10 + 100
        // + 1000 and only last year's 10000 is out; in the January case the row a second before
        // the first falls in the previous calendar year and still counts.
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
    // In the January case now is the first hour of the year, so the window starts in August of the
    // previous year; in March now is late on the last day and the window still ends with March.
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
            // Midnight on the first day, the earliest second of each month's window.
            const QDateTime first(c.firstMonth.addMonths(i), QTime(0, 0));
            school.pay(u"elv_1"_s, PaymentType::mensualite, 1000 * (i + 1), first);
            school.spend(ExpenseCategory::autre, 10 * (i + 1), first);
        }
        // A payment of 7 in the month just before the window; each point's revenue must be exactly
        // 1000 × rank, so it must be left out.
        school.pay(u"elv_1"_s, PaymentType::mensualite, 7, QDateTime(c.firstMonth.addMonths(-1), QTime(12, 0)));
        auto container = school.open(c.now);
        const std::vector<MonthPoint>& points = container->read(revenueTrendProvider).value();
        ASSERT_EQ(points.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(points[i].month, QDateTime(c.firstMonth.addMonths(i), QTime(0, 0)));
            EXPECT_EQ(points[i].label(), c.labels[i]);
            // For the March 2027 case this runs from 1000 for October 2026 up to 6000 for March
            // 2027.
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

    // Only the six pupils still enrolled count as enrolled, but boys and girls count all eight,
    // those who left included: 5 boys and 3 girls.
    EXPECT_EQ(c->read(dashboardStatsProvider).value(),
              (DashboardStats{.enrolledStudents = 6, .classCount = 2, .boys = 5, .girls = 3}));
    QStringList recent;
    for (const StudentModel& s : c->read(recentStudentsProvider).value()) recent.append(s.id);
    // Latest enrollment first, kept to six, so pupils who left still appear while elv_0 and elv_1
    // drop out.
    EXPECT_EQ(recent, (QStringList{u"elv_7"_s, u"elv_6"_s, u"elv_5"_s, u"elv_4"_s, u"elv_3"_s, u"elv_2"_s}));
    QList<qint64> amounts;
    for (const PaymentModel& p : c->read(recentPaymentsProvider).value()) amounts.append(p.amount);
    // Payment 100 + i is made on 20 − i October, so 100 is the latest; six of the eight are kept.
    EXPECT_EQ(amounts, (QList<qint64>{100, 101, 102, 103, 104, 105}));
    amounts.clear();
    for (const ExpenseModel& e : c->read(recentSalariesProvider).value()) amounts.append(e.amount);
    // The rent of 5 on 1 December is later than every salary but must not appear, and the oldest
    // salary, 1000, falls past the six kept.
    EXPECT_EQ(amounts, (QList<qint64>{1006, 1005, 1004, 1003, 1002, 1001})) << "salaries only, latest first";
}

// What the dashboard shows, counted from the year's rows read one by one: what its aggregate reads must equal.
struct FromRows {
    DashboardStats stats;
    qint64 monthRevenue = 0;
    qint64 payroll = 0;
    std::vector<std::pair<qint64, qint64>> trend;  // revenue, expenses of the six months
    // Record ids rather than models; absentToday is sorted so that order is not part of the
    // comparison.
    QStringList recentPupils, recentPayments, absentToday;
    // Enrolled pupils per class id.
    QHash<QString, qint64> headcounts;
};

// Every figure is computed here by plain loops over full repository reads. Without school settings
// the year is empty, and the function returns after the counts and payroll, leaving revenue,
// trend, recent payments and absences at zero or empty.
FromRows fromRows(AppDatabase& db, const QDateTime& now) {
    FromRows r;
    const auto config = SchoolConfigRepository(db).getConfig();
    const std::optional<QString> year = config ? std::optional(config->academicYear) : std::nullopt;
    std::vector<StudentModel> pupils = StudentRepository(db).getAll(year);
    for (const StudentModel& s : pupils) {
        // Any gender but f counts as a boy, and pupils of every status count toward boys and
        // girls.
        if (s.status == StudentStatus::inscrit) ++r.stats.enrolledStudents;
        (s.gender == Gender::f ? r.stats.girls : r.stats.boys) += 1;
    }
    // A class's head count takes its enrolled pupils of any year, as the class cards always did.
    for (const StudentModel& s : StudentRepository(db).getAll(std::nullopt))
        if (s.status == StudentStatus::inscrit && s.classId) ++r.headcounts[*s.classId];
    r.stats.classCount = qint64(ClassRepository(db).getAll(year).size());
    // A stable sort, so pupils with the same enrollment date keep the repository's order.
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const StudentModel& a, const StudentModel& b) { return a.enrollmentDate > b.enrollmentDate; });
    // The min keeps a school with fewer than six pupils in range.
    for (size_t i = 0; i < std::min<size_t>(6, pupils.size()); ++i) r.recentPupils.append(pupils[i].id);
    // Payroll ignores the academic year and sums only active teachers on a permanent contract.
    for (const TeacherModel& t : TeacherRepository(db).getAll())
        if (t.isActive && t.contract == ContractType::permanent) r.payroll += t.salary;
    if (!year) return r;

    // Both bounds are included; the lambda is generic, so payments and expenses, which both carry
    // paidAt and amount, share one loop.
    const auto sumWithin = [](const auto& rows, const QDateTime& from, const QDateTime& to) {
        qint64 sum = 0;
        for (const auto& row : rows)
            if (row.paidAt >= from && row.paidAt <= to) sum += row.amount;
        return sum;
    };
    std::vector<PaymentModel> payments = PaymentRepository(db).getAll(*year);
    const std::vector<ExpenseModel> expenses = ExpenseRepository(db).getAll(*year);
    const QDate today = now.date();
    const MonthWindow month = monthWindow(today.year(), today.month());
    r.monthRevenue = sumWithin(payments, month.start, month.end);
    // back runs from 5 down to 0 so the oldest month comes first: with now in March 2026 the
    // months are October 2025 to March 2026.
    for (int back = 5; back >= 0; --back) {
        // Counting back from the first of the current month keeps addMonths from having to clamp a
        // day such as the 31st.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-back);
        const MonthWindow w = monthWindow(first.year(), first.month());
        r.trend.emplace_back(sumWithin(payments, w.start, w.end), sumWithin(expenses, w.start, w.end));
    }
    std::stable_sort(payments.begin(), payments.end(),
                     [](const PaymentModel& a, const PaymentModel& b) { return a.paidAt > b.paidAt; });
    for (size_t i = 0; i < std::min<size_t>(6, payments.size()); ++i) r.recentPayments.append(payments[i].id);
    // Only this year's attendance for today, absent or excused; lateness does not count.
    for (const AttendanceModel& a : AttendanceRepository(db).ofYear(*year))
        if (a.date.date() == today && (a.status == AttendanceStatus::absent || a.status == AttendanceStatus::excuse))
            r.absentToday.append(a.id);
    // Sorted because the providers' order of absences is not compared; the test sorts its own ids
    // too.
    r.absentToday.sort();
    return r;
}

TEST(Dashboard, FiguresFromAggregateReadsEqualThoseFromTheRows) {
    const QDateTime now = at(2026, 3, 16, 10);
    // next is static, so attendance ids stay distinct across every call and every case of the
    // test.
    const auto absence = [&](School& school, const QString& pupil, AttendanceStatus status, const QDateTime& day,
                             const QString& year = kYear) {
        static int next = 0;
        AttendanceRepository(school.db())
            .saveAll({AttendanceModel{.id = QStringLiteral("att_%1").arg(++next),
                                      .studentId = pupil,
                                      .classId = u"cls_a"_s,
                                      .date = day,
                                      .status = status,
                                      .academicYear = year,
                                      .createdAt = day}});
    };
    struct Case {
        const char* name;
        std::function<void(School&)> fill;
    };
    const Case cases[] = {
        {"no school settings at all", [](School&) {}},
        {"a year with nothing in it", [](School& s) { s.setYear(kYear); }},
        {"one pupil",
         [&](School& s) {
             s.setYear(kYear);
             s.addClass(u"cls_a"_s, u"CM1 A"_s);
             s.addPupil(u"elv_1"_s, u"cls_a"_s, std::nullopt, Gender::f);
             // Paid within March 2026, the month of now, and absent on the very day of now.
             s.pay(u"elv_1"_s, PaymentType::inscription, 25000, at(2026, 3, 2, 9));
             absence(s, u"elv_1"_s, AttendanceStatus::absent, now);
         }},
        {"a month with no payment",
         [&](School& s) {
             s.setYear(kYear);
             s.addClass(u"cls_a"_s, u"CM1 A"_s);
             s.addPupil(u"elv_1"_s, u"cls_a"_s);
             s.addPupil(u"elv_2"_s, u"cls_a"_s);
             // January and March paid, February and the months before October not; one of last year.
             s.pay(u"elv_1"_s, PaymentType::mensualite, 15000, at(2026, 1, 31, 23), 1);
             s.pay(u"elv_2"_s, PaymentType::mensualite, 15000, at(2026, 3, 1, 0), 3);
             s.pay(u"elv_2"_s, PaymentType::mensualite, 9000, at(2026, 2, 10, 8), 2, testing::kLastYear);
             s.spend(ExpenseCategory::loyer, 80000, at(2026, 2, 28, 12));
             s.spend(ExpenseCategory::salaire, 150000, at(2025, 12, 31, 23));
             // Permanent with the default salary; the contract teacher below must stay out of the
             // payroll.
             s.addTeacher(u"ens_1"_s);
             s.addTeacher(u"ens_2"_s, std::nullopt, ContractType::vacataire, 40000);
         }},
        {"a pupil who left",
         [&](School& s) {
             s.setYear(kYear);
             s.addClass(u"cls_a"_s, u"CM1 A"_s);
             s.addClass(u"cls_b"_s, u"CM2 B"_s);
             // Odd i goes to cls_a and even i to cls_b, and elv_4 leaves; the nine March payments
             // mean the recent payments must drop three.
             for (int i = 0; i < 9; ++i) {
                 StudentModel p = s.addPupil(QStringLiteral("elv_%1").arg(i), i % 2 ? u"cls_a"_s : u"cls_b"_s,
                                             std::nullopt, i % 3 ? Gender::m : Gender::f, kYear,
                                             i == 4 ? StudentStatus::parti : StudentStatus::inscrit);
                 p.enrollmentDate = at(2025, 9, 1 + i);
                 s.save(p);
                 s.pay(p.id, PaymentType::mensualite, 1000 + i, at(2026, 3, 1 + i, 8), 3);
             }
             // Last year's pupil still counts in cls_a's head count, which takes every year, but
             // not in this year's stats.
             s.addPupil(u"elv_old"_s, u"cls_a"_s, std::nullopt, Gender::f, testing::kLastYear);
             // Of these four rows only elv_3's excused absence today counts: elv_4's is yesterday,
             // elv_5 is late, and elv_old's belongs to last year.
             absence(s, u"elv_4"_s, AttendanceStatus::absent, now.addDays(-1));
             absence(s, u"elv_3"_s, AttendanceStatus::excuse, now);
             absence(s, u"elv_5"_s, AttendanceStatus::retard, now);
             absence(s, u"elv_old"_s, AttendanceStatus::absent, now, testing::kLastYear);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        School school;
        c.fill(school);
        // The reference is read from the database before the container opens over the same file.
        const FromRows expected = fromRows(school.db(), now);
        auto container = school.open(now);

        EXPECT_EQ(container->read(dashboardStatsProvider).value(), expected.stats);
        EXPECT_EQ(container->read(monthlyRevenueProvider).value(), expected.monthRevenue);
        EXPECT_EQ(container->read(monthlyPayrollProvider).value(), expected.payroll);
        std::vector<std::pair<qint64, qint64>> trend;
        for (const MonthPoint& p : container->read(revenueTrendProvider).value())
            trend.emplace_back(p.revenue, p.expenses);
        // An empty reference trend means the school has no year, and then the trend is not
        // compared.
        if (!expected.trend.empty()) EXPECT_EQ(trend, expected.trend);
        QStringList ids;
        for (const StudentModel& s : container->read(recentStudentsProvider).value()) ids.append(s.id);
        EXPECT_EQ(ids, expected.recentPupils);
        ids.clear();
        for (const PaymentModel& p : container->read(recentPaymentsProvider).value()) ids.append(p.id);
        EXPECT_EQ(ids, expected.recentPayments);
        ids.clear();
        for (const DayAbsence& a : container->read(todayAbsencesProvider).value()) ids.append(a.id);
        ids.sort();
        EXPECT_EQ(ids, expected.absentToday);
        // Compared as whole hashes, so a missing class or an extra entry fails as well as a wrong
        // count.
        EXPECT_EQ(container->read(classHeadcountsProvider).value(), expected.headcounts);
    }
}

}  // namespace
}  // namespace tav
