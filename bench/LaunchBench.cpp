// Launch to the first frame: `game-host --frames 1` (no cloud origin, a fresh data folder in memory each
// time) beside a process that only loads the game library. Wall time of the whole child process.
#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its output dropped; true when it exited with 0.
bool runQuietly(std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string memoryFolder() {
    const std::filesystem::path parent =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "bench-launch-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Times each run of `arguments` by the wall clock; `freshData` appends a new empty data folder.
void timeRuns(benchmark::State& state, const std::vector<std::string>& arguments, bool freshData) {
    const std::string folder = memoryFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        std::vector<std::string> command = arguments;
        if (freshData) {
            command.push_back("--data-dir");
            command.push_back(folder + "/" + std::to_string(run++));
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ok = runQuietly(command);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            state.SkipWithError(("cannot run " + arguments[0]).c_str());
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void LaunchHost(benchmark::State& state) {
    timeRuns(state, {GAME_HOST_PATH, "--frames", "1"}, true);
}

void FloorLoadLibrary(benchmark::State& state) {
    timeRuns(state, {BENCH_LOADER_PATH, GAME_LIBRARY_PATH}, false);
}

BENCHMARK(LaunchHost)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FloorLoadLibrary)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool g_bPairs = addBenchPairs({
    {"launch to the first frame (goal: 5 ms), loading the library", "LaunchHost", "FloorLoadLibrary", 0.0,
     BenchPair::Time::Real},
});

} // namespace
