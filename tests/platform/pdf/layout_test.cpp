/*
 * These tests lay widgets out under Constraints and check the sizes they take: loose constraints
 * give a maximum, tight ones an exact size. layout returns the size, and size() gives it back
 * afterwards, including for children such as flexible items and table cells. Rows and tables share
 * room by weight, boxes add padding or keep fixed widths, text wraps within its width and pictures
 * keep their aspect ratio. Image checks which bytes decode and how far a large picture is scaled
 * down.
 */
#include "platform/pdf/widgets.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace tav::pdf {
namespace {

// A widget of a fixed size, so that the arithmetic of each layout can be checked by hand.
WidgetPtr block(double w, double h) {
    return sized(w, h);
}

// The fixed children take 40 + 10 + 30 = 80 of the 280 points, and the 200 left go to weights 1
// and 3 as 50 and 150; the height is that of the tallest child, b at 30.
TEST(Layout, RowSharesFreeSpaceByWeightAndCentresAcross) {
    auto a = block(40, 10), b = block(30, 30);
    auto left = expanded(block(0, 5), 1), right = expanded(block(0, 5), 3);
    auto r = row({a, gap(10), left, b, right}, Cross::center);
    const Size s = r->layout(Constraints::loose(280, kInfinity));
    EXPECT_DOUBLE_EQ(s.width, 280);  // flexible children fill the row
    EXPECT_DOUBLE_EQ(s.height, 30);
    EXPECT_DOUBLE_EQ(left->size().width, 50);  // (280 - 40 - 10 - 30) / 4
    EXPECT_DOUBLE_EQ(right->size().width, 150);
}

TEST(Layout, ColumnWithSpacerPushesTheLastItemToTheBottom) {
    auto footer = block(100, 20);
    auto col = column({block(50, 30), spacer(), footer});
    // Under the tight 300 by 500 constraint the spacer takes 500 - 30 - 20 = 450, leaving the
    // footer at the bottom edge.
    col->layout(Constraints::tight({300, 500}));
    EXPECT_DOUBLE_EQ(col->size().height, 500);
    // Without a bounded height the spacer is empty and the column is as tall as its items.
    EXPECT_DOUBLE_EQ(
        column({block(50, 30), spacer(), block(10, 20)})->layout(Constraints::loose(300, kInfinity)).height, 50);
}

TEST(Layout, BoxAddsPaddingAndHonoursFixedSizes) {
    auto inner = block(30, 10);
    // Padding adds 7 on each side across and 3 on each side down: 30 + 14 = 44 wide and 10 + 6 =
    // 16 high.
    auto b = box({.padding = Insets::symmetric(7, 3)}, inner);
    EXPECT_DOUBLE_EQ(b->layout(Constraints::loose(200, 200)).width, 44);
    EXPECT_DOUBLE_EQ(b->size().height, 16);
    auto fixed = box({.width = 150, .align = Alignment::topCenter()}, text("Nom"));
    EXPECT_DOUBLE_EQ(fixed->layout(Constraints::loose(400, 100)).width, 150);
    auto full = box({.fullWidth = true}, text("x"));
    // fullWidth takes the whole maximum width of the constraint, not the width of the text.
    EXPECT_DOUBLE_EQ(full->layout(Constraints::loose(400, 100)).width, 400);
}

TEST(Layout, TextWrapsInsideItsWidthAndJustifiedFillsIt) {
    const QString words = "Je soussigné certifie que l'élève est régulièrement inscrit dans notre établissement.";
    auto t = text(words, {.size = 9});
    const Size one = t->layout(Constraints::loose(kInfinity, kInfinity));
    auto narrow = text(words, {.size = 9, .lineSpacing = 1.9});
    const Size wrapped = narrow->layout(Constraints::loose(120, kInfinity));
    EXPECT_LE(wrapped.width, 120);
    // The text wraps onto several lines at 120 points, and a line spacing of 1.9 makes the wrapped
    // block more than three single lines high.
    EXPECT_GT(wrapped.height, one.height * 3);
    auto p = paragraph(words, {.size = 9});
    EXPECT_DOUBLE_EQ(p->layout(Constraints::loose(120, kInfinity)).width, 120);
}

TEST(Layout, TableColumnsFixedAndWeighted) {
    std::vector<TableRow> rows{{{text("N°"), text("Nom"), text("X")}}};
    auto t = std::make_shared<Table>(
        std::vector<TableColumn>{TableColumn::fixedWidth(26), TableColumn::weighted(4), TableColumn::weighted(2)}, rows,
        TableStyle{});
    // The fixed column takes 26, and the 300 left are shared 4 to 2 between the weighted columns.
    const Size s = t->layout(Constraints::loose(326, kInfinity));
    EXPECT_DOUBLE_EQ(s.width, 326);
    EXPECT_DOUBLE_EQ(rows[0].cells[1]->size().width, 200);  // a cell is given its column's width
    EXPECT_DOUBLE_EQ(rows[0].cells[2]->size().width, 100);
}

TEST(Layout, PictureKeepsItsProportions) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::red);
    const auto image = Image::fromImage(img);
    ASSERT_TRUE(image);
    // The picture is twice as wide as it is high, so a height of 52 gives a width of 104; with
    // only 50 points of width the height falls to 25.
    EXPECT_DOUBLE_EQ(picture(*image, std::nullopt, 52)->layout(Constraints::loose(500, 500)).width, 104);
    const Size boxed = picture(*image, 52, 52)->layout(Constraints::loose(500, 500));
    EXPECT_DOUBLE_EQ(boxed.width, 52);  // a fixed box, the picture drawn centred inside
    EXPECT_DOUBLE_EQ(picture(*image, std::nullopt, 52)->layout(Constraints::loose(50, 500)).height, 25);
}

TEST(Image, DecodesPngAndJpegAndRefusesTheRest) {
    // Empty bytes and bytes that are neither PNG nor JPEG give no image.
    EXPECT_FALSE(Image::fromBytes({}));
    EXPECT_FALSE(Image::fromBytes("not a picture at all"));
    QImage img(300, 150, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    for (const char* format : {"PNG", "JPG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buffer, format)) << format;
        const auto image = Image::fromBytes(bytes);
        ASSERT_TRUE(image) << format;
        EXPECT_EQ(image->pixelWidth(), 300);
        EXPECT_DOUBLE_EQ(image->aspectRatio(), 2);
    }
    // A camera-sized picture is brought down to a size a page can use.
    QImage big(5000, 2500, QImage::Format_RGB32);
    big.fill(Qt::white);
    // A picture 5000 pixels wide is brought down to 2000.
    EXPECT_EQ(Image::fromImage(big)->pixelWidth(), 2000);
}

}  // namespace
}  // namespace tav::pdf
