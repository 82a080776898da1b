// A period's receipts summed over the payments' day totals equal those summed over the payments themselves,
// through every way a payment is written, on a file that had no day totals, and where a day cannot be trusted.
#include "data/repositories/aggregate_select.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/payment_repository.h"
#include "database/app_database.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace tav {
namespace {

using fixtures::at;
using fixtures::kYear;
using Periods = std::vector<std::pair<QDateTime, QDateTime>>;

// Whole days, days cut at both ends, a stretch shorter than a day, one that ends at a midnight, a month, none.
const Periods kPeriods = {
    {at(2025, 11, 1), QDateTime(QDate(2025, 11, 30), QTime(23, 59, 59))},
    {at(2025, 11, 4, 10, 30), at(2025, 11, 7, 9, 15)},
    {at(2025, 11, 5, 8), at(2025, 11, 5, 11)},
    {at(2025, 11, 4), at(2025, 11, 6)},
    {at(2025, 11, 5, 23, 59), at(2025, 11, 6, 0, 1)},
    {at(2025, 12, 1), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))},
    {at(2024, 1, 1), at(2024, 1, 2)},
};

class PaymentDayTotalsTest : public fixtures::RepositoryTest {
protected:
    PaymentModel payment(const QString& id, qint64 amount, const QDateTime& paidAt, const QString& year = kYear) {
        return PaymentModel{.id = id,
                            .studentId = QStringLiteral("elv_1"),
                            .receiptNumber = QStringLiteral("REC-") + id,
                            .type = PaymentType::mensualite,
                            .amount = amount,
                            .paidAt = paidAt,
                            .academicYear = year,
                            .createdAt = paidAt};
    }
    // The same periods summed over the payments themselves.
    std::vector<qint64> scanned(const Periods& periods = kPeriods) {
        const auto& t = m_db.paymentsTable();
        return periodTotals(m_db, t, t.academicYear == kYear, t.paidAt, t.amount, periods);
    }
    void raw(const char* statement) {
        sqlite3* db = nullptr;
        sqlite3_open(m_dir.filePath(QStringLiteral("letavelune.db")).toUtf8().constData(), &db);
        ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    PaymentRepository m_payments{m_db};
};

TEST_F(PaymentDayTotalsTest, PeriodsMatchTheirPaymentsThroughEveryChange) {
    ASSERT_TRUE(m_db.hasPaymentDayTotals());
    m_payments.save(payment("a", 15000, at(2025, 11, 4, 10, 29)));
    m_payments.save(payment("b", 20000, at(2025, 11, 4, 10, 30)));
    m_payments.save(payment("c", 7500, at(2025, 11, 5, 0, 0)));
    m_payments.save(payment("d", 2500, QDateTime(QDate(2025, 11, 5), QTime(23, 59, 59))));
    m_payments.save(payment("e", 10000, at(2025, 11, 6, 0, 0)));
    m_payments.save(payment("f", 5000, at(2025, 11, 7, 9, 15)));
    m_payments.save(payment("g", 4000, at(2025, 11, 30, 18)));
    m_payments.save(payment("h", 9000, at(2025, 11, 5, 9), QStringLiteral("2024-2025")));
    const std::vector<qint64> first = m_payments.totalsCollected(kYear, kPeriods);
    EXPECT_EQ(first, scanned());
    EXPECT_EQ(first[0], 64000);
    EXPECT_EQ(first[2], 0);

    // A payment corrected (amount, then day, then year), one taken back, one written over.
    m_payments.save(payment("c", 8000, at(2025, 11, 5, 0, 0)));
    EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods), scanned());
    m_payments.save(payment("d", 2500, at(2025, 12, 2, 9)));
    EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods), scanned());
    m_payments.save(payment("h", 9000, at(2025, 11, 5, 9)));
    EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods), scanned());
    m_db.deleteWhere(m_db.paymentsTable(), m_db.paymentsTable().id == QStringLiteral("e"));
    EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods), scanned());
    raw("INSERT OR REPLACE INTO payments_table (id, student_id, receipt_number, type, amount, paid_at, academic_year, "
        "created_at) SELECT id, student_id, receipt_number, type, 1, paid_at, academic_year, created_at FROM "
        "payments_table WHERE id = 'b';");
    // Another connection's change, and the triggers without this database's own settings: read afresh.
    AppDatabase again(m_dir.filePath(QStringLiteral("letavelune.db")));
    PaymentRepository payments(again);
    const auto& t = again.paymentsTable();
    EXPECT_EQ(payments.totalsCollected(kYear, kPeriods),
              periodTotals(again, t, t.academicYear == kYear, t.paidAt, t.amount, kPeriods));
}

TEST_F(PaymentDayTotalsTest, AFileWithoutThemGetsThemFromItsPayments) {
    m_payments.save(payment("a", 15000, at(2025, 11, 4, 10)));
    m_payments.save(payment("b", 20000, at(2025, 11, 30, 23, 59)));
    // An older file, or one whose triggers went: made anew from the payments when it is next opened.
    raw("DROP TRIGGER payment_day_totals_insert; DELETE FROM payment_day_totals;");
    raw("INSERT INTO payments_table (id, student_id, receipt_number, type, amount, paid_at, academic_year, created_at) "
        "VALUES ('c', 'elv_1', 'REC-c', 'mensualite', 3000, strftime('%s', '2025-11-05 12:00:00'), '2025-2026', 0);");
    AppDatabase again(m_dir.filePath(QStringLiteral("letavelune.db")));
    ASSERT_TRUE(again.hasPaymentDayTotals());
    PaymentRepository payments(again);
    EXPECT_EQ(payments.totalsCollected(kYear, kPeriods), scanned());
    EXPECT_EQ(payments.totalsCollected(kYear, kPeriods)[0], 38000);
}

TEST_F(PaymentDayTotalsTest, DaysThatCannotBeTrustedAreSummedFromTheirPayments) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    m_payments.save(payment("a", 15000, at(2025, 11, 4, 10)));
    // An amount stored as a real number (written by another program): the day is read from its payments, as
    // before, and so reads as they do.
    raw("INSERT INTO payments_table (id, student_id, receipt_number, type, amount, paid_at, academic_year, created_at) "
        "VALUES ('r', 'elv_1', 'REC-r', 'mensualite', 2500.5, strftime('%s', '2025-11-20 12:00:00'), '2025-2026', 0);");
    std::optional<std::vector<qint64>> expected;
    try {
        expected = scanned();
    } catch (const Error&) {
    }
    if (expected)
        EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods), *expected);
    else
        EXPECT_THROW(m_payments.totalsCollected(kYear, kPeriods), Error);
    raw("DELETE FROM payments_table WHERE id = 'r';");

    // A day beyond 64 bits is the overflow that summing its payments reports.
    m_payments.save(payment("b", kMax - 10, at(2025, 11, 6, 9)));
    m_payments.save(payment("c", 11, at(2025, 11, 6, 10)));
    EXPECT_THROW(m_payments.totalsCollected(kYear, kPeriods), MoneyOverflowError);
    // Once the day fits again, its total is still not trusted, and its payments give it.
    m_db.deleteWhere(m_db.paymentsTable(), m_db.paymentsTable().id == QStringLiteral("b"));
    EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods), scanned());
    EXPECT_EQ(m_payments.totalsCollected(kYear, kPeriods)[0], 15011);
}

}  // namespace
}  // namespace tav
