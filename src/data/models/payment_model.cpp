/*
 * Holds the nine billed school months, October to June, and derives from them a payment's wording
 * and a pupil's balance: expected total, paid total, remainder, progress and unpaid months. Sums
 * go through the checked money helpers, so an overflowing amount throws instead of wrapping.
 */
#include "data/models/payment_model.h"

#include "data/models/money.h"

#include <array>

namespace tav {

namespace {

struct MonthName {
    qint64 month;
    const char* name;
};

// School order: October to June.
constexpr std::array<MonthName, 9> kSchoolMonths{{
    {10, "Octobre"},
    {11, "Novembre"},
    {12, "Décembre"},
    {1, "Janvier"},
    {2, "Février"},
    {3, "Mars"},
    {4, "Avril"},
    {5, "Mai"},
    {6, "Juin"},
}};

}  // namespace

std::optional<QString> PaymentModel::monthName(qint64 month) {
    for (const auto& row : kSchoolMonths) {
        if (row.month == month) return QString::fromUtf8(row.name);
    }
    return std::nullopt;
}

QString PaymentModel::label() const {
    if (type == PaymentType::mensualite && month) {
        const auto name = monthName(*month);
        // A month outside the school year still shows, as its number: month 7 gives "Mensualité
        // 7".
        return PaymentTypeX::displayName(type) + QLatin1Char(' ') + (name ? *name : QString::number(*month));
    }
    return PaymentTypeX::displayName(type);
}

QList<qint64> StudentBalance::schoolMonths() {
    QList<qint64> months;
    for (const auto& row : kSchoolMonths) months.append(row.month);
    return months;
}

qint64 StudentBalance::totalExpected() const {
    const qint64 months = static_cast<qint64>(kSchoolMonths.size());
    // Example: registration 10000, instalment 15000 and services 5000 give 10000 + 9 × 20000 =
    // 190000.
    return addMoney(registrationDue, multiplyMoney(months, addMoney(monthlyDue, monthlyServicesDue)));
}

qint64 StudentBalance::totalPaid() const {
    return addMoney(addMoney(registrationPaid, monthlyPaid), addMoney(servicesPaid, otherPaid));
}

qint64 StudentBalance::remaining() const {
    // Sums only the paid categories that count against the expected total; otherPaid is left out,
    // so it never lowers the remainder.
    const qint64 left = subtractMoney(totalExpected(), addMoney(registrationPaid, addMoney(monthlyPaid, servicesPaid)));
    return left < 0 ? 0 : left;
}

double StudentBalance::progress() const {
    const qint64 expected = totalExpected();
    // Avoids dividing by zero.
    if (expected == 0) return 1.0;
    return static_cast<double>(addMoney(registrationPaid, addMoney(monthlyPaid, servicesPaid))) /
           static_cast<double>(expected);
}

QList<qint64> StudentBalance::unpaidMonths() const {
    QList<qint64> months;
    for (const auto& row : kSchoolMonths) {
        if (!paidMonths.contains(row.month)) months.append(row.month);
    }
    return months;
}

}  // namespace tav
