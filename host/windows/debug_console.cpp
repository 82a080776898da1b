/*
 * Opens a console and reopens stdout and stderr on it, then resynchronises the C++ streams and the
 * engine's own.
 */
#include "windows/debug_console.h"

#include "engine/engine_embedding.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

namespace tav::host {

void openDebugConsole() {
    // Nothing is redirected when the console cannot be allocated, as when the process already has
    // one.
    if (!AllocConsole()) return;
    if (!freopen("CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    if (!freopen("CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    TavResyncOutputStreams();
}

}  // namespace tav::host
