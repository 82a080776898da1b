/*
 * Manages subjects and marks and builds report cards from them. Rows are turned into models for
 * subjects and marks. buildCard groups one pupil's marks by subject and gives each subject its
 * weightedAverage. classReportCards reads the marks of the whole class in runs of ids, builds one
 * card per pupil, then ranks the pupils who have marks and gives each of them the class size and
 * the class average. deleteSubject removes a subject and its marks together.
 */
#include "data/repositories/grade_repository.h"

#include "data/models/ranking.h"
#include "data/repositories/id_runs.h"
#include "data/repositories/row_conversions.h"
#include "database/app_database.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tav {

namespace {

SubjectModel mapSubject(const SubjectsTableData& row) {
    return SubjectModel{.id = row.id,
                        .name = row.name,
                        .code = row.code,
                        .classId = row.classId,
                        .coefficient = row.coefficient,
                        .teacher = row.teacher,
                        .position = row.position,
                        .createdAt = toDateTime(row.createdAt)};
}

GradeModel mapGrade(const GradesTableData& row) {
    return GradeModel{.id = row.id,
                      .studentId = row.studentId,
                      .subjectId = row.subjectId,
                      .term = row.term,
                      .type = GradeTypeX::fromValue(row.type),
                      .score = row.score,
                      .outOf = row.outOf,
                      .academicYear = row.academicYear,
                      .comment = row.comment,
                      .recordedAt = toDateTime(row.recordedAt)};
}

std::vector<GradeModel> mapGrades(const std::vector<GradesTableData>& rows) {
    return mapRows(rows, mapGrade);
}

}  // namespace

std::vector<SubjectModel> GradeRepository::subjectsOfClass(const QString& classId) {
    const auto& t = m_db.subjectsTable();
    // Ordered by position, and by name where positions are equal; a card's averages follow this
    // order.
    const auto rows = m_db.select(t).where(t.classId == classId).orderBy({t.position.asc(), t.name.asc()}).get();
    return mapRows(rows, mapSubject);
}

void GradeRepository::saveSubject(const SubjectModel& s) {
    m_db.insertOrUpdate(m_db.subjectsTable(), SubjectsTableCompanion{.id = s.id,
                                                                     .name = s.name,
                                                                     .code = s.code,
                                                                     .classId = s.classId,
                                                                     .coefficient = s.coefficient,
                                                                     .teacher = s.teacher,
                                                                     .position = s.position,
                                                                     .createdAt = sql::DateTime(s.createdAt)});
}

void GradeRepository::deleteSubject(const QString& subjectId) {
    // One transaction: a failure leaves the subject and its marks together.
    m_db.transaction([&] {
        const auto& grades = m_db.gradesTable();
        m_db.deleteWhere(grades, grades.subjectId == subjectId);
        const auto& subjects = m_db.subjectsTable();
        m_db.deleteWhere(subjects, subjects.id == subjectId);
    });
}

std::vector<GradeModel> GradeRepository::gradesOf(const QString& academicYear, const QString& studentId, qint64 term) {
    const auto& t = m_db.gradesTable();
    // No order is requested; buildCard only groups these marks by subject.
    return mapGrades(
        m_db.select(t).where(t.studentId == studentId && t.term == term && t.academicYear == academicYear).get());
}

std::vector<GradeModel> GradeRepository::gradesOfSubject(const QString& academicYear, const QString& subjectId,
                                                         qint64 term) {
    const auto& t = m_db.gradesTable();
    return mapGrades(
        m_db.select(t).where(t.subjectId == subjectId && t.term == term && t.academicYear == academicYear).get());
}

void GradeRepository::saveGrade(const GradeModel& g) {
    m_db.insertOrUpdate(m_db.gradesTable(), GradesTableCompanion{.id = g.id,
                                                                 .studentId = g.studentId,
                                                                 .subjectId = g.subjectId,
                                                                 .term = g.term,
                                                                 .type = GradeTypeX::value(g.type),
                                                                 .score = g.score,
                                                                 .outOf = g.outOf,
                                                                 .academicYear = g.academicYear,
                                                                 .comment = g.comment,
                                                                 .recordedAt = sql::DateTime(g.recordedAt)});
}

void GradeRepository::deleteGrade(const QString& gradeId) {
    const auto& t = m_db.gradesTable();
    m_db.deleteWhere(t, t.id == gradeId);
}

double GradeRepository::weightedAverage(const std::vector<GradeModel>& grades) {
    // An empty list gives 0.
    if (grades.empty()) return 0;
    double points = 0.0;
    double weights = 0.0;
    for (const GradeModel& g : grades) {
        // Each mark is scaled to 20 before weighting, and a mark out of 0 counts as 0 while its
        // weight still counts. Example: 12/20 (weight 1) plus a composition of 30/40 (15 on 20,
        // weight 2) gives (12 + 30) / 3 = 14.
        const double onTwenty = g.outOf == 0 ? 0.0 : g.score / g.outOf * 20;
        // A composition weighs 2 and every other type weighs 1.
        const double weight = g.type == GradeType::composition ? 2.0 : 1.0;
        points += onTwenty * weight;
        weights += weight;
    }
    return weights == 0 ? 0 : points / weights;
}

ReportCard GradeRepository::buildCard(const QString& studentId, qint64 term, const std::vector<SubjectModel>& subjects,
                                      const std::vector<GradeModel>& grades) {
    ReportCard card{.studentId = studentId, .term = term};
    std::vector<GradeModel> ofSubject;
    // Subjects keep the order given, and a mark whose subject is not in the list never reaches the
    // card.
    for (const SubjectModel& subject : subjects) {
        ofSubject.clear();
        // Each subject scans every mark, so the work grows with subjects times marks.
        for (const GradeModel& g : grades) {
            if (g.subjectId == subject.id) ofSubject.push_back(g);
        }
        if (ofSubject.empty()) continue;  // no mark: the subject stays off the card
        card.averages.append(SubjectAverage{
            .subjectName = subject.name, .coefficient = subject.coefficient, .average = weightedAverage(ofSubject)});
    }
    return card;
}

ReportCard GradeRepository::reportCard(const QString& academicYear, const QString& classId, const QString& studentId,
                                       qint64 term) {
    // The class's subjects decide what is kept: a pupil's mark in another class's subject is read
    // but left off the card.
    const auto subjects = subjectsOfClass(classId);
    return buildCard(studentId, term, subjects, gradesOf(academicYear, studentId, term));
}

std::vector<ReportCard> GradeRepository::classReportCards(const QString& academicYear, const QString& classId,
                                                          const std::vector<QString>& studentIds, qint64 term) {
    // No pupils gives no cards, without any read.
    if (studentIds.empty()) return {};

    // The class's subjects once, and the marks of all the given pupils in those subjects in one pass:
    // a mark in a subject of another class would be left off the card anyway.
    const auto subjects = subjectsOfClass(classId);
    QHash<QString, std::vector<GradeModel>> gradesByPupil;
    // With no subjects no marks are read, and every card comes back empty.
    if (!subjects.empty()) {
        std::vector<QString> subjectIds;
        subjectIds.reserve(subjects.size());
        for (const auto& s : subjects) subjectIds.push_back(s.id);
        // Each pupil once, so that a pupil listed twice does not read the marks twice.
        std::vector<QString> unique;
        QSet<QString> seen;
        for (const QString& id : studentIds) {
            if (!seen.contains(id)) {
                seen.insert(id);
                unique.push_back(id);
            }
        }
        const auto& t = m_db.gradesTable();
        // forEachIdRun hands over the unique ids in runs, each read with its own IN. Each pupil
        // appears in a single run, so the marks gathered under a pupil's id are never counted
        // twice.
        forEachIdRun(unique, [&](const std::vector<QString>& pupils) {
            // Only the asked year, the asked term and the class's subjects are read.
            const auto rows = m_db.select(t)
                                  .where(t.academicYear == academicYear && t.term == term &&
                                         t.subjectId.isIn(subjectIds) && t.studentId.isIn(pupils))
                                  .get();
            // Only what an average reads: the time each mark was recorded is left unconverted.
            for (const auto& row : rows)
                gradesByPupil[row.studentId].push_back(GradeModel{.studentId = row.studentId,
                                                                  .subjectId = row.subjectId,
                                                                  .term = row.term,
                                                                  .type = GradeTypeX::fromValue(row.type),
                                                                  .score = row.score,
                                                                  .outOf = row.outOf});
        });
    }

    std::vector<ReportCard> cards;
    cards.reserve(studentIds.size());
    // `none` stands for a pupil without marks, so buildCard always receives a list.
    const std::vector<GradeModel> none;
    // One card per entry of studentIds, in that order; a pupil listed twice gets two cards.
    for (const QString& id : studentIds) {
        const auto found = gradesByPupil.constFind(id);
        cards.push_back(buildCard(id, term, subjects, found == gradesByPupil.cend() ? none : *found));
    }

    // Only cards with at least one subject average are ranked.
    std::vector<ReportCard> ranked;
    for (const ReportCard& card : cards) {
        if (!card.averages.isEmpty()) ranked.push_back(card);
    }
    // When no pupil has a mark, every card comes back unranked. Otherwise only the ranked cards
    // are returned, so pupils without marks drop out of the result.
    if (ranked.empty()) return cards;

    // sortForRanking orders the cards by general average, and each card's rank is then its
    // position plus one.
    sortForRanking(ranked, [](const ReportCard& card) { return card.generalAverage(); });
    double sum = 0.0;
    for (const ReportCard& card : ranked) sum += card.generalAverage();
    // The class average is the mean of the ranked cards' general averages: 12, 14 and 10 give 12.
    const double classAverage = sum / static_cast<double>(ranked.size());
    // classSize counts the ranked cards, not the entries of studentIds.
    const auto classSize = static_cast<qint64>(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        ranked[i].rank = static_cast<qint64>(i + 1);
        ranked[i].classSize = classSize;
        ranked[i].classAverage = classAverage;
    }
    return ranked;
}

}  // namespace tav
