#include "platform/files/system_library.h"

#include "platform/error/error.h"

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>

#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tav::files {

namespace {

#ifdef Q_OS_WIN
// From the program's own folder, where it is installed with the program, and never from wherever else the
// system would look (the current folder among them).
void* load(const char* name, QString& failure) {
    const QString path =
        QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)));
    HMODULE module = ::LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.utf16()), nullptr,
                                      LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) failure = QStringLiteral("%1 (erreur %2)").arg(path).arg(::GetLastError());
    return reinterpret_cast<void*>(module);
}

void* find(void* handle, const char* function) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), function));
}
#else
void* load(const char* name, QString& failure) {
    // Kept for the life of the process; its functions are bound now, once, rather than at each first call.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        failure = reason ? QString::fromLocal8Bit(reason) : QString();
    }
    return handle;
}

void* find(void* handle, const char* function) {
    return dlsym(handle, function);
}
#endif

}  // namespace

void* SystemLibrary::address(const char* function) {
    std::call_once(m_tried, [this] { m_handle = load(m_soname, m_failure); });
    const QString name = QString::fromLatin1(m_soname);
    if (!m_handle)
        throw Error(QStringLiteral("La bibliothèque %1 n'a pas pu être chargée : réinstallez l'application.%2")
                        .arg(name, m_failure.isEmpty() ? QString() : QStringLiteral("\n") + m_failure));
    void* found = find(m_handle, function);
    if (!found)
        throw Error(QStringLiteral("La bibliothèque %1 ne contient pas %2 : réinstallez l'application.")
                        .arg(name, QString::fromLatin1(function)));
    return found;
}

}  // namespace tav::files
