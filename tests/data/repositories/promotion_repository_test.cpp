/*
 * Checks the promotion repository, which is built over the grade and student repositories. It
 * covers annual results from term averages, for one pupil or for a whole class in a single read or
 * in shares of its subjects. It also covers decisions saved one per pupil and year, and decisions
 * applied to pupils. Marks and pupils are written through the other two repositories, and failures
 * are forced with triggers that refuse writes. Applying is checked both for its counts and for
 * what it leaves in the pupil and decision records when a write fails midway.
 */
#include "data/repositories/promotion_repository.h"

#include "data/repositories/fixtures.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>

#include <optional>

namespace tav {
namespace {

using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;
using fixtures::makePupil;
using fixtures::makeSubject;

// The id joins kYear and the pupil, so a pupil has one decision a year and saving another for that
// pupil replaces it. The average, author and creation time are fixed so tests can check they
// survive a save and an apply.
PromotionModel decide(const QString& studentId, PromotionDecision decision,
                      std::optional<QString> toClassId = std::nullopt, const QString& fromClassId = "cls_cm1") {
    return PromotionModel{.id = QStringLiteral("prm_") + kYear + QLatin1Char('_') + studentId,
                          .studentId = studentId,
                          .academicYear = kYear,
                          .fromClassId = fromClassId,
                          .toClassId = std::move(toClassId),
                          .decision = decision,
                          .annualAverage = 11.25,
                          .reason = std::nullopt,
                          .decidedBy = QStringLiteral("Awa Diop"),
                          .createdAt = at(2026, 7, 1, 10)};
}

class PromotionRepositoryTest : public fixtures::RepositoryTest {
protected:
    GradeRepository grades{m_db};
    StudentRepository students{m_db};
    // Declared after grades and students, so both are constructed before it is built over them.
    PromotionRepository repo{m_db, grades, students};

    // Saves a pupil made by makePupil, placed in the given class (cls_cm1 unless told otherwise).
    // Later checks read it back through getById.
    void enrol(const QString& id, const QString& classId = "cls_cm1") {
        StudentModel pupil = makePupil(id, "Prénom", "Nom");
        pupil.classId = classId;
        students.save(pupil);
    }
    // Saves one devoir mark out of 20 in kYear. Its id is built from pupil, subject, term and n,
    // so n tells apart several marks of one subject in one term.
    void markOf(const QString& student, const QString& subject, qint64 term, double score, int n = 0) {
        grades.saveGrade(GradeModel{.id = QStringLiteral("grd_%1_%2_%3_%4").arg(student, subject).arg(term).arg(n),
                                    .studentId = student,
                                    .subjectId = subject,
                                    .term = term,
                                    .type = GradeType::devoir,
                                    .score = score,
                                    .outOf = 20,
                                    .academicYear = kYear,
                                    .recordedAt = at(2026, 3, 1, 9)});
    }
    // Looks only among the cls_cm1 decisions of kYear, so a decision made from another class or in
    // another year reads as absent.
    std::optional<PromotionModel> storedDecision(const QString& studentId) {
        for (const auto& d : repo.ofClass(kYear, "cls_cm1"))
            if (d.studentId == studentId) return d;
        return std::nullopt;
    }
    // Makes the store refuse writes to the table for one pupil, standing for any failure of a write.
    void refuseWrites(const QString& table, const QString& condition) {
        // Makes one trigger per event, named refuse_<table>_<event>, each aborting only rows that
        // meet the condition. For example, refusing promotions_table creates
        // refuse_promotions_table_INSERT and refuse_promotions_table_UPDATE.
        for (const char* event : {"INSERT", "UPDATE"}) {
            m_db.customStatement(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 WHEN %3 "
                                                "BEGIN SELECT RAISE(ABORT, 'refus'); END;")
                                     .arg(table, QLatin1String(event), condition));
        }
    }
};

TEST_F(PromotionRepositoryTest, AnnualResultFromTheTermAverages) {
    grades.saveSubject(makeSubject("sub_fr", "Français", "cls_cm1"));
    grades.saveSubject(makeSubject("sub_ma", "Mathématiques", "cls_cm1"));
    // elv_1: 12 in term 1, nothing in term 2, 9 in term 3.
    markOf("elv_1", "sub_fr", 1, 14);
    markOf("elv_1", "sub_ma", 1, 10);
    markOf("elv_1", "sub_fr", 3, 9);
    // elv_2: only zeros in term 2, which count as 0, not as missing.
    markOf("elv_2", "sub_fr", 2, 0);
    markOf("elv_2", "sub_ma", 2, 0);

    // elv_1's term 1 averages 14 and 10 to 12. The annual figure averages only the terms present,
    // (12 + 9) / 2 = 10.5, and the absent term counts as missing, not as zero.
    const AnnualResult partial = repo.annualResult(kYear, "cls_cm1", "elv_1");
    EXPECT_EQ(partial.term1, 12.0);
    EXPECT_EQ(partial.term2, std::nullopt);
    EXPECT_EQ(partial.term3, 9.0);
    EXPECT_EQ(partial.annual(), 10.5);
    EXPECT_EQ(partial.missingTerms(), 1);
    EXPECT_FALSE(partial.isComplete());

    // Unlike a missing term, a term 2 of zeros gives a mean of 0.0 that counts toward the annual
    // figure, leaving terms 1 and 3 missing.
    const AnnualResult zeros = repo.annualResult(kYear, "cls_cm1", "elv_2");
    EXPECT_EQ(zeros.term2, 0.0);
    EXPECT_EQ(zeros.annual(), 0.0);
    EXPECT_EQ(zeros.missingTerms(), 2);

    // A pupil with no marks has no annual figure at all, not a figure of 0.
    const AnnualResult none = repo.annualResult(kYear, "cls_cm1", "elv_9");
    EXPECT_EQ(none.annual(), std::nullopt);
    EXPECT_EQ(none.missingTerms(), 3);
    // Marks of another year do not count.
    EXPECT_EQ(repo.annualResult(kNextYear, "cls_cm1", "elv_1").missingTerms(), 3);

    // The whole class at once gives each pupil the same result as one by one, a pupil listed twice
    // once, and a mark in another class's subject counting in neither.
    grades.saveSubject(makeSubject("sub_cm2", "Anglais", "cls_cm2"));
    markOf("elv_1", "sub_cm2", 1, 20);
    markOf("elv_1", "sub_ma", 2, 7, 1);
    markOf("elv_1", "sub_ma", 2, 13, 2);
    // elv_1 is asked for twice but gets one entry, and elv_9, with no marks, still gets one: three
    // entries in all. The 20 in cls_cm2's subject leaves term 1 at 12, and the term 2 marks of 7
    // and 13 give 10.
    const auto results = repo.classAnnualResults(kYear, "cls_cm1", {"elv_1", "elv_2", "elv_9", "elv_1"});
    EXPECT_EQ(results.value("elv_1").term1, 12.0);
    EXPECT_EQ(results.value("elv_1").term2, 10.0);
    ASSERT_EQ(results.size(), 3);
    for (const QString& id : {QStringLiteral("elv_1"), QStringLiteral("elv_2"), QStringLiteral("elv_9")}) {
        const AnnualResult alone = repo.annualResult(kYear, "cls_cm1", id);
        const AnnualResult together = results.value(id);
        EXPECT_EQ(together.term1, alone.term1) << id.toStdString();
        EXPECT_EQ(together.term2, alone.term2) << id.toStdString();
        EXPECT_EQ(together.term3, alone.term3) << id.toStdString();
    }
    EXPECT_EQ(repo.classAnnualResults(kNextYear, "cls_cm1", {"elv_1"}).value("elv_1").missingTerms(), 3);
}

// A class of more pupils than one statement binds: its subjects' marks are read at once, and those of a pupil
// not asked for (one who left) count for no one.
TEST_F(PromotionRepositoryTest, AClassOfManyPupilsHasEachOfItsOwnResults) {
    grades.saveSubject(makeSubject("sub_fr", "Français", "cls_cm1"));
    std::vector<QString> asked;
    m_db.transaction([&] {
        // Each pupil gets one mark, i % 21, in term 1 + i % 3. elv_0007 is marked but left out of
        // the pupils asked for.
        for (int i = 0; i < 620; ++i) {
            const QString id = QStringLiteral("elv_%1").arg(i, 4, 10, QLatin1Char('0'));
            markOf(id, "sub_fr", 1 + i % 3, i % 21);
            if (i != 7) asked.push_back(id);
        }
    });
    const auto results = repo.classAnnualResults(kYear, "cls_cm1", asked);
    ASSERT_EQ(results.size(), 619);
    EXPECT_FALSE(results.contains("elv_0007"));
    // The samples run across the list up to its last pupil. elv_0500 has 500 % 21 = 17 in term 1 +
    // 500 % 3 = 3, so its only available average is 17 and two terms are missing.
    for (const int i : {0, 1, 2, 499, 500, 501, 619}) {
        const QString id = QStringLiteral("elv_%1").arg(i, 4, 10, QLatin1Char('0'));
        const AnnualResult result = results.value(id);
        EXPECT_EQ(result.available(), QList<double>{double(i % 21)}) << i;
        EXPECT_EQ(result.missingTerms(), 2) << i;
        const AnnualResult alone = repo.annualResult(kYear, "cls_cm1", id);
        EXPECT_EQ(result.term1, alone.term1) << i;
        EXPECT_EQ(result.term2, alone.term2) << i;
        EXPECT_EQ(result.term3, alone.term3) << i;
    }
}

// A class's marks read in shares of its subjects, in any order, give each pupil exactly the result of one read:
// the same marks of each subject, in the same order, whatever share brought them.
TEST_F(PromotionRepositoryTest, MarksReadInSharesOfTheSubjectsGiveTheSameResults) {
    const char* subjects[] = {"sub_a", "sub_b", "sub_c", "sub_d", "sub_e"};
    for (const char* id : subjects) grades.saveSubject(makeSubject(id, id, "cls_cm1"));
    std::vector<QString> pupils;
    m_db.transaction([&] {
        // Forty pupils, five subjects and two marks per subject and term, with gaps by subject and
        // by term, give the shares uneven contents to merge.
        for (int i = 0; i < 40; ++i) {
            const QString id = QStringLiteral("elv_%1").arg(i, 2, 10, QLatin1Char('0'));
            pupils.push_back(id);
            for (int s = 0; s < 5; ++s) {
                if ((i + s) % 7 == 0) continue;  // a subject without marks for some
                for (int term = 1; term <= 3; ++term) {
                    if ((i + term) % 11 == 0) continue;  // a term without marks for others
                    markOf(id, subjects[s], term, (i * 7 + s * 3 + term) % 21, 1);
                    markOf(id, subjects[s], term, (i * 5 + s + term * 2) % 21, 2);
                }
            }
        }
    });
    const auto whole = repo.classAnnualResults(kYear, "cls_cm1", pupils);
    for (const int shares : {2, 3, 7}) {
        SCOPED_TRACE(shares);
        PromotionRepository::ClassMarks marks;
        // Shares are read from the last to the first, so the merge done by addShare must not
        // depend on the order in which shares arrive.
        for (int share = shares - 1; share >= 0; --share)
            PromotionRepository::addShare(marks, repo.classMarks(kYear, "cls_cm1", pupils, share, shares));
        // Results come from the merged marks alone, with no further read, and must match the
        // single read term by term.
        const auto together = PromotionRepository::annualResults(marks);
        ASSERT_EQ(together.size(), whole.size());
        for (const QString& id : pupils) {
            EXPECT_EQ(together.value(id).term1, whole.value(id).term1) << id.toStdString();
            EXPECT_EQ(together.value(id).term2, whole.value(id).term2) << id.toStdString();
            EXPECT_EQ(together.value(id).term3, whole.value(id).term3) << id.toStdString();
        }
    }
}

TEST_F(PromotionRepositoryTest, DecisionsAreSavedByPupilAndYearAndReadByClass) {
    PromotionModel first = decide("elv_1", PromotionDecision::redouble, "cls_cm1");
    first.reason = QStringLiteral("Trop d'absences");
    repo.saveAll({first, decide("elv_2", PromotionDecision::admis, "cls_cm2"),
                  decide("elv_3", PromotionDecision::admis, "cls_6e", "cls_cm2")});
    PromotionModel other = decide("elv_4", PromotionDecision::admis);
    other.id = QStringLiteral("prm_2024-2025_elv_4");
    other.academicYear = QStringLiteral("2024-2025");
    repo.save(other);

    // Only elv_1 and elv_2 count: elv_3 was decided from cls_cm2 and elv_4 in 2024-2025.
    EXPECT_EQ(repo.ofClass(kYear, "cls_cm1").size(), 2u);
    const PromotionModel stored = *storedDecision("elv_1");
    EXPECT_EQ(stored.toClassId, QStringLiteral("cls_cm1"));
    EXPECT_EQ(stored.decision, PromotionDecision::redouble);
    EXPECT_EQ(stored.annualAverage, 11.25);
    EXPECT_EQ(stored.reason, first.reason);
    // A new decision is stored unapplied, with no applied time.
    EXPECT_FALSE(stored.applied);
    EXPECT_EQ(stored.appliedAt, std::nullopt);
    EXPECT_EQ(stored.decidedBy, QStringLiteral("Awa Diop"));
    EXPECT_EQ(stored.createdAt, at(2026, 7, 1, 10));

    // Saving the pupil's decision of the year again replaces it.
    repo.save(decide("elv_1", PromotionDecision::admisParDecision, "cls_cm2"));
    EXPECT_EQ(repo.ofClass(kYear, "cls_cm1").size(), 2u);
    EXPECT_EQ(storedDecision("elv_1")->decision, PromotionDecision::admisParDecision);
    // The replacing decision carries no reason, and the earlier reason is gone with it: the record
    // is replaced whole, not merged.
    EXPECT_EQ(storedDecision("elv_1")->reason, std::nullopt);
}

TEST_F(PromotionRepositoryTest, SaveAllStopsAtTheFirstFailure) {
    refuseWrites("promotions_table", "NEW.student_id = 'elv_2'");
    // elv_1 is written before elv_2's write is refused, and it stays; elv_3 comes after the
    // failure and is never written.
    EXPECT_THROW(repo.saveAll({decide("elv_1", PromotionDecision::admis), decide("elv_2", PromotionDecision::admis),
                               decide("elv_3", PromotionDecision::admis)}),
                 Error);
    EXPECT_TRUE(storedDecision("elv_1"));
    EXPECT_FALSE(storedDecision("elv_2"));
    EXPECT_FALSE(storedDecision("elv_3"));
}

TEST_F(PromotionRepositoryTest, EveryDecisionKindIsCarriedOut) {
    struct Case {
        PromotionDecision decision;
        std::optional<QString> target;
        QString classAfter;
        QString yearAfter;
        bool repeating;
        StudentStatus status;
    };
    // The expected counts follow from these cases. admis and admisParDecision pass. redouble and
    // oriente both repeat, with oriente moving to its target. exclu leaves the pupil in its class
    // and year, marked parti, whatever target it names.
    const Case cases[] = {
        {PromotionDecision::admis, "cls_cm2", "cls_cm2", kNextYear, false, StudentStatus::inscrit},
        {PromotionDecision::admisParDecision, "cls_cm2", "cls_cm2", kNextYear, false, StudentStatus::inscrit},
        {PromotionDecision::redouble, std::nullopt, "cls_cm1", kNextYear, true, StudentStatus::inscrit},
        {PromotionDecision::oriente, "cls_pro", "cls_pro", kNextYear, true, StudentStatus::inscrit},
        {PromotionDecision::exclu, "cls_cm2", "cls_cm1", kYear, false, StudentStatus::parti},
    };
    std::vector<PromotionModel> decisions;
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("elv_%1").arg(++n);
        enrol(id);
        decisions.push_back(decide(id, c.decision, c.target));
    }
    repo.saveAll(decisions);

    // Taken one second back so that a stored applied time which lost its fraction of a second
    // still compares as not earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const PromotionOutcome outcome = repo.apply(decisions, kNextYear);
    EXPECT_EQ(outcome.passed, 2);
    EXPECT_EQ(outcome.repeating, 2);
    EXPECT_EQ(outcome.departed, 1);
    EXPECT_TRUE(outcome.failures.isEmpty());

    n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("elv_%1").arg(++n);
        const std::string what = PromotionDecisionX::name(c.decision).toStdString();
        const StudentModel pupil = *students.getById(id);
        EXPECT_EQ(pupil.classId, c.classAfter) << what;
        EXPECT_EQ(pupil.academicYear, c.yearAfter) << what;
        EXPECT_EQ(pupil.isRepeating, c.repeating) << what;
        EXPECT_EQ(pupil.status, c.status) << what;
        // Applying must leave the matricule as it was at enrolment.
        EXPECT_EQ(pupil.matricule, QStringLiteral("MAT-") + id) << what;

        const PromotionModel stored = *storedDecision(id);
        EXPECT_TRUE(stored.applied) << what;
        ASSERT_TRUE(stored.appliedAt) << what;
        EXPECT_GE(*stored.appliedAt, before) << what;
        EXPECT_EQ(stored.decision, c.decision) << what;
        // The decision keeps its own fields, including exclu's unused cls_cm2 target; only its
        // applied flag and time change.
        EXPECT_EQ(stored.toClassId, c.target) << what;
        EXPECT_EQ(stored.annualAverage, 11.25) << what;
        EXPECT_EQ(stored.createdAt, at(2026, 7, 1, 10)) << what;
    }
}

TEST_F(PromotionRepositoryTest, AppliedDecisionsAndMissingPupilsArePassedOver) {
    enrol("elv_1");
    enrol("elv_2");
    PromotionModel done = decide("elv_1", PromotionDecision::admis, "cls_cm2");
    done.applied = true;
    done.appliedAt = at(2026, 7, 2, 9);
    const PromotionModel orphan = decide("elv_gone", PromotionDecision::admis, "cls_cm2");
    const PromotionModel pending = decide("elv_2", PromotionDecision::redouble);
    repo.saveAll({done, orphan, pending});

    // elv_1's decision is already applied and is skipped. elv_gone has no pupil and is skipped
    // without counting as a failure. Only elv_2's redouble is carried out.
    const PromotionOutcome outcome = repo.apply({done, orphan, pending}, kNextYear);
    EXPECT_EQ(outcome.passed, 0);
    EXPECT_EQ(outcome.repeating, 1);
    EXPECT_EQ(outcome.departed, 0);
    EXPECT_TRUE(outcome.failures.isEmpty());

    EXPECT_EQ(students.getById("elv_1")->academicYear, kYear);
    EXPECT_EQ(students.getById("elv_1")->classId, QStringLiteral("cls_cm1"));
    EXPECT_EQ(storedDecision("elv_1")->appliedAt, at(2026, 7, 2, 9));
    // The skipped decision with no pupil stays unapplied.
    EXPECT_FALSE(storedDecision("elv_gone")->applied);
    EXPECT_TRUE(storedDecision("elv_2")->applied);

    // The repository trusts the flag of the records it is given: stale copies are applied again.
    EXPECT_EQ(repo.apply({pending}, kNextYear).repeating, 1);
}

TEST_F(PromotionRepositoryTest, FailedDecisionIsReportedLeftAsItWasAndNotCounted) {
    enrol("elv_1");
    enrol("elv_2");
    enrol("elv_3");
    const std::vector<PromotionModel> decisions{decide("elv_1", PromotionDecision::admis, "cls_cm2"),
                                                decide("elv_2", PromotionDecision::admis, "cls_cm2"),
                                                decide("elv_3", PromotionDecision::exclu)};
    repo.saveAll(decisions);
    // elv_2's pupil can be moved but its decision cannot be marked applied; elv_3's pupil cannot be written.
    refuseWrites("promotions_table", "NEW.student_id = 'elv_2' AND NEW.applied = 1");
    refuseWrites("students_table", "NEW.id = 'elv_3'");

    const PromotionOutcome outcome = repo.apply(decisions, kNextYear);
    // Only elv_1 counts, because a failed decision adds nothing to the totals. The failures keep
    // the order in which the decisions were given.
    EXPECT_EQ(outcome.passed, 1);
    EXPECT_EQ(outcome.repeating, 0);
    EXPECT_EQ(outcome.departed, 0);
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures[0].decision.studentId, "elv_2");
    EXPECT_EQ(outcome.failures[1].decision.studentId, "elv_3");
    EXPECT_FALSE(outcome.failures[0].message.isEmpty());

    EXPECT_EQ(students.getById("elv_1")->academicYear, kNextYear);
    EXPECT_TRUE(storedDecision("elv_1")->applied);
    // The pupil's move was undone with its decision's failure.
    EXPECT_EQ(students.getById("elv_2")->academicYear, kYear);
    EXPECT_EQ(students.getById("elv_2")->classId, QStringLiteral("cls_cm1"));
    EXPECT_FALSE(storedDecision("elv_2")->applied);
    // elv_3's exclusion never reached the pupil, who stays inscrit, and its decision stays
    // unapplied.
    EXPECT_EQ(students.getById("elv_3")->status, StudentStatus::inscrit);
    EXPECT_FALSE(storedDecision("elv_3")->applied);
}

}  // namespace
}  // namespace tav
