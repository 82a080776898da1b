#include "data/repositories/promotion_repository.h"

#include "data/repositories/aggregate_select.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/id_runs.h"
#include "data/repositories/row_conversions.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>

namespace tav {

namespace {

PromotionModel toModel(const PromotionsTableData& row) {
    return PromotionModel{
        .id = row.id,
        .studentId = row.studentId,
        .academicYear = row.academicYear,
        .fromClassId = row.fromClassId,
        .toClassId = row.toClassId,
        .decision = PromotionDecisionX::fromValue(row.decision),
        .annualAverage = row.annualAverage,
        .reason = row.reason,
        .applied = row.applied,
        .appliedAt = toDateTime(row.appliedAt),
        .decidedBy = row.decidedBy,
        .createdAt = toDateTime(row.createdAt),
    };
}

PromotionsTableCompanion toCompanion(const PromotionModel& p) {
    return PromotionsTableCompanion{
        .id = p.id,
        .studentId = p.studentId,
        .academicYear = p.academicYear,
        .fromClassId = p.fromClassId,
        .toClassId = p.toClassId,
        .decision = PromotionDecisionX::value(p.decision),
        .annualAverage = p.annualAverage,
        .reason = p.reason,
        .applied = p.applied,
        .appliedAt = toSqlDateTime(p.appliedAt),
        .decidedBy = p.decidedBy,
        .createdAt = sql::DateTime(p.createdAt),
    };
}

bool passes(PromotionDecision decision) {
    return decision == PromotionDecision::admis || decision == PromotionDecision::admisParDecision;
}

}  // namespace

AnnualResult PromotionRepository::annualResult(const QString& academicYear, const QString& classId,
                                               const QString& studentId) {
    auto termAverage = [&](qint64 term) -> std::optional<double> {
        const ReportCard card = m_grades.reportCard(academicYear, classId, studentId, term);
        if (card.averages.isEmpty()) return std::nullopt;
        return card.generalAverage();
    };
    return AnnualResult{.term1 = termAverage(1), .term2 = termAverage(2), .term3 = termAverage(3)};
}

QHash<QString, AnnualResult> PromotionRepository::classAnnualResults(const QString& academicYear,
                                                                     const QString& classId,
                                                                     const std::vector<QString>& studentIds) {
    return annualResults(classMarks(academicYear, classId, studentIds));
}

PromotionRepository::ClassMarks PromotionRepository::classMarks(const QString& academicYear, const QString& classId,
                                                                const std::vector<QString>& studentIds, int share,
                                                                int shares) {
    ClassMarks marks;
    for (const QString& id : studentIds) marks.byPupil.insert(id, {});
    if (marks.byPupil.isEmpty()) return marks;
    marks.subjects = m_grades.subjectsOfClass(classId);
    std::vector<QString> subjectIds;
    for (std::size_t i = std::size_t(std::max(share, 0)); i < marks.subjects.size();
         i += std::size_t(std::max(shares, 1)))
        subjectIds.push_back(marks.subjects[i].id);
    if (subjectIds.empty()) return marks;  // no subject (in this share), no mark

    // The pupils' marks in the share's subjects, the three terms in one read and only what an average reads.
    const QList<QString> pupils = marks.byPupil.keys();
    const auto& t = m_db.gradesTable();
    const QString columns =
        QStringList{t.studentId.qualifiedName(), t.subjectId.qualifiedName(), t.term.qualifiedName(),
                    t.type.qualifiedName(),      t.score.qualifiedName(),     t.outOf.qualifiedName()}
            .join(QStringLiteral(", "));
    const QStringView table = t.tableName();
    const sql::Expr ofSubjects =
        t.academicYear == academicYear && t.term >= 1 && t.term <= 3 && t.subjectId.isIn(subjectIds);
    // A class of more pupils than one statement binds has its subjects' marks read at once, those of pupils
    // not asked for passed over: one pass over the subjects' index rather than one for each part of the class.
    const sql::Expr where = std::size_t(pupils.size()) <= kIdsPerStatement
                                ? ofSubjects && t.studentId.isIn(std::vector<QString>(pupils.begin(), pupils.end()))
                                : ofSubjects;
    const std::size_t perTerm = 2 * subjectIds.size();
    aggregateEach(m_db, t, columns, where, QString(), [&](const sql::SqlValue* v) {
        // The pupil's and the subject's ids kept once each, not once per mark: a class of a thousand pupils
        // holds tens of thousands of marks, each id a text of its own as read.
        const auto pupil = marks.byPupil.find(sql::readText(v[0], {table, t.studentId.def()}));
        if (pupil == marks.byPupil.end()) return;
        const QString subjectRead = sql::readText(v[1], {table, t.subjectId.def()});
        const auto subject = std::find(subjectIds.cbegin(), subjectIds.cend(), subjectRead);
        const qint64 term = sql::readInteger(v[2], {table, t.term.def()});
        std::vector<GradeModel>& ofTerm = (*pupil)[std::size_t(term - 1)];
        // Room for a devoir and a composition per subject at once, rather than growing the list mark by mark.
        if (ofTerm.empty()) ofTerm.reserve(perTerm);
        ofTerm.push_back(GradeModel{.studentId = pupil.key(),
                                    .subjectId = subject != subjectIds.cend() ? *subject : subjectRead,
                                    .term = term,
                                    .type = GradeTypeX::fromValue(sql::readText(v[3], {table, t.type.def()})),
                                    .score = sql::readReal(v[4], {table, t.score.def()}),
                                    .outOf = sql::readReal(v[5], {table, t.outOf.def()})});
    });
    return marks;
}

void PromotionRepository::addShare(ClassMarks& into, ClassMarks&& share) {
    if (into.subjects.empty()) into.subjects = std::move(share.subjects);
    for (auto pupil = share.byPupil.begin(); pupil != share.byPupil.end(); ++pupil) {
        auto& terms = into.byPupil[pupil.key()];
        // A subject's marks all come from one share, in the order read: each subject's average is the same
        // whatever the order of the shares.
        for (std::size_t term = 0; term < terms.size(); ++term)
            terms[term].insert(terms[term].end(), std::make_move_iterator((*pupil)[term].begin()),
                               std::make_move_iterator((*pupil)[term].end()));
    }
}

QHash<QString, AnnualResult> PromotionRepository::annualResults(const ClassMarks& marks) {
    QHash<QString, AnnualResult> results;
    results.reserve(marks.byPupil.size());
    for (auto pupil = marks.byPupil.cbegin(); pupil != marks.byPupil.cend(); ++pupil) {
        AnnualResult& result = results[pupil.key()];
        if (marks.subjects.empty()) continue;  // no subject, no card
        // Each term's average is that of the pupil's report card of the term.
        for (qint64 term = 1; term <= 3; ++term) {
            const std::vector<GradeModel>& ofTerm = pupil.value()[std::size_t(term - 1)];
            if (ofTerm.empty()) continue;
            const ReportCard card = GradeRepository::buildCard(pupil.key(), term, marks.subjects, ofTerm);
            if (card.averages.isEmpty()) continue;
            (term == 1 ? result.term1 : term == 2 ? result.term2 : result.term3) = card.generalAverage();
        }
    }
    return results;
}

std::vector<PromotionModel> PromotionRepository::ofClass(const QString& academicYear, const QString& classId) {
    const auto& t = m_db.promotionsTable();
    const auto rows = m_db.select(t).where(t.fromClassId == classId && t.academicYear == academicYear).get();
    return mapRows(rows, toModel);
}

void PromotionRepository::save(const PromotionModel& decision) {
    m_db.insertOrUpdate(m_db.promotionsTable(), toCompanion(decision));
}

void PromotionRepository::saveAll(const std::vector<PromotionModel>& decisions) {
    for (const auto& decision : decisions) save(decision);
}

PromotionOutcome PromotionRepository::apply(const std::vector<PromotionModel>& decisions, const QString& newYear) {
    PromotionOutcome outcome;
    for (const auto& decision : decisions) {
        if (decision.applied) continue;
        try {
            const std::optional<StudentModel> pupil = m_students.getById(decision.studentId);
            if (!pupil) continue;  // nothing to move: the decision stays unapplied

            const StudentModel moved =
                decision.decision == PromotionDecision::exclu
                    ? pupil->copyWith({.status = StudentStatus::parti})
                    : pupil->copyWith({.academicYear = newYear,
                                       .classId = decision.toClassId,  // none: the pupil keeps the class
                                       .isRepeating = !passes(decision.decision)});
            PromotionModel carriedOut = decision;
            carriedOut.applied = true;
            carriedOut.appliedAt = QDateTime::currentDateTime();

            // The pupil and the decision change together or not at all, so a failure never leaves a moved
            // pupil whose decision still reads unapplied (and would be applied a second time).
            m_db.transaction([&] {
                m_students.save(moved);
                save(carriedOut);
            });
        } catch (const Error& error) {
            outcome.failures.append({decision, error.message()});
            continue;
        } catch (const std::exception& error) {
            outcome.failures.append(
                {decision, QStringLiteral("Erreur inattendue : ") + QString::fromUtf8(error.what())});
            continue;
        }

        // Counted only once committed.
        if (decision.decision == PromotionDecision::exclu) {
            ++outcome.departed;
        } else if (passes(decision.decision)) {
            ++outcome.passed;
        } else {
            ++outcome.repeating;
        }
    }
    return outcome;
}

}  // namespace tav
