#pragma once

#include "rules/engine_project.h"
#include "windows/engine_view_controller.h"
#include "windows/win32_window.h"

#include <memory>

namespace tav::host {

// The main window: starts the engine over the project, registers the native plug-ins, holds the engine's view
// and shows itself once the engine has drawn its first frame.
class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

protected:
    LRESULT handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool afterCreate() override;
    void onTearDown() override;

private:
    EngineProject m_project;
    std::unique_ptr<EngineViewController> m_controller;
};

// Hands each native plug-in its registrar from the engine, in the fixed order.
void registerNativePlugins(TavEngineRef engine);

}  // namespace tav::host
