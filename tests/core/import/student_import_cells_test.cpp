/*
 * Table-driven checks of StudentImport's cell helpers: parseDate, parsePhone, parseGender and
 * text. Each helper takes one cell's content and returns either a normalised value or nothing.
 * Each case pairs an input with its expected output, where an invalid date, a null text or an
 * empty optional means the cell is unreadable.
 */
#include "core/import/student_import.h"

#include <gtest/gtest.h>

using tav::Gender;
using tav::StudentImport;
using tav::xlsx::SheetCell;

namespace {

// Wraps a UTF-8 literal as the optional text these parsers take.
std::optional<QString> t(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

// Accepts day-first numeric dates with /, - or . separators and blanks around the parts, and ISO
// year-month-day with two-digit month and day. Two-digit years pivot at 30, while a three-digit
// year is taken literally. A day past the month's end rolls into the next month, as 31/04/2015
// becomes 1 May. A day of 0 or above 31, a month outside 1 to 12, words, a sign or the wrong
// number of parts give no date.
TEST(StudentImportCells, DatesInEveryFormTheSheetMayHold) {
    struct Case {
        const char* text;
        QDate expected;  // invalid: no date
    };
    const Case cases[] = {
        {"05/03/2015", QDate(2015, 3, 5)},
        {"5-3-15", QDate(2015, 3, 5)},
        {"5.3.2015", QDate(2015, 3, 5)},
        {" 5 / 3 / 2015 ", QDate(2015, 3, 5)},
        {"2015-03-05", QDate(2015, 3, 5)},
        {"5/3/30", QDate(2030, 3, 5)},  // the pivot: up to 30 is this century
        {"5/3/31", QDate(1931, 3, 5)},
        {"5/3/0", QDate(2000, 3, 5)},
        {"5/3/99", QDate(1999, 3, 5)},
        {"5/3/100", QDate(100, 3, 5)},
        {"31/02/2015", QDate(2015, 3, 3)},  // carried over into March
        {"29/02/2016", QDate(2016, 2, 29)},
        {"31/04/2015", QDate(2015, 5, 1)},
        {"2015/03/05", QDate()},  // first part above 31
        {"2015-3-5", QDate()},    // not ISO (one-digit month), and its first part is above 31
        {"0/3/2015", QDate()},
        {"32/3/2015", QDate()},
        {"5/13/2015", QDate()},
        {"5/0/2015", QDate()},
        {"5/3", QDate()},
        {"5/3/2015/1", QDate()},
        {"5/mars/2015", QDate()},
        {"le 5 mars", QDate()},
        {"-5-3-2015", QDate()},
        {"5//2015", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases) {
        const auto date = StudentImport::parseDate(t(c.text));
        if (!c.expected.isValid()) {
            EXPECT_FALSE(date) << c.text;
            continue;
        }
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(*date, QDateTime(c.expected, QTime(0, 0))) << c.text;  // local midnight
    }
    // A missing cell gives no date rather than an error.
    EXPECT_FALSE(StudentImport::parseDate(std::nullopt));
}

// An ISO text keeps a written time as local time and a trailing Z as UTC. The day-first forms
// always give local midnight instead.
TEST(StudentImportCells, IsoDatesKeepTheTimeAndZoneWritten) {
    EXPECT_EQ(*StudentImport::parseDate(t("2015-09-03 08:00")), QDateTime(QDate(2015, 9, 3), QTime(8, 0)));
    EXPECT_EQ(*StudentImport::parseDate(t("2015-09-03T00:00:00.000Z")),
              QDateTime(QDate(2015, 9, 3), QTime(0, 0), Qt::UTC));
    EXPECT_FALSE(StudentImport::parseDate(t("2015-02-31")));  // no such day, and the day-first reading fails too
}

// Phones keep only ASCII digits. A leading 221 is dropped only when more than nine digits follow
// it: 221771234567 gives 771234567, while a nine-digit 221123456 stays whole. Several numbers in
// one cell run together into one string, and six digits are too few to count as a phone.
TEST(StudentImportCells, Phones) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: not readable
    };
    const Case cases[] = {
        {"+221 77 123 45 67", "771234567"},
        {"77 123 45 67", "771234567"},
        {"00221771234567", "00221771234567"},  // 221 is dropped only in front
        {"221771234567", "771234567"},
        {"221 12 34 56", "221123456"},  // nine digits: nothing dropped
        {"77-123-45-67 / 78 000 00 00", "771234567780000000"},
        {"12 34 56", nullptr},
        {"pas de numéro", nullptr},
        {"٧٧١٢٣٤٥٦٧", nullptr},  // only the digits 0 to 9 count
    };
    for (const Case& c : cases) {
        const auto phone = StudentImport::parsePhone(t(c.text));
        if (!c.expected) {
            EXPECT_FALSE(phone) << c.text;
        } else {
            ASSERT_TRUE(phone) << c.text;
            EXPECT_EQ(*phone, QString::fromUtf8(c.expected)) << c.text;
        }
    }
    EXPECT_FALSE(StudentImport::parsePhone(std::nullopt));
}

// Gender words are matched without regard to case and after trimming: F, Féminin and fille give a
// girl, while M, Masculin, Garçon and g give a boy. Anything else, Homme included, gives no
// gender.
TEST(StudentImportCells, Genders) {
    struct Case {
        const char* text;
        std::optional<Gender> expected;
    };
    const Case cases[] = {
        {"F", Gender::f},        {"Féminin", Gender::f}, {" fille ", Gender::f}, {"M", Gender::m},
        {"Masculin", Gender::m}, {"Garçon", Gender::m},  {"g", Gender::m},       {"X", std::nullopt},
        {"Homme", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StudentImport::parseGender(t(c.text)), c.expected) << c.text;
    EXPECT_EQ(StudentImport::parseGender(std::nullopt), std::nullopt);
}

// text turns any kind of cell into the string the parsers read. Dates come out as unpadded
// day/month/year, and whole reals lose their decimal part so a numeric phone stays intact.
// Booleans become oui or non, date-times become ISO UTC with milliseconds, and formulas give their
// formula text.
TEST(StudentImportCells, CellTexts) {
    const SheetCell date = SheetCell::fromDate(QDate(2015, 9, 3));
    const SheetCell phone = SheetCell::fromReal(771234567.0);
    const SheetCell half = SheetCell::fromReal(12.5);
    const SheetCell whole = SheetCell::fromInteger(42);
    const SheetCell yes = SheetCell::fromBoolean(true);
    const SheetCell no = SheetCell::fromBoolean(false);
    const SheetCell stamp = SheetCell::fromDateTime(QDate(2015, 9, 3), QTime(0, 0));
    const SheetCell formula = SheetCell::fromFormula("A1&B1");
    const SheetCell text = SheetCell::fromText(" Awa ");
    // A null cell pointer reads as an empty string.
    EXPECT_EQ(StudentImport::text(nullptr), "");
    EXPECT_EQ(StudentImport::text(&date), "3/9/2015");
    EXPECT_EQ(StudentImport::text(&phone), "771234567");
    EXPECT_EQ(StudentImport::text(&half), "12.5");
    EXPECT_EQ(StudentImport::text(&whole), "42");
    EXPECT_EQ(StudentImport::text(&yes), "oui");
    EXPECT_EQ(StudentImport::text(&no), "non");
    EXPECT_EQ(StudentImport::text(&stamp), "2015-09-03T00:00:00.000Z");
    EXPECT_EQ(StudentImport::text(&formula), "A1&B1");
    EXPECT_EQ(StudentImport::text(&text), " Awa ");  // trimming is the caller's
}
