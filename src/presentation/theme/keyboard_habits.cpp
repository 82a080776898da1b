#include "presentation/theme/keyboard_habits.h"

#include "presentation/theme/colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

namespace tav {
namespace {

bool isEnter(const QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier;
}

bool isPressable(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QCheckBox*>(widget) &&
           !qobject_cast<const QRadioButton*>(widget);
}

// Whether Tab can stop somewhere in the area's content now.
bool holdsTabStop(const QScrollArea* area) {
    const QWidget* content = area->widget();
    if (!content) return false;
    const QList<QWidget*> inside = content->findChildren<QWidget*>();
    return std::any_of(inside.cbegin(), inside.cend(), [area](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(area) && !w->focusProxy();
    });
}

// The ring of a focused scroll area, over its edges (the area's own content and bars would hide a frame).
class AreaFocusRing : public QWidget {
public:
    explicit AreaFocusRing(QWidget* area) : QWidget(area) {
        setObjectName(QStringLiteral("scrollAreaFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
};

// Holds the focus of a disabled widget on a container of it, where it shows nowhere, and gives it back to the widget
// once it is enabled again; gives up as soon as the focus goes anywhere else or the widget goes.
class FocusKeeper : public QObject {
public:
    FocusKeeper(QWidget* widget, QWidget* holder) : QObject(widget), m_widget(widget), m_holder(holder) {
        widget->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* to) {
            if (to != m_holder) deleteLater();
        });
        holder->setFocus(Qt::OtherFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::EnabledChange && m_widget->isEnabled()) {
            if (m_holder && m_holder->window()->focusWidget() == m_holder && m_widget->isVisible() &&
                m_widget->focusPolicy() != Qt::NoFocus)
                m_widget->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_holder;
};

}  // namespace

KeyboardHabits& KeyboardHabits::instance() {
    // Lives as long as the application: the filters it installs must never dangle.
    static auto* habits = [] {
        auto* made = new KeyboardHabits;
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            connect(app, &QApplication::focusChanged, made, &KeyboardHabits::focusMoved);
        return made;
    }();
    return *habits;
}

void KeyboardHabits::adopt(QWidget* widget) {
    if (!widget) return;
    // installEventFilter() moves an existing filter to the front rather than adding it twice.
    if (isPressable(widget) || (widget->isWindow() && qobject_cast<QDialog*>(widget))) widget->installEventFilter(this);
    if (qobject_cast<QScrollArea*>(widget) && widget->focusPolicy() == Qt::StrongFocus) {
        widget->setFocusPolicy(Qt::TabFocus);
        widget->installEventFilter(this);
    }
}

bool KeyboardHabits::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (qobject_cast<QScrollArea*>(widget)) return scrollAreaFocus(widget, event);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return isPressable(widget) && pressLikeSpace(widget, event);
        case QEvent::Show:
            if (widget->isWindow() && qobject_cast<QDialog*>(widget)) dialogShown(widget);
            break;
        case QEvent::Hide:
            if (widget->isWindow() && qobject_cast<QDialog*>(widget)) dialogHidden(widget);
            break;
        default:
            break;
    }
    return false;
}

bool KeyboardHabits::pressLikeSpace(QWidget* button, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key)) return false;
    // The button gets the Space it would have had: pressed on the way down, clicked on the way up, with
    // whatever its kind does then (a menu opens, a check state toggles, a tile answers its dialog).
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(button, &space);
    return true;
}

bool KeyboardHabits::scrollAreaFocus(QWidget* area, QEvent* event) {
    // By name: the ring has no meta-object of its own, and a cast would take the viewport for it. Looked for
    // only by the events it follows: a scroll area hears many others.
    const auto findRing = [area] {
        return area->findChild<QWidget*>(QStringLiteral("scrollAreaFocusRing"), Qt::FindDirectChildrenOnly);
    };
    switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (holdsTabStop(static_cast<QScrollArea*>(area))) {
                // On to the first control inside; by Shift+Tab, back past the area. Also when the area was given
                // the focus as the window's first stop.
                const bool back = reason == Qt::BacktabFocusReason;
                QKeyEvent step(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                               back ? Qt::ShiftModifier : Qt::NoModifier);
                QCoreApplication::sendEvent(area, &step);
                break;
            }
            QWidget* ring = findRing();
            if (!ring) ring = new AreaFocusRing(area);
            ring->setGeometry(area->rect());
            ring->raise();
            ring->show();
            break;
        }
        case QEvent::FocusOut:
            if (QWidget* ring = findRing()) ring->hide();
            break;
        case QEvent::Resize:
            if (QWidget* ring = findRing()) ring->setGeometry(area->rect());
            break;
        default:
            break;
    }
    return false;
}

void KeyboardHabits::focusMoved(QWidget* from, QWidget* to) {
    // Qt moves the focus on when the focused widget is disabled or hidden (its screen left for another); the
    // widget it came from is so by then. A parent disabled with it leaves no focus at all (no `to`), which shows
    // nothing either.
    if (!from || !to || from->isWindow() || to->window() != from->window()) return;
    const bool disabled = !from->isEnabled();
    if (!disabled && from->isVisible()) return;
    // The nearest shown container that never takes the focus itself, so never paints it.
    QWidget* holder = from->parentWidget();
    while (holder && !holder->isWindow() &&
           (holder->focusPolicy() != Qt::NoFocus || !holder->isVisible() || !holder->isEnabled()))
        holder = holder->parentWidget();
    if (!holder || !holder->isVisible() || !holder->isEnabled()) return;
    if (disabled && from->isVisible())
        new FocusKeeper(from, holder);
    else
        holder->setFocus(Qt::OtherFocusReason);
}

void KeyboardHabits::dialogShown(QWidget* dialog) {
    QWidget* focus = QApplication::focusWidget();
    // Opened as the dialog before it closed, its window not active again yet: the focus waits in the window.
    if (!focus && dialog->parentWidget()) focus = dialog->parentWidget()->window()->focusWidget();
    if (!focus || focus->window() == dialog) return;
    // A dialog opened from another one (the after-save choice from the payment form, the PDF choice from it)
    // may outlive it: the openers of the dialogs below stand behind its own.
    QList<QPointer<QWidget>> openers{focus};
    openers += m_openers.value(focus->window());
    if (!m_openers.contains(dialog))
        connect(dialog, &QObject::destroyed, this, [this](QObject* gone) { m_openers.remove(gone); });
    m_openers.insert(dialog, openers);
}

void KeyboardHabits::dialogHidden(QWidget* dialog) {
    const QList<QPointer<QWidget>> openers = m_openers.take(dialog);
    for (const QPointer<QWidget>& opener : openers) {
        if (!opener || !opener->isVisible() || !opener->isEnabled() || opener->focusPolicy() == Qt::NoFocus) continue;
        QWidget* window = opener->window();
        if (!window->isVisible()) continue;
        // Given before the window is active again, the focus waits in it and comes back with it.
        if (QApplication::activeWindow() == dialog || !QApplication::activeWindow()) window->activateWindow();
        opener->setFocus(Qt::OtherFocusReason);
        return;
    }
}

}  // namespace tav

#include "moc_keyboard_habits.cpp"
