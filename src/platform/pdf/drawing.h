#pragma once

#include "platform/pdf/widget.h"

#include <functional>

namespace tav::pdf {

// A fixed-size area painted by the caller (marks and small icons that no font holds).
class Drawing : public Widget {
public:
    using PaintFn = std::function<void(Painter& painter, Point topLeft, Size size)>;

    Drawing(Size size, PaintFn paint) : m_fixed(size), m_paint(std::move(paint)) {}

    void paint(Painter& painter, Point at) const override {
        if (m_paint) m_paint(painter, at, size());
    }

protected:
    Size performLayout(const Constraints&) override { return m_fixed; }

private:
    Size m_fixed;
    PaintFn m_paint;
};

}  // namespace tav::pdf
