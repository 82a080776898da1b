#include "file_operations.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace tav::test {

namespace {

std::function<void(const FileOperation&)>& watcher() {
    static std::function<void(const FileOperation&)> current;
    return current;
}

void tell(const char* from, const char* to, bool done) {
    if (!watcher()) return;
    // The caller reads errno after the operation: the watcher must not change it.
    const int error = errno;
    // The watcher may itself rename or remove: it is not told of those.
    auto current = std::exchange(watcher(), {});
    current(FileOperation{QByteArray(from), to ? QByteArray(to) : QByteArray(), done});
    watcher() = std::move(current);
    errno = error;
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

extern "C" int unlink(const char* path) noexcept {
    tav::test::tell(path, nullptr, false);
    const int result = ::unlinkat(AT_FDCWD, path, 0);
    tav::test::tell(path, nullptr, true);
    return result;
}
