// The payments screen's first show on the large generated school (2,000 pupils, 18,000 payments): a new
// state container (nothing read yet) over the open database, the screen built and shown at 1366 x 768 less
// the sidebar with every row's balance, and its first frame drawn. Its floor: the hand-written statement
// that gives every pupil's balance, then a bare QTableView over those rows, shown and drawn. Offscreen.
// Before timing, the balances the screen shows are checked against the statement's.
#include "data/models/school_config_model.h"
#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/background_reads.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/screens/payments/payments_screen.h"
#include "presentation/theme/app_theme.h"

#include "generated_school.h"
#include "offscreen.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>
#include <memory>

namespace {

using namespace tav::bench;

const QSize kScreenSize(1126, 720);

// The application opens its database once at start-up: a first show finds it open.
tav::AppDatabase& openDatabase() {
    static tav::AppDatabase* db = [] {
        auto* made = new tav::AppDatabase(schoolPath());
        made->ensureOpen();
        return made;
    }();
    return *db;
}

// A new container over the school, a director signed in.
std::unique_ptr<tav::state::Container> openSchool() {
    auto container = std::make_unique<tav::state::Container>();
    // The balances read in place, as the floor reads them: what is timed is the screen with every balance shown
    // (the window's pauses while reads run on the workers are the sections benchmark's).
    container->overrideWithValue(tav::readsOnWorkersProvider, false);
    container->overrideWith(tav::databaseProvider, [](tav::state::Ref&) {
        return std::shared_ptr<tav::AppDatabase>(&openDatabase(), [](tav::AppDatabase*) {});
    });
    tav::SchoolConfigModel config = tav::SchoolConfigModel::empty();
    config.name = QStringLiteral("École du banc d'essai");
    config.academicYear = QString::fromLatin1(kYear);
    container->overrideWithValue(tav::schoolConfigProvider, std::optional<tav::SchoolConfigModel>(config));
    container->notifier(tav::currentUserProvider)
        .signIn(tav::UserModel{
            .id = QStringLiteral("usr_1"), .username = QStringLiteral("directeur"), .role = tav::UserRole::directeur});
    return container;
}

// Shows the widget and lets it draw its first frame.
void showAndDraw(QWidget& widget) {
    widget.resize(kScreenSize);
    widget.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(widget.grab());
}

std::map<QString, tav::StudentBalance> screenBalances() {
    auto container = openSchool();
    tav::PaymentsScreen screen(*container);
    showAndDraw(screen);
    std::map<QString, tav::StudentBalance> balances;
    // Every row's balance as the screen would draw it, read page by page.
    for (int row = 0; row < screen.rows().size(); ++row)
        if (const auto balance = screen.balanceAt(row)) balances.emplace(screen.rows().at(row).id, *balance);
    return balances;
}

// The floor's table: one line per pupil, its identifier and what it still owes.
class BalanceRows : public QAbstractTableModel {
public:
    explicit BalanceRows(const std::map<QString, tav::StudentBalance>& balances) {
        m_rows.reserve(balances.size());
        for (const auto& [id, balance] : balances) m_rows.emplace_back(id, balance.remaining());
    }
    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const auto& [id, remaining] = m_rows[std::size_t(index.row())];
        return index.column() == 0 ? QVariant(id) : QVariant(remaining);
    }

private:
    std::vector<std::pair<QString, qint64>> m_rows;
};

void BM_PaymentsScreen_FirstShow(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto container = openSchool();
        auto screen = std::make_unique<tav::PaymentsScreen>(*container);
        showAndDraw(*screen);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        screen.reset();
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_PaymentsScreen_Floor(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        BalanceRows rows(floorBalances());
        auto view = std::make_unique<QTableView>();
        view->setModel(&rows);
        showAndDraw(*view);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

BENCHMARK(BM_PaymentsScreen_FirstShow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaymentsScreen_Floor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ComputeStatistics("min", tav::bench::fastest)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    tav::AppTheme::apply(app);

    // Same figures first: a fast wrong answer is no answer. This also opens the database and pays Qt's
    // own first-use costs (style, fonts), which fall on neither side.
    const auto shown = screenBalances();
    const auto floor = floorBalances();
    const bool same = sameBalances(shown, floor);
    std::printf("Payments screen: %zu pupils with a balance on screen, %zu from the statement; equal: %s\n",
                shown.size(), floor.size(), same ? "yes" : "NO");
    if (!same) return 1;

    tav::bench::initializeTakingTurns(argc, argv);
    tav::bench::RatioReporter reporter({
        {"Payments screen, first show with every balance", "BM_PaymentsScreen_FirstShow", "BM_PaymentsScreen_Floor",
         "(target <= 2x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
