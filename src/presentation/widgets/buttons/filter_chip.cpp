/*
 * Paints a checkable chip by hand: its outline, fill and text colour follow the checked, hover,
 * focus-ring and enabled states, and a check mark is drawn before the text while it is on. The
 * width from sizeHint always keeps room for the check mark, so toggling never changes the chip's
 * size.
 */
#include "presentation/widgets/buttons/filter_chip.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {
namespace {

constexpr int kHeight = 34;
constexpr int kCheck = 16;

}  // namespace

FilterChip::FilterChip(const QString& text, QWidget* parent) : PaintedButton(parent) {
    setObjectName(QStringLiteral("filterChip"));
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(theme::font(theme::TextStyle::Action));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FilterChip::sizeHint() const {
    // Padding plus the check and its 6-pixel gap, whether on or off: text 100 pixels wide gives
    // 100 + 28 + 16 + 6 = 150.
    return {fontMetrics().horizontalAdvance(text()) + 28 + kCheck + 6, kHeight};
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const bool ringed = showsRing();
    const QColor line = ringed || on ? theme::primary : theme::borderStrong;
    p.setPen(QPen(line, ringed ? 2 : 1));
    p.setBrush(on ? theme::primarySoft : isHovered() ? theme::rowHover : theme::surface);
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
    p.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace tav

#include "moc_filter_chip.cpp"
