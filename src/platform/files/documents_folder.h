#pragma once

#include <QString>

// The user's Documents folder: where the school's database lies and, under "Le Tavelune", everything the program
// writes for people. Windows names it in the user's profile (it may be moved, and bear any name); Linux
// follows the home folder.
namespace tav::files {

QString documentsFolder();

// Makes `folder` the Documents folder of this process from now on; an empty text gives the system's back.
// Tests give each run a folder of its own this way, on Windows too, where no variable moves it.
void setDocumentsFolder(const QString& folder);

}  // namespace tav::files
