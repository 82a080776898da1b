#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tav::pdf {

// A picture decoded from file bytes (any format Qt reads: PNG, JPEG ...), ready to be placed
// in documents. Copies share the pixels; each document writes one image object per picture.
class Image {
public:
    // No picture when the bytes are empty or no image format recognises them.
    static std::optional<Image> fromBytes(const QByteArray& bytes);
    static std::optional<Image> fromImage(const QImage& image);

    int pixelWidth() const { return m_image.width(); }
    int pixelHeight() const { return m_image.height(); }
    double aspectRatio() const { return double(m_image.width()) / m_image.height(); }
    const QImage& image() const { return m_image; }
    // Same for every copy of one decoded picture; documents key their image objects on it.
    quint64 key() const { return m_key; }

private:
    Image(QImage image, quint64 key) : m_image(std::move(image)), m_key(key) {}

    QImage m_image;
    quint64 m_key = 0;
};

}  // namespace tav::pdf
