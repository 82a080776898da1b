// The repositories on a large generated school (2,000 pupils in 40 classes, 12 subjects per class,
// 6 marks per subject and term, 18,000 payments, 600 subscriptions), each task beside its floor: the
// same result from one hand-written SQL statement through sqlite3 in the same run.
//  - report cards of one 50-pupil class for a term, with ranks;
//  - the balances of all 2,000 pupils of the year.
// Before timing, each repository result is checked against its floor.
#include "data/repositories/class_repository.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/service_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"

#include "generated_school.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

using namespace tav::bench;

// The database is made on first use and never deleted, so the checks in main and every benchmark
// share one open school for the whole run.
tav::AppDatabase& appDb() {
    static tav::AppDatabase* db = new tav::AppDatabase(schoolPath());
    return *db;
}

// ---- task 1: the report cards of one class for a term

const int kClassMeasured = 17;
const qint64 kTermMeasured = 2;

// The ids come from the index range alone, not from the database: at 50 pupils per class, class 17
// gives pupils 850 to 899.
std::vector<QString> pupilsOfClass(int c) {
    std::vector<QString> ids;
    for (int p = c * kPupilsPerClass; p < (c + 1) * kPupilsPerClass; ++p) ids.push_back(pupilId(p));
    return ids;
}

std::vector<tav::ReportCard> repositoryCards() {
    tav::GradeRepository grades(appDb());
    // Built once, on the first call, and reused, so the timed loop pays for the repository call
    // only.
    static const std::vector<QString> pupils = pupilsOfClass(kClassMeasured);
    return grades.classReportCards(QString::fromLatin1(kYear), classId(kClassMeasured), pupils, kTermMeasured);
}

// One statement gives every line of every card; ranking the cards is a sort of fifty numbers.
std::vector<tav::ReportCard> floorCards() {
    // Each mark is put on 20 (0 when out_of is 0), compositions weigh 2 and other marks 1, and a
    // subject's line is the weighted mean: a devoir of 12/20 and a composition of 15/20 give (12 +
    // 2 × 15) / 3 = 14. Both subjects and pupils are limited to the class, and the rows come
    // grouped by pupil, in subject position then name order.
    Statement q(rawDb(), R"(
        WITH lines AS (
            SELECT student_id, subject_id,
                   SUM(w * v) / SUM(w) AS average
            FROM (SELECT student_id, subject_id,
                         CASE WHEN type = 'composition' THEN 2.0 ELSE 1.0 END AS w,
                         CASE WHEN out_of = 0 THEN 0.0 ELSE score / out_of * 20 END AS v
                  FROM grades_table
                  WHERE academic_year = ?1 AND term = ?2
                    AND subject_id IN (SELECT id FROM subjects_table WHERE class_id = ?3)
                    AND student_id IN (SELECT id FROM students_table WHERE class_id = ?3))
            GROUP BY student_id, subject_id)
        SELECT l.student_id, s.name, s.coefficient, l.average
        FROM lines l JOIN subjects_table s ON s.id = l.subject_id
        ORDER BY l.student_id, s.position, s.name;)");
    // ?3 is bound once and used in both subqueries.
    q.text(1, QString::fromLatin1(kYear)).integer(2, kTermMeasured).text(3, classId(kClassMeasured));
    std::vector<tav::ReportCard> cards;
    while (q.next()) {
        const QString student = q.columnText(0);
        // A new card starts whenever the pupil id changes, which works only because the statement
        // orders rows by student_id. A pupil with no mark in the term yields no row and so no
        // card.
        if (cards.empty() || cards.back().studentId != student)
            cards.push_back(tav::ReportCard{.studentId = student, .term = kTermMeasured});
        cards.back().averages.append(tav::SubjectAverage{
            .subjectName = q.columnText(1), .coefficient = q.columnInteger(2), .average = q.columnReal(3)});
    }
    // stable_sort keeps pupils with equal general averages in id order, so ties still get distinct
    // ranks, in the same order on every run.
    std::stable_sort(cards.begin(), cards.end(), [](const tav::ReportCard& a, const tav::ReportCard& b) {
        return a.generalAverage() > b.generalAverage();
    });
    // The class average is the mean of the cards' general averages, and the class size is the
    // number of cards. With no cards the loop below never runs, so no division by zero takes
    // place.
    double sum = 0;
    for (const auto& c : cards) sum += c.generalAverage();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i].rank = qint64(i + 1);
        cards[i].classSize = qint64(cards.size());
        cards[i].classAverage = sum / double(cards.size());
    }
    return cards;
}

// Cards are compared position by position, so both sides must rank in the same order. Doubles are
// equal within 1e-9; names and coefficients must match exactly.
bool sameCards(const std::vector<tav::ReportCard>& a, const std::vector<tav::ReportCard>& b) {
    if (a.size() != b.size()) return false;
    auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].rank != b[i].rank || a[i].classSize != b[i].classSize) return false;
        if (!close(a[i].generalAverage(), b[i].generalAverage()) || !close(*a[i].classAverage, *b[i].classAverage))
            return false;
        if (a[i].averages.size() != b[i].averages.size()) return false;
        for (qsizetype k = 0; k < a[i].averages.size(); ++k)
            if (a[i].averages[k].subjectName != b[i].averages[k].subjectName ||
                a[i].averages[k].coefficient != b[i].averages[k].coefficient ||
                !close(a[i].averages[k].average, b[i].averages[k].average))
                return false;
    }
    return true;
}

// ---- task 2: the balances of every pupil of the year

// As the application gathers them: the year's pupils, the classes, every pupil's service fee, then
// the balances of the pupils whose class exists.
std::map<QString, tav::StudentBalance> repositoryBalances() {
    // Reads are batched: the classes once into a hash, every pupil's service fee in one call, then
    // one balancesOf call for all the gathered terms.
    const QString year = QString::fromLatin1(kYear);
    tav::StudentRepository students(appDb());
    tav::ClassRepository classes(appDb());
    tav::ServiceRepository services(appDb());
    tav::PaymentRepository payments(appDb());

    QHash<QString, tav::ClassModel> classById;
    for (auto& c : classes.getAll(std::nullopt)) classById.insert(c.id, c);
    const auto fees = services.monthlyServiceFees(year);
    std::map<QString, tav::BalanceTerms> terms;
    for (const auto& s : students.getAll(year)) {
        // A pupil without a class, or whose class is not found, gets no terms and so no balance.
        // The one-by-one path skips the same pupils, which keeps the two maps comparable.
        if (!s.classId) continue;
        const auto c = classById.constFind(*s.classId);
        if (c == classById.cend()) continue;
        // A pupil with no entry in the fees map is charged a service fee of 0.
        const auto fee = fees.find(s.id);
        terms.emplace(s.id, tav::BalanceTerms{.registrationFee = c->registrationFee,
                                              .monthlyFee = c->monthlyFee,
                                              .scholarshipPercent = s.scholarshipPercent,
                                              .monthlyServiceFee = fee == fees.end() ? 0 : fee->second});
    }
    return payments.balancesOf(year, terms);
}

// The same pupil by pupil, as one pupil's balance entry does it.
std::map<QString, tav::StudentBalance> repositoryBalancesOneByOne() {
    // Each pupil costs its own class read, service fee read and balanceOf call, so the work grows
    // with the number of pupils instead of staying at a few statements.
    const QString year = QString::fromLatin1(kYear);
    tav::StudentRepository students(appDb());
    tav::ClassRepository classes(appDb());
    tav::ServiceRepository services(appDb());
    tav::PaymentRepository payments(appDb());
    std::map<QString, tav::StudentBalance> balances;
    for (const auto& s : students.getAll(year)) {
        if (!s.classId) continue;
        const auto c = classes.getById(*s.classId);
        if (!c) continue;
        balances.emplace(s.id, payments.balanceOf(s.id, year,
                                                  {.registrationFee = c->registrationFee,
                                                   .monthlyFee = c->monthlyFee,
                                                   .scholarshipPercent = s.scholarshipPercent,
                                                   .monthlyServiceFee = services.monthlyServiceFee(year, s.id)}));
    }
    return balances;
}

// ---- benchmarks

void BM_ReportCards_Repository(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(repositoryCards());
    // The counter comes from one extra call after the timed loop, so it is not timed.
    state.counters["cards"] = double(repositoryCards().size());
}
void BM_ReportCards_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(floorCards());
}
void BM_Balances_Repository(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(repositoryBalances());
    state.counters["pupils"] = double(repositoryBalances().size());
}
void BM_Balances_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(floorBalances());
}
void BM_BalancesOneByOne_Repository(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(repositoryBalancesOneByOne());
}

BENCHMARK(BM_ReportCards_Repository)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCards_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balances_Repository)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balances_Floor)->Unit(benchmark::kMillisecond);
// Fixed at two iterations, since each one makes separate reads for every pupil.
BENCHMARK(BM_BalancesOneByOne_Repository)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Same results first: a fast wrong answer is no answer.
    const auto cards = repositoryCards();
    // All results are checked before any timing. The one-by-one map is compared with the batched
    // one, not with the floor; when the batched map matches the floor, the three agree.
    const auto balances = repositoryBalances();
    const bool cardsMatch = sameCards(cards, floorCards());
    const bool balancesMatch = sameBalances(balances, floorBalances());
    const bool oneByOneMatch = sameBalances(balances, repositoryBalancesOneByOne());
    // The table name is pasted into the SQL text. A statement that gives no row counts as 0.
    auto count = [](const char* table) {
        Statement q(rawDb(), (std::string("SELECT COUNT(*) FROM ") + table + ";").c_str());
        return q.next() ? q.columnInteger(0) : 0;
    };
    std::printf("School: %lld pupils in %lld classes, %lld subjects, %lld marks, %lld payments, %lld subscriptions\n",
                count("students_table"), count("classes_table"), count("subjects_table"), count("grades_table"),
                count("payments_table"), count("subscriptions_table"));
    std::printf("Measured: %zu ranked cards of one class and term, %zu balances\n", cards.size(), balances.size());
    std::printf("Results equal to the floor: report cards %s, balances %s, one by one %s\n", cardsMatch ? "yes" : "NO",
                balancesMatch ? "yes" : "NO", oneByOneMatch ? "yes" : "NO");
    // The process exits with 1, without timing anything, when any result differs from its floor.
    if (!cardsMatch || !balancesMatch || !oneByOneMatch) return 1;

    // Each row sets a benchmark beside the one it is compared to. The last row reuses the balance
    // floor, so the one-by-one path is measured against the same single statement.
    tav::bench::RatioReporter reporter({
        {"Report cards of a class: repository", "BM_ReportCards_Repository", "BM_ReportCards_Floor", "(target <= 3x)"},
        {"Balances of every pupil: repository", "BM_Balances_Repository", "BM_Balances_Floor", "(target <= 3x)"},
        {"Balances one pupil at a time", "BM_BalancesOneByOne_Repository", "BM_Balances_Floor",
         "(for comparison: one query per pupil)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
