/*
 * Checks the derived figures of result and accounting records: a report card's weighted average
 * and mention, and an annual result built from up to three term averages. It also covers a
 * student's balance over the school year, a service's occupancy and the profit flag of a financial
 * summary. The tests set the stored fields directly and compare each computed method with
 * hand-worked numbers. Empty and zero inputs are included, where a division would otherwise have
 * no denominator.
 */
#include "data/models/expense_model.h"
#include "data/models/grade_model.h"
#include "data/models/payment_model.h"
#include "data/models/promotion_model.h"
#include "data/models/service_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Builds a first-term report card for one fixed student id, with one subject line per pair under
// the placeholder subject name "S". Only the coefficients and averages matter to the card's sums.
ReportCard cardWith(std::initializer_list<std::pair<qint64, double>> lines) {
    ReportCard card{.studentId = "elv_1", .term = 1};
    for (const auto& [coefficient, average] : lines) card.averages.append(SubjectAverage{"S", coefficient, average});
    return card;
}

TEST(ReportCard, TotalsAndGeneralAverage) {
    // Points are the sum of coefficient × average: 4×12 + 2×15 + 1×9 = 87 over 7 coefficients, so
    // the general average is 87/7, about 12.43.
    const ReportCard card = cardWith({{4, 12.0}, {2, 15.0}, {1, 9.0}});
    EXPECT_EQ(card.totalCoefficients(), 7);
    EXPECT_DOUBLE_EQ(card.totalPoints(), 48.0 + 30.0 + 9.0);
    EXPECT_DOUBLE_EQ(card.generalAverage(), 87.0 / 7.0);
    // rank, classSize and classAverage stay unset when the card is built without them.
    EXPECT_FALSE(card.rank.has_value());
    EXPECT_FALSE(card.classSize.has_value());
    EXPECT_FALSE(card.classAverage.has_value());
}

TEST(ReportCard, NoCoefficientGivesZero) {
    // Neither an empty card nor one whose coefficients are all zero has a denominator. The general
    // average is then 0, which fails and gets the lowest mention.
    for (const ReportCard& card : {cardWith({}), cardWith({{0, 18.0}, {0, 14.0}})}) {
        EXPECT_EQ(card.totalCoefficients(), 0);
        EXPECT_DOUBLE_EQ(card.generalAverage(), 0.0);
        EXPECT_FALSE(card.isPassing());
        EXPECT_EQ(card.mention(), "Travail insuffisant");
    }
}

TEST(ReportCard, MentionsIncludeTheirLowerBound) {
    // The thresholds at 16, 14, 12 and 10 include their bound; 15.99 and 9.99 sit just under one.
    // A single line with coefficient 3 makes the general average equal to the given average.
    const std::pair<double, const char*> cases[] = {
        {20.0, "Félicitations"},
        {16.0, "Félicitations"},
        {15.99, "Tableau d'honneur"},
        {14.0, "Tableau d'honneur"},
        {13.5, "Encouragements"},
        {12.0, "Encouragements"},
        {10.0, "Admis"},
        {9.99, "Travail insuffisant"},
        {0.0, "Travail insuffisant"},
    };
    for (const auto& [average, mention] : cases) {
        const ReportCard card = cardWith({{3, average}});
        EXPECT_EQ(card.mention(), QString::fromUtf8(mention)) << average;
        EXPECT_EQ(card.isPassing(), average >= 10.0) << average;
    }
}

TEST(AnnualResult, MissingTermsAreLeftOut) {
    // With term2 absent, available keeps 12 and 9 in term order, and annual is their mean, 10.5,
    // not a division by three.
    const AnnualResult partial{.term1 = 12.0, .term2 = std::nullopt, .term3 = 9.0};
    EXPECT_EQ(partial.available(), (QList<double>{12.0, 9.0}));
    ASSERT_TRUE(partial.annual().has_value());
    EXPECT_DOUBLE_EQ(*partial.annual(), 10.5);
    EXPECT_EQ(partial.missingTerms(), 1);
    EXPECT_FALSE(partial.isComplete());

    const AnnualResult none;
    EXPECT_TRUE(none.available().isEmpty());
    EXPECT_FALSE(none.annual().has_value());
    EXPECT_EQ(none.missingTerms(), 3);

    // A term average of 0.0 counts as present, not missing: (0 + 10 + 14) / 3 = 8.
    const AnnualResult complete{.term1 = 0.0, .term2 = 10.0, .term3 = 14.0};
    EXPECT_TRUE(complete.isComplete());
    EXPECT_EQ(complete.missingTerms(), 0);
    EXPECT_DOUBLE_EQ(*complete.annual(), 8.0);
}

TEST(StudentBalance, ExpectedRemainingAndProgress) {
    // monthlyPaid is two months at 7503, matching the two entries in paidMonths.
    const StudentBalance balance{.registrationDue = 12500,
                                 .monthlyDue = 7503,
                                 .registrationPaid = 12500,
                                 .monthlyPaid = 15006,
                                 .otherPaid = 5000,
                                 .paidMonths = {10, 1},
                                 .monthlyServicesDue = 2000,
                                 .servicesPaid = 4000};
    // The expected total is the registration plus nine school months of both the monthly fee and
    // the monthly services.
    EXPECT_EQ(balance.totalExpected(), 12500 + 9 * 7503 + 9 * 2000);
    EXPECT_EQ(balance.totalPaid(), 12500 + 15006 + 4000 + 5000);
    // remaining subtracts the registration, monthly and services payments but not otherPaid.
    // progress divides that same sum by the total expected.
    EXPECT_EQ(balance.remaining(), balance.totalExpected() - 12500 - 15006 - 4000);
    EXPECT_DOUBLE_EQ(balance.progress(), (12500.0 + 15006.0 + 4000.0) / balance.totalExpected());
    // Unpaid months keep the school-year order, October to June, and skip the paid months 10 and
    // 1.
    EXPECT_EQ(balance.unpaidMonths(), (QList<qint64>{11, 12, 2, 3, 4, 5, 6}));
}

TEST(StudentBalance, OtherPaymentsChangeOnlyTheTotalPaid) {
    StudentBalance balance{.registrationDue = 10000, .monthlyDue = 1000};
    const qint64 remainingBefore = balance.remaining();
    const double progressBefore = balance.progress();
    balance.otherPaid = 3000;
    EXPECT_EQ(balance.remaining(), remainingBefore);
    EXPECT_DOUBLE_EQ(balance.progress(), progressBefore);
    EXPECT_EQ(balance.totalPaid(), 3000);
}

TEST(StudentBalance, NothingExpected) {
    const StudentBalance balance;
    EXPECT_EQ(balance.totalExpected(), 0);
    EXPECT_EQ(balance.remaining(), 0);
    // With nothing expected, progress is 1.0 instead of a division by zero, and every school month
    // is unpaid.
    EXPECT_DOUBLE_EQ(balance.progress(), 1.0);
    EXPECT_EQ(balance.unpaidMonths(), StudentBalance::schoolMonths());
}

TEST(StudentBalance, OverpaymentNeverOwesBelowZero) {
    const StudentBalance balance{.registrationDue = 1000, .registrationPaid = 20000};
    // remaining is clamped at zero, while progress is left above 1.
    EXPECT_EQ(balance.remaining(), 0);
    EXPECT_GT(balance.progress(), 1.0);
}

TEST(StudentBalance, MonthsOutsideTheSchoolYearChangeNothing) {
    // Months 7, 8, 9 and 13 are not school months and are ignored; only 6 removes a month from the
    // list.
    const StudentBalance balance{.paidMonths = {7, 8, 9, 13, 6}};
    EXPECT_EQ(balance.unpaidMonths(), (QList<qint64>{10, 11, 12, 1, 2, 3, 4, 5}));
}

TEST(ServiceOccupancy, LimitsAndRatio) {
    struct Case {
        qint64 used;
        qint64 capacity;
        qint64 remaining;
        bool full;
        double ratio;
    };
    // A capacity of zero or below gives no remaining places, never counts as full and has a ratio
    // of 0, however many are used. With a positive capacity, remaining stops at zero, full starts
    // when used equals capacity, and the ratio may pass 1 (32/30).
    const Case cases[] = {
        {35, 0, 0, false, 0.0}, {0, 0, 0, false, 0.0},          {5, -1, 0, false, 0.0}, {10, 30, 20, false, 1.0 / 3.0},
        {30, 30, 0, true, 1.0}, {32, 30, 0, true, 32.0 / 30.0}, {0, 1, 1, false, 0.0},
    };
    for (const auto& c : cases) {
        const ServiceOccupancy occupancy{.used = c.used, .capacity = c.capacity};
        SCOPED_TRACE(std::to_string(c.used) + "/" + std::to_string(c.capacity));
        EXPECT_EQ(occupancy.remaining(), c.remaining);
        EXPECT_EQ(occupancy.isFull(), c.full);
        EXPECT_DOUBLE_EQ(occupancy.ratio(), c.ratio);
    }
}

TEST(FinancialSummary, BreakingEvenIsProfitable) {
    // Profitable means income at least equal to expenses, so breaking even counts.
    EXPECT_TRUE((FinancialSummary{.income = 180000, .expenses = 180000}).isProfitable());
    EXPECT_FALSE((FinancialSummary{.income = 180000, .expenses = 180001}).isProfitable());
    // empty() returns a shared, zeroed summary with no categories, which is profitable by the same
    // rule.
    const FinancialSummary& none = FinancialSummary::empty();
    EXPECT_EQ(none.income, 0);
    EXPECT_EQ(none.expenses, 0);
    EXPECT_TRUE(none.expensesByCategory.isEmpty());
    EXPECT_TRUE(none.isProfitable());
}

}  // namespace
}  // namespace tav
