#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tav {

// French date texts, from the date-time's own calendar fields (local for stored dates).
// An invalid date gives an empty text.
struct DateFormatting {
    // "5/02/2024": day unpadded, month on two digits.
    static QString toShortFormat(const QDateTime& dateTime);
    static QString toShortFormat(const QDate& date);

    // "lun 5 fév"
    static QString toDayFormat(const QDateTime& dateTime);
    static QString toDayFormat(const QDate& date);

    // "5 février 2024"
    static QString toFrenchFormat(const QDateTime& dateTime);
    static QString toFrenchFormat(const QDate& date);

    // True when it falls on today's local date, whatever the time of day.
    static bool isToday(const QDateTime& dateTime);
};

}  // namespace tav
