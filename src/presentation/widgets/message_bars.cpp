/*
 * Static entry points for screens: each call finds the MessageBarHost of the caller's window and
 * forwards to it. post and its shorthands create the host on first use. dismissActionBars only
 * looks a host up, so it does nothing for a window that never had a bar. show and showError post a
 * bar without action that closes after its duration; showAction posts a bar whose action carries
 * an optional context.
 */
#include "presentation/widgets/message_bars.h"

#include "presentation/widgets/message_bar_host.h"

#include <QApplication>

namespace tav {
namespace {

// When no widget is given, falls back to the active window, then to the first visible parentless
// top-level widget that is not itself a host. Returns null when none is found, and post then shows
// nothing.
QWidget* anchor(QWidget* from) {
    if (from) return from;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<MessageBarHost*>(widget) && !widget->parentWidget()) return widget;
    }
    return nullptr;
}

}  // namespace

void MessageBars::post(QWidget* from, const QString& text, MessageBarOptions options) {
    if (MessageBarHost* host = MessageBarHost::of(anchor(from))) host->post(text, std::move(options));
}

void MessageBars::keepClear(QWidget* widget) {
    MessageBarHost::keepClear(widget);
}

void MessageBars::makeRoom(QWidget* spacer) {
    MessageBarHost::makeRoom(spacer);
}

void MessageBars::dismissActionBars(QWidget* from) {
    // find rather than of: a window without a host has no bars to drop, so none is created just to
    // be emptied.
    if (MessageBarHost* host = MessageBarHost::find(from)) host->dismissActionBars();
}

void MessageBars::show(QWidget* from, const QString& text, std::chrono::milliseconds duration) {
    post(from, text, MessageBarOptions{.duration = duration});
}

void MessageBars::showError(QWidget* from, const QString& message) {
    show(from, QStringLiteral("Erreur : ") + message);
}

void MessageBars::showAction(QWidget* from, const QString& text, const QString& actionLabel,
                             std::function<void()> action, QObject* context) {
    post(from, text,
         MessageBarOptions{.action = MessageBarAction{actionLabel, std::move(action), QPointer<QObject>(context)}});
}

}  // namespace tav
