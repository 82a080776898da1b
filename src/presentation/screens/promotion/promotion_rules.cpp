/*
 * Decides what the end-of-year table proposes and requires from a pupil's annual result and
 * decision, reads the year that follows an academic-year label, and formats the averages and
 * tallies the screen shows. The functions keep no state and depend on nothing but their arguments,
 * so any of them can be called in any order.
 */
#include "presentation/screens/promotion/promotion_rules.h"

#include <QStringList>

namespace tav::promotion {
namespace {

// Surrounding blanks are dropped first. Empty text, a sign, a space inside, a digit from another
// script (QChar::isDigit accepts those, hence the 0x7F test) or a value too large for qint64 all
// give none. "2025" gives 2025, and " 20 25" gives none.
std::optional<qint64> wholeNumber(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > 0x7F) return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

// A missing result, or one without an annual average, proposes "redouble". An average of exactly
// 10.0 proposes "admis", and 9.99 proposes "redouble".
PromotionDecision proposedDecision(const std::optional<AnnualResult>& result) {
    const std::optional<double> annual = result ? result->annual() : std::nullopt;
    return annual && *annual >= kPassMark ? PromotionDecision::admis : PromotionDecision::redouble;
}

// A decision equal to the proposal can still need a reason. For example, "oriente" chosen where
// "oriente" would be proposed still requires one, while "admis" proposed and kept does not.
bool reasonRequired(PromotionDecision decision, PromotionDecision proposed) {
    return decision != proposed || decision == PromotionDecision::admisParDecision ||
           decision == PromotionDecision::oriente || decision == PromotionDecision::exclu;
}

bool hasReason(const QString& reason) {
    return !reason.trimmed().isEmpty();
}

bool hasReceivingClass(PromotionDecision decision) {
    return decision == PromotionDecision::admis || decision == PromotionDecision::admisParDecision ||
           decision == PromotionDecision::redouble;
}

bool passes(PromotionDecision decision) {
    return decision == PromotionDecision::admis || decision == PromotionDecision::admisParDecision;
}

// Each side of the single "-" is read as a whole number and raised by one. "2025-26" gives
// "2026-27". "2025/2026" and "2025-2026-2027" give none, and so does "2025--2026", which splits
// into three parts.
std::optional<QString> nextYear(const QString& academicYear) {
    const QStringList parts = academicYear.split(QLatin1Char('-'));
    if (parts.size() != 2) return std::nullopt;
    const auto first = wholeNumber(parts[0]);
    const auto second = wholeNumber(parts[1]);
    if (!first || !second) return std::nullopt;
    return QString::number(*first + 1) + QLatin1Char('-') + QString::number(*second + 1);
}

QString averageText(const std::optional<double>& average) {
    return average ? QString::number(*average, 'f', 2) : QStringLiteral("—");
}

QString countsText(int admitted, int byDecision, int repeating) {
    return QString::number(admitted) + QStringLiteral(" admis  ·  ") + QString::number(byDecision) +
           QStringLiteral(" par décision  ·  ") + QString::number(repeating) + QStringLiteral(" redoublent");
}

QString outcomeText(const PromotionOutcome& outcome) {
    return QString::number(outcome.passed) + QStringLiteral(" passés · ") + QString::number(outcome.repeating) +
           QStringLiteral(" redoublent · ") + QString::number(outcome.departed) + QStringLiteral(" partis");
}

}  // namespace tav::promotion
