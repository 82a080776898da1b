/*
 * Draws a turning arc. turning() drives an angle from 0 to 360 every 900 ms, forever, and repaints
 * the target at each step. paintArc draws a faint full ring with a 100-degree arc at that angle.
 * The widget starts the animation on show and stops it on hide.
 */
#include "presentation/widgets/messages/spinner.h"

#include "presentation/theme/colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tav {

Spinner::Spinner(int diameter, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_colour(theme::primary), m_animation(turning(this, &m_angle)) {
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QVariantAnimation* Spinner::turning(QWidget* target, int* angle) {
    auto* animation = new QVariantAnimation(target);
    animation->setStartValue(0);
    animation->setEndValue(360);
    animation->setDuration(900);
    animation->setLoopCount(-1);
    QObject::connect(animation, &QVariantAnimation::valueChanged, target, [target, angle](const QVariant& value) {
        *angle = value.toInt();
        target->update();
    });
    return animation;
}

void Spinner::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void Spinner::paintArc(QPainter& painter, const QRectF& rect, int angle, const QColor& colour) {
    // The pen is a ninth of the diameter, at least 2: a 32-pixel spinner gets about 3.6, a 9-pixel
    // one 2. The ring is inset by half the pen so the stroke stays inside rect.
    const qreal width = qMax<qreal>(2.0, rect.width() / 9.0);
    const QRectF ring = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = colour;
    track.setAlphaF(0.2f);
    painter.setPen(QPen(track, width));
    painter.drawEllipse(ring);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // Qt counts in sixteenths of a degree, anticlockwise; the arc turns clockwise.
    painter.drawArc(ring, (90 - angle) * 16, -100 * 16);
    painter.restore();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A widget that is not square draws in the largest centred square.
    const int side = qMin(width(), height());
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    paintArc(painter, square, m_angle, m_colour);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_animation->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    m_animation->stop();
    QWidget::hideEvent(event);
}

}  // namespace tav

#include "moc_spinner.cpp"
