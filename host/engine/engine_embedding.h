/* The embedding interface of the user-interface engine: what the host needs to start the engine over a project,
 * host its view in a native window, forward the window's messages, register the native plug-ins and learn a
 * monitor's DPI. Plain C, so that the engine, the host and the plug-ins may come from different compilers. */
#ifndef TAV_ENGINE_EMBEDDING_H
#define TAV_ENGINE_EMBEDDING_H

#include <stdbool.h>
#include <stdint.h>
#include <wchar.h>

#ifdef _WIN32
#ifdef TAV_ENGINE_BUILDING
#define TAV_ENGINE_API __declspec(dllexport)
#else
#define TAV_ENGINE_API __declspec(dllimport)
#endif
#else
#define TAV_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Native handles and message values, with the sizes of the Windows types they carry (HWND, HMONITOR, UINT,
 * WPARAM, LPARAM, LRESULT). */
typedef void* TavNativeWindow;
typedef void* TavNativeMonitor;
typedef uint32_t TavMessage;
typedef uintptr_t TavWParam;
typedef intptr_t TavLParam;
typedef intptr_t TavLResult;

typedef struct TavEngine_* TavEngineRef;
typedef struct TavViewController_* TavViewControllerRef;
typedef struct TavView_* TavViewRef;
typedef struct TavPluginRegistrar_* TavPluginRegistrarRef;

/* What the engine runs. Paths are relative to the program's folder unless absolute; the engine copies
 * everything it keeps. */
typedef struct {
    const wchar_t* assets_path;
    const wchar_t* icu_data_path;
    const wchar_t* aot_library_path;
    const char* entry_point; /* NULL or empty: the application library's default entry point */
    int entry_point_argc;
    const char** entry_point_argv; /* UTF-8 */
} TavEngineProperties;

/* A new engine for the project, not running yet; NULL when it cannot be made. */
TAV_ENGINE_API TavEngineRef TavEngineCreate(const TavEngineProperties* properties);

/* Destroys an engine that no view controller owns. */
TAV_ENGINE_API bool TavEngineDestroy(TavEngineRef engine);

/* A view controller owning `engine` (whatever happens) that runs it and makes its view of width x height
 * pixels; NULL when the engine cannot run or the view cannot be made. */
TAV_ENGINE_API TavViewControllerRef TavViewControllerCreate(int width, int height, TavEngineRef engine);

/* Releases the controller, its view and its engine. */
TAV_ENGINE_API void TavViewControllerDestroy(TavViewControllerRef controller);

TAV_ENGINE_API TavEngineRef TavViewControllerGetEngine(TavViewControllerRef controller);
TAV_ENGINE_API TavViewRef TavViewControllerGetView(TavViewControllerRef controller);

/* Asks the view to draw a new frame even when nothing changed. */
TAV_ENGINE_API void TavViewControllerForceRedraw(TavViewControllerRef controller);

/* Offers a message of the top-level window that holds the view. Returns true when the engine handled it, with
 * the message's result in *result. */
TAV_ENGINE_API bool TavViewControllerHandleTopLevelWindowProc(TavViewControllerRef controller, TavNativeWindow window,
                                                              TavMessage message, TavWParam wparam, TavLParam lparam,
                                                              TavLResult* result);

/* The native window of the view, for the host to parent and size. */
TAV_ENGINE_API TavNativeWindow TavViewGetNativeWindow(TavViewRef view);

/* Makes the engine read the system's fonts again (they changed). */
TAV_ENGINE_API void TavEngineReloadSystemFonts(TavEngineRef engine);

/* The registrar through which the plug-in named `plugin_name` attaches to the engine. */
TAV_ENGINE_API TavPluginRegistrarRef TavEngineGetPluginRegistrar(TavEngineRef engine, const char* plugin_name);

/* Calls `callback` once, on the host's thread, after the engine's next frame. */
typedef void (*TavNextFrameCallback)(void* user_data);
TAV_ENGINE_API void TavEngineSetNextFrameCallback(TavEngineRef engine, TavNextFrameCallback callback, void* user_data);

/* The DPI of a monitor, as the engine scales for it. */
TAV_ENGINE_API unsigned TavGetDpiForMonitor(TavNativeMonitor monitor);

/* Makes the engine's standard output and error follow the process's, after the host opened a console. */
TAV_ENGINE_API void TavResyncOutputStreams(void);

#ifdef __cplusplus
}
#endif

#endif
