#pragma once

#include "core/services/network_status.h"

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

namespace tav {

// How a network status shows: its dot colour, its label and a sentence saying what it means.
struct NetworkStatusLook {
    QColor colour;
    QString label;
    QString explanation;
};

NetworkStatusLook lookOf(NetworkStatus status);

// A round dot of the status colour; with `glow`, a soft halo of the same colour around it.
void paintStatusDot(QPainter& painter, const QPointF& centre, qreal diameter, const QColor& colour, bool glow);

}  // namespace tav
