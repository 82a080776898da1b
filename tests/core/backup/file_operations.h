#pragma once

// Watching this test program's own file operations, to cut a process off at an exact moment as a power cut or
// a kill would. The program defines rename, renameat2 and unlink itself: they stand in for the C library's for
// every caller in the process (our code, Qt, the C++ library), tell the watcher, and do the operation.
#include <QByteArray>

#include <functional>

namespace tav::test {

struct FileOperation {
    QByteArray from;  // the file renamed or removed
    QByteArray to;    // the new name of a rename, empty for a removal
    bool done = false;
    bool isRename() const { return !to.isEmpty(); }
};

// From now on, `watcher` is told of every rename and removal, just before it (`done` false) and just after it
// (`done` true): killing the process there cuts it off at that moment. Set in a child process only; an empty
// watcher stops watching.
void watchFileOperations(std::function<void(const FileOperation&)> watcher);

// Ends this process at once, as kill -9 would: nothing more runs, nothing is tidied.
[[noreturn]] void killSelf();

}  // namespace tav::test
