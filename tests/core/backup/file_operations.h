#pragma once

// Watching this test program's own file operations, to cut a process off at an exact moment as a power cut or
// a kill would, or to see what reaches the disk in which order. The program defines rename, renameat2, unlink,
// fsync and fdatasync itself: they stand in for the C library's for every caller in the process (our code, Qt,
// the C++ library, SQLite), tell the watcher, and do the operation.
#include <QByteArray>

#include <functional>

namespace tav::test {

struct FileOperation {
    QByteArray from;  // the file renamed, removed, or brought to the disk (a folder included)
    QByteArray to;    // the new name of a rename, empty otherwise
    bool done = false;
    bool sync = false;
    bool isRename() const { return !to.isEmpty(); }
    bool isRemoval() const { return to.isEmpty() && !sync; }
};

// From now on, `watcher` is told of every rename, removal and sync, just before it (`done` false) and just after
// it (`done` true): killing the process there cuts it off at that moment. Set in a child process, or in a test
// that only looks; an empty watcher stops watching.
void watchFileOperations(std::function<void(const FileOperation&)> watcher);

// Ends this process at once, as kill -9 would: nothing more runs, nothing is tidied.
[[noreturn]] void killSelf();

}  // namespace tav::test
