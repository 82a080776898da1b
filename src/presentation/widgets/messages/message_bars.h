#pragma once

#include "presentation/widgets/messages/message_bar.h"

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace tav {

// The simple way for screens and dialogs to show a message bar at the bottom of their main window.
// `from` is any widget of the screen or dialog (its main window's host is found, or created once).
// When `from` is null the active window is used. Texts are plain.
//
//   MessageBars::show(this, QStringLiteral("Code PIN modifié"));                 // 4 s
//   MessageBars::showError(this, error.message());                              // "Erreur : ..." 4 s
//   MessageBars::show(this, QStringLiteral("Sauvegarde impossible : ") + error.message());
//   MessageBars::showAction(this, QStringLiteral("Export enregistré dans Le Tavelune\\Exports"),
//                           QStringLiteral("Ouvrir"), [path] { ExcelExport::openFile(path); });
//
// A bar with an action stays until used or closed; later bars wait behind it. A bar belongs to the screen
// it is posted from and goes with it (see MessageBarHost).
class MessageBars {
public:
    static void show(QWidget* from, const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(4));
    // "Erreur : " followed by the message.
    static void showError(QWidget* from, const QString& message);
    // A bar with an action; when `context` is given and gone by the time of the click, the click only
    // closes the bar.
    static void showAction(QWidget* from, const QString& text, const QString& actionLabel, std::function<void()> action,
                           QObject* context = nullptr);
    static void post(QWidget* from, const QString& text, MessageBarOptions options);
    // Bars sit above `widget` while it is shown, never over it (a bar of buttons at a screen's bottom).
    static void keepClear(QWidget* widget);
    // An empty widget under the screens of a window that keeps the bars' room, whether one shows or not (see
    // MessageBarHost::makeRoom).
    static void makeRoom(QWidget* spacer);
    // A screen of its own, whose bars go with it (see MessageBarHost::ownBars).
    static void ownBars(QWidget* screen);
    // The screen goes: its bars go too, shown or waiting (see MessageBarHost::screenGone).
    static void screenGone(QWidget* screen, QWidget* heir = nullptr);
};

}  // namespace tav
