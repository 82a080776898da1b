#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace tav {

// What the window shows, written for a program that drives it from outside (the check of the installed program
// under wine): where each named control is, what it says, and which one has the keyboard. Only when the
// environment names a file for it (TAV_UI_PROBE); otherwise nothing is started.
//
// One line per item, fields separated by tabs, positions in the screen's own pixels:
//   focus  <names from the window down to the control with the keyboard, "/" between them, or "-">
//   widget <name> <x> <y> <width> <height> <text>
//   cell   <list's name> <row> <column> <x> <y> <width> <height> <text>
// A named control appears only while some of it shows, with the rectangle of what shows; a list's cells only
// while they are in view.
QStringList uiProbeLines();

// Writes uiProbeLines() to `file` a few times a second, whenever they change, whole (never half a file).
void startUiProbe(QObject* owner, const QString& file);

// startUiProbe with the file the environment names, if it names one.
void startUiProbeFromEnvironment(QObject* owner);

}  // namespace tav
