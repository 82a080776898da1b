#pragma once

#include "presentation/widgets/messages/message_bar.h"
#include "presentation/widgets/messages/message_bar_timer.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;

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
// A bar belongs to the screen that posted it (the nearest widget marked by ownBars() above the one it was
// posted from, through the dialogs a screen opened), or to the window when none is marked: when the screen
// goes (screenGone(), or its deletion), its bars go, shown or waiting, and a bar it posts later is not shown.
//
// The keyboard reaches an action bar from its window while no dialog is open: F6 moves it to the bar's action
// (Tab and the arrows to its cross, Enter or Space presses, F6 goes back to the control left), and Escape
// closes the bar when the focus is in the bar's screen. The bar's window never takes the keyboard itself: the
// host keeps it in the main window and shows on the bar where it is.
//
// A bar takes room that is already its own: the bottom kRoom pixels of the window, which the shell keeps under
// its screens (makeRoom) and a modal dialog keeps under its card. Nothing moves when a bar shows or goes, and
// no bar of one line covers a row, a field or a button.
//
// Screens do not use the host directly: they call MessageBars::show(...) (message_bars.h), which finds
// the host of their window and creates it the first time. objectName "messageBarHost".
class MessageBarHost : public QWidget {
    Q_OBJECT
public:
    // The bottom of a window that a bar of one line takes, with its margins below and above it.
    static constexpr int kBottomMargin = 12;
    static constexpr int kClearGap = 12;  // between a bar and what it keeps clear of
    static constexpr int kRoom = kBottomMargin + MessageBar::kMinimumHeight + kClearGap;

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
    // `spacer` (an empty widget under a window's screens) is the bars' room, kRoom tall whether a bar shows or
    // not: the screen above ends where a bar would begin, and keeps its size when one comes.
    static void makeRoom(QWidget* spacer);
    // Marks `screen` as a screen of its own: the bars posted from it, from anything in it or from the dialogs it
    // opened are its own.
    static void ownBars(QWidget* screen);
    // `screen` is going: its bars go, shown or waiting, with those of the screens in it, and a bar it posts
    // later is dropped; with an `heir`, a bar it posts later belongs to the heir instead (what the screen says
    // as it goes, a mark it could not write, is said to the screen that stays).
    static void screenGone(QWidget* screen, QWidget* heir = nullptr);

    // Shows `text` when the bars before it are done. `from` is the widget it is posted from: it names the bar's
    // screen (none: the window's).
    void post(const QString& text, MessageBarOptions options = {}, QWidget* from = nullptr);

    MessageBar* currentBar() const { return m_bar; }
    QString currentText() const;
    // Bars waiting behind the one shown.
    int queuedCount() const { return int(m_queue.size()); }
    // Closes the bar shown, as its cross does; the next one follows.
    void dismissCurrent();
    // Whether the keyboard is on the bar shown (F6).
    bool holdsKeyboard() const { return m_keyboardOnBar; }

    void setTimer(std::unique_ptr<MessageBarTimer> timer);

signals:
    void barShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString text;
        MessageBarOptions options;
        bool guarded = false;  // the action named a context
        QPointer<QWidget> screen;
        bool owned = false;  // posted from a screen (gone once `screen` is null)
    };

    // The screen whose bar it is; false when the bar is not to be shown (its screen has gone).
    static bool screenOf(QWidget* from, QPointer<QWidget>& screen);
    bool goneWith(const Entry& entry, const QWidget* screen) const;
    void drop(const QWidget* screen);
    bool keyPressed(QKeyEvent* key);
    void takeKeyboard();
    void giveKeyboardBack();

    // Makes the host a window of the modal dialog open now (or of the main window when none is), so that
    // a modal dialog never blocks the bars.
    void followModal();
    void showNext();
    void closeCurrent();
    void runAction();
    void closeFromKeyboard(bool runIt);
    void place();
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
    bool m_keyboardOnBar = false;
    QPointer<QWidget> m_keyboardLeft;  // where the keyboard goes back to from the bar
};

}  // namespace tav
