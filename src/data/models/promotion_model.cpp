/*
 * Combines up to three term averages and skips missing ones; annual() is the mean of those
 * present, and nothing when none are.
 */
#include "data/models/promotion_model.h"

namespace tav {

QList<double> AnnualResult::available() const {
    QList<double> averages;
    for (const auto& term : {term1, term2, term3}) {
        if (term) averages.append(*term);
    }
    return averages;
}

std::optional<double> AnnualResult::annual() const {
    const QList<double> averages = available();
    if (averages.isEmpty()) return std::nullopt;
    double sum = 0.0;
    for (double average : averages) sum += average;
    // Example: term1 12, term2 missing and term3 14 give 13, with one missing term.
    return sum / static_cast<double>(averages.size());
}

qint64 AnnualResult::missingTerms() const {
    return 3 - available().size();
}

bool AnnualResult::isComplete() const {
    return available().size() == 3;
}

}  // namespace tav
