#pragma once

#include "presentation/widgets/message_bar.h"
#include "presentation/widgets/message_bar_timer.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>

namespace tav {

// Shows the message bars of one main window, one at a time, at the bottom centre of the window and
// in front of its dialogs (the host is a small window of its own; while a modal dialog is open the host
// belongs to that dialog, so that the dialog does not block it and a bar's action can be used).
//
// Bars queue: a new bar waits until the one shown closes. A bar without action closes after its
// duration (4 s unless given); a bar with an action stays until its action is used or its cross is
// clicked. The host hides its bar while the main window is hidden or minimised, or the application
// is in the background.
//
// Screens do not use the host directly: they call MessageBars::show(...) (message_bars.h), which finds
// the host of their window and creates it the first time. objectName "messageBarHost".
class MessageBarHost : public QWidget {
    Q_OBJECT
public:
    // Becomes the host of `window`'s top-level window.
    explicit MessageBarHost(QWidget* window);
    ~MessageBarHost() override;

    // The host of the main window that `widget` belongs to (through any dialogs above it), created when
    // that window has none yet; null for a null widget.
    static MessageBarHost* of(QWidget* widget);
    // The same without creating one.
    static MessageBarHost* find(QWidget* widget);
    // Puts every shown host in front (modal dialogs call it when they open).
    static void raiseAll();
    // Bars of `widget`'s window sit above `widget` while it is shown (a bar of buttons at the bottom of a
    // screen), never over it.
    static void keepClear(QWidget* widget);
    // `spacer` (an empty widget under a window's screens) is as tall as the bar shown and its margin while
    // there is one, and 0 otherwise: the screen above ends where the bar begins rather than keeping its last
    // rows under it. Lists that showed their end keep showing it; the widget with the keyboard focus keeps
    // its place (its page scrolls only to keep it in sight), so no field moves under the user's typing.
    static void makeRoom(QWidget* spacer);

    void post(const QString& text, MessageBarOptions options = {});

    MessageBar* currentBar() const { return m_bar; }
    QString currentText() const;
    // Bars waiting behind the one shown.
    int queuedCount() const { return int(m_queue.size()); }
    // Closes the bar shown, as its cross does; the next one follows.
    void dismissCurrent();
    // Drops the bars with an action, shown or waiting: they belong to the screen that posted them, and the
    // user has left it (another section, a sign-out). Bars without action run their course.
    void dismissActionBars();

    void setTimer(std::unique_ptr<MessageBarTimer> timer);

signals:
    void barShown(const QString& text);
    void barClosed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString text;
        MessageBarOptions options;
        bool guarded = false;  // the action named a context
    };

    // Makes the host a window of the modal dialog open now (or of the main window when none is), so that
    // a modal dialog never blocks the bars.
    void followModal();
    void showNext();
    void closeCurrent();
    void runAction();
    void place();
    void fitRoom();
    // The lowest a bar's bottom may go, in the window's coordinates.
    int lowestBottom() const;
    void updateVisibility();
    bool windowShowsBars() const;

    QPointer<QWidget> m_window;
    std::deque<Entry> m_queue;
    std::optional<Entry> m_current;
    MessageBar* m_bar = nullptr;
    std::unique_ptr<MessageBarTimer> m_timer;
    bool m_applicationActive = true;
};

}  // namespace tav
