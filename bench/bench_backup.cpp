// Backups of the generated school (2,000 pupils with their marks and payments), on the offscreen platform:
//  - "Sauvegarder maintenant" as BackupService::create does it (online copy, check, digest, archive at
//    deflate level 6, flushed to disk), against its floor: sqlite3_backup of the same file into a scratch
//    file plus a zip of that file at level 6 through libzip, in the same run;
//  - how long the window goes without turning its event loop while the backup tab writes an archive, and
//    while it checks one before a restore: the longest gap between two turns of its event loop (the shared
//    gap meter), against one frame at 60 Hz;
//  - how long "Sauvegarder maintenant" holds the window, from the click to the next turn of its event loop,
//    over the same school made 20,000 pupils in 12 classes (about 1,670 each, the worst case of a class);
//  - the window's lines again with the program on one core (one_core.h).
#include "core/backup/backup_service.h"
#include "data/repositories/school_config_repository.h"
#include "database/app_database.h"
#include "presentation/providers/backup_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/screens/settings/backup_dialogs.h"
#include "presentation/screens/settings/backup_history_card.h"
#include "presentation/screens/settings/backup_tab.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include "event_loop_gaps.h"
#include "generated_school.h"
#include "offscreen.h"
#include "one_core.h"
#include "ratio_reporter.h"
#include "section_school.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zip.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tav;
using tav::bench::EventLoopGaps;

constexpr int kLargePupils = 20000;
constexpr int kLargeClasses = 12;

QTemporaryDir& documents() {
    static QTemporaryDir dir;
    return dir;
}

const BackupService& service() {
    static const BackupService s(documents().path());
    return s;
}

// The Documents folder of the school of 20,000 pupils.
QTemporaryDir& largeDocuments() {
    static QTemporaryDir dir;
    return dir;
}

const BackupService& largeService() {
    static const BackupService s(largeDocuments().path());
    return s;
}

SchoolConfigModel schoolConfig() {
    SchoolConfigModel config = SchoolConfigModel::empty();
    config.name = QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou");
    config.academicYear = QString::fromLatin1(bench::kYear);
    return config;
}

// The generated school as the live database of a Documents folder, with its settings.
void prepareSchool() {
    QFile::remove(service().databaseFile());
    if (!QFile::copy(bench::schoolPath(), service().databaseFile())) {
        std::fprintf(stderr, "school not copied\n");
        std::exit(1);
    }
    AppDatabase db(service().databaseFile());
    SchoolConfigRepository(db).saveConfig(schoolConfig());
    db.close();
}

// The sections' school of 20,000 pupils in 12 classes, in its own Documents folder.
void prepareLargeSchool() {
    QFile::remove(largeService().databaseFile());
    const bench::SectionSchool school(kLargePupils, largeService().databaseFile(), kLargeClasses);
}

QString target(const char* name) {
    return QDir(documents().path()).filePath(QString::fromLatin1(name));
}

// ---- the backup beside its floor

void BM_Backup_Create(benchmark::State& state) {
    const SchoolConfigModel config = schoolConfig();
    for (auto _ : state) {
        benchmark::DoNotOptimize(service().create(config, bench::kPupils, {}, target("ours.tavelune")));
    }
    state.counters["archive_MB"] = double(QFileInfo(target("ours.tavelune")).size()) / (1024 * 1024);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        std::exit(1);
    }
}

// The floor: the online copy into a scratch file, then that file deflated at level 6 into a ZIP.
void floorBackup(const QString& live, const QString& scratch, const QString& archive) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    check(sqlite3_open_v2(live.toUtf8().constData(), &from, SQLITE_OPEN_READWRITE, nullptr), from, "open");
    check(sqlite3_open(scratch.toUtf8().constData(), &to), to, "open scratch");
    check(sqlite3_exec(to, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr), to,
          "pragma");
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    check(sqlite3_backup_step(backup, -1), to, "backup");
    check(sqlite3_backup_finish(backup), to, "finish");
    sqlite3_close(to);
    sqlite3_close(from);

    int error = 0;
    zip_t* zip = zip_open(archive.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_source_t* source = zip_source_file(zip, scratch.toUtf8().constData(), 0, -1);
    const zip_int64_t index = zip_file_add(zip, "letavelune.db", source, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    if (index < 0 || zip_close(zip) != 0) {
        std::fprintf(stderr, "zip not written\n");
        std::exit(1);
    }
    QFile::remove(scratch);
}

void BM_Backup_Floor(benchmark::State& state) {
    for (auto _ : state) floorBackup(service().databaseFile(), target("copie.db"), target("floor.zip"));
    state.counters["archive_MB"] = double(QFileInfo(target("floor.zip")).size()) / (1024 * 1024);
}

BENCHMARK(BM_Backup_Create)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Backup_Floor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);

// ---- the window while the tab works

struct Latency {
    double clickMs = 0;
    double backupMs = 0;
    double checkMs = 0;
};

// The backup tab over the school of `over`'s Documents folder: "Sauvegarder maintenant" (from the click to
// the next turn of the event loop, and the longest pause until the archive is written), then, when asked,
// "Restaurer" on the new archive (the longest pause while it is checked, until the confirmation opens).
Latency measureWindow(const BackupService& over, bool check) {
    auto container = std::make_unique<state::Container>();
    container->overrideWith(databaseProvider, [&over](state::Ref& ref) {
        return keepDatabase(ref, std::make_shared<AppDatabase>(over.databaseFile()));
    });
    container->overrideWithValue(backupServiceProvider, over);
    // What the application has read by the time the tab is opened: the settings. The year's pupils are read
    // by the screens that list them, which need not have been opened.
    const auto ready = [&] { return container->read(schoolConfigProvider).hasValue(); };
    while (!ready()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

    QMainWindow window;
    auto* tab = new BackupTab(*container);
    window.setCentralWidget(tab);
    window.resize(1366, 768);
    window.show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();

    Latency latency;
    QDir(over.defaultFolder()).removeRecursively();
    EventLoopGaps gaps;
    QElapsedTimer clock;
    latency.backupMs = gaps.measure(
        [&] {
            clock.start();
            tab->findChild<QPushButton*>(QStringLiteral("backupNowButton"))->click();
            // Queued behind what the click left for the event loop: it runs at the loop's next turn.
            QMetaObject::invokeMethod(
                tab, [&] { latency.clickMs = double(clock.nsecsElapsed()) / 1e6; }, Qt::QueuedConnection);
        },
        [tab] { return !tab->isBusy(); });
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    if (over.list().size() != 1) {
        std::fprintf(stderr, "no archive written by the tab\n");
        std::exit(1);
    }
    if (!check) return latency;

    // "Restaurer" on the new archive: its check runs until the confirmation is on screen.
    const QList<QPushButton*> restore = tab->historyCard()->restoreButtons();
    if (restore.isEmpty()) {
        std::fprintf(stderr, "no archive listed\n");
        std::exit(1);
    }
    const auto confirmationShown = [tab] {
        if (tab->isBusy()) return false;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<ModalDialog*>(top);
            // Painted on screen: its window has been exposed, which paints it.
            if (dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed())
                return true;
        }
        return false;
    };
    latency.checkMs = gaps.measure([&restore] { restore.front()->click(); }, confirmationShown);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ModalDialog*>(top)) dialog->deleteLater();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    return latency;
}

// The window's lines, those of the run on one core ending with `core`.
void printPauses(const Latency& latency, const Latency& large, const std::string& core) {
    bench::printPause("Longest pause of the window during a backup" + core, latency.backupMs);
    bench::printPause("Longest pause of the window during a restore's check" + core, latency.checkMs);
    bench::printPause(
        "\"Sauvegarder maintenant\" from the click to the next turn of the event loop, 2,000 pupils" + core,
        latency.clickMs);
    bench::printPause(
        "\"Sauvegarder maintenant\" from the click to the next turn of the event loop, 20,000 pupils in 12 "
        "classes" +
            core,
        large.clickMs);
    bench::printPause("Longest pause of the window during a backup, 20,000 pupils in 12 classes" + core,
                      large.backupMs);
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QStringList given;
    const bool oneCore = bench::isOneCoreRun(argc, argv, &given);
    QApplication app(argc, argv);
    AppTheme::apply(app);
    if (oneCore) {
        // The window alone, over the two schools' Documents folders of the run that started this one.
        const BackupService small(given.value(0));
        const BackupService large(given.value(1));
        const Latency latency = measureWindow(small, true);
        printPauses(latency, measureWindow(large, false), bench::onOneCore(true));
        return 0;
    }
    bench::initializeTakingTurns(argc, argv);

    prepareSchool();
    std::printf("School database: %.1f MB\n", double(QFileInfo(service().databaseFile()).size()) / (1024 * 1024));
    tav::bench::RatioReporter reporter({
        {"Backup of the school (2,000 pupils)", "BM_Backup_Create", "BM_Backup_Floor", "(target <= 1.5x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const Latency latency = measureWindow(service(), true);
    prepareLargeSchool();
    const Latency large = measureWindow(largeService(), false);
    printPauses(latency, large, bench::onOneCore(false));
    return bench::measureOnOneCore({documents().path(), largeDocuments().path()}) ? 0 : 1;
}
