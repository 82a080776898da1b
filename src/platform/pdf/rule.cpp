#include "platform/pdf/rule.h"

#include "platform/pdf/painter.h"

namespace tav::pdf {

void Rule::paint(Painter& painter, Point at) const {
    // A filled band is exact where a stroked line would depend on the cap style.
    painter.fillRect(at.x, at.y, size().width, size().height, m_color);
}

}  // namespace tav::pdf
