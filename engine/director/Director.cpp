/*
 * Turns one call per frame into the order the rest of the engine relies on, from scene change to
 * pool drain. Scene requests are only stored in a pending pointer, and `setNextScene` acts on it
 * at one point, before the scheduler steps, so no scene is swapped in the middle of an update.
 */
#include "engine/director/Director.h"

#include "engine/app/GLView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/ActionManager.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Scene.h"

#include <utility>

namespace engine {

namespace {

// The exit calls and clean-up of a scene that stops running; the director's count goes with `scene`.
void retire(RefPtr<Scene> scene) {
    if (scene) {
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
}

} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main (statics of the game) still reach the managers.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : m_pScheduler(new Scheduler()), m_pActionManager(new ActionManager()),
      m_pEventDispatcher(new EventDispatcher()) {
    // The manager is stepped as a scheduler update, so its dt carries the time scale and a paused
    // director stops it too. The lambda captures nothing, which lets it convert to the plain
    // function pointer an update takes.
    m_pScheduler->scheduleUpdate(
        m_pActionManager, Scheduler::PRIORITY_SYSTEM, false,
        [](void* actions, float dt) { static_cast<ActionManager*>(actions)->update(dt); });
}

// scenes

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    // Null is ignored, so it cannot cancel a change already waiting.
    if (scene && scene != m_ptrNextScene.get()) {
        m_ptrNextScene = scene;
    }
}

// Both members change before any callback runs, so the exit calls already see the new scene as the
// running one, and a `replaceScene` made in a callback waits for the next frame.
void Director::setNextScene() {
    RefPtr<Scene> old = std::move(m_ptrRunningScene);
    m_ptrRunningScene = std::move(m_ptrNextScene);
    retire(std::move(old));
    if (m_ptrRunningScene) {
        m_ptrRunningScene->onEnter();
        m_ptrRunningScene->onEnterTransitionDidFinish();
    }
}

void Director::end() {
    // Dropped first, so a scene still waiting never enters.
    m_ptrNextScene.reset();
    retire(std::move(m_ptrRunningScene));
    setOpenGLView(nullptr);
    AutoreleasePool::getInstance().clear();
}

// frame loop

void Director::mainLoop(float dt) {
    m_pScheduler->runFunctionsInMainThread();
    mainLoopKeepingQueuedFunctions(dt);
}

void Director::mainLoopKeepingQueuedFunctions(float dt) {
    // A requested scene stays pending here; the frame count and last dt keep their values.
    if (!m_bAnimating) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    m_fDeltaTime = dt;
    if (m_ptrNextScene) {
        setNextScene();
    }
    if (!m_bPaused) {
        m_pScheduler->update(dt);
    }
    // Reached while paused too, with the unscaled dt.
    Clock::frameElapsed(dt);
    ++m_uTotalFrames;
    AutoreleasePool::getInstance().clear();
}

void Director::pause() {
    m_bPaused = true;
}

void Director::resume() {
    m_bPaused = false;
}

void Director::stopAnimation() {
    m_bAnimating = false;
}

void Director::startAnimation() {
    m_bAnimating = true;
}

void Director::setAnimationInterval(float seconds) {
    // Zero, negative and NaN values leave the old interval in place.
    if (seconds > 0.f) {
        m_fAnimationInterval = seconds;
    }
}

// view

void Director::setOpenGLView(GLView* view) {
    m_ptrView = view;
}

Size Director::getWinSize() const {
    return m_ptrView ? m_ptrView->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return m_ptrView ? m_ptrView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return m_ptrView ? m_ptrView->getVisibleOrigin() : Vec2::ZERO;
}

} // namespace engine
