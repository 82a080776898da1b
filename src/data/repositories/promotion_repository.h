#pragma once

#include "data/models/promotion_model.h"
#include "database/app_database.h"

#include <QHash>
#include <QString>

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
