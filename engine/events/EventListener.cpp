/*
 * Creates and copies the concrete listener kinds. Each create returns an autoreleased object that
 * must be registered or retained to outlive the pool, and each clone builds on create, so a copy
 * starts unregistered, enabled and without a node, whatever the state of its source.
 */
#include "engine/events/EventListener.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // The swallow setting is copied but the claimed touches are not, so the copy has to claim
    // touches through its own onTouchBegan.
    copy->m_bSwallowTouches = m_bSwallowTouches;
    return copy;
}

// Compares addresses without reading the touch, which is why claims must be dropped before an
// address can be reused.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(m_vClaimedTouches.begin(), m_vClaimedTouches.end(), touch) != m_vClaimedTouches.end();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    auto* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* listener = autoreleased(new EventListenerCustom(eventName));
    listener->onEvent = callback;
    return listener;
}

EventListenerCustom* EventListenerCustom::clone() const {
    // The listener id is the event name, so the copy hears the same event.
    return create(getListenerID(), onEvent);
}

} // namespace engine
