// The program the school starts: it prepares the process, opens the main window, which starts the engine and
// the application, and runs the message loop until that window is closed.
#include "rules/engine_project.h"
#include "rules/window_placement.h"
#include "windows/command_line.h"
#include "windows/debug_console.h"
#include "windows/engine_window.h"

#include <windows.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace tav::host;

    // Started from a console, write there; otherwise only a debugging session gets one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) openDebugConsole();

    // Shell dialogs and the printing plug-in need a single-threaded apartment; the result changes nothing here.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = engineProjectIn(L"data");
    project.entryPointArguments = collectArguments();

    int exitCode = 1;
    {
        EngineWindow window(project);
        if (window.openWindow(L"orbanel", kMainWindowOrigin, kMainWindowSize)) {
            window.setQuitWhenClosed(true);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            CoUninitialize();
            exitCode = 0;
        }
        // Leaving the block destroys the window object, and with it the engine's view and the engine.
    }
    // Everything the program wrote is closed and its workers have ended with the engine. The process ends here
    // rather than through its libraries' detach code: libstdc++'s, under mingw-w64's threads, can wait there
    // forever once the window has closed (seen after the first-run wizard and after a restore), which would
    // keep the next start from taking the school's files.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    return exitCode;
}
