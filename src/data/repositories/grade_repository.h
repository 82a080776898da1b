#pragma once

#include "data/models/grade_model.h"
#include "data/models/subject_model.h"

#include <QString>

#include <vector>

namespace tav {

class AppDatabase;

// The subjects of each class (subjects_table) and the pupils' marks (grades_table); computes term
// report cards and ranks the cards of a class. Nothing is cached: every card is computed afresh.
class GradeRepository {
public:
    explicit GradeRepository(AppDatabase& db) : m_db(db) {}

    // The class's subjects by position, then name: the order of the lines of every report card.
    std::vector<SubjectModel> subjectsOfClass(const QString& classId);
    void saveSubject(const SubjectModel& subject);
    // Deletes the subject's marks of every year and term, then the subject; both or neither.
    void deleteSubject(const QString& subjectId);

    // The pupil's marks of one term and year, in no particular order.
    std::vector<GradeModel> gradesOf(const QString& academicYear, const QString& studentId, qint64 term);
    // The marks of one subject, term and year, in no particular order.
    std::vector<GradeModel> gradesOfSubject(const QString& academicYear, const QString& subjectId, qint64 term);
    void saveGrade(const GradeModel& grade);
    void deleteGrade(const QString& gradeId);

    // One pupil's card for a term: one line per subject of the class in which the pupil has marks,
    // in subject order; no rank, class size or class average.
    ReportCard reportCard(const QString& academicYear, const QString& classId, const QString& studentId, qint64 term);

    // The cards of the given pupils. When at least one card has a line, only those cards come back,
    // best general average first, with distinct consecutive ranks (equal averages keep the order of
    // the given pupils), the number of ranked cards and their mean general average. When no card has
    // a line, every card comes back unranked, in the given order.
    std::vector<ReportCard> classReportCards(const QString& academicYear, const QString& classId,
                                             const std::vector<QString>& studentIds, qint64 term);

    // The marks scaled to 20 (0 for a maximum of 0), a composition weighing twice a devoir; 0 for none.
    static double weightedAverage(const std::vector<GradeModel>& grades);
    // A pupil's card of a term from the marks read: one line per subject (in the given order) with marks.
    static ReportCard buildCard(const QString& studentId, qint64 term, const std::vector<SubjectModel>& subjects,
                                const std::vector<GradeModel>& grades);

private:
    AppDatabase& m_db;
};

}  // namespace tav
