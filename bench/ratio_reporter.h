#pragma once

// Console output of Google Benchmark, followed by each measured figure beside its floor with the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tav::bench {

// benchmark::Initialize with the measures and their floors taking turns (random interleaving of the
// repetitions), so that a machine busy with something else weighs on both alike.
inline void initializeTakingTurns(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

// The fastest of a benchmark's repetitions, as a statistic: ->ComputeStatistics("min", tav::bench::fastest) for
// a benchmark that reports only its aggregates.
inline double fastest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

struct Comparison {
    std::string label;     // what the line says
    std::string measured;  // name prefix of the benchmark measured
    std::string floor;     // name prefix of its floor
    std::string note;      // the target, e.g. "(target <= 1.5x)"
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons) : m_comparisons(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The fastest repetition stands for the benchmark: a machine busy with something else only ever
            // adds time, and here in phases of seconds that can fall on most of one side's few repetitions and
            // on few of the other's, whatever the order they take turns in. Benchmarks that report only their
            // aggregates compute it as "min" (fastest below).
            const std::string name = r.run_name.str();
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "min") continue;
            const double time = r.GetAdjustedRealTime();
            const auto known = m_times.find(name);
            if (known == m_times.end() || time < known->second) m_times[name] = time;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Comparison& c : m_comparisons) {
            const double measured = find(c.measured);
            const double floor = find(c.floor);
            if (measured > 0 && floor > 0)
                std::printf("%s: %.2f ms, floor %.2f ms, ratio %.2fx %s\n", c.label.c_str(), measured, floor,
                            measured / floor, c.note.c_str());
        }
    }

private:
    double find(const std::string& prefix) const {
        for (const auto& [name, t] : m_times)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0;
    }

    std::vector<Comparison> m_comparisons;
    std::map<std::string, double> m_times;
};

}  // namespace tav::bench
