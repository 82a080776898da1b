/*
 * Checks that NumberFormatting groups the digits of any qint64 by three with the narrow no-break
 * space, from zero to both limits of the type. It also checks that neither a plain space nor the
 * ordinary no-break space ever appears in the output.
 */
#include "core/extensions/number_formatting.h"

#include "core/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace tav {
namespace {

// The French grouping separator, the narrow no-break space.
const QString G = QString(QChar(0x202F));

// The minimum is the hard case because its magnitude has no positive qint64 counterpart. In every
// negative case the minus sign stays in front of the first group and never gets a separator of its
// own.
TEST(NumberFormatting, GroupsByThreeWithNarrowNoBreakSpace) {
    const std::pair<qint64, QString> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1" + G + "000"},
        {15005, "15" + G + "005"},
        {250000, "250" + G + "000"},
        {1250000, "1" + G + "250" + G + "000"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1" + G + "000"},
        {-1250000, "-1" + G + "250" + G + "000"},
        {std::numeric_limits<qint64>::max(),
         "9" + G + "223" + G + "372" + G + "036" + G + "854" + G + "775" + G + "807"},
        {std::numeric_limits<qint64>::min(),
         "-9" + G + "223" + G + "372" + G + "036" + G + "854" + G + "775" + G + "808"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(NumberFormatting::toFormattedString(number), text) << number;
}

TEST(NumberFormatting, NeverAPlainSpace) {
    EXPECT_FALSE(NumberFormatting::toFormattedString(1000000).contains(QLatin1Char(' ')));
    // U+00A0 is the ordinary no-break space, a different character from the separator G, and it
    // must not be used either.
    EXPECT_FALSE(NumberFormatting::toFormattedString(1000000).contains(QChar(0x00A0)));
}

}  // namespace
}  // namespace tav
