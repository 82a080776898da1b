#include "file_operations.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QByteArray>

#include <cstdlib>
#include <utility>

namespace tav::test {

namespace {

std::function<void(const FileOperation&)>& watcher() {
    static std::function<void(const FileOperation&)> current;
    return current;
}

void tell(const QByteArray& from, const char* to, bool done, bool sync = false) {
    if (!watcher()) return;
    // The caller reads errno after the operation: the watcher must not change it.
    const int error = errno;
    // The watcher may itself rename or remove: it is not told of those.
    auto current = std::exchange(watcher(), {});
    current(FileOperation{from, to ? QByteArray(to) : QByteArray(), done, sync});
    watcher() = std::move(current);
    errno = error;
}

// The path an open file or folder has now.
QByteArray pathOf(int fd) {
    char path[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), path, sizeof path);
    return length > 0 ? QByteArray(path, int(length)) : QByteArray();
}

// A sync of an open file or folder through the system call `call`, told as the sync of its path.
int synced(int fd, long call) {
    const QByteArray path = pathOf(fd);
    tell(path, nullptr, false, true);
    const int result = int(::syscall(call, fd));
    tell(path, nullptr, true, true);
    return result;
}

}  // namespace

void watchFileOperations(std::function<void(const FileOperation&)> next) {
    watcher() = std::move(next);
}

void killSelf() {
    ::raise(SIGKILL);
    std::abort();
}

}  // namespace tav::test

// The C library's own operations, reached through other entry points that nothing here replaces.
extern "C" int rename(const char* from, const char* to) noexcept {
    tav::test::tell(from, to, false);
    const int result = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    tav::test::tell(from, to, true);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
    tav::test::tell(from, to, false);
    const int result = int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
    tav::test::tell(from, to, true);
    return result;
}

extern "C" int fsync(int fd) {
    return tav::test::synced(fd, SYS_fsync);
}

extern "C" int fdatasync(int fd) {
    return tav::test::synced(fd, SYS_fdatasync);
}

extern "C" int unlink(const char* path) noexcept {
    tav::test::tell(path, nullptr, false);
    const int result = ::unlinkat(AT_FDCWD, path, 0);
    tav::test::tell(path, nullptr, true);
    return result;
}
