/*
 * Lays out and paints a box holding at most one child. Layout fixes the box's size and the child's
 * offset inside the padding, and paint draws with that stored offset, so layout must run first.
 */
#include "platform/pdf/box.h"

#include "platform/pdf/painter.h"

#include <algorithm>

namespace tav::pdf {

Size Box::performLayout(const Constraints& c) {
    Constraints own = c;
    if (m_style.width) own.minWidth = own.maxWidth = c.clampWidth(*m_style.width);
    if (m_style.height) own.minHeight = own.maxHeight = c.clampHeight(*m_style.height);
    // fullWidth only raises the minimum, and only when the width is bounded, since an unbounded
    // maxWidth gives no width to fill.
    if (m_style.fullWidth && c.boundedWidth()) own.minWidth = c.maxWidth;

    const Insets& pad = m_style.padding;
    Size childSize;
    if (m_child) {
        const Constraints inner = own.deflated(pad);
        // The child gets any size up to the inner room; the box's own minimum size is not forced
        // on it.
        childSize = m_child->layout({0, inner.maxWidth, 0, inner.maxHeight});
    }
    const Size outer = own.constrain({childSize.width + pad.horizontal(), childSize.height + pad.vertical()});
    const double freeX = std::max(0.0, outer.width - pad.horizontal() - childSize.width);
    const double freeY = std::max(0.0, outer.height - pad.vertical() - childSize.height);
    // Leftover room is shared by align. For example, an outer width of 100, padding of 10 on each
    // side and a child of 50 leave freeX at 30, so an align.x of 0.5 places the child at 10 + 15 =
    // 25.
    m_childOffset = {pad.left + freeX * m_style.align.x, pad.top + freeY * m_style.align.y};
    return outer;
}

void Box::paint(Painter& painter, Point at) const {
    const Size s = size();
    const Border& b = m_style.border;
    const bool allSides = b.top && b.right && b.bottom && b.left;
    if (m_style.fill) painter.fillRect(at.x, at.y, s.width, s.height, *m_style.fill, m_style.radius);
    if (m_child) {
        if (m_style.clip) painter.clip(at.x, at.y, s.width, s.height);
        m_child->paint(painter, {at.x + m_childOffset.x, at.y + m_childOffset.y});
        if (m_style.clip) painter.restore();
    }
    if (b.width <= 0) return;
    if (allSides) {
        painter.strokeRect(at.x, at.y, s.width, s.height, b.color, b.width, m_style.radius);
        return;
    }
    // Each single side is drawn half its stroke width inward, so the whole stroke lies inside the
    // box.
    const double h = b.width / 2;
    if (b.top) painter.line(at.x, at.y + h, at.x + s.width, at.y + h, b.color, b.width);
    if (b.bottom) painter.line(at.x, at.y + s.height - h, at.x + s.width, at.y + s.height - h, b.color, b.width);
    if (b.left) painter.line(at.x + h, at.y, at.x + h, at.y + s.height, b.color, b.width);
    if (b.right) painter.line(at.x + s.width - h, at.y, at.x + s.width - h, at.y + s.height, b.color, b.width);
}

}  // namespace tav::pdf
