// The balance entries on the large generated school (2,000 pupils in 40 classes, 18,000 payments,
// 1,400 guardians): after the payment list is invalidated, as a saved payment does it, reading every
// pupil's balance and every guardian's family balance again, beside the floor: what a payment changes
// done by hand, the year's payments summed per pupil by one hand-written SQL statement through sqlite3,
// added to the dues held from before the payment (a payment changes no pupil, class or fee), and the
// families' totals summed from them. Before timing, the entries' balances are checked against the floor.
#include "presentation/providers/balance_providers.h"

#include "generated_school.h"
#include "ratio_reporter.h"
#include "school_container.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

using namespace tav;
using namespace tav::bench;

state::Container& container() {
    return schoolContainer();
}

// Reads every balance and family balance; counts the balances and sums the families' dues.
struct Reading {
    std::map<QString, StudentBalance> balances;
    qint64 familiesDue = 0;
    qint64 familiesPaid = 0;
    bool allData = true;
};

// The pupils' and guardians' ids, as the payments screen holds them.
const QStringList& idsOf(QString (*id)(int), int count) {
    static std::map<QString (*)(int), QStringList> made;
    QStringList& ids = made[id];
    if (ids.isEmpty())
        for (int i = 0; i < count; ++i) ids.append(id(i));
    return ids;
}

Reading readAll(bool keep) {
    state::Container& c = container();
    Reading r;
    for (const QString& pupil : idsOf(pupilId, kPupils)) {
        const auto& value = c.read(studentBalanceProvider(pupil));
        r.allData = r.allData && value.isData();
        if (keep && value.isData() && value.value()) r.balances.emplace(pupil, *value.value());
    }
    for (const QString& guardian : idsOf(parentId, kFamilies)) {
        const auto& value = c.read(familyBalanceProvider(guardian));
        r.allData = r.allData && value.isData();
        if (value.isData()) {
            r.familiesDue += value.value().totalDue;
            r.familiesPaid += value.value().totalPaid;
        }
    }
    return r;
}

// The families' totals from the floor's balances and the guardians of each pupil.
std::pair<qint64, qint64> floorFamilies(const std::map<QString, StudentBalance>& balances) {
    Statement q(rawDb(), "SELECT id, parent_id, parent2_id FROM students_table;");
    qint64 due = 0, paid = 0;
    while (q.next()) {
        const auto b = balances.find(q.columnText(0));
        if (b == balances.end()) continue;
        // A pupil counts once in each of its guardians' families (once when both are the same).
        const bool second = !q.columnIsNull(2) && (q.columnIsNull(1) || q.columnText(1) != q.columnText(2));
        const int guardians = (q.columnIsNull(1) ? 0 : 1) + (second ? 1 : 0);
        due += guardians * b->second.totalExpected();
        paid += guardians * (b->second.registrationPaid + b->second.monthlyPaid + b->second.servicesPaid);
    }
    return {due, paid};
}

void BM_BalancesAfterAPayment_Entries(benchmark::State& state) {
    readAll(false);  // every entry created once, as the payments screen has them
    for (auto _ : state) {
        container().invalidate(paymentListProvider);
        benchmark::DoNotOptimize(readAll(false));
    }
}
// What the floor holds from before the payment: every pupil's dues, and how many of the families each
// pupil counts in.
struct Held {
    std::map<QString, StudentBalance> dues;
    std::map<QString, int> guardians;
};

const Held& held() {
    static const Held h = [] {
        Held made;
        for (auto& [id, balance] : floorBalances())
            made.dues.emplace(id, StudentBalance{.registrationDue = balance.registrationDue,
                                                 .monthlyDue = balance.monthlyDue,
                                                 .monthlyServicesDue = balance.monthlyServicesDue});
        Statement q(rawDb(), "SELECT id, parent_id, parent2_id FROM students_table;");
        while (q.next()) {
            // A pupil counts once in each of its guardians' families (once when both are the same).
            const bool second = !q.columnIsNull(2) && (q.columnIsNull(1) || q.columnText(1) != q.columnText(2));
            made.guardians[q.columnText(0)] = (q.columnIsNull(1) ? 0 : 1) + (second ? 1 : 0);
        }
        return made;
    }();
    return h;
}

// The balances after a payment: the payments summed again, the dues as they were.
struct AfterAPayment {
    std::map<QString, StudentBalance> balances;
    qint64 familiesDue = 0;
    qint64 familiesPaid = 0;
};

AfterAPayment floorAfterAPayment() {
    const Held& h = held();
    AfterAPayment after;
    after.balances = h.dues;
    Statement q(rawDb(), R"(
        SELECT student_id,
               SUM(CASE WHEN type = 'inscription' THEN amount ELSE 0 END),
               SUM(CASE WHEN type = 'mensualite' THEN amount ELSE 0 END),
               SUM(CASE WHEN type IN ('cantine', 'transport') THEN amount ELSE 0 END),
               SUM(CASE WHEN type IN ('inscription', 'mensualite', 'cantine', 'transport') THEN 0 ELSE amount END),
               GROUP_CONCAT(DISTINCT CASE WHEN type = 'mensualite' THEN month END)
        FROM payments_table WHERE academic_year = ?1 GROUP BY student_id;)");
    q.text(1, QString::fromLatin1(kYear));
    while (q.next()) {
        const auto b = after.balances.find(q.columnText(0));
        if (b == after.balances.end()) continue;
        b->second.registrationPaid = q.columnInteger(1);
        b->second.monthlyPaid = q.columnInteger(2);
        b->second.servicesPaid = q.columnInteger(3);
        b->second.otherPaid = q.columnInteger(4);
        if (!q.columnIsNull(5))
            for (const QString& m : q.columnText(5).split(QLatin1Char(',')))
                b->second.paidMonths.insert(m.toLongLong());
    }
    for (const auto& [id, b] : after.balances) {
        const int guardians = h.guardians.at(id);
        after.familiesDue += guardians * b.totalExpected();
        after.familiesPaid += guardians * (b.registrationPaid + b.monthlyPaid + b.servicesPaid);
    }
    return after;
}

void BM_Balances_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(floorAfterAPayment());
}

BENCHMARK(BM_BalancesAfterAPayment_Entries)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(BM_Balances_Floor)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tav::bench::initializeTakingTurns(argc, argv);

    // Same results first: a fast wrong answer is no answer.
    const auto floor = floorBalances();
    const AfterAPayment after = floorAfterAPayment();
    const Reading first = readAll(true);
    const auto [floorDue, floorPaid] = floorFamilies(floor);
    const bool balancesMatch =
        first.allData && sameBalances(first.balances, floor) && sameBalances(after.balances, floor);
    const bool familiesMatch = first.familiesDue == floorDue && first.familiesPaid == floorPaid &&
                               after.familiesDue == floorDue && after.familiesPaid == floorPaid;
    std::printf("Measured: %zu balances, %d family balances\n", first.balances.size(), kFamilies);
    std::printf("Results equal to the floor: balances %s, family totals %s\n", balancesMatch ? "yes" : "NO",
                familiesMatch ? "yes" : "NO");
    if (!balancesMatch || !familiesMatch) return 1;

    tav::bench::RatioReporter reporter({
        {"Balances and family balances after a payment: state entries", "BM_BalancesAfterAPayment_Entries",
         "BM_Balances_Floor", "(target <= 1.5x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
