// Runs orbanel.exe (beside this program, with the stub engine and plug-ins) as the system would and checks what
// it did from the stubs' call log, its exit code and its resources. One scenario per run: host_check <scenario>.
#include "rules/window_placement.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts the failed checks of the one scenario run; wmain turns the count into the exit code, and
// a failed check never stops the scenario.
int g_failures = 0;

void check(bool condition, const std::string& what) {
    if (!condition) {
        std::printf("FAILED: %s\n", what.c_str());
        ++g_failures;
    }
}

// Both values are quoted in the message, so empty strings and trailing spaces can be seen.
void checkEqual(const std::string& actual, const std::string& expected, const std::string& what) {
    check(actual == expected, what + ": expected \"" + expected + "\", got \"" + actual + "\"");
}

// Returns the folder of this executable without a trailing separator; both a backslash and a slash
// count as separators.
std::wstring folderOfThisProgram() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::wstring hostPath() {
    return folderOfThisProgram() + L"\\orbanel.exe";
}

// The outcome of one host run. finished is false when the host could not start or was killed after
// the timeout, and log holds the stub call log line by line, or nothing if no log was written.
struct Run {
    DWORD exitCode = 0;
    bool finished = false;
    std::vector<std::string> log;
};

// Starts the host with `arguments` appended to its quoted path and the stub settings in its environment, waits
// for it and reads the log back.
Run runHost(const std::wstring& arguments, const std::map<std::string, std::string>& settings) {
    // The log name carries this process's id, so checks running side by side in one folder never
    // share a log. Any earlier file with that name is removed first, so old lines cannot be read
    // back.
    const std::wstring logPath = folderOfThisProgram() + L"\\stub-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    DeleteFileW(logPath.c_str());
    SetEnvironmentVariableW(L"TAV_STUB_LOG", logPath.c_str());
    // Each of the three stub settings is either set from the map or removed by passing null. This
    // way a setting from one run never reaches the next, such as the three DPI runs of the
    // placement scenario, and the host inherits this environment.
    for (const char* name : {"TAV_STUB_FAIL", "TAV_STUB_DPI", "TAV_STUB_AFTER_FRAME"}) {
        const auto found = settings.find(name);
        SetEnvironmentVariableA(name, found == settings.end() ? nullptr : found->second.c_str());
    }

    // The path is quoted so that a folder with spaces stays one argument. The buffer is passed as
    // writable because CreateProcessW may change it.
    std::wstring commandLine = L"\"" + hostPath() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    Run run;
    const std::wstring folder = folderOfThisProgram();
    if (!CreateProcessW(hostPath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        check(false, "orbanel.exe could not be started (error " + std::to_string(GetLastError()) + ")");
        return run;
    }
    // Waits at most 30 seconds. A host still running after that is killed with code 99 and marked
    // unfinished, which fails every exit-code check.
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
        run.finished = true;
        GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
        check(false, "orbanel.exe did not end within 30 s");
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // The log is read whether or not the run ended, then deleted; if the file is absent, the log
    // stays empty.
    std::ifstream file{std::filesystem::path(logPath)};
    for (std::string line; std::getline(file, line);) run.log.push_back(line);
    DeleteFileW(logPath.c_str());
    return run;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "    " + line + "\n";
    return text;
}

// The log's lines start with the expected ones, in order, and there are no others.
void checkLogStartsWith(const Run& run, const std::vector<std::string>& expected) {
    // The line counts must match, and each line must begin with its expected text, since rfind at
    // position 0 tests for a prefix. A trailing space, as in "controller.create ", pins where the
    // call name ends.
    bool same = run.log.size() == expected.size();
    for (std::size_t i = 0; same && i < expected.size(); ++i) same = run.log[i].rfind(expected[i], 0) == 0;
    check(same, "call log:\n" + joined(run.log) + "  expected lines starting with:\n" + joined(expected));
}

// Returns the first log line that has this prefix, or an empty string when none does; searching
// that empty string returns npos.
std::string lineStartingWith(const Run& run, const std::string& start) {
    for (const std::string& line : run.log)
        if (line.rfind(start, 0) == 0) return line;
    return {};
}

const std::vector<std::string> kStartUp = {
    "engine.create assets=data\\engine_assets icu=data\\icudtl.dat aot=data\\app.so entry=(default) argc=0",
};

// With the stub closing the window after the first frame, the whole log from the dpi line to
// engine.destroy must match in order, and the exit code must be 0.
void startsAndClosesInOrder() {
    const Run run = runHost(L"", {{"TAV_STUB_AFTER_FRAME", "close"}});
    check(run.finished && run.exitCode == 0,
          "closing the window ends the process with code 0, got " + std::to_string(run.exitCode));
    checkLogStartsWith(run, {
                                "dpi 96",
                                "engine.create assets=data\\engine_assets icu=data\\icudtl.dat aot=data\\app.so "
                                "entry=(default) argc=0",
                                "controller.create ",
                                "registrar ConnectivityPlugin",
                                "plugin ConnectivityPluginRegisterWithRegistrar registrar=ConnectivityPlugin",
                                "registrar PrintingPlugin",
                                "plugin PrintingPluginRegisterWithRegistrar registrar=PrintingPlugin",
                                "registrar Sqlite3LibraryPlugin",
                                "plugin Sqlite3LibraryPluginRegisterWithRegistrar registrar=Sqlite3LibraryPlugin",
                                "registrar UrlLauncherPlugin",
                                "plugin UrlLauncherPluginRegisterWithRegistrar registrar=UrlLauncherPlugin",
                                "view.window",
                                "next_frame.request embedded=1 ",
                                "host.rect ",
                                "redraw visible=0",
                                "frame drawn visible=0",
                                "after next frame callback visible=1 root=1",
                                "toplevel close",
                                "controller.destroy",
                                "engine.destroy",
                            });
    // Nothing is on screen before the first frame, and the view fills the window's client area.
    check(lineStartingWith(run, "controller.create").find(" visible=0") != std::string::npos,
          "no window before the engine starts");
    // The request line holds view=, host= and visible= in that order, and 6 is the length of "
    // view=" and " host=". The two substrings are therefore the view's value and the host's value,
    // and they are compared only when all three fields are found.
    const std::string request = lineStartingWith(run, "next_frame.request");
    const auto view = request.find(" view="), host = request.find(" host="), visible = request.find(" visible=");
    if (view != std::string::npos && host != std::string::npos && visible != std::string::npos) {
        checkEqual(request.substr(view + 6, host - view - 6), request.substr(host + 6, visible - host - 6),
                   "the view fills the client area");
        checkEqual(request.substr(visible), " visible=0", "still hidden when the first frame is asked for");
    }
}

void passesTheArgumentsAsReceived() {
    // "deux mots" is quoted and keeps its space; the third holds an unpaired surrogate and arrives empty.
    std::wstring arguments = L"premier \"deux mots\" a";
    arguments += wchar_t(0xD800);
    arguments += L"b \xE9t\xE9";
    const Run run = runHost(arguments, {{"TAV_STUB_AFTER_FRAME", "close"}});
    check(run.finished && run.exitCode == 0, "exit code 0, got " + std::to_string(run.exitCode));
    std::vector<std::string> args;
    for (const std::string& line : run.log)
        if (line.rfind("engine.arg[", 0) == 0) args.push_back(line);
    // argc=4 also shows that the quoted pair stays one argument and that the broken one is still
    // counted.
    check(lineStartingWith(run, "engine.create").find(" argc=4") != std::string::npos,
          "four arguments: " + lineStartingWith(run, "engine.create"));
    // The fourth argument is passed as UTF-16 and is expected back as its multibyte UTF-8 bytes.
    const std::vector<std::string> expected = {"engine.arg[0]=premier", "engine.arg[1]=deux mots",
                                               "engine.arg[2]=", "engine.arg[3]=\xC3\xA9t\xC3\xA9"};
    check(args == expected, "arguments:\n" + joined(args) + "  expected:\n" + joined(expected));
}

// When the engine fails to start, the run must end with code 1 after just three log lines, so no
// controller or window is created.
void failsWithoutWindowWhenTheEngineFails() {
    const Run run = runHost(L"", {{"TAV_STUB_FAIL", "engine"}});
    check(run.finished && run.exitCode == 1, "exit code 1 without an engine, got " + std::to_string(run.exitCode));
    checkLogStartsWith(run, {"dpi 96", "engine.create ", "engine.create failed"});
}

void failsWithoutWindowWhenTheViewFails() {
    const Run run = runHost(L"", {{"TAV_STUB_FAIL", "view"}});
    check(run.finished && run.exitCode == 1, "exit code 1 without a view, got " + std::to_string(run.exitCode));
    // No plug-in registered, nothing shown, and the engine released.
    checkLogStartsWith(run, {"dpi 96", "engine.create ", "controller.create ", "view.create failed",
                             "controller.destroy", "engine.destroy"});
    check(lineStartingWith(run, "controller.create").find(" visible=0") != std::string::npos, "no window shown");
}

// Two messages are sent after the first frame. The last five log lines must show toplevel
// fontchange before fonts.reload, followed by the usual close and release.
void forwardsMessagesToTheEngineFirst() {
    const Run run = runHost(L"", {{"TAV_STUB_AFTER_FRAME", "fontchange,close"}});
    check(run.finished && run.exitCode == 0, "exit code 0, got " + std::to_string(run.exitCode));
    // Taking at most as many lines as the log holds keeps the iterator from going before the start
    // of a short log.
    std::vector<std::string> tail(run.log.end() - std::min<std::size_t>(run.log.size(), 5), run.log.end());
    check(tail == std::vector<std::string>{"toplevel fontchange", "fonts.reload", "toplevel close",
                                           "controller.destroy", "engine.destroy"},
          "font change offered to the engine, then fonts reloaded:\n" + joined(tail));
}

// Four messages are sent after the first frame, and each step's log line is found by its prefix
// and checked on its own.
void followsTheSystemsWindowMessages() {
    const Run run = runHost(L"", {{"TAV_STUB_AFTER_FRAME", "dpichange,resize,activate,close"}});
    check(run.finished && run.exitCode == 0, "exit code 0, got " + std::to_string(run.exitCode));
    // Moved to another monitor's DPI: the system's suggested rectangle, the view still filling the window.
    const std::string moved = lineStartingWith(run, "after dpichange");
    const std::string suggestedLine = lineStartingWith(run, "suggested ");
    // 10 skips the "suggested " prefix, which leaves the rectangle text that must directly follow
    // "after dpichange " in the moved line.
    const std::string suggested = suggestedLine.empty() ? std::string() : suggestedLine.substr(10);
    check(!suggested.empty() && moved.rfind("after dpichange " + suggested + " view=", 0) == 0,
          "suggested rectangle " + suggested + " taken: " + moved);
    // Here host= is the last field, so its value runs to the end of the line.
    const auto view = moved.find(" view="), host = moved.find(" host=");
    if (view != std::string::npos && host != std::string::npos)
        checkEqual(moved.substr(view + 6, host - view - 6), moved.substr(host + 6), "the view fills the moved window");
    const std::string resized = lineStartingWith(run, "after resize");
    // Unlike the moved-window check, a missing or malformed resize line is itself reported as a
    // failure.
    const auto rView = resized.find(" view="), rHost = resized.find(" host=");
    if (rView != std::string::npos && rHost != std::string::npos)
        checkEqual(resized.substr(rView + 6, rHost - rView - 6), resized.substr(rHost + 6),
                   "the view fills the resized window");
    else
        check(false, "resized: " + resized);
    checkEqual(lineStartingWith(run, "after activate"), "after activate view focused=1", "activation focuses the view");
}

// Returns the work area of the monitor nearest (10,10), the corner of the 96-dpi window. If
// monitor information cannot be read, it falls back to the primary display's work area.
RECT workArea() {
    RECT area{};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// For each of the three DPIs, the host.rect line must equal what mainWindowRect gives for this
// machine's work area. The expectation therefore follows whatever screen the check runs on, in the
// form "host.rect x,y WxH".
void scalesToTheMonitorAndFits() {
    const RECT area = workArea();
    // RECT stores right and bottom edges, while ScreenRect stores width and height.
    const tav::host::ScreenRect work{area.left, area.top, area.right - area.left, area.bottom - area.top};
    for (const unsigned dpi : {96u, 120u, 144u}) {
        const Run run = runHost(L"", {{"TAV_STUB_AFTER_FRAME", "close"}, {"TAV_STUB_DPI", std::to_string(dpi)}});
        const tav::host::ScreenRect expected =
            tav::host::mainWindowRect(tav::host::kMainWindowOrigin, tav::host::kMainWindowSize, dpi, work);
        checkEqual(lineStartingWith(run, "host.rect"),
                   "host.rect " + std::to_string(expected.x) + "," + std::to_string(expected.y) + " " +
                       std::to_string(expected.width) + "x" + std::to_string(expected.height),
                   "window at " + std::to_string(dpi) + " dpi in a work area of " + std::to_string(work.width) + "x" +
                       std::to_string(work.height));
    }
}

// Reads one string from the version block's string table under the fixed key 040904e4. A missing
// entry or an empty value gives "(missing)", which then fails the comparison.
std::string versionString(const std::vector<char>& block, const std::string& name) {
    void* value = nullptr;
    UINT size = 0;
    const std::string path = "\\StringFileInfo\\040904e4\\" + name;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &size) || size == 0) return "(missing)";
    // VerQueryValueA returns a pointer into the block, and the string is copied up to its
    // terminating NUL.
    return std::string(static_cast<const char*>(value));
}

void carriesItsVersion() {
    const std::wstring path = hostPath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    // A size of 0 means there is no version block or the file cannot be read, and then nothing
    // else can be checked.
    check(size > 0, "orbanel.exe has a version block");
    if (size == 0) return;
    std::vector<char> block(size);
    check(GetFileVersionInfoW(path.c_str(), 0, size, block.data()), "the version block reads back");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) && fixed) {
        // The MS field holds the major and minor versions in its high and low words, and LS holds
        // build and revision. So 0x00010000 and 0x00000001 read as 1.0 and 0.1.
        check(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00000001, "file version 1.0.0.1");
        check(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x00000001,
              "product version 1.0.0.1");
    } else {
        check(false, "fixed version information");
    }
    const std::map<std::string, std::string> expected = {
        {"CompanyName", "Quenrod"},    {"FileDescription", "orbanel"},      {"FileVersion", "1.0.0+1"},
        {"InternalName", "orbanel"},   {"OriginalFilename", "orbanel.exe"}, {"ProductName", "orbanel"},
        {"ProductVersion", "1.0.0+1"},
    };
    for (const auto& [name, value] : expected) checkEqual(versionString(block, name), value, name);
}

#pragma pack(push, 2)
// Lays out one icon group entry as it is stored, packed to 2 bytes so the WORD id follows the
// DWORD size with no padding; a width of 0 stands for 256.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD id;
};
// Header of the icon group, which is followed directly by count entries.
struct IconGroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Loads the executable only as resource data, without running its code, then checks its manifest
// and its icon group.
void carriesManifestAndIcon() {
    HMODULE module =
        LoadLibraryExW(hostPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "orbanel.exe loads as a resource file");
    if (!module) return;

    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    check(manifest != nullptr, "the manifest is present");
    if (manifest) {
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
        // The resource is not NUL-terminated, so its size bounds the string, and the checks search
        // the raw XML for substrings.
        const std::string xml(text, SizeofResource(module, manifest));
        check(xml.find("level=\"asInvoker\"") != std::string::npos, "runs as invoker");
        check(xml.find("uiAccess=\"false\"") != std::string::npos, "no UI access");
        check(xml.find(">PerMonitorV2<") != std::string::npos, "per-monitor DPI awareness, version 2");
        check(xml.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos, "supports Windows 10 and 11");
    }

    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    check(group != nullptr, "icon group 101 is present");
    if (group) {
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const auto* header = reinterpret_cast<const IconGroupHeader*>(data);
        const auto* entries = reinterpret_cast<const IconGroupEntry*>(data + sizeof(IconGroupHeader));
        std::string sizes;
        bool all32 = true;
        // Sizes are listed in stored order, so the group must hold exactly these six, smallest
        // first, each at 32 bits per pixel.
        for (int i = 0; i < header->count; ++i) {
            if (!sizes.empty()) sizes += ',';
            sizes += std::to_string(entries[i].width == 0 ? 256 : entries[i].width);
            all32 = all32 && entries[i].bitsPerPixel == 32;
        }
        checkEqual(sizes, "16,32,48,64,128,256", "icon sizes");
        check(all32, "32-bit icon images");
    }
    FreeLibrary(module);
}

}  // namespace

// Runs exactly one named scenario. A missing, extra or unknown argument prints the usage and
// returns 2. Otherwise the result is 0 when no check failed and 1 when any did.
int wmain(int argc, wchar_t** argv) {
    const std::map<std::wstring, std::function<void()>> scenarios = {
        {L"order", startsAndClosesInOrder},
        {L"arguments", passesTheArgumentsAsReceived},
        {L"engine-fails", failsWithoutWindowWhenTheEngineFails},
        {L"view-fails", failsWithoutWindowWhenTheViewFails},
        {L"messages", forwardsMessagesToTheEngineFirst},
        {L"window-messages", followsTheSystemsWindowMessages},
        {L"placement", scalesToTheMonitorAndFits},
        {L"version", carriesItsVersion},
        {L"resources", carriesManifestAndIcon},
    };
    const auto scenario = argc == 2 ? scenarios.find(argv[1]) : scenarios.end();
    if (scenario == scenarios.end()) {
        std::printf(
            "usage: host_check "
            "order|arguments|engine-fails|view-fails|messages|window-messages|placement|version|resources\n");
        return 2;
    }
    scenario->second();
    std::printf("%s\n", g_failures == 0 ? "passed" : "failed");
    return g_failures == 0 ? 0 : 1;
}
