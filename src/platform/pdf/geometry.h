#pragma once

#include <algorithm>
#include <limits>

namespace tav::pdf {

// Layout works in PDF points with the origin at the top left of the page and y growing down;
// only the painter turns that into PDF's bottom-left origin.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Size {
    double width = 0;
    double height = 0;
};

struct Point {
    double x = 0;
    double y = 0;
};

struct Insets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr Insets all(double v) { return {v, v, v, v}; }
    static constexpr Insets symmetric(double horizontal, double vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }
};

// Box constraints, as in most layout systems: a child picks its size within them.
struct Constraints {
    double minWidth = 0;
    double maxWidth = kInfinity;
    double minHeight = 0;
    double maxHeight = kInfinity;

    static Constraints tight(Size s) { return {s.width, s.width, s.height, s.height}; }
    static Constraints loose(double maxWidth, double maxHeight) { return {0, maxWidth, 0, maxHeight}; }

    Constraints loosened() const { return {0, maxWidth, 0, maxHeight}; }
    Constraints deflated(const Insets& in) const {
        const double h = in.horizontal(), v = in.vertical();
        return {std::max(0.0, minWidth - h), std::max(0.0, maxWidth - h), std::max(0.0, minHeight - v),
                std::max(0.0, maxHeight - v)};
    }
    double clampWidth(double w) const { return std::max(minWidth, std::min(maxWidth, w)); }
    double clampHeight(double h) const { return std::max(minHeight, std::min(maxHeight, h)); }
    Size constrain(Size s) const { return {clampWidth(s.width), clampHeight(s.height)}; }
    bool boundedWidth() const { return maxWidth < kInfinity; }
    bool boundedHeight() const { return maxHeight < kInfinity; }
};

// Placement of children across a row's or column's axis.
enum class Cross { start, center, end, stretch };
// Placement of children along a row's or column's axis.
enum class Main { start, center, end, spaceBetween };
enum class TextAlign { left, center, right, justify };

// Where a box puts a child smaller than itself.
struct Alignment {
    double x = 0;  // 0 left, 0.5 centre, 1 right
    double y = 0;  // 0 top, 0.5 centre, 1 bottom

    static constexpr Alignment topLeft() { return {0, 0}; }
    static constexpr Alignment topCenter() { return {0.5, 0}; }
    static constexpr Alignment topRight() { return {1, 0}; }
    static constexpr Alignment centerLeft() { return {0, 0.5}; }
    static constexpr Alignment center() { return {0.5, 0.5}; }
    static constexpr Alignment centerRight() { return {1, 0.5}; }
    static constexpr Alignment bottomLeft() { return {0, 1}; }
    static constexpr Alignment bottomCenter() { return {0.5, 1}; }
};

}  // namespace tav::pdf
