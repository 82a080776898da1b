// The report cards of a 60-pupil class with 12 subjects as 60 PDFs, through the page-layout
// layer, beside the floor: libharu writing the same strings at the same places by hand.
#include "offscreen.h"
#include "ratio_reporter.h"
#include "report_card_floor.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace {

using namespace tav;
using namespace tav::bench::cards;

void BM_ReportCards_Layer(benchmark::State& state) {
    const ClassData& d = data();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int p = 0; p < kPupils; ++p)
            bytes += ReportCardPdf::build(d.cards[p], d.config, d.schoolClass, d.pupils[p], 1).bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kPupils);
}

void BM_ReportCards_Floor(benchmark::State& state) {
    const ClassData& d = data();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int p = 0; p < kPupils; ++p) bytes += floorCard(d, p).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kPupils);
}

BENCHMARK(BM_ReportCards_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCards_Floor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tav::bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tav::bench::RatioReporter reporter(
        {{"60 report cards: layout layer", "BM_ReportCards_Layer", "BM_ReportCards_Floor", "(target <= 2x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
