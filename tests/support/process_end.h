#pragma once

// How a test program ends: on Windows, once its results are written, the process ends at once. There mingw-w64's
// libstdc++ can wait forever in its detach code at process exit (the program itself ends the same way).
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tav::testing {

inline int endProcess(int code) {
#ifdef _WIN32
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
#endif
    return code;
}

}  // namespace tav::testing
