#pragma once

#include "platform/pdf/image.h"
#include "platform/pdf/widget.h"

#include <optional>

namespace tav::pdf {

// A picture fitted inside its box without distortion and centred. With only a height (or a
// width), the box takes the picture's proportions; with neither, the picture's own size at 72 dpi.
class Picture : public Widget {
public:
    Picture(Image image, std::optional<double> width, std::optional<double> height, double opacity = 1)
        : m_image(std::move(image)), m_width(width), m_height(height), m_opacity(opacity) {}

    void paint(Painter& painter, Point at) const override;

protected:
    Size performLayout(const Constraints& c) override;

private:
    Image m_image;
    std::optional<double> m_width, m_height;
    double m_opacity;
};

}  // namespace tav::pdf
