#include "presentation/theme/keyboard_habits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QRadioButton>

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

}  // namespace

KeyboardHabits& KeyboardHabits::instance() {
    // Lives as long as the application: the filters it installs must never dangle.
    static auto* habits = new KeyboardHabits;
    return *habits;
}

void KeyboardHabits::adopt(QWidget* widget) {
    if (!widget) return;
    // installEventFilter() moves an existing filter to the front rather than adding it twice.
    if (isPressable(widget) || (widget->isWindow() && qobject_cast<QDialog*>(widget))) widget->installEventFilter(this);
}

bool KeyboardHabits::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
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
