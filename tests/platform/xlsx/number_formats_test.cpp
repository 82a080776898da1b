/*
 * Checks the helpers that decide whether a number format shows a date, a time, both or neither,
 * and that turn a spreadsheet serial into a date cell. Format codes and built-in ids are
 * classified by separate functions. serialToCell takes the style they yield and a flag that picks
 * the 1904 date system. An empty result from serialToCell means the value stays a number.
 */
#include "platform/xlsx/number_formats.h"

#include <gtest/gtest.h>

using namespace tav::xlsx;

TEST(NumberFormats, FormatCodesTellDatesTimesAndNumbersApart) {
    struct Case {
        const char* code;
        DateStyle style;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", DateStyle::date},
        {"d-mmm-yy", DateStyle::date},
        {"mmmm yyyy", DateStyle::date},
        {"[$-40C]dddd d mmmm yyyy", DateStyle::date},
        {"dd/mm/yyyy hh:mm", DateStyle::dateTime},
        {"h:mm AM/PM", DateStyle::time},
        {"[h]:mm:ss", DateStyle::time},
        {"mm:ss", DateStyle::time},
        {"General", DateStyle::none},
        {"0.00E+00", DateStyle::none},
        {"#,##0 \"FCFA\"", DateStyle::none},
        {"#,##0\\ \"jours\"", DateStyle::none},
        {"[Red]0.00;[Blue]-0.00", DateStyle::none},
        {"0.00;\"dd\"", DateStyle::none},  // only the first section counts
        {"@", DateStyle::none},
    };
    // The code is streamed after a failing check so that the message names the case.
    for (const Case& c : cases) EXPECT_EQ(dateStyleOfCode(QString::fromUtf8(c.code)), c.style) << c.code;
}

TEST(NumberFormats, BuiltInIds) {
    EXPECT_EQ(builtInDateStyle(0), DateStyle::none);
    EXPECT_EQ(builtInDateStyle(4), DateStyle::none);
    // Each built-in id is classified without any format code; the ids chosen cover each of the
    // four styles.
    EXPECT_EQ(builtInDateStyle(14), DateStyle::date);
    EXPECT_EQ(builtInDateStyle(20), DateStyle::time);
    EXPECT_EQ(builtInDateStyle(22), DateStyle::dateTime);
    EXPECT_EQ(builtInDateStyle(49), DateStyle::none);
}

TEST(NumberFormats, SerialsInBothDateSystems) {
    EXPECT_EQ(serialToCell(1, DateStyle::date, false)->date(), QDate(1900, 1, 1));
    EXPECT_EQ(serialToCell(59, DateStyle::date, false)->date(), QDate(1900, 2, 28));
    // Serial 60 is skipped: in the 1900 system it stands for a 29 February 1900 that never
    // existed, so 61 lands on 1 March, one day after 59.
    EXPECT_EQ(serialToCell(61, DateStyle::date, false)->date(), QDate(1900, 3, 1));
    EXPECT_EQ(serialToCell(42250, DateStyle::date, false)->date(), QDate(2015, 9, 3));
    EXPECT_EQ(serialToCell(0, DateStyle::date, true)->date(), QDate(1904, 1, 1));
    // 42250 - 40788 = 1462, the gap in days between the two systems, so both serials name the same
    // day.
    EXPECT_EQ(serialToCell(40788, DateStyle::date, true)->date(), QDate(2015, 9, 3));

    // 0.75 of a day is 18 hours, hence 18:00 on the day of serial 42250.
    const auto withTime = serialToCell(42250.75, DateStyle::dateTime, false);
    ASSERT_TRUE(withTime);
    EXPECT_EQ(withTime->kind(), SheetCell::Kind::dateTime);
    EXPECT_EQ(withTime->toString(), "2015-09-03T18:00:00.000Z");
    // A fraction that rounds up to midnight moves to the next day.
    EXPECT_EQ(serialToCell(42250.9999999999, DateStyle::dateTime, false)->toString(), "2015-09-04T00:00:00.000Z");
    EXPECT_EQ(serialToCell(0.5, DateStyle::time, false)->time(), QTime(12, 0));

    // Numbers no spreadsheet shows as a date stay numbers.
    EXPECT_FALSE(serialToCell(-1, DateStyle::date, false));
    EXPECT_FALSE(serialToCell(3e6, DateStyle::date, false));
    EXPECT_FALSE(serialToCell(42250, DateStyle::none, false));
}
