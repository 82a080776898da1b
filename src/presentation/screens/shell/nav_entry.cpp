#include "presentation/screens/shell/nav_entry.h"

#include "presentation/theme/focus_ring.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/keyboard_habits.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {
namespace {

constexpr int kHeight = 36;
constexpr int kMinimumHeight = 28;  // on a low window entries give up some air before the list scrolls
constexpr int kIcon = 18;
constexpr int kPadding = 12;
constexpr int kGap = 12;

}  // namespace

NavEntry::NavEntry(int section, const NavItem& item, QWidget* parent)
    : QAbstractButton(parent), m_section(section), m_icon(item.icon) {
    setObjectName(QStringLiteral("navEntry%1").arg(section));
    setText(item.label);
    setAccessibleName(item.label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMaximumHeight(kHeight);
    setFont(theme::font(14));
}

void NavEntry::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    setFont(theme::font(14, selected ? QFont::DemiBold : QFont::Normal));
    update();
}

QSize NavEntry::sizeHint() const {
    return {kPadding + kIcon + kGap + fontMetrics().horizontalAdvance(text()) + kPadding, kHeight};
}

QSize NavEntry::minimumSizeHint() const {
    return {kPadding + kIcon + kGap + kPadding, kMinimumHeight};
}

void NavEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected || m_hovered || KeyboardHabits::showsRing(this)) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, m_selected ? 36 : 14));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    if (KeyboardHabits::showsRing(this)) theme::paintDarkFocusRing(p, QRectF(rect()), 8);
    const QColor colour = m_selected ? QColor(Qt::white) : theme::onDarkMuted;
    const int top = (height() - kIcon) / 2;
    p.drawPixmap(kPadding, top, theme::iconPixmap(m_icon, colour, kIcon, devicePixelRatioF()));
    p.setPen(colour);
    p.setFont(font());
    const QRect textBox(kPadding + kIcon + kGap, 0, width() - (kPadding + kIcon + kGap) - kPadding, height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

void NavEntry::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavEntry::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace tav

#include "moc_nav_entry.cpp"
