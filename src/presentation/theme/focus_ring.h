#pragma once

#include "presentation/theme/colors.h"

#include <QPainter>

namespace tav::theme {

// The one focus ring of the application, for the controls that paint themselves: two pixels of the accent
// colour inside `rect`, as a focused button's border (over 5:1 on white and on the page's grey).
inline void paintFocusRing(QPainter& p, const QRectF& rect, qreal radius, const QColor& colour = primary) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1), qMax<qreal>(0, radius - 1));
    p.restore();
}

// The same ring on the dark sidebar and the message bars, in white: the accent hardly shows on the navy.
inline void paintDarkFocusRing(QPainter& p, const QRectF& rect, qreal radius) {
    paintFocusRing(p, rect, radius, Qt::white);
}

}  // namespace tav::theme
