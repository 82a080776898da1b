/*
 * Checks how one invalidation spreads through the container's derived entries and how many
 * notifications a watching screen gets. EverythingScreen watches many list-built entries and
 * counts its refreshes. The fixture opens a container at a fixed moment on a school with one
 * payment and one expense, and forces reads in place. Each test writes behind the container and
 * invalidates what a screen would. It then settles and checks both the refresh count and the
 * figures every dependent entry now shows. The static asserts at the end require the record types
 * held by entries to satisfy the Comparable trait.
 */
#include "presentation/providers/background_reads.h"
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/providers/summary_providers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using testing::at;
using testing::kYear;
using testing::School;

// A screen of everything built on the lists: it counts its refreshes.
struct EverythingScreen {
    // The watcher's callback calls refresh, which registers every watch again and bumps the
    // counter. The constructor's own refresh makes refreshes start at 1, so a test that expects 2
    // means exactly one notification reached the screen.
    explicit EverythingScreen(state::Container& c) : watch(c, nullptr, [this] { refresh(); }) { refresh(); }
    void refresh() {
        ++refreshes;
        watch.watch(classListProvider);
        watch.watch(yearStudentsProvider);
        watch.watch(paymentListProvider);
        watch.watch(expenseListProvider);
        watch.watch(studentPaymentsProvider(u"elv_1"_s));
        watch.watch(studentBalanceProvider(u"elv_1"_s));
        watch.watch(studentBalanceProvider(u"elv_2"_s));
        watch.watch(familyBalanceProvider(u"par_1"_s));
        watch.watch(monthlySummaryProvider);
        watch.watch(yearlySummaryProvider);
        watch.watch(monthlyRevenueProvider);
        watch.watch(revenueTrendProvider);
        watch.watch(recentPaymentsProvider);
        watch.watch(dashboardStatsProvider);
        watch.watch(classHeadcountProvider(u"cls_b"_s));
        watch.watch(classTimetableProvider(u"cls_a"_s));
    }
    state::Watcher watch;
    int refreshes = 0;
};

class Cascade : public ::testing::Test {
protected:
    void SetUp() override {
        m_school.setYear(kYear);
        m_school.addClass(u"cls_a"_s, u"CM1 A"_s, 15000, 25000);
        m_school.addClass(u"cls_b"_s, u"CM2 B"_s, 20000, 30000);
        m_school.addParent(u"par_1"_s);
        m_school.addPupil(u"elv_1"_s, u"cls_a"_s, u"par_1"_s);
        m_school.addPupil(u"elv_2"_s, u"cls_b"_s, u"par_1"_s);
        m_school.pay(u"elv_1"_s, PaymentType::inscription, 25000, at(2026, 3, 2, 9));
        m_school.spend(ExpenseCategory::loyer, 50000, at(2026, 3, 3, 9));
        // The container is opened at a fixed moment in the same month as the seeded payment and
        // expense, so the monthly figures, the trend's last point and the recent lists include
        // both.
        m_c = m_school.open(at(2026, 3, 16, 10));
        // What follows an invalidation, whatever thread reads: in place, each entry is recomputed in the turn
        // that reads it, and the refreshes counted are the cascade's alone.
        m_c->overrideWithValue(readsOnWorkersProvider, false);
    }
    School m_school;
    std::unique_ptr<state::Container> m_c;
};

TEST_F(Cascade, OnePaymentListInvalidationAndEveryFigureFollows) {
    EverythingScreen screen(*m_c);
    // Before any write, the family has paid only elv_1's 25 000 registration.
    EXPECT_EQ(m_c->read(familyBalanceProvider(u"par_1"_s)).value().totalPaid, 25000);

    // As the payments screen does after a payment: the list and the pupil's balance.
    m_school.pay(u"elv_2"_s, PaymentType::mensualite, 20000, at(2026, 3, 10, 9), 3);
    // Two invalidations back to back, as the payments screen does. settle lets the queued
    // notifications run, and the screen must refresh once for the whole cascade, not once per
    // entry it watches.
    m_c->invalidate(paymentListProvider);
    m_c->invalidate(studentBalanceProvider(u"elv_2"_s));
    testing::settle();
    EXPECT_EQ(screen.refreshes, 2) << "one refresh for the whole cascade";

    EXPECT_EQ(m_c->read(paymentListProvider).value().size(), 2u);
    EXPECT_EQ(m_c->read(studentPaymentsProvider(u"elv_2"_s)).value().size(), 1u);
    EXPECT_EQ(m_c->read(studentBalanceProvider(u"elv_2"_s)).value()->monthlyPaid, 20000);
    EXPECT_EQ(m_c->read(studentBalanceProvider(u"elv_2"_s)).value()->paidMonths, std::set<qint64>{3});
    EXPECT_EQ(m_c->read(familyBalanceProvider(u"par_1"_s)).value().totalPaid, 45000);
    // Every payment-built figure now includes the 20 000 month: 25 000 + 20 000 = 45 000 for the
    // family, the month, the year and the trend's last point, and the newest recent payment is
    // elv_2's.
    EXPECT_EQ(m_c->read(monthlyRevenueProvider).value(), 45000);
    EXPECT_EQ(m_c->read(monthlySummaryProvider).value().income, 45000);
    EXPECT_EQ(m_c->read(yearlySummaryProvider).value().income, 45000);
    EXPECT_EQ(m_c->read(revenueTrendProvider).value().back().revenue, 45000);
    EXPECT_EQ(m_c->read(recentPaymentsProvider).value().front().studentId, u"elv_2"_s);

    // An expense: the accounting screen invalidates the expense list and both summaries.
    m_school.spend(ExpenseCategory::salaire, 80000, at(2026, 3, 12, 9));
    // The expense list and both summaries are invalidated. Expenses read 50 000 rent + 80 000
    // salary = 130 000, the trend's last point follows without its own invalidation, and
    // recentSalariesProvider finds the one salary.
    m_c->invalidate(expenseListProvider);
    m_c->invalidate(monthlySummaryProvider);
    m_c->invalidate(yearlySummaryProvider);
    EXPECT_EQ(m_c->read(monthlySummaryProvider).value().expenses, 130000);
    EXPECT_EQ(m_c->read(revenueTrendProvider).value().back().expenses, 130000);
    EXPECT_EQ(m_c->read(recentSalariesProvider).value().size(), 1u);
}

TEST_F(Cascade, APupilEnrolledOutsideThePupilsScreensFilterReachesEveryScreen) {
    // The class filter is set before the screen exists, so its first refresh already sees the
    // cls_a list; `filtered` keeps that list to compare with later.
    m_c->notifier(studentClassFilterProvider).setState(u"cls_a"_s);
    EverythingScreen screen(*m_c);
    const std::vector<StudentListItem> filtered = m_c->read(studentListProvider).value().toVector();
    EXPECT_EQ(m_c->read(classHeadcountProvider(u"cls_b"_s)).value(), 1);

    m_school.addPupil(u"elv_3"_s, u"cls_b"_s, u"par_1"_s);
    // Invalidating studentListProvider alone reaches the unfiltered year entries and everything
    // built on them. They show three pupils, a cls_b headcount of 2 and three siblings. The family
    // due becomes 160 000 for the CM1 A pupil plus 210 000 for each of the two CM2 B pupils. The
    // new pupil is in cls_b, so the cls_a-filtered list keeps its value.
    m_c->invalidate(studentListProvider);  // as the enrolment wizard does
    testing::settle();
    EXPECT_EQ(screen.refreshes, 2);
    EXPECT_EQ(m_c->read(studentListProvider).value(), filtered) << "the pupils screen's list is unchanged";
    EXPECT_EQ(m_c->read(yearStudentsProvider).value().size(), 3u);
    EXPECT_EQ(m_c->read(dashboardStatsProvider).value().enrolledStudents, 3);
    EXPECT_EQ(m_c->read(classHeadcountProvider(u"cls_b"_s)).value(), 2);
    EXPECT_EQ(m_c->read(siblingsProvider(u"par_1"_s)).value().size(), 3u);
    EXPECT_EQ(m_c->read(familyBalanceProvider(u"par_1"_s)).value().totalDue, 160000 + 2 * 210000);
}

TEST_F(Cascade, SavingTheSettingsWithTheSameYearReloadsNoList) {
    EverythingScreen screen(*m_c);
    // Rows written behind the entries' back: a list that reloads would show them.
    m_school.addClass(u"cls_c"_s, u"CE1"_s);
    m_school.addPupil(u"elv_4"_s, u"cls_c"_s);
    m_school.pay(u"elv_1"_s, PaymentType::autre, 1000, at(2026, 3, 14));

    SchoolConfigModel renamed = testing::sampleConfig(u"Les Fromagers"_s);
    renamed.academicYear = kYear;
    // The settings are saved with a new name but the same year. The name changes, but every list
    // keeps its earlier value: 2 classes, 2 pupils, 1 payment, 25 000 of revenue. That shows
    // nothing was reloaded, and the screen's count stays 1.
    m_c->notifier(schoolConfigNotifierProvider).saveConfig(renamed);
    testing::settle();
    EXPECT_EQ(m_c->read(schoolConfigProvider).value()->name, u"Les Fromagers"_s);
    EXPECT_EQ(screen.refreshes, 1) << "nothing a screen shows has changed";
    EXPECT_EQ(m_c->read(classListProvider).value().size(), 2u);
    EXPECT_EQ(m_c->read(yearStudentsProvider).value().size(), 2u);
    EXPECT_EQ(m_c->read(paymentListProvider).value().size(), 1u);
    EXPECT_EQ(m_c->read(monthlyRevenueProvider).value(), 25000);

    // Another year: everything follows it.
    renamed.academicYear = testing::kNextYear;
    // A different year reloads every entry in one notification. The next year has no classes and
    // no payments, and elv_1 has no balance in it.
    m_c->notifier(schoolConfigNotifierProvider).saveConfig(renamed);
    testing::settle();
    EXPECT_EQ(screen.refreshes, 2);
    EXPECT_TRUE(m_c->read(classListProvider).value().empty());
    EXPECT_TRUE(m_c->read(paymentListProvider).value().empty());
    EXPECT_FALSE(m_c->read(studentBalanceProvider(u"elv_1"_s)).value().has_value());
}

TEST_F(Cascade, AnInvalidationThatChangesNothingRefreshesNothing) {
    EverythingScreen screen(*m_c);
    // Four lists are invalidated with no write in between. Each recomputes to a value equal to the
    // old one, so the screen gets no notification.
    m_c->invalidate(paymentListProvider);
    m_c->invalidate(studentListProvider);
    m_c->invalidate(classListProvider);
    m_c->invalidate(expenseListProvider);
    testing::settle();
    EXPECT_EQ(screen.refreshes, 1) << "every entry recomputed to an equal value";
    EXPECT_EQ(m_c->read(familyBalanceProvider(u"par_1"_s)).value().totalPaid, 25000);
}

// The records entries hold compare by value: equal values recomputed tell nobody.
static_assert(state::detail::Comparable<std::vector<StudentModel>>::value);
// Each assert fails the build if the named type does not satisfy state::detail::Comparable; it
// covers optional, vector and plain record types alike.
static_assert(state::detail::Comparable<std::optional<StudentBalance>>::value);
static_assert(state::detail::Comparable<std::vector<SubscriptionDetail>>::value);
static_assert(state::detail::Comparable<std::vector<MonthPoint>>::value);
static_assert(state::detail::Comparable<FinancialSummary>::value);
static_assert(state::detail::Comparable<std::vector<AccessCode>>::value);
static_assert(state::detail::Comparable<TeacherSchedule>::value);
static_assert(state::detail::Comparable<std::vector<PromotionModel>>::value);

}  // namespace
}  // namespace tav
