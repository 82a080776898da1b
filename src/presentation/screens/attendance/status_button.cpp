/*
 * Sets up and paints one attendance status button: the constructor takes its letter, name and
 * tooltip from the status's look, and paintEvent draws a rounded square, filled with the status
 * colour when held and outlined otherwise, then a focus ring and the letter.
 */
#include "presentation/screens/attendance/status_button.h"

#include "presentation/screens/attendance/attendance_look.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {

StatusButton::StatusButton(AttendanceStatus status, QWidget* parent) : QAbstractButton(parent), m_status(status) {
    const AttendanceLook& look = attendanceLook(status);
    setObjectName(QStringLiteral("statusButton_") + look.letter);
    setText(look.letter);
    setToolTip(AttendanceStatusX::displayName(status));
    setAccessibleName(AttendanceStatusX::displayName(status));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kSide, kSide);
}

void StatusButton::setHeld(bool held) {
    // Repaints only when the held state actually changes.
    if (m_held == held) return;
    m_held = held;
    update();
}

void StatusButton::paintEvent(QPaintEvent*) {
    const AttendanceLook& look = attendanceLook(m_status);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset one pixel so the outline stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_held) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.colour);
    } else {
        // An unheld button's outline takes the status colour only while the mouse is over it.
        p.setPen(QPen(underMouse() ? look.colour : theme::border, 1));
        p.setBrush(theme::pageBackground);
    }
    p.drawRoundedRect(box, 8, 8);
    if (hasFocus()) {
        p.setPen(QPen(theme::primary, 2));
        p.setBrush(Qt::NoBrush);
        // The focus ring sits half a pixel outside the box and is drawn whether held or not.
        p.drawRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), 8, 8);
    }
    p.setPen(m_held ? theme::surface : theme::muted);
    p.setFont(theme::font(14, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, look.letter);
}

}  // namespace tav

#include "moc_status_button.cpp"
