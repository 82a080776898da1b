/*
 * The front door for posting message bars. Each post finds a widget to anchor on, gets that
 * widget's host through MessageBarHost::of (which may create it) and forwards the text. The other
 * members pass straight through to the host's statics.
 */
#include "presentation/widgets/messages/message_bars.h"

#include "presentation/widgets/messages/message_bar_host.h"

#include <QApplication>

namespace tav {
namespace {

// Picks the widget a bar is posted from: the caller's, else the active window, else the first
// visible parentless top-level that is not itself a host. With none it returns null; post then
// shows nothing, because of() returns null for a null widget.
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
    QWidget* at = anchor(from);
    if (MessageBarHost* host = MessageBarHost::of(at)) host->post(text, std::move(options), at);
}

void MessageBars::keepClear(QWidget* widget) {
    MessageBarHost::keepClear(widget);
}

void MessageBars::makeRoom(QWidget* spacer) {
    MessageBarHost::makeRoom(spacer);
}

void MessageBars::ownBars(QWidget* screen) {
    MessageBarHost::ownBars(screen);
}

void MessageBars::screenGone(QWidget* screen, QWidget* heir) {
    MessageBarHost::screenGone(screen, heir);
}

void MessageBars::show(QWidget* from, const QString& text, std::chrono::milliseconds duration) {
    post(from, text, MessageBarOptions{.duration = duration});
}

void MessageBars::showError(QWidget* from, const QString& message) {
    show(from, QStringLiteral("Erreur : ") + message);
}

void MessageBars::showAction(QWidget* from, const QString& text, const QString& actionLabel,
                             std::function<void()> action, QObject* context) {
    // The QPointer turns null once context is destroyed, which is how a late click only closes the
    // bar.
    post(from, text,
         MessageBarOptions{.action = MessageBarAction{actionLabel, std::move(action), QPointer<QObject>(context)}});
}

}  // namespace tav
