#pragma once

#include "data/models/grade_model.h"
#include "data/models/promotion_model.h"
#include "data/models/subject_model.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

namespace tav {

class GradeRepository;
class StudentRepository;

// End-of-year decisions (promotions_table) and the passage of their pupils to the next academic year.
class PromotionRepository {
public:
    PromotionRepository(AppDatabase& db, GradeRepository& grades, StudentRepository& students)
        : m_db(db), m_grades(grades), m_students(students) {}

    // The pupil's three term averages; a term without any mark is missing, not 0.
    AnnualResult annualResult(const QString& academicYear, const QString& classId, const QString& studentId);
    // The same for several pupils of the class, from one read of their marks of the three terms, keyed by pupil.
    QHash<QString, AnnualResult> classAnnualResults(const QString& academicYear, const QString& classId,
                                                    const std::vector<QString>& studentIds);

    // A class's marks as its pupils' averages read them, by pupil and term.
    struct ClassMarks {
        std::vector<SubjectModel> subjects;  // all the class's subjects, whatever share was read
        QHash<QString, std::array<std::vector<GradeModel>, 3>> byPupil;  // every pupil asked for
    };
    // The marks of the given pupils of the class in one share of its subjects, those at positions `share`,
    // `share` + `shares`, ... of its list: shares read apart (each on a connection of its own, side by side)
    // and put together with addShare give what one read of them all gives, for a large class in a fraction of
    // the time.
    ClassMarks classMarks(const QString& academicYear, const QString& classId, const std::vector<QString>& studentIds,
                          int share = 0, int shares = 1);
    // Adds another share's marks of the same class and pupils.
    static void addShare(ClassMarks& into, ClassMarks&& share);
    // The pupils' three term averages from their marks, keyed by pupil.
    static QHash<QString, AnnualResult> annualResults(const ClassMarks& marks);
    // The year's decisions for the pupils leaving the class, in the store's order.
    std::vector<PromotionModel> ofClass(const QString& academicYear, const QString& classId);

    void save(const PromotionModel& decision);
    // Saves each decision in order; stops at the first failure, the earlier ones staying saved.
    void saveAll(const std::vector<PromotionModel>& decisions);

    // Carries out the unapplied decisions in order: each moves its pupil into `newYear` (or marks an
    // excluded pupil as gone) and marks itself applied, both in one transaction. Decisions already
    // applied, and those whose pupil no longer exists, are passed over. A decision that fails is
    // listed in the outcome's failures, left as it was and not counted; the next one is taken.
    PromotionOutcome apply(const std::vector<PromotionModel>& decisions, const QString& newYear);

private:
    AppDatabase& m_db;
    GradeRepository& m_grades;
    StudentRepository& m_students;
};

}  // namespace tav
