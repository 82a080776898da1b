#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tav {

// Keyboard habits that every widget of the application follows, whichever screen or dialog builds it
// (the application style hands each widget to adopt() as it polishes it):
//  - Enter (and the keypad's Enter) on a focused button does exactly what Space does: toolbar buttons,
//    sidebar entries, dialog buttons, the tiles of choice dialogs. Qt's own rule presses the dialog's
//    default button instead, or nothing, which is not what the highlighted button promises.
//  - When a dialog closes, the focus goes back to the widget that had it when the dialog opened (the
//    button that opened it), so that a keyboard user goes on where they were.
//  - A focused widget that becomes disabled or hidden hands the focus on as the user expects rather than as
//    Qt's chain does (to the next widget, "Importer" after "Exporter", or "Se déconnecter" after the page's
//    last button, where the next Enter signs out):
//     - a button busy with the work it started ("Exporter", "Sauvegarder vers…") keeps it near it, shown
//       nowhere, and gets it back once done;
//     - for a keyboard user, and in a dialog (which always has a focused control), the focus goes to the
//       control named as the widget's successor, else to the nearest control of its group ("‹" for "›" on
//       today), ringed; never out of its screen (the sidebar);
//     - after a click it stays near the widget, shown nowhere (no ring where the pointer did not go), and goes
//       back to it once it is enabled again.
//    The same when the window is not active (a file dialog just closed): Qt then moves the focus silently.
//  - A scroll area is a Tab stop only while nothing in it is one (the dashboard: the arrows and Page keys
//    then scroll it), and shows a ring when it has the focus; otherwise Tab goes through the controls in it,
//    each scrolled into view as it comes. By Qt's default every scroll area was a stop of its own that showed
//    nothing, after the last field of each form. Clicked, it takes no focus. An area whose screen chose its
//    own focus policy keeps it.
// Check boxes and radio buttons keep Qt's behaviour: Enter there belongs to the form.
class KeyboardHabits : public QObject {
    Q_OBJECT
public:
    static KeyboardHabits& instance();

    // Gives the widget the habits that fit its kind; adopting a widget twice changes nothing.
    void adopt(QWidget* widget);

    // Where the focus goes when `widget` is disabled or hidden while it has it ("Enregistrer l'appel" once saved:
    // the roll call), rather than to the nearest control.
    static void setFocusSuccessor(QWidget* widget, QWidget* successor);
    // Whether the user's last press was of a key rather than of the pointer (a Tab given by the program counts as
    // a key).
    static bool keyboardInUse();
    // Whether `widget` shows its focus ring now: it has the focus, and a key moved it there or was pressed since.
    // A ring shows once a key has moved the focus and goes at the next click, as desktop systems and browsers do;
    // the ring is the same two pixels everywhere. The focused widget carries it in its "focusRing" property too,
    // for the style sheet's rules.
    static bool showsRing(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardHabits() = default;

    bool pressLikeSpace(QWidget* button, QEvent* event);
    void setKeyboardInUse(bool keyboard);
    // Shows or hides the ring of `widget` (the focused one, or the one the focus left).
    static void markRing(QWidget* widget, bool shown);
    void dialogShown(QWidget* dialog);
    void dialogHidden(QWidget* dialog);
    void focusMoved(QWidget* from, QWidget* to);
    // Follows the widget that has the focus, or that is given it while its window is not active.
    void track(QWidget* focus);
    // `from` had the focus and has been disabled or hidden.
    void focusGone(QWidget* from, bool disabled);
    bool scrollAreaFocus(QWidget* area, QEvent* event);

    // By dialog shown: the widget that had the focus, then the openers of the dialog that widget was in.
    QHash<QObject*, QList<QPointer<QWidget>>> m_openers;
    QPointer<QWidget> m_tracked;
    QObject* m_trackWatch = nullptr;
    QHash<const QObject*, QPointer<QWidget>> m_successors;
    bool m_keyboardInUse = false;
    Qt::FocusReason m_lastFocusReason = Qt::OtherFocusReason;
};

}  // namespace tav
