/*
 * Drives the application's life for the host: launch runs the game's hook, looks up the delegate
 * that the hook constructed and starts it; frames and app switches are passed on afterwards. App
 * switches do nothing while no delegate exists.
 */
#include "engine/app/StartUp.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

// Defined by the game library; weak so that engine programs without a game still link.
extern "C" void game_application_init(void* env, void* activity) __attribute__((weak));

namespace engine {

namespace {

void* s_pJavaVM = nullptr;

} // namespace

bool StartUp::launch(void* javaVM, void* env, void* activity) {
    // Stored before the hook runs, so game code called from there can already fetch it through
    // getJavaVM. It stays set when the launch fails.
    s_pJavaVM = javaVM;
    // An undefined weak function has a null address, so this tests whether the game library was
    // linked in.
    if (!game_application_init) {
        log("StartUp: the game's game_application_init hook is missing; link the game library");
        return false;
    }
    game_application_init(env, activity);
    Application* application = Application::getInstance();
    if (!application) {
        log("StartUp: game_application_init created no application delegate");
        return false;
    }
    application->initGLContextAttrs();
    return application->applicationDidFinishLaunching();
}

void* StartUp::getJavaVM() {
    return s_pJavaVM;
}

void StartUp::forgetJavaVM() {
    s_pJavaVM = nullptr;
}

void StartUp::runFrames(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(dt);
    }
}

void StartUp::enterBackground() {
    if (Application* application = Application::getInstance()) {
        application->applicationDidEnterBackground();
    }
}

void StartUp::enterForeground() {
    if (Application* application = Application::getInstance()) {
        application->applicationWillEnterForeground();
    }
}

} // namespace engine
