#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Sprite.h"

#include <string>

// A sprite that works as a simple push button: while a touch that began on it lasts it shows its
// pressed picture over the normal one; its owner polls isButtonDown / isButtonUp. It listens to single
// touches itself without swallowing them, so nodes below still hear them. Main thread only.
class TouchableSprite : public engine::Sprite {
public:
    // Both are sprite-frame names; an empty pressed name gives no pressed picture. Autoreleased; null
    // when the normal frame is not in the sprite-frame cache.
    static TouchableSprite* create(const std::string& normalFrame, const std::string& pressedFrame);
    ~TouchableSprite() override;

    // A touch that begins inside the sprite's content rectangle is taken (when touches are enabled) and
    // puts the sprite down; its end, or its cancellation by the system, releases it (up).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Shows the pressed picture and marks the sprite down (not up); true.
    bool setTouchedState();

    bool isButtonDown() const { return m_bButtonDown && !m_bButtonUp; }
    bool isButtonUp() const { return m_bButtonUp && !m_bButtonDown; }
    void setTouchEnabled(bool enabled) { m_bTouchEnabled = enabled; }
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    // Null without a pressed picture; owned as a child.
    engine::Sprite* getPressedSprite() const { return m_ptrPressedSprite; }

private:
    TouchableSprite() = default;
    void releaseButton();

    bool m_bTouchEnabled = true;
    bool m_bButtonDown = false;
    bool m_bButtonUp = false;
    engine::Sprite* m_ptrPressedSprite = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_ptrTouchListener; // registered while alive
};
