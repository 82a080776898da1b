#pragma once

// The large generated school that the benchmarks measure against (2,000 pupils in 40 classes, 12 subjects
// per class, 6 marks per subject and term, 18,000 payments, 600 subscriptions, 1,400 guardians), and the
// hand-written SQL that gives its balances: the floor the application's ways of computing them are held to.
#include "data/models/payment_model.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace tav::bench {

inline constexpr int kClasses = 40;
inline constexpr int kPupilsPerClass = 50;
inline constexpr int kPupils = kClasses * kPupilsPerClass;
inline constexpr int kSubjectsPerClass = 12;
inline constexpr int kMarksPerSubjectAndTerm = 6;
inline constexpr int kPaymentsPerPupil = 9;  // 18,000 payments
inline constexpr int kSubscriptions = 600;
inline constexpr int kServices = 12;
inline constexpr int kFamilies = 1400;  // 600 guardians of two pupils, 800 of one
inline const char* const kYear = "2025-2026";
inline const char* const kLastYear = "2024-2025";
inline constexpr int kSchoolMonths[] = {10, 11, 12, 1, 2, 3, 4, 5, 6};

inline QString classId(int c) {
    return QStringLiteral("cls_%1").arg(c, 2, 10, QLatin1Char('0'));
}
inline QString pupilId(int p) {
    return QStringLiteral("elv_%1").arg(p, 4, 10, QLatin1Char('0'));
}
inline QString subjectId(int c, int s) {
    return QStringLiteral("sub_%1_%2").arg(c).arg(s);
}
inline QString serviceId(int v) {
    return QStringLiteral("srv_%1").arg(v);
}
inline QString parentId(int f) {
    return QStringLiteral("par_%1").arg(f, 4, 10, QLatin1Char('0'));
}

// ---- sqlite3 helpers (generation and floors)

inline void check(int rc, sqlite3* db, const char* what) {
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

// The school's file, generated at first use in a temporary folder.
QString schoolPath();
// A plain sqlite3 connection to it, for the floors.
sqlite3* rawDb();

// Every pupil's balance of kYear from one hand-written statement.
std::map<QString, tav::StudentBalance> floorBalances();
bool sameBalances(const std::map<QString, tav::StudentBalance>& a, const std::map<QString, tav::StudentBalance>& b);

}  // namespace tav::bench
