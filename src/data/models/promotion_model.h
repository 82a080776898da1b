#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tav {

enum class PromotionDecision { admis, redouble, admisParDecision, oriente, exclu };

template <>
struct EnumTable<PromotionDecision> {
    static constexpr const char* typeName = "PromotionDecision";
    static constexpr PromotionDecision fallback = PromotionDecision::redouble;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<PromotionDecision>, 5> entries{{
        {PromotionDecision::admis, "admis", "admis", "Admis"},
        {PromotionDecision::redouble, "redouble", "redouble", "Redouble"},
        {PromotionDecision::admisParDecision, "admisParDecision", "admisParDecision", "Admis (déc.)"},
        {PromotionDecision::oriente, "oriente", "oriente", "Réorienté"},
        {PromotionDecision::exclu, "exclu", "exclu", "Exclu"},
    }};
};
using PromotionDecisionX = EnumX<PromotionDecision>;

// The end-of-year decision for one pupil (promotions_table).
struct PromotionModel {
    QString id{};
    QString studentId{};
    QString academicYear{};  // the year that ends
    QString fromClassId{};
    std::optional<QString> toClassId{};
    PromotionDecision decision = PromotionDecision::redouble;
    std::optional<double> annualAverage{};
    std::optional<QString> reason{};
    bool applied = false;
    std::optional<QDateTime> appliedAt{};
    std::optional<QString> decidedBy{};
    QDateTime createdAt{};

    bool operator==(const PromotionModel&) const = default;
};

// The three term averages of one pupil; a term without any mark is missing, not 0.
struct AnnualResult {
    std::optional<double> term1{};
    std::optional<double> term2{};
    std::optional<double> term3{};

    QList<double> available() const;
    std::optional<double> annual() const;
    qint64 missingTerms() const;
    bool isComplete() const;

    bool operator==(const AnnualResult&) const = default;
};

// A decision that could not be carried out, and why (a French message).
struct PromotionFailure {
    PromotionModel decision{};
    QString message{};
};

// What one application of decisions carried out.
struct PromotionOutcome {
    qint64 passed = 0;     // admis, admisParDecision
    qint64 repeating = 0;  // redouble, oriente
    qint64 departed = 0;   // exclu
    // Decisions that failed: neither their pupil nor the decision was changed, and they are not counted.
    QList<PromotionFailure> failures{};
};

}  // namespace tav
