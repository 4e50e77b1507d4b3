#pragma once

// The frame benchmarks' common steps: a running scene on a 1136 x 640 view, and the measured frames.
#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace bench {

constexpr float kFrame = 1.f / 60.f;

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
