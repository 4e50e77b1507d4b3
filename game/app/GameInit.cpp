#include "game/app/AppDelegate.h"

#include <cstdio>

// The application-init hook the platform's start-up entry calls once, with the Java environment and the
// activity (both unused). Writes the game's one log line, then makes the application delegate, which
// the engine keeps for the life of the process.
extern "C" void game_application_init(void* /*env*/, void* /*activity*/) {
    std::fprintf(stderr, "D/main: %s\n", __func__);
    new AppDelegate();
}
