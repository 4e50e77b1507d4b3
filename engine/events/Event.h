#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

// Something the dispatcher delivers to listeners. A listener may stop its propagation: the listeners
// after it then get nothing.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : m_type(type) {}

    Type getType() const { return m_type; }
    void stopPropagation() { m_bStopped = true; }
    bool isStopped() const { return m_bStopped; }
    // The node whose listener is being called (scene-graph listeners), else null.
    Node* getCurrentTarget() const { return m_pCurrentTarget; }
    void setCurrentTarget(Node* target) { m_pCurrentTarget = target; }

private:
    Type m_type;
    bool m_bStopped = false;
    Node* m_pCurrentTarget = nullptr; // not owned
};

// A touch phase of one or more fingers, as the GL view reports it.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}

    EventCode getEventCode() const { return m_eventCode; }
    void setEventCode(EventCode code) { m_eventCode = code; }
    // The touches of this event; not retained by the event, alive while it is dispatched.
    const std::vector<Touch*>& getTouches() const { return m_vTouches; }
    void setTouches(const std::vector<Touch*>& touches) { m_vTouches = touches; }

private:
    EventCode m_eventCode = EventCode::BEGAN;
    std::vector<Touch*> m_vTouches;
};

// A key pressed or released (the phone's back key reaches the game this way).
class EventKeyboard : public Event {
public:
    // Key codes of the keys a phone has, plus the desktop keys that stand in for them.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_ESCAPE = KEY_BACK,
        KEY_MENU = 15,
        KEY_BACKSPACE = 7,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
    };

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::KEYBOARD), m_keyCode(keyCode), m_bPressed(pressed) {}

    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_bPressed; }

private:
    KeyCode m_keyCode;
    bool m_bPressed;
};

// An event by name with an untyped payload (not owned).
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), m_strEventName(eventName) {}

    const std::string& getEventName() const { return m_strEventName; }
    void* getUserData() const { return m_pUserData; }
    void setUserData(void* data) { m_pUserData = data; }

private:
    std::string m_strEventName;
    void* m_pUserData = nullptr;
};

} // namespace engine
