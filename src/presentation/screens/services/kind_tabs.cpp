#include "presentation/screens/services/kind_tabs.h"

#include "presentation/screens/services/service_kind.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/keyboard_habits.h"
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
constexpr int kHeight = 44;

const QFont& boldFont() {
    static const QFont font = theme::font(14, QFont::Bold);
    return font;
}

const QFont& plainFont() {
    static const QFont font = theme::font(14, QFont::Medium);
    return font;
}

}  // namespace

KindTabs::KindTabs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kindTabs"));
    // Reached by Tab; a click chooses without leaving a focus frame behind.
    setFocusPolicy(Qt::TabFocus);
    // The pointing hand over the tabs only.
    setMouseTracking(true);
}

int KindTabs::tabWidth(int index) const {
    const QString label = ServiceKind::tabLabel(ServiceTypeX::values().value(index));
    return 16 + kIconSize + 8 + QFontMetrics(boldFont()).horizontalAdvance(label) + 16;
}

QRect KindTabs::tabRect(ServiceType kind) const {
    const int index = ServiceTypeX::index(kind);
    int x = kMargin;
    for (int i = 0; i < index; ++i) x += tabWidth(i) + kGap;
    return {x, 0, tabWidth(index), height()};
}

ServiceType KindTabs::focusedTab() const {
    return ServiceTypeX::values().value(m_focus);
}

int KindTabs::tabAt(const QPoint& point) const {
    const QList<ServiceType> kinds = ServiceTypeX::values();
    for (int i = 0; i < kinds.size(); ++i)
        if (tabRect(kinds[i]).contains(point)) return i;
    return -1;
}

QSize KindTabs::sizeHint() const {
    const int count = int(ServiceTypeX::values().size());
    int width = 2 * kMargin + (count - 1) * kGap;
    for (int i = 0; i < count; ++i) width += tabWidth(i);
    return {width, kHeight};
}

QSize KindTabs::minimumSizeHint() const {
    return {2 * kMargin, kHeight};
}

void KindTabs::setKind(ServiceType kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    update();
}

void KindTabs::choose(ServiceType kind) {
    const bool changed = kind != m_kind;
    setKind(kind);
    if (changed) emit kindChosen(kind);
}

void KindTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const ServiceType kind : ServiceTypeX::values()) {
        const QRect tab = tabRect(kind);
        const bool on = kind == m_kind;
        const QColor colour = on ? theme::primary : theme::muted;
        const QRect content = tab.adjusted(16, 0, -16, -3);
        const QIcon icon = ServiceKind::icon(kind, colour, kIconSize);
        p.drawPixmap(content.left(), content.center().y() - kIconSize / 2,
                     icon.pixmap(QSize(kIconSize, kIconSize), p.device()->devicePixelRatioF()));
        p.setFont(on ? boldFont() : plainFont());
        p.setPen(colour);
        p.drawText(content.adjusted(kIconSize + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ServiceKind::tabLabel(kind));
        if (on) p.fillRect(QRect(tab.left(), tab.bottom() - 2, tab.width(), 3), theme::primary);
        if (KeyboardHabits::showsRing(this) && ServiceTypeX::index(kind) == m_focus)
            theme::paintFocusRing(p, QRectF(tab).adjusted(1, 3, -1, -5), 6);
    }
}

void KindTabs::focusInEvent(QFocusEvent* event) {
    // Tab comes into the first tab, Shift+Tab into the last.
    if (event->reason() == Qt::TabFocusReason) m_focus = 0;
    if (event->reason() == Qt::BacktabFocusReason) m_focus = int(ServiceTypeX::values().size()) - 1;
    update();
    QWidget::focusInEvent(event);
}

void KindTabs::focusOutEvent(QFocusEvent* event) {
    m_spaceDown = false;
    update();
    QWidget::focusOutEvent(event);
}

bool KindTabs::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab go through the tabs before leaving them.
    const int to = m_focus + (next ? 1 : -1);
    if (hasFocus() && to >= 0 && to < ServiceTypeX::values().size()) {
        m_focus = to;
        m_spaceDown = false;
        update();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void KindTabs::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Select) && !event->isAutoRepeat()) {
        m_spaceDown = true;
        return;
    }
    const int step = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrow keys move the choice, and the focus with it.
    const QList<ServiceType> kinds = ServiceTypeX::values();
    const int next = ServiceTypeX::index(m_kind) + step;
    if (next >= 0 && next < kinds.size()) {
        m_focus = next;
        choose(kinds[next]);
        update();
    }
}

void KindTabs::keyReleaseEvent(QKeyEvent* event) {
    // As a button: Space chooses the focused tab once released.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && !event->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        choose(focusedTab());
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void KindTabs::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
    if (m_pressed < 0) QWidget::mousePressEvent(event);
}

void KindTabs::mouseReleaseEvent(QMouseEvent* event) {
    // A click: pressed and released on the same tab.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && tabAt(event->position().toPoint()) == pressed) {
        choose(ServiceTypeX::values().value(pressed));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KindTabs::mouseMoveEvent(QMouseEvent* event) {
    if (tabAt(event->position().toPoint()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void KindTabs::leaveEvent(QEvent* event) {
    unsetCursor();
    QWidget::leaveEvent(event);
}

}  // namespace tav

#include "moc_kind_tabs.cpp"
