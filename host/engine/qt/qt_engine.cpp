// The engine's embedding interface over Qt: the engine is a QApplication driven by the host's message loop, the
// application library is loaded by path and its entry point fills a root QMainWindow, and the view is a native
// child window into which that root is parented. Built for Windows with Qt for Windows; elsewhere it builds too,
// with the platform's own window handles, which keeps it compiling and testable here.
#include "engine/engine_embedding.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>

#include <cstdio>
#endif

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TavPluginRegistrar_ {
    std::string name;
    TavEngine_* engine = nullptr;
};

struct TavEngine_ {
    QString assetsPath;
    QString icuDataPath;
    QString aotLibraryPath;
    QByteArray entryPoint;
    QStringList arguments;

    // QApplication keeps references to these for its whole life.
    int argc = 0;
    std::vector<QByteArray> argvBytes;
    std::vector<char*> argv;
    std::unique_ptr<QApplication> application;

    std::unique_ptr<QLibrary> library;
    QPointer<QMainWindow> root;
    QObject lifetime;  // what the engine's pending calls hang on: they go with it
    std::map<std::string, std::unique_ptr<TavPluginRegistrar_>> registrars;
};

struct TavView_ {
    TavNativeWindow window = nullptr;
    QWindow* container = nullptr;  // the view's native window as Qt sees it
    QWindow* host = nullptr;       // the host's window, once it has adopted the view
};

struct TavViewController_ {
    std::unique_ptr<TavEngine_> engine;
    std::unique_ptr<TavView_> view;
};

namespace {

// The application library's entry point, under its plain C name.
constexpr const char* kDefaultEntryPoint = "tav_run_application";
using EntryPoint = void (*)(QMainWindow* window, const QStringList* arguments);

QString programFolder() {
#ifdef Q_OS_WIN
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    return QDir::currentPath();
#endif
}

// The project's paths are relative to the program's folder, with either separator.
QString resolved(const wchar_t* path) {
    if (!path) return {};
    const QString text = QString::fromWCharArray(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(programFolder()).absoluteFilePath(text));
}

#ifdef Q_OS_WIN
// The version block's string of the program, e.g. "CompanyName"; empty when absent.
QString programVersionString(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data())) return {};
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return {};
    return QString::fromWCharArray(value, int(length) - 1);
}
#endif

// The application's preferences live under the company and product names of the program's version block.
void nameTheApplication() {
#ifdef Q_OS_WIN
    const QString company = programVersionString(L"CompanyName");
    const QString product = programVersionString(L"ProductName");
    if (!company.isEmpty()) QCoreApplication::setOrganizationName(company);
    if (!product.isEmpty()) QCoreApplication::setApplicationName(product);
#endif
}

bool startToolkit(TavEngine_& engine) {
    if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // Qt's own plug-ins (the platform integration, image formats, styles) ship in the engine's asset folder.
    QCoreApplication::addLibraryPath(engine.assetsPath + QStringLiteral("/plugins"));
    engine.argvBytes.push_back(QFile::encodeName(programFolder() + QStringLiteral("/orbanel")));
    for (const QString& argument : engine.arguments) engine.argvBytes.push_back(argument.toUtf8());
    for (QByteArray& bytes : engine.argvBytes) engine.argv.push_back(bytes.data());
    engine.argv.push_back(nullptr);
    engine.argc = int(engine.argvBytes.size());
#ifdef Q_OS_WIN
    // Text through DirectWrite: Qt's GDI font engine reads a fallback font's outline metrics unchecked, and a
    // font without them (wine's "System", which the type cards' emoji fall back to) stopped the program.
    // DirectWrite also draws those emoji in colour. A platform given by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
    // Regular expressions without Qt's JIT, before the first one is compiled (Qt reads this once). The JIT keeps
    // a stack per thread in a thread_local whose destructor runs when the thread ends; with mingw-w64's emulated
    // TLS that storage is already freed then, so every worker or share thread that had matched one read freed
    // memory as it ended: a crash, or a quiet heap corruption, once another thread had reused the bytes. Without
    // the JIT no thread ever touches that thread_local. The patterns here are few and short.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    engine.application = std::make_unique<QApplication>(engine.argc, engine.argv.data());
    nameTheApplication();
    return true;
}

// Loads the application library (by its project name, or with this platform's library suffix in its place) and
// finds its entry point.
EntryPoint loadApplication(TavEngine_& engine) {
    const QString name = engine.aotLibraryPath;
    engine.library = std::make_unique<QLibrary>(name);
    if (!engine.library->load()) {
        const QFileInfo info(name);
        engine.library = std::make_unique<QLibrary>(info.absolutePath() + QLatin1Char('/') + info.completeBaseName());
        if (!engine.library->load()) {
            qWarning("engine: cannot load the application library %s", qPrintable(name));
            return nullptr;
        }
    }
    const QByteArray symbol = engine.entryPoint.isEmpty() ? QByteArray(kDefaultEntryPoint) : engine.entryPoint;
    auto entry = reinterpret_cast<EntryPoint>(engine.library->resolve(symbol.constData()));
    if (!entry) qWarning("engine: no entry point %s in %s", symbol.constData(), qPrintable(name));
    return entry;
}

#ifdef Q_OS_WIN
// The application closes its window by closing its root ("Fermer Le Tavelune" after a restore): inside the
// host's window that would only hide the root. The close goes to the host's window instead, which then ends
// the program as its own close button does, the engine torn down in order.
class CloseToHost : public QObject {
public:
    CloseToHost(QWidget& root, HWND view) : QObject(&root), m_view(view) { root.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        if (HWND frame = GetAncestor(m_view, GA_ROOT); frame && frame != m_view) PostMessageW(frame, WM_CLOSE, 0, 0);
        event->ignore();
        return true;
    }

private:
    HWND m_view;
};
#endif

// The view's native window. The host hands it the keyboard (when the window shows, when it is activated); Qt then
// makes this bare window the active one, to which no widget belongs, and typed keys went nowhere until a dialog
// had come and gone. It passes the keyboard on to the application's root inside it.
class ViewWindow : public QWindow {
public:
    explicit ViewWindow(QWidget& root) : m_root(&root) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QWindow::focusInEvent(event);
        if (m_root && m_root->windowHandle()) m_root->windowHandle()->requestActivate();
    }

private:
    QPointer<QWidget> m_root;
};

// The view's native window: a plain child-capable window that the host adopts and sizes; Qt's root lives inside
// it and follows its size.
std::unique_ptr<TavView_> makeView(QMainWindow& root, int width, int height) {
    auto view = std::make_unique<TavView_>();
    view->container = new ViewWindow(root);
    view->container->setFlags(Qt::FramelessWindowHint);
    view->container->resize(width, height);
    view->container->create();
    view->window = reinterpret_cast<TavNativeWindow>(view->container->winId());
    if (!view->window) return nullptr;
#ifdef Q_OS_WIN
    // A child window from the start, so that the host's parenting makes it part of its client area.
    HWND hwnd = reinterpret_cast<HWND>(view->window);
    SetWindowLongPtrW(hwnd, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
#endif
    // Frameless from its first native window: reparented, a framed one would keep its frame's offsets and be drawn
    // that far up and left of the view.
    root.setWindowFlags(Qt::FramelessWindowHint);
    root.winId();
    root.windowHandle()->setParent(view->container);
    root.setGeometry(0, 0, width, height);
    QObject::connect(view->container, &QWindow::widthChanged, &root, [&root](int w) { root.resize(w, root.height()); });
    QObject::connect(view->container, &QWindow::heightChanged, &root, [&root](int h) { root.resize(root.width(), h); });
    view->container->show();
    root.show();
#ifdef Q_OS_WIN
    new CloseToHost(root, hwnd);
#endif
    return view;
}

}  // namespace

extern "C" {

TavEngineRef TavEngineCreate(const TavEngineProperties* properties) {
    if (!properties) return nullptr;
    auto engine = std::make_unique<TavEngine_>();
    engine->assetsPath = resolved(properties->assets_path);
    engine->icuDataPath = resolved(properties->icu_data_path);
    engine->aotLibraryPath = resolved(properties->aot_library_path);
    if (properties->entry_point) engine->entryPoint = properties->entry_point;
    for (int i = 0; i < properties->entry_point_argc; ++i)
        engine->arguments.append(QString::fromUtf8(properties->entry_point_argv[i]));
    return engine.release();
}

bool TavEngineDestroy(TavEngineRef engine) {
    if (!engine) return false;
    delete engine->root.data();
    delete engine;
    return true;
}

TavViewControllerRef TavViewControllerCreate(int width, int height, TavEngineRef engineRef) {
    std::unique_ptr<TavEngine_> engine(engineRef);
    if (!engine || !startToolkit(*engine)) return nullptr;
    const EntryPoint entry = loadApplication(*engine);
    if (!entry) return nullptr;

    auto* controller = new TavViewController_;
    engine->root = new QMainWindow;
    entry(engine->root, &engine->arguments);
    controller->view = makeView(*engine->root, width, height);
    controller->engine = std::move(engine);
    if (!controller->view) {
        TavViewControllerDestroy(controller);
        return nullptr;
    }
    return controller;
}

void TavViewControllerDestroy(TavViewControllerRef controller) {
    if (!controller) return;
    // The root first (it holds the application's state and database), then the view's window, then Qt.
    if (controller->engine) delete controller->engine->root.data();
    if (controller->view) {
        delete controller->view->container;
        delete controller->view->host;  // a foreign window: deleting it leaves the host's window alone
    }
    controller->view.reset();
    if (controller->engine) TavEngineDestroy(controller->engine.release());
    delete controller;
}

TavEngineRef TavViewControllerGetEngine(TavViewControllerRef controller) {
    return controller ? controller->engine.get() : nullptr;
}

TavViewRef TavViewControllerGetView(TavViewControllerRef controller) {
    return controller ? controller->view.get() : nullptr;
}

void TavViewControllerForceRedraw(TavViewControllerRef controller) {
    if (controller && controller->engine && controller->engine->root) controller->engine->root->update();
}

bool TavViewControllerHandleTopLevelWindowProc(TavViewControllerRef controller, TavNativeWindow window, TavMessage,
                                               TavWParam, TavLParam, TavLResult*) {
#ifdef Q_OS_WIN
    // Once the host has made the view its child, tell Qt, so that it places and focuses the view as a child.
    TavView_* view = controller ? controller->view.get() : nullptr;
    if (view && !view->host && window &&
        GetParent(reinterpret_cast<HWND>(view->window)) == reinterpret_cast<HWND>(window)) {
        view->host = QWindow::fromWinId(reinterpret_cast<WId>(window));
        view->container->setParent(view->host);
    }
#else
    Q_UNUSED(controller);
    Q_UNUSED(window);
#endif
    // Qt handles the messages of its own windows; the host's frame needs nothing more from it.
    return false;
}

TavNativeWindow TavViewGetNativeWindow(TavViewRef view) {
    return view ? view->window : nullptr;
}

void TavEngineReloadSystemFonts(TavEngineRef engine) {
    if (!engine || !QCoreApplication::instance()) return;
    // Widgets lay their text out again with the fonts the system now has.
    QEvent change(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    if (engine->root) engine->root->update();
}

TavPluginRegistrarRef TavEngineGetPluginRegistrar(TavEngineRef engine, const char* pluginName) {
    if (!engine || !pluginName) return nullptr;
    auto& registrar = engine->registrars[pluginName];
    if (!registrar) registrar = std::make_unique<TavPluginRegistrar_>(TavPluginRegistrar_{pluginName, engine});
    return registrar.get();
}

void TavEngineSetNextFrameCallback(TavEngineRef engine, TavNextFrameCallback callback, void* userData) {
    if (!engine || !callback) return;
    // The next frame is ready once the root's pending layout and polish are done; the window it is shown in is
    // still hidden, so Qt paints it the moment the host reveals it.
    QTimer::singleShot(0, &engine->lifetime, [engine, callback, userData] {
        if (engine->root) {
            engine->root->ensurePolished();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        callback(userData);
    });
}

unsigned TavGetDpiForMonitor(TavNativeMonitor monitor) {
#ifdef Q_OS_WIN
    // Windows 8.1 and later answer per monitor; before, the system-wide value.
    using Function = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 96, y = 96;
        const bool answered = function && SUCCEEDED(function(static_cast<HMONITOR>(monitor), 0, &x, &y));
        FreeLibrary(shcore);
        if (answered) return x;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : 96u;
#else
    Q_UNUSED(monitor);
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? unsigned(screen->logicalDotsPerInch()) : 96u;
#endif
}

void TavResyncOutputStreams(void) {
#ifdef Q_OS_WIN
    // This library may have its own C runtime: point its standard streams at the console the host opened.
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
#endif
    std::ios::sync_with_stdio();
}

}  // extern "C"
