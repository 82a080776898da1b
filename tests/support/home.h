#pragma once

// The user's home folder of a test: HOME, which Linux's Documents folder follows, and the program's Documents
// folder itself ("<home>/Documents"), which on Windows follows no variable.
#include "platform/files/documents_folder.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace tav::testing {

inline void setHome(const QByteArray& home) {
    qputenv("HOME", home);
    files::setDocumentsFolder(QDir(QString::fromUtf8(home)).filePath(QStringLiteral("Documents")));
}

}  // namespace tav::testing
