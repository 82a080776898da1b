#pragma once

#include "data/models/payment_model.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tav {

class AppDatabase;

// What a pupil's balance is computed against, given by the caller: the class's fees, the pupil's
// scholarship and the monthly fee of the pupil's billed services (already net of their discounts).
struct BalanceTerms {
    qint64 registrationFee = 0;
    qint64 monthlyFee = 0;
    qint64 scholarshipPercent = 0;
    qint64 monthlyServiceFee = 0;
};

// The school's cash book (payments_table): payments, sums collected, receipt numbers and balances.
class PaymentRepository {
public:
    explicit PaymentRepository(AppDatabase& db) : m_db(db) {}

    // The payments of the year, latest payment date first.
    std::vector<PaymentModel> getAll(const QString& academicYear);
    // The pupil's payments of that year, or of every year when none is given; latest payment date first.
    std::vector<PaymentModel> getByStudent(const QString& studentId,
                                           const std::optional<QString>& academicYear = std::nullopt);
    void save(const PaymentModel& payment);
    // Saves a new payment under the year's next receipt number, read and written in one transaction so
    // that two saves can never share a number; gives the number. The payment's own receiptNumber is
    // ignored. A failure writes nothing.
    QString saveWithNextReceipt(const PaymentModel& payment);

    // The `count` payments of the year paid last, latest payment date first.
    std::vector<PaymentModel> latest(const QString& academicYear, int count);

    // The sum of the year's payments of every type, paid at or after `from` and at or before `to`
    // (whole seconds, each bound only when given).
    qint64 totalCollected(const QString& academicYear, const std::optional<QDateTime>& from = std::nullopt,
                          const std::optional<QDateTime>& to = std::nullopt);
    // totalCollected of each period, from one read; the periods must not overlap.
    std::vector<qint64> totalsCollected(const QString& academicYear,
                                        const std::vector<std::pair<QDateTime, QDateTime>>& periods);

    // "REC-", the year's first year, "-" and one above the highest sequence in use for that first
    // year, on at least four digits. Nothing is reserved until the payment carrying it is saved.
    QString nextReceiptNumber(const QString& academicYear);

    // The pupil's balance for the year from the pupil's payments of that year.
    StudentBalance balanceOf(const QString& studentId, const QString& academicYear, const BalanceTerms& terms);
    // The balances of several pupils from one read of the year's payments; the same figures as
    // balanceOf for each pupil.
    std::map<QString, StudentBalance> balancesOf(const QString& academicYear,
                                                 const std::map<QString, BalanceTerms>& termsByStudent);

    // What every pupil paid in the year, from one read of the year's payments, summed as balanceOf sums
    // them; the dues are left at 0. A pupil who paid nothing is absent.
    QHash<QString, StudentBalance> paidByStudent(const QString& academicYear);
    // The same for the given pupils only, from one read of their payments of the year: a list shows the
    // balances of its rows in view without summing the whole year's payments.
    QHash<QString, StudentBalance> paidByStudent(const QString& academicYear, const QStringList& studentIds);
    // The balance of a pupil who paid `paid` (a value of paidByStudent, or nothing) under `terms`: the
    // figures of balanceOf.
    static StudentBalance withTerms(StudentBalance paid, const BalanceTerms& terms);

private:
    AppDatabase& m_db;
};

}  // namespace tav
