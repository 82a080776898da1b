/*
 * Maps an average to its appreciation by scanning kBands from the highest bound down and returning
 * the first bound it reaches.
 */
#include "core/constants/appreciations.h"

#include <array>

namespace tav {

namespace {

struct Band {
    double from;
    const char* text;
};

// First row whose lower bound the average reaches.
constexpr std::array<Band, 5> kBands{{
    {16, "Très bien"},
    {14, "Bien"},
    {12, "Assez bien"},
    {10, "Passable"},
    {8, "Insuffisant"},
}};

constexpr const char* kBelowAll = "Très insuffisant";

}  // namespace

QString appreciationOf(double average) {
    for (const Band& band : kBands) {
        if (average >= band.from) return QString::fromUtf8(band.text);
    }
    // Reached only when no band matched, as for 7.99 or a NaN average.
    return QString::fromUtf8(kBelowAll);
}

}  // namespace tav
