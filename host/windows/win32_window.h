#pragma once

#include "rules/window_placement.h"

#include <windows.h>

#include <string>

namespace tav::host {

// A top-level window that scales itself to its monitor's DPI, follows the user's light or dark title-bar
// setting and holds one child window that fills its client area. Hidden until reveal().
class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the hidden window at `origin` with `size`, both in 96-dpi units, scaled to the DPI of the monitor
    // nearest to the origin and kept inside that monitor's work area. True when the window exists and
    // afterCreate() kept it.
    bool openWindow(const std::wstring& title, ScreenPoint origin, ScreenSize size);

    // Forgets the native window (destroying it if it still exists); the last window object unregisters the class.
    void tearDown();

    RECT contentRect() const;
    void embedContent(HWND content);
    void setQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

    // Shows the window in its normal state; whether it was visible before.
    bool reveal();

    HWND handle() const { return m_window; }

    static void applyTitleBarTheme(HWND window);

protected:
    virtual LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Runs once the native window exists; false discards it.
    virtual bool afterCreate() { return true; }
    virtual void onTearDown() {}

private:
    static LRESULT CALLBACK routeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static void registerWindowClass();

    HWND m_window = nullptr;
    HWND m_content = nullptr;
    bool m_quitWhenClosed = false;

    static int s_liveWindows;
    static bool s_classRegistered;
};

}  // namespace tav::host
