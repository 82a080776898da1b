// Start-up: from creating the main window and the application's root to the first paint of the
// sign-in page, over a school of 2,000 pupils, beside the floor: an empty main window with the same
// theme, from its creation to its first paint. Both in the same run, on the offscreen platform.
#include "data/models/class_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/school_config_repository.h"
#include "data/repositories/student_repository.h"
#include "data/repositories/user_repository.h"
#include "database/app_database.h"
#include "presentation/providers/database_providers.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/theme/app_theme.h"

#include "offscreen.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace tav;

constexpr int kClasses = 40;
constexpr int kPupilsPerClass = 50;
const QString kYear = QStringLiteral("2025-2026");

// The school: its settings, a director's account, 40 classes of 50 pupils with French names.
QString schoolDatabase() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("letavelune.db"));
        AppDatabase db(file);
        SchoolConfigModel config = SchoolConfigModel::empty();
        config.name = QStringLiteral("Groupe Scolaire Les Palmiers de Thiès");
        config.academicYear = kYear;
        SchoolConfigRepository(db).saveConfig(config);
        UserModel director;
        director.id = QStringLiteral("usr_1");
        director.firstName = QStringLiteral("Aïssatou");
        director.lastName = QStringLiteral("Ndiaye");
        director.username = QStringLiteral("andiaye");
        director.pinHash = UserRepository::hashPin(QStringLiteral("2468"));
        director.role = UserRole::directeur;
        director.createdAt = QDateTime::currentDateTime();
        UserRepository(db).save(director);
        const QStringList first{QStringLiteral("Aminata"), QStringLiteral("Moussa"), QStringLiteral("Fatoumata"),
                                QStringLiteral("Chérif"),  QStringLiteral("Ndèye"),  QStringLiteral("Ibrahima")};
        const QStringList last{QStringLiteral("Diallo"), QStringLiteral("Sène"), QStringLiteral("Guèye"),
                               QStringLiteral("Ba"),     QStringLiteral("Faye"), QStringLiteral("Thiaw")};
        db.transaction([&] {
            for (int c = 0; c < kClasses; ++c) {
                ClassModel schoolClass;
                schoolClass.id = QStringLiteral("cls_%1").arg(c);
                schoolClass.name = QStringLiteral("Classe %1").arg(c + 1);
                schoolClass.level = QStringLiteral("CM2");
                schoolClass.academicYear = kYear;
                schoolClass.createdAt = QDateTime::currentDateTime();
                ClassRepository(db).save(schoolClass);
                for (int p = 0; p < kPupilsPerClass; ++p) {
                    const int n = c * kPupilsPerClass + p;
                    StudentModel pupil;
                    pupil.id = QStringLiteral("elv_%1").arg(n);
                    pupil.matricule = QStringLiteral("ELV-2025-%1").arg(n + 1, 4, 10, QLatin1Char('0'));
                    pupil.firstName = first.at(n % first.size());
                    pupil.lastName = last.at((n / first.size()) % last.size());
                    pupil.nationality = QStringLiteral("Sénégalaise");
                    pupil.classId = schoolClass.id;
                    pupil.enrollmentDate = QDateTime::currentDateTime();
                    pupil.academicYear = kYear;
                    pupil.createdAt = pupil.enrollmentDate;
                    StudentRepository(db).save(pupil);
                }
            }
        });
        db.close();
        return file;
    }();
    return path;
}

// Runs the event loop until `done`, at most 10 seconds; false when it timed out.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Notes the first paint of a widget that `wanted` picks.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(QObject*)> wanted) : m_wanted(std::move(wanted)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && m_wanted(watched)) m_seen = true;
        return false;
    }

private:
    std::function<bool(QObject*)> m_wanted;
    bool m_seen = false;
};

void BM_Startup_SignInPage(benchmark::State& state) {
    const QString database = schoolDatabase();
    for (auto _ : state) {
        FirstPaint painted([](QObject* o) { return qobject_cast<LoginScreen*>(o) != nullptr; });
        QElapsedTimer clock;
        clock.start();
        {
            QMainWindow window;
            window.resize(1280, 720);
            auto container = std::make_unique<state::Container>();
            container->overrideWith(databaseProvider, [database](state::Ref& ref) {
                return keepDatabase(ref, std::make_shared<AppDatabase>(database));
            });
            window.setCentralWidget(new AppRoot(std::move(container), &window));
            window.show();
            if (!runUntil([&] { return painted.seen(); })) state.SkipWithError("the sign-in page never painted");
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_Startup_EmptyWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow* window = nullptr;
        FirstPaint painted([&window](QObject* o) { return o == window; });
        QElapsedTimer clock;
        clock.start();
        {
            QMainWindow empty;
            window = &empty;
            empty.resize(1280, 720);
            empty.show();
            if (!runUntil([&] { return painted.seen(); })) state.SkipWithError("the window never painted");
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Medians of five rounds of ten starts: the very first start of the process (fonts, file cache) stays an outlier.
BENCHMARK(BM_Startup_SignInPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Startup_EmptyWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    installFrenchLocale();
    AppTheme::apply(app);
    {
        // Qt's own first-use costs (style, fonts) fall on neither side.
        QMainWindow warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }
    tav::bench::initializeTakingTurns(argc, argv);
    tav::bench::RatioReporter reporter({{"Start-up to the sign-in page, 2,000 pupils", "BM_Startup_SignInPage",
                                         "BM_Startup_EmptyWindow", "(target <= 1.5x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
