#pragma once

// The frame benchmarks' common steps: a running scene on a 1136 x 640 view, and the measured frames.
#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/scene/Scene.h"
#include "game/services/RandomScript.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace bench {

constexpr float kFrame = 1.f / 60.f;
constexpr unsigned kSeed = 7;
constexpr time_t kStartTime = 1767225600;

// What a fresh `game-host --seed` run starts from, whatever ran before in this process (other
// benchmarks, in the random order of the interleaved repetitions, or an earlier iteration): the random
// device fixed, the game's generator unseeded (its next draw seeds it from the device again) and the
// clocks back at the start, following the frames. Without it a battle goes on from the draws of the
// ones before it, and its frames depend on the order the benchmarks ran in.
inline void replayFromSeed() {
    engine::RandomDevice::setFixedValue(kSeed);
    Util::resetRandom();
    engine::Clock::setFixedTime(kStartTime);
    engine::Clock::setFixedMonotonic(0);
    engine::Clock::setFollowFrames(true);
}

// Back to the system's device and clocks, the generator unseeded.
inline void forgetSeed() {
    engine::Clock::useSystemClocks();
    engine::RandomDevice::clearFixedValue();
    Util::resetRandom();
}

// A scene running from the frame this runs; owned by the director.
inline engine::Scene* startScene() {
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect("bench", engine::Rect(0, 0, 1136, 640)));
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    return scene;
}

// Runs one frame to settle what was added, measures one `Director::mainLoop` per iteration, then ends
// the director's run.
inline void measureFrames(benchmark::State& state, int nodeCount) {
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(kFrame);
    for (auto _ : state) {
        director->mainLoop(kFrame);
    }
    state.counters["nodes"] = nodeCount;
    director->end();
}

} // namespace bench
