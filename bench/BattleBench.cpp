// Whole battles in-process, as a player who only taps the dialogue lines away plays them: a first-start
// profile with every tutorial step done, the main menu's and the battle's loading screens first, then
// frames of 1/60 s from the battle's entry until its result state (a win or a loss),
// at most 15 game minutes. The hero stands and fights. One iteration is one whole stage; its time is
// the mean frame, its counters the whole stage: frames, game seconds, wall ms, game seconds per wall
// second, the frame's mean, 99th percentile and maximum in microseconds, and the most units alive.
//
// The busiest stage is the one with the most units alive at once under this policy, found by sweeping
// all sixty stages: BATTLE_BENCH_SWEEP=1 build/default/bench --benchmark_filter=StageSweep.
//
// The lost battle's closing frames: the frame that opens the result screen and the slowest of the
// battle's other frames, each the median over whole plays of the busiest stage. The screen's widgets were
// built while the battle loaded; the frame sets them up for the loss (the fallen hero, the tip, the HUD
// put away), adds and enters the screen, and saves the profile's lost-battle count.
//
// Memory across battles: a process of its own (this program again, running only BattleAgainChild) plays
// the busiest stage N times in a row, each next one from the result screen's "battle again" button as a
// player does, and reports its peak resident memory (VmHWM); BattleAgainPeakRss/N shows it in KB in the
// time columns, and the pair holds 8 battles beside 1: a phone plays hundreds in one run.
//
// Replays alike: BATTLE_BENCH_TRACE=1 build/default/bench --benchmark_filter=StageTrace
// --benchmark_repetitions=1 plays 1-1, the busiest and the slow stages (BATTLE_BENCH_TRACE=all: all sixty)
// and prints per stage its end, its frames and a chained MD5 of the running tree's dump and every unit's
// hit points, state and cool-down, taken every tenth frame: a change that should leave the game as it is
// leaves these lines as they are.
//
// The fullest frame: the busiest stage played again to its fullest moment, every unit and fort then made
// unbreakable so the crowd stays, and one frame timed per iteration for ten game seconds (waves may
// still join), as SoldierBattleFrame/40 times a crowd of 40 a side.
#include "BenchFrames.h"
#include "BenchPairs.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/menu/LoadingScene.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"
#include "game/units/Fort.h"
#include "game/units/UnitInterface.h"
#include "engine/crypto/MD5.h"
#include "host/SceneDump.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct StageId {
    int chapter;
    int stage;
};
constexpr StageId kFirstStage{1, 1};
// Found by the sweep (see the file comment): 43 units alive at once, 8,503 frames. Under this policy a
// first-start hero wins only 1-1; every other stage ends when the hero falls.
constexpr StageId kBusiestStage{2, 6};
// The next slowest of the sweep, by mean frame.
constexpr StageId kSlowStages[] = {{2, 2}, {3, 1}};

constexpr uint32_t kEveryTutorialStep = 0x7fff;
constexpr int kMaxBattleFrames = 15 * 60 * 60;
// Frames a loading screen may take before the bench gives up on it.
constexpr int kMaxLoadingFrames = 600;
// A dialogue line is tapped away every this many frames, at the screen's middle.
constexpr int kDialogueTapFrames = 6;
const engine::Vec2 kDialogueTap(568.f, 400.f);
constexpr int32_t kUnbreakable = 100000000;

// What one whole stage took.
struct StageRun {
    bool reachedEnd = false; // the result state, within the cap
    bool won = false;
    int frames = 0;
    double wallSeconds = 0.0;
    std::vector<double> frameMicros;
    size_t mostUnits = 0;
    int fullestFrame = 0; // the first frame with the most units alive
};

// The store's folder, in memory where there is /dev/shm: made on first use, removed at exit. The
// removal is registered once the name is made, so that it runs before the name is destroyed.
const std::string& storeFolder() {
    static const std::string folder = [] {
        const std::filesystem::path parent =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "bench-battle-XXXXXX").string();
        return mkdtemp(pattern.data()) == nullptr ? std::string() : pattern;
    }();
    static const bool removedAtExit = !folder.empty() && std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(storeFolder(), ignored);
    }) == 0;
    static_cast<void>(removedAtExit);
    return folder;
}

// One benchmark run's world, whatever ran before: replayed from the seed, the source assets, the store
// in its own folder and a running scene on the bench's view; the director ended, the generator
// unseeded and the clocks given back afterwards.
class BattleWorld {
public:
    BattleWorld() {
        bench::replayFromSeed();
        engine::FileUtils::getInstance()->setResourceRoot(GAME_ASSETS_DIR);
        engine::KeyValueStore::setDirectory(storeFolder());
        bench::startScene();
    }
    ~BattleWorld() {
        engine::Director::getInstance()->end();
        bench::forgetSeed();
    }
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;
};

engine::Director* director() {
    return engine::Director::getInstance();
}

void firstStartProfile(StageId id) {
    Player& player = *Player::getInstance();
    player = Player();
    player.initPlayerFirstTime();
    player.m_nGuideStep2 = kEveryTutorialStep;
    player.m_nChapter = id.chapter;
    player.m_nStage = id.stage;
}

template <typename Done> bool runFramesUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        director()->mainLoop(bench::kFrame);
    }
    return done();
}

bool battleRunning() {
    BattleScene* battle = BattleScene::s_ptrBattleScene;
    return battle && battle->battleField && battle->getScene() == director()->getRunningScene();
}

// From the seed, the main menu's loading screen and the map, then the battle's loading screen; true
// once the battle of that stage runs. Every battle entered so plays alike, frame for frame.
bool enterBattle(StageId id) {
    bench::replayFromSeed();
    firstStartProfile(id);
    director()->replaceScene(LoadingScene::createLoadingScene(LoadingScene::ENTER_MAIN_MENU));
    if (!runFramesUntil([] { return MainMenuScene::s_ptrMainMenuScene.get() != nullptr; },
                        kMaxLoadingFrames)) {
        return false;
    }
    Player::getInstance()->m_nCurChapter = id.chapter;
    Player::getInstance()->m_nCurStage = id.stage;
    director()->replaceScene(LoadingScene::createLoadingScene(LoadingScene::ENTER_BATTLE));
    return runFramesUntil(battleRunning, kMaxLoadingFrames);
}

bool waitsForATap(BattleField::GameState state) {
    return state == BattleField::GAME_STATE_PREPARE || state == BattleField::GAME_STATE_WAIT_DIALOGUE;
}

bool isOver(BattleField::GameState state) {
    return state == BattleField::GAME_STATE_RESULT;
}

// Both ends reach the result state; a win has met the stage's last goal.
bool metEveryGoal(const BattleField& field) {
    const Player& player = *Player::getInstance();
    const StageConfigBaseInfor* record = StageConfig::getInstance()->chapterRecord(player.m_nCurChapter);
    const auto* goals =
        record ? StageConfigBaseInfor::perStage(record->vStageGoals, player.m_nCurStage) : nullptr;
    return goals && field.goalIndex >= static_cast<int32_t>(goals->size());
}

size_t unitsAlive(const BattleField& field) {
    return field.allyUnits.size() + field.enemyUnits.size();
}

void tapDialogue() {
    engine::GLView* view = director()->getOpenGLView();
    view->handleTouchBegan(1, kDialogueTap);
    view->handleTouchEnded(1, kDialogueTap);
}

// Frames from the battle's entry until it is over, `stopAt` frames have run or `stopAtUnits` units are
// alive (0: no such stop); each frame timed alone.
StageRun playBattle(int stopAt = kMaxBattleFrames, size_t stopAtUnits = 0) {
    StageRun run;
    run.frameMicros.reserve(static_cast<size_t>(std::min(stopAt, 20000)));
    for (int frame = 0; frame < stopAt; ++frame) {
        BattleField* field = BattleScene::runningField();
        if (!field || isOver(field->gameState)) {
            break;
        }
        if (waitsForATap(field->gameState) && frame % kDialogueTapFrames == 0) {
            tapDialogue();
        }
        const auto start = std::chrono::steady_clock::now();
        director()->mainLoop(bench::kFrame);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        run.frameMicros.push_back(micros);
        run.wallSeconds += micros * 1e-6;
        run.frames += 1;
        if (BattleField* after = BattleScene::runningField(); after && unitsAlive(*after) > run.mostUnits) {
            run.mostUnits = unitsAlive(*after);
            run.fullestFrame = frame;
        }
        if (stopAtUnits > 0 && run.mostUnits >= stopAtUnits) {
            break;
        }
    }
    const BattleField* field = BattleScene::runningField();
    run.reachedEnd = field && isOver(field->gameState);
    run.won = run.reachedEnd && metEveryGoal(*field);
    return run;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void reportStage(benchmark::State& state, const StageRun& run) {
    const double gameSeconds = run.frames * bench::kFrame;
    state.counters["frames"] = run.frames;
    state.counters["game_s"] = gameSeconds;
    state.counters["wall_ms"] = run.wallSeconds * 1e3;
    state.counters["game_per_wall"] = run.wallSeconds > 0.0 ? gameSeconds / run.wallSeconds : 0.0;
    state.counters["us_mean"] = run.frames > 0 ? run.wallSeconds * 1e6 / run.frames : 0.0;
    state.counters["us_p99"] = percentile(run.frameMicros, 0.99);
    state.counters["us_max"] =
        run.frameMicros.empty() ? 0.0 : *std::max_element(run.frameMicros.begin(), run.frameMicros.end());
    state.counters["units_max"] = static_cast<double>(run.mostUnits);
    state.counters["won"] = run.won ? 1 : 0;
}

void WholeStage(benchmark::State& state) {
    const BattleWorld world;
    const StageId id{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    StageRun last;
    int firstFrames = 0;
    for (auto _ : state) {
        if (!enterBattle(id)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        last = playBattle();
        if (!last.reachedEnd) {
            state.SkipWithError("the battle did not end within 15 game minutes");
            return;
        }
        firstFrames = firstFrames ? firstFrames : last.frames;
        if (last.frames != firstFrames) {
            state.SkipWithError("the battle replayed from the seed ran a different number of frames");
            return;
        }
        state.SetIterationTime(last.wallSeconds / last.frames);
    }
    reportStage(state, last);
}

// What LostBattleFrame times: the last frame (a lost battle reaches its result state in the frame that
// opens the result screen) or the slowest of the others.
enum class ClosingFrame { ResultScreen = 0, SlowestOther = 1 };

void LostBattleFrame(benchmark::State& state) {
    const BattleWorld world;
    const StageId id{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const auto which = static_cast<ClosingFrame>(state.range(2));
    for (auto _ : state) {
        if (!enterBattle(id)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        const StageRun run = playBattle();
        if (!run.reachedEnd || run.won || run.frameMicros.size() < 2) {
            state.SkipWithError("the battle was not lost within 15 game minutes");
            return;
        }
        const double micros = which == ClosingFrame::ResultScreen
                                  ? run.frameMicros.back()
                                  : *std::max_element(run.frameMicros.begin(), run.frameMicros.end() - 1);
        state.SetIterationTime(micros * 1e-6);
    }
}

void makeUnbreakable(BattleField& field) {
    for (std::vector<UnitInterface*>* side : {&field.allyUnits, &field.enemyUnits}) {
        for (UnitInterface* unit : *side) {
            unit->maxHp = unit->hp = kUnbreakable;
        }
    }
    for (Fort* fort : {field.heroFort.get(), field.enemyFort.get()}) {
        if (fort) {
            fort->maxHp = fort->hp = kUnbreakable;
        }
    }
}

void FullestFrame(benchmark::State& state) {
    const BattleWorld world;
    const StageId id{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    if (!enterBattle(id)) {
        state.SkipWithError("the battle did not start");
        return;
    }
    const StageRun first = playBattle();
    // The same battle again, from the seed, up to its fullest frame.
    if (!enterBattle(id)) {
        state.SkipWithError("the battle did not start again");
        return;
    }
    playBattle(first.fullestFrame + 1, first.mostUnits);
    BattleField* field = BattleScene::runningField();
    if (!field) {
        state.SkipWithError("no battle at its fullest frame");
        return;
    }
    makeUnbreakable(*field);
    for (auto _ : state) {
        director()->mainLoop(bench::kFrame);
    }
    state.counters["units"] = static_cast<double>(unitsAlive(*field));
    state.counters["units_max"] = static_cast<double>(first.mostUnits);
}

// Every stage once under the same policy, one line each; the busiest is the one with the most units.
void StageSweep(benchmark::State& state) {
    const BattleWorld world;
    for (auto _ : state) {
        StageId busiest{0, 0};
        size_t mostUnits = 0;
        for (int chapter = 1; chapter <= 6; ++chapter) {
            for (int stage = 1; stage <= 10; ++stage) {
                if (!enterBattle({chapter, stage})) {
                    std::printf("%d-%d did not start\n", chapter, stage);
                    continue;
                }
                const StageRun run = playBattle();
                std::printf("%d-%d %s frames %d units_max %zu us_mean %.1f us_max %.1f\n", chapter, stage,
                            !run.reachedEnd ? "capped"
                            : run.won       ? "won"
                                            : "lost",
                            run.frames, run.mostUnits, run.frames ? run.wallSeconds * 1e6 / run.frames : 0.0,
                            run.frameMicros.empty()
                                ? 0.0
                                : *std::max_element(run.frameMicros.begin(), run.frameMicros.end()));
                if (run.mostUnits > mostUnits) {
                    mostUnits = run.mostUnits;
                    busiest = {chapter, stage};
                }
            }
        }
        std::printf("busiest: %d-%d with %zu units\n", busiest.chapter, busiest.stage, mostUnits);
    }
}

// The state a trace folds in: the running tree as the host's dump shows it, with the assets' folder left
// out of its paths so that every checkout traces alike, and each listed unit's hit points, state and
// cool-down.
void appendTraceState(std::string& trace) {
    const std::string_view assets = GAME_ASSETS_DIR;
    for (const std::string& line : host::dumpTree(director()->getRunningScene())) {
        for (size_t from = 0;;) {
            const size_t at = line.find(assets, from);
            trace.append(line, from, at == std::string::npos ? std::string::npos : at - from);
            if (at == std::string::npos) {
                break;
            }
            trace += "ASSETS";
            from = at + assets.size();
        }
        trace += '\n';
    }
    if (const BattleField* field = BattleScene::runningField()) {
        for (const std::vector<UnitInterface*>* list : {&field->allyUnits, &field->enemyUnits}) {
            trace += "list";
            for (const UnitInterface* unit : *list) {
                trace += ' ' + std::to_string(unit->hp) + '/' + std::to_string(unit->state) + '/' +
                         std::to_string(unit->attackReady);
            }
            trace += '\n';
        }
    }
}

constexpr int kTraceEvery = 10;

// One stage played as playBattle does, its trace hashed as it goes.
void traceStage(StageId id) {
    if (!enterBattle(id)) {
        std::printf("%d-%d did not start\n", id.chapter, id.stage);
        return;
    }
    std::string digest;
    std::string trace;
    int frames = 0;
    for (; frames < kMaxBattleFrames; ++frames) {
        BattleField* field = BattleScene::runningField();
        if (!field || isOver(field->gameState)) {
            break;
        }
        if (waitsForATap(field->gameState) && frames % kDialogueTapFrames == 0) {
            tapDialogue();
        }
        director()->mainLoop(bench::kFrame);
        if (frames % kTraceEvery == 0) {
            trace.clear();
            appendTraceState(trace);
            digest = engine::md5Hex(digest, trace);
        }
    }
    trace.clear();
    appendTraceState(trace);
    digest = engine::md5Hex(digest, trace);
    const BattleField* field = BattleScene::runningField();
    const bool over = field && isOver(field->gameState);
    std::printf("%d-%d %s frames %d trace %s\n", id.chapter, id.stage,
                !over ? "capped" : metEveryGoal(*field) ? "won" : "lost", frames, digest.c_str());
}

void StageTrace(benchmark::State& state) {
    const BattleWorld world;
    const bool every = std::string(std::getenv("BATTLE_BENCH_TRACE")) == "all";
    for (auto _ : state) {
        if (!every) {
            for (const StageId id : {kFirstStage, kBusiestStage, kSlowStages[0], kSlowStages[1]}) {
                traceStage(id);
            }
            continue;
        }
        for (int chapter = 1; chapter <= 6; ++chapter) {
            for (int stage = 1; stage <= 10; ++stage) {
                traceStage({chapter, stage});
            }
        }
    }
}

// The widget or node of that name in the running scene that is shown (it and its parents visible).
engine::Node* shownNodeNamed(engine::Node* node, const std::string& name) {
    if (!node || !node->isVisible()) {
        return nullptr;
    }
    if (node->getName() == name) {
        return node;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = shownNodeNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Taps the result screen's "battle again" once it shows; true once the next battle runs.
bool battleAgain() {
    bool tapped = false;
    for (int frame = 0; frame < kMaxLoadingFrames * 2; ++frame) {
        if (tapped && battleRunning()) {
            return true;
        }
        engine::Node* again = shownNodeNamed(director()->getRunningScene(), "GameComplete_BattleAgain");
        if (again && frame % kDialogueTapFrames == 0) {
            const engine::Size size = again->getContentSize();
            const engine::Vec2 centre = again->convertToWorldSpace({size.width / 2, size.height / 2});
            engine::GLView* view = director()->getOpenGLView();
            view->handleTouchBegan(1, centre);
            view->handleTouchEnded(1, centre);
            tapped = !battleRunning();
        }
        director()->mainLoop(bench::kFrame);
    }
    return false;
}

// The process's peak resident memory in KB (VmHWM), 0 when unknown.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

constexpr const char* kChildReportVariable = "BATTLE_AGAIN_REPORT";

// The child's part: plays the busiest stage range(0) times and writes its peak memory to the report file.
void BattleAgainChild(benchmark::State& state) {
    const BattleWorld world;
    const int battles = static_cast<int>(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        if (!enterBattle(kBusiestStage)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        for (int battle = 0; battle < battles; ++battle) {
            if (!playBattle().reachedEnd) {
                state.SkipWithError("the battle did not end within 15 game minutes");
                return;
            }
            if (battle + 1 < battles && !battleAgain()) {
                state.SkipWithError("the result screen's battle again did not start the battle");
                return;
            }
        }
        peak = peakResidentKb();
    }
    std::ofstream(std::getenv(kChildReportVariable)) << peak << "\n";
}

// Runs this program again with only BattleAgainChild/battles; its peak memory in KB, 0 on failure.
long childPeakKb(int battles) {
    const std::string report = storeFolder() + "/peak-" + std::to_string(battles);
    std::filesystem::remove(report);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^BattleAgainChild/" + std::to_string(battles) + "/";
    std::string repetitions = "--benchmark_repetitions=1";
    char* arguments[] = {program.data(), filter.data(), repetitions.data(), nullptr};
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        environment.emplace_back(*variable);
    }
    environment.push_back(std::string(kChildReportVariable) + "=" + report);
    std::vector<char*> variables;
    for (std::string& variable : environment) {
        variables.push_back(variable.data());
    }
    variables.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments, variables.data());
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (failed != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return 0;
    }
    long peak = 0;
    std::ifstream(report) >> peak;
    return peak;
}

void BattleAgainPeakRss(benchmark::State& state) {
    const int battles = static_cast<int>(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        peak = childPeakKb(battles);
        if (peak <= 0) {
            state.SkipWithError("the child's battles did not all end");
            return;
        }
        state.SetIterationTime(static_cast<double>(peak) * 1e-6); // KB shown as microseconds
    }
    state.counters["peak_kb"] = static_cast<double>(peak);
}

BENCHMARK(WholeStage)
    ->Args({kFirstStage.chapter, kFirstStage.stage})
    ->Args({kBusiestStage.chapter, kBusiestStage.stage})
    ->Args({kSlowStages[0].chapter, kSlowStages[0].stage})
    ->Args({kSlowStages[1].chapter, kSlowStages[1].stage})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LostBattleFrame)
    ->Args({kBusiestStage.chapter, kBusiestStage.stage, static_cast<int>(ClosingFrame::ResultScreen)})
    ->Args({kBusiestStage.chapter, kBusiestStage.stage, static_cast<int>(ClosingFrame::SlowestOther)})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FullestFrame)
    ->Args({kBusiestStage.chapter, kBusiestStage.stage})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BattleAgainPeakRss)->Arg(1)->Arg(8)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

const bool g_bSweep = [] {
    if (std::getenv(kChildReportVariable)) {
        benchmark::RegisterBenchmark("BattleAgainChild", BattleAgainChild)
            ->Arg(1)
            ->Arg(8)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    if (std::getenv("BATTLE_BENCH_TRACE")) {
        benchmark::RegisterBenchmark("StageTrace", StageTrace)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    if (std::getenv("BATTLE_BENCH_SWEEP")) {
        benchmark::RegisterBenchmark("StageSweep", StageSweep)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

const bool g_bPairs = addBenchPairs({
    {"peak memory after 8 battles of the busiest stage in one run (KB), beside after 1",
     "BattleAgainPeakRss/8", "BattleAgainPeakRss/1", 1.02, BenchPair::Time::Real},
    {"whole stage 1-1, mean frame (goal: 2,000x real time, 8.3 us), beside 40 a side", "WholeStage/1/1",
     "SoldierBattleFrame/40", 0.0, BenchPair::Time::Real},
    {"whole busiest stage, mean frame (goal: 5,000x real time, 3.3 us), beside 40 a side", "WholeStage/2/6",
     "SoldierBattleFrame/40", 0.0, BenchPair::Time::Real},
    {"whole stage 2-2, mean frame (goal: 5,000x real time, 3.3 us), beside 40 a side", "WholeStage/2/2",
     "SoldierBattleFrame/40", 0.0, BenchPair::Time::Real},
    {"whole stage 3-1, mean frame (goal: 5,000x real time, 3.3 us), beside 40 a side", "WholeStage/3/1",
     "SoldierBattleFrame/40", 0.0, BenchPair::Time::Real},
    {"lost busiest stage, the result screen's frame (goal: 150 us), beside 40 a side",
     "LostBattleFrame/2/6/0", "SoldierBattleFrame/40", 0.0, BenchPair::Time::Real},
    {"lost busiest stage, its slowest other frame (goal: 50 us), beside 40 a side", "LostBattleFrame/2/6/1",
     "SoldierBattleFrame/40", 0.0, BenchPair::Time::Real},
    {"busiest stage's fullest frame (goal: 100 us), beside 40 a side", "FullestFrame/2/6",
     "SoldierBattleFrame/40", 0.0, BenchPair::Time::Cpu},
});

} // namespace
