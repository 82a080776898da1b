#include "platform/xlsx/number_formats.h"

#include <cmath>

namespace tav::xlsx {

namespace {

constexpr double kLastSerial = 2958466.0;  // the day after 31/12/9999 in the 1900 system
constexpr qint64 kMsPerDay = 86400000;

}  // namespace

DateStyle builtInDateStyle(int numFmtId) {
    if (numFmtId >= 14 && numFmtId <= 17) return DateStyle::date;
    if (numFmtId >= 18 && numFmtId <= 21) return DateStyle::time;
    if (numFmtId == 22) return DateStyle::dateTime;
    if (numFmtId >= 45 && numFmtId <= 47) return DateStyle::time;
    // East-Asian locale dates and times that Excel maps to these ids.
    if ((numFmtId >= 27 && numFmtId <= 31) || (numFmtId >= 34 && numFmtId <= 36) || (numFmtId >= 50 && numFmtId <= 58))
        return DateStyle::date;
    if (numFmtId == 32 || numFmtId == 33) return DateStyle::time;
    return DateStyle::none;
}

DateStyle dateStyleOfCode(QStringView code) {
    bool hasDate = false;
    bool hasTime = false;
    bool hasMonthOrMinute = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';') break;
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0) break;
            i = end;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character is shown as is (or is padding)
            continue;
        }
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0) break;
            // [h], [mm], [ss]: elapsed time; anything else in brackets is a colour, a condition or a locale.
            const QStringView inside = code.mid(i + 1, end - i - 1);
            if (!inside.isEmpty()) {
                const QChar first = inside[0].toLower();
                bool same = true;
                for (QChar k : inside) same = same && k.toLower() == first;
                if (same && (first == u'h' || first == u'm' || first == u's')) hasTime = true;
            }
            i = end;
            continue;
        }
        switch (c.toLower().unicode()) {
            case u'e':
                // "E+" and "E-" are scientific notation; a lone "e" is the era year.
                if (i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
                    ++i;
                    break;
                }
                hasDate = true;
                break;
            case u'd':
            case u'y':
                hasDate = true;
                break;
            case u'h':
            case u's':
                hasTime = true;
                break;
            case u'm':
                hasMonthOrMinute = true;
                break;
            case u'g':  // "General" holds no date letter but would read as one below
                if (code.mid(i, 7).compare(u"general", Qt::CaseInsensitive) == 0) i += 6;
                break;
            default:
                break;
        }
    }
    // "m" is a month next to days or years or alone, a minute next to hours or seconds.
    if (hasMonthOrMinute && !hasTime) hasDate = true;
    if (hasDate && hasTime) return DateStyle::dateTime;
    if (hasDate) return DateStyle::date;
    if (hasTime) return DateStyle::time;
    return DateStyle::none;
}

std::optional<SheetCell> serialToCell(double serial, DateStyle style, bool date1904) {
    if (style == DateStyle::none || !std::isfinite(serial) || serial < 0) return std::nullopt;
    if (serial >= kLastSerial - (date1904 ? 1462 : 0)) return std::nullopt;
    qint64 days = qint64(std::floor(serial));
    qint64 ms = qint64(std::llround((serial - double(days)) * double(kMsPerDay)));
    if (ms >= kMsPerDay) {
        ++days;
        ms -= kMsPerDay;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    if (style == DateStyle::time) return SheetCell::fromTime(time);
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // The 1900 system counts a 29 February 1900 that never was: serials from 61 on are one day ahead.
        date = QDate(1899, 12, 31).addDays(days >= 60 ? days - 1 : days);
    }
    if (style == DateStyle::date) return SheetCell::fromDate(date);
    return SheetCell::fromDateTime(date, time);
}

}  // namespace tav::xlsx
