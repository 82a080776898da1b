/*
 * Sizes a picture's box from the given width and height or from the image's pixels, shrinks it to
 * fit the constraints, and paints the image centred at the largest scale that box allows.
 */
#include "platform/pdf/picture.h"

#include "platform/pdf/painter.h"

#include <algorithm>

namespace tav::pdf {

Size Picture::performLayout(const Constraints& c) {
    const double ratio = m_image.aspectRatio();
    double w = 0, h = 0;
    if (m_width && m_height) {
        w = *m_width;
        h = *m_height;
    } else if (m_height) {
        h = *m_height;
        w = h * ratio;
    } else if (m_width) {
        w = *m_width;
        h = w / ratio;
    } else {
        w = m_image.pixelWidth();
        h = m_image.pixelHeight();
    }
    // When the room is narrower, shrink the box while keeping the proportions.
    if (w > c.maxWidth && w > 0) {
        h = h * c.maxWidth / w;
        w = c.maxWidth;
    }
    if (h > c.maxHeight && h > 0) {
        w = w * c.maxHeight / h;
        h = c.maxHeight;
    }
    return {w, h};
}

void Picture::paint(Painter& painter, Point at) const {
    const Size box = size();
    // A 100 by 50 box with a 200 by 200 image gives scale 0.25, so a 50 by 50 image drawn 25
    // points in from the left.
    const double scale = std::min(box.width / m_image.pixelWidth(), box.height / m_image.pixelHeight());
    const double w = m_image.pixelWidth() * scale, h = m_image.pixelHeight() * scale;
    painter.image(m_image, at.x + (box.width - w) / 2, at.y + (box.height - h) / 2, w, h, m_opacity);
}

}  // namespace tav::pdf
