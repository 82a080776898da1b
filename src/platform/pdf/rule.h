#pragma once

#include "platform/pdf/color.h"
#include "platform/pdf/widget.h"

#include <optional>

namespace tav::pdf {

// A horizontal line: of a given length, or across all the width offered.
class Rule : public Widget {
public:
    Rule(double thickness, const Color& color, std::optional<double> length = std::nullopt)
        : m_thickness(thickness), m_color(color), m_length(length) {}

    void paint(Painter& painter, Point at) const override;

protected:
    Size performLayout(const Constraints& c) override {
        const double width = m_length ? *m_length : (c.boundedWidth() ? c.maxWidth : 0);
        return {width, m_thickness};
    }

private:
    double m_thickness;
    Color m_color;
    std::optional<double> m_length;
};

}  // namespace tav::pdf
