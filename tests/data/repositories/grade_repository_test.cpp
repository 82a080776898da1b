/*
 * Exercises the grade repository on a real temporary database: subjects of a class, marks saved,
 * read back, replaced and deleted, and the report cards built from them. The fixture's helpers
 * save subjects through the repository, and marks as a devoir out of 20, term 1, in the current
 * year, each under a fresh id. card and classCards always ask for class cls_a of that year. The
 * report-card tests check averages on 20, line order by subject position, coefficients, ranks,
 * class size and class average. The last test demands that class cards match cards built pupil by
 * pupil.
 */
#include "data/repositories/grade_repository.h"

#include "data/repositories/fixtures.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

using namespace Qt::StringLiterals;

using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;

class GradeRepositoryTest : public fixtures::RepositoryTest {
protected:
    // Declared in the derived class, so it is built after the base's m_db it is given, since base
    // members are always constructed first.
    GradeRepository m_repo{m_db};
    // Counter behind mark ids. The prefix increment makes the first id grd_1, and because ids
    // never repeat within a test, every mark call adds a row rather than replacing one saved under
    // the same id.
    int m_next = 0;

    void subject(const QString& id, const QString& name, qint64 coefficient, const QString& classId = u"cls_a"_s,
                 qint64 position = 0) {
        // Starts from the shared builder, whose code is the first four letters of the name in
        // capitals. It then overrides coefficient and position and saves through the repository,
        // not through storeSubject.
        SubjectModel s = fixtures::makeSubject(id, name, classId);
        s.coefficient = coefficient;
        s.position = position;
        m_repo.saveSubject(s);
    }

    void mark(const QString& pupil, const QString& subjectId, double score, GradeType type = GradeType::devoir,
              double outOf = 20, qint64 term = 1, const QString& year = kYear) {
        // recordedAt is the same fixed moment for every mark, so only the id tells two otherwise
        // equal calls apart.
        m_repo.saveGrade(GradeModel{.id = QStringLiteral("grd_%1").arg(++m_next),
                                    .studentId = pupil,
                                    .subjectId = subjectId,
                                    .term = term,
                                    .type = type,
                                    .score = score,
                                    .outOf = outOf,
                                    .academicYear = year,
                                    .recordedAt = at(2025, 11, 3, 10)});
    }

    // Single-pupil card, always for class cls_a in the current year; being alone, it carries no
    // rank, class size or class average.
    ReportCard card(const QString& pupil, qint64 term = 1) { return m_repo.reportCard(kYear, u"cls_a"_s, pupil, term); }

    std::vector<ReportCard> classCards(const std::vector<QString>& pupils, qint64 term = 1) {
        return m_repo.classReportCards(kYear, u"cls_a"_s, pupils, term);
    }

    // Counts rows straight from grades_table, across every pupil, year and term, so it also sees
    // marks that the repository's filtered reads would skip.
    qint64 countGrades() { return qint64(m_db.customSelect(QStringLiteral("SELECT id FROM grades_table;")).size()); }
};

TEST_F(GradeRepositoryTest, SubjectsOfClassByPositionThenName) {
    // Position outranks name: Mathématiques, at position 1, comes last even though M sorts before
    // a. sub_4 belongs to cls_b and is left out.
    subject(u"sub_1"_s, u"Mathématiques"_s, 4, u"cls_a"_s, 1);
    subject(u"sub_2"_s, u"anglais"_s, 2, u"cls_a"_s, 0);
    subject(u"sub_3"_s, u"Français"_s, 4, u"cls_a"_s, 0);
    subject(u"sub_4"_s, u"Arabe"_s, 3, u"cls_b"_s, 0);

    std::vector<QString> names;
    for (const auto& s : m_repo.subjectsOfClass(u"cls_a"_s)) names.push_back(s.name);
    // SQLite's text order: capitals before small letters.
    EXPECT_EQ(names, (std::vector<QString>{u"Français"_s, u"anglais"_s, u"Mathématiques"_s}));
    // A class with no subjects gives an empty list, not an error.
    EXPECT_TRUE(m_repo.subjectsOfClass(u"cls_z"_s).empty());
}

TEST_F(GradeRepositoryTest, SubjectRoundTripAndResave) {
    SubjectModel s = fixtures::makeSubject(u"sub_1"_s, u"Sciences"_s, u"cls_a"_s, u"ens_1"_s);
    s.coefficient = 3;
    s.position = 5;
    m_repo.saveSubject(s);
    s.name = u"SVT"_s;
    s.teacher = std::nullopt;
    // Saving again under the same id replaces the row. One subject remains, with the new name and
    // the teacher cleared, while code, coefficient, position and creation time come from the
    // model.
    m_repo.saveSubject(s);

    const auto subjects = m_repo.subjectsOfClass(u"cls_a"_s);
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0].name, u"SVT"_s);
    EXPECT_EQ(subjects[0].code, s.code);
    EXPECT_EQ(subjects[0].coefficient, 3);
    EXPECT_EQ(subjects[0].position, 5);
    EXPECT_EQ(subjects[0].teacher, std::nullopt);
    EXPECT_EQ(subjects[0].createdAt, s.createdAt);
}

TEST_F(GradeRepositoryTest, MarkRoundTripAndFilters) {
    const GradeModel g{.id = u"grd_x"_s,
                       .studentId = u"elv_1"_s,
                       .subjectId = u"sub_1"_s,
                       .term = 2,
                       .type = GradeType::composition,
                       .score = 13.5,
                       .outOf = 40,
                       .academicYear = kYear,
                       .comment = u"Bien"_s,
                       .recordedAt = at(2026, 1, 12, 9, 30)};
    // g is the only composition, out of 40 and with a comment. Each mark that follows differs from
    // it in one filter, so both reads below must return exactly two rows: gradesOf finds g and the
    // sub_2 mark, and gradesOfSubject finds g and elv_2's mark.
    m_repo.saveGrade(g);
    mark(u"elv_1"_s, u"sub_1"_s, 10, GradeType::devoir, 20, 1);             // other term
    mark(u"elv_1"_s, u"sub_1"_s, 10, GradeType::devoir, 20, 2, kNextYear);  // other year
    mark(u"elv_2"_s, u"sub_1"_s, 10, GradeType::devoir, 20, 2);             // other pupil
    mark(u"elv_1"_s, u"sub_2"_s, 10, GradeType::devoir, 20, 2);             // other subject

    const auto ofPupil = m_repo.gradesOf(kYear, u"elv_1"_s, 2);
    ASSERT_EQ(ofPupil.size(), 2u);
    const auto ofSubject = m_repo.gradesOfSubject(kYear, u"sub_1"_s, 2);
    ASSERT_EQ(ofSubject.size(), 2u);
    // The order of the two rows is not relied on; g is picked by its id.
    const GradeModel& read = ofSubject[0].id == g.id ? ofSubject[0] : ofSubject[1];
    EXPECT_EQ(read.id, g.id);
    EXPECT_EQ(read.studentId, g.studentId);
    EXPECT_EQ(read.term, 2);
    EXPECT_EQ(read.type, GradeType::composition);
    EXPECT_EQ(read.score, 13.5);
    EXPECT_EQ(read.outOf, 40);
    EXPECT_EQ(read.comment, g.comment);
    EXPECT_EQ(read.recordedAt, g.recordedAt);

    // Entering the mark again under its id replaces it; clearing it deletes it.
    GradeModel again = g;
    again.score = 17;
    again.comment = std::nullopt;
    m_repo.saveGrade(again);
    // Still two rows, because the same id replaced the stored mark instead of adding one.
    EXPECT_EQ(m_repo.gradesOfSubject(kYear, u"sub_1"_s, 2).size(), 2u);
    m_repo.deleteGrade(g.id);
    // Deleting an id that has no row does not throw. Afterwards only elv_2's mark on sub_1
    // remains.
    m_repo.deleteGrade(u"grd_none"_s);
    EXPECT_EQ(m_repo.gradesOfSubject(kYear, u"sub_1"_s, 2).size(), 1u);
}

TEST_F(GradeRepositoryTest, UnknownStoredTypeReadsAsDevoir) {
    mark(u"elv_1"_s, u"sub_1"_s, 12);
    // Stored type values are matched as written: 'Composition' with a capital is not recognised
    // and falls back to devoir.
    m_db.customStatement(QStringLiteral("UPDATE grades_table SET type = 'Composition';"));
    EXPECT_EQ(m_repo.gradesOf(kYear, u"elv_1"_s, 1).at(0).type, GradeType::devoir);
}

TEST_F(GradeRepositoryTest, DeletingASubjectDeletesItsMarksOfEveryYearAndTerm) {
    subject(u"sub_1"_s, u"Maths"_s, 4);
    subject(u"sub_2"_s, u"Français"_s, 4);
    mark(u"elv_1"_s, u"sub_1"_s, 12, GradeType::devoir, 20, 1);
    mark(u"elv_1"_s, u"sub_1"_s, 12, GradeType::devoir, 20, 3, kNextYear);
    mark(u"elv_1"_s, u"sub_2"_s, 12);

    // The two sub_1 marks, in different years and terms, go with the subject. Only sub_2's mark is
    // left, and countGrades sees it as the single remaining row.
    m_repo.deleteSubject(u"sub_1"_s);

    ASSERT_EQ(m_repo.subjectsOfClass(u"cls_a"_s).size(), 1u);
    EXPECT_EQ(countGrades(), 1);
    EXPECT_EQ(m_repo.gradesOf(kYear, u"elv_1"_s, 1).at(0).subjectId, u"sub_2"_s);
}

TEST_F(GradeRepositoryTest, FailedSubjectDeleteLeavesSubjectAndMarks) {
    subject(u"sub_1"_s, u"Maths"_s, 4);
    mark(u"elv_1"_s, u"sub_1"_s, 12);
    mark(u"elv_2"_s, u"sub_1"_s, 14);
    // A trigger makes SQLite abort any delete on subjects_table.
    m_db.customStatement(QStringLiteral(
        "CREATE TRIGGER keep_subjects BEFORE DELETE ON subjects_table BEGIN SELECT RAISE(ABORT, 'refus'); END;"));

    // The repository reports the abort as an Error. Both the subject and its two marks remain, so
    // no mark is lost when the subject cannot be removed.
    EXPECT_THROW(m_repo.deleteSubject(u"sub_1"_s), Error);
    EXPECT_EQ(m_repo.subjectsOfClass(u"cls_a"_s).size(), 1u);
    EXPECT_EQ(countGrades(), 2);
}

// One subject, several marks: the subject's average on 20.
TEST_F(GradeRepositoryTest, SubjectAverageWeighsCompositionsAndScalesToTwenty) {
    struct Mark {
        double score, outOf;
        GradeType type;
    };
    struct Case {
        const char* what;
        std::vector<Mark> marks;
        double average;
    };
    // Each mark is scaled to score/outOf·20; compositions weigh 2 and devoirs 1. 14 and 8 give
    // (28+8)/3 = 12, and 30/40 gives 15. 5/10 scales to 10 and weighs 2, so with 16 it gives
    // (20+16)/3 = 12. Out of 0 counts 0 with weight 1, giving (0+20)/2 = 10. 25/20 stays 25, and
    // -4 with 10 gives 3.
    const std::vector<Case> cases{
        {"composition counts twice", {{14, 20, GradeType::composition}, {8, 20, GradeType::devoir}}, 12},
        {"out of 40", {{30, 40, GradeType::devoir}}, 15},
        {"out of 10 beside out of 20", {{5, 10, GradeType::composition}, {16, 20, GradeType::devoir}}, 12},
        {"out of 0 counts 0 with its weight", {{15, 0, GradeType::devoir}, {20, 20, GradeType::devoir}}, 10},
        {"above its maximum is not capped", {{25, 20, GradeType::devoir}}, 25},
        {"negative score averaged as it is", {{-4, 20, GradeType::devoir}, {10, 20, GradeType::devoir}}, 3},
    };
    // Coefficient 1. Each case below uses a new pupil, so its marks never mix with those of
    // another case.
    subject(u"sub_1"_s, u"Maths"_s, 1);
    int pupil = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("elv_%1").arg(++pupil);
        for (const Mark& m : c.marks) mark(id, u"sub_1"_s, m.score, m.type, m.outOf);
        const ReportCard rc = card(id);
        ASSERT_EQ(rc.averages.size(), 1) << c.what;
        EXPECT_DOUBLE_EQ(rc.averages[0].average, c.average) << c.what;
        EXPECT_EQ(rc.averages[0].subjectName, u"Maths"_s);
    }
}

TEST_F(GradeRepositoryTest, CardLinesInSubjectOrderWithCoefficients) {
    // Positions 1, 2 and 3 set the line order Français, Maths, EPS regardless of the order of
    // saving. EPS has no mark and gets no line, so the total of coefficients is 2 + 4 = 6.
    subject(u"sub_m"_s, u"Maths"_s, 4, u"cls_a"_s, 2);
    subject(u"sub_f"_s, u"Français"_s, 2, u"cls_a"_s, 1);
    subject(u"sub_e"_s, u"EPS"_s, 4, u"cls_a"_s, 3);  // no mark: off the card
    mark(u"elv_1"_s, u"sub_m"_s, 12);
    mark(u"elv_1"_s, u"sub_f"_s, 18);

    const ReportCard rc = card(u"elv_1"_s);
    EXPECT_EQ(rc.studentId, u"elv_1"_s);
    EXPECT_EQ(rc.term, 1);
    ASSERT_EQ(rc.averages.size(), 2);
    EXPECT_EQ(rc.averages[0].subjectName, u"Français"_s);
    EXPECT_EQ(rc.averages[0].coefficient, 2);
    EXPECT_EQ(rc.averages[1].subjectName, u"Maths"_s);
    EXPECT_EQ(rc.totalCoefficients(), 6);
    // (36 + 48) / 6 = 14, the value whose mention is checked next.
    EXPECT_DOUBLE_EQ(rc.generalAverage(), (18.0 * 2 + 12.0 * 4) / 6);
    EXPECT_EQ(rc.mention(), u"Tableau d'honneur"_s);  // 14
    EXPECT_FALSE(rc.rank.has_value());
    EXPECT_FALSE(rc.classSize.has_value());
    EXPECT_FALSE(rc.classAverage.has_value());
}

TEST_F(GradeRepositoryTest, MarksOfOtherTermsYearsAndClassesStayOffTheCard) {
    subject(u"sub_m"_s, u"Maths"_s, 1);
    subject(u"sub_b"_s, u"Anglais"_s, 1, u"cls_b"_s);
    // Only this mark counts: term 1, current year, on a subject of cls_a. The term-2, next-year,
    // cls_b and unknown-subject marks are all ignored, so the Maths line averages 10 and term 3
    // has no lines.
    mark(u"elv_1"_s, u"sub_m"_s, 10);
    mark(u"elv_1"_s, u"sub_m"_s, 20, GradeType::composition, 20, 2);
    mark(u"elv_1"_s, u"sub_m"_s, 20, GradeType::composition, 20, 1, kNextYear);
    mark(u"elv_1"_s, u"sub_b"_s, 20);     // subject of another class
    mark(u"elv_1"_s, u"sub_gone"_s, 20);  // subject that no longer exists

    const ReportCard rc = card(u"elv_1"_s);
    ASSERT_EQ(rc.averages.size(), 1);
    EXPECT_DOUBLE_EQ(rc.averages[0].average, 10);
    EXPECT_TRUE(card(u"elv_1"_s, 3).averages.isEmpty());

    // The class cards apply the same filters and give the same average.
    const auto ranked = classCards({u"elv_1"_s});
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_DOUBLE_EQ(ranked[0].generalAverage(), 10);
}

TEST_F(GradeRepositoryTest, CoefficientsOfZeroGiveZeroAndAreStillRanked) {
    subject(u"sub_m"_s, u"Maths"_s, 0);
    mark(u"elv_1"_s, u"sub_m"_s, 18);
    // elv_2 has no mark and gets no card. With every coefficient at zero, the general average is 0
    // rather than a division error; the card is not passing, yet the pupil is still ranked first.
    const auto cards = classCards({u"elv_1"_s, u"elv_2"_s});
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].generalAverage(), 0);
    EXPECT_FALSE(cards[0].isPassing());
    EXPECT_EQ(cards[0].mention(), u"Travail insuffisant"_s);
    EXPECT_EQ(cards[0].rank, 1);
}

TEST_F(GradeRepositoryTest, ClassRanksTiesAndClassAverage) {
    subject(u"sub_m"_s, u"Maths"_s, 2);
    subject(u"sub_f"_s, u"Français"_s, 1);
    // Term-1 general averages: a 9, b 12 on both subjects so 12, c's composition 16, and d 12 on
    // Français only. elv_e's only mark is in term 2.
    mark(u"elv_a"_s, u"sub_m"_s, 9);
    mark(u"elv_b"_s, u"sub_m"_s, 12);
    mark(u"elv_b"_s, u"sub_f"_s, 12);
    mark(u"elv_c"_s, u"sub_m"_s, 16, GradeType::composition);
    mark(u"elv_d"_s, u"sub_f"_s, 12);
    // elv_e has no mark in the term.
    mark(u"elv_e"_s, u"sub_m"_s, 20, GradeType::devoir, 20, 2);

    const auto cards = classCards({u"elv_a"_s, u"elv_b"_s, u"elv_c"_s, u"elv_d"_s, u"elv_e"_s});
    std::vector<QString> order;
    for (const auto& c : cards) order.push_back(c.studentId);
    // Best first; b and d tie at 12 and take ranks 2 and 3 in the order given; e is left out.
    EXPECT_EQ(order, (std::vector<QString>{u"elv_c"_s, u"elv_b"_s, u"elv_d"_s, u"elv_a"_s}));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].rank, qint64(i + 1));
        EXPECT_EQ(cards[i].classSize, 4);
        ASSERT_TRUE(cards[i].classAverage.has_value());
        // Class size counts only the four ranked pupils, and the class average is taken over their
        // general averages: 49 / 4 = 12.25.
        EXPECT_DOUBLE_EQ(*cards[i].classAverage, (16.0 + 12 + 12 + 9) / 4);
    }
    // c has one line, and b has one per subject.
    EXPECT_EQ(cards[0].averages.size(), 1);
    EXPECT_EQ(cards[1].averages.size(), 2);
}

TEST_F(GradeRepositoryTest, OnePupilWithMarksAmongMany) {
    subject(u"sub_m"_s, u"Maths"_s, 3);
    mark(u"elv_07"_s, u"sub_m"_s, 11, GradeType::composition);
    mark(u"elv_07"_s, u"sub_m"_s, 14);
    std::vector<QString> pupils;
    // Ids are zero-padded to two digits, elv_01 to elv_30, so elv_07 is among them.
    for (int i = 1; i <= 30; ++i) pupils.push_back(QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0')));

    const auto cards = classCards(pupils);
    // Only elv_07 has marks and only it gets a card: (11·2 + 14) / 3 = 12. That is also the class
    // average of a class of one.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].studentId, u"elv_07"_s);
    EXPECT_EQ(cards[0].rank, 1);
    EXPECT_EQ(cards[0].classSize, 1);
    EXPECT_DOUBLE_EQ(cards[0].classAverage.value(), 12);
    EXPECT_DOUBLE_EQ(cards[0].generalAverage(), 12);
}

TEST_F(GradeRepositoryTest, NoMarksAtAllGivesEveryCardUnranked) {
    subject(u"sub_m"_s, u"Maths"_s, 3);
    mark(u"elv_b"_s, u"sub_m"_s, 11, GradeType::devoir, 20, 2);

    // No pupil has a term-1 mark. So, unlike the cases above, every listed pupil gets a card, in
    // the order given, with no lines and no ranking.
    const auto cards = classCards({u"elv_b"_s, u"elv_a"_s});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].studentId, u"elv_b"_s);
    EXPECT_EQ(cards[1].studentId, u"elv_a"_s);
    for (const auto& c : cards) {
        EXPECT_TRUE(c.averages.isEmpty());
        EXPECT_FALSE(c.rank.has_value());
        EXPECT_FALSE(c.classSize.has_value());
        EXPECT_FALSE(c.classAverage.has_value());
    }
    // An empty list gives no cards.
    EXPECT_TRUE(classCards({}).empty());
    // A class without subjects: nobody has a line.
    EXPECT_EQ(m_repo.classReportCards(kYear, u"cls_empty"_s, {u"elv_b"_s}, 2).size(), 1u);
}

TEST_F(GradeRepositoryTest, LongListsAndPupilsListedTwice) {
    subject(u"sub_m"_s, u"Maths"_s, 2);
    mark(u"elv_x"_s, u"sub_m"_s, 13, GradeType::composition);
    mark(u"elv_x"_s, u"sub_m"_s, 7);
    mark(u"elv_649"_s, u"sub_m"_s, 15);
    std::vector<QString> pupils;
    // Builds 700 ids, elv_0 to elv_699. Two slots are then overwritten with elv_x, so elv_x is
    // listed twice and elv_0 and elv_650 not at all.
    for (int i = 0; i < 700; ++i) pupils.push_back(QStringLiteral("elv_%1").arg(i));
    pupils[0] = u"elv_x"_s;
    pupils[650] = u"elv_x"_s;  // read in another batch of the list

    const auto cards = classCards(pupils);
    // elv_649, at 15, ranks first. Each listing of elv_x, at (13·2 + 7) / 3 = 11, gets its own
    // card with ranks 2 and 3, and each counts toward a class size of 3.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].studentId, u"elv_649"_s);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(cards[i].studentId, u"elv_x"_s);
        EXPECT_EQ(cards[i].rank, qint64(i + 1));
        EXPECT_DOUBLE_EQ(cards[i].generalAverage(), 11);
    }
    EXPECT_EQ(cards[0].classSize, 3);
}

// The class cards come from one read of the class's marks: they must match the cards computed pupil by pupil.
TEST_F(GradeRepositoryTest, ClassCardsMatchCardsComputedOneByOne) {
    subject(u"sub_m"_s, u"Maths"_s, 4, u"cls_a"_s, 0);
    subject(u"sub_f"_s, u"Français"_s, 3, u"cls_a"_s, 1);
    subject(u"sub_s"_s, u"Sciences"_s, 2, u"cls_a"_s, 2);
    subject(u"sub_x"_s, u"Arabe"_s, 5, u"cls_b"_s, 0);
    const std::vector<QString> subjects{u"sub_m"_s, u"sub_f"_s, u"sub_s"_s, u"sub_x"_s};
    std::vector<QString> pupils;
    // All marks are written inside one transaction, and the pupils list is filled from the same
    // loop.
    m_db.transaction([&] {
        for (int p = 0; p < 12; ++p) {
            const QString id = QStringLiteral("elv_%1").arg(p);
            if (p < 10) pupils.push_back(id);  // the last two are marked but not asked for
            for (int k = 0; k < 9; ++k) {
                // A mark is skipped whenever p·7 + k is divisible by 5. The rest cycle through
                // four subjects, including cls_b's sub_x, with scores from 0 to 20. k 0, 3 and 6
                // are compositions, k 0, 4 and 8 are out of 40, odd k fall in term 2, and k 8 is
                // in the next year. For p 0, k 0 is skipped and k 1 gives sub_f, score 7, a devoir
                // out of 20 in term 2.
                if ((p * 7 + k) % 5 == 0) continue;
                mark(id, subjects[std::size_t((p + k) % 4)], (p * 13 + k * 7) % 21,
                     k % 3 == 0 ? GradeType::composition : GradeType::devoir, k % 4 == 0 ? 40 : 20, 1 + k % 2,
                     k == 8 ? kNextYear : kYear);
            }
        }
    });
    // A pupil with no marks at all, besides elv_10 and elv_11, which have marks but are not asked
    // for.
    pupils.push_back(u"elv_nobody"_s);

    // No mark is in term 3, so that round compares cards with no lines.
    for (qint64 term : {1, 2, 3}) {
        const auto cards = classCards(pupils, term);
        for (const ReportCard& c : cards) {
            const ReportCard single = card(c.studentId, term);
            ASSERT_EQ(c.averages.size(), single.averages.size()) << c.studentId.toStdString();
            for (qsizetype i = 0; i < c.averages.size(); ++i) {
                EXPECT_EQ(c.averages[i].subjectName, single.averages[i].subjectName);
                EXPECT_EQ(c.averages[i].coefficient, single.averages[i].coefficient);
                // Exact equality: both paths must compute the very same value, not merely a close
                // one.
                EXPECT_EQ(c.averages[i].average, single.averages[i].average);
            }
        }
        // Cards come best first, so general averages never increase down the list.
        for (std::size_t i = 1; i < cards.size(); ++i)
            EXPECT_GE(cards[i - 1].generalAverage(), cards[i].generalAverage());
    }
}

}  // namespace
}  // namespace tav
