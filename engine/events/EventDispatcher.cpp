/*
 * Keeps the listeners in one list, in order of registration, and turns an incoming event into
 * callbacks. dispatchEvent picks a route by event type; the route asks listenersInOrder for a
 * sorted list that retains its listeners, then checks canHear again before a callback, so
 * callbacks may add, remove or pause listeners during delivery. Touches go to the one-by-one
 * listeners first, and those not swallowed go on to the all-at-once listeners. Registration state
 * lives in the listener's own fields and in a counter on its node, so a listener leaving the list
 * must pass through unregister.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// registration

void EventDispatcher::addListener(EventListener* listener) {
    // One listener holds one node, one priority and one set of claims, so a second registration is
    // refused instead of overwriting them.
    if (listener->m_bRegistered) {
        log("EventDispatcher: listener '%s' is registered already; clone it to use it twice",
            listener->getListenerID().c_str());
        return;
    }
    listener->m_bRegistered = true;
    m_vListeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // Checked before any field is written: going on would overwrite m_pNode and raise the new
    // node's counter, and unregister could then no longer lower the counter of the first node.
    if (listener->m_bRegistered) {
        addListener(listener); // reports the double registration
        return;
    }
    listener->m_pNode = node;
    // The counter must equal the number of listed listeners with this node; removal and pausing
    // use it to avoid or shorten their scans.
    ++node->m_uEventListeners;
    listener->m_nFixedPriority = 0;
    // A listener added to a node that is not running starts paused and stays silent until
    // resumeEventListenersForTarget reaches it.
    listener->m_bPaused = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        return;
    }
    // Must come before the writes below, since clearing m_pNode on a scene-graph listener would
    // leave its node's counter too high.
    if (listener->m_bRegistered) {
        addListener(listener); // reports the double registration
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; using 1");
        fixedPriority = 1;
    }
    listener->m_pNode = nullptr;
    listener->m_nFixedPriority = fixedPriority;
    listener->m_bPaused = false;
    addListener(listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // The list's reference keeps the autoreleased listener alive after the pool lets go of it.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Undoes a registration. Clearing the flag makes canHear false, which also silences the listener
// in delivery lists already copied; the node's counter has to be lowered before the pointer to the
// node is cleared.
void EventDispatcher::unregister(EventListener* listener) {
    listener->m_bRegistered = false;
    if (listener->m_pNode) {
        --listener->m_pNode->m_uEventListeners;
    }
    listener->m_pNode = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Searches by address, so a null or unregistered listener matches nothing and the call does
    // nothing.
    auto found =
        std::find_if(m_vListeners.begin(), m_vListeners.end(),
                     [listener](const RefPtr<EventListener>& each) { return each.get() == listener; });
    if (found == m_vListeners.end()) {
        return;
    }
    RefPtr<EventListener> keep = *found; // the erase must not destroy it before it is marked
    m_vListeners.erase(found);
    unregister(keep.get());
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    removeListenersIf([type](const EventListener& listener) { return listener.getType() == type; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // A zero counter spares the scan of the whole list, which matters because most removals of
    // this kind come from nodes being destroyed.
    if (node->m_uEventListeners > 0) {
        removeListenersIf([node](const EventListener& listener) { return listener.m_pNode == node; });
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeListenersIf([&eventName](const EventListener& listener) {
        // The type is compared too, so an event name that equals a built-in id does not remove
        // touch or key listeners.
        return listener.getType() == EventListener::Type::CUSTOM && listener.getListenerID() == eventName;
    });
}

template <typename Predicate> void EventDispatcher::removeListenersIf(Predicate matches) {
    // Every node's destructor comes here: remove in place, without a new list. Delivery works on its own
    // copy, so this is safe during an event.
    m_vListeners.erase(std::remove_if(m_vListeners.begin(), m_vListeners.end(),
                                      [&](const RefPtr<EventListener>& listener) {
                                          // std::remove_if applies the predicate exactly once per
                                          // element, so a node's counter drops once for each
                                          // removed listener. The match has to be tested before
                                          // unregister, which clears the node it may compare.
                                          if (!matches(*listener)) {
                                              return false;
                                          }
                                          unregister(listener.get());
                                          return true;
                                      }),
                       m_vListeners.end());
}

void EventDispatcher::removeAllEventListeners() {
    Listeners all;
    // Swapping first leaves the member list empty while listeners are unregistered and released,
    // so code run by their destruction finds no half-cleared list.
    all.swap(m_vListeners);
    for (const RefPtr<EventListener>& listener : all) {
        unregister(listener.get());
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, false, recursive);
}

void EventDispatcher::setPausedForTarget(Node* node, bool paused, bool recursive) {
    // Stops as soon as the node's counted listeners are found: with two of them at indexes 0 and 3
    // in a list of 50, the loop ends after index 3. A node without listeners costs no scan.
    for (size_t left = node->m_uEventListeners, at = 0; left > 0 && at < m_vListeners.size(); ++at) {
        if (m_vListeners[at]->m_pNode == node) {
            m_vListeners[at]->m_bPaused = paused;
            --left;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            setPausedForTarget(child, paused, true);
        }
    }
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Unregistered listeners, scene-graph listeners and priority 0 are ignored silently. The new
    // value counts from the next time listenersInOrder sorts; a list already being delivered keeps
    // its order.
    if (listener && listener->m_bRegistered && !listener->m_pNode && fixedPriority != 0) {
        listener->m_nFixedPriority = fixedPriority;
    }
}

// Counts paused and disabled listeners as well, so true does not mean that an event would be
// heard.
bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    return std::any_of(m_vListeners.begin(), m_vListeners.end(), [&](const RefPtr<EventListener>& each) {
        return each->getListenerID() == listenerID;
    });
}

// ordering

std::unordered_map<const Node*, size_t> EventDispatcher::drawingOrder() const {
    std::unordered_map<const Node*, size_t> order;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        // The size before insertion is the rank: the first node visited gets 0, the next 1.
        // Without a running scene the map stays empty and listenersInOrder leaves out the
        // scene-graph listeners.
        visitInDrawingOrder(scene, [&order](const Node* node) { order.emplace(node, order.size()); });
    }
    return order;
}

// Tested when a list is collected and again just before a callback, because an earlier callback
// may have changed any of the three flags.
bool EventDispatcher::canHear(const EventListener& listener) const {
    return listener.m_bRegistered && listener.m_bEnabled && !listener.m_bPaused;
}

EventDispatcher::Listeners EventDispatcher::listenersInOrder(const std::string& listenerID) const {
    // Sort keys are copied here once per listener, so the comparison needs no map lookups or node
    // calls.
    struct Ranked {
        RefPtr<EventListener> listener;
        int band;      // 0 negative fixed, 1 scene graph, 2 positive fixed
        float globalZ; // scene graph: higher first
        size_t order;  // scene graph: later in the drawing walk first; fixed: priority then registration
        int priority;
    };
    std::vector<Ranked> ranked;
    std::unordered_map<const Node*, size_t> order;
    bool orderBuilt = false;
    for (size_t i = 0; i < m_vListeners.size(); ++i) {
        const RefPtr<EventListener>& listener = m_vListeners[i];
        if (listener->getListenerID() != listenerID || !canHear(*listener)) {
            continue;
        }
        if (Node* node = listener->m_pNode) {
            // The scene is walked at most once per call, and not at all when no matching listener
            // belongs to a node.
            if (!orderBuilt) {
                order = drawingOrder();
                orderBuilt = true;
            }
            auto found = order.find(node);
            // A node outside the running scene has no rank, so its listener is left out even when
            // its pause flag is clear.
            if (found == order.end() || !node->isRunning()) {
                continue;
            }
            ranked.push_back({listener, 1, node->getGlobalZOrder(), found->second, 0});
        } else {
            const int priority = listener->m_nFixedPriority;
            ranked.push_back({listener, priority < 0 ? 0 : 2, 0.f, i, priority});
        }
    }
    // Stability keeps fixed listeners of equal priority in order of registration. Example: A fixed
    // 3, B on a node of rank 2, C fixed -5, D on a node of rank 7 and E fixed 1, with equal global
    // z, come out as C, D, B, E, A.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.band != b.band) {
            return a.band < b.band;
        }
        if (a.band == 1) {
            if (a.globalZ != b.globalZ) {
                return a.globalZ > b.globalZ;
            }
            return a.order > b.order;
        }
        return a.priority < b.priority;
    });
    Listeners result;
    result.reserve(ranked.size());
    for (Ranked& each : ranked) {
        result.push_back(std::move(each.listener));
    }
    return result;
}

// delivery

void EventDispatcher::dispatchEvent(Event* event) {
    if (!m_bEnabled || !event) {
        return;
    }
    // Holds the event until delivery ends, even if a callback gives up the last other reference.
    RefPtr<Event> keep(event);
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        break;
    case Event::Type::KEYBOARD: {
        auto* key = static_cast<EventKeyboard*>(event);
        dispatchToEach(event, EventListenerKeyboard::LISTENER_ID, [key](EventListener& listener) {
            auto& keyboard = static_cast<EventListenerKeyboard&>(listener);
            // Both operands are members of the same type, so this binds to the chosen callback
            // without copying it. An empty one is skipped, as calling an empty std::function
            // throws.
            const auto& callback = key->isPressed() ? keyboard.onKeyPressed : keyboard.onKeyReleased;
            if (callback) {
                callback(key->getKeyCode(), key);
            }
        });
        break;
    }
    case Event::Type::CUSTOM: {
        auto* custom = static_cast<EventCustom*>(event);
        dispatchToEach(event, custom->getEventName(), [custom](EventListener& listener) {
            auto& each = static_cast<EventListenerCustom&>(listener);
            if (each.onEvent) {
                each.onEvent(custom);
            }
        });
        break;
    }
    }
}

// Delivery finishes before this returns, so `userData` has to stay valid only for the duration of
// the call. The release gives back the reference from `new`.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    auto* event = new EventCustom(eventName);
    event->setUserData(userData);
    dispatchEvent(event);
    event->release();
}

void EventDispatcher::dispatchToEach(Event* event, const std::string& listenerID,
                                     const std::function<void(EventListener&)>& deliver) {
    // Iterates over a retained copy, so a callback that changes m_vListeners neither invalidates
    // the loop nor destroys the listener being called.
    for (const RefPtr<EventListener>& listener : listenersInOrder(listenerID)) {
        if (!canHear(*listener)) {
            continue; // removed or paused by an earlier listener of this event
        }
        event->setCurrentTarget(listener->m_pNode);
        deliver(*listener);
        if (event->isStopped()) {
            break;
        }
    }
    // Reached after a stop as well, so the event does not keep pointing at a node once delivery is
    // over.
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // The touches stay alive for the whole delivery even if their view lets go of them.
    std::vector<RefPtr<Touch>> keep(event->getTouches().begin(), event->getTouches().end());
    // A working copy that swallowing listeners shrink while the event's own list stays whole. If
    // touches 1 and 2 arrive and 1 is swallowed, the all-at-once listeners get just 2.
    std::vector<Touch*> unclaimed = event->getTouches();
    const Listeners oneByOne = listenersInOrder(EventListenerTouchOneByOne::LISTENER_ID);
    if (!oneByOne.empty()) {
        dispatchOneByOne(event, oneByOne, unclaimed);
    }
    if (!event->isStopped() && !unclaimed.empty()) {
        // Collected after the one-by-one callbacks have run, so listeners they removed or paused
        // are already left out.
        const Listeners allAtOnce = listenersInOrder(EventListenerTouchAllAtOnce::LISTENER_ID);
        dispatchAllAtOnce(event, allAtOnce, unclaimed);
    }
    event->setCurrentTarget(nullptr);
    // Runs even when propagation was stopped, and uses the event's full list, so claims on
    // swallowed touches are dropped too.
    if (event->getEventCode() != EventTouch::EventCode::BEGAN &&
        event->getEventCode() != EventTouch::EventCode::MOVED) {
        dropClaims(event->getTouches());
    }
}

void EventDispatcher::dropClaims(const std::vector<Touch*>& touches) {
    // Every listener's, also one that could not hear the end (paused meanwhile): the view frees an
    // ended touch, and a later touch may be made at the same address.
    for (const RefPtr<EventListener>& each : m_vListeners) {
        if (each->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
            auto& claimed = static_cast<EventListenerTouchOneByOne&>(*each).m_vClaimedTouches;
            for (const Touch* touch : touches) {
                claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
            }
        }
    }
}

// Takes one touch through the listeners before starting the next. A claim without swallowing lets
// later listeners claim the same touch; a swallowing claim ends the walk for that touch.
void EventDispatcher::dispatchOneByOne(EventTouch* event, const Listeners& listeners,
                                       std::vector<Touch*>& unclaimed) {
    using Code = EventTouch::EventCode;
    for (Touch* touch : event->getTouches()) {
        for (const RefPtr<EventListener>& each : listeners) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*each);
            if (!canHear(listener)) {
                continue;
            }
            event->setCurrentTarget(listener.m_pNode);
            bool claimed = false;
            if (event->getEventCode() == Code::BEGAN) {
                claimed = listener.onTouchBegan && listener.onTouchBegan(touch, event);
                // The callback may have removed its own listener. dropClaims visits registered
                // listeners, so a claim stored now would outlive the touch.
                if (claimed && listener.m_bRegistered) {
                    listener.m_vClaimedTouches.push_back(touch);
                }
            } else if (listener.hasClaimed(touch)) {
                claimed = true;
                const Code code = event->getEventCode();
                const auto& callback = code == Code::MOVED   ? listener.onTouchMoved
                                       : code == Code::ENDED ? listener.onTouchEnded
                                                             : listener.onTouchCancelled;
                if (callback) {
                    callback(touch, event);
                }
            }
            // Ends the whole event, including touches not yet offered to any listener; the caller
            // then skips the all-at-once stage.
            if (event->isStopped()) {
                return;
            }
            // Applies to moves and ends as well as to the beginning, so a swallowed touch stays
            // hidden from later listeners in each phase the claimer hears.
            if (claimed && listener.m_bSwallowTouches) {
                unclaimed.erase(std::remove(unclaimed.begin(), unclaimed.end(), touch), unclaimed.end());
                break;
            }
        }
    }
}

void EventDispatcher::dispatchAllAtOnce(EventTouch* event, const Listeners& listeners,
                                        const std::vector<Touch*>& touches) {
    using Code = EventTouch::EventCode;
    for (const RefPtr<EventListener>& each : listeners) {
        auto& listener = static_cast<EventListenerTouchAllAtOnce&>(*each);
        if (!canHear(listener)) {
            continue;
        }
        // Set before each callback, since the same event object passes from listener to listener.
        event->setCurrentTarget(listener.m_pNode);
        const Code code = event->getEventCode();
        const auto& callback = code == Code::BEGAN   ? listener.onTouchesBegan
                               : code == Code::MOVED ? listener.onTouchesMoved
                               : code == Code::ENDED ? listener.onTouchesEnded
                                                     : listener.onTouchesCancelled;
        if (callback) {
            // Each listener gets the same remaining touches in one call; unlike the one-by-one
            // stage, nothing is claimed or taken away here.
            callback(touches, event);
        }
        if (event->isStopped()) {
            return;
        }
    }
}

} // namespace engine
