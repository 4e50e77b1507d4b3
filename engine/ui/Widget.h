#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {

class Touch;

namespace ui {

// Where a widget's picture comes from: a file below the resource root, or a frame of a loaded
// sprite sheet (by frame name, from the sprite-frame cache).
enum class TextureResType { LOCAL = 0, PLIST = 1 };

// The base of every UI widget: a node that can take touches. A touch-enabled widget registers a
// one-by-one touch listener at its scene-graph priority; the topmost touch-enabled widget whose
// content rectangle holds the touch takes it and, swallowing by default, keeps it from the nodes
// below. Its touch-event listener then gets BEGAN, MOVED for each move, and ENDED when the touch is
// lifted inside the widget or CANCELED when it is lifted outside (or the system cancels it); moving
// out only clears the pressed look, moving back in restores it. Each event is also passed to the
// parent widget (`interceptTouchEvent`) unless propagation is turned off. Main thread only.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    // (sender, event type); the sender is the widget, alive for the whole call.
    using TouchEventCallback = std::function<void(Ref*, TouchEventType)>;
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // touch
    // Registers (true) or removes (false) the widget's touch listener. Disabled by default, except on
    // the kinds that exist to be touched (button, check box, scroll view, text field).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    // Replaces the touch-event listener (an empty function removes it).
    void addTouchEventListener(const TouchEventCallback& callback) { m_touchEventCallback = callback; }
    const TouchEventCallback& getTouchEventListener() const { return m_touchEventCallback; }
    // Whether a touch this widget takes is kept from the nodes below it (default true).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_bSwallowTouches; }
    // Whether touch events are also passed to the parent widget (default true).
    void setPropagateTouchEvents(bool propagate) { m_bPropagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return m_bPropagateTouchEvents; }
    // Whether a world point (pixels) lies in the content rectangle (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor widget also holds the point (a clipped-away child is not hit).
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Called with the events of a descendant widget's touch; the base passes them further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // World locations of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }

    // state
    // A disabled widget takes no touches (the touch goes to what lies below) and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    // Not bright: the greyed (disabled) look, the widget still takes touches.
    void setBright(bool bright);
    bool isBright() const { return m_bBright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_brightStyle; }
    // The pressed look, set while a touch is held inside the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_bHighlighted; }

    // size
    // When true (the default for pictures and texts) the content size follows the picture or text;
    // when false it keeps the size set with setContentSize.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_bIgnoreSize; }
    // The anchor point's position in world space (pixels).
    Vec2 getWorldPosition() const;

    // copy
    // A new widget of the same kind with this one's properties, listeners and widget children
    // (recursively); non-widget children are not copied. Autoreleased.
    Widget* clone() const;

    // description: the widget's state for the host's dump, each item led by a space:
    // ` touchable`, ` disabled`, ` grey`, then the kind's fields (` image="ok.png"`, ` percent=35`,
    // ` selected`...); empty for a plain widget in its default state
    virtual std::string getWidgetDescription() const;

    // The first widget of the tree under `root` (root included, depth first) with the name or tag;
    // null when none.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);

protected:
    Widget() = default;

    // state hooks of the kinds: the look to show
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // events of the widget's own touch, after the listener was called
    virtual void onTouchReleased() {}
    // cloning: a new empty widget of the kind, and the kind's own fields
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model);
    // Adds clones of the model's widget children.
    virtual void copyClonedWidgetChildren(const Widget* model);

    // touch handlers of the listener; `onTouchBegan` returns whether the widget takes the touch
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    Widget* getParentWidget() const;
    void dispatchTouchEvent(TouchEventType type, Touch* touch);

private:
    void copyProperties(const Widget* model);
    void updateLook();
    bool isVisibleInTree() const;

    // touch
    bool m_bTouchEnabled = false;
    bool m_bSwallowTouches = true;
    bool m_bPropagateTouchEvents = true;
    RefPtr<EventListenerTouchOneByOne> m_ptrTouchListener;
    TouchEventCallback m_touchEventCallback;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;

    // state
    bool m_bEnabled = true;
    bool m_bBright = true;
    bool m_bHighlighted = false;
    BrightStyle m_brightStyle = BrightStyle::NONE;
    bool m_bIgnoreSize = false;
};

} // namespace ui
} // namespace engine
