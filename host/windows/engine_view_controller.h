#pragma once

#include "engine/engine_embedding.h"
#include "rules/engine_project.h"

#include <windows.h>

#include <optional>

namespace tav::host {

// Owns the engine's view controller, and through it the engine and its view, for as long as it lives.
class EngineViewController {
public:
    // Starts an engine over the project with a view of width x height pixels. When the engine or its view
    // cannot be made, engine() or view() is null.
    EngineViewController(int width, int height, const EngineProject& project);
    ~EngineViewController();

    EngineViewController(const EngineViewController&) = delete;
    EngineViewController& operator=(const EngineViewController&) = delete;

    TavEngineRef engine() const;
    TavViewRef view() const;
    HWND viewWindow() const;

    void forceRedraw();
    void reloadSystemFonts();
    void setNextFrameCallback(TavNextFrameCallback callback, void* userData);

    // The engine's answer to a message of the top-level window, when it handled it.
    std::optional<LRESULT> handleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    TavViewControllerRef m_controller = nullptr;
};

}  // namespace tav::host
