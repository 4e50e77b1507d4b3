/*
 * Tracks the delegate constructed last; destroying an older one leaves the newer one registered.
 */
#include "engine/app/Application.h"

namespace engine {

namespace {

Application* s_pApplication = nullptr;

} // namespace

Application::Application() {
    s_pApplication = this;
}

Application::~Application() {
    if (s_pApplication == this) {
        s_pApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return s_pApplication;
}

} // namespace engine
