#include "data/repositories/promotion_repository.h"

#include "data/repositories/grade_repository.h"
#include "data/repositories/row_conversions.h"
#include "data/repositories/student_repository.h"
#include "platform/error/error.h"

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
    QHash<QString, AnnualResult> results;
    for (const QString& id : studentIds) results.insert(id, AnnualResult{});
    for (qint64 term = 1; term <= 3; ++term) {
        for (const ReportCard& card : m_grades.classReportCards(academicYear, classId, studentIds, term)) {
            if (card.averages.isEmpty()) continue;
            const auto found = results.find(card.studentId);
            if (found == results.end()) continue;
            (term == 1 ? found->term1 : term == 2 ? found->term2 : found->term3) = card.generalAverage();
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
