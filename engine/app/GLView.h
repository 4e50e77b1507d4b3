#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"

#include <map>
#include <string>

namespace engine {

// How the design resolution maps onto the frame (the device screen).
enum class ResolutionPolicy {
    EXACT_FIT,    // both axes stretched: the whole design is visible, distorted
    NO_BORDER,    // one scale, the frame filled: part of the design may be cut off
    SHOW_ALL,     // one scale, the whole design visible: borders may remain
    FIXED_HEIGHT, // the design height is kept; the width follows the frame's aspect
    FIXED_WIDTH,  // the design width is kept; the height follows the frame's aspect
    UNKNOWN,      // no design resolution set: the design is the frame
};

// Colour, depth and stencil bits the application asks of its GL context.
struct GLContextAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisamplingCount = 0;
};

// The headless stand-in for the window or phone surface: a frame size in screen pixels, a design
// resolution the game lays out in, and the entry points through which the host and tests feed
// touches and keys. Touch locations are in world space (design pixels, origin bottom-left). Main
// thread only.
class GLView : public Ref {
public:
    // Autoreleased. `create` gives a 960 x 640 frame.
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return m_strViewName; }
    bool isOpenGLReady() const { return true; }
    // Closes the view (the host's end of the run).
    void end() { m_bClosed = true; }
    bool isClosed() const { return m_bClosed; }

    // sizes
    const Size& getFrameSize() const { return m_sizeFrame; }
    void setFrameSize(float width, float height);
    // For FIXED_HEIGHT and FIXED_WIDTH the other side is widened to the frame's aspect (rounded up).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_sizeDesign; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // The part of the design that shows on the frame, and where it starts (design pixels).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Screen pixels per design pixel.
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }

    // input (host and tests); ids identify fingers, a second "began" of a held id is ignored
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    void handleKeyPressed(EventKeyboard::KeyCode keyCode);
    void handleKeyReleased(EventKeyboard::KeyCode keyCode);
    // A press and release of the phone's back key.
    void handleBackKey();

private:
    explicit GLView(const std::string& viewName) : m_strViewName(viewName) {}
    void updateDesignResolution();
    void dispatchTouch(int id, const Vec2& location, EventTouch::EventCode code);

    std::string m_strViewName;
    bool m_bClosed = false;
    Size m_sizeFrame;
    Size m_sizeRequestedDesign;
    Size m_sizeDesign;
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    float m_fScaleX = 1.f;
    float m_fScaleY = 1.f;
    std::map<int, RefPtr<Touch>> m_mapTouches; // fingers down
};

} // namespace engine
