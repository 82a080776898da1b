/*
 * Keeps this process's own Documents and application-data folders behind one mutex. Each getter
 * returns the chosen folder when one is set; when none is, or an empty one was set, it asks
 * QStandardPaths.
 */
#include "platform/files/user_folders.h"

#include <QStandardPaths>

#include <mutex>

namespace tav::files {

namespace {

struct Chosen {
    std::mutex mutex;
    QString documents;
    QString applicationData;
};

Chosen& chosen() {
    static Chosen instance;
    return instance;
}

// The lock covers only the read of the chosen folder and is released before QStandardPaths is
// asked.
QString chosenOr(QString Chosen::*which, QStandardPaths::StandardLocation location) {
    {
        std::lock_guard guard(chosen().mutex);
        if (!(chosen().*which).isEmpty()) return chosen().*which;
    }
    return QStandardPaths::writableLocation(location);
}

void choose(QString Chosen::*which, const QString& folder) {
    std::lock_guard guard(chosen().mutex);
    chosen().*which = folder;
}

}  // namespace

QString documentsFolder() {
    return chosenOr(&Chosen::documents, QStandardPaths::DocumentsLocation);
}

QString applicationDataFolder() {
    return chosenOr(&Chosen::applicationData, QStandardPaths::AppDataLocation);
}

void setDocumentsFolder(const QString& folder) {
    choose(&Chosen::documents, folder);
}

void setApplicationDataFolder(const QString& folder) {
    choose(&Chosen::applicationData, folder);
}

}  // namespace tav::files
