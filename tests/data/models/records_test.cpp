/*
 * Checks the plain record types against fixed expectations, one table of cases at a time. It
 * covers name joining and initials for the person records, a student's age in whole years, a
 * teacher's courtesy title and account flag, timetable hour and day labels, payment labels and the
 * discounted monthly fee. Each table-driven test builds a fresh record per case with designated
 * initialisers, so any field not named keeps its default. SCOPED_TRACE or a streamed value names
 * the failing case.
 */
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/service_model.h"
#include "data/models/student_model.h"
#include "data/models/teacher_model.h"
#include "data/models/timetable_model.h"
#include "data/models/user_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// One row of the name table: the two inputs, the expected full name and the expected initials, all
// as UTF-8 literals that are turned into QString inside the loop.
struct NameCase {
    const char* firstName;
    const char* lastName;
    const char* fullName;
    const char* initials;
};

TEST(PersonNames, FullNameAndInitialsOfEveryPersonRecord) {
    // An empty part drops out of the full name without a stray space. Blanks are trimmed from the
    // full name, but a leading blank stays as the first initial (" D"). Only the first character
    // of each part is taken ("Fatou Bintou" gives F), and it is upper-cased, accents included
    // ("élodie" gives É).
    const NameCase cases[] = {
        {"Awa", "Diop", "Awa Diop", "AD"},
        {"", "Diop", "Diop", "D"},
        {"Awa", "", "Awa", "A"},
        {"", "", "", ""},
        {"  Awa", "Diop  ", "Awa Diop", " D"},
        {"élodie", "ndiaye", "élodie ndiaye", "ÉN"},
        {"Fatou Bintou", "Sow", "Fatou Bintou Sow", "FS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.firstName) + "|" + c.lastName);
        const QString first = QString::fromUtf8(c.firstName);
        const QString last = QString::fromUtf8(c.lastName);
        const QString full = QString::fromUtf8(c.fullName);
        const QString initials = QString::fromUtf8(c.initials);

        // The same two names go into every record type, so each type must join them identically;
        // three of them must also abbreviate them identically.
        StudentModel student{.firstName = first, .lastName = last};
        TeacherModel teacher{.firstName = first, .lastName = last};
        UserModel user{.firstName = first, .lastName = last};
        ParentModel parent{.firstName = first, .lastName = last};
        EXPECT_EQ(student.fullName(), full);
        EXPECT_EQ(teacher.fullName(), full);
        EXPECT_EQ(user.fullName(), full);
        EXPECT_EQ(parent.fullName(), full);
        EXPECT_EQ(student.initials(), initials);
        EXPECT_EQ(teacher.initials(), initials);
        EXPECT_EQ(user.initials(), initials);
    }
}

// The emoji is a surrogate pair in QString, so initials must take both halves as one character and
// still upper-case the last name's "b".
TEST(PersonNames, InitialsKeepACharacterOutsideTheBasicPlaneWhole) {
    const QString emoji = QString::fromUtf8("\U0001F600");
    StudentModel student{.firstName = emoji + "x", .lastName = "b"};
    EXPECT_EQ(student.initials(), emoji + "B");
}

struct AgeCase {
    QDate birth;
    QDate today;
    int age;
};

// Age counts whole years and drops one when today's month, or today's day in the same month, comes
// before the birthday. A 29 February birthday is not reached on 28 February of a common year, only
// on 1 March, but it is reached on the day itself in a leap year.
TEST(StudentAge, WholeYearsByMonthThenDay) {
    const AgeCase cases[] = {
        {QDate(2015, 6, 10), QDate(2025, 6, 10), 10},  // birthday today
        {QDate(2015, 6, 11), QDate(2025, 6, 10), 9},   // one day later in the year
        {QDate(2015, 7, 1), QDate(2025, 6, 30), 9},    // later month
        {QDate(2015, 5, 31), QDate(2025, 6, 1), 10},   // earlier month
        {QDate(2016, 2, 29), QDate(2025, 2, 28), 8},   // no 29 February this year: not yet
        {QDate(2016, 2, 29), QDate(2025, 3, 1), 9},    // ... one year older on 1 March
        {QDate(2016, 2, 29), QDate(2024, 2, 29), 8},   // leap year: on the day itself
        {QDate(2016, 2, 29), QDate(2024, 2, 28), 7},  {QDate(2025, 6, 10), QDate(2025, 6, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birth.toString(Qt::ISODate).toStdString() + " on " +
                     c.today.toString(Qt::ISODate).toStdString());
        // The birth date is stored as a QDateTime at midnight; age compares only its date with the
        // today passed in.
        StudentModel student{.birthDate = QDateTime(c.birth, QTime(0, 0))};
        EXPECT_EQ(student.age(c.today), c.age);
    }
}

// A default student has no birth date, and age then returns an empty optional rather than zero.
TEST(StudentAge, NothingWithoutBirthDate) {
    StudentModel student;
    EXPECT_FALSE(student.age().has_value());
}

TEST(StudentAge, UsesTodayByDefault) {
    const QDate today = QDate::currentDate();
    // The birth time of 08:00 must not matter. On 29 February, addYears lands on 28 February,
    // which is still exactly seven whole years before today.
    StudentModel student{.birthDate = QDateTime(today.addYears(-7), QTime(8, 0))};
    EXPECT_EQ(student.age(), 7);
}

// displayName puts "Mme" before the last name for Gender::f and "M." for Gender::m.
TEST(TeacherModel, DisplayNameAndAccount) {
    TeacherModel madame{.lastName = "Sarr", .gender = Gender::f};
    TeacherModel monsieur{.lastName = "Fall", .gender = Gender::m};
    EXPECT_EQ(madame.displayName(), "Mme Sarr");
    EXPECT_EQ(monsieur.displayName(), "M. Fall");

    EXPECT_FALSE(monsieur.hasAccount());
    // A null userId counts as no account, the same as the default.
    monsieur.userId = QString();
    EXPECT_FALSE(monsieur.hasAccount());
    monsieur.userId = QStringLiteral("usr_1");
    EXPECT_TRUE(monsieur.hasAccount());
}

TEST(TeacherWorkload, EmptyLoad) {
    // empty() hands back a shared instance by reference, with zero counts and no class names.
    const TeacherWorkload& none = TeacherWorkload::empty();
    EXPECT_EQ(none.classCount, 0);
    EXPECT_EQ(none.subjectCount, 0);
    EXPECT_EQ(none.studentCount, 0);
    EXPECT_TRUE(none.classNames.isEmpty());
}

// Hours are padded to two digits, and minutes appear only when they are non-zero: 65 gives 01h05,
// 480 gives 08h. Hours do not wrap at a day (1440 gives 24h) and grow past two digits (6000 gives
// 100h).
TEST(TimetableSlot, FormatMinutes) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "00h"},     {65, "01h05"},   {480, "08h"},  {510, "08h30"},
        {630, "10h30"}, {1005, "16h45"}, {1440, "24h"}, {6000, "100h"},
    };
    for (const auto& [minutes, text] : cases) EXPECT_EQ(TimetableSlot::formatMinutes(minutes), text) << minutes;
}

TEST(TimetableSlot, LabelsAndRange) {
    // 480 and 570 minutes are 8:00 and 9:30; timeRange joins the two labels with a spaced em dash.
    TimetableSlot slot{.weekday = 2, .startMinutes = 480, .endMinutes = 570};
    EXPECT_EQ(slot.startLabel(), "08h");
    EXPECT_EQ(slot.endLabel(), "09h30");
    EXPECT_EQ(slot.timeRange(), QString::fromUtf8("08h — 09h30"));
}

TEST(TimetableSlot, DayNames) {
    // Only weekdays 1 to 6 have names; 0, 7, 8 and -1 all give an empty string.
    const char* names[] = {"", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "", ""};
    for (qint64 weekday = 0; weekday <= 8; ++weekday) {
        TimetableSlot slot{.weekday = weekday};
        EXPECT_EQ(slot.dayName(), QString::fromUtf8(names[weekday])) << weekday;
    }
    EXPECT_EQ((TimetableSlot{.weekday = -1}).dayName(), "");
}

TEST(PaymentModel, Labels) {
    struct Case {
        PaymentType type;
        std::optional<qint64> month;
        const char* label;
    };
    // A monthly fee names its month for 10, 11, 12 and 1 to 6. Any other number, such as 7 or 0,
    // is printed as digits, and no month gives the bare word. Every other payment type ignores the
    // month.
    const Case cases[] = {
        {PaymentType::mensualite, 10, "Mensualité Octobre"},
        {PaymentType::mensualite, 11, "Mensualité Novembre"},
        {PaymentType::mensualite, 12, "Mensualité Décembre"},
        {PaymentType::mensualite, 1, "Mensualité Janvier"},
        {PaymentType::mensualite, 2, "Mensualité Février"},
        {PaymentType::mensualite, 3, "Mensualité Mars"},
        {PaymentType::mensualite, 4, "Mensualité Avril"},
        {PaymentType::mensualite, 5, "Mensualité Mai"},
        {PaymentType::mensualite, 6, "Mensualité Juin"},
        {PaymentType::mensualite, 7, "Mensualité 7"},
        {PaymentType::mensualite, 0, "Mensualité 0"},
        {PaymentType::mensualite, std::nullopt, "Mensualité"},
        {PaymentType::inscription, std::nullopt, "Inscription"},
        {PaymentType::inscription, 10, "Inscription"},  // a month only names monthly fees
        {PaymentType::cantine, std::nullopt, "Cantine"},
        {PaymentType::transport, std::nullopt, "Transport"},
        {PaymentType::fourniture, std::nullopt, "Fournitures"},
        {PaymentType::examen, std::nullopt, "Frais d'examen"},
        {PaymentType::autre, std::nullopt, "Autre"},
    };
    for (const auto& c : cases) {
        PaymentModel payment{.type = c.type, .month = c.month};
        EXPECT_EQ(payment.label(), QString::fromUtf8(c.label));
    }
}

// The net fee is fee × (100 − discount) / 100, rounded half away from zero. For example, 15005 at
// 50 % is 7502.5, which gives 7503, and −7502.5 gives −7503. Likewise 1 at 49 % is 0.51, which
// gives 1, while at 51 % it is 0.49, which gives 0.
TEST(SubscriptionModel, NetMonthlyFeeRoundsHalvesAwayFromZero) {
    struct Case {
        qint64 fee;
        qint64 discount;
        qint64 net;
    };
    const Case cases[] = {
        {2500, 10, 2250}, {2505, 10, 2255}, {15005, 50, 7503}, {15005, 100, 0}, {15005, 0, 15005},
        {1, 50, 1},       {3, 50, 2},       {1, 49, 1},        {1, 51, 0},      {-15005, 50, -7503},
    };
    for (const auto& c : cases) {
        SubscriptionModel subscription{.discountPercent = c.discount};
        EXPECT_EQ(subscription.netMonthlyFee(c.fee), c.net) << c.fee << " at " << c.discount << " %";
    }
}

}  // namespace
}  // namespace tav
