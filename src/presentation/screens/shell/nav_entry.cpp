/*
 * Paints one sidebar entry as a button: a translucent rounded background when it is selected,
 * hovered or ringed, then the icon and the label elided to fit. setSelected switches the font
 * between the Body and RowTitle styles and repaints, so the selected entry is drawn in the heavier
 * style. Both size hints add fixed padding, icon and gap around the label.
 */
#include "presentation/screens/shell/nav_entry.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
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
    : PaintedButton(parent), m_section(section), m_icon(item.icon) {
    // For example, section 4 gives "navEntry4".
    setObjectName(QStringLiteral("navEntry%1").arg(section));
    setText(item.label);
    setAccessibleName(item.label);
    // TabFocus: the entry takes focus from the keyboard but not from a click.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMaximumHeight(kHeight);
    setFont(theme::font(theme::TextStyle::Body));
}

void NavEntry::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    setFont(theme::font(selected ? theme::TextStyle::RowTitle : theme::TextStyle::Body));
    update();
}

QSize NavEntry::sizeHint() const {
    return {kPadding + kIcon + kGap + fontMetrics().horizontalAdvance(text()) + kPadding, kHeight};
}

QSize NavEntry::minimumSizeHint() const {
    // The minimum width leaves no room for text, and the label is then elided to whatever width
    // remains.
    return {kPadding + kIcon + kGap + kPadding, kMinimumHeight};
}

void NavEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected || isHovered() || showsRing()) {
        p.setPen(Qt::NoPen);
        // Alpha is 36 for the selected entry and 14 for one that is only hovered or focused.
        p.setBrush(QColor(255, 255, 255, m_selected ? 36 : 14));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    paintRing(p, QRectF(rect()), 8, Ground::Dark);
    const QColor colour = m_selected ? QColor(Qt::white) : theme::onDarkMuted;
    // The icon is centred vertically: at the full height of 36 its top is at 9.
    const int top = (height() - kIcon) / 2;
    p.drawPixmap(kPadding, top, theme::iconPixmap(m_icon, colour, kIcon, devicePixelRatioF()));
    p.setPen(colour);
    p.setFont(font());
    // The text starts at 42 (12 + 18 + 12) and keeps 12 pixels of padding on the right.
    const QRect textBox(kPadding + kIcon + kGap, 0, width() - (kPadding + kIcon + kGap) - kPadding, height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

}  // namespace tav

#include "moc_nav_entry.cpp"
