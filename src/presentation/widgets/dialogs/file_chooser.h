#pragma once

#include <QString>

class QWidget;

namespace tav {

// The open-file and save-file dialogs of the application. They start in the user's Documents folder (or at
// the suggested path) and speak French throughout: on Windows the system's own dialog, elsewhere Qt's
// dialog with its columns (type, size, date of change) written in French rather than in the system's
// language. Each answers the chosen path, or an empty text when the user cancels.
//
//   const QString path = FileChooser::openFile(this, QStringLiteral("Choisir une sauvegarde"));
//   const QString target = FileChooser::saveFile(this, QStringLiteral("Enregistrer la sauvegarde"), suggested);
class FileChooser {
public:
    // One existing file; `filter` as QFileDialog reads it ("Classeur Excel (*.xlsx)"), empty for all files.
    static QString openFile(QWidget* parent, const QString& title, const QString& filter = {});
    // A file to write, from `suggested` (a path or a bare name); asks before replacing a file. No extension
    // is added to what the user types.
    static QString saveFile(QWidget* parent, const QString& title, const QString& suggested = {});
};

}  // namespace tav
