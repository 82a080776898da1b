#pragma once

#include "data/models/promotion_model.h"

#include <QString>

#include <optional>

namespace tav::promotion {

// The pass mark of the annual average.
inline constexpr double kPassMark = 10.0;

// What the annual average proposes: "admis" from 10, "redouble" below 10 or without any term average.
PromotionDecision proposedDecision(const std::optional<AnnualResult>& result);

// A decision that departs from the proposal must be motivated, and "Admis (déc.)", "Réorienté" and
// "Exclu" always must.
bool reasonRequired(PromotionDecision decision, PromotionDecision proposed);
// A reason counts when it is not blank.
bool hasReason(const QString& reason);

// Whether the decision sends the pupil to a receiving class ("admis", "admis par décision", "redouble").
bool hasReceivingClass(PromotionDecision decision);
// Whether the pupil counts as passed ("admis", "admis par décision").
bool passes(PromotionDecision decision);

// The year after "2025-2026": "2026-2027". None when the label does not read as two whole years joined
// by "-": moving the pupils into an unreadable "next" year would leave them in no year at all.
std::optional<QString> nextYear(const QString& academicYear);

// An average on 20 with two decimals ("12.50"), or "—".
QString averageText(const std::optional<double>& average);

// "12 admis  ·  1 par décision  ·  3 redoublent"
QString countsText(int admitted, int byDecision, int repeating);
// "28 passés · 3 redoublent · 1 partis"
QString outcomeText(const PromotionOutcome& outcome);

}  // namespace tav::promotion
