#pragma once

#include <QDateTime>
#include <QString>

namespace tav {

// One calendar month of the revenue trend: fees collected and expenses paid in it for the year.
struct MonthPoint {
    QDateTime month{};  // the first day of the month at 00:00, local time
    qint64 revenue = 0;
    qint64 expenses = 0;

    // The month's short French name: "jan", "fév" ... "déc".
    QString label() const;

    bool operator==(const MonthPoint&) const = default;
};

}  // namespace tav
