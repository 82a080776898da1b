#include "presentation/widgets/keyboard/keyboard_habits.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/screen_mark.h"
#include "presentation/widgets/keyboard/tab_stops.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <functional>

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
    return std::any_of(inside.cbegin(), inside.cend(), [area](const QWidget* w) { return takesTab(w, area); });
}

// The ring of a focused scroll area or calendar grid, over its edges (the area's own content and bars would hide a
// frame).
class AreaFocusRing : public QWidget {
public:
    explicit AreaFocusRing(QWidget* area) : QWidget(area) {
        setObjectName(QStringLiteral("scrollAreaFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!KeyboardHabits::showsRing(parentWidget())) return;
        QPainter p(this);
        theme::paintFocusRing(p, QRectF(rect()), 8);
    }
};

// Whether the widget is the day grid of a calendar (the date picker's): a table of Qt's own that draws its focus
// nowhere.
bool isCalendarGrid(const QWidget* widget) {
    return widget->inherits("QCalendarView");
}

// The control nearest to `gone` in the smallest group around it that holds one, a control of its own kind first
// ("‹" for "›" rather than the day between them); never out of its screen or window.
QWidget* nearestControl(QWidget* gone) {
    QWidget* window = gone->window();
    const QPoint centre = gone->mapTo(window, gone->rect().center());
    for (QWidget* group = gone->parentWidget(); group; group = group->parentWidget()) {
        QWidget* best = nullptr;
        bool bestOfKind = false;
        qint64 bestDistance = 0;
        const QList<QWidget*> inside = group->findChildren<QWidget*>();
        for (QWidget* candidate : inside) {
            if (candidate == gone || !takesTab(candidate, window) || gone->isAncestorOf(candidate)) continue;
            const bool ofKind = candidate->metaObject() == gone->metaObject();
            const QPoint apart = candidate->mapTo(window, candidate->rect().center()) - centre;
            const qint64 distance = qint64(apart.x()) * apart.x() + qint64(apart.y()) * apart.y();
            if (!best || (ofKind && !bestOfKind) || (ofKind == bestOfKind && distance < bestDistance)) {
                best = candidate;
                bestOfKind = ofKind;
                bestDistance = distance;
            }
        }
        if (best) return best;
        if (group->isWindow() || theme::isScreen(group)) break;
    }
    return nullptr;
}

// Set while a scroll area hands the focus it was given on to its first control, with a Tab of its own.
bool g_forwarding = false;

// Hears every press of a key or of the pointer, to tell how the user is working now, and why the focus last
// moved.
class InputWatch : public QObject {
public:
    InputWatch(std::function<void(bool)> keyboard, Qt::FocusReason* lastReason, QObject* parent)
        : QObject(parent), m_keyboard(std::move(keyboard)), m_lastReason(lastReason) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            // The user's own: a key sent on by the application (a scroll area passing a Tab on) says nothing of them.
            // A modifier alone (Ctrl held for a click) is not the keyboard at work.
            case QEvent::KeyPress:
                if (event->spontaneous() && !isModifier(static_cast<QKeyEvent*>(event)->key())) m_keyboard(true);
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                if (event->spontaneous()) m_keyboard(false);
                break;
            case QEvent::FocusOut:
                // The widget's own (a style sheet hears them too).
                if (watched->isWidgetType()) m_leaving = static_cast<QWidget*>(watched);
                break;
            case QEvent::FocusIn: {
                if (!watched->isWidgetType()) break;
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                *m_lastReason = reason;
                // Tab, Shift+Tab and a shortcut are keys that moved the focus; a click is the pointer. Three Tabs are
                // no key of the user's: the one a dialog shown sends its first control without giving it the focus,
                // the move on from a widget disabled or hidden, and a scroll area's passing its focus on.
                if (!static_cast<QWidget*>(watched)->hasFocus() || g_forwarding) break;
                const bool handedOn = m_leaving && (!m_leaving->isEnabled() || !m_leaving->isVisible());
                if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::ShortcutFocusReason) &&
                    !handedOn)
                    m_keyboard(true);
                else if (reason == Qt::MouseFocusReason)
                    m_keyboard(false);
                break;
            }
            default:
                break;
        }
        return false;
    }

private:
    static bool isModifier(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
    }

    std::function<void(bool)> m_keyboard;
    Qt::FocusReason* m_lastReason;
    QPointer<QWidget> m_leaving;  // the widget the focus last left
};

// The controls whose ring the application's style sheet draws: they take it from their "focusRing" property, which
// a style sheet reads only as it polishes them.
bool ringedByStyleSheet(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget);
}

// Hears the widget that has the focus being disabled.
class DisableWatch : public QObject {
public:
    DisableWatch(std::function<void(QWidget*)> disabled, QObject* parent)
        : QObject(parent), m_disabled(std::move(disabled)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            auto* widget = static_cast<QWidget*>(watched);
            if (!widget->isEnabled()) m_disabled(widget);
        }
        return false;
    }

private:
    std::function<void(QWidget*)> m_disabled;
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
        made->m_trackWatch = new DisableWatch(
            [made](QWidget* widget) {
                if (widget != made->m_tracked) return;
                widget->removeEventFilter(made->m_trackWatch);
                made->m_tracked = nullptr;
                made->focusGone(widget, true);
            },
            made);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            connect(app, &QApplication::focusChanged, made, &KeyboardHabits::focusMoved);
            app->installEventFilter(new InputWatch([made](bool keyboard) { made->setKeyboardInUse(keyboard); },
                                                   &made->m_lastFocusReason, made));
        }
        return made;
    }();
    return *habits;
}

void KeyboardHabits::setFocusSuccessor(QWidget* widget, QWidget* successor) {
    if (!widget) return;
    KeyboardHabits& habits = instance();
    if (!habits.m_successors.contains(widget))
        connect(widget, &QObject::destroyed, &habits, [](QObject* gone) { instance().m_successors.remove(gone); });
    habits.m_successors.insert(widget, successor);
}

bool KeyboardHabits::keyboardInUse() {
    return instance().m_keyboardInUse;
}

bool KeyboardHabits::showsRing(const QWidget* widget) {
    return widget && widget->hasFocus() && instance().m_keyboardInUse;
}

void KeyboardHabits::setKeyboardInUse(bool keyboard) {
    if (keyboard == m_keyboardInUse) return;
    m_keyboardInUse = keyboard;
    if (QWidget* focus = QApplication::focusWidget()) markRing(focus, keyboard);
}

void KeyboardHabits::markRing(QWidget* widget, bool shown) {
    if (widget->property("focusRing").toBool() != shown) {
        widget->setProperty("focusRing", shown);
        if (ringedByStyleSheet(widget)) {
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
    }
    // Painted controls draw it from showsRing(): as they are now.
    widget->update();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->update();
        if (QWidget* ring =
                area->findChild<QWidget*>(QStringLiteral("scrollAreaFocusRing"), Qt::FindDirectChildrenOnly))
            ring->update();
    }
}

void KeyboardHabits::adopt(QWidget* widget) {
    if (!widget) return;
    // installEventFilter() moves an existing filter to the front rather than adding it twice.
    if (isPressable(widget) || (widget->isWindow() && qobject_cast<QDialog*>(widget))) widget->installEventFilter(this);
    if (qobject_cast<QScrollArea*>(widget) && widget->focusPolicy() == Qt::StrongFocus) {
        widget->setFocusPolicy(Qt::TabFocus);
        widget->installEventFilter(this);
    }
    if (isCalendarGrid(widget)) widget->installEventFilter(this);
}

bool KeyboardHabits::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (qobject_cast<QScrollArea*>(widget) || isCalendarGrid(widget)) return scrollAreaFocus(widget, event);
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
            auto* scroll = qobject_cast<QScrollArea*>(area);
            if (scroll && holdsTabStop(scroll)) {
                // On to the first control inside; by Shift+Tab, back past the area. Also when the area was given
                // the focus as the window's first stop.
                const bool back = reason == Qt::BacktabFocusReason;
                QKeyEvent step(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                               back ? Qt::ShiftModifier : Qt::NoModifier);
                const bool was = g_forwarding;
                g_forwarding = true;
                QCoreApplication::sendEvent(area, &step);
                g_forwarding = was;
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
    if (from) markRing(from, false);
    if (to) markRing(to, m_keyboardInUse);
    // Gone to no widget (another window is being activated): the window's own focus stays where it was.
    if (to) track(to);
    // No `to`: the focus cleared, or its widget being destroyed.
    if (!from || !to || from->isWindow() || to->window() != from->window()) return;
    // Qt has moved the focus on along its chain from a widget hidden (its pane or its section left for another),
    // as a Tab does; a move of someone's choice (the shell signed in puts it on its section) stays. One disabled
    // while shown is heard from the widget itself: its window may not be active, and then nothing is said here.
    if (from->isVisible() || (m_lastFocusReason != Qt::TabFocusReason && m_lastFocusReason != Qt::BacktabFocusReason))
        return;
    focusGone(from, false);
}

void KeyboardHabits::track(QWidget* focus) {
    if (focus->isWindow()) focus = nullptr;
    if (focus == m_tracked) return;
    // Qt moves the focus on before it tells the widget it is disabled: that one is still heard.
    if (m_tracked && !m_tracked->isEnabled() && m_tracked->isVisible()) return;
    if (m_tracked) m_tracked->removeEventFilter(m_trackWatch);
    m_tracked = focus;
    if (focus) focus->installEventFilter(m_trackWatch);
}

void KeyboardHabits::focusGone(QWidget* from, bool disabled) {
    QWidget* window = from->window();
    if (!window->isVisible()) return;
    const bool shown = from->isVisible();
    // A button busy with the work it started gets the focus back once done; meanwhile it shows nowhere.
    const bool waits = disabled && shown && from->property("busy").toBool();
    if (!waits && (m_keyboardInUse || qobject_cast<QDialog*>(window))) {
        QWidget* target = m_successors.value(from);
        if (!takesTab(target, window)) target = nearestControl(from);
        // As a shortcut would give it: shown as the keyboard's, without a Tab's own moves (a list entered at its
        // first line).
        if (target) {
            // A dialog's control taken over after a click is no key of the user's: no ring comes with it.
            target->setFocus(m_keyboardInUse ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
            track(target);  // in a window not active, nothing says it has the focus now
            return;
        }
    }
    // The nearest shown container that never takes the focus itself, so never paints it.
    QWidget* holder = from->parentWidget();
    while (holder && !holder->isWindow() &&
           (holder->focusPolicy() != Qt::NoFocus || !holder->isVisible() || !holder->isEnabled()))
        holder = holder->parentWidget();
    if (!holder || !holder->isVisible() || !holder->isEnabled()) return;
    if (disabled && shown)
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
        // Given while its window is not active yet, nothing says so: followed from here.
        track(opener);
        return;
    }
}

}  // namespace tav

#include "moc_keyboard_habits.cpp"
