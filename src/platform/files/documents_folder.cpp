/*
 * Holds the process's chosen folder in a function-local static behind a mutex. A non-empty choice
 * is returned; otherwise the system's Documents location is.
 */
#include "platform/files/documents_folder.h"

#include <QStandardPaths>

#include <mutex>

namespace tav::files {

namespace {

struct Chosen {
    std::mutex mutex;
    QString folder;
};

Chosen& chosen() {
    static Chosen instance;
    return instance;
}

}  // namespace

QString documentsFolder() {
    {
        std::lock_guard guard(chosen().mutex);
        if (!chosen().folder.isEmpty()) return chosen().folder;
    }
    // Looked up outside the lock, which guards only the chosen folder.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setDocumentsFolder(const QString& folder) {
    std::lock_guard guard(chosen().mutex);
    chosen().folder = folder;
}

}  // namespace tav::files
