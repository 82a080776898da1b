// The interface's latency while the pupils screen exports a school of 2,000 pupils to a workbook and while
// the import dialog reads a 2,000-line workbook and writes its pupils: the longest gap between two turns
// of the event loop, which the shared gap meter measures, from the click to the end (the export saved, the
// import's summary shown); then the same with the program on one core (one_core.h). Offscreen, no display needed.
#include "data/models/user_model.h"
#include "data/repositories/school_config_repository.h"
#include "database/app_database.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/screens/students/import_dialog.h"
#include "presentation/screens/students/students_screen.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/buttons/busy_button.h"

#include "event_loop_gaps.h"
#include "import_workbook.h"
#include "offscreen.h"
#include "one_core.h"
#include "school_container.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tav;

const QString kYear = QStringLiteral("2025-2026");
constexpr int kPupils = 2000;
constexpr int kClasses = 40;
const QSize kScreenSize(1366 - 240, 768 - 54);  // the shell's room at 1366 x 768

// 2,000 pupils in 40 classes ("Classe 1" to "Classe 40", the workbook's), one guardian for two or three
// pupils, by plain SQL in one transaction.
void generate(const QString& path) {
    {
        AppDatabase schema(path);
        schema.ensureOpen();
    }
    sqlite3* db = nullptr;
    const QString sql = QStringLiteral(R"(
        BEGIN;
        CREATE TEMP TABLE n (i INTEGER PRIMARY KEY);
        WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i + 1 < {pupils}) INSERT INTO n SELECT i FROM c;
        INSERT INTO classes_table (id, name, level, cycle, academic_year, registration_fee, monthly_fee, created_at, updated_at)
            SELECT printf('cls_%02d', i), printf('Classe %d', i + 1), 'CM2', 'primaire', '{year}', 25000, 15000,
                   1760000000, 1760000000 FROM n WHERE i < {classes};
        INSERT INTO parents_table (id, first_name, last_name, phone, created_at, updated_at)
            SELECT printf('par_%04d', i), 'Aïssatou', printf('Famille Ndiaye-Diédhiou %d', i), printf('77 %07d', i),
                   1760000000, 1760000000 FROM n WHERE i < {pupils} * 2 / 5;
        INSERT INTO students_table (id, matricule, first_name, last_name, gender, birth_date, class_id, parent_id,
                                    status, enrollment_date, academic_year, created_at, updated_at)
            SELECT printf('elv_%04d', i), printf('ELV-2025-%04d', i + 1),
                   CASE i % 4 WHEN 0 THEN 'Aïssatou Bineta' WHEN 1 THEN 'Cheikh Ahmadou Bamba' WHEN 2 THEN 'Ndèye Fatou'
                   ELSE 'Françoise Évelyne' END, printf('Mbaye-Diédhiou %d', i / 12),
                   CASE i % 2 WHEN 0 THEN 'f' ELSE 'm' END, 1230000000 + i * 86400, printf('cls_%02d', i % {classes}),
                   printf('par_%04d', i * 2 / 5), 'inscrit', 1759305600, '{year}', 1760000000, 1760000000
            FROM n;
        DROP TABLE n;
        COMMIT;)")
                            .replace(QStringLiteral("{pupils}"), QString::number(kPupils))
                            .replace(QStringLiteral("{classes}"), QString::number(kClasses))
                            .replace(QStringLiteral("{year}"), kYear);
    if (sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "generate: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_close(db);
    AppDatabase written(path);
    SchoolConfigModel config = SchoolConfigModel::empty();
    config.name = QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou");
    config.academicYear = kYear;
    SchoolConfigRepository(written).saveConfig(config);
}

void turnUntil(const std::function<bool()>& ready) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// The pupils screen, its list shown, then "Exporter" until the workbook is saved.
double exportLatency(state::Container& container) {
    QWidget window;
    window.resize(kScreenSize);
    auto* screen = new StudentsScreen(container, &window);
    screen->resize(kScreenSize);
    window.show();
    turnUntil([&] {
        const auto& list = container.read(studentListProvider);
        return list.isData() && list.value().size() == kPupils;
    });
    auto* button = screen->findChild<BusyButton*>(QStringLiteral("studentsExport"));
    if (!button || !button->isEnabled()) return -1;
    tav::bench::EventLoopGaps gaps;
    return gaps.measure([&] { button->click(); }, [&] { return !button->isBusy(); });
}

// The import dialog: "Choisir un fichier Excel" (the workbook read), then "Importer 2000 élèves" once the
// review shows, until the summary shows.
double importLatency(state::Container& container, const QString& workbook) {
    QWidget window;
    window.resize(kScreenSize);
    window.show();
    turnUntil([&] { return container.read(classListProvider).isData(); });
    auto* dialog = new ImportDialog(container, &window, [workbook](QWidget*) { return workbook; });
    dialog->openFor(&window, [](const DialogResult&) {});
    turnUntil([&] { return dialog->isVisible(); });
    auto* main = dialog->findChild<QPushButton*>(QStringLiteral("importMainButton"));
    bool started = false;
    tav::bench::EventLoopGaps gaps;
    const double longest = gaps.measure([&] { main->click(); },
                                        [&] {
                                            if (!started && dialog->readResult() && !dialog->isBusy()) {
                                                main->click();
                                                started = true;
                                            }
                                            return started && dialog->summary().has_value();
                                        });
    if (longest >= 0 && dialog->summary()->imported != kPupils) {
        std::fprintf(stderr, "import: %d pupils stored\n", dialog->summary()->imported);
        return -1;
    }
    return longest;
}

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    const bool oneCore = tav::bench::isOneCoreRun(argc, argv);
    QApplication app(argc, argv);
    AppTheme::apply(app);
    QTemporaryDir home;  // the workbooks saved go into its Documents
    qputenv("HOME", home.path().toUtf8());
    const QString path = home.filePath(QStringLiteral("letavelune.db"));
    generate(path);
    const QString workbook = home.filePath(QStringLiteral("eleves.xlsx"));
    tav::bench::importWorkbook(workbook, kPupils, kClasses);

    std::unique_ptr<state::Container> container = bench::signedInContainerOver(path);
    const std::string core = tav::bench::onOneCore(oneCore);
    tav::bench::printLatency(("Pupils screen, export of 2,000 pupils" + core).c_str(), exportLatency(*container));
    tav::bench::printLatency(("Import dialog, 2,000-line workbook read and imported" + core).c_str(),
                             importLatency(*container, workbook));
    // The same again on one core, over a school of its own: this one now holds the pupils imported.
    if (oneCore) return 0;
    return tav::bench::measureOnOneCore() ? 0 : 1;
}
