/*
 * Lays out a row or a column in two passes. First, gaps and fixed children each take what they
 * need of the main extent that is left. Then flexible children split the remaining space by
 * weight, under tight main constraints. Offsets are computed in layout and stored for paint, so
 * layout must run before paint. Expanded passes its constraints through and grows its child's size
 * up to the minimums.
 */
#include "platform/pdf/flex.h"

#include <algorithm>

namespace tav::pdf {

Flex::Flex(Axis axis, std::vector<WidgetPtr> children, Cross cross, Main main)
    : m_axis(axis), m_cross(cross), m_main(main) {
    // Callers leave optional items out by passing nullptr.
    for (auto& child : children)
        if (child) m_children.push_back(std::move(child));
}

Constraints Flex::childConstraints(double minMain, double maxMain, double minCross, double maxCross) const {
    if (m_axis == Axis::horizontal) return {minMain, maxMain, minCross, maxCross};
    return {minCross, maxCross, minMain, maxMain};
}

Size Flex::performLayout(const Constraints& c) {
    const bool horizontal = m_axis == Axis::horizontal;
    const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
    const double minMain = horizontal ? c.minWidth : c.minHeight;
    const double maxCross = horizontal ? c.maxHeight : c.maxWidth;
    const double minCross = horizontal ? c.minHeight : c.minWidth;
    const bool bounded = maxMain < kInfinity;
    const bool stretch = m_cross == Cross::stretch && maxCross < kInfinity;
    const double childMinCross = stretch ? maxCross : 0;

    std::vector<Size> sizes(m_children.size());
    m_gapSizes.assign(m_children.size(), Size{});
    double used = 0, totalFlex = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Widget& child = *m_children[i];
        // A gap is never laid out: it takes its extent along the axis and none across.
        if (const auto gap = child.gapExtent()) {
            sizes[i] = horizontal ? Size{*gap, 0} : Size{0, *gap};
            used += *gap;
            continue;
        }
        // Weights count only on a bounded axis; on an unbounded one a flexible child is laid out
        // like a fixed one.
        if (child.flex() > 0 && bounded) {
            totalFlex += child.flex();
            continue;
        }
        // Each fixed child is offered only what the children before it left; once that reaches 0,
        // later children get a zero maximum.
        const double room = bounded ? std::max(0.0, maxMain - used) : kInfinity;
        sizes[i] = child.layout(childConstraints(0, room, childMinCross, maxCross));
        used += mainOf(sizes[i]);
    }
    if (totalFlex > 0) {
        const double free = std::max(0.0, maxMain - used);
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            Widget& child = *m_children[i];
            if (child.gapExtent() || child.flex() <= 0) continue;
            // Example: maxMain 300, fixed children using 100, weights 1 and 3 give shares of 50
            // and 150.
            const double share = free * child.flex() / totalFlex;
            sizes[i] = child.layout(childConstraints(share, share, childMinCross, maxCross));
            used += mainOf(sizes[i]);
        }
    }

    double thickness = 0;
    for (const Size& s : sizes) thickness = std::max(thickness, crossOf(s));
    if (stretch) thickness = maxCross;
    thickness = std::max(thickness, minCross);
    thickness = std::min(thickness, maxCross);

    double length = used;
    // The axis is filled when there are flexible children or the packing is not at the start;
    // otherwise the length is the sum of the children.
    if (bounded && (totalFlex > 0 || m_main != Main::start)) length = maxMain;
    length = std::max(length, minMain);

    // Place along the axis.
    const double free = std::max(0.0, length - used);
    double position = 0, between = 0;
    if (m_main == Main::center) position = free / 2;
    if (m_main == Main::end) position = free;
    // Gaps count as children here. Example: three children and 60 free gives 30 between each pair.
    if (m_main == Main::spaceBetween && m_children.size() > 1) between = free / (m_children.size() - 1);

    m_offsets.assign(m_children.size(), Point{});
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const double childCross = crossOf(sizes[i]);
        double across = 0;
        if (m_cross == Cross::center) across = (thickness - childCross) / 2;
        if (m_cross == Cross::end) across = thickness - childCross;
        m_offsets[i] = horizontal ? Point{position, across} : Point{across, position};
        position += mainOf(sizes[i]) + between;
    }
    return horizontal ? Size{length, thickness} : Size{thickness, length};
}

void Flex::paint(Painter& painter, Point at) const {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->paint(painter, {at.x + m_offsets[i].x, at.y + m_offsets[i].y});
    }
}

Size Expanded::performLayout(const Constraints& c) {
    // Without a child, it takes the minimum it is given, which inside a Flex is the tight share
    // along the axis.
    if (!m_child) return {c.minWidth, c.minHeight};
    const Size s = m_child->layout(c);
    // Grown to the minimums so that a tight share is filled even if the child is smaller.
    return {std::max(s.width, c.minWidth), std::max(s.height, c.minHeight)};
}

void Expanded::paint(Painter& painter, Point at) const {
    if (m_child) m_child->paint(painter, at);
}

}  // namespace tav::pdf
