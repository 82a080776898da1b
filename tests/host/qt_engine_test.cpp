#include "engine/engine_embedding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// The engine over Qt, here with this platform's windows: it loads the real application library by path, runs its
// entry point into a root window, hands out registrars and calls back after its next frame.
TEST(QtEngine, RunsTheApplicationLibraryInAView) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());  // the application's database goes to $HOME/Documents

    const std::wstring library = QStringLiteral(TAV_APP_LIBRARY).toStdWString();
    const char* argv[] = {"premier", "deux mots"};
    TavEngineProperties properties{};
    properties.assets_path = L"data\\engine_assets";
    properties.icu_data_path = L"data\\icudtl.dat";
    properties.aot_library_path = library.c_str();
    properties.entry_point_argc = 2;
    properties.entry_point_argv = argv;

    TavEngineRef engine = TavEngineCreate(&properties);
    ASSERT_NE(engine, nullptr);
    TavViewControllerRef controller = TavViewControllerCreate(800, 600, engine);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(TavViewControllerGetEngine(controller), engine);
    TavViewRef view = TavViewControllerGetView(controller);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(TavViewGetNativeWindow(view), nullptr);

    // One registrar per plug-in name, the same one when asked again.
    TavPluginRegistrarRef connectivity = TavEngineGetPluginRegistrar(engine, "ConnectivityPlugin");
    EXPECT_NE(connectivity, nullptr);
    EXPECT_NE(TavEngineGetPluginRegistrar(engine, "PrintingPlugin"), connectivity);
    EXPECT_EQ(TavEngineGetPluginRegistrar(engine, "ConnectivityPlugin"), connectivity);

    int frames = 0;
    TavEngineSetNextFrameCallback(
        engine, [](void* count) { ++*static_cast<int*>(count); }, &frames);
    TavViewControllerForceRedraw(controller);
    EXPECT_EQ(frames, 0) << "called back from the event loop, not at once";
    QElapsedTimer waited;
    waited.start();
    while (frames == 0 && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(frames, 1);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(frames, 1) << "once";

    TavLResult result = 0;
    EXPECT_FALSE(TavViewControllerHandleTopLevelWindowProc(controller, nullptr, 0x001D, 0, 0, &result));
    TavEngineReloadSystemFonts(engine);
    TavViewControllerDestroy(controller);
}

TEST(QtEngine, FailsWithoutTheApplicationLibrary) {
    TavEngineProperties properties{};
    properties.aot_library_path = L"data\\absent.so";
    TavEngineRef engine = TavEngineCreate(&properties);
    ASSERT_NE(engine, nullptr);
    // The controller owns the engine even when it cannot run it.
    EXPECT_EQ(TavViewControllerCreate(800, 600, engine), nullptr);
}

}  // namespace
