#include "presentation/widgets/buttons/painted_button.h"

#include "presentation/theme/focus_ring.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"

namespace tav {

PaintedButton::PaintedButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);  // painted again as the pointer comes and goes
    // Enter presses it as Space does, whatever style the application runs with.
    KeyboardHabits::instance().adopt(this);
}

bool PaintedButton::showsRing() const {
    return KeyboardHabits::showsRing(this);
}

void PaintedButton::paintRing(QPainter& painter, const QRectF& rect, qreal radius, Ground ground) const {
    if (!showsRing()) return;
    if (ground == Ground::Dark)
        theme::paintDarkFocusRing(painter, rect, radius);
    else
        theme::paintFocusRing(painter, rect, radius);
}

}  // namespace tav

#include "moc_painted_button.cpp"
