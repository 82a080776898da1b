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
//  - A focused widget that becomes disabled (a button busy with the export or the save it started, "›" on
//    today) keeps the focus near it, shown nowhere, and gets it back once enabled again. Qt would hand it to
//    the next widget of the chain, ringed, where a following Space or Enter presses a button never chosen
//    ("Importer" after a click on "Exporter"). A focused widget hidden (its section left for another) leaves
//    the focus shown nowhere too, rather than on "Se déconnecter".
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardHabits() = default;

    bool pressLikeSpace(QWidget* button, QEvent* event);
    void dialogShown(QWidget* dialog);
    void dialogHidden(QWidget* dialog);
    void focusMoved(QWidget* from, QWidget* to);
    bool scrollAreaFocus(QWidget* area, QEvent* event);

    // By dialog shown: the widget that had the focus, then the openers of the dialog that widget was in.
    QHash<QObject*, QList<QPointer<QWidget>>> m_openers;
};

}  // namespace tav
