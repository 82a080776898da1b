#pragma once

#include <QAbstractButton>

class QPainter;

namespace tav {

// What every button that paints itself shares, written once (the sidebar's sections and its sign-out, the network
// badge, a document tile, the segments and tabs of a choice row, a filter chip, a code chip): the hand over it,
// painted again as the pointer comes and goes (isHovered()), down while held (isDown()), pressed by a click, by
// Space and by Enter as every button is (the keyboard habits), and the one focus ring (paintRing()) while a key has
// moved the focus there. The painted items of a list (the roll call's statuses, the services' kinds) have the same
// from lists::PaintedItems.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    bool isHovered() const { return underMouse(); }
    // Whether its focus ring shows now.
    bool showsRing() const;

protected:
    explicit PaintedButton(QWidget* parent = nullptr);

    // What the ring is drawn on: the light pages (in the accent) or the dark sidebar (in white).
    enum class Ground { Light, Dark };
    // Paints the ring two pixels inside `rect`, when it shows.
    void paintRing(QPainter& painter, const QRectF& rect, qreal radius, Ground ground = Ground::Light) const;
};

}  // namespace tav
