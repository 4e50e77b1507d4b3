#pragma once

#include "engine/app/Application.h"

// The game's application delegate: the engine creates nothing itself; the application-init hook makes
// the one delegate, and the engine reports the launch and the app's trips to the background to it.
// It holds no state. Main thread only.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;

    // The GL view "My Game" at 1136 x 640 unless the engine already has a view (which keeps its size),
    // frame statistics off, 1/60 s frames, the profile loaded (which starts the cloud login), then the
    // cover scene. Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses the background music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then resumes the background music.
    void applicationWillEnterForeground() override;
    // 8 bits each of red, green, blue and alpha, 24 of depth, 8 of stencil.
    void initGLContextAttrs() override;
};
