/*
 * Steps the engine on behalf of the script: each line's command calls back into the runner to
 * advance frames, send input or record a result. Script time passes in runFrames; touches and the
 * back key go straight to the director's current GL view without running a frame. A failed
 * expectation sets a flag that nothing here clears, so a later success cannot hide it.
 */
#include "host/ScriptRunner.h"

#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "host/SceneDump.h"
#include "host/Timeline.h"

#include <cmath>

namespace host {

namespace {

constexpr int FINGER = 0;

engine::GLView* view() {
    return engine::Director::getInstance()->getOpenGLView();
}

} // namespace

void ScriptRunner::run(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines) {
        line.command->run(*this, line);
    }
}

void ScriptRunner::runFrames(int count) {
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < count; ++frame) {
        director->mainLoop(director->getAnimationInterval());
        ++m_nFramesRun;
        reportSceneChange();
        m_summary.watchFrame();
    }
}

int ScriptRunner::framesFor(double seconds) const {
    // Rounding keeps a quotient just under a whole number from losing a frame: 2.6 seconds at 1/60
    // gives 156. The limit is tested on the double, because converting a larger value to int is
    // undefined.
    const double frames = std::round(seconds / engine::Director::getInstance()->getAnimationInterval());
    return frames >= double(INT32_MAX) ? INT32_MAX : static_cast<int>(frames);
}

void ScriptRunner::reportSceneChange() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (m_bSceneReported && m_lastScene.get() == running) {
        return;
    }
    // Before the first scene a null stays silent; once a scene has been reported, a change to null
    // is reported too.
    if (running == nullptr && !m_bSceneReported) {
        return;
    }
    m_lastScene = running;
    m_bSceneReported = true;
    Timeline::event("scene", sceneClassName(running));
}

void ScriptRunner::touchBegan(const engine::Vec2& location) {
    view()->handleTouchBegan(FINGER, location);
}

void ScriptRunner::touchMoved(const engine::Vec2& location) {
    view()->handleTouchMoved(FINGER, location);
}

void ScriptRunner::touchEnded(const engine::Vec2& location) {
    view()->handleTouchEnded(FINGER, location);
}

void ScriptRunner::pressBackKey() {
    view()->handleBackKey();
}

void ScriptRunner::expect(const ScriptLine& line, bool passed, const std::string& detail) {
    if (passed) {
        Timeline::event("expect", "ok " + line.text);
        return;
    }
    m_bFailed = true;
    Timeline::event("expect", "failed " + line.text + (detail.empty() ? "" : ": " + detail));
}

} // namespace host
