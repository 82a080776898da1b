// The balance entries on the large generated school (2,000 pupils in 40 classes, 18,000 payments,
// 1,400 guardians): after the payment list is invalidated, as a saved payment does it, reading every
// pupil's balance and every guardian's family balance again, beside the floor (every balance from one
// hand-written SQL statement through sqlite3 in the same run). Before timing, the entries' balances are
// checked against the floor.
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
void BM_Balances_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(floorBalances());
}

BENCHMARK(BM_BalancesAfterAPayment_Entries)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Balances_Floor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Same results first: a fast wrong answer is no answer.
    const auto floor = floorBalances();
    const Reading first = readAll(true);
    const auto [floorDue, floorPaid] = floorFamilies(floor);
    const bool balancesMatch = first.allData && sameBalances(first.balances, floor);
    const bool familiesMatch = first.familiesDue == floorDue && first.familiesPaid == floorPaid;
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
