/*
 * Checks the subject programme of each school type: its codes in table order, its coefficient
 * total, its accented names, that each call returns one and the same stored list, that
 * subjectsByType() yields its keys in the order of SchoolTypeExtension::values(), and that a type
 * with no programme gives an empty list.
 */
#include "core/constants/subjects_by_type.h"

#include "core/qt_printers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Reduces subjects to their codes so a whole programme compares as one list, order included.
QStringList codesOf(const QList<Subject>& subjects) {
    QStringList codes;
    for (const auto& subject : subjects) codes.append(subject.code);
    return codes;
}

// One total per type catches any changed coefficient without listing each: the eight francais
// subjects must add up to 17.
qint64 coefficientSum(const QList<Subject>& subjects) {
    qint64 sum = 0;
    for (const auto& subject : subjects) sum += subject.coefficient;
    return sum;
}

TEST(SubjectsByType, EachTypeInTableOrder) {
    EXPECT_EQ(codesOf(getSubjectsForType(SchoolType::francais)),
              (QStringList{"FR", "MATH", "ANG", "SCI", "HG", "EPS", "INFO", "CIV"}));
    EXPECT_EQ(codesOf(getSubjectsForType(SchoolType::francoArabe)),
              (QStringList{"FR", "MATH", "AR", "EI", "CORAN", "ANG", "SCI", "HG", "EPS"}));
    EXPECT_EQ(codesOf(getSubjectsForType(SchoolType::bilingue)),
              (QStringList{"FR", "MATH_FR", "MATH_AR", "AR", "ANG", "SCI", "HG", "EPS"}));
    EXPECT_EQ(codesOf(getSubjectsForType(SchoolType::internat)),
              (QStringList{"FR", "MATH", "ANG", "SCI", "HG", "VIE", "ACT", "EPS"}));

    EXPECT_EQ(coefficientSum(getSubjectsForType(SchoolType::francais)), 17);
    EXPECT_EQ(coefficientSum(getSubjectsForType(SchoolType::francoArabe)), 21);
    EXPECT_EQ(coefficientSum(getSubjectsForType(SchoolType::bilingue)), 17);
    EXPECT_EQ(coefficientSum(getSubjectsForType(SchoolType::internat)), 18);
}

TEST(SubjectsByType, NamesWithAccentsAndApostrophes) {
    const auto& francais = getSubjectsForType(SchoolType::francais);
    EXPECT_EQ(francais[0].name, QString::fromUtf8("Français"));
    // Index 7 is the last francais subject, CIV in the order checked above.
    EXPECT_EQ(francais[7].name, QString::fromUtf8("Éducation civique"));
    EXPECT_EQ(getSubjectsForType(SchoolType::francoArabe)[3].name, QString::fromUtf8("Éducation islamique"));
    EXPECT_EQ(getSubjectsForType(SchoolType::bilingue)[2].name, QString::fromUtf8("Mathématiques (AR)"));
    EXPECT_EQ(getSubjectsForType(SchoolType::internat)[5].name, QString::fromUtf8("Vie de l'internat"));
    EXPECT_EQ(getSubjectsForType(SchoolType::internat)[6].name, QString::fromUtf8("Activités parascolaires"));
}

TEST(SubjectsByType, TwoCallsGiveTheSameList) {
    // Addresses, not contents, are compared: the reference returned points to the same list on
    // every call, so it is not built anew each time.
    EXPECT_EQ(&getSubjectsForType(SchoolType::bilingue), &getSubjectsForType(SchoolType::bilingue));
}

TEST(SubjectsByType, MapKeysInDeclaredOrder) {
    QList<SchoolType> keys;
    // Iterating subjectsByType() gives pairs whose first member is the school type.
    for (const auto& entry : subjectsByType()) keys.append(entry.first);
    EXPECT_EQ(keys, SchoolTypeExtension::values());
}

TEST(SubjectsByType, TypeWithoutProgrammeGivesAnEmptyList) {
    // The cast makes a value outside the four declared types without going through fromValue; the
    // lookup must give an empty list for it.
    EXPECT_TRUE(getSubjectsForType(static_cast<SchoolType>(42)).isEmpty());
}

}  // namespace
}  // namespace tav
