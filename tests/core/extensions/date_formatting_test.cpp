/*
 * Pins the exact French texts that DateFormatting produces, plus its today check. There are three
 * forms: a short day/month/year form, an abbreviated weekday-day-month form and a long
 * day-month-year form. Each test builds fixed QDateTime or QDate values, mostly through the at
 * helper, and compares whole strings, so any change of pattern, padding or month spelling shows up
 * as a text mismatch.
 */
#include "core/extensions/date_formatting.h"

#include "core/qt_printers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Builds a local QDateTime. Hour and minute default to midnight, so most cases only need to give
// the calendar date.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The day stays unpadded while the month always gets two digits: 5 February 2024 gives 5/02/2024.
// A time of day is dropped, and a three-digit year is written as is, not padded to four.
TEST(DateFormatting, ShortFormatPadsTheMonthOnly) {
    EXPECT_EQ(DateFormatting::toShortFormat(at(2024, 2, 5)), "5/02/2024");
    EXPECT_EQ(DateFormatting::toShortFormat(at(2023, 11, 15, 23, 59)), "15/11/2023");
    EXPECT_EQ(DateFormatting::toShortFormat(at(2025, 1, 1)), "1/01/2025");
    EXPECT_EQ(DateFormatting::toShortFormat(QDate(987, 12, 31)), "31/12/987");
}

TEST(DateFormatting, DayFormatEveryWeekdayAndMonth) {
    // 2024-01-01 is a Monday; walk one week, then the first Monday-ish day of each month.
    const char* weekdays[] = {"lun 1 jan", "mar 2 jan", "mer 3 jan", "jeu 4 jan",
                              "ven 5 jan", "sam 6 jan", "dim 7 jan"};
    // Seven consecutive days cover every abbreviated weekday exactly once, in order, each followed
    // by the unpadded day and the month abbreviation.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(DateFormatting::toDayFormat(at(2024, 1, 1 + i)), weekdays[i]);

    const char* months[] = {"jan", "fév", "mar", "avr", "mai", "juin", "juil", "aoû", "sep", "oct", "nov", "déc"};
    for (int month = 1; month <= 12; ++month) {
        const QString text = DateFormatting::toDayFormat(at(2024, month, 15));
        // Only the tail is compared because the weekday of the 15th changes from month to month.
        // The abbreviations are not all three letters: June and July keep four.
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(" 15 ") + QString::fromUtf8(months[month - 1])))
            << text.toStdString();
    }
    // Accented abbreviations are built with fromUtf8 so that they compare equal to the formatter's
    // output.
    EXPECT_EQ(DateFormatting::toDayFormat(at(2024, 2, 5)), QString::fromUtf8("lun 5 fév"));
    EXPECT_EQ(DateFormatting::toDayFormat(at(2024, 3, 12)), "mar 12 mar");
}

TEST(DateFormatting, FrenchFormatEveryMonth) {
    const char* names[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                           "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(DateFormatting::toFrenchFormat(at(2024, month, 5)),
                  QString::fromUtf8("5 ") + QString::fromUtf8(names[month - 1]) + " 2024");
    }
    EXPECT_EQ(DateFormatting::toFrenchFormat(QDate(2024, 2, 5)), QString::fromUtf8("5 février 2024"));
}

// A default-constructed QDateTime or QDate is invalid. Every formatter then returns an empty
// string rather than some placeholder, and isToday answers false.
TEST(DateFormatting, InvalidDatesGiveNoText) {
    EXPECT_EQ(DateFormatting::toShortFormat(QDateTime()), "");
    EXPECT_EQ(DateFormatting::toDayFormat(QDateTime()), "");
    EXPECT_EQ(DateFormatting::toFrenchFormat(QDate()), "");
    EXPECT_FALSE(DateFormatting::isToday(QDateTime()));
}

// Both ends of the current day count as today. The last minute of yesterday and the first minute
// of tomorrow do not, and the same day one year earlier is refused too, so the whole date is
// compared, not just the day and month.
TEST(DateFormatting, IsTodayIgnoresTheTimeOfDay) {
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(DateFormatting::isToday(QDateTime(today, QTime(0, 0))));
    EXPECT_TRUE(DateFormatting::isToday(QDateTime(today, QTime(23, 59, 59))));
    EXPECT_FALSE(DateFormatting::isToday(QDateTime(today.addDays(-1), QTime(23, 59))));
    EXPECT_FALSE(DateFormatting::isToday(QDateTime(today.addDays(1), QTime(0, 0))));
    EXPECT_FALSE(DateFormatting::isToday(QDateTime(today.addYears(-1), QTime(12, 0))));
}

}  // namespace
}  // namespace tav
