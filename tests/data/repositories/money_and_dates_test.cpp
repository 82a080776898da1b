// Sums of money that cannot fit are an error rather than a wrapped-around total, and a date that cannot be
// stored and read back is refused, so that no row can make the year's payments unreadable.
#include "data/models/money.h"
#include "data/models/percent_discount.h"
#include "data/repositories/expense_repository.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/teacher_repository.h"
#include "platform/sql/sql_error.h"

#include <gtest/gtest.h>

#include <limits>

namespace tav {
namespace {

using fixtures::at;
using fixtures::kYear;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

class MoneyAndDatesTest : public fixtures::RepositoryTest {
protected:
    // A monthly payment of elv_1 for month 11, whose receipt number is built from the id; only the
    // amount and the payment time vary between tests.
    PaymentModel payment(const QString& id, qint64 amount, const QDateTime& paidAt = at(2025, 11, 5, 10)) {
        return PaymentModel{.id = id,
                            .studentId = QStringLiteral("elv_1"),
                            .receiptNumber = QStringLiteral("REC-2025-") + id,
                            .type = PaymentType::mensualite,
                            .amount = amount,
                            .month = 11,
                            .paidAt = paidAt,
                            .academicYear = kYear,
                            .createdAt = at(2025, 11, 5, 10)};
    }
    ExpenseModel expense(const QString& id, qint64 amount) {
        return ExpenseModel{.id = id,
                            .label = QStringLiteral("Fournitures"),
                            .amount = amount,
                            .paidAt = at(2025, 11, 5, 10),
                            .academicYear = kYear,
                            .createdAt = at(2025, 11, 5, 10)};
    }

    PaymentRepository m_payments{m_db};
    ExpenseRepository m_expenses{m_db};
};

TEST_F(MoneyAndDatesTest, SumsThatCannotFitAreAnErrorAsInSqlite) {
    m_payments.save(payment("a", kMax - 10));
    m_payments.save(payment("b", 11));
    // kMax - 10 plus 11 exceeds the largest qint64 by one. Every total that adds these rows throws
    // instead of wrapping to a negative figure.
    EXPECT_THROW(m_payments.totalCollected(kYear), MoneyOverflowError);
    EXPECT_THROW(m_payments.balanceOf("elv_1", kYear, {}), MoneyOverflowError);
    EXPECT_THROW(m_payments.balancesOf(kYear, {{"elv_1", {}}}), MoneyOverflowError);

    // SQLite's own SUM over the same rows refuses as well.
    EXPECT_THROW(m_db.customSelect(QStringLiteral("SELECT SUM(amount) FROM payments_table;")), sql::SqlError);

    // The same holds for expenses: kMax plus 1, both for the year's total and for the totals by
    // category.
    m_expenses.save(expense("x", kMax));
    m_expenses.save(expense("y", 1));
    EXPECT_THROW(m_expenses.total(kYear), MoneyOverflowError);
    EXPECT_THROW(m_expenses.byCategory(kYear), MoneyOverflowError);

    // Two salaries of kMax each make a monthly payroll beyond the range.
    TeacherRepository staff(m_db);
    staff.save(fixtures::makeTeacher("t1", "Awa", "Ndiaye", ContractType::permanent, kMax));
    staff.save(fixtures::makeTeacher("t2", "Moussa", "Diop", ContractType::permanent, kMax));
    EXPECT_THROW(staff.monthlyPayroll(), MoneyOverflowError);

    // Large but fitting sums are exact.
    m_payments.save(payment("b", -10));
    // Saving b again replaces its 11 with -10, so the total is kMax - 10 - 10 = kMax - 20,
    // returned exactly.
    EXPECT_EQ(m_payments.totalCollected(kYear), kMax - 20);
}

TEST_F(MoneyAndDatesTest, BalancesAndDiscountsNeverWrap) {
    // (kMax / 9 + 1) times nine is past the range, so both the expected total and the remaining
    // amount throw.
    StudentBalance balance{.monthlyDue = kMax / 9 + 1};  // nine instalments
    EXPECT_THROW(balance.totalExpected(), MoneyOverflowError);
    EXPECT_THROW(balance.remaining(), MoneyOverflowError);
    // kMax paid for registration plus 1 in other payments cannot be totalled.
    StudentBalance paid{.registrationPaid = kMax, .otherPaid = 1};
    EXPECT_THROW(paid.totalPaid(), MoneyOverflowError);
    // A debt that fits is still computed.
    StudentBalance owed{.registrationDue = kMax - 1};
    // Nothing has been paid, so what remains is the whole amount due: kMax - 1.
    EXPECT_EQ(owed.remaining(), kMax - 1);

    // kMax / 50 is refused even at 0 percent, and so is the lowest qint64 as a percentage. In an
    // ordinary case, 25000 less 15 percent, or 3750, is 21250.
    EXPECT_THROW(applyPercentDiscount(kMax / 50, 0), MoneyOverflowError);
    EXPECT_THROW(applyPercentDiscount(10, std::numeric_limits<qint64>::min()), MoneyOverflowError);
    EXPECT_EQ(applyPercentDiscount(25'000, 15), 21'250);

    // Neither comparison wraps, although income minus expenses would overflow in both: kMax
    // against -1 is profitable, and the lowest qint64 against 1 is not.
    EXPECT_TRUE((FinancialSummary{.income = kMax, .expenses = -1}).isProfitable());
    EXPECT_FALSE((FinancialSummary{.income = std::numeric_limits<qint64>::min(), .expenses = 1}).isProfitable());
}

TEST_F(MoneyAndDatesTest, DatesThatCannotBeReadBackAreRefusedAndTheYearStaysReadable) {
    m_payments.save(payment("a", 15'000));
    // A null date-time and one in year 300000 are refused, both when saving and as a bound of
    // totalCollected.
    for (const QDateTime& when : {QDateTime(), QDateTime(QDate(300000, 1, 1), QTime(9, 0))}) {
        EXPECT_THROW(m_payments.save(payment("b", 20'000, when)), sql::ValueError);
        EXPECT_THROW(m_payments.totalCollected(kYear, when), sql::ValueError);
    }
    // The refused saves wrote nothing: only a is read back, and the year's list still loads.
    const auto payments = m_payments.getAll(kYear);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].id, "a");
}

}  // namespace
}  // namespace tav
