/*
 * Tests StatCard's colour getters, pixels taken from grab and the rectangles it reports for label,
 * value and icon, with and without an icon and custom colours.
 */
#include "presentation/widgets/charts/stat_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tav {
namespace {

// What the card paints halfway across, `row` pixels below its top edge.
QColor pixelBelowTop(StatCard& card, int row) {
    // Every grab is taken at 220 by 90, so row indices always refer to the same box.
    card.resize(220, 90);
    const QImage picture = card.grab().toImage();
    return picture.pixelColor(picture.width() / 2, row);
}

TEST(StatCard, WithoutColoursIsWhiteWithABorderAGreyLabelAndANavyValue) {
    StatCard card(QStringLiteral("Élèves"), QStringLiteral("128"), theme::icon(u"info", Qt::red, 16));
    EXPECT_TRUE(card.hasBorder());
    EXPECT_EQ(card.background(), QColor(Qt::white));
    EXPECT_EQ(card.accent(), QColor(0x16, 0x23, 0x3A));
    EXPECT_EQ(card.labelColour(), QColor(0x5A, 0x69, 0x82));
    EXPECT_EQ(card.valueColour(), QColor(0x16, 0x23, 0x3A));
    // Row 0 is border-coloured while row 2 is already background, so the border lies within the
    // first two rows.
    EXPECT_EQ(pixelBelowTop(card, 0).rgb(), QColor(0xDD, 0xE3, 0xEC).rgb());
    EXPECT_EQ(pixelBelowTop(card, 2).rgb(), QColor(Qt::white).rgb());
}

TEST(StatCard, OnAColouredBackgroundHasNoBorderAndTakesTheAccentEverywhere) {
    StatCard card(QStringLiteral("Encaissé"), QStringLiteral("250 000 FCFA"));
    const QColor lightBlue(0xE3, 0xF0, 0xFC);
    const QColor blue(0x00, 0x69, 0xC7);
    // Giving a background removes the border, and the accent is then used for both label and
    // value.
    card.setColours(lightBlue, blue);
    EXPECT_FALSE(card.hasBorder());
    EXPECT_EQ(card.labelColour(), blue);
    EXPECT_EQ(card.valueColour(), blue);
    EXPECT_NE(pixelBelowTop(card, 0).rgb(), QColor(0xDD, 0xE3, 0xEC).rgb());
    EXPECT_EQ(pixelBelowTop(card, 2).rgb(), lightBlue.rgb());
}

TEST(StatCard, PaintsTheIconInTheAccentColour) {
    StatCard card(QStringLiteral("Impayés"), QStringLiteral("3"), theme::icon(u"error", Qt::green, 16));
    // With no background, the default stays and only the accent changes.
    card.setColours(std::nullopt, theme::error);
    card.resize(220, 90);
    card.show();
    const QImage picture = card.grab().toImage();
    const QRect icon = card.iconRect();
    // A point of the error glyph's disc, left of its "!".
    EXPECT_EQ(picture.pixelColor(icon.left() + 3, icon.center().y()).rgb(), theme::error.rgb());
}

TEST(StatCard, UpdatesInPlace) {
    StatCard card(QStringLiteral("Élèves"), QStringLiteral("128"));
    card.resize(220, 90);
    const QImage before = card.grab().toImage();
    card.setValue(QStringLiteral("129"));
    card.setLabel(QStringLiteral("Élèves inscrits"));
    EXPECT_EQ(card.value(), QStringLiteral("129"));
    EXPECT_EQ(card.label(), QStringLiteral("Élèves inscrits"));
    EXPECT_NE(card.grab().toImage(), before) << "painted again with the new texts";
}

// The card paints its texts where its labels once stood: the label above, the value under it, the icon at the
// top right, in the sizes of the texts, and a value too wide for the card drawn smaller.
TEST(StatCard, PaintsItsTextsInTheirPlaces) {
    StatCard card(QStringLiteral("Élèves"), QStringLiteral("128"), theme::icon(u"info", Qt::red, 16));
    card.resize(220, card.sizeHint().height());
    card.show();
    // 16 pixels of left padding and 14 of top; the 16-pixel icon sits 16 from the right edge, at x
    // 220 - 16 - 16 = 188.
    EXPECT_EQ(card.labelRect().topLeft(), QPoint(16, 14));
    EXPECT_EQ(card.iconRect(), QRect(220 - 16 - 16, 14, 16, 16));
    // QRect::bottom is top + height - 1, hence + 1 before the 6-pixel gap.
    EXPECT_EQ(card.valueRect().top(), card.labelRect().bottom() + 1 + 6);
    // Height is the top padding, label, gap, value and bottom padding: 14 + label + 6 + value +
    // 14.
    EXPECT_EQ(card.height(), 14 + card.labelRect().height() + 6 + card.valueRect().height() + 14);
    EXPECT_EQ(card.valuePixelSize(), 24);
    const QImage picture = card.grab().toImage();
    bool inked = false;
    // Scans across the middle row of the value for at least one pixel in the value colour.
    for (int x = card.valueRect().left(); x < card.valueRect().right(); ++x)
        inked = inked || picture.pixelColor(x, card.valueRect().center().y()).rgb() == card.valueColour().rgb();
    EXPECT_TRUE(inked) << "the value in its colour";

    card.setValue(QStringLiteral("1 250 000 000 FCFA"));
    // A value too wide for 220 pixels is drawn smaller, but not below 16 pixels.
    EXPECT_LT(card.valuePixelSize(), 24);
    EXPECT_GE(card.valuePixelSize(), 16);
}

}  // namespace
}  // namespace tav
