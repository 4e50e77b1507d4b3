// One frame of the engine's loop over 1,000 skeleton nodes, each looping a 1 s animation with four
// events and four counting listeners, beside the same loop over 1,000 nodes whose update does nothing
// (the floor). The difference over 1,000 is the animation cost of one unit a frame; a battle has ~60.
#include "BenchFrames.h"
#include "BenchPairs.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonRenderer.h"
#include "engine/resources/FileUtils.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using bench::kFrame;

constexpr const char* kSkeleton = R"({"width": 100, "height": 200, "animations": {"attack": {"duration": 1.0,
  "events": [{"time": 0.1, "name": "a"}, {"time": 0.35, "name": "b"}, {"time": 0.6, "name": "c"},
             {"time": 1.0, "name": "d"}]}}})";

// A node that does nothing each frame: what any scheduled node costs.
class Idle : public engine::Node {
public:
    static Idle* create() { return engine::autoreleased(new Idle()); }
    void update(float) override {}
};

struct Counts {
    long starts = 0, ends = 0, completions = 0, events = 0;
};

engine::SkeletonRenderer* loadSkeleton() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "animation-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "unit.json") << kSkeleton;
    std::ofstream(folder / "unit.atlas");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string root = files->getResourceRoot();
    files->setResourceRoot(folder.string());
    engine::SkeletonRenderer* renderer =
        engine::SkeletonRenderer::createWithFile("unit.json", "unit.atlas", 1.f);
    files->setResourceRoot(root); // the other benchmarks read the source assets
    return renderer;
}

void SkeletonFrame(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    engine::Scene* scene = bench::startScene();
    engine::RefPtr<engine::SkeletonRenderer> renderer(loadSkeleton());
    Counts counts;
    for (int i = 0; i < nodeCount; ++i) {
        engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithRenderer(renderer.get());
        node->setStartListener([&counts](int) { ++counts.starts; });
        node->setEndListener([&counts](int) { ++counts.ends; });
        node->setCompleteListener([&counts](int, int) { ++counts.completions; });
        node->setEventListener([&counts](int, const engine::SkeletonEvent&) { ++counts.events; });
        node->setAnimation(0, "attack", true);
        scene->addChild(node);
        // Spread the nodes over the animation so that events arrive on every frame, as in a battle (a node
        // advances only while it runs, so after it joined the running scene).
        node->update(static_cast<float>(i % 60) * kFrame);
    }
    bench::measureFrames(state, nodeCount);
    // Counted over the settling frame and the measured ones.
    state.counters["events/frame"] =
        benchmark::Counter(static_cast<double>(counts.events), benchmark::Counter::kAvgIterations);
}

void FloorFrame(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    engine::Scene* scene = bench::startScene();
    for (int i = 0; i < nodeCount; ++i) {
        Idle* node = Idle::create();
        scene->addChild(node);
        node->scheduleUpdate();
    }
    bench::measureFrames(state, nodeCount);
}

} // namespace

BENCHMARK(SkeletonFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

namespace {

const bool g_bPairs = addBenchPairs({
    {"skeleton frame, 1,000 nodes, beside idle nodes", "SkeletonFrame/1000", "FloorFrame/1000", 0.0,
     BenchPair::Time::Cpu},
});

} // namespace
