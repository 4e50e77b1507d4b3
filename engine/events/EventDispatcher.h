#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// Delivers touches, keys and custom events to the registered listeners. Order: fixed priorities below
// 0 (lower first), then scene-graph listeners with the node drawn on top first (higher global z-order
// first, then later in the drawing walk of the running scene), then fixed priorities above 0. A scene-graph
// listener hears only while its node is in the running scene, running and not paused. A listener added
// while an event is delivered hears from the next event on; one removed, paused or disabled by an
// earlier listener of the same event is skipped at once and hears nothing more of it. Main thread only.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // registration; the dispatcher retains the listener until it is removed
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `fixedPriority` must not be 0 (reserved for scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for a custom event; returned not retained for the caller.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setPriority(EventListener* listener, int fixedPriority);
    bool hasEventListener(const std::string& listenerID) const;

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }

    // delivery
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    using Listeners = std::vector<RefPtr<EventListener>>;

    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    template <typename Predicate> void removeListenersIf(Predicate matches);
    void setPausedForTarget(Node* node, bool paused, bool recursive);
    // The registered listeners with the id, in delivery order, each able to hear now.
    Listeners listenersInOrder(const std::string& listenerID) const;
    std::unordered_map<const Node*, size_t> drawingOrder() const;
    bool canHear(const EventListener& listener) const;
    void dispatchTouchEvent(EventTouch* event);
    // Ended or cancelled touches are no listener's any more.
    void dropClaims(const std::vector<Touch*>& touches);
    void dispatchOneByOne(EventTouch* event, const Listeners& listeners, std::vector<Touch*>& unclaimed);
    void dispatchAllAtOnce(EventTouch* event, const Listeners& listeners, const std::vector<Touch*>& touches);
    void dispatchToEach(Event* event, const std::string& listenerID,
                        const std::function<void(EventListener&)>& deliver);

    Listeners m_vListeners; // in order of registration
    bool m_bEnabled = true;
};

} // namespace engine
