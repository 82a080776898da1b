// What the stub engine and the stub plug-ins share: the log every call goes to, in order, and the registrar.
#pragma once

#include <windows.h>

#include <string>

namespace tav::stub {

// Appends one line to the file named by TAV_STUB_LOG (nothing when unset). One write per line, so the lines of
// the engine and of the plug-ins stay in call order.
inline void log(const std::string& line) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"TAV_STUB_LOG", path, MAX_PATH)) return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// A setting of the test, from the environment; "" when unset.
inline std::string setting(const char* name) {
    char value[256];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

}  // namespace tav::stub

// The stub engine's registrar: the plug-ins read the name it was handed out under.
struct TavPluginRegistrar_ {
    char name[64];
};
