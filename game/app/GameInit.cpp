// The application-init hook the platform's start-up entry calls; the application delegate arrives
// with the start-up code.
extern "C" void game_application_init(void* /*env*/, void* /*activity*/) {}
