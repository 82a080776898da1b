/*
 * Paints a checkable chip button by hand: a rounded outline and fill coloured by checked, hover
 * and keyboard-ring state, a check icon when checked, then the text. Its width always includes
 * room for the check, so checking never resizes it; unchecked, the text shifts by half that room
 * instead.
 */
#include "presentation/widgets/filter_chip.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/keyboard_habits.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {
namespace {

constexpr int kHeight = 34;
constexpr int kCheck = 16;

}  // namespace

FilterChip::FilterChip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("filterChip"));
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(theme::font(13, QFont::DemiBold));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize FilterChip::sizeHint() const {
    // Text plus 28 of padding plus the 16-pixel check and its 6-pixel gap: text 60 wide gives 110.
    return {fontMetrics().horizontalAdvance(text()) + 28 + kCheck + 6, kHeight};
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const bool ringed = KeyboardHabits::showsRing(this);
    const QColor line = ringed || on ? theme::primary : theme::borderStrong;
    p.setPen(QPen(line, ringed ? 2 : 1));
    p.setBrush(on ? theme::primarySoft : underMouse() ? theme::rowHover : theme::surface);
    // The one-pixel inset keeps a 2-pixel ring pen from being clipped at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    const QColor colour = !isEnabled() ? theme::hint : on ? theme::primary : theme::ink;
    int x = 14;
    if (on) {
        p.drawPixmap(QPoint(x, (height() - kCheck) / 2),
                     theme::iconPixmap(u"check", colour, kCheck, devicePixelRatioF()));
        x += kCheck + 6;
    } else {
        // Off, the text sits in the middle of the same width.
        x += (kCheck + 6) / 2;
    }
    p.setPen(colour);
    // The text box ends 10 pixels short of the right edge.
    p.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace tav

#include "moc_filter_chip.cpp"
