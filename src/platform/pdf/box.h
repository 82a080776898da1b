#pragma once

#include "platform/pdf/color.h"
#include "platform/pdf/widget.h"

#include <optional>

namespace tav::pdf {

struct Border {
    double width = 0;
    Color color = kBlack;
    // Sides drawn; rounded corners are drawn only with all four.
    bool top = true, right = true, bottom = true, left = true;

    static Border all(double width, const Color& color) { return {width, color}; }
    static Border topOnly(double width, const Color& color) { return {width, color, true, false, false, false}; }
};

struct BoxStyle {
    std::optional<Color> fill{};
    Border border{};
    double radius = 0;
    Insets padding{};
    std::optional<double> width{};           // fixed outer width (clamped to what is offered)
    std::optional<double> height{};          // fixed outer height
    bool fullWidth = false;                  // take all the width offered
    Alignment align = Alignment::topLeft();  // where a smaller child sits
    bool clip = false;                       // the child is cut at the box's edges
};

// A rectangle around an optional child: fill, border, rounded corners, inner space, fixed size.
class Box : public Widget {
public:
    Box(const BoxStyle& style, WidgetPtr child) : m_style(style), m_child(std::move(child)) {}

    void paint(Painter& painter, Point at) const override;

protected:
    Size performLayout(const Constraints& constraints) override;

private:
    BoxStyle m_style;
    WidgetPtr m_child;
    Point m_childOffset;
};

}  // namespace tav::pdf
