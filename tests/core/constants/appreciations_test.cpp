/*
 * Checks that appreciationOf gives each French band from its lower bound included, with no
 * rounding up: 16 gives "Très bien" but 15.996 gives "Bien", and 10 is still "Passable".
 */
#include "core/constants/appreciations.h"

#include "core/qt_printers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(Appreciations, EachBandFromItsBoundIncluded) {
    const struct {
        double average;
        const char* text;
    } cases[] = {
        {20, "Très bien"},
        {16, "Très bien"},
        {15.996, "Bien"},
        {14, "Bien"},
        {13.99, "Assez bien"},
        {12, "Assez bien"},
        {11.99, "Passable"},
        {10, "Passable"},
        {9.999, "Insuffisant"},
        {8, "Insuffisant"},
        {7.999, "Très insuffisant"},
        {0, "Très insuffisant"},
    };
    // The streamed average names the failing case.
    for (const auto& c : cases) EXPECT_EQ(appreciationOf(c.average), QString::fromUtf8(c.text)) << c.average;
}

}  // namespace
}  // namespace tav
