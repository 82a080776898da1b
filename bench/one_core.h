#pragma once

// The window measured a second time on one core, as on the school's oldest PCs: the benchmark's own program
// started again with its process pinned to the core this one runs on (as `taskset -c` pins it), told by an
// argument to measure the window alone, its lines printed after ours. Qt sizes its global pool by the cores
// the process may use, and so does the program its workers: on one core, work that took the only thread of
// Qt's pool held every paint that hands spans to it.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace tav::bench {

inline constexpr char kOneCoreArgument[] = "--one-core";

// Whether this is the run that measureOnOneCore started, pinned to one core; the arguments it was given go
// into `given`. Exits when the process is not on one core after all.
inline bool isOneCoreRun(int argc, char** argv, QStringList* given = nullptr) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kOneCoreArgument) != 0) continue;
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) != 1) {
            std::fprintf(stderr, "the run on one core is not on one core\n");
            std::exit(1);
        }
        if (given)
            for (int j = i + 1; j < argc; ++j) *given << QString::fromLocal8Bit(argv[j]);
        return true;
    }
    return false;
}

// What each pause line of the run on one core adds to what it measured.
inline std::string onOneCore(bool pinned) {
    return pinned ? ", on one core" : "";
}

// Runs this program again, pinned to one core, with kOneCoreArgument and `arguments`, and waits for it: its
// lines follow ours. A run that fails says so on a line of its own.
inline bool measureOnOneCore(const QStringList& arguments = {}) {
    std::fflush(stdout);
    std::fflush(stderr);
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    const int core = std::max(0, sched_getcpu());
    run.setChildProcessModifier([core] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        sched_setaffinity(0, sizeof one, &one);
    });
    run.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(kOneCoreArgument)} + arguments);
    const bool done = run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    if (!done) std::printf("The window on one core: did not finish (%s)\n", qPrintable(run.errorString()));
    return done;
}

}  // namespace tav::bench
