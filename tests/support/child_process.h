#pragma once

// Runs a piece of a test in a child process (Linux): for limits that would hurt the rest of the test program
// (fewer open files) and for a tiny disk of its own (a full disk), set up there and gone with the child. Windows
// has neither fork nor such disks: there the child cannot be set up, and the tests that need it are skipped
// (tests that need another process start one with child_roles.h).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>

namespace tav::testing {

inline constexpr int kCannotSetUp = 77;

struct ChildOutcome {
    int exitCode = -1;
    QByteArray output;
};

inline ChildOutcome runInChild(const std::function<int()>&, std::chrono::seconds = std::chrono::seconds(120)) {
    return {kCannotSetUp, "no fork on Windows"};
}

inline bool limitOpenFiles(unsigned long) {
    return false;
}

// The number of handles this process holds, files among them.
inline int openFileCount() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return int(count);
}

inline bool mountTinyDisk(const QString&, int) {
    return false;
}

}  // namespace tav::testing

#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace tav::testing {

// The exit code of a child that could not set up what it needed: the test is skipped, not failed.
inline constexpr int kCannotSetUp = 77;

struct ChildOutcome {
    int exitCode = -1;  // -1 when the child was killed or did not end in time
    QByteArray output;  // what it wrote on its standard error
};

// Runs `body` in a forked child and gives its exit code and what it wrote to stderr. The child ends with
// the code `body` returns; an exception escaping `body` ends it with 1. Waits at most `limit`.
inline ChildOutcome runInChild(const std::function<int()>& body,
                               std::chrono::seconds limit = std::chrono::seconds(120)) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDERR_FILENO);
        int code = 1;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "unknown exception\n");
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    ChildOutcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(pipeFds[0]);
            outcome.output += "\n(the child did not end in time)";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
    ::close(pipeFds[0]);
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

// In a child: at most `count` open files from now on.
inline bool limitOpenFiles(rlim_t count) {
    rlimit limit{count, count};
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// The number of files this process holds open.
inline int openFileCount() {
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// In a child: mounts an empty disk of `kilobytes` on `folder` (an existing folder), seen by this child only.
// False when the system does not allow it (no user namespaces).
inline bool mountTinyDisk(const QString& folder, int kilobytes) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto write = [](const char* path, const QByteArray& text) {
        QFile file(QString::fromLatin1(path));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    write("/proc/self/setgroups", "deny");
    if (!write("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !write("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return false;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

}  // namespace tav::testing

#endif
