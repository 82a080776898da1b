/*
 * Runs a top-level window whose class is registered on first open and unregistered once the last
 * window object tears down, tracked through two statics shared by all instances. openWindow sizes
 * the window for the DPI and work area of the monitor nearest its origin and passes the object to
 * CreateWindowExW. routeMessage binds the handle to the object on WM_NCCREATE and forwards later
 * messages to the virtual handleWindowMessage. That handler keeps the embedded child filling the
 * client area, sets the minimum size, follows DPI and colorization changes and tears down when the
 * window is destroyed.
 */
#include "windows/win32_window.h"

#include "engine/engine_embedding.h"
#include "rules/title_bar_theme.h"
#include "windows/resource_ids.h"

#include <dwmapi.h>

#include <algorithm>
#include <optional>

namespace tav::host {
namespace {

constexpr const wchar_t* kWindowClass = L"TAVELUNE_HOST_WINDOW";

// Not in every SDK's headers.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr UINT kDpiChangedMessage = 0x02E0;
constexpr UINT kColorizationChangedMessage = 0x0320;

// Windows 10 1607 and later scale the title bar and borders with the monitor when asked to; older systems
// lack the function and the window works without it.
void enableNonClientDpiScaling(HWND window) {
    // user32 is already loaded in a process that creates windows, so it is only looked up; finding
    // the function by name lets older systems run without it.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return;
    using Function = BOOL(WINAPI*)(HWND);
    auto function =
        reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (function) function(window);
}

// Reads the user's app theme setting under HKEY_CURRENT_USER; nullopt when the value is missing or
// is not a DWORD, and darkTitleBar decides what that means.
std::optional<std::uint32_t> appsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Converts a RECT into origin and size: a second monitor's work area from (1920,0) to (3840,1040)
// gives {1920, 0, 1920, 1040}.
ScreenRect workAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        // No monitor to ask: the primary screen's work area.
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    }
    const RECT& r = info.rcWork;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

// The constructor raises the count and the destructor lowers it, and tearDown unregisters the
// class only at zero, so one object's tearDown never removes a class that another live object
// uses.
int Win32Window::s_liveWindows = 0;
bool Win32Window::s_classRegistered = false;

Win32Window::Win32Window() {
    ++s_liveWindows;
}

// The count drops before tearDown, so for the last object the class is unregistered in this same
// call.
Win32Window::~Win32Window() {
    --s_liveWindows;
    tearDown();
}

void Win32Window::registerWindowClass() {
    if (s_classRegistered) return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = routeMessage;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(TAV_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    s_classRegistered = true;
}

bool Win32Window::openWindow(const std::wstring& title, ScreenPoint origin, ScreenSize size) {
    tearDown();
    registerWindowClass();

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const unsigned dpi = TavGetDpiForMonitor(monitor);
    const ScreenRect rect = mainWindowRect(origin, size, dpi, workAreaOf(monitor));

    // Passing this as the creation parameter lets routeMessage bind the object on WM_NCCREATE,
    // which sets m_window before CreateWindowExW returns; without WS_VISIBLE the window stays
    // hidden until reveal.
    HWND window = CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, rect.x, rect.y, rect.width,
                                  rect.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) return false;
    applyTitleBarTheme(window);
    return afterCreate();
}

// Called from openWindow, the destructor and WM_DESTROY, so onTearDown can run more than once for
// one window, for instance again in the nested call that DestroyWindow causes through WM_DESTROY.
void Win32Window::tearDown() {
    onTearDown();
    if (m_window) {
        // Forget the handle first: the destroy message comes back here.
        HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
    }
    if (s_liveWindows == 0 && s_classRegistered) {
        UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
        s_classRegistered = false;
    }
}

RECT Win32Window::contentRect() const {
    RECT rect{};
    GetClientRect(m_window, &rect);
    return rect;
}

void Win32Window::embedContent(HWND content) {
    m_content = content;
    SetParent(content, m_window);
    const RECT frame = contentRect();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(m_content);
}

bool Win32Window::reveal() {
    const bool wasVisible = ShowWindow(m_window, SW_SHOWNORMAL) != 0;
    // Started from the Start menu or a shortcut, the program may take the foreground (Windows lets the process
    // the user just started do so): the keyboard comes with it, and the first field has it at once.
    SetForegroundWindow(m_window);
    if (m_content) SetFocus(m_content);
    return wasVisible;
}

void Win32Window::applyTitleBarTheme(HWND window) {
    const std::optional<bool> dark = darkTitleBar(appsUseLightTheme());
    if (!dark) return;
    const BOOL value = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof value);
}

LRESULT CALLBACK Win32Window::routeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Until WM_NCCREATE the user data is still zero, so earlier messages such as the first
    // WM_GETMINMAXINFO go to DefWindowProcW below; WM_NCCREATE carries the object given to
    // CreateWindowExW and binds it to the handle.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->handleWindowMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // Clearing m_window first keeps tearDown from calling DestroyWindow on a window already
        // being destroyed; only a window with setQuitWhenClosed ends the message loop.
        case WM_DESTROY:
            m_window = nullptr;
            tearDown();
            if (m_quitWhenClosed) PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            if (m_content) {
                const RECT frame = contentRect();
                MoveWindow(m_content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
            }
            return 0;
        case WM_GETMINMAXINFO: {
            // The smallest inside the application is laid out for, at the monitor's scale, within its work area.
            HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
            const unsigned dpi = TavGetDpiForMonitor(monitor);
            // A minimum inside width of 800 at 144 dpi becomes MulDiv(800, 144, 96) = 1200 pixels;
            // AdjustWindowRectEx then adds borders and title bar for the current styles, and the
            // work area caps the result so the minimum never exceeds the screen.
            RECT frame{0, 0, MulDiv(kMainWindowMinimumSize.width, int(dpi), 96),
                       MulDiv(kMainWindowMinimumSize.height, int(dpi), 96)};
            AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                               DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
            const ScreenRect area = workAreaOf(monitor);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            limits->ptMinTrackSize.x = std::min<LONG>(frame.right - frame.left, area.width);
            limits->ptMinTrackSize.y = std::min<LONG>(frame.bottom - frame.top, area.height);
            return 0;
        }
        case WM_ACTIVATE:
            if (m_content) SetFocus(m_content);
            return 0;
        case kDpiChangedMessage: {
            // The suggested rectangle is already sized for the new DPI, so it is applied as given.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case kColorizationChangedMessage:
            applyTitleBarTheme(window);
            return 0;
    }
    return DefWindowProcW(m_window, message, wparam, lparam);
}

}  // namespace tav::host
