#pragma once

#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace enginetest {

constexpr float kFrame = 1.f / 60.f;

// A running scene on a 1136 x 640 view: nodes added to `scene` run from the next frame.
class SceneFixture : public testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 1136, 640)));
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
    }
    // Leaves the director as a fresh process would find it, so the cases also run in one process.
    void TearDown() override {
        director->end();
        director->getEventDispatcher()->removeAllEventListeners();
        director->getScheduler()->setTimeScale(1.f);
        director->resume();
        director->startAnimation();
    }

    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            director->mainLoop(kFrame);
        }
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr; // owned by the director
};

} // namespace enginetest
