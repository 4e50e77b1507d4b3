#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

// The process-wide driver of the frame loop: it owns the running scene, the scheduler, the action
// manager and the event dispatcher. The host (or the phone's surface) calls `mainLoop(dt)` once a frame.
// A frame: the functions queued for the main thread run; a scene change requested since the last frame
// takes effect (the old scene's exit calls, then the new one's enter calls); unless paused, the
// scheduler runs the actions, updates and callbacks; finally the autorelease pool is drained.
// Headless: nothing is drawn. Main thread only.
class Director {
public:
    static Director* getInstance();

    // scenes (retained while running or waiting to run)
    // Runs the first scene from the next frame on.
    void runWithScene(Scene* scene);
    // Swaps the running scene for this one at the start of the next frame; the last request of a frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_ptrRunningScene.get(); }
    // Releases the scenes and the view and drains the pool (end of the run).
    void end();

    // frame loop
    void mainLoop(float dt);
    // A frame that leaves the functions other threads queued for the next one: the host's uncounted
    // start-up frame, so that network answers and finished loads run in counted frames only.
    void mainLoopKeepingQueuedFunctions(float dt);
    // While paused, actions, updates and callbacks stop; touches and keys still arrive.
    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }
    // While the animation is stopped (the app is in the background), a frame only runs the functions
    // queued for the main thread and drains the pool: no scene change, action, update or callback.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_bAnimating; }
    // The frame interval the host runs at, in seconds (1/60 by default).
    float getAnimationInterval() const { return m_fAnimationInterval; }
    void setAnimationInterval(float seconds);
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }
    // Frames run since start-up, and the dt of the current or last frame (unscaled, seconds).
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    float getDeltaTime() const { return m_fDeltaTime; }

    // view and sizes (design pixels); without a view every size is zero
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_ptrView.get(); }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return 1.f; }

    // the shared managers; they live as long as the process
    Scheduler* getScheduler() const { return m_pScheduler; }
    ActionManager* getActionManager() const { return m_pActionManager; }
    EventDispatcher* getEventDispatcher() const { return m_pEventDispatcher; }

private:
    Director();
    void setNextScene();

    RefPtr<Scene> m_ptrRunningScene;
    RefPtr<Scene> m_ptrNextScene;
    RefPtr<GLView> m_ptrView;
    Scheduler* m_pScheduler = nullptr;
    ActionManager* m_pActionManager = nullptr;
    EventDispatcher* m_pEventDispatcher = nullptr;
    bool m_bPaused = false;
    bool m_bAnimating = true;
    bool m_bDisplayStats = false;
    float m_fAnimationInterval = 1.f / 60.f;
    float m_fDeltaTime = 0.f;
    unsigned int m_uTotalFrames = 0;
};

} // namespace engine
