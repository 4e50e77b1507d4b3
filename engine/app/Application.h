#pragma once

namespace engine {

// The application delegate's base: the game derives its delegate from it and creates exactly one
// (in its application-init hook). The engine calls the delegate at launch and when the app goes to the
// background or comes back. Main thread only.
class Application {
public:
    enum class Platform { OS_LINUX, OS_ANDROID };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The delegate created last, or null.
    static Application* getInstance();

    // Sets the GL context attributes (GLView::setGLContextAttrs) before the view is made.
    virtual void initGLContextAttrs() {}
    // Builds the view and runs the first scene; false aborts the start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    Platform getTargetPlatform() const { return Platform::OS_LINUX; }
};

} // namespace engine
