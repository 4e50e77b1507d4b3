#pragma once

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

// A set of callbacks registered with the event dispatcher, either for a node (scene-graph priority:
// the node drawn on top hears first; silent while the node is paused or not running) or with a fixed
// priority (lower first; negative before every scene-graph listener, positive after). The dispatcher
// retains a registered listener. Main thread only.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }
    // The listeners of one kind of event share an id; a custom listener's id is its event name.
    const std::string& getListenerID() const { return m_strListenerID; }
    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isPaused() const { return m_bPaused; }
    bool isRegistered() const { return m_bRegistered; }
    // The node of a scene-graph listener, else null; not owned.
    Node* getAssociatedNode() const { return m_pNode; }
    int getFixedPriority() const { return m_nFixedPriority; }
    virtual EventListener* clone() const = 0;

protected:
    EventListener(Type type, const std::string& listenerID) : m_type(type), m_strListenerID(listenerID) {}

private:
    friend class EventDispatcher;

    Type m_type;
    std::string m_strListenerID;
    bool m_bEnabled = true;
    bool m_bPaused = false;
    bool m_bRegistered = false;
    Node* m_pNode = nullptr;
    int m_nFixedPriority = 0;
};

// Touches one at a time: `onTouchBegan` returns whether the listener claims the touch; only a claiming
// listener gets that touch's moves, end or cancellation. A swallowing listener's claim hides the touch
// from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    // Autoreleased.
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne* clone() const override;

    void setSwallowTouches(bool swallow) { m_bSwallowTouches = swallow; }
    bool isSwallowTouches() const { return m_bSwallowTouches; }
    bool hasClaimed(const Touch* touch) const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

    bool m_bSwallowTouches = false;
    std::vector<const Touch*> m_vClaimedTouches; // not yet ended; the dispatcher drops them at their end
};

// All the touches of an event at once (those no swallowing one-by-one listener claimed).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_all_at_once";

    // Autoreleased.
    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce* clone() const override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
};

// Key presses and releases (the phone's back key arrives as KeyCode::KEY_BACK).
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__keyboard";

    // Autoreleased.
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() const override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

// Custom events of one name.
class EventListenerCustom : public EventListener {
public:
    // Autoreleased.
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    EventListenerCustom* clone() const override;

    std::function<void(EventCustom*)> onEvent;

private:
    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::CUSTOM, eventName) {}
};

} // namespace engine
