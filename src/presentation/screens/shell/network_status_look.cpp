/*
 * Turns each network status into its dot colour, label and sentence, and paints that dot, with an
 * optional fading halo, through a painter the caller owns.
 */
#include "presentation/screens/shell/network_status_look.h"

#include <QPainter>
#include <QRadialGradient>

namespace tav {

NetworkStatusLook lookOf(NetworkStatus status) {
    switch (status) {
        case NetworkStatus::online:
            return {QColor(0x4A, 0xDE, 0x80), QStringLiteral("En ligne"),
                    QStringLiteral("La sauvegarde en ligne sera possible.")};
        case NetworkStatus::limited:
            return {QColor(0xFB, 0xBF, 0x24), QStringLiteral("Sans Internet"),
                    QStringLiteral("Réseau détecté, mais Internet est injoignable.")};
        case NetworkStatus::offline:
            // Offline breaks instead of returning, so it shares the last return with any value
            // outside the three cases, which therefore also shows as offline.
            break;
    }
    return {QColor(0x94, 0xA3, 0xB8), QStringLiteral("Hors ligne"),
            QStringLiteral("Aucun réseau. L'application fonctionne normalement.")};
}

void paintStatusDot(QPainter& painter, const QPointF& centre, qreal diameter, const QColor& colour, bool glow) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (glow) {
        // The halo's radius is 1.3 diameters, so a 10 px dot gets a 26 px halo, at 55% opacity out
        // to 35% of its radius, then fading to clear at the edge.
        const qreal reach = diameter * 1.3;
        QRadialGradient halo(centre, reach);
        QColor inner = colour;
        inner.setAlphaF(0.55);
        QColor outer = colour;
        outer.setAlphaF(0.0);
        halo.setColorAt(0.35, inner);
        halo.setColorAt(1.0, outer);
        painter.setBrush(halo);
        painter.drawEllipse(centre, reach, reach);
    }
    painter.setBrush(colour);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    // Restoring leaves the caller's pen, brush and render hints as they were before the call.
    painter.restore();
}

}  // namespace tav
