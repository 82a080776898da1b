// Start-up as a user sees it: the time from launching the program to its window mapped on the display and
// painted, for the application as it ships (orbanel with its layers inside `app`, built apart for this; over a
// school of 2,000 pupils, it opens on the sign-in page)
// beside its floor, a program that shows an empty main window with the same toolkit, locale, theme and
// placement (bench_startup_window). Both run on an X server of their own that the benchmark starts (Xvfb),
// launched in turns; the benchmark watches the display from outside: the first top-level window of the
// program mapped, then its pixels no longer the black of the bare screen. Without Xvfb it says so and
// measures nothing.
#include "section_school.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef TAV_BENCH_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace {

const char* const kLine = "Start-up to the sign-in page painted, 2,000 pupils, from launch (Xvfb)";
constexpr int kRounds = 21;

[[noreturn]] void notMeasured(const QString& why) {
    std::printf("%s: skipped, %s\n", kLine, qPrintable(why));
    std::exit(0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// An X server of our own, on the first free display (Xvfb picks it and tells its number).
class VirtualDisplay {
public:
    VirtualDisplay() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) notMeasured(QStringLiteral("Xvfb is not installed (scripts/bootstrap.sh installs it)"));
        // -br: a black screen, so that a window not painted yet shows black.
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                 QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp"), QStringLiteral("-br"), QStringLiteral("-noreset")});
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < 15000) {
            if (m_server.state() == QProcess::NotRunning) break;
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
        }
        if (!number.contains('\n')) notMeasured(QStringLiteral("Xvfb could not be started"));
        m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay() {
        // The server is ours: it goes with the benchmark.
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) m_server.kill();
        m_server.waitForFinished(3000);
    }
    const QString& name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

#ifdef TAV_BENCH_HAS_XCB

// The display seen from outside: top-level windows being mapped, and their pixels.
class Watcher {
public:
    explicit Watcher(const QString& display) {
        m_c = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_c)) notMeasured(QStringLiteral("the virtual display cannot be reached"));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }
    ~Watcher() { xcb_disconnect(m_c); }

    void forgetEvents() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) std::free(e);
    }

    // A main window newly mapped (at least 800 pixels wide), or 0 when none yet.
    xcb_window_t mappedWindow() {
        xcb_window_t found = 0;
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!found && width(map->window) >= 800) found = map->window;
            }
            std::free(e);
        }
        return found;
    }

    // Painted: the window's pixels on five lines across it are no longer the screen's black.
    bool painted(xcb_window_t window) {
        const int w = width(window);
        const int h = height(window);
        if (w <= 0 || h <= 0) return false;
        qint64 lit = 0;
        qint64 all = 0;
        for (int k = 1; k <= 5; ++k) {
            const xcb_get_image_cookie_t cookie =
                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, int16_t(h * k / 6), uint16_t(w), 1, ~0u);
            xcb_get_image_reply_t* reply = xcb_get_image_reply(m_c, cookie, nullptr);
            if (!reply) return false;
            const uint8_t* data = xcb_get_image_data(reply);
            const int length = xcb_get_image_data_length(reply);
            for (int i = 0; i + 3 < length; i += 4) {
                ++all;
                if (data[i] || data[i + 1] || data[i + 2]) ++lit;
            }
            std::free(reply);
        }
        return all > 0 && lit * 10 >= all * 9;
    }

private:
    int width(xcb_window_t window) { return geometry(window).first; }
    int height(xcb_window_t window) { return geometry(window).second; }
    std::pair<int, int> geometry(xcb_window_t window) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        if (!g) return {0, 0};
        const std::pair<int, int> size(g->width, g->height);
        std::free(g);
        return size;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
};

// Launches the program and gives the time until its window was mapped and painted, in milliseconds.
double launch(Watcher& watcher, const QString& program, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProgram(program);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    watcher.forgetEvents();
    QElapsedTimer clock;
    clock.start();
    child.start();
    xcb_window_t window = 0;
    bool done = false;
    while (clock.elapsed() < 30000) {
        if (!window) window = watcher.mappedWindow();
        if (window && watcher.painted(window)) {
            done = true;
            break;
        }
        QThread::usleep(500);
    }
    const double taken = double(clock.nsecsElapsed()) / 1e6;
    // Ours: ended once seen.
    child.kill();
    child.waitForFinished(5000);
    if (!done) notMeasured(program + QStringLiteral(" showed no painted window within 30 s"));
    return taken;
}

#endif

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
#ifndef TAV_BENCH_HAS_XCB
    notMeasured(QStringLiteral("built without the X client library (libxcb1-dev)"));
#else
    const QString orbanel = QStringLiteral(TAV_ORBANEL);
    const QString emptyWindow = QStringLiteral(TAV_EMPTY_WINDOW);

    // The application finds its school where it always does: Documents/letavelune.db of a home of its own.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    const tav::bench::SectionSchool school(2000, QDir(home.path()).filePath(QStringLiteral("Documents/letavelune.db")));

    VirtualDisplay display;
    Watcher watcher(display.name());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));

    // A first launch of each: the files in the cache.
    launch(watcher, orbanel, environment);
    launch(watcher, emptyWindow, environment);
    std::vector<double> application;
    std::vector<double> floor;
    for (int round = 0; round < kRounds; ++round) {
        application.push_back(launch(watcher, orbanel, environment));
        floor.push_back(launch(watcher, emptyWindow, environment));
    }
    const double measured = median(application);
    const double bare = median(floor);
    std::printf("%s: %.1f ms, floor %.1f ms, ratio %.2fx (target <= 1.5x)\n", kLine, measured, bare, measured / bare);
    return 0;
#endif
}
