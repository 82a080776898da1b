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

constexpr int kClasses = 40;
constexpr int kPupilsPerClass = 50;
constexpr int kPupils = kClasses * kPupilsPerClass;
constexpr int kSubjectsPerClass = 12;
constexpr int kMarksPerSubjectAndTerm = 6;
constexpr int kPaymentsPerPupil = 9;  // 18,000 payments
constexpr int kSubscriptions = 600;
constexpr int kServices = 12;
const char* const kYear = "2025-2026";
const char* const kLastYear = "2024-2025";
constexpr int kSchoolMonths[] = {10, 11, 12, 1, 2, 3, 4, 5, 6};

QString classId(int c) {
    return QStringLiteral("cls_%1").arg(c, 2, 10, QLatin1Char('0'));
}
QString pupilId(int p) {
    return QStringLiteral("elv_%1").arg(p, 4, 10, QLatin1Char('0'));
}
QString subjectId(int c, int s) {
    return QStringLiteral("sub_%1_%2").arg(c).arg(s);
}
QString serviceId(int v) {
    return QStringLiteral("srv_%1").arg(v);
}

// ---- sqlite3 helpers (generation and floors)

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr), db, sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& text(int i, const QString& v) {
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int i, qint64 v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement& real(int i, double v) {
        sqlite3_bind_double(m_stmt, i, v);
        return *this;
    }
    Statement& null(int i) {
        sqlite3_bind_null(m_stmt, i);
        return *this;
    }
    void run() {
        check(sqlite3_step(m_stmt), m_db, "step");
        sqlite3_reset(m_stmt);
    }
    bool next() {
        const int rc = sqlite3_step(m_stmt);
        check(rc, m_db, "step");
        return rc == SQLITE_ROW;
    }
    QString columnText(int i) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    }
    qint64 columnInteger(int i) const { return sqlite3_column_int64(m_stmt, i); }
    double columnReal(int i) const { return sqlite3_column_double(m_stmt, i); }
    bool columnIsNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// ---- the generated school

void generate(sqlite3* db) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 october = QDateTime(QDate(2025, 10, 1), QTime(8, 0)).toSecsSinceEpoch();
    check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
    {
        Statement cls(
            db,
            "INSERT INTO classes_table (id, name, level, cycle, academic_year, registration_fee, monthly_fee, "
            "created_at, updated_at) VALUES (?, ?, 'CM2', 'primaire', ?, ?, ?, ?, ?);");
        for (int c = 0; c < kClasses; ++c)
            cls.text(1, classId(c))
                .text(2, QStringLiteral("Classe %1").arg(c))
                .text(3, QString::fromLatin1(kYear))
                .integer(4, 25000 + 500 * (c % 7))
                .integer(5, 15005 + 250 * (c % 5))
                .integer(6, now)
                .integer(7, now)
                .run();

        Statement pupil(db,
                        "INSERT INTO students_table (id, matricule, first_name, last_name, gender, class_id, status, "
                        "enrollment_date, academic_year, scholarship_percent, created_at, updated_at) "
                        "VALUES (?, ?, ?, ?, 'M', ?, 'inscrit', ?, ?, ?, ?, ?);");
        for (int p = 0; p < kPupils; ++p) {
            const qint64 scholarship = p % 10 == 0 ? 50 : p % 17 == 0 ? 33 : p % 23 == 0 ? 100 : 0;
            pupil.text(1, pupilId(p))
                .text(2, QStringLiteral("ELV-2025-%1").arg(p + 1, 4, 10, QLatin1Char('0')))
                .text(3, QStringLiteral("Prénom%1").arg(p))
                .text(4, QStringLiteral("Nom%1").arg((p * 7919) % kPupils))
                .text(5, classId(p / kPupilsPerClass))
                .integer(6, october)
                .text(7, QString::fromLatin1(kYear))
                .integer(8, scholarship)
                .integer(9, now)
                .integer(10, now)
                .run();
        }

        Statement subject(db,
                          "INSERT INTO subjects_table (id, name, code, class_id, coefficient, position, created_at) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?);");
        for (int c = 0; c < kClasses; ++c)
            for (int s = 0; s < kSubjectsPerClass; ++s)
                subject.text(1, subjectId(c, s))
                    .text(2, QStringLiteral("Matière %1").arg(s))
                    .text(3, QStringLiteral("M%1").arg(s))
                    .text(4, classId(c))
                    .integer(5, 1 + s % 4)
                    .integer(6, s / 3)  // equal positions: the name decides
                    .integer(7, now)
                    .run();

        Statement mark(
            db,
            "INSERT INTO grades_table (id, student_id, subject_id, term, type, score, out_of, academic_year, "
            "recorded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);");
        int n = 0;
        for (int p = 0; p < kPupils; ++p) {
            const int c = p / kPupilsPerClass;
            for (int term = 1; term <= 3; ++term)
                for (int s = 0; s < kSubjectsPerClass; ++s)
                    for (int k = 0; k < kMarksPerSubjectAndTerm; ++k) {
                        const bool composition = k == kMarksPerSubjectAndTerm - 1;
                        const double outOf = k == 2 ? 40 : 20;
                        mark.text(1, QStringLiteral("grd_%1").arg(++n))
                            .text(2, pupilId(p))
                            .text(3, subjectId(c, s))
                            .integer(4, term)
                            .text(5, composition ? QStringLiteral("composition") : QStringLiteral("devoir"))
                            .real(6, double((p * 7 + s * 3 + k * 5 + term * 11) % int(outOf + 1)))
                            .real(7, outOf)
                            .text(8, QString::fromLatin1(kYear))
                            .integer(9, now)
                            .run();
                    }
        }

        Statement payment(db,
                          "INSERT INTO payments_table (id, student_id, receipt_number, type, amount, month, method, "
                          "paid_at, academic_year, created_at) VALUES (?, ?, ?, ?, ?, ?, 'especes', ?, ?, ?);");
        const char* const others[] = {"cantine", "transport", "examen", "fourniture", "autre"};
        n = 0;
        for (int p = 0; p < kPupils; ++p) {
            for (int j = 0; j < kPaymentsPerPupil; ++j) {
                QString type = QStringLiteral("mensualite");
                std::optional<qint64> month;
                QString year = QString::fromLatin1(kYear);
                qint64 amount = 15000;
                if (j == 0) {
                    type = QStringLiteral("inscription");
                    amount = 25000;
                } else if (j <= 6) {
                    // Some pupils pay the same month twice; a few instalments carry no month.
                    const int slot = (j == 6 && p % 13 == 0) ? j - 2 : j - 1;
                    if (p % 29 != 0 || j != 3) month = kSchoolMonths[(slot + p) % 9];
                } else if (j == 7) {
                    type = QString::fromLatin1(others[p % 5]);
                    amount = 2000 + p % 7 * 500;
                } else if (p % 4 == 0) {
                    year = QString::fromLatin1(kLastYear);  // a payment of another year
                    month = 6;
                } else {
                    type = QString::fromLatin1(others[(p + 2) % 5]);
                    amount = 1500;
                }
                ++n;
                payment.text(1, QStringLiteral("pay_%1").arg(n))
                    .text(2, pupilId(p))
                    .text(3, QStringLiteral("REC-2025-%1").arg(n, 4, 10, QLatin1Char('0')))
                    .text(4, type)
                    .integer(5, amount);
                if (month)
                    payment.integer(6, *month);
                else
                    payment.null(6);
                payment.integer(7, october + qint64(n) * 60).text(8, year).integer(9, now).run();
            }
        }

        Statement service(
            db,
            "INSERT INTO services_table (id, type, name, monthly_fee, capacity, academic_year, is_active, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);");
        const char* const types[] = {"cantine", "transport", "internat"};
        for (int v = 0; v < kServices + 2; ++v)
            service.text(1, serviceId(v))
                .text(2, QString::fromLatin1(types[v % 3]))
                .text(3, QStringLiteral("Service %1").arg(v))
                .integer(4, 5005 + 1000 * v)
                .integer(5, v % 2 ? 60 : 0)
                .text(6, QString::fromLatin1(v < kServices ? kYear : kLastYear))  // two of last year
                .integer(7, v == 3 ? 0 : 1)                                       // one made inactive
                .integer(8, now)
                .integer(9, now)
                .run();

        Statement subscription(db,
                               "INSERT INTO subscriptions_table (id, student_id, service_id, start_date, status, "
                               "discount_percent, created_at) VALUES (?, ?, ?, ?, ?, ?, ?);");
        const char* const statuses[] = {"actif", "actif", "actif", "actif",    "actif",
                                        "actif", "actif", "actif", "suspendu", "termine"};
        const int discounts[] = {0, 0, 0, 10, 25, 50, 100, 33};
        for (int i = 0; i < kSubscriptions; ++i) {
            const int p = (i * 37) % 400;  // some pupils hold two subscriptions
            subscription.text(1, QStringLiteral("sub_%1_%2").arg(i).arg(pupilId(p)))
                .text(2, pupilId(p))
                .text(3, serviceId(i % (kServices + 2)))
                .integer(4, october)
                .text(5, QString::fromLatin1(statuses[i % 10]))
                .integer(6, discounts[i % 8])
                .integer(7, now)
                .run();
        }
    }
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString schoolPath() {
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("school.db"));
        { tav::AppDatabase(p).ensureOpen(); }  // the schema, then a plain connection fills it
        sqlite3* db = nullptr;
        check(sqlite3_open(p.toUtf8().constData(), &db), db, "open");
        generate(db);
        sqlite3_close(db);
        return p;
    }();
    return path;
}

tav::AppDatabase& appDb() {
    static tav::AppDatabase* db = new tav::AppDatabase(schoolPath());
    return *db;
}

sqlite3* rawDb() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        check(sqlite3_open(schoolPath().toUtf8().constData(), &d), d, "open");
        return d;
    }();
    return db;
}

// ---- task 1: the report cards of one class for a term

const int kClassMeasured = 17;
const qint64 kTermMeasured = 2;

std::vector<QString> pupilsOfClass(int c) {
    std::vector<QString> ids;
    for (int p = c * kPupilsPerClass; p < (c + 1) * kPupilsPerClass; ++p) ids.push_back(pupilId(p));
    return ids;
}

std::vector<tav::ReportCard> repositoryCards() {
    tav::GradeRepository grades(appDb());
    static const std::vector<QString> pupils = pupilsOfClass(kClassMeasured);
    return grades.classReportCards(QString::fromLatin1(kYear), classId(kClassMeasured), pupils, kTermMeasured);
}

// One statement gives every line of every card; ranking the cards is a sort of fifty numbers.
std::vector<tav::ReportCard> floorCards() {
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
    q.text(1, QString::fromLatin1(kYear)).integer(2, kTermMeasured).text(3, classId(kClassMeasured));
    std::vector<tav::ReportCard> cards;
    while (q.next()) {
        const QString student = q.columnText(0);
        if (cards.empty() || cards.back().studentId != student)
            cards.push_back(tav::ReportCard{.studentId = student, .term = kTermMeasured});
        cards.back().averages.append(tav::SubjectAverage{
            .subjectName = q.columnText(1), .coefficient = q.columnInteger(2), .average = q.columnReal(3)});
    }
    std::stable_sort(cards.begin(), cards.end(), [](const tav::ReportCard& a, const tav::ReportCard& b) {
        return a.generalAverage() > b.generalAverage();
    });
    double sum = 0;
    for (const auto& c : cards) sum += c.generalAverage();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i].rank = qint64(i + 1);
        cards[i].classSize = qint64(cards.size());
        cards[i].classAverage = sum / double(cards.size());
    }
    return cards;
}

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
        if (!s.classId) continue;
        const auto c = classById.constFind(*s.classId);
        if (c == classById.cend()) continue;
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

std::map<QString, tav::StudentBalance> floorBalances() {
    Statement q(rawDb(), R"(
        WITH paid AS (
            SELECT student_id,
                   SUM(CASE WHEN type = 'inscription' THEN amount ELSE 0 END) AS registration,
                   SUM(CASE WHEN type = 'mensualite' THEN amount ELSE 0 END) AS monthly,
                   SUM(CASE WHEN type IN ('cantine', 'transport') THEN amount ELSE 0 END) AS services,
                   SUM(CASE WHEN type IN ('inscription', 'mensualite', 'cantine', 'transport') THEN 0
                            ELSE amount END) AS other,
                   GROUP_CONCAT(DISTINCT CASE WHEN type = 'mensualite' THEN month END) AS months
            FROM payments_table WHERE academic_year = ?1 GROUP BY student_id),
        fees AS (
            SELECT b.student_id,
                   SUM((v.monthly_fee * (100 - b.discount_percent)
                        + CASE WHEN v.monthly_fee * (100 - b.discount_percent) >= 0 THEN 50 ELSE -50 END) / 100) AS fee
            FROM subscriptions_table b JOIN services_table v ON v.id = b.service_id
            WHERE b.status = 'actif' AND v.academic_year = ?1
            GROUP BY b.student_id)
        SELECT s.id,
               (c.registration_fee * (100 - s.scholarship_percent)
                + CASE WHEN c.registration_fee * (100 - s.scholarship_percent) >= 0 THEN 50 ELSE -50 END) / 100,
               (c.monthly_fee * (100 - s.scholarship_percent)
                + CASE WHEN c.monthly_fee * (100 - s.scholarship_percent) >= 0 THEN 50 ELSE -50 END) / 100,
               IFNULL(p.registration, 0), IFNULL(p.monthly, 0), IFNULL(p.other, 0), p.months,
               IFNULL(f.fee, 0), IFNULL(p.services, 0)
        FROM students_table s
        JOIN classes_table c ON c.id = s.class_id
        LEFT JOIN paid p ON p.student_id = s.id
        LEFT JOIN fees f ON f.student_id = s.id
        WHERE s.academic_year = ?1;)");
    q.text(1, QString::fromLatin1(kYear));
    std::map<QString, tav::StudentBalance> balances;
    while (q.next()) {
        tav::StudentBalance b{.registrationDue = q.columnInteger(1),
                              .monthlyDue = q.columnInteger(2),
                              .registrationPaid = q.columnInteger(3),
                              .monthlyPaid = q.columnInteger(4),
                              .otherPaid = q.columnInteger(5),
                              .monthlyServicesDue = q.columnInteger(7),
                              .servicesPaid = q.columnInteger(8)};
        if (!q.columnIsNull(6))
            for (const QString& m : q.columnText(6).split(QLatin1Char(','))) b.paidMonths.insert(m.toLongLong());
        balances.emplace(q.columnText(0), std::move(b));
    }
    return balances;
}

bool sameBalances(const std::map<QString, tav::StudentBalance>& a, const std::map<QString, tav::StudentBalance>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        const auto &x = i->second, &y = j->second;
        if (i->first != j->first || x.registrationDue != y.registrationDue || x.monthlyDue != y.monthlyDue ||
            x.registrationPaid != y.registrationPaid || x.monthlyPaid != y.monthlyPaid || x.otherPaid != y.otherPaid ||
            x.paidMonths != y.paidMonths || x.monthlyServicesDue != y.monthlyServicesDue ||
            x.servicesPaid != y.servicesPaid)
            return false;
    }
    return true;
}

// ---- benchmarks

void BM_ReportCards_Repository(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(repositoryCards());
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
BENCHMARK(BM_BalancesOneByOne_Repository)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Same results first: a fast wrong answer is no answer.
    const auto cards = repositoryCards();
    const auto balances = repositoryBalances();
    const bool cardsMatch = sameCards(cards, floorCards());
    const bool balancesMatch = sameBalances(balances, floorBalances());
    const bool oneByOneMatch = sameBalances(balances, repositoryBalancesOneByOne());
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
    if (!cardsMatch || !balancesMatch || !oneByOneMatch) return 1;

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
