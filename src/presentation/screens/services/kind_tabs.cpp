/*
 * Paints the service kinds as a row of tabs in one widget and turns clicks and keys into a chosen
 * kind. The geometry is recomputed from ServiceTypeX::values() on each call, with widths measured
 * in the bold font. m_kind is the chosen kind and drives painting. m_items tracks hover, press and
 * the keyboard's current tab, which setKind and focusInEvent keep on the chosen one. Every user
 * choice goes through choose, which emits kindChosen only when the kind differs; setKind on its
 * own never emits.
 */
#include "presentation/screens/services/kind_tabs.h"

#include "presentation/screens/services/service_kind.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/style_roles.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tav {
namespace {

constexpr int kIconSize = 18;
constexpr int kMargin = 8;  // before the first tab
constexpr int kGap = 4;     // between two tabs
// Fixed height of the row; the chosen tab's underline sits in its last 3 pixels.
constexpr int kHeight = 44;

const QFont& boldFont() {
    // Built once on first use and shared by measuring and painting.
    static const QFont font = theme::font(theme::TextStyle::Emphasis);
    return font;
}

const QFont& plainFont() {
    static const QFont font = theme::font(theme::TextStyle::Name);
    return font;
}

int tabCount() {
    // One tab per value of ServiceTypeX, in that order.
    return int(ServiceTypeX::values().size());
}

// Space, or Enter that does what Space does.
bool isPress(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

KindTabs::KindTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kindTabs"));
    // Reached by Tab; a click chooses without leaving a focus frame behind.
    setFocusPolicy(Qt::TabFocus);
    m_items.setCurrent(0);
}

int KindTabs::tabWidth(int index) const {
    const QString label = ServiceKind::tabLabel(ServiceTypeX::values().value(index));
    // Padding 16, icon 18, gap 8, the label in the bold font, then padding 16: a label 60 pixels
    // wide gives 118. Every tab is measured bold, so choosing one does not shift the others.
    return 16 + kIconSize + 8 + QFontMetrics(boldFont()).horizontalAdvance(label) + 16;
}

QRect KindTabs::tabRect(int index) const {
    int x = kMargin;
    // Each tab starts after the widths of those before it, each followed by a 4-pixel gap. With
    // widths 118 and 100, tab 2 starts at 8 + 118 + 4 + 100 + 4 = 234.
    for (int i = 0; i < index; ++i) x += tabWidth(i) + kGap;
    // Each tab takes the widget's full height.
    return {x, 0, tabWidth(index), height()};
}

QRect KindTabs::tabRect(ServiceType kind) const {
    return tabRect(ServiceTypeX::index(kind));
}

ServiceType KindTabs::focusedTab() const {
    return ServiceTypeX::values().value(m_items.current());
}

int KindTabs::tabAt(const QPoint& point) const {
    // The gaps and the room after the last tab belong to no tab.
    for (int i = 0; i < tabCount(); ++i)
        if (tabRect(i).contains(point)) return i;
    return -1;
}

QSize KindTabs::sizeHint() const {
    // Margins on both sides, one gap between each pair of tabs, plus the width of every tab.
    int width = 2 * kMargin + (tabCount() - 1) * kGap;
    for (int i = 0; i < tabCount(); ++i) width += tabWidth(i);
    return {width, kHeight};
}

QSize KindTabs::minimumSizeHint() const {
    // The row may shrink down to its margins; tabs past the widget's width are then clipped.
    return {2 * kMargin, kHeight};
}

void KindTabs::setKind(ServiceType kind) {
    // The keyboard's position follows the kind even when the kind is unchanged, so a later arrow
    // key moves from the chosen tab.
    m_items.setCurrent(ServiceTypeX::index(kind));
    // No signal here: changes made by code stay silent.
    if (kind == m_kind) return;
    m_kind = kind;
    update();
}

void KindTabs::choose(int index) {
    const ServiceType kind = ServiceTypeX::values().value(index);
    // Checked before setKind overwrites m_kind.
    const bool changed = kind != m_kind;
    setKind(kind);
    if (changed) emit kindChosen(kind);
}

void KindTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < tabCount(); ++i) {
        const ServiceType kind = ServiceTypeX::values().value(i);
        const QRect tab = tabRect(i);
        const bool on = kind == m_kind;
        const QColor colour = on ? theme::primary : theme::muted;
        // The content sits 16 pixels in from each side and 3 pixels above the bottom, where the
        // underline goes.
        const QRect content = tab.adjusted(16, 0, -16, -3);
        const QIcon icon = ServiceKind::icon(kind, colour, kIconSize);
        p.drawPixmap(content.left(), content.center().y() - kIconSize / 2,
                     icon.pixmap(QSize(kIconSize, kIconSize), p.device()->devicePixelRatioF()));
        p.setFont(on ? boldFont() : plainFont());
        p.setPen(colour);
        // The label starts after the icon and an 8-pixel gap, matching tabWidth.
        p.drawText(content.adjusted(kIconSize + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ServiceKind::tabLabel(kind));
        // A 3-pixel underline across the whole tab, from bottom - 2 to bottom.
        if (on) p.fillRect(QRect(tab.left(), tab.bottom() - 2, tab.width(), 3), theme::primary);
        // The focus ring is drawn only on the tab where m_items says the keyboard put it.
        if (m_items.isRinged(i)) theme::paintFocusRing(p, QRectF(tab).adjusted(1, 3, -1, -5), 6);
    }
}

void KindTabs::focusInEvent(QFocusEvent* event) {
    // The list's one stop is its chosen tab, however the focus comes.
    m_items.setCurrent(ServiceTypeX::index(m_kind));
    update();
    QWidget::focusInEvent(event);
}

void KindTabs::focusOutEvent(QFocusEvent* event) {
    // Drops a pending Space or Enter, so that a release after the focus comes back does not
    // choose.
    m_keyDown = false;
    update();
    QWidget::focusOutEvent(event);
}

void KindTabs::keyPressEvent(QKeyEvent* event) {
    // Space or Enter with no modifier only arms the choice and is consumed. An auto-repeat does
    // not arm it again.
    if (isPress(event) && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) m_keyDown = true;
        return;
    }
    // The arrow keys, Home and End move the choice, and the focus with it.
    const int to = lists::choiceAfter(lists::moveOf(event), m_items.current(), tabCount());
    // Keys that are not a move go on to QWidget, so the parent still sees them.
    if (to < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Moving by key is choosing: kindChosen follows when the kind differs.
    choose(to);
}

void KindTabs::keyReleaseEvent(QKeyEvent* event) {
    // As a button: Space chooses the focused tab once released.
    if (isPress(event) && !event->isAutoRepeat() && m_keyDown) {
        // Disarmed first, so one press chooses once.
        m_keyDown = false;
        choose(m_items.current());
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void KindTabs::mousePressEvent(QMouseEvent* event) {
    // m_items takes presses it handles; any other press goes on to QWidget.
    if (!m_items.press(event)) QWidget::mousePressEvent(event);
}

void KindTabs::mouseReleaseEvent(QMouseEvent* event) {
    // A click: pressed and released on the same tab.
    if (const int clicked = m_items.release(event); clicked >= 0) {
        choose(clicked);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KindTabs::mouseMoveEvent(QMouseEvent* event) {
    // Keeps the hover state current for painting.
    m_items.move(event);
    QWidget::mouseMoveEvent(event);
}

void KindTabs::leaveEvent(QEvent* event) {
    // Clears the hover when the pointer leaves the row.
    m_items.leave();
    QWidget::leaveEvent(event);
}

}  // namespace tav

#include "moc_kind_tabs.cpp"
