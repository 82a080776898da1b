#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tav {

// Puts items in rank order: highest score first; equal scores keep the order they were given in, and
// a score that is not a number comes last. The item at position i then takes rank i + 1, so ranks are
// distinct and consecutive: none is shared, none skipped. Report cards and the marks export rank
// pupils this way, on the unrounded averages.
template <typename T, typename Score>
void sortForRanking(std::vector<T>& items, Score score) {
    const auto key = [&score](const T& item) {
        const double value = score(item);
        return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
    };
    std::stable_sort(items.begin(), items.end(), [&key](const T& a, const T& b) { return key(a) > key(b); });
}

}  // namespace tav
