#include "platform/pdf/image.h"

#include <QBuffer>
#include <QImageReader>

#include <atomic>

namespace tav::pdf {

namespace {

// A logo taken from a camera can be 4000 pixels wide; nothing on an A4 page needs more.
constexpr int kMaxSide = 2000;

quint64 nextKey() {
    static std::atomic<quint64> counter{0};
    return ++counter;
}

}  // namespace

std::optional<Image> Image::fromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);  // honour the orientation a phone camera records
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) {
        reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
    }
    return fromImage(reader.read());
}

std::optional<Image> Image::fromImage(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return std::nullopt;
    QImage scaled = image;
    if (scaled.width() > kMaxSide || scaled.height() > kMaxSide) {
        scaled = scaled.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return Image(scaled, nextKey());
}

}  // namespace tav::pdf
