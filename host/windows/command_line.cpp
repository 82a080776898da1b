/*
 * Binds the shared UTF-8 conversion to WideCharToMultiByte and feeds it the process command line
 * as the shell splits it.
 */
#include "windows/command_line.h"

#include "rules/arguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <optional>

namespace tav::host {
namespace {

// The reinterpret_casts between wchar_t and char16_t below depend on these sizes being equal.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows texts are UTF-16");

int systemUtf8Conversion(const char16_t* text, int length, char* out, int outSize) {
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, reinterpret_cast<const wchar_t*>(text), length, out,
                               outSize, nullptr, nullptr);
}

}  // namespace

std::string wideToUtf8(const wchar_t* text) {
    return tav::host::wideToUtf8(reinterpret_cast<const char16_t*>(text), systemUtf8Conversion);
}

std::vector<std::string> collectArguments() {
    int count = 0;
    // CommandLineToArgvW returns a single block that holds every string; each one is copied into
    // the vector before LocalFree releases it.
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    std::optional<std::vector<std::u16string>> commandLine;
    // A null split leaves commandLine empty, which applicationArguments turns into no arguments at
    // all.
    if (split) {
        commandLine.emplace();
        for (int i = 0; i < count; ++i) commandLine->emplace_back(reinterpret_cast<const char16_t*>(split[i]));
        LocalFree(split);
    }
    return applicationArguments(commandLine, systemUtf8Conversion);
}

}  // namespace tav::host
