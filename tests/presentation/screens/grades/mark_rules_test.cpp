/*
 * Checks the pure rules behind the marks and subjects screens: how a typed mark is read and shown,
 * how pupil, class and export averages are computed, how a subject's code and coefficient come
 * from the form fields, and which programme subjects an import adds. Each test calls static
 * functions directly, with no database or window, so every expected value can be traced by hand
 * from its inputs.
 */
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/screens/grades/subject_rules.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using Kind = MarkRules::Input::Kind;

// Each case pairs raw text with the kind it should be read as. A comma or a dot is accepted as the
// decimal mark and surrounding spaces are ignored, but the value must lie in 0 to 20 inclusive. So
// "21", "20.5" and "-1" are refused just like "abc", while empty or all-space text counts as Blank
// rather than Refused.
TEST(MarkRulesTest, ReadsWhatIsTyped) {
    const struct {
        const char* text;
        Kind kind;
        double score;
    } cases[] = {
        {"12,5", Kind::Mark, 12.5}, {"12.5", Kind::Mark, 12.5},  {"20", Kind::Mark, 20},     {"0", Kind::Mark, 0},
        {" 7 ", Kind::Mark, 7},     {"21", Kind::Refused, 0},    {"20.5", Kind::Refused, 0}, {"-1", Kind::Refused, 0},
        {"abc", Kind::Refused, 0},  {"1.2.3", Kind::Refused, 0}, {",", Kind::Refused, 0},    {"", Kind::Blank, 0},
        {"   ", Kind::Blank, 0},
    };
    for (const auto& c : cases) {
        const MarkRules::Input input = MarkRules::read(QString::fromUtf8(c.text));
        EXPECT_EQ(input.kind, c.kind) << c.text;
        // The score is compared only for Mark cases, since the score of a refused or blank input
        // is not part of the expected result.
        if (c.kind == Kind::Mark) {
            EXPECT_DOUBLE_EQ(input.score, c.score) << c.text;
        }
    }
    // The message shown for a refused mark names the same 0 to 20 bounds that the cases above
    // test.
    EXPECT_EQ(MarkRules::rangeMessage(), QStringLiteral("La note doit être entre 0 et 20"));
}

// A stored mark is printed with no trailing zeros and never in exponent form, even for a value as
// small as 1e-7. An absent mark prints as an empty string.
TEST(MarkRulesTest, ShowsAStoredMarkInItsShortestForm) {
    EXPECT_EQ(MarkRules::format(std::nullopt), QString());
    EXPECT_EQ(MarkRules::format(15.0), QStringLiteral("15"));
    EXPECT_EQ(MarkRules::format(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(MarkRules::format(0.0), QStringLiteral("0"));
    EXPECT_EQ(MarkRules::format(13.25), QStringLiteral("13.25"));
    EXPECT_EQ(MarkRules::format(1e-7), QStringLiteral("0.0000001"));  // never an exponent
}

// Builds a mark on the usual scale of 20 unless another scale is passed as outOf.
GradeModel mark(GradeType type, double score, double outOf = 20) {
    return GradeModel{.type = type, .score = score, .outOf = outOf};
}

TEST(MarkRulesTest, PupilAverageWeighsTheCompositionTwiceOnTwenty) {
    const GradeModel devoir10 = mark(GradeType::devoir, 10);
    const GradeModel composition16 = mark(GradeType::composition, 16);
    const GradeModel composition12 = mark(GradeType::composition, 12);
    const GradeModel devoir9 = mark(GradeType::devoir, 9);
    EXPECT_EQ(MarkRules::pupilAverage(nullptr, nullptr), std::nullopt);
    EXPECT_DOUBLE_EQ(*MarkRules::pupilAverage(nullptr, &composition12), 12);
    // The composition counts twice, so a devoir of 10 with a composition of 16 gives (10 + 2 × 16)
    // / 3 = 14. Either mark alone is the average, and no marks at all gives no average.
    EXPECT_DOUBLE_EQ(*MarkRules::pupilAverage(&devoir10, &composition16), 14);
    EXPECT_DOUBLE_EQ(*MarkRules::pupilAverage(&devoir9, nullptr), 9);
    const GradeModel onTen = mark(GradeType::devoir, 5, 10);  // counts as 10 on 20
    // The mark of 5 on 10 is scaled to 10 on 20 before averaging, so the average is 10.
    EXPECT_DOUBLE_EQ(*MarkRules::pupilAverage(&onTen, nullptr), 10);
}

TEST(MarkRulesTest, ClassAverageIsThePlainMeanOfTheAveragesThatExist) {
    EXPECT_EQ(MarkRules::classAverage({}), std::nullopt);
    // The class average is the plain mean, (12 + 14 + 10) / 3 = 12, and an empty list gives no
    // average. twoDecimals rounds 13.456 to 13.46 and pads 12 to 12.00.
    EXPECT_DOUBLE_EQ(*MarkRules::classAverage({12, 14, 10}), 12);
    EXPECT_EQ(MarkRules::twoDecimals(12), QStringLiteral("12.00"));
    EXPECT_EQ(MarkRules::twoDecimals(13.456), QStringLiteral("13.46"));
}

TEST(MarkRulesTest, TheExportAveragesEveryMarkOfAPupil) {
    std::vector<GradeModel> grades{mark(GradeType::devoir, 10), mark(GradeType::composition, 16),
                                   mark(GradeType::devoir, 13)};
    grades[0].studentId = grades[1].studentId = grades[2].studentId = QStringLiteral("a");
    GradeModel other = mark(GradeType::composition, 8);
    other.studentId = QStringLiteral("b");
    grades.push_back(other);
    const auto averages = MarkRules::averagesByPupil(grades);
    // Pupil a has two devoirs and one composition weighted twice: (10 + 32 + 13) / 4 = 13.75.
    // Pupil b's lone composition gives 8, and a pupil with no marks gets no entry at all.
    EXPECT_DOUBLE_EQ(averages.value(QStringLiteral("a")), (10 + 2 * 16 + 13) / 4.0);
    EXPECT_DOUBLE_EQ(averages.value(QStringLiteral("b")), 8);
    EXPECT_FALSE(averages.contains(QStringLiteral("c")));
}

// The default code takes the first two letters of the name, upper-cased, skipping spaces and
// digits. So "2nde langue" gives ND and "E P S" gives EP. A name with no letter falls back to its
// first two characters, and an empty name gives an empty code.
TEST(SubjectRulesTest, TheDefaultCodeIsUpToTheFirstTwoLetters) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"Mathématiques", "MA"},
        {"X", "X"},  // one letter: no crash, one letter
        {"  é  ", "É"},
        {"Éducation civique", "ÉD"},
        {"Vie de l'internat", "VI"},
        {"E P S", "EP"},  // two words: the letters, not the space
        {"2nde langue", "ND"},
        {"123", "12"},  // no letter at all: the first two characters
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubjectRules::defaultCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(SubjectRulesTest, CodeAndCoefficientFromTheFields) {
    // A typed code is trimmed and upper-cased; a blank one falls back to the default code built
    // from the name.
    EXPECT_EQ(SubjectRules::code(QStringLiteral("math "), QStringLiteral("Mathématiques")), QStringLiteral("MATH"));
    EXPECT_EQ(SubjectRules::code(QStringLiteral("  "), QStringLiteral("Mathématiques")), QStringLiteral("MA"));
    // An empty or non-numeric coefficient becomes 1, but an explicit 0 is kept as 0.
    EXPECT_EQ(SubjectRules::coefficient(QString()), 1);
    EXPECT_EQ(SubjectRules::coefficient(QStringLiteral("0")), 0);
    EXPECT_EQ(SubjectRules::coefficient(QStringLiteral("4")), 4);
    EXPECT_EQ(SubjectRules::coefficient(QStringLiteral("x")), 1);
}

TEST(SubjectRulesTest, TheProgrammeAddsOnlyTheCodesNotPresent) {
    // A fixed time is used so that createdAt on each added subject can be compared exactly.
    const QDateTime now(QDate(2026, 10, 5), QTime(9, 0));
    const auto added = SubjectRules::programmeToAdd(getSubjectsForType(SchoolType::francais),
                                                    {QStringLiteral("FR"), QStringLiteral("MATH")},
                                                    QStringLiteral("cls_1"), 1234, now);
    // The French programme has eight codes, as the "fr" case below shows. FR and MATH are already
    // present, so six are added at positions 2 to 7, and the first one's expected id joins the
    // passed 1234 with its position 2.
    ASSERT_EQ(added.size(), 6u);
    EXPECT_EQ(added.front().code, QStringLiteral("ANG"));
    EXPECT_EQ(added.front().id, QStringLiteral("sub_1234_2"));
    EXPECT_EQ(added.front().position, 2);
    EXPECT_EQ(added.back().position, 7);
    EXPECT_EQ(added.back().classId, QStringLiteral("cls_1"));
    EXPECT_EQ(added.back().teacher, std::nullopt);
    EXPECT_EQ(added.back().createdAt, now);
    // Codes compare exactly: "fr" is not "FR".
    EXPECT_EQ(SubjectRules::programmeToAdd(getSubjectsForType(SchoolType::francais), {QStringLiteral("fr")},
                                           QStringLiteral("cls_1"), 1, now)
                  .size(),
              8u);
    // Once every programme code is already present, nothing is added.
    QStringList all;
    for (const Subject& s : getSubjectsForType(SchoolType::francais)) all << s.code;
    EXPECT_TRUE(
        SubjectRules::programmeToAdd(getSubjectsForType(SchoolType::francais), all, QStringLiteral("cls_1"), 1, now)
            .empty());
    // The message counts the added subjects, and a count of zero gets its own wording.
    EXPECT_EQ(SubjectRules::importMessage(6), QStringLiteral("6 matière(s) ajoutée(s)"));
    EXPECT_EQ(SubjectRules::importMessage(0), QStringLiteral("Toutes les matières sont déjà présentes"));
}

}  // namespace
}  // namespace tav
