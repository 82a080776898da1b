/*
 * Wraps the engine's C interface. The constructor fills engine properties from an EngineProject,
 * creates the engine and then a view controller over it, and the controller takes ownership of the
 * engine. Every accessor and action goes through m_controller and gives null, nullopt or nothing
 * when it is null, so a failed start leaves an object that is inert but usable.
 */
#include "windows/engine_view_controller.h"

#include <vector>

namespace tav::host {

EngineViewController::EngineViewController(int width, int height, const EngineProject& project) {
    // These pointers point into project.entryPointArguments, so they stay valid only while
    // `project` lives, which covers the create call below.
    std::vector<const char*> argv;
    argv.reserve(project.entryPointArguments.size());
    for (const std::string& argument : project.entryPointArguments) argv.push_back(argument.c_str());

    TavEngineProperties properties{};
    properties.assets_path = project.assetsPath.c_str();
    properties.icu_data_path = project.icuDataPath.c_str();
    properties.aot_library_path = project.aotLibraryPath.c_str();
    // An empty entry point is passed as null to select the default; likewise an empty argument
    // list becomes a null argv with argc 0.
    properties.entry_point = project.entryPoint.empty() ? nullptr : project.entryPoint.c_str();
    properties.entry_point_argc = static_cast<int>(argv.size());
    properties.entry_point_argv = argv.empty() ? nullptr : argv.data();

    // The engine copies what it keeps, so the properties may go when this returns.
    TavEngineRef engine = TavEngineCreate(&properties);
    // When the engine cannot be created, m_controller stays null, and so do engine(), view() and
    // viewWindow().
    if (!engine) return;
    // From here the controller owns the engine, even when it cannot be made.
    m_controller = TavViewControllerCreate(width, height, engine);
}

// Only the controller is destroyed, since it owns the engine.
EngineViewController::~EngineViewController() {
    if (m_controller) TavViewControllerDestroy(m_controller);
}

TavEngineRef EngineViewController::engine() const {
    return m_controller ? TavViewControllerGetEngine(m_controller) : nullptr;
}

TavViewRef EngineViewController::view() const {
    return m_controller ? TavViewControllerGetView(m_controller) : nullptr;
}

// Null when there is no view; otherwise the engine's native window handle, cast to HWND.
HWND EngineViewController::viewWindow() const {
    TavViewRef v = view();
    return v ? static_cast<HWND>(TavViewGetNativeWindow(v)) : nullptr;
}

void EngineViewController::forceRedraw() {
    if (m_controller) TavViewControllerForceRedraw(m_controller);
}

void EngineViewController::reloadSystemFonts() {
    if (TavEngineRef e = engine()) TavEngineReloadSystemFonts(e);
}

void EngineViewController::setNextFrameCallback(TavNextFrameCallback callback, void* userData) {
    if (TavEngineRef e = engine()) TavEngineSetNextFrameCallback(e, callback, userData);
}

// nullopt means the engine left the message alone, or there is no engine, so the caller goes on
// with its own handling.
std::optional<LRESULT> EngineViewController::handleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                                      LPARAM lparam) {
    if (!m_controller) return std::nullopt;
    TavLResult result = 0;
    if (!TavViewControllerHandleTopLevelWindowProc(m_controller, window, message, wparam, lparam, &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

}  // namespace tav::host
