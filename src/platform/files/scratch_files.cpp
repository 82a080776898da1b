#include "platform/files/scratch_files.h"

#include "platform/files/file_system.h"
#include "platform/files/staged_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tav::files {

namespace {

const QString kPrefix = QStringLiteral(".letavelune-");

// How long taking a hold waits for a clean-up that holds this owner's lock for a moment.
constexpr std::chrono::milliseconds kHoldWait{5000};
constexpr std::chrono::milliseconds kHoldRetry{10};

QString randomHex() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 12, 16,
                                    QLatin1Char('0'));
}

// The names, of any owner: a scratch file (with any suffix a library adds when it writes beside one), a lock,
// a journal, and a scratch file of the versions that named no owner. Whole names only: "$" would let a name
// end in a line break.
QRegularExpression wholeName(const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}
const QRegularExpression& scratchPattern() {
    static const QRegularExpression pattern =
        wholeName(QStringLiteral("\\.letavelune-([0-9a-f]{12})-[0-9a-f]{12}\\.tmp(\\.[A-Za-z0-9]{6,8})?"));
    return pattern;
}
const QRegularExpression& lockPattern() {
    static const QRegularExpression pattern = wholeName(QStringLiteral("\\.letavelune-([0-9a-f]{12})\\.lock"));
    return pattern;
}
const QRegularExpression& journalPattern() {
    static const QRegularExpression pattern = wholeName(QStringLiteral("\\.letavelune-([0-9a-f]{12})\\.journal"));
    return pattern;
}
const QRegularExpression& ownerlessPattern() {
    static const QRegularExpression pattern =
        wholeName(QStringLiteral("\\.letavelune-[0-9a-f]{12}\\.tmp(\\.[A-Za-z0-9]{6,8})?"));
    return pattern;
}

std::optional<QString> ownerIn(const QRegularExpression& pattern, const QString& name) {
    const auto match = pattern.match(name);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

QString lockName(const QString& owner) {
    return kPrefix + owner + QStringLiteral(".lock");
}

#ifdef Q_OS_WIN
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;
std::wstring nativeName(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}
#else
using Handle = int;
constexpr Handle kNoHandle = -1;

// Whether `fd` is still the file at `path`: a clean-up may have removed the lock between its opening and its
// locking.
bool stillAt(int fd, const QString& path) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(QFile::encodeName(path).constData(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
#endif

// Opens and locks this owner's lock file in a folder. Throws WriteError.
Handle takeLock(const QString& folder, const QString& path) {
    const auto deadline = std::chrono::steady_clock::now() + kHoldWait;
#ifdef Q_OS_WIN
    for (;;) {
        // Nobody may delete it while it is open: that is the lock. It goes by itself when its last handle
        // closes, the process's end included.
        const HANDLE handle = ::CreateFileW(nativeName(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        const DWORD error = ::GetLastError();
        // A lock being deleted by a clean-up refuses to open for a moment.
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            std::chrono::steady_clock::now() > deadline)
            throw WriteError(failureReason(error == ERROR_ACCESS_DENIED ? EACCES : 0, folder));
        std::this_thread::sleep_for(kHoldRetry);
    }
#else
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        errno = 0;
        // Close-on-exec: a program started meanwhile (a folder opened) must not keep the lock after us.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) throw WriteError(failureReason(errno, folder));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (stillAt(fd, path)) return fd;
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(fd);
            throw WriteError(failureReason(error, folder));
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() > deadline)
            throw WriteError(QStringLiteral("le dossier %1 est occupé par une autre copie du programme")
                                 .arg(QDir::toNativeSeparators(folder)));
        std::this_thread::sleep_for(kHoldRetry);
    }
#endif
}

void releaseLock(Handle handle, const QString& path, bool ours) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(ours);
    ::CloseHandle(handle);
#else
    // Removed while still locked, so that a clean-up waiting for it finds it gone rather than free. A copy
    // made by fork leaves the parent's lock in place.
    if (ours) ::unlink(QFile::encodeName(path).constData());
    ::close(handle);
#endif
}

// Whether the lock of an owner in a folder is free (or absent): its scratch files may then go. A free lock is
// taken and kept in `held` until released, so that the owner cannot come back meanwhile. Anything but a regular
// file of that name is no lock of ours: its owner's files stay.
bool lockIsFree(const QString& path, Handle& held) {
    held = kNoHandle;
#ifdef Q_OS_WIN
    if (!entryExists(path)) return true;
    if (!isPlainFile(path)) return false;
    // A held lock cannot be deleted; a free one (left by a power cut) goes now.
    if (::DeleteFileW(nativeName(path).c_str())) return true;
    return ::GetLastError() == ERROR_FILE_NOT_FOUND;
#else
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0) return errno == ENOENT;
    if (!S_ISREG(named.st_mode)) return false;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !stillAt(fd, path)) {
        ::close(fd);
        return false;
    }
    held = fd;
    return true;
#endif
}

struct Owner {
    QString name;
    qint64 pid = -1;
    QHash<QString, std::weak_ptr<ScratchHold>> holds;  // by canonical folder
};

std::mutex& ownerMutex() {
    static std::mutex mutex;
    return mutex;
}

// This process's owner; called under the mutex. A process made by fork (tests do) is an owner of its own.
Owner& currentOwner() {
    static Owner owner;
    const qint64 pid = QCoreApplication::applicationPid();
    if (owner.pid != pid) {
        owner.name = randomHex();
        owner.pid = pid;
        owner.holds.clear();
    }
    return owner;
}

}  // namespace

class ScratchHold {
public:
    ScratchHold(QString path, Handle handle, qint64 pid) : m_path(std::move(path)), m_handle(handle), m_pid(pid) {}
    ~ScratchHold() { releaseLock(m_handle, m_path, m_pid == QCoreApplication::applicationPid()); }
    ScratchHold(const ScratchHold&) = delete;
    ScratchHold& operator=(const ScratchHold&) = delete;

private:
    QString m_path;
    Handle m_handle;
    qint64 m_pid;
};

std::shared_ptr<ScratchHold> holdScratchFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) throw WriteError(failureReason(ENOENT, folder));
    // One hold per folder, whichever path names it: two would be two locks of one name.
    const QString key = info.canonicalFilePath();
    std::lock_guard guard(ownerMutex());
    Owner& owner = currentOwner();
    if (const auto held = owner.holds.value(key).lock()) return held;
    const QString path = QDir(key).filePath(lockName(owner.name));
    auto hold = std::make_shared<ScratchHold>(path, takeLock(key, path), owner.pid);
    owner.holds.insert(key, hold);
    return hold;
}

QString newScratchName() {
    QString owner;
    {
        std::lock_guard guard(ownerMutex());
        owner = currentOwner().name;
    }
    return kPrefix + owner + u'-' + randomHex() + QStringLiteral(".tmp");
}

bool isScratchName(const QString& name) {
    return scratchPattern().match(name).hasMatch() || lockPattern().match(name).hasMatch() ||
           journalPattern().match(name).hasMatch() || ownerlessPattern().match(name).hasMatch();
}

std::optional<QString> scratchOwner(const QString& name) {
    return ownerIn(scratchPattern(), name);
}

QString journalName() {
    std::lock_guard guard(ownerMutex());
    return kPrefix + currentOwner().name + QStringLiteral(".journal");
}

std::optional<QString> journalOwner(const QString& name) {
    return ownerIn(journalPattern(), name);
}

QStringList journalEntries(const QString& folder) {
    // Every entry, whatever it is: a listing's filters follow links, and may let a dangling one or a FIFO through.
    const QStringList names = QDir(folder).entryList(
        {kPrefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList journals;
    for (const QString& name : names)
        if (journalPattern().match(name).hasMatch()) journals << name;
    return journals;
}

class OwnerClaim {
public:
    OwnerClaim(QString path, Handle handle) : m_path(std::move(path)), m_handle(handle) {}
    ~OwnerClaim() {
        if (m_handle != kNoHandle) releaseLock(m_handle, m_path, false);
    }
    OwnerClaim(const OwnerClaim&) = delete;
    OwnerClaim& operator=(const OwnerClaim&) = delete;

private:
    QString m_path;
    Handle m_handle;
};

std::shared_ptr<OwnerClaim> claimLeftOwner(const QString& folder, const QString& owner) {
    {
        std::lock_guard guard(ownerMutex());
        if (owner == currentOwner().name) return nullptr;
    }
    const QString path = QDir(folder).filePath(lockName(owner));
    Handle held = kNoHandle;
    if (!lockIsFree(path, held)) return nullptr;
    return std::make_shared<OwnerClaim>(path, held);
}

LeftoverCleanup removeLeftovers(const QString& folder) {
    LeftoverCleanup removed;
    const QDir dir(folder);
    if (!dir.exists()) return removed;
    QString self;
    {
        std::lock_guard guard(ownerMutex());
        self = currentOwner().name;
    }

    // Every entry of such a name, whatever it is (a listing's filters follow links, and may let a dangling one
    // or a FIFO through): each is then looked at itself, and only regular files go.
    const QStringList names = dir.entryList(
        {kPrefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QHash<QString, QStringList> byOwner;
    QSet<QString> owners;
    const auto remove = [&removed](const QString& path) {
        if (!isPlainFile(path)) return;
        const qint64 size = QFileInfo(path).size();
        if (QFile::remove(path)) {
            ++removed.files;
            removed.bytes += size;
        }
    };
    for (const QString& name : names) {
        if (const auto owner = ownerIn(scratchPattern(), name)) {
            byOwner[*owner].append(dir.filePath(name));
            owners.insert(*owner);
        } else if (const auto lock = ownerIn(lockPattern(), name)) {
            owners.insert(*lock);
        } else if (ownerlessPattern().match(name).hasMatch()) {
            remove(dir.filePath(name));
        }
    }
    for (const QString& owner : owners) {
        if (owner == self) continue;
        const QString lockPath = dir.filePath(lockName(owner));
        Handle held = kNoHandle;
        if (!lockIsFree(lockPath, held)) continue;
        for (const QString& path : byOwner.value(owner)) remove(path);
        if (held != kNoHandle) {
            remove(lockPath);
            releaseLock(held, lockPath, false);
        }
    }
    return removed;
}

}  // namespace tav::files
