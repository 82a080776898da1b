#include "data/repositories/payment_repository.h"

#include "data/models/money.h"
#include "data/models/percent_discount.h"
#include "data/repositories/aggregate_select.h"
#include "data/repositories/row_conversions.h"
#include "database/app_database.h"

namespace tav {

namespace {

PaymentModel mapPayment(const PaymentsTableData& row) {
    return PaymentModel{.id = row.id,
                        .studentId = row.studentId,
                        .receiptNumber = row.receiptNumber,
                        .type = PaymentTypeX::fromValue(row.type),
                        .amount = row.amount,
                        .month = row.month,
                        .method = PaymentMethodX::fromValue(row.method),
                        .reference = row.reference,
                        .paidAt = toDateTime(row.paidAt),
                        .academicYear = row.academicYear,
                        .receivedBy = row.receivedBy,
                        .notes = row.notes,
                        .createdAt = toDateTime(row.createdAt)};
}

std::vector<PaymentModel> mapPayments(const std::vector<PaymentsTableData>& rows) {
    return mapRows(rows, mapPayment);
}

// The dues of a balance before any payment: the class's fees after the scholarship, the service fee as given.
StudentBalance openingBalance(const BalanceTerms& terms) {
    return PaymentRepository::withTerms(StudentBalance{}, terms);
}

// Counts one payment where its type belongs in the balance.
void addPayment(StudentBalance& balance, const PaymentsTableData& row) {
    switch (PaymentTypeX::fromValue(row.type)) {
        case PaymentType::inscription:
            addTo(balance.registrationPaid, row.amount);
            break;
        case PaymentType::mensualite:
            addTo(balance.monthlyPaid, row.amount);
            if (row.month) balance.paidMonths.insert(*row.month);
            break;
        case PaymentType::cantine:
        case PaymentType::transport:
            addTo(balance.servicesPaid, row.amount);
            break;
        case PaymentType::fourniture:
        case PaymentType::examen:
        case PaymentType::autre:
            addTo(balance.otherPaid, row.amount);
            break;
    }
}

// The sequence at the end of a receipt number: plain decimal digits only, and small enough that one
// more still fits; anything else is no sequence.
std::optional<qint64> receiptSequence(const QString& receiptNumber) {
    const QString piece = receiptNumber.section(QLatin1Char('-'), -1);
    if (piece.isEmpty() || piece.size() > 18) return std::nullopt;
    for (const QChar c : piece) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    return piece.toLongLong();
}

}  // namespace

std::vector<PaymentModel> PaymentRepository::getAll(const QString& academicYear) {
    const auto& t = m_db.paymentsTable();
    return mapPayments(m_db.select(t).where(t.academicYear == academicYear).orderBy({t.paidAt.desc()}).get());
}

std::vector<PaymentModel> PaymentRepository::getByStudent(const QString& studentId,
                                                          const std::optional<QString>& academicYear) {
    const auto& t = m_db.paymentsTable();
    auto select = m_db.select(t).where(t.studentId == studentId);
    if (academicYear) select.where(t.academicYear == *academicYear);
    return mapPayments(select.orderBy({t.paidAt.desc()}).get());
}

void PaymentRepository::save(const PaymentModel& p) {
    m_db.insertOrUpdate(m_db.paymentsTable(), PaymentsTableCompanion{.id = p.id,
                                                                     .studentId = p.studentId,
                                                                     .receiptNumber = p.receiptNumber,
                                                                     .type = PaymentTypeX::value(p.type),
                                                                     .amount = p.amount,
                                                                     .month = p.month,
                                                                     .method = PaymentMethodX::value(p.method),
                                                                     .reference = p.reference,
                                                                     .paidAt = sql::DateTime(p.paidAt),
                                                                     .academicYear = p.academicYear,
                                                                     .receivedBy = p.receivedBy,
                                                                     .notes = p.notes,
                                                                     .createdAt = sql::DateTime(p.createdAt)});
}

QString PaymentRepository::saveWithNextReceipt(const PaymentModel& payment) {
    PaymentModel numbered = payment;
    m_db.transaction([&] {
        numbered.receiptNumber = nextReceiptNumber(payment.academicYear);
        save(numbered);
    });
    return numbered.receiptNumber;
}

std::vector<PaymentModel> PaymentRepository::latest(const QString& academicYear, int count) {
    const auto& t = m_db.paymentsTable();
    return mapPayments(
        m_db.select(t).where(t.academicYear == academicYear).orderBy({t.paidAt.desc()}).limit(count).get());
}

qint64 PaymentRepository::totalCollected(const QString& academicYear, const std::optional<QDateTime>& from,
                                         const std::optional<QDateTime>& to) {
    const auto& t = m_db.paymentsTable();
    sql::Expr where = t.academicYear == academicYear;
    if (from) where = where && t.paidAt >= sql::DateTime(*from);
    if (to) where = where && t.paidAt <= sql::DateTime(*to);
    // SQLite's SUM stops with an error on a total beyond 64 bits, as addMoney does.
    qint64 total = 0;
    aggregateEach(m_db, t, QStringLiteral("SUM(%1)").arg(t.amount.qualifiedName()), where, {},
                  [&](const sql::SqlValue* v) { total = aggregateInteger(v[0], t, t.amount.def()); });
    return total;
}

std::vector<qint64> PaymentRepository::totalsCollected(const QString& academicYear,
                                                       const std::vector<std::pair<QDateTime, QDateTime>>& periods) {
    const auto& t = m_db.paymentsTable();
    const auto scanned = [&](const std::vector<std::pair<QDateTime, QDateTime>>& some) {
        return periodTotals(m_db, t, t.academicYear == academicYear, t.paidAt, t.amount, some);
    };
    if (periods.empty() || !m_db.hasPaymentDayTotals()) return scanned(periods);

    // Each period is its whole days, summed from the day totals, and the hours before its first whole day and
    // after its last, summed from their payments (none where periods start and end at midnight UTC). One read
    // for all the periods, whatever the number of payments.
    constexpr qint64 kDay = 86400;
    const auto floorDiv = [](qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); };
    const QString payments = QStringLiteral("(SELECT SUM(amount) FROM payments_table WHERE academic_year = ? AND "
                                            "paid_at >= ? AND paid_at <= ?)");
    const QString days = QStringLiteral("(SELECT SUM(total) FROM payment_day_totals WHERE academic_year = ? AND "
                                        "day >= ? AND day <= ?)");
    // Days whose total is not to be trusted (an amount that is not a whole number, a total beyond 64 bits, a
    // payment written over): a period holding one is summed from its payments instead.
    const QString unsure = QStringLiteral("(SELECT COUNT(*) FROM payment_day_totals WHERE academic_year = ? AND "
                                          "day >= ? AND day <= ? AND typeof(total) != 'integer')");
    QStringList parts;
    std::vector<sql::SqlValue> args;
    const auto read = [&](const QString& part, qint64 from, qint64 to) {
        parts << part;
        args.insert(args.end(), {academicYear, from, to});
    };
    for (const auto& [fromTime, toTime] : periods) {
        const qint64 from = std::get<qint64>(sql::toSql(sql::DateTime(fromTime)));
        const qint64 to = std::get<qint64>(sql::toSql(sql::DateTime(toTime)));
        const qint64 firstDay = floorDiv(from + kDay - 1, kDay);
        const qint64 lastDay = floorDiv(to + 1, kDay) - 1;
        if (firstDay > lastDay) {
            // Shorter than a day: its payments alone.
            read(payments, from, to);
            parts << QStringLiteral("NULL") << QStringLiteral("0") << QStringLiteral("NULL");
        } else {
            read(payments, from, firstDay * kDay - 1);
            read(days, firstDay, lastDay);
            read(unsure, firstDay, lastDay);
            read(payments, (lastDay + 1) * kDay, to);
        }
    }

    std::vector<qint64> totals(periods.size(), 0);
    std::vector<std::size_t> rescan;
    const auto& amount = t.amount.def();
    sumEach(m_db, QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QLatin1Char(';'), args,
            [&](const sql::SqlValue* v) {
                for (std::size_t p = 0; p < periods.size(); ++p) {
                    const sql::SqlValue* row = v + p * 4;
                    if (aggregateInteger(row[2], t, amount) != 0) {
                        rescan.push_back(p);
                        continue;
                    }
                    qint64 total = aggregateInteger(row[0], t, amount);
                    addTo(total, aggregateInteger(row[1], t, amount));
                    addTo(total, aggregateInteger(row[3], t, amount));
                    totals[p] = total;
                }
            });
    for (const std::size_t p : rescan) totals[p] = scanned({periods[p]}).front();
    return totals;
}

QString PaymentRepository::nextReceiptNumber(const QString& academicYear) {
    const QString prefix = QStringLiteral("REC-") + academicYear.section(QLatin1Char('-'), 0, 0) + QLatin1Char('-');
    const auto& t = m_db.paymentsTable();
    qint64 highest = 0;
    for (const auto& row : m_db.select(t).where(t.receiptNumber.like(prefix + QLatin1Char('%'))).get()) {
        // A "%" or "_" in the year would widen the pattern: keep only the numbers that truly carry the
        // prefix (in any letter case, as LIKE matches it).
        if (!row.receiptNumber.startsWith(prefix, Qt::CaseInsensitive)) continue;
        const auto sequence = receiptSequence(row.receiptNumber);
        if (sequence && *sequence > highest) highest = *sequence;
    }
    return prefix + QString::number(highest + 1).rightJustified(4, QLatin1Char('0'));
}

StudentBalance PaymentRepository::balanceOf(const QString& studentId, const QString& academicYear,
                                            const BalanceTerms& terms) {
    const auto& t = m_db.paymentsTable();
    StudentBalance balance = openingBalance(terms);
    for (const auto& row : m_db.select(t).where(t.studentId == studentId && t.academicYear == academicYear).get())
        addPayment(balance, row);
    return balance;
}

std::map<QString, StudentBalance> PaymentRepository::balancesOf(const QString& academicYear,
                                                                const std::map<QString, BalanceTerms>& termsByStudent) {
    std::map<QString, StudentBalance> balances;
    if (termsByStudent.empty()) return balances;
    for (const auto& [studentId, terms] : termsByStudent) balances.emplace(studentId, openingBalance(terms));
    const auto& t = m_db.paymentsTable();
    for (const auto& row : m_db.select(t).where(t.academicYear == academicYear).get()) {
        const auto found = balances.find(row.studentId);
        if (found != balances.end()) addPayment(found->second, row);
    }
    return balances;
}

namespace {

// Sums the payments of one statement (pupil, type, amount, month) by pupil.
// Only the rows of `keepYear` count, when given.
QHash<QString, StudentBalance> sumPaid(AppDatabase& db, const sql::Expr& where,
                                       const std::optional<QString>& keepYear = std::nullopt) {
    const auto& t = db.paymentsTable();
    // The year is read only where it is kept here: the year's whole list has it in its statement.
    const QString columns = QStringList{t.studentId.qualifiedName(), t.type.qualifiedName(), t.amount.qualifiedName(),
                                        t.month.qualifiedName()}
                                .join(QStringLiteral(", ")) +
                            (keepYear ? QStringLiteral(", ") + t.academicYear.qualifiedName() : QString());
    const QString statement =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3;").arg(columns, sql::quoteIdentifier(t.aliasedName()), where.sql());
    const QString table = t.tableName();
    QHash<QString, StudentBalance> paid;
    db.customSelectEach(statement, where.args(), [&](const sql::SqlValue* v) {
        if (keepYear && sql::readText(v[4], {table, t.academicYear.def()}) != *keepYear) return;
        PaymentsTableData row;
        row.studentId = sql::readText(v[0], {table, t.studentId.def()});
        row.type = sql::readText(v[1], {table, t.type.def()});
        row.amount = sql::readInteger(v[2], {table, t.amount.def()});
        if (!sql::isNull(v[3])) row.month = sql::readInteger(v[3], {table, t.month.def()});
        addPayment(paid[row.studentId], row);
    });
    return paid;
}

}  // namespace

QHash<QString, StudentBalance> PaymentRepository::paidByStudent(const QString& academicYear) {
    // Only the four columns a balance counts: reading the year's whole rows, dates and all, costs more
    // than summing them.
    return sumPaid(m_db, m_db.paymentsTable().academicYear == academicYear);
}

QHash<QString, StudentBalance> PaymentRepository::paidByStudent(const QString& academicYear,
                                                                const QStringList& studentIds) {
    if (studentIds.isEmpty()) return {};
    // By pupil only: with the year in the statement SQLite would walk the whole year's payments through
    // its index; the pupils' few payments are kept to the year here.
    const auto& t = m_db.paymentsTable();
    return sumPaid(m_db, t.studentId.isIn(std::vector<QString>(studentIds.cbegin(), studentIds.cend())), academicYear);
}

StudentBalance PaymentRepository::withTerms(StudentBalance paid, const BalanceTerms& terms) {
    paid.registrationDue = applyPercentDiscount(terms.registrationFee, terms.scholarshipPercent);
    paid.monthlyDue = applyPercentDiscount(terms.monthlyFee, terms.scholarshipPercent);
    paid.monthlyServicesDue = terms.monthlyServiceFee;
    return paid;
}

}  // namespace tav
