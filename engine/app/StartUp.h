#pragma once

namespace engine {

// What the engine's native start-up does on the phone, for the host and tests:
// `launch` keeps the Java VM pointer (null on the desktop), calls the game's application-init hook
// `game_application_init(env, activity)` (an extern "C" function of the game, which creates the
// application delegate), then sets the GL context attributes and runs the delegate's launch. The frames
// follow through `runFrames` (or Director::mainLoop). Main thread only.
class StartUp {
public:
    // False when the game has no hook, the hook made no delegate, or the launch failed.
    static bool launch(void* javaVM, void* env, void* activity);
    // The Java VM given at launch, or null (desktop).
    static void* getJavaVM();
    // Forgets the VM given at launch, for a process that starts the game more than once (the tests).
    static void forgetJavaVM();
    // Runs `frames` frames of `dt` seconds each.
    static void runFrames(int frames, float dt);
    // The phone's app switch: the delegate's background and foreground calls.
    static void enterBackground();
    static void enterForeground();
};

} // namespace engine
