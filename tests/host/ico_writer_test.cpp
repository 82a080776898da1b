#include "icon/ico_writer.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>

#include <gtest/gtest.h>

namespace tav::host {
namespace {

struct Entry {
    int side;
    int bitsPerPixel;
    quint32 bytes;
    quint32 offset;
};

std::vector<Entry> directory(const QByteArray& file) {
    QDataStream in(file);
    in.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved, type, count;
    in >> reserved >> type >> count;
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(type, 1);  // an icon, not a cursor
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        quint8 width, height, colours, zero;
        quint16 planes, bits;
        quint32 bytes, offset;
        in >> width >> height >> colours >> zero >> planes >> bits >> bytes >> offset;
        EXPECT_EQ(width, height);
        entries.push_back({width == 0 ? 256 : width, bits, bytes, offset});
    }
    return entries;
}

QImage square(int side) {
    // Opaque red above, half-transparent blue below: shows the row order and the alpha.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    for (int y = side / 2; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgba(0, 0, 255, 128));
    return image;
}

TEST(IcoWriter, WritesEverySizeAsA32BitImage) {
    QList<QImage> images;
    for (const int side : {16, 32, 48, 64, 128, 256}) images.append(square(side));
    const QByteArray file = icoFile(images);

    const std::vector<Entry> entries = directory(file);
    ASSERT_EQ(entries.size(), 6u);
    quint32 expectedOffset = 6 + 16 * 6;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].side, images[int(i)].width());
        EXPECT_EQ(entries[i].bitsPerPixel, 32);
        EXPECT_EQ(entries[i].offset, expectedOffset);
        expectedOffset += entries[i].bytes;
    }
    EXPECT_EQ(quint32(file.size()), expectedOffset);

    // 16 pixels: a bitmap with twice the height, rows bottom-up in BGRA; the first row stored is the bottom one.
    const QByteArray small = file.mid(entries[0].offset, entries[0].bytes);
    QDataStream in(small);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 headerSize;
    qint32 width, height;
    in >> headerSize >> width >> height;
    EXPECT_EQ(headerSize, 40u);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(small.mid(40, 4), QByteArray("\xFF\x00\x00\x80", 4));                // bottom: blue, alpha 128
    EXPECT_EQ(small.mid(40 + 15 * 16 * 4, 4), QByteArray("\x00\x00\xFF\xFF", 4));  // top: opaque red
    EXPECT_EQ(quint32(small.size()), 40u + 16 * 16 * 4 + 4 * 16);                  // with its AND mask

    // 256 pixels: a PNG that reads back whole.
    const QByteArray large = file.mid(entries[5].offset, entries[5].bytes);
    EXPECT_TRUE(large.startsWith("\x89PNG"));
    const QImage back = QImage::fromData(large, "PNG");
    ASSERT_EQ(back.size(), QSize(256, 256));
    EXPECT_EQ(back.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(10, 250).alpha(), 128);
}

}  // namespace
}  // namespace tav::host
