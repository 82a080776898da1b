// The pupils screen beside its floor, a bare QTableView over a QSortFilterProxyModel holding the same pupils
// read by the same query: the first show of the screen (the pupils and classes read from the database, the
// table drawn) and one keystroke in the search field (the list narrowed and drawn again), over a school of
// 2,000 pupils and one of 20,000. Offscreen, no display needed.
//
// Both windows are drawn the same way: whatever is pending runs, then the whole window is drawn once into a
// picture. They are never put on screen, so that no platform repaint of its own (which the offscreen
// platform defers for one and not the other) weighs on either.
#include "data/models/class_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/school_config_repository.h"
#include "data/repositories/student_repository.h"
#include "database/app_database.h"
#include "offscreen.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/students/students_screen.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/inputs/search_field.h"
#include "ratio_reporter.h"
#include "school_container.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using namespace tav;

const QString kYear = QStringLiteral("2026-2027");
constexpr int kClasses = 40;
const QSize kScreenSize(1366 - 240, 768 - 54);  // the shell's room at 1366 x 768
const QString kKey = QStringLiteral("s");       // the one keystroke

const char* const kFirstNames[] = {"Aïssatou",      "Mamadou", "Fatoumata Binetou", "Cheikh Ahmadou Bamba",
                                   "Ndèye Khady",   "Ousmane", "Maïmouna",          "Serigne Mansour",
                                   "Marie-Thérèse", "Adama",   "Françoise Évelyne", "Abdoulaye"};
const char* const kLastNames[] = {"N'Diaye", "Diallo", "Sow", "Faye", "Mbaye-Diédhiou", "Thiam",
                                  "Guèye",   "Ba",     "Kâ",  "Sène", "Diop",           "Coly"};

// A school of `pupils` pupils in 40 classes, written once per size.
class School {
public:
    explicit School(int pupils) : m_path(m_dir.filePath(QStringLiteral("letavelune.db"))) {
        AppDatabase db(m_path);
        db.customStatement(QStringLiteral("PRAGMA synchronous = OFF;"));
        db.transaction([&] {
            SchoolConfigModel config = SchoolConfigModel::empty();
            config.name = QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou");
            config.academicYear = kYear;
            SchoolConfigRepository(db).saveConfig(config);
            const QDateTime enrolled(QDate(2026, 10, 1), QTime(8, 0));
            ClassRepository classes(db);
            for (int c = 0; c < kClasses; ++c)
                classes.save(ClassModel{.id = QStringLiteral("cls_%1").arg(c),
                                        .name = QStringLiteral("Classe %1 %2").arg(c / 3 + 1).arg(QChar('A' + c % 3)),
                                        .level = QStringLiteral("CM2"),
                                        .academicYear = kYear,
                                        .registrationFee = 25000,
                                        .monthlyFee = 15000,
                                        .createdAt = enrolled});
            StudentRepository students(db);
            for (int p = 0; p < pupils; ++p)
                students.save(StudentModel{
                    .id = QStringLiteral("elv_%1").arg(p),
                    .matricule = QStringLiteral("ELV-2026-%1").arg(p + 1, 5, 10, QLatin1Char('0')),
                    .firstName = QString::fromUtf8(kFirstNames[p % 12]),
                    .lastName = QString::fromUtf8(kLastNames[(p / 12) % 12]) + QStringLiteral(" %1").arg(p / 144),
                    .gender = p % 2 ? Gender::f : Gender::m,
                    .birthDate = QDateTime(QDate(2008 + p % 12, 1 + p % 12, 1 + p % 28), QTime(0, 0)),
                    .nationality = QStringLiteral("Sénégalaise"),
                    .classId = QStringLiteral("cls_%1").arg(p % kClasses),
                    .status = p % 17 == 0 ? StudentStatus::parti : StudentStatus::inscrit,
                    .enrollmentDate = enrolled,
                    .academicYear = kYear,
                    .createdAt = enrolled});
        });
        db.close();
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

const School& school(int pupils) {
    static std::map<int, std::unique_ptr<School>> schools;
    auto& s = schools[pupils];
    if (!s) s = std::make_unique<School>(pupils);
    return *s;
}

// Runs what is pending (a screen refreshes at the next turn of the event loop), then draws the whole window.
void drawNow(QWidget& window) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    benchmark::DoNotOptimize(window.grab().cacheKey());
}

// ---- The floor: the same rows as plain texts in a table, filtered by a proxy. ----

// The search reads a key of its own (the names and the matricule), as the screen's search does, made once
// per row.
constexpr int kSearchKeyRole = Qt::UserRole;

class PupilTexts : public QAbstractTableModel {
public:
    void setPupils(std::vector<StudentModel> pupils, const std::vector<ClassModel>& classes) {
        beginResetModel();
        m_pupils = std::move(pupils);
        for (const ClassModel& c : classes) m_classNames.insert(c.id, c.name);
        // Each row's search text made once, when the rows arrive, not at every keystroke.
        m_keys.clear();
        m_keys.reserve(m_pupils.size());
        for (const StudentModel& p : m_pupils)
            m_keys.push_back(p.firstName + QLatin1Char('\n') + p.lastName + QLatin1Char('\n') + p.matricule);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_pupils.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex& index, int role) const override {
        const StudentModel& s = m_pupils[size_t(index.row())];
        if (role == kSearchKeyRole) return m_keys[size_t(index.row())];
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
            case 0:
                return s.fullName();
            case 1:
                return s.matricule;
            case 2:
                return m_classNames.value(s.classId.value_or(QString()));
            case 3:
                return GenderX::value(s.gender);
            case 4:
                return s.age() ? QString::number(*s.age()) + QStringLiteral(" ans") : QStringLiteral("—");
            default:
                return StudentStatusX::displayName(s.status);
        }
    }

private:
    std::vector<StudentModel> m_pupils;
    std::vector<QString> m_keys;
    QHash<QString, QString> m_classNames;
};

struct Floor {
    QWidget window;
    PupilTexts model;
    QSortFilterProxyModel proxy;
    QTableView* view = new QTableView(&window);

    explicit Floor(AppDatabase& db) {
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy.setFilterKeyColumn(0);
        proxy.setFilterRole(kSearchKeyRole);
        view->setModel(&proxy);
        view->verticalHeader()->setDefaultSectionSize(52);
        view->verticalHeader()->hide();
        window.resize(kScreenSize);
        view->resize(kScreenSize);
        model.setPupils(StudentRepository(db).getAll(kYear), ClassRepository(db).getAll(kYear));
    }
};

// ---- First show ----

void BM_FirstShow_Screen(benchmark::State& state) {
    auto container = bench::signedInContainerOver(school(int(state.range(0))).path());
    container->read(currentAcademicYearProvider);  // the settings are read at sign-in, before any section
    QWidget window;
    window.resize(kScreenSize);
    for (auto _ : state) {
        container->invalidate(studentListProvider);
        container->invalidate(classListProvider);
        auto* screen = new StudentsScreen(*container, &window);
        screen->resize(kScreenSize);
        drawNow(window);
        state.PauseTiming();
        delete screen;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FirstShow_Floor(benchmark::State& state) {
    AppDatabase db(school(int(state.range(0))).path());
    for (auto _ : state) {
        auto floor = std::make_unique<Floor>(db);
        drawNow(floor->window);
        state.PauseTiming();
        floor.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// ---- One keystroke of search ----

void BM_Keystroke_Screen(benchmark::State& state) {
    auto container = bench::signedInContainerOver(school(int(state.range(0))).path());
    QWidget window;
    window.resize(kScreenSize);
    auto* screen = new StudentsScreen(*container, &window);
    screen->resize(kScreenSize);
    drawNow(window);
    auto* search = screen->findChild<SearchField*>(QStringLiteral("studentSearch"));
    for (auto _ : state) {
        search->setText(kKey);
        drawNow(window);
        state.PauseTiming();
        search->setText(QString());
        drawNow(window);
        state.ResumeTiming();
    }
}

void BM_Keystroke_Floor(benchmark::State& state) {
    AppDatabase db(school(int(state.range(0))).path());
    Floor floor(db);
    drawNow(floor.window);
    for (auto _ : state) {
        floor.proxy.setFilterFixedString(kKey);
        drawNow(floor.window);
        state.PauseTiming();
        floor.proxy.setFilterFixedString(QString());
        drawNow(floor.window);
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    AppTheme::apply(app);
    tav::bench::initializeTakingTurns(argc, argv);

    std::vector<tav::bench::Comparison> comparisons;
    for (const int pupils : {2000, 20000}) {
        const std::string size = pupils == 2000 ? "02000" : "20000";
        const std::string label = "pupils screen, " + std::string(pupils == 2000 ? "2000" : "20000") + " pupils: ";
        benchmark::RegisterBenchmark(("first_show_screen_" + size).c_str(), BM_FirstShow_Screen)
            ->Arg(pupils)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->Iterations(pupils == 2000 ? 10 : 3);
        benchmark::RegisterBenchmark(("first_show_floor_" + size).c_str(), BM_FirstShow_Floor)
            ->Arg(pupils)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->Iterations(pupils == 2000 ? 10 : 3);
        benchmark::RegisterBenchmark(("keystroke_screen_" + size).c_str(), BM_Keystroke_Screen)
            ->Arg(pupils)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->Iterations(pupils == 2000 ? 10 : 3);
        benchmark::RegisterBenchmark(("keystroke_floor_" + size).c_str(), BM_Keystroke_Floor)
            ->Arg(pupils)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->Iterations(pupils == 2000 ? 10 : 3);
        comparisons.push_back(
            {label + "first show", "first_show_screen_" + size, "first_show_floor_" + size, "(target <= 2x)"});
        comparisons.push_back({label + "one keystroke of search", "keystroke_screen_" + size, "keystroke_floor_" + size,
                               "(target <= 2x)"});
    }
    tav::bench::RatioReporter reporter(comparisons);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
