#pragma once

#include "platform/pdf/geometry.h"

#include <memory>
#include <optional>

namespace tav::pdf {

class Painter;

// One element of a page: it is measured within constraints, then painted at a place.
// Layout stores its result in the widget, so a widget instance sits at one place of one tree.
class Widget {
public:
    virtual ~Widget() = default;

    Size layout(const Constraints& constraints) {
        m_size = constraints.constrain(performLayout(constraints));
        return m_size;
    }
    Size size() const { return m_size; }
    virtual void paint(Painter& painter, Point at) const = 0;

    // Share of the free space of a row or column (Expanded, Spacer); 0 for a fixed child.
    virtual double flex() const { return 0; }
    // A gap is an empty extent along whatever axis its row or column runs.
    virtual std::optional<double> gapExtent() const { return std::nullopt; }

protected:
    virtual Size performLayout(const Constraints& constraints) = 0;

private:
    Size m_size;
};

using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace tav::pdf
