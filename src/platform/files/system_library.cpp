#include "platform/files/system_library.h"

#include "platform/error/error.h"

#include <dlfcn.h>

namespace tav::files {

void* SystemLibrary::address(const char* function) {
    std::call_once(m_tried, [this] {
        // Kept for the life of the process; its functions are bound now, once, rather than at each first call.
        m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* reason = dlerror();
            m_failure = reason ? QString::fromLocal8Bit(reason) : QString();
        }
    });
    const QString name = QString::fromLatin1(m_soname);
    if (!m_handle)
        throw Error(QStringLiteral("La bibliothèque %1 n'a pas pu être chargée : réinstallez l'application.%2")
                        .arg(name, m_failure.isEmpty() ? QString() : QStringLiteral("\n") + m_failure));
    void* found = dlsym(m_handle, function);
    if (!found)
        throw Error(QStringLiteral("La bibliothèque %1 ne contient pas %2 : réinstallez l'application.")
                        .arg(name, QString::fromLatin1(function)));
    return found;
}

}  // namespace tav::files
