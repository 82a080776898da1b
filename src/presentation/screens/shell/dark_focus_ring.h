#pragma once

#include <QPainter>

namespace tav {

// The focus ring of the controls on the dark sidebar (its entries, the network badge, the sign-out button):
// as plain as a focused button's, in white rather than the theme's blue, which hardly shows on the navy.
inline void paintDarkFocusRing(QPainter& p, const QRectF& rect, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1), qMax<qreal>(0, radius - 1));
    p.restore();
}

}  // namespace tav
