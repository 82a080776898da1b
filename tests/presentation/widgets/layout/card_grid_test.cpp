/*
 * Checks CardGrid and FlowLayout through their public results: how many columns a width gives,
 * each card's size and the grid's height for a width, and which cards a sync makes, updates or
 * drops by key. It also checks that a grid in a scroll area makes cards only as they come into
 * view while still sizing itself for all of them. FlowLayout is checked on its height for three
 * widths.
 */
#include "presentation/widgets/layout/card_grid.h"
#include "presentation/widgets/layout/flow_layout.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(CardGrid, AsManyColumnsAsFitCardsOfAtMostTheirWidth) {
    CardGrid grid(320, 176);
    QStringList keys;
    for (int i = 0; i < 9; ++i) keys << QString::number(i);
    grid.sync(keys, [](const QString& key) { return new QLabel(QStringLiteral("Classe ") + key); });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    struct Case {
        int width;
        int columns;
    };
    // Each case pairs a grid width with the column count the grid must choose for 320-wide,
    // 176-tall cards; 200 is narrower than one card and still gives one column.
    for (const Case c : {Case{1118, 4}, Case{960, 3}, Case{320, 1}, Case{200, 1}, Case{656, 2}}) {
        grid.resize(c.width, grid.heightForWidth(c.width));
        QApplication::processEvents();
        EXPECT_EQ(grid.columns(), c.columns) << c.width;
        const QWidget* first = grid.card(QStringLiteral("0"));
        EXPECT_LE(first->width(), 320) << c.width;
        EXPECT_EQ(first->height(), 176);
        // Ceiling division for the row count: 9 cards in 4 columns gives (9 + 3) / 4 = 3 rows, so
        // the height is 3 × 176 + 2 × 16 = 560; in 2 columns it is 5 rows and 944.
        const int rows = (9 + c.columns - 1) / c.columns;
        EXPECT_EQ(grid.heightForWidth(c.width), rows * 176 + (rows - 1) * 16) << c.width;
    }
}

TEST(CardGrid, ARefreshKeepsTheCardsOfTheSameRecords) {
    CardGrid grid(340, 196);
    int made = 0;
    int updated = 0;
    const auto make = [&](const QString& key) {
        ++made;
        return new QLabel(key);
    };
    const auto update = [&](QWidget*, const QString&) { ++updated; };
    grid.sync({QStringLiteral("ens_1"), QStringLiteral("ens_2")}, make, update);
    QPointer<QWidget> kept = grid.card(QStringLiteral("ens_2"));
    QPointer<QWidget> gone = grid.card(QStringLiteral("ens_1"));
    // ens_2 is in both syncs, so this sync calls update on its card and make only for ens_3,
    // giving 3 makes and 1 update; ens_1 is absent, so its card is destroyed and the QPointer goes
    // null.
    grid.sync({QStringLiteral("ens_2"), QStringLiteral("ens_3")}, make, update);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(grid.card(QStringLiteral("ens_2")), kept.data());
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(grid.count(), 2);
}

TEST(CardGrid, ALongListMakesTheCardsInViewAndTheRestWhileScrolling) {
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* grid = new CardGrid(320, 176);
    area.setWidget(grid);
    area.resize(1000, 720);
    QStringList keys;
    for (int i = 0; i < 400; ++i) keys << QString::number(i);
    int made = 0;
    grid->sync(keys, [&made](const QString& key) {
        ++made;
        return new QLabel(QStringLiteral("Classe ") + key);
    });
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::processEvents();
    // The grid counts all 400 keys but has made only the cards near the view; card 399, at the far
    // end, does not exist yet.
    EXPECT_EQ(grid->count(), 400);
    EXPECT_LT(made, 100) << "only about two screenfuls are made at first";
    const int columns = grid->columns();
    const int rows = (400 + columns - 1) / columns;
    EXPECT_EQ(grid->height(), rows * 176 + (rows - 1) * 16) << "the grid is as tall as all its cards";
    EXPECT_EQ(grid->card(QStringLiteral("399")), nullptr);

    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    // Card 399 appears only once the scroll has made it; the wait allows up to 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->card(QStringLiteral("399")) != nullptr; }, 30000));
    QApplication::processEvents();
    const QWidget* last = grid->card(QStringLiteral("399"));
    EXPECT_TRUE(last->isVisible());
    // Its top must be where the last row starts, (rows − 1) × 192, the place it would have had if
    // made at first.
    EXPECT_EQ(last->y(), (rows - 1) * (176 + 16)) << "a card made late takes its own place";
    EXPECT_EQ(made, 400);
}

TEST(FlowLayout, WrapsItemsToTheWidth) {
    QWidget box;
    // The expected heights below use 8 both between chips on a line and between lines.
    auto* flow = new FlowLayout(&box, 8, 8);
    for (int i = 0; i < 5; ++i) {
        auto* chip = new QLabel;
        chip->setFixedSize(100, 24);
        flow->addWidget(chip);
    }
    EXPECT_EQ(flow->heightForWidth(600), 24);             // 5 × 100 + 4 × 8 = 532 on one line
    EXPECT_EQ(flow->heightForWidth(330), 24 + 8 + 24);    // three, then two
    EXPECT_EQ(flow->heightForWidth(50), 5 * 24 + 4 * 8);  // one per line, never lost
}

}  // namespace
}  // namespace tav
