/*
 * Checks StatCard's colours and in-place updates. By default it is white with a border and fixed
 * label and value colours. setColours with a background removes the border and gives the accent to
 * both labels; the icon takes the accent too, as the icon test shows without a background. Colours
 * are read from the labels' palettes and from pixels grabbed with the card resized to 220 by 90.
 */
#include "presentation/widgets/stat_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tav {
namespace {

QColor textColour(const StatCard& card, const char* child) {
    // Reads the WindowText colour the card gave to its label with that object name.
    return card.findChild<QLabel*>(QLatin1String(child))->palette().color(QPalette::WindowText);
}

// What the card paints halfway across, `row` pixels below its top edge.
QColor pixelBelowTop(StatCard& card, int row) {
    // Every grab uses the same size, so row 0 is the top edge, where the border is drawn when
    // there is one, and row 2 lies inside it.
    card.resize(220, 90);
    const QImage picture = card.grab().toImage();
    return picture.pixelColor(picture.width() / 2, row);
}

TEST(StatCard, WithoutColoursIsWhiteWithABorderAGreyLabelAndANavyValue) {
    // The icon passed in is red; row 0 must come out in the border colour and row 2 in white.
    StatCard card(QStringLiteral("Élèves"), QStringLiteral("128"), theme::icon(u"info", Qt::red, 16));
    EXPECT_TRUE(card.hasBorder());
    EXPECT_EQ(card.background(), QColor(Qt::white));
    EXPECT_EQ(card.accent(), QColor(0x16, 0x23, 0x3A));
    EXPECT_EQ(textColour(card, "statCardLabel"), QColor(0x5A, 0x69, 0x82));
    EXPECT_EQ(textColour(card, "statCardValue"), QColor(0x16, 0x23, 0x3A));
    EXPECT_EQ(pixelBelowTop(card, 0).rgb(), QColor(0xDD, 0xE3, 0xEC).rgb());
    EXPECT_EQ(pixelBelowTop(card, 2).rgb(), QColor(Qt::white).rgb());
}

TEST(StatCard, OnAColouredBackgroundHasNoBorderAndTakesTheAccentEverywhere) {
    // With a background set, row 0 must differ from the border colour and row 2 must already show
    // that background.
    StatCard card(QStringLiteral("Encaissé"), QStringLiteral("250 000 FCFA"));
    const QColor lightBlue(0xE3, 0xF0, 0xFC);
    const QColor blue(0x00, 0x69, 0xC7);
    card.setColours(lightBlue, blue);
    EXPECT_FALSE(card.hasBorder());
    EXPECT_EQ(textColour(card, "statCardLabel"), blue);
    EXPECT_EQ(textColour(card, "statCardValue"), blue);
    EXPECT_NE(pixelBelowTop(card, 0).rgb(), QColor(0xDD, 0xE3, 0xEC).rgb());
    EXPECT_EQ(pixelBelowTop(card, 2).rgb(), lightBlue.rgb());
}

TEST(StatCard, PaintsTheIconInTheAccentColour) {
    // The icon is made green, and setColours with nullopt as the background changes only the
    // accent. The checked pixel must come out in the error colour, so the card repaints the icon
    // in its accent.
    StatCard card(QStringLiteral("Impayés"), QStringLiteral("3"), theme::icon(u"error", Qt::green, 16));
    card.setColours(std::nullopt, theme::error);
    card.resize(220, 90);
    card.show();
    const QImage picture = card.grab().toImage();
    const QRect icon = card.findChild<QWidget*>(QStringLiteral("statCardIcon"))->geometry();
    // A point of the error glyph's disc, left of its "!".
    EXPECT_EQ(picture.pixelColor(icon.left() + 3, icon.center().y()).rgb(), theme::error.rgb());
}

TEST(StatCard, UpdatesInPlace) {
    // The value label found before the updates must be the same object after them, so setValue and
    // setLabel change text in place.
    StatCard card(QStringLiteral("Élèves"), QStringLiteral("128"));
    QLabel* value = card.findChild<QLabel*>(QStringLiteral("statCardValue"));
    card.setValue(QStringLiteral("129"));
    card.setLabel(QStringLiteral("Élèves inscrits"));
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("statCardValue")), value);
    EXPECT_EQ(card.value(), QStringLiteral("129"));
    EXPECT_EQ(card.label(), QStringLiteral("Élèves inscrits"));
}

}  // namespace
}  // namespace tav
