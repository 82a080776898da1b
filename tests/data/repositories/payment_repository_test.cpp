/*
 * Checks the payment repository on the fixture's database: every field reads back as saved, lists
 * come by year and pupil with the newest first, receipts are summed between inclusive bounds,
 * receipt numbers are counted per first year of the academic year, and balances are worked out
 * from a pupil's terms. The fixture builds each payment with a fresh id and receipt number from
 * one counter, so each test states only what differs. Most checks compare against sums worked by
 * hand. The last test compares the bulk reads (balancesOf, paidByStudent, withTerms) against
 * balanceOf, pupil by pupil.
 */
#include "data/repositories/payment_repository.h"

#include "data/repositories/fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;

class PaymentRepositoryTest : public fixtures::RepositoryTest {
protected:
    PaymentRepository m_repo{m_db};
    // Advanced before use, so within one test the first payment built is pay_1 with receipt
    // REC-2025-0001, the second is pay_2, and so on. The updates of pay_2 and pay_10 further down
    // rely on this count.
    int m_next = 0;

    // Builds an unsaved payment with no month, paid on 2025-11-05 at 10:00 in kYear unless told
    // otherwise, and created at its payment time. The receipt number pads the counter to four
    // digits, so the seventh payment gets REC-2025-0007.
    PaymentModel payment(const QString& pupil, PaymentType type, qint64 amount,
                         std::optional<qint64> month = std::nullopt, const QDateTime& paidAt = at(2025, 11, 5, 10),
                         const QString& year = kYear) {
        ++m_next;
        return PaymentModel{.id = QStringLiteral("pay_%1").arg(m_next),
                            .studentId = pupil,
                            .receiptNumber = QStringLiteral("REC-2025-%1").arg(m_next, 4, 10, QLatin1Char('0')),
                            .type = type,
                            .amount = amount,
                            .month = month,
                            .paidAt = paidAt,
                            .academicYear = year,
                            .createdAt = paidAt};
    }
    void pay(const QString& pupil, PaymentType type, qint64 amount, std::optional<qint64> month = std::nullopt,
             const QDateTime& paidAt = at(2025, 11, 5, 10), const QString& year = kYear) {
        m_repo.save(payment(pupil, type, amount, month, paidAt, year));
    }
    // Saves an autre payment of 100 for elv_r under a chosen receipt number, for tests where only
    // the number matters. The counter still advances, but the number it gives is replaced before
    // the save.
    void storeReceipt(const QString& number) {
        PaymentModel p = payment(u"elv_r"_s, PaymentType::autre, 100);
        p.receiptNumber = number;
        m_repo.save(p);
    }
};

TEST_F(PaymentRepositoryTest, SaveAndReadBackEveryField) {
    const PaymentModel p{.id = u"pay_1"_s,
                         .studentId = u"elv_1"_s,
                         .receiptNumber = u"REC-2025-0001"_s,
                         .type = PaymentType::mensualite,
                         .amount = 15000,
                         .month = 1,
                         .method = PaymentMethod::orangeMoney,
                         .reference = u"OM-778"_s,
                         .paidAt = at(2026, 1, 8, 9, 15),
                         .academicYear = kYear,
                         .receivedBy = u"Awa Ndiaye"_s,
                         .notes = u"Janvier"_s,
                         .createdAt = at(2026, 1, 8, 9, 16)};
    m_repo.save(p);
    const auto read = m_repo.getByStudent(u"elv_1"_s);
    ASSERT_EQ(read.size(), 1u);
    const PaymentModel& r = read[0];
    EXPECT_EQ(r.id, p.id);
    EXPECT_EQ(r.studentId, p.studentId);
    EXPECT_EQ(r.receiptNumber, p.receiptNumber);
    EXPECT_EQ(r.type, p.type);
    EXPECT_EQ(r.amount, p.amount);
    EXPECT_EQ(r.month, p.month);
    EXPECT_EQ(r.method, p.method);
    EXPECT_EQ(r.reference, p.reference);
    EXPECT_EQ(r.paidAt, p.paidAt);
    EXPECT_EQ(r.academicYear, p.academicYear);
    EXPECT_EQ(r.receivedBy, p.receivedBy);
    EXPECT_EQ(r.notes, p.notes);
    EXPECT_EQ(r.createdAt, p.createdAt);

    // Unknown stored vocabularies read as their fallbacks.
    m_db.customStatement(u"UPDATE payments_table SET type = 'don', method = 'bitcoin';"_s);
    const PaymentModel odd = m_repo.getByStudent(u"elv_1"_s).at(0);
    EXPECT_EQ(odd.type, PaymentType::autre);
    EXPECT_EQ(odd.method, PaymentMethod::especes);
}

TEST_F(PaymentRepositoryTest, ListsByYearAndPupilLatestFirst) {
    pay(u"elv_1"_s, PaymentType::inscription, 1, std::nullopt, at(2025, 10, 1, 8));
    pay(u"elv_2"_s, PaymentType::inscription, 2, std::nullopt, at(2025, 12, 1, 8));
    pay(u"elv_1"_s, PaymentType::mensualite, 3, 11, at(2025, 11, 1, 8));
    pay(u"elv_1"_s, PaymentType::inscription, 4, std::nullopt, at(2026, 10, 1, 8), kNextYear);

    auto amounts = [](const std::vector<PaymentModel>& list) {
        std::vector<qint64> out;
        for (const auto& p : list) out.push_back(p.amount);
        return out;
    };
    // getAll keeps only kYear and orders by payment time, newest first: December (2), November
    // (3), October (1). Without a year, getByStudent also takes the October 2026 payment (4) of
    // the next year and puts it first.
    EXPECT_EQ(amounts(m_repo.getAll(kYear)), (std::vector<qint64>{2, 3, 1}));
    EXPECT_EQ(amounts(m_repo.getByStudent(u"elv_1"_s, kYear)), (std::vector<qint64>{3, 1}));
    EXPECT_EQ(amounts(m_repo.getByStudent(u"elv_1"_s)), (std::vector<qint64>{4, 3, 1}));
    EXPECT_TRUE(m_repo.getAll(u"2030-2031"_s).empty());
}

TEST_F(PaymentRepositoryTest, TotalCollectedOverInclusiveBounds) {
    pay(u"elv_1"_s, PaymentType::mensualite, 15000, 11, at(2025, 11, 1, 0));
    pay(u"elv_1"_s, PaymentType::examen, 2000, std::nullopt, QDateTime(QDate(2025, 11, 30), QTime(23, 59, 59)));
    pay(u"elv_2"_s, PaymentType::cantine, 500, std::nullopt, at(2025, 12, 1, 0));
    pay(u"elv_2"_s, PaymentType::inscription, 7000, std::nullopt, at(2025, 10, 31, 23, 59));
    pay(u"elv_3"_s, PaymentType::inscription, 90000, std::nullopt, at(2025, 11, 10), kNextYear);

    const QDateTime from = at(2025, 11, 1);
    const QDateTime to(QDate(2025, 11, 30), QTime(23, 59, 59));
    // Only the two November payments fall between the bounds, both ends included: 15000 + 2000 =
    // 17000. With no bounds, all four payments of kYear sum to 24500. A from bound alone adds
    // December's 500, giving 17500. A to bound alone adds October's 7000, giving 24000. The 90000
    // of the next year never counts.
    EXPECT_EQ(m_repo.totalCollected(kYear, from, to), 17000);
    EXPECT_EQ(m_repo.totalCollected(kYear), 24500);
    EXPECT_EQ(m_repo.totalCollected(kYear, from), 17500);
    EXPECT_EQ(m_repo.totalCollected(kYear, std::nullopt, to), 24000);
    // A bound with a fraction of a second compares in whole seconds.
    EXPECT_EQ(m_repo.totalCollected(kYear, from, to.addMSecs(999)), 17000);
    EXPECT_EQ(m_repo.totalCollected(u"2030-2031"_s), 0);
}

TEST_F(PaymentRepositoryTest, NextReceiptNumber) {
    struct Case {
        const char* what;
        std::vector<const char*> stored;
        const char* year;
        const char* next;
    };
    // Together the cases require a prefix of REC- plus the year's part before its first dash,
    // matched in any letter case, with % and _ in the year taken literally. The next number is one
    // above the highest final dash-separated piece that is all digits and fits, padded to four
    // digits but free to grow past them: REC-2025-0099 and REC-2025-0007 give REC-2025-0100.
    const std::vector<Case> cases{
        {"empty table", {}, "2025-2026", "REC-2025-0001"},
        {"one above the highest", {"REC-2025-0099", "REC-2025-0007"}, "2025-2026", "REC-2025-0100"},
        {"gaps are not filled", {"REC-2025-0001", "REC-2025-0005"}, "2025-2026", "REC-2025-0006"},
        {"past 9999", {"REC-2025-9999"}, "2025-2026", "REC-2025-10000"},
        {"five digits", {"REC-2025-10000", "REC-2025-0500"}, "2025-2026", "REC-2025-10001"},
        {"other first years do not count", {"REC-2024-0300", "REC-20250-0400"}, "2025-2026", "REC-2025-0001"},
        {"shared by every year with that first year", {"REC-2025-0012"}, "2025-2027", "REC-2025-0013"},
        {"non-numeric endings are skipped",
         {"REC-2025-X1", "REC-2025-0003", "REC-2025-12a"},
         "2025-2026",
         "REC-2025-0004"},
        {"last piece counts", {"REC-2025-0003-0008"}, "2025-2026", "REC-2025-0009"},
        {"letter case of the prefix", {"rec-2025-0007"}, "2025-2026", "REC-2025-0008"},
        {"too large to be a sequence",
         {"REC-2025-99999999999999999999", "REC-2025-0002"},
         "2025-2026",
         "REC-2025-0003"},
        {"year without a dash", {"REC-2025-0041"}, "2025", "REC-2025-0042"},
        {"wildcards in the year match nothing else", {"REC-2025-0042", "REC-2X25-0050"}, "2_25-2026", "REC-2_25-0001"},
        {"percent in the year", {"REC-2025-0042"}, "%-2026", "REC-%-0001"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table, so receipts stored for an earlier case never raise
        // the number expected in a later one.
        m_db.customStatement(u"DELETE FROM payments_table;"_s);
        for (const char* number : c.stored) storeReceipt(QString::fromUtf8(number));
        EXPECT_EQ(m_repo.nextReceiptNumber(QString::fromUtf8(c.year)), QString::fromUtf8(c.next)) << c.what;
    }
}

TEST_F(PaymentRepositoryTest, SaveWithNextReceiptNumbersEachPaymentInTurn) {
    storeReceipt(u"REC-2025-0041"_s);
    PaymentModel first = payment(u"elv_1"_s, PaymentType::mensualite, 15000, 10);
    first.receiptNumber = u"REC-2025-0001"_s;  // what the caller puts there does not count
    // The stored REC-2025-0041 is the highest for the first year 2025, so the caller's
    // REC-2025-0001 gives way to REC-2025-0042, and the next save goes on at 0043.
    EXPECT_EQ(m_repo.saveWithNextReceipt(first), u"REC-2025-0042"_s);
    EXPECT_EQ(m_repo.saveWithNextReceipt(payment(u"elv_2"_s, PaymentType::inscription, 25000)), u"REC-2025-0043"_s);
    // Another first year counts from 1.
    EXPECT_EQ(m_repo.saveWithNextReceipt(
                  payment(u"elv_1"_s, PaymentType::autre, 500, std::nullopt, at(2026, 10, 2, 9), kNextYear)),
              u"REC-2026-0001"_s);

    // Of the three saves, only the first is elv_1's in kYear, because the third is in kNextYear.
    // It is stored under the number it was given, not the one the caller set.
    const auto stored = m_repo.getByStudent(u"elv_1"_s, kYear);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().receiptNumber, u"REC-2025-0042"_s);
    EXPECT_EQ(stored.front().amount, 15000);
}

TEST_F(PaymentRepositoryTest, SaveWithNextReceiptWritesNothingWhenTheWriteFails) {
    m_db.customStatement(
        u"CREATE TRIGGER refuse_payment BEFORE INSERT ON payments_table "
        "BEGIN SELECT RAISE(ABORT, 'disque plein'); END;"_s);
    // The trigger aborts every insert, so the save must throw and leave no payment behind.
    EXPECT_ANY_THROW(m_repo.saveWithNextReceipt(payment(u"elv_1"_s, PaymentType::mensualite, 15000, 10)));
    EXPECT_TRUE(m_repo.getAll(kYear).empty());
    m_db.customStatement(u"DROP TRIGGER refuse_payment;"_s);
    // Once inserts are allowed again, the first receipt is 0001, which shows the failed attempt
    // left no receipt number in the table.
    EXPECT_EQ(m_repo.saveWithNextReceipt(payment(u"elv_1"_s, PaymentType::mensualite, 15000, 10)), u"REC-2025-0001"_s);
}

TEST_F(PaymentRepositoryTest, BalanceDuesAfterScholarship) {
    struct Case {
        const char* what;
        BalanceTerms terms;
        qint64 registrationDue, monthlyDue, totalExpected;
    };
    // The cases require each due to be the fee times (100 − percent) / 100, rounded to the nearest
    // whole FCFA with halves going up. totalExpected must be the registration due plus nine
    // monthly dues and nine service fees. For example, 15005 at 50 percent is 7502.5, which
    // becomes 7503, and 10001 at 33 percent is 6700.67, which becomes 6701.
    const std::vector<Case> cases{
        {"no scholarship", {25000, 15000, 0, 0}, 25000, 15000, 25000 + 9 * 15000},
        {"half rounds up", {25000, 15005, 50, 4000}, 12500, 7503, 12500 + 9 * 7503 + 9 * 4000},
        {"nearest whole FCFA", {10001, 333, 33, 0}, 6701, 223, 6701 + 9 * 223},
        {"full scholarship", {25000, 15005, 100, 0}, 0, 0, 0},
        {"service fee not discounted", {0, 0, 50, 3333}, 0, 0, 9 * 3333},
    };
    for (const Case& c : cases) {
        const StudentBalance b = m_repo.balanceOf(u"elv_1"_s, kYear, c.terms);
        EXPECT_EQ(b.registrationDue, c.registrationDue) << c.what;
        EXPECT_EQ(b.monthlyDue, c.monthlyDue) << c.what;
        EXPECT_EQ(b.monthlyServicesDue, c.terms.monthlyServiceFee) << c.what;
        EXPECT_EQ(b.totalExpected(), c.totalExpected) << c.what;
    }
    // Nothing due and nothing paid: fully paid.
    const StudentBalance free = m_repo.balanceOf(u"elv_1"_s, kYear, {25000, 15005, 100, 0});
    EXPECT_EQ(free.remaining(), 0);
    // progress() must give 1.0 when the total expected is 0, where a plain ratio would divide by
    // zero.
    EXPECT_EQ(free.progress(), 1.0);
}

TEST_F(PaymentRepositoryTest, BalanceCountsEachTypeWhereItBelongs) {
    pay(u"elv_1"_s, PaymentType::inscription, 10000);
    pay(u"elv_1"_s, PaymentType::mensualite, 15000, 10);
    pay(u"elv_1"_s, PaymentType::mensualite, 15000, 1);
    pay(u"elv_1"_s, PaymentType::mensualite, 15000, 11);
    pay(u"elv_1"_s, PaymentType::mensualite, 15000, 11);  // the same month twice
    pay(u"elv_1"_s, PaymentType::mensualite, 5000);       // no month
    pay(u"elv_1"_s, PaymentType::mensualite, 1000, 7);    // not a school month
    pay(u"elv_1"_s, PaymentType::cantine, 3000);
    pay(u"elv_1"_s, PaymentType::transport, 2000);
    pay(u"elv_1"_s, PaymentType::examen, 4000);
    pay(u"elv_1"_s, PaymentType::fourniture, 600);
    pay(u"elv_1"_s, PaymentType::autre, 400);
    pay(u"elv_1"_s, PaymentType::mensualite, 15000, 12, at(2026, 12, 1), kNextYear);  // another year
    pay(u"elv_2"_s, PaymentType::mensualite, 15000, 12);                              // another pupil

    // Monthly is 4 × 15000 + 5000 + 1000 = 66000: a repeated month, a payment with no month and a
    // July payment all count as money. Services are cantine and transport, 3000 + 2000. Other is
    // examen, fourniture and autre, 4000 + 600 + 400. The next year's payment and elv_2's payment
    // count nowhere.
    const StudentBalance b = m_repo.balanceOf(u"elv_1"_s, kYear, {10000, 15000, 0, 5000});
    EXPECT_EQ(b.registrationPaid, 10000);
    EXPECT_EQ(b.monthlyPaid, 66000);
    EXPECT_EQ(b.servicesPaid, 5000);
    EXPECT_EQ(b.otherPaid, 5000);
    // July is recorded as paid although it is not one of the nine school months. The unpaid months
    // follow school order from October to June, so December comes before February.
    EXPECT_EQ(b.paidMonths, (std::set<qint64>{1, 7, 10, 11}));
    EXPECT_EQ(b.unpaidMonths(), (QList<qint64>{12, 2, 3, 4, 5, 6}));
    EXPECT_EQ(b.totalPaid(), 86000);
    EXPECT_EQ(b.totalExpected(), 10000 + 9 * 15000 + 9 * 5000);
    // What remains leaves out the 5000 of other payments: 86000 − 5000 = 81000 counts against the
    // 190000 expected, which is 10000 + 9 × 15000 + 9 × 5000.
    EXPECT_EQ(b.remaining(), 190000 - 81000);
    EXPECT_DOUBLE_EQ(b.progress(), 81000.0 / 190000);
}

TEST_F(PaymentRepositoryTest, OtherPaymentsNeverReduceWhatRemains) {
    pay(u"elv_1"_s, PaymentType::examen, 2000);
    const StudentBalance b = m_repo.balanceOf(u"elv_1"_s, kYear, {10000, 1000, 0, 0});
    EXPECT_EQ(b.totalPaid(), 2000);
    // Only the 2000 for an examen was paid, so nothing counts against the 10000 + 9 × 1000 = 19000
    // expected, and progress stays at 0.
    EXPECT_EQ(b.remaining(), 19000);
    EXPECT_EQ(b.progress(), 0);
}

TEST_F(PaymentRepositoryTest, OverpaymentLeavesNothingAndProgressAboveOne) {
    pay(u"elv_1"_s, PaymentType::inscription, 30000);
    const StudentBalance b = m_repo.balanceOf(u"elv_1"_s, kYear, {10000, 1000, 0, 0});
    // 30000 is paid against 19000 expected. What remains stops at 0 instead of going negative,
    // while progress is not capped and comes to about 1.58.
    EXPECT_EQ(b.remaining(), 0);
    EXPECT_DOUBLE_EQ(b.progress(), 30000.0 / 19000);
}

// The balances of many pupils come from one read of the year: they must match balanceOf pupil by pupil.
TEST_F(PaymentRepositoryTest, BalancesOfManyMatchBalanceOfEach) {
    // Sixty payments go in one transaction. The pupil is elv_0 to elv_6 by i % 7, and the type is
    // taken from the list of types by the same index. Only some mensualite payments get a month,
    // and every fifth payment belongs to kNextYear, so the year filter is exercised.
    m_db.transaction([&] {
        for (int i = 0; i < 60; ++i) {
            const QString pupil = QStringLiteral("elv_%1").arg(i % 7);
            const auto type = PaymentTypeX::values().at(i % 7);
            const std::optional<qint64> month =
                type == PaymentType::mensualite && i % 3 ? std::optional<qint64>(1 + i % 12) : std::nullopt;
            pay(pupil, type, 1000 + i * 37, month, at(2025, 10 + i % 3, 1 + i % 28), i % 5 == 0 ? kNextYear : kYear);
        }
    });
    // Stored types that name no type (another letter case, an old name) count as "autre" everywhere.
    m_db.customStatement(u"UPDATE payments_table SET type = 'Mensualite' WHERE id = 'pay_2';"_s);
    m_db.customStatement(u"UPDATE payments_table SET type = 'bourse' WHERE id = 'pay_10';"_s);
    // Terms differ by pupil, so a balance put under the wrong pupil would show: elv_8, for
    // example, gets 88 percent off and a service fee of 8000.
    std::map<QString, BalanceTerms> terms;
    for (int p = 0; p < 9; ++p)  // elv_7 and elv_8 have no payment; elv_0 is left out
        if (p != 0) terms[QStringLiteral("elv_%1").arg(p)] = BalanceTerms{20000 + p, 15005 - p, p * 11, p * 1000};

    const auto balances = m_repo.balancesOf(kYear, terms);
    // There is one balance per pupil asked for: elv_7 and elv_8 get one although they paid
    // nothing, and elv_0 gets none although it paid.
    ASSERT_EQ(balances.size(), terms.size());
    for (const auto& [pupil, t] : terms) {
        const StudentBalance one = m_repo.balanceOf(pupil, kYear, t);
        const StudentBalance& many = balances.at(pupil);
        EXPECT_EQ(many.registrationDue, one.registrationDue) << pupil.toStdString();
        EXPECT_EQ(many.monthlyDue, one.monthlyDue);
        EXPECT_EQ(many.registrationPaid, one.registrationPaid);
        EXPECT_EQ(many.monthlyPaid, one.monthlyPaid);
        EXPECT_EQ(many.otherPaid, one.otherPaid);
        EXPECT_EQ(many.paidMonths, one.paidMonths);
        EXPECT_EQ(many.monthlyServicesDue, one.monthlyServicesDue);
        EXPECT_EQ(many.servicesPaid, one.servicesPaid);
    }
    EXPECT_GT(balances.at(u"elv_1"_s).totalPaid(), 0);
    EXPECT_EQ(balances.at(u"elv_8"_s).totalPaid(), 0);
    EXPECT_TRUE(m_repo.balancesOf(kYear, {}).empty());

    // What each pupil paid, read once, then put under each pupil's terms: the same balances again.
    const auto paid = m_repo.paidByStudent(kYear);
    EXPECT_FALSE(paid.contains(u"elv_8"_s)) << "no payment, no entry";
    // paid.value gives an empty record for a pupil with no entry, so withTerms applied to nothing
    // must match balanceOf for a pupil who paid nothing, as checked just below for elv_8.
    for (const auto& [pupil, t] : terms)
        EXPECT_EQ(PaymentRepository::withTerms(paid.value(pupil), t), balances.at(pupil)) << pupil.toStdString();
    EXPECT_EQ(PaymentRepository::withTerms({}, terms.at(u"elv_8"_s)),
              m_repo.balanceOf(u"elv_8"_s, kYear, terms.at(u"elv_8"_s)));
    // A year that no payment carries gives an empty map.
    EXPECT_TRUE(m_repo.paidByStudent(u"pas une année"_s).isEmpty());
}

}  // namespace
}  // namespace tav
