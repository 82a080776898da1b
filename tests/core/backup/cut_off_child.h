#pragma once

// What the tests of cut-off runs share: a look at a folder, and a child process killed at the moment a test
// chooses, as a power cut would stop a copy of the program.
#include "platform/files/scratch_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifndef Q_OS_WIN
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <functional>

namespace tav::test {

// Every entry of a folder, hidden ones included, and below it.
inline QStringList everything(const QString& folder) {
    QStringList names;
    QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        names << entry.fileName();
        if (entry.isDir() && !entry.isSymLink())
            for (const QString& inner : everything(entry.filePath())) names << entry.fileName() + "/" + inner;
    }
    return names;
}

// The program's own files below a folder: its scratch files, locks and journals, and the folders where a restore
// sets pictures aside.
inline QStringList scratchIn(const QString& folder) {
    QStringList names;
    for (const QString& name : everything(folder)) {
        const QString base = QFileInfo(name).fileName();
        if (files::isScratchName(base) || (base.startsWith(".letavelune-") && base.endsWith(".aside"))) names << name;
    }
    return names;
}

#ifndef Q_OS_WIN
// Another process, killed at the moment the test chooses: a copy of the program cut off by a power cut.
class Child {
public:
    explicit Child(const std::function<void()>& body) {
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            try {
                body();
            } catch (...) {
            }
            ::_exit(0);
        }
    }
    ~Child() { kill(); }
    bool running() {
        if (m_pid <= 0) return false;
        if (::waitpid(m_pid, nullptr, WNOHANG) == 0) return true;
        m_pid = -1;  // ended, and reaped: its number is no longer its own
        return false;
    }
    // Waits for its end: true when it was killed, false when it ran to its end.
    bool endsKilled() {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid) return false;
        m_pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    void resume() {
        if (m_pid > 0) ::kill(m_pid, SIGCONT);
    }
    // Waits until it stops itself (SIGSTOP): false when it ended first.
    bool stops() {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WUNTRACED) != m_pid) return false;
        if (WIFSTOPPED(status)) return true;
        m_pid = -1;
        return false;
    }
    void kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};
#endif

}  // namespace tav::test
