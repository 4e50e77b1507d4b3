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

// The exit calls and clean-up of a scene that stops running; releases the director's count.
void retire(Scene* scene) {
    if (scene) {
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        scene->release();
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
    ActionManager* actions = m_pActionManager;
    m_pScheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                                 [actions](float dt) { actions->update(dt); });
}

// scenes

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == m_pNextScene) {
        return;
    }
    scene->retain();
    if (m_pNextScene) {
        m_pNextScene->release();
    }
    m_pNextScene = scene;
}

void Director::setNextScene() {
    Scene* old = m_pRunningScene;
    m_pRunningScene = m_pNextScene;
    m_pNextScene = nullptr;
    retire(old);
    if (m_pRunningScene) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void Director::end() {
    if (m_pNextScene) {
        m_pNextScene->release();
        m_pNextScene = nullptr;
    }
    retire(std::exchange(m_pRunningScene, nullptr));
    setOpenGLView(nullptr);
    AutoreleasePool::getInstance().clear();
}

// frame loop

void Director::mainLoop(float dt) {
    m_pScheduler->runFunctionsInMainThread();
    if (!m_bAnimating) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    m_fDeltaTime = dt;
    if (m_pNextScene) {
        setNextScene();
    }
    if (!m_bPaused) {
        m_pScheduler->update(dt);
    }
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
    if (seconds > 0.f) {
        m_fAnimationInterval = seconds;
    }
}

// view

void Director::setOpenGLView(GLView* view) {
    if (view == m_pView) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (m_pView) {
        m_pView->release();
    }
    m_pView = view;
}

Size Director::getWinSize() const {
    return m_pView ? m_pView->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return m_pView ? m_pView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return m_pView ? m_pView->getVisibleOrigin() : Vec2::ZERO;
}

} // namespace engine
