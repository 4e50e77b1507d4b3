// One frame of the engine's loop over a scene of busy nodes: every node runs a move-and-fade sequence
// and a per-frame update. Reports the time per frame (the battle frame budget is far below 1 ms).
#include "BenchFrames.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

namespace {

// A node whose update does a little work, as a unit's would.
class Walker : public engine::Node {
public:
    static Walker* create() {
        auto* walker = new Walker();
        walker->autorelease();
        return walker;
    }
    void update(float dt) override { m_fDistance += dt * 30.f; }

private:
    float m_fDistance = 0.f;
};

void NodeFrame(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    engine::Scene* scene = bench::startScene();
    for (int i = 0; i < nodeCount; ++i) {
        Walker* walker = Walker::create();
        walker->setPosition(static_cast<float>(i % 1136), static_cast<float>(i % 640));
        scene->addChild(walker);
        walker->scheduleUpdate();
        walker->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, engine::Vec2(40, 0)), engine::FadeTo::create(0.25f, 100),
            engine::MoveBy::create(0.5f, engine::Vec2(-40, 0)), engine::FadeTo::create(0.25f, 255),
            nullptr)));
    }
    bench::measureFrames(state, nodeCount);
}

} // namespace

BENCHMARK(NodeFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
