/*
 * Ties the engine's lifetime to the main window. afterCreate runs once the base window exists: it
 * starts the engine at the content size, registers the plug-ins, embeds the view and asks for a
 * frame whose callback reveals the window. Each message goes to the engine first and falls through
 * to Win32Window when the engine declines it. Teardown releases the controller.
 */
#include "windows/engine_window.h"

#include "engine/native_plugin_registration.h"
#include "rules/native_plugins.h"

namespace tav::host {

EngineWindow::EngineWindow(EngineProject project) : m_project(std::move(project)) {}

EngineWindow::~EngineWindow() {
    m_controller.reset();
}

bool EngineWindow::afterCreate() {
    if (!Win32Window::afterCreate()) return false;
    const RECT frame = contentRect();
    m_controller =
        std::make_unique<EngineViewController>(frame.right - frame.left, frame.bottom - frame.top, m_project);
    // A missing engine or view fails creation; the controller object is kept until teardown.
    if (!m_controller->engine() || !m_controller->view()) return false;

    // The plug-ins are registered before the view is embedded and before the first frame is asked
    // for.
    registerNativePlugins(m_controller->engine());
    embedContent(m_controller->viewWindow());
    // Hidden until the engine has something to show, so that no empty frame flashes first.
    m_controller->setNextFrameCallback([](void* self) { static_cast<EngineWindow*>(self)->reveal(); }, this);
    m_controller->forceRedraw();
    return true;
}

void EngineWindow::onTearDown() {
    m_controller.reset();
}

LRESULT EngineWindow::handleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (m_controller) {
        if (const auto result = m_controller->handleTopLevelWindowProc(window, message, wparam, lparam)) return *result;
    }
    // A font change reaches here only when the engine declined it; the fonts are reloaded before
    // the default handling.
    if (message == WM_FONTCHANGE && m_controller) m_controller->reloadSystemFonts();
    return Win32Window::handleWindowMessage(window, message, wparam, lparam);
}

void registerNativePlugins(TavEngineRef engine) {
    registerNativePlugins([engine](NativePlugin plugin) {
        // The registrar is looked up under registrationName, so that table and this switch must
        // cover the same plug-ins.
        TavPluginRegistrarRef registrar = TavEngineGetPluginRegistrar(engine, registrationName(plugin));
        switch (plugin) {
            case NativePlugin::Connectivity:
                ConnectivityPluginRegisterWithRegistrar(registrar);
                break;
            case NativePlugin::Printing:
                PrintingPluginRegisterWithRegistrar(registrar);
                break;
            case NativePlugin::SqliteLibrary:
                Sqlite3LibraryPluginRegisterWithRegistrar(registrar);
                break;
            case NativePlugin::UrlLauncher:
                UrlLauncherPluginRegisterWithRegistrar(registrar);
                break;
        }
    });
}

}  // namespace tav::host
