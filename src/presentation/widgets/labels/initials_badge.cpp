/*
 * Paints rounded squares or circles holding initials in one of four colour tones. The static
 * paint() does the drawing so that rows painting themselves can draw the same badge; the widget
 * only calls it for its own rect at a fixed size.
 */
#include "presentation/widgets/labels/initials_badge.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {

InitialsBadge::InitialsBadge(const QString& initials, Tone tone, int size, Shape shape, QWidget* parent)
    : QWidget(parent), m_initials(initials), m_tone(tone), m_size(size), m_shape(shape) {
    setObjectName(QStringLiteral("initialsBadge"));
    setFixedSize(size, size);
}

void InitialsBadge::setInitials(const QString& initials) {
    if (initials == m_initials) return;
    m_initials = initials;
    update();
}

void InitialsBadge::setTone(Tone tone) {
    m_tone = tone;
    update();
}

// Sky, and any value outside the enum, reaches the sky colours after the switch.
InitialsBadge::Look InitialsBadge::look(Tone tone) {
    switch (tone) {
        case Tone::Pink:
            return {theme::pink, theme::pinkBackground};
        case Tone::Primary:
            return {theme::surface, theme::primary};
        case Tone::Grey:
            return {theme::muted, theme::border};
        case Tone::Sky:
            break;
    }
    return {theme::sky, theme::skyBackground};
}

void InitialsBadge::paint(QPainter& painter, const QRect& area, int side, const QString& initials, Tone tone,
                          Shape shape) {
    const Look colours = look(tone);
    QRectF box(0, 0, side, side);
    // Centred in the area, so an area larger than the side leaves the badge in its middle.
    box.moveCenter(QRectF(area).center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.background);
    // A circle takes half the side as radius, otherwise a quarter: side 40 gives 20 or 10.
    const qreal radius = shape == Shape::Circle ? side / 2.0 : side / 4.0;
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(colours.foreground);
    // The font size is two fifths of the side, at least 9: side 40 gives 16, side 20 gives 8,
    // raised to 9.
    painter.setFont(theme::font(qMax(9, side * 2 / 5), QFont::Bold));
    painter.drawText(box, Qt::AlignCenter, initials);
    painter.restore();
}

void InitialsBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The shorter side is used, so the badge stays square even if the widget is resized.
    paint(painter, rect(), qMin(width(), height()), m_initials, m_tone, m_shape);
}

}  // namespace tav

#include "moc_initials_badge.cpp"
