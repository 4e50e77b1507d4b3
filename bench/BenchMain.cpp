// The benchmark program's entry: runs every benchmark (by default five repetitions, interleaved at
// random so that a pair shares the machine's state) and closes with the pairs of BenchPairs.h, each
// compared on the median of its repetitions.
#include "BenchPairs.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<BenchPair>& pairs() {
    static std::vector<BenchPair> registered;
    return registered;
}

struct Figure {
    double cpu = 0.0;  // microseconds per iteration
    double real = 0.0; // microseconds per iteration
    bool median = false;
};

// The console output as usual, plus each benchmark's median (or its only run) kept by name.
class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type == Run::RT_Aggregate) {
                continue;
            }
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // A single run counts until the median of the repetitions arrives.
            Figure& figure = m_mFigures[name];
            if (median || !figure.median) {
                figure = {run.GetAdjustedCPUTime() * scale(run), run.GetAdjustedRealTime() * scale(run),
                          median};
            }
        }
    }

    void printPairs() const {
        std::printf("\n%-60s %14s %14s %8s %8s\n", "project beside its floor", "project (us)", "floor (us)",
                    "ratio", "goal");
        for (const BenchPair& pair : pairs()) {
            const auto project = m_mFigures.find(pair.project);
            const auto floor = m_mFigures.find(pair.floor);
            if (project == m_mFigures.end() || floor == m_mFigures.end()) {
                std::printf("%-60s %s\n", pair.label, "not run");
                continue;
            }
            const bool real = pair.time == BenchPair::Time::Real;
            const double mine = real ? project->second.real : project->second.cpu;
            const double base = real ? floor->second.real : floor->second.cpu;
            const double ratio = base > 0.0 ? mine / base : 0.0;
            char goal[16] = "-";
            if (pair.goal > 0.0) {
                std::snprintf(goal, sizeof goal, "%.2f", pair.goal);
            }
            std::printf("%-60s %14.2f %14.2f %8.2f %8s%s\n", pair.label, mine, base, ratio, goal,
                        pair.goal > 0.0 && ratio > pair.goal ? "  over" : "");
        }
    }

private:
    // Microseconds per iteration, whatever unit the benchmark reports in.
    static double scale(const Run& run) {
        switch (run.time_unit) {
        case benchmark::kNanosecond:
            return 1e-3;
        case benchmark::kMicrosecond:
            return 1.0;
        case benchmark::kMillisecond:
            return 1e3;
        case benchmark::kSecond:
            return 1e6;
        }
        return 1.0;
    }

    std::map<std::string, Figure> m_mFigures;
};

bool hasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool addBenchPairs(std::initializer_list<BenchPair> added) {
    pairs().insert(pairs().end(), added.begin(), added.end());
    return true;
}

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions")) {
        arguments.push_back(repetitions.data());
        arguments.push_back(aggregates.data());
    }
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving")) {
        arguments.push_back(interleaving.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printPairs();
    benchmark::Shutdown();
    // A missing resource or a bad file means the run did not time the real path.
    if (const unsigned long problems = engine::loggedLineCount()) {
        std::fprintf(stderr, "bench: the engine reported %lu problem(s) above; the run does not count\n",
                     problems);
        return 1;
    }
    return 0;
}
