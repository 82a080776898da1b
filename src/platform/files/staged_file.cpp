#include "platform/files/staged_file.h"

#include "platform/files/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tav::files {

namespace {

// Below this much free space, a failed write of unknown cause is put down to a full disk.
constexpr qint64 kFullDiskMargin = 1024 * 1024;
constexpr int kNameAttempts = 20;

std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool diskIsFull(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kFullDiskMargin;
}

// The system's error number of a failed write on this handle: errno where the C library wrote, else
// nothing known. On Windows, Qt and the program call the system itself: its last error, as the errno it
// stands for.
int lastError() {
#ifdef Q_OS_WIN
    switch (::GetLastError()) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
        case ERROR_SECTOR_NOT_FOUND:
            return EIO;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        default:
            return errno;
    }
#else
    return errno;
#endif
}

// Forgets the last failure, before a call whose own failure is then read.
void clearError() {
    errno = 0;
#ifdef Q_OS_WIN
    ::SetLastError(ERROR_SUCCESS);
#endif
}

}  // namespace

QString failureReason(int systemError, const QString& folder) {
    switch (systemError) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return QStringLiteral("le disque est plein");
        case EACCES:
        case EPERM:
            return QStringLiteral("accès refusé");
        case EROFS:
            return QStringLiteral("le disque est en lecture seule");
        case EFBIG:
            return QStringLiteral("le fichier dépasse la taille que ce disque accepte");
        case EIO:
            return QStringLiteral("erreur d'entrée-sortie sur le disque");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("le dossier %1 est introuvable").arg(QDir::toNativeSeparators(folder));
        case EMFILE:
        case ENFILE:
            return QStringLiteral("trop de fichiers ouverts");
        case EXDEV:
            return QStringLiteral("le dossier %1 est sur un autre disque que le fichier à y mettre")
                .arg(QDir::toNativeSeparators(folder));
        case EEXIST:
            return QStringLiteral("un fichier porte déjà ce nom");
        case EISDIR:
        case ENOTEMPTY:
            return QStringLiteral("un dossier porte déjà ce nom");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("le fichier est ouvert par un autre programme");
        default:
            break;
    }
    if (diskIsFull(folder)) return QStringLiteral("le disque est plein");
    if (systemError == 0) return QStringLiteral("erreur d'écriture sur le disque");
    return QStringLiteral("erreur d'écriture sur le disque (code %1)").arg(systemError);
}

StagedFile::StagedFile(const QString& folder) : m_folder(folder) {
    // The folder's lock first: a clean-up run by another copy of the program leaves this file alone.
    m_hold = holdScratchFolder(folder);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        auto file = std::make_unique<QFile>(QDir(folder).filePath(newScratchName()));
        clearError();
        // NewOnly: never a file that exists, even one made between the choice of the name and now.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_path = file->fileName();
            m_file = std::move(file);
            return;
        }
        // Only a name taken meanwhile is worth another try.
        const int error = lastError();
        if (error != EEXIST) fail(error);
    }
    fail(EEXIST);
}

StagedFile::~StagedFile() {
    if (m_file) m_file->close();
    if (!m_placed && !m_path.isEmpty()) QFile::remove(m_path);
}

void StagedFile::fail(int systemError) {
    throw WriteError(failureReason(systemError, m_folder));
}

void StagedFile::append(const char* data, qint64 size) {
    if (!m_file) throw WriteError(QStringLiteral("fichier déjà fermé"));
#ifdef Q_OS_WIN
    if (m_file->write(data, size) != size) fail(diskIsFull(m_folder) ? ENOSPC : 0);
#else
    const int fd = m_file->handle();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (written == 0) fail(ENOSPC);
        data += written;
        size -= written;
    }
#endif
}

void StagedFile::finish(bool sync) {
    if (!m_file) return;
    if (sync) {
        clearError();
#ifdef Q_OS_WIN
        const bool synced = m_file->flush() && _commit(m_file->handle()) == 0;
#else
        const bool synced = ::fsync(m_file->handle()) == 0;
#endif
        if (!synced) fail(lastError());
        m_synced = true;
    }
    clearError();
    m_file->close();
    // A failed close is the last chance a network or full disk has to report lost bytes.
    if (m_file->error() != QFileDevice::NoError) fail(lastError());
    m_file.reset();
}

void StagedFile::release() {
    if (m_file) m_file->close();
    m_file.reset();
}

void StagedFile::sync() {
    QFile file(m_path);
    clearError();
    if (!file.open(QIODevice::ReadWrite)) fail(lastError());
    clearError();
#ifdef Q_OS_WIN
    const bool synced = _commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    if (!synced) fail(lastError());
    m_synced = true;
}

bool StagedFile::moveTo(const QString& target) {
    if (m_file) finish();
    if (!renameOver(m_path, target)) return false;
    m_placed = true;
    // Until its folder is on the disk too, a power cut can undo the rename and leave only the scratch file,
    // which the next start removes.
    const QString folder = QFileInfo(target).absolutePath();
    clearError();
    if (m_synced && !syncFolder(folder)) throw WriteError(failureReason(lastError(), folder));
    return true;
}

std::optional<QString> replacementProblem(const QString& path) {
    const QFileInfo existing(path);
    if (existing.isSymbolicLink() || !existing.exists()) return std::nullopt;
    if (existing.isDir()) return QStringLiteral("un dossier porte déjà ce nom");
    // The file's own marks (the read-only attribute on Windows), not what this user could force: an
    // administrator may write anything.
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(existing.permissions() & anyWrite)) return QStringLiteral("le fichier existant est en lecture seule");
    return std::nullopt;
}

void replaceWith(const QString& path, const QByteArray& bytes, bool sync) {
    if (const auto problem = replacementProblem(path)) throw WriteError(*problem);
    const QString folder = QFileInfo(path).absolutePath();
    StagedFile staged(folder);
    staged.append(bytes);
    staged.finish(sync);
    if (!staged.moveTo(path)) {
        // The rename is refused: on Windows, a file that another program holds open.
        throw WriteError(
            QStringLiteral("le fichier existant ne peut pas être remplacé (ouvert par un autre "
                           "programme ou protégé)"));
    }
}

namespace {

#ifndef Q_OS_WIN
// A system's error number as errno numbers it.
int portableError(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : 0;
}
#endif

Renamed renameFailure(int systemError, const QString& to) {
    return Renamed{failureReason(systemError, QFileInfo(to).absolutePath()), systemError == EXDEV};
}

}  // namespace

Renamed renameOver(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // Written through: the new name is on the disk when this returns, as a folder's sync makes it elsewhere.
    // Refused while another program holds the file at `to` open without letting it be replaced.
    if (::MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return renameFailure(lastError(), to);
#else
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (!error) return {};
    return renameFailure(portableError(error), to);
#endif
}

Renamed renameNew(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING, the move fails when `to` exists.
    if (::MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    return renameFailure(lastError(), to);
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return renameFailure(errno, to);
    // A file system that cannot refuse in the rename itself (FAT): looked at, then renamed.
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0) return renameFailure(EEXIST, to);
    if (errno != ENOENT) return renameFailure(errno, to);
    if (::rename(source.constData(), target.constData()) == 0) return {};
    return renameFailure(errno, to);
#endif
}

}  // namespace tav::files
