#pragma once

#include "platform/pdf/widget.h"

#include <vector>

namespace tav::pdf {

enum class Axis { horizontal, vertical };

// A row or a column. Fixed children take their natural extent (each offered what the ones
// before it left); Expanded children and spacers share the rest by weight. A row or column
// fills its axis when it has flexible children or is not packed at the start; across,
// it is as thick as its thickest child, or all the room when children stretch.
class Flex : public Widget {
public:
    Flex(Axis axis, std::vector<WidgetPtr> children, Cross cross = Cross::start, Main main = Main::start);

    void paint(Painter& painter, Point at) const override;

protected:
    Size performLayout(const Constraints& constraints) override;

private:
    double mainOf(Size s) const { return m_axis == Axis::horizontal ? s.width : s.height; }
    double crossOf(Size s) const { return m_axis == Axis::horizontal ? s.height : s.width; }
    Constraints childConstraints(double minMain, double maxMain, double minCross, double maxCross) const;

    Axis m_axis;
    std::vector<WidgetPtr> m_children;
    Cross m_cross;
    Main m_main;
    std::vector<Point> m_offsets;
    std::vector<Size> m_gapSizes;
};

// Gives its child a weighted share of the free space of the enclosing row or column.
// Without a child it is a flexible empty space.
class Expanded : public Widget {
public:
    explicit Expanded(WidgetPtr child, double flex = 1) : m_child(std::move(child)), m_flex(flex) {}

    double flex() const override { return m_flex; }
    void paint(Painter& painter, Point at) const override;

protected:
    Size performLayout(const Constraints& constraints) override;

private:
    WidgetPtr m_child;
    double m_flex;
};

// An empty extent along the axis of its row or column.
class Gap : public Widget {
public:
    explicit Gap(double extent) : m_extent(extent) {}

    std::optional<double> gapExtent() const override { return m_extent; }
    void paint(Painter&, Point) const override {}

protected:
    Size performLayout(const Constraints&) override { return {m_extent, m_extent}; }

private:
    double m_extent;
};

}  // namespace tav::pdf
