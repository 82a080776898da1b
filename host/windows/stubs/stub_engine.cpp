// A stand-in for the user-interface engine: it answers the embedding interface with a plain child window, logs
// every call in order and fails or acts when the test asks (TAV_STUB_FAIL, TAV_STUB_DPI, TAV_STUB_AFTER_FRAME).
#include "engine/engine_embedding.h"
#include "windows/stubs/stub_log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Engine state: the registrars it hands out, which are deleted with it; a single pending
// next-frame callback and its data; and the view window, so that a callback request can report
// where the view sits.
struct TavEngine_ {
    std::vector<TavPluginRegistrar_*> registrars;
    TavNextFrameCallback nextFrame = nullptr;
    void* nextFrameData = nullptr;
    HWND view = nullptr;
};

struct TavView_ {
    HWND window = nullptr;
};

// The view is held by value, so TavViewControllerGetView can return a pointer into the controller.
struct TavViewController_ {
    TavEngine_* engine = nullptr;
    TavView_ view;
};

namespace {

using tav::stub::log;
using tav::stub::setting;

constexpr const wchar_t* kViewClass = L"TAV_STUB_VIEW";
// Posted by TavViewControllerForceRedraw with the engine in lparam; WM_APP and above is the
// application's own message range.
constexpr UINT kFrameMessage = WM_APP + 1;

// Text for the log: a null text logs as (null); the size counts the terminator, so the string
// holds size - 1 bytes, and a failed size gives an empty string.
std::string utf8(const wchar_t* text) {
    if (!text) return "(null)";
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

// EnumThreadWindows callback: it adds each visible window to the int behind `count`, and returning
// TRUE keeps the enumeration going.
BOOL CALLBACK countVisible(HWND window, LPARAM count) {
    if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The thread's top-level windows on screen: none until the host reveals its window.
std::string visibleWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countVisible, reinterpret_cast<LPARAM>(&count));
    return " visible=" + std::to_string(count);
}

// Client size as WxH, without the frame.
std::string sizeOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// Screen rectangle, frame included, as x,y WxH.
std::string rectOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return std::to_string(frame.left) + "," + std::to_string(frame.top) + " " +
           std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top);
}

// Matches whole items by wrapping both sides in commas: "close" matches "resize,close" but not
// "closed".
bool contains(const std::string& list, const char* item) {
    return ("," + list + ",").find(std::string(",") + item + ",") != std::string::npos;
}

// The view draws its frame when the message loop reaches it, then runs the host's next-frame callback once.
LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kFrameMessage) {
        auto* engine = reinterpret_cast<TavEngine_*>(lparam);
        log("frame drawn" + visibleWindows());
        if (engine->nextFrame) {
            // The callback is cleared before it is called, so it runs once, and a callback that
            // sets a new one keeps the new one.
            TavNextFrameCallback callback = engine->nextFrame;
            engine->nextFrame = nullptr;
            callback(engine->nextFrameData);
            HWND root = GetAncestor(window, GA_ROOT);
            log("after next frame callback" + visibleWindows() + " root=" + std::to_string(IsWindowVisible(root)));
        }
        HWND root = GetAncestor(window, GA_ROOT);
        // The actions run in a fixed order whatever order TAV_STUB_AFTER_FRAME lists them in:
        // dpichange, resize, activate, fontchange, then close.
        const std::string actions = setting("TAV_STUB_AFTER_FRAME");
        if (contains(actions, "dpichange")) {
            // As Windows does when the window moves to a 144-dpi monitor: a suggested rectangle, here the whole
            // work area, which the window's smallest size never exceeds.
            RECT suggested{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &suggested, 0);
            log("suggested " + std::to_string(suggested.left) + "," + std::to_string(suggested.top) + " " +
                std::to_string(suggested.right - suggested.left) + "x" + std::to_string(suggested.bottom - suggested.top));
            // 0x02E0 is WM_DPICHANGED; wparam carries 144 for both axes and lparam the suggested
            // rectangle.
            SendMessageW(root, 0x02E0, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
            log("after dpichange " + rectOf(root) + " view=" + sizeOf(window) + " host=" + sizeOf(root));
        }
        if (contains(actions, "resize")) {
            // Shrinks the host to 700x500 outside, keeping its position, so the log shows how the
            // view follows.
            SetWindowPos(root, nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            log("after resize view=" + sizeOf(window) + " host=" + sizeOf(root));
        }
        if (contains(actions, "activate")) {
            // Focus is cleared first, so the log shows whether activation alone gives the view the
            // focus.
            SetFocus(nullptr);
            SendMessageW(root, WM_ACTIVATE, WA_ACTIVE, 0);
            log("after activate view focused=" + std::to_string(GetFocus() == window));
        }
        if (contains(actions, "fontchange")) SendMessageW(root, WM_FONTCHANGE, 0, 0);
        // Posted rather than sent, so the close is handled only after this frame handler returns.
        if (contains(actions, "close")) PostMessageW(root, WM_CLOSE, 0, 0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

extern "C" {

// Logs every property, with an absent entry point as (default); TAV_STUB_FAIL=engine makes it
// return null.
TavEngineRef TavEngineCreate(const TavEngineProperties* properties) {
    log("engine.create assets=" + utf8(properties->assets_path) + " icu=" + utf8(properties->icu_data_path) +
        " aot=" + utf8(properties->aot_library_path) +
        " entry=" + (properties->entry_point ? properties->entry_point : "(default)") +
        " argc=" + std::to_string(properties->entry_point_argc));
    for (int i = 0; i < properties->entry_point_argc; ++i)
        log("engine.arg[" + std::to_string(i) + "]=" + properties->entry_point_argv[i]);
    if (setting("TAV_STUB_FAIL") == "engine") {
        log("engine.create failed");
        return nullptr;
    }
    return new TavEngine_;
}

bool TavEngineDestroy(TavEngineRef engine) {
    log("engine.destroy");
    // Frees every registrar handed out by TavEngineGetPluginRegistrar.
    for (TavPluginRegistrar_* registrar : engine->registrars) delete registrar;
    delete engine;
    return true;
}

TavViewControllerRef TavViewControllerCreate(int width, int height, TavEngineRef engine) {
    log("controller.create " + std::to_string(width) + "x" + std::to_string(height) + visibleWindows());
    auto* controller = new TavViewController_;
    controller->engine = engine;
    // With TAV_STUB_FAIL=view the controller has no window: GetView returns null while GetEngine
    // still returns the engine.
    if (setting("TAV_STUB_FAIL") == "view") {
        log("view.create failed");
        return controller;
    }
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = GetModuleHandleW(nullptr);
    viewClass.lpszClassName = kViewClass;
    RegisterClassW(&viewClass);
    // A child of the message-only parent until the host adopts it.
    controller->view.window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                              HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Kept on the engine so that TavEngineSetNextFrameCallback can find the view later.
    engine->view = controller->view.window;
    return controller;
}

void TavViewControllerDestroy(TavViewControllerRef controller) {
    log("controller.destroy");
    if (controller->view.window) DestroyWindow(controller->view.window);
    // The controller destroys its engine too: the view window first, then the engine, then itself.
    TavEngineDestroy(controller->engine);
    delete controller;
}

TavEngineRef TavViewControllerGetEngine(TavViewControllerRef controller) {
    return controller->engine;
}

TavViewRef TavViewControllerGetView(TavViewControllerRef controller) {
    // Null when the view window was never made.
    return controller->view.window ? &controller->view : nullptr;
}

void TavViewControllerForceRedraw(TavViewControllerRef controller) {
    log("redraw" + visibleWindows());
    // Posted, so the frame is drawn only once the message loop runs.
    PostMessageW(controller->view.window, kFrameMessage, 0, reinterpret_cast<LPARAM>(controller->engine));
}

// Declines every message and logs only font changes and closes, so the host's own handling always
// runs.
bool TavViewControllerHandleTopLevelWindowProc(TavViewControllerRef, TavNativeWindow, TavMessage message, TavWParam,
                                               TavLParam, TavLResult*) {
    if (message == WM_FONTCHANGE) log("toplevel fontchange");
    if (message == WM_CLOSE) log("toplevel close");
    return false;
}

TavNativeWindow TavViewGetNativeWindow(TavViewRef view) {
    log("view.window");
    return view->window;
}

void TavEngineReloadSystemFonts(TavEngineRef) {
    log("fonts.reload");
}

TavPluginRegistrarRef TavEngineGetPluginRegistrar(TavEngineRef engine, const char* pluginName) {
    log(std::string("registrar ") + pluginName);
    auto* registrar = new TavPluginRegistrar_{};
    // The name is copied and truncated to fit the registrar's buffer.
    std::snprintf(registrar->name, sizeof registrar->name, "%s", pluginName);
    engine->registrars.push_back(registrar);
    return registrar;
}

void TavEngineSetNextFrameCallback(TavEngineRef engine, TavNextFrameCallback callback, void* userData) {
    // By now the host has adopted the view: say where it sits.
    HWND root = engine->view ? GetAncestor(engine->view, GA_ROOT) : nullptr;
    // Counted as embedded only when the view's parent is its own root window, that is, when the
    // host adopted it directly.
    const bool embedded = root && root != engine->view && GetParent(engine->view) == root;
    log("next_frame.request embedded=" + std::to_string(embedded) + " view=" + sizeOf(engine->view) +
        " host=" + sizeOf(root) + visibleWindows());
    log("host.rect " + rectOf(root));
    // A later request replaces an earlier one: only one callback is pending at a time.
    engine->nextFrame = callback;
    engine->nextFrameData = userData;
}

unsigned TavGetDpiForMonitor(TavNativeMonitor) {
    const std::string dpi = setting("TAV_STUB_DPI");
    // TAV_STUB_DPI replaces the default of 96; the value is read with std::stoul.
    const unsigned value = dpi.empty() ? 96u : static_cast<unsigned>(std::stoul(dpi));
    log("dpi " + std::to_string(value));
    return value;
}

void TavResyncOutputStreams(void) {
    log("streams.resync");
}

}  // extern "C"
