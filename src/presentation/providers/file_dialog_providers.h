#pragma once

#include "platform/state/state.h"

#include <QString>

#include <functional>

class QWidget;

namespace tav {

// The system's file dialogs as the screens ask for them. Each answers the chosen path, or an empty text
// when the user cancels; tests put scripted answers in their place.
struct FileDialogs {
    // One existing file. `filter` as QFileDialog reads it ("Images (*.png *.jpg *.jpeg)"); empty: all files.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> openFile;
    // A file to write, starting from `suggested` (a path); the dialog asks before replacing a file. No
    // type filter, and no extension is added to what the user types.
    std::function<QString(QWidget* parent, const QString& title, const QString& suggested)> saveFile;

    static FileDialogs system();
};

extern const state::Provider<FileDialogs> fileDialogsProvider;

}  // namespace tav
