#pragma once

#include <QString>

// The user's own folders that the program keeps its things in.
namespace tav::files {

// The Documents folder: where the school's database lies and, under "Le Tavelune", everything the program
// writes for people. Windows names it in the user's profile (it may be moved, and bear any name); Linux
// follows the home folder.
QString documentsFolder();

// The program's folder in the user's roaming application data (on Windows, "<company>\<product>" under the
// roaming AppData folder, from the names the host gives the application): where its preferences go.
QString applicationDataFolder();

// Make `folder` the Documents or the application-data folder of this process from now on; an empty text gives
// the system's back. Tests give each run folders of their own this way, on Windows too, where no variable moves
// them.
void setDocumentsFolder(const QString& folder);
void setApplicationDataFolder(const QString& folder);

}  // namespace tav::files
