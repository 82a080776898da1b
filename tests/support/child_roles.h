#pragma once

// A test that needs another process (another copy of the program holding a file or a folder's lock) starts its
// own test program again as a child playing a role: QProcess, on every system, rather than fork. The child
// learns its role from TAV_CHILD_ROLE, tells its parent it is ready by writing "ready" on its standard output,
// and ends when its standard input closes (or when the role ends).
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace tav::testing {

using ChildRole = std::function<int(const QStringList& arguments)>;

inline std::map<std::string, ChildRole>& childRoles() {
    static std::map<std::string, ChildRole> roles;
    return roles;
}

// Registers a role at start-up: `static const bool registered = registerChildRole("name", ...);`.
inline bool registerChildRole(const char* name, ChildRole role) {
    childRoles()[name] = std::move(role);
    return true;
}

// In a test program's main, after the application object: the role's exit code when this process is a child,
// -1 otherwise.
inline int runChildRole() {
    const QByteArray name = qgetenv("TAV_CHILD_ROLE");
    if (name.isEmpty()) return -1;
    const auto found = childRoles().find(name.toStdString());
    if (found == childRoles().end()) return 3;
    return found->second(QString::fromLocal8Bit(qgetenv("TAV_CHILD_ARGUMENTS")).split(u'\n', Qt::SkipEmptyParts));
}

// For a role: tells the parent that it is ready, then waits until the parent closes its input.
inline void readyThenWait() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != EOF) {
    }
}

// A child of this test program playing `role`; started() says whether it came and told it was ready.
class Child {
public:
    Child(const char* role, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAV_CHILD_ROLE"), QString::fromLatin1(role));
        environment.insert(QStringLiteral("TAV_CHILD_ARGUMENTS"), arguments.join(u'\n'));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        m_ready = m_process.waitForStarted(30000) && m_process.waitForReadyRead(30000) &&
                  m_process.readLine().trimmed() == "ready";
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool ready() const { return m_ready; }
    // Lets the child end and waits for it; its exit code.
    int end() {
        if (m_process.state() == QProcess::NotRunning) return m_process.exitCode();
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) m_process.kill();
        m_process.waitForFinished(30000);
        return m_process.exitCode();
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

}  // namespace tav::testing
