/*
 * Derives a report card's totals, general average and mention from its subject lines. The average
 * is total points over total coefficients, and the mention is taken from the first threshold that
 * the average reaches.
 */
#include "data/models/grade_model.h"

#include <array>

namespace tav {

namespace {

struct MentionRow {
    double from;
    const char* text;
};

// First row whose lower bound the general average reaches.
constexpr std::array<MentionRow, 4> kMentions{{
    {16, "Félicitations"},
    {14, "Tableau d'honneur"},
    {12, "Encouragements"},
    {10, "Admis"},
}};

constexpr const char* kBelowPass = "Travail insuffisant";

}  // namespace

qint64 ReportCard::totalCoefficients() const {
    qint64 total = 0;
    for (const auto& line : averages) total += line.coefficient;
    return total;
}

double ReportCard::totalPoints() const {
    double total = 0.0;
    for (const auto& line : averages) total += line.average * static_cast<double>(line.coefficient);
    return total;
}

double ReportCard::generalAverage() const {
    const qint64 coefficients = totalCoefficients();
    // With no lines, or with coefficients that sum to zero, the average is 0, so the card fails
    // and reads as below pass.
    if (coefficients == 0) return 0;
    return totalPoints() / static_cast<double>(coefficients);
}

bool ReportCard::isPassing() const {
    return generalAverage() >= 10;
}

// Example: 15 with coefficient 2 and 9 with coefficient 1 give 39 ÷ 3 = 13, which reaches 12 but
// not 14, so the mention is "Encouragements".
QString ReportCard::mention() const {
    const double average = generalAverage();
    for (const auto& row : kMentions) {
        if (average >= row.from) return QString::fromUtf8(row.text);
    }
    return QString::fromUtf8(kBelowPass);
}

}  // namespace tav
