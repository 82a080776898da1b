/*
 * Tests the fee-balance entries against one small school: what one pupil still owes, what a family
 * owes in total, and the year's balances as a whole or for a page of rows. The fixture seeds two
 * classes and one guardian's two children. payYear writes a full year of registration and monthly
 * fees. Each test then reads the entries through a container opened on the school, invalidating
 * where a write follows the opening. The cases cover overpayments, service subscriptions, a
 * scholarship, pupils without a class or a year, and family totals past qint64.
 */
#include "presentation/providers/balance_providers.h"
#include "presentation/providers/school_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using testing::at;
using testing::kYear;
using testing::School;

// Two siblings in two classes: Awa in CM1 A (25 000 then 15 000 a month), Ibrahima in CM2 B
// (30 000 then 20 000 a month).
class FamilyBalances : public ::testing::Test {
protected:
    void SetUp() override {
        m_school.setYear(kYear);
        m_school.addClass(u"cls_a"_s, u"CM1 A"_s, 15000, 25000);
        m_school.addClass(u"cls_b"_s, u"CM2 B"_s, 20000, 30000);
        m_school.addParent(u"par_1"_s);
        m_school.addPupil(u"elv_awa"_s, u"cls_a"_s, u"par_1"_s, Gender::f);
        // Ibrahima is created without a parent, then par_1 is set as his second parent and saved,
        // so par_1's family totals include him only through that second slot.
        StudentModel ibrahima = m_school.addPupil(u"elv_ibr"_s, u"cls_b"_s);
        ibrahima.parent2Id = u"par_1"_s;  // the guardian as second parent counts too
        m_school.save(ibrahima);
    }
    // Pays a pupil's registration and nine months, less `short` on the last month.
    void payYear(const QString& pupil, qint64 registration, qint64 monthly, qint64 shortBy = 0) {
        // The registration and each month are paid on separate days at 9 o'clock; months 10 to 6
        // are October through June, and only month 6 (i == 8) is reduced by shortBy. Example:
        // payYear(awa, 25000, 15000, 10000) pays 25 000 + 8 x 15 000 + 5 000 = 150 000 of the 160
        // 000 due.
        m_school.pay(pupil, PaymentType::inscription, registration, at(2025, 10, 1, 9));
        const qint64 months[] = {10, 11, 12, 1, 2, 3, 4, 5, 6};
        for (int i = 0; i < 9; ++i)
            m_school.pay(pupil, PaymentType::mensualite, monthly - (i == 8 ? shortBy : 0), at(2025, 10, 2 + i, 9),
                         months[i]);
    }
    // Each call opens a new container, so it sees every payment written so far without any
    // invalidation; value() takes the entry to be data.
    FamilyBalance family() { return m_school.open()->read(familyBalanceProvider(u"par_1"_s)).value(); }

    School m_school;
};

// The family total nets one child's surplus against the other's debt. Awa has paid 150 000 of 160
// 000. Ibrahima has paid 214 000 of 210 000, and his 7 000 exam fee is not counted. Due 370 000
// less paid 364 000 leaves 6 000. Ibrahima's own remaining reads 0, not -4 000.
TEST_F(FamilyBalances, OneSiblingsOverpaymentOffsetsWhatTheOtherOwes) {
    payYear(u"elv_awa"_s, 25000, 15000, 10000);  // owes 10 000
    payYear(u"elv_ibr"_s, 30000, 20000);
    m_school.pay(u"elv_ibr"_s, PaymentType::mensualite, 4000, at(2026, 3, 1), 3);  // 4 000 more than due
    m_school.pay(u"elv_ibr"_s, PaymentType::examen, 7000, at(2026, 3, 2));         // not towards the fees

    auto c = m_school.open();
    EXPECT_EQ(c->read(studentBalanceProvider(u"elv_awa"_s)).value()->remaining(), 10000);
    EXPECT_EQ(c->read(studentBalanceProvider(u"elv_ibr"_s)).value()->remaining(), 0);
    const FamilyBalance f = family();
    EXPECT_EQ(f.totalDue, 160000 + 210000);
    EXPECT_EQ(f.totalDue - f.totalPaid, 6000);
    EXPECT_FALSE(f.isUpToDate());
}

// Services add to what is due. Awa's canteen is at full price, 9 x 10 000 = 90 000. Ibrahima's bus
// is at 50 percent: 7 005 / 2 = 3 502.5, rounded up to 3 503, so 9 x 3 503 = 31 527. Paying 31 526
// leaves the family one franc short, and the later franc brings it up to date.
TEST_F(FamilyBalances, AFamilyThatPaidFeesAndServicesIsUpToDate) {
    m_school.addService(u"srv_cantine"_s, ServiceType::cantine, 10000);
    m_school.addService(u"srv_bus"_s, ServiceType::transport, 7005);
    m_school.subscribe(u"elv_awa"_s, u"srv_cantine"_s);
    m_school.subscribe(u"elv_ibr"_s, u"srv_bus"_s, SubscriptionStatus::actif, 50);  // 3 502.5: 3 503
    payYear(u"elv_awa"_s, 25000, 15000);
    payYear(u"elv_ibr"_s, 30000, 20000);
    m_school.pay(u"elv_awa"_s, PaymentType::cantine, 9 * 10000, at(2025, 10, 1));
    m_school.pay(u"elv_ibr"_s, PaymentType::transport, 9 * 3503 - 1, at(2025, 10, 1));
    EXPECT_FALSE(family().isUpToDate()) << "one franc short";
    m_school.pay(u"elv_ibr"_s, PaymentType::transport, 1, at(2025, 10, 2));
    const FamilyBalance f = family();
    EXPECT_EQ(f.totalDue, 160000 + 90000 + 210000 + 9 * 3503);
    EXPECT_TRUE(f.isUpToDate());
}

// par_1 gains three more children: one with no class, one whose class id was never created, and
// one of last year who has left. Each gives an absent balance, and siblingsProvider counts all
// five children. The family totals stay equal to the 370 000 read before they were added.
TEST_F(FamilyBalances, PupilsWithoutABalanceAddNothing) {
    payYear(u"elv_awa"_s, 25000, 15000);
    const FamilyBalance paidUp = family();
    EXPECT_EQ(paidUp.totalDue, 160000 + 210000);

    m_school.addPupil(u"elv_noclass"_s, std::nullopt, u"par_1"_s);
    m_school.addPupil(u"elv_gone"_s, u"cls_deleted"_s, u"par_1"_s);
    m_school.addPupil(u"elv_left"_s, u"cls_a"_s, u"par_1"_s, Gender::m, testing::kLastYear, StudentStatus::parti);
    auto c = m_school.open();
    for (const QString& pupil : {u"elv_noclass"_s, u"elv_gone"_s, u"elv_left"_s}) {
        SCOPED_TRACE(pupil.toStdString());
        const auto& balance = c->read(studentBalanceProvider(pupil));
        ASSERT_TRUE(balance.isData());
        EXPECT_FALSE(balance.value().has_value()) << "no balance, not a balance of 0";
    }
    EXPECT_EQ(c->read(siblingsProvider(u"par_1"_s)).value().size(), 5u);
    EXPECT_EQ(c->read(familyBalanceProvider(u"par_1"_s)).value(), paidUp);
}

// Awa's registration is qint64 max and Ibrahima pays 1 more, so the family sum cannot fit and the
// entry must be an error whose message names the overflow.
TEST_F(FamilyBalances, ATotalThatCannotFitIsAnErrorNotAWrappedFigure) {
    m_school.pay(u"elv_awa"_s, PaymentType::inscription, std::numeric_limits<qint64>::max(), at(2025, 10, 1, 9));
    m_school.pay(u"elv_ibr"_s, PaymentType::inscription, 1, at(2025, 10, 1, 9));
    auto c = m_school.open();
    const auto& family = c->read(familyBalanceProvider(u"par_1"_s));
    ASSERT_TRUE(family.isError());
    EXPECT_TRUE(family.error()->message().contains(u"integer overflow"_s)) << family.error()->message().toStdString();

    // For these totals the difference overflows: min - 1 wraps to max, and max - (-1) wraps to
    // min. So the expectations pin results that a wrapped subtraction would invert.
    EXPECT_TRUE((FamilyBalance{.totalDue = std::numeric_limits<qint64>::min(), .totalPaid = 1}).isUpToDate());
    EXPECT_FALSE((FamilyBalance{.totalDue = std::numeric_limits<qint64>::max(), .totalPaid = -1}).isUpToDate());
}

// The balances of a page of rows are the year's balances of those pupils, whatever makes them (services,
// a scholarship, another pupil's payments, no class, a class gone, another year), and follow a new payment.
TEST_F(FamilyBalances, APagesBalancesAreTheYearsForItsPupils) {
    m_school.addService(u"srv_cantine"_s, ServiceType::cantine, 10000);
    m_school.subscribe(u"elv_awa"_s, u"srv_cantine"_s, SubscriptionStatus::actif, 50);
    // elv_bourse is in CM2 B with a 30 percent scholarship; the 21 000 registration and the 14 000
    // monthly payment below are 70 percent of the class's 30 000 and 20 000.
    StudentModel bursar = m_school.addPupil(u"elv_bourse"_s, u"cls_b"_s);
    bursar.scholarshipPercent = 30;
    m_school.save(bursar);
    m_school.addPupil(u"elv_noclass"_s, std::nullopt);
    m_school.addPupil(u"elv_gone"_s, u"cls_deleted"_s);
    m_school.addPupil(u"elv_left"_s, u"cls_a"_s, std::nullopt, Gender::m, testing::kLastYear, StudentStatus::parti);
    payYear(u"elv_awa"_s, 25000, 15000, 5000);
    m_school.pay(u"elv_ibr"_s, PaymentType::mensualite, 20000, at(2025, 11, 2), 11);
    m_school.pay(u"elv_bourse"_s, PaymentType::inscription, 21000, at(2025, 10, 1));

    auto c = m_school.open();
    // The page has two pupils with a balance (awa, bourse) and three without. elv_ibr also has a
    // payment but is not on the page, so his balance must not appear.
    const QStringList page{u"elv_awa"_s, u"elv_bourse"_s, u"elv_noclass"_s, u"elv_gone"_s, u"elv_left"_s};
    const QHash<QString, StudentBalance> year = c->read(yearBalancesProvider).value();
    QHash<QString, StudentBalance> expected;
    // Only page ids that yearBalancesProvider holds are copied, so the page entry must match the
    // year entry id for id and leave out ids the year has no balance for.
    for (const QString& id : page)
        if (year.contains(id)) expected.insert(id, year.value(id));
    EXPECT_EQ(expected.size(), 2) << "only the pupils of the year in a class that exists";
    EXPECT_EQ(c->read(balancesOfProvider(page)).value(), expected);
    EXPECT_TRUE(c->read(balancesOfProvider(QStringList())).value().isEmpty());

    m_school.pay(u"elv_bourse"_s, PaymentType::mensualite, 14000, at(2025, 11, 3), 10);
    // Only the payment list is invalidated, yet balancesOf for the same page picks up the new 14
    // 000 month and still equals the year entry's figure for elv_bourse.
    c->invalidate(paymentListProvider);
    const StudentBalance after = c->read(balancesOfProvider(page)).value().value(u"elv_bourse"_s);
    EXPECT_EQ(after.monthlyPaid, 14000);
    EXPECT_EQ(after, c->read(yearBalancesProvider).value().value(u"elv_bourse"_s));
}

// One pupil's running subscriptions with their services. The suspended bus is left out, and so is
// the subscription to a service id that was never created. Last year's boarding service stays
// listed. The canteen at 10 001 and 50 percent nets 5 000.5, rounded up to 5 001. That is the
// whole of monthlyServicesDue, because the old-year service bills nothing this year.
TEST(StudentServices, RunningSubscriptionsWithTheirServices) {
    School school;
    school.setYear(kYear);
    school.addClass(u"cls_a"_s, u"CM1 A"_s, 15000, 25000);
    school.addPupil(u"elv_1"_s, u"cls_a"_s);
    school.addService(u"srv_cantine"_s, ServiceType::cantine, 10001);
    school.addService(u"srv_bus"_s, ServiceType::transport, 8000);
    school.addService(u"srv_old"_s, ServiceType::internat, 50000, testing::kLastYear);
    school.subscribe(u"elv_1"_s, u"srv_cantine"_s, SubscriptionStatus::actif, 50);  // 5 000.5: 5 001
    school.subscribe(u"elv_1"_s, u"srv_bus"_s, SubscriptionStatus::suspendu);
    school.subscribe(u"elv_1"_s, u"srv_deleted"_s);
    school.subscribe(u"elv_1"_s, u"srv_old"_s);  // listed, but billed only in its own year
    auto c = school.open();

    const std::vector<SubscriptionDetail>& details = c->read(studentServicesProvider(u"elv_1"_s)).value();
    ASSERT_EQ(details.size(), 2u) << "neither the suspended one nor the one whose service is gone";
    EXPECT_EQ(details[0].service.id, u"srv_cantine"_s);
    EXPECT_EQ(details[0].netMonthly(), 5001);
    EXPECT_EQ(details[1].service.id, u"srv_old"_s);
    EXPECT_EQ(c->read(studentBalanceProvider(u"elv_1"_s)).value()->monthlyServicesDue, 5001);
}

}  // namespace
}  // namespace tav
