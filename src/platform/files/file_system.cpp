#include "platform/files/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tav::files {

namespace {

#ifdef Q_OS_WIN
std::wstring nativeName(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}
#endif

}  // namespace

bool isPlainFile(const QString& path) {
#ifdef Q_OS_WIN
    // A shortcut counts as a link here too: never the program's.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && !info.isJunction();
#else
    struct stat named {};
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && S_ISREG(named.st_mode);
#endif
}

bool entryExists(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
#else
    struct stat named {};
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0;
#endif
}

std::optional<QByteArray> readPlainFile(const QString& path, qint64 maxBytes) {
#ifdef Q_OS_WIN
    // No FIFO stands in a Windows folder; a link or a junction is looked at before the file is opened.
    if (!isPlainFile(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
#else
    // O_NONBLOCK: a FIFO under that name would otherwise hold the opening until something writes into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QFile file;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) return std::nullopt;
    return bytes;
#endif
}

std::optional<QString> fileIdentity(const QString& path) {
#ifdef Q_OS_WIN
    // Opened for its attributes only, the link itself rather than what it leads to.
    const HANDLE handle = ::CreateFileW(nativeName(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!read) return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    return QStringLiteral("%1:%2:%3:%4")
        .arg(info.dwVolumeSerialNumber)
        .arg(join(info.nFileIndexHigh, info.nFileIndexLow))
        .arg(join(info.nFileSizeHigh, info.nFileSizeLow))
        .arg(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
#else
    struct stat named {};
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0) return std::nullopt;
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(quint64(named.st_dev))
        .arg(quint64(named.st_ino))
        .arg(qint64(named.st_size))
        .arg(qint64(named.st_mtim.tv_sec))
        .arg(qint64(named.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
#endif
}

bool syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    // The program's renames are written through (renameOver, renameNew): what they made is on the disk. The
    // rest of a folder's changes (files removed, created) go with a flush of the folder itself where the file
    // system takes one (NTFS does); one that cannot flush a folder keeps nothing to flush.
    const HANDLE handle = ::CreateFileW(nativeName(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;
    const bool flushed = ::FlushFileBuffers(handle);
    const DWORD error = flushed ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(handle);
    return flushed || error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    // Some file systems cannot sync a folder (EINVAL): they keep nothing to sync.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
#endif
}

bool syncFilesIn(const QString& folder) {
    bool synced = true;
#if defined(Q_OS_LINUX)
    // One flush of the file system holding the folder: its files and their names alike.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    synced = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0) ::close(fd);
#elif defined(Q_OS_WIN)
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(info.absoluteFilePath().utf16()), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;  // a file held elsewhere keeps what the system holds of it
        synced = ::FlushFileBuffers(h) && synced;
        ::CloseHandle(h);
    }
#else
    ::sync();
#endif
    return synced;
}

}  // namespace tav::files
