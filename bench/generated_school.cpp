/*
 * Builds the benchmark school once per process in a temporary folder, and gives the floor that the
 * application's balances are compared against. schoolPath lets AppDatabase lay out the schema,
 * then fills the file through a plain sqlite3 connection with generate. generate inserts classes,
 * guardians, pupils, subjects, marks, payments, services and subscriptions in one transaction,
 * deriving every value from loop indices by modular arithmetic, so each run writes the same rows
 * apart from the creation times. rawDb opens a second connection on that file. floorBalances runs
 * one SQL statement over it to give each current-year pupil's dues and payments, and sameBalances
 * compares two such maps field by field.
 */
#include "generated_school.h"

#include "database/app_database.h"

#include <QTemporaryDir>

namespace tav::bench {

namespace {

// ---- the generated school

void generate(sqlite3* db) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A fixed moment rather than now, so that enrollment dates, subscription starts and payment
    // times come out the same on every run in the same time zone.
    const qint64 october = QDateTime(QDate(2025, 10, 1), QTime(8, 0)).toSecsSinceEpoch();
    // All inserts share one transaction; in autocommit mode SQLite would commit each of the
    // several hundred thousand rows on its own.
    check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
    {
        Statement cls(
            db,
            "INSERT INTO classes_table (id, name, level, cycle, academic_year, registration_fee, monthly_fee, "
            "created_at, updated_at) VALUES (?, ?, 'CM2', 'primaire', ?, ?, ?, ?, ?);");
        // Fees are chosen so that percentages leave fractions. For example, a monthly fee of 15005
        // at a 50% scholarship is 7502.5, which the floor's SQL rounds to 7503.
        for (int c = 0; c < kClasses; ++c)
            cls.text(1, classId(c))
                .text(2, QStringLiteral("Classe %1").arg(c))
                .text(3, QString::fromLatin1(kYear))
                .integer(4, 25000 + 500 * (c % 7))
                .integer(5, 15005 + 250 * (c % 5))
                .integer(6, now)
                .integer(7, now)
                .run();

        Statement parent(db,
                         "INSERT INTO parents_table (id, first_name, last_name, phone, created_at, updated_at) "
                         "VALUES (?, ?, ?, ?, ?, ?);");
        // One row per family, par_0000 to par_1399; pupils point here through parentId(p %
        // kFamilies).
        for (int f = 0; f < kFamilies; ++f)
            parent.text(1, parentId(f))
                .text(2, QStringLiteral("Aïssatou"))
                .text(3, QStringLiteral("Famille%1").arg(f))
                .text(4, QStringLiteral("77 %1").arg(f))
                .integer(5, now)
                .integer(6, now)
                .run();

        // Pupils p and p + kFamilies are siblings (most in two classes); some have a second guardian.
        Statement pupil(db,
                        "INSERT INTO students_table (id, matricule, first_name, last_name, gender, class_id, status, "
                        "enrollment_date, academic_year, scholarship_percent, created_at, updated_at, parent_id, "
                        "parent2_id) VALUES (?, ?, ?, ?, 'M', ?, 'inscrit', ?, ?, ?, ?, ?, ?, ?);");
        // Because kFamilies is a multiple of kPupilsPerClass, pupil p + 1400 always sits 28
        // classes after pupil p.
        for (int p = 0; p < kPupils; ++p) {
            // The tests run in order, so a pupil divisible by several moduli takes the first
            // match. Pupil 170 gets 50 rather than 33, pupil 34 gets 33, and pupil 46 gets 100.
            const qint64 scholarship = p % 10 == 0 ? 50 : p % 17 == 0 ? 33 : p % 23 == 0 ? 100 : 0;
            // 7919 shares no factor with 2000, so the last names are a permutation: each of Nom0
            // to Nom1999 appears once, out of id order. For example, pupil 1 is Nom1919.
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
                .text(11, parentId(p % kFamilies));
            // Every eleventh pupil gets a second guardian from half its index; for example, pupil
            // 22 has par_0022 and par_0011.
            if (p % 11 == 0)
                pupil.text(12, parentId((p / 2) % kFamilies));
            else
                pupil.null(12);
            // sqlite3_reset keeps the bindings, so column 12 must be bound to NULL explicitly;
            // otherwise the last second guardian would carry over to the next pupil.
            pupil.run();
        }

        Statement subject(db,
                          "INSERT INTO subjects_table (id, name, code, class_id, coefficient, position, created_at) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?);");
        // Each class gets 12 subjects. sub_<class>_<subject> is unique across classes, and
        // coefficients cycle from 1 to 4.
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

        // There are 2,000 pupils × 3 terms × 12 subjects × 6 marks, which is 432,000 rows.
        Statement mark(
            db,
            "INSERT INTO grades_table (id, student_id, subject_id, term, type, score, out_of, academic_year, "
            "recorded_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);");
        // This counter runs across all pupils, so grade ids grd_1 onward never repeat.
        int n = 0;
        for (int p = 0; p < kPupils; ++p) {
            const int c = p / kPupilsPerClass;
            for (int term = 1; term <= 3; ++term)
                for (int s = 0; s < kSubjectsPerClass; ++s)
                    for (int k = 0; k < kMarksPerSubjectAndTerm; ++k) {
                        // Of each subject's six marks in a term, the last is the composition and
                        // the first five are devoirs.
                        const bool composition = k == kMarksPerSubjectAndTerm - 1;
                        // The third mark is out of 40 and the rest are out of 20. The score is
                        // taken modulo outOf + 1, so it always lies in the range from 0 to outOf.
                        // For example, pupil 0, subject 0, term 1, k = 2 gives 21 % 41 = 21 out of
                        // 40.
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
        // Indexed by p % 5 and (p + 2) % 5, so the array must keep exactly five types.
        const char* const others[] = {"cantine", "transport", "examen", "fourniture", "autre"};
        // Receipt and payment ids are numbered across all pupils, from 1 to 18,000.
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
                    // % and * bind left to right, so the amount is 2000 plus 500 × (p % 7), from
                    // 2000 to 5000.
                    amount = 2000 + p % 7 * 500;
                } else if (p % 4 == 0) {
                    // The type stays mensualite at 15000; the floor's filter on kYear leaves this
                    // payment out entirely.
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
                // As with pupils, the month is bound to NULL explicitly, so that the reused
                // statement does not keep the previous payment's month.
                if (month)
                    payment.integer(6, *month);
                else
                    payment.null(6);
                // Each payment is timed one minute after the previous one, so ordering by paid_at
                // follows insertion order with no ties.
                payment.integer(7, october + qint64(n) * 60).text(8, year).integer(9, now).run();
            }
        }

        Statement service(
            db,
            "INSERT INTO services_table (id, type, name, monthly_fee, capacity, academic_year, is_active, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);");
        const char* const types[] = {"cantine", "transport", "internat"};
        // There are 14 services: srv_0 to srv_11 of kYear and srv_12 and srv_13 of kLastYear.
        // Types cycle through the three kinds; odd services have a capacity of 60 and even ones 0.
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
        // Indexed by i % 8, so the array must keep exactly eight discounts.
        const int discounts[] = {0, 0, 0, 10, 25, 50, 100, 33};
        for (int i = 0; i < kSubscriptions; ++i) {
            // 37 shares no factor with 400, so i from 0 to 399 reaches each of pupils 0 to 399
            // once. i from 400 to 599 repeats the pupils of i from 0 to 199, each with service (i
            // + 8) % 14, which is a different service.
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

// Created on first call and kept for the whole process; QTemporaryDir removes the folder when it
// is destroyed at exit.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

QString schoolPath() {
    // The lambda runs once, at the first call, so the school is generated a single time however
    // many benchmarks ask for it.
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

sqlite3* rawDb() {
    // A single connection is opened on first use and never closed; every caller shares it. Calling
    // schoolPath first guarantees that the file has been generated.
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        check(sqlite3_open(schoolPath().toUtf8().constData(), &d), d, "open");
        return d;
    }();
    return db;
}

std::map<QString, tav::StudentBalance> floorBalances() {
    // Rounding is half away from zero through integer division: adding 50 before dividing by 100
    // turns 25000 at a 33% scholarship into (1675000 + 50) / 100 = 16750, and a 5005 service at a
    // 25% discount into (375375 + 50) / 100 = 3754. GROUP_CONCAT skips the NULLs that non-monthly
    // or monthless payments give, and DISTINCT drops months paid twice. The fees count only actif
    // subscriptions to services of the current year.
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
    // The one binding serves every ?1, in both CTEs and the final WHERE.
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
        // A pupil with no monthly payment gets NULL months and keeps an empty set. Pupil 0 reads
        // "10,11,1,2", giving the months 1, 2, 10 and 11.
        if (!q.columnIsNull(6))
            for (const QString& m : q.columnText(6).split(QLatin1Char(','))) b.paidMonths.insert(m.toLongLong());
        // Keyed by pupil id, so the map is ordered by id.
        balances.emplace(q.columnText(0), std::move(b));
    }
    return balances;
}

bool sameBalances(const std::map<QString, tav::StudentBalance>& a, const std::map<QString, tav::StudentBalance>& b) {
    // Both maps are sorted by key, so equal sizes let the two iterators walk in step, and j never
    // passes b's end.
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

}  // namespace tav::bench
