#pragma once

// The user's home folder of a test: HOME, which Linux's Documents folder and preferences follow, and the
// program's own folders in it, which on Windows follow no variable.
#include "platform/files/user_folders.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace tav::testing {

inline void setHome(const QByteArray& home) {
    qputenv("HOME", home);
    const QDir folder(QString::fromUtf8(home));
    files::setDocumentsFolder(folder.filePath(QStringLiteral("Documents")));
    files::setApplicationDataFolder(folder.filePath(QStringLiteral("AppData/Roaming/Quenrod/orbanel")));
}

}  // namespace tav::testing
