/*
 * Builds a Windows icon file in memory: each image becomes an entry, PNG from 256 pixels wide and
 * a bottom-up BGRA bitmap below, then the six-byte header, one sixteen-byte directory record per
 * image and the entries follow in the same order, each record's offset counting from the file's
 * start.
 */
#include "icon/ico_writer.h"

#include <QBuffer>
#include <QDataStream>

namespace tav::host {
namespace {

// A bitmap as an icon stores it: header with twice the height (image, then mask), BGRA rows bottom-up, and an
// all-clear AND mask since the alpha channel decides.
QByteArray bitmapEntry(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int side = image.width();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Mask rows are padded to whole 32-bit words: a 16-pixel side gives 4 bytes per row, 48 gives
    // 8.
    const quint32 maskRowBytes = ((side + 31) / 32) * 4;
    // The image-size field counts pixels plus mask: for 16 pixels, 16*16*4 + 4*16 = 1088 bytes.
    out << quint32(40) << qint32(side) << qint32(side * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(side * side * 4 + maskRowBytes * side) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = side - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < side; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x])) << quint8(qAlpha(row[x]));
    }
    bytes.append(QByteArray(int(maskRowBytes) * side, '\0'));
    return bytes;
}

QByteArray pngEntry(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

}  // namespace

QByteArray icoFile(const QList<QImage>& images) {
    QList<QByteArray> entries;
    for (const QImage& image : images) entries.append(image.width() >= 256 ? pngEntry(image) : bitmapEntry(image));

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // The first entry starts after the header and the directory: with six images, 6 + 96 = 102.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        // 256 is written as 0: the field is one byte.
        out << quint8(side % 256) << quint8(side % 256) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(entries[i].size()) << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries) file.append(entry);
    return file;
}

}  // namespace tav::host
