/*
 * Tests BarChart's geometry helpers on a 600-pixel-wide chart with two series, reading bar
 * rectangles, colours and hit tests without painting.
 */
#include "presentation/widgets/charts/bar_chart.h"
#include "presentation/theme/colors.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The caller owns the returned chart; the width is fixed and the height comes from sizeHint, so
// bar heights are the same in every test.
BarChart* chart(const QList<BarChart::Group>& groups) {
    auto* c = new BarChart;
    c->setSeries({{QStringLiteral("Recettes"), theme::primary}, {QStringLiteral("Dépenses"), theme::warning}});
    c->setGroups(groups);
    c->setToolTipText([](int, int, qint64 v) { return QString::number(v) + QStringLiteral(" FCFA"); });
    c->resize(600, c->sizeHint().height());
    return c;
}

TEST(BarChart, HeightsFollowTheLargestValueWithinThreeAndOneHundredTwenty) {
    std::unique_ptr<BarChart> c(chart({{QStringLiteral("jan"), {400000, 100000}}, {QStringLiteral("fév"), {1200, 0}}}));
    // The largest value, 400000, gets the full 120 pixels; 100000 is a quarter of it, so 30.
    EXPECT_DOUBLE_EQ(c->barRect(0, 0).height(), 120);
    EXPECT_DOUBLE_EQ(c->barRect(0, 1).height(), 30);
    // 1200 scaled would be 0.36 pixels; it is raised to the 3-pixel floor.
    EXPECT_DOUBLE_EQ(c->barRect(1, 0).height(), 3);  // tiny but visible, in its colour
    EXPECT_EQ(c->barColour(1, 0), theme::primary);
    EXPECT_DOUBLE_EQ(c->barRect(1, 1).height(), 3);  // zero: grey
    EXPECT_EQ(c->barColour(1, 1), theme::border);
    // Bars stand on one baseline, side by side.
    EXPECT_DOUBLE_EQ(c->barRect(0, 0).bottom(), c->barRect(1, 1).bottom());
    EXPECT_LT(c->barRect(0, 0).right(), c->barRect(0, 1).left());
}

TEST(BarChart, WithoutAnyValueEveryBarIsThreePixelsAndGrey) {
    std::unique_ptr<BarChart> c(chart({{QStringLiteral("jan"), {0, 0}}, {QStringLiteral("fév"), {0, 0}}}));
    for (int g = 0; g < 2; ++g)
        for (int s = 0; s < 2; ++s) {
            EXPECT_DOUBLE_EQ(c->barRect(g, s).height(), 3);
            EXPECT_EQ(c->barColour(g, s), theme::border);
        }
}

TEST(BarChart, PointingAtABarFindsIt) {
    std::unique_ptr<BarChart> c(chart({{QStringLiteral("jan"), {400000, 100000}}, {QStringLiteral("fév"), {1200, 0}}}));
    const QRectF tiny = c->barRect(1, 0);
    // Above a short bar, in its lane, still points at it.
    EXPECT_EQ(c->barAt(QPoint(int(tiny.center().x()), int(tiny.top()) - 40)), std::make_pair(1, 0));
    EXPECT_EQ(c->barAt(c->barRect(0, 1).center().toPoint()), std::make_pair(0, 1));
    // A point away from every bar gives (-1, -1).
    EXPECT_EQ(c->barAt(QPoint(2, 2)), std::make_pair(-1, -1));
}

}  // namespace
}  // namespace tav
