/*
 * Sends touches, a key and custom events through the view and the dispatcher and checks who hears
 * them and in what order. Listeners are tied to nodes of the fixture's scene or to a fixed
 * priority, and write to a log that each case compares as a whole, so an extra call fails as
 * surely as a missing one. A touch is first offered as began; a listener that returns true claims
 * it and hears the rest of it. Pausing, removing or destroying a node changes what its listeners
 * hear, and the later cases do that before, during and between touches.
 */
#include "SceneFixture.h"

#include "engine/actions/TransformActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EventDispatcherTest : public enginetest::SceneFixture {
protected:
    // A node whose listener claims every touch and logs what it hears.
    engine::EventListenerTouchOneByOne* listen(engine::Node* node, const std::string& name, bool swallow,
                                               bool claim = true) {
        // The returned pointer carries no count of its own. A test that looks at the listener
        // after its registration has ended must hold it in a RefPtr.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value, because the callbacks run long after this
        // function has returned.
        listener->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ".moved");
        };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ".ended");
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // One finger going down and up at the same point, handed straight to the view. No frame runs
    // in between, so nothing is swapped, updated or freed by a tap.
    void tap() {
        director->getOpenGLView()->handleTouchBegan(0, {10, 10});
        director->getOpenGLView()->handleTouchEnded(0, {10, 10});
    }
    engine::Node* addNode(int z) {
        auto* node = engine::Node::create();
        scene->addChild(node, z);
        return node;
    }

    std::vector<std::string> log;
};

} // namespace

TEST_F(EventDispatcherTest, SwallowingListenerOfTheTopNodeTakesTheTouchFromTheNodeBelow) {
    // The lower node is registered first, so the result has to come from the z order and not from
    // the order of registration.
    listen(addNode(1), "below", true);
    listen(addNode(2), "top", true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "top.ended"}));
}

TEST_F(EventDispatcherTest, ClaimWithoutSwallowingLetsTheTouchThroughAndOnlyClaimersHearTheRest) {
    // This listener hears the began, since the top one does not swallow, but turns the touch down
    // and therefore gets no ended.
    listen(addNode(1), "below", false, /*claim=*/false);
    listen(addNode(2), "top", false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top.began", "below.began", "top.ended"}));
}

TEST_F(EventDispatcherTest, DrawingOrderDecidesSceneGraphPriority) {
    // later sibling of the same z is on top; a child is above its parent; a negative-z child is below it
    auto* parent = addNode(0);
    auto* child = engine::Node::create();
    auto* underChild = engine::Node::create();
    parent->addChild(child);
    parent->addChild(underChild, -1);
    auto* sibling = addNode(0);
    auto* globalTop = addNode(-5);
    globalTop->setGlobalZOrder(1.f);
    // None of these listeners claims or swallows, so one tap walks through all five and the log is
    // the complete order. The global z of 1 puts the last node first despite its local z of -5.
    // After it come the later sibling, the child, the parent and the child at z -1.
    for (auto [node, name] : {std::pair{parent, "parent"},
                              {child, "child"},
                              {underChild, "under"},
                              {sibling, "sibling"},
                              {globalTop, "global"}}) {
        listen(node, name, false, false);
    }
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"global.began", "sibling.began", "child.began", "parent.began",
                                             "under.began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto* dispatcher = director->getEventDispatcher();
    listen(addNode(0), "graph", false, false);
    // Registered from the highest to the lowest number, so the expected order proves sorting: -7
    // and -2 come before the scene graph, lower first, and 5 comes after it.
    for (int priority : {5, -2, -7}) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, priority](engine::Touch*, engine::Event*) {
            log.push_back(std::to_string(priority));
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    }
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"-7", "-2", "graph.began", "5"}));
}

TEST_F(EventDispatcherTest, ListenerOfAPausedRemovedOrDetachedNodeGetsNothing) {
    auto* paused = addNode(0);
    listen(paused, "paused", false);
    paused->pause();
    // Held by the test so that the node outlives its removal. Its silence then comes from having
    // left the scene, not from being destroyed.
    engine::RefPtr<engine::Node> removed(addNode(0));
    listen(removed.get(), "removed", false);
    removed->removeFromParent();
    // Never added to the scene; no frame runs in this test, so the pool has not freed the node
    // when the tap comes.
    listen(engine::Node::create(), "detached", false);
    tap();
    EXPECT_TRUE(log.empty());
    paused->resume();
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"paused.began", "paused.ended"}));
}

TEST_F(EventDispatcherTest, PausedDirectorDeliversTouchesButRunsNoActionOrUpdate) {
    auto* node = addNode(0);
    listen(node, "node", true);
    int updates = 0;
    node->schedule([&](float) { ++updates; }, "count");
    // The move lasts 0.1 s and the director runs ten frames while paused, so a position still at 0
    // shows that the action did not advance at all.
    node->runAction(engine::MoveBy::create(0.1f, {100, 0}));
    director->pause();
    runFrames(10);
    tap();
    director->resume();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"node.began", "node.ended"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedByAnEarlierListenerOfTheSameTouchHearsNothing) {
    auto* below = addNode(1);
    auto* belowListener = listen(below, "below", false);
    auto* top = addNode(2);
    auto* topListener = engine::EventListenerTouchOneByOne::create();
    topListener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("top.began");
        below->removeFromParent(); // destroys `below` and with it its listener's registration
        // Declining the touch matters: a claim could hide the lower listener for another reason,
        // whereas here only its removal can keep it silent.
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(topListener, top);
    // Checked before the tap, since the raw pointer may no longer be valid once the node has gone.
    EXPECT_TRUE(belowListener->isRegistered());
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top.began"}));
}

TEST_F(EventDispatcherTest, AllAtOnceListenersGetTheTouchesNoSwallowerClaimed) {
    std::vector<std::string> phases;
    auto* all = engine::EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<engine::Touch*>& touches, engine::Event*) {
        phases.push_back("began " + std::to_string(touches.size()));
    };
    all->onTouchesEnded = [&](const std::vector<engine::Touch*>&, engine::Event*) {
        phases.push_back("ended");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, addNode(0));
    tap();
    // In front of the first node and swallowing, so the second tap adds nothing to `phases`, which
    // still holds the two entries of the first.
    auto* swallower = addNode(1);
    listen(swallower, "swallower", true);
    tap();
    EXPECT_EQ(phases, (std::vector<std::string>{"began 1", "ended"}));
}

TEST_F(EventDispatcherTest, KeyboardListenerHearsTheBackKeyRelease) {
    std::vector<std::string> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](engine::EventKeyboard::KeyCode key, engine::Event*) {
        keys.push_back(key == engine::EventKeyboard::KeyCode::KEY_BACK ? "back released" : "other");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(0));
    // A single call on the view has to arrive as exactly one release of the back key.
    director->getOpenGLView()->handleBackKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"back released"}));
}

TEST_F(EventDispatcherTest, CustomEventsReachTheirNameOnlyWithTheirPayload) {
    auto* dispatcher = director->getEventDispatcher();
    int payload = 42;
    std::vector<int> seen;
    dispatcher->addCustomEventListener("event_renderer_recreated", [&](engine::EventCustom* event) {
        // The payload travels as an untyped pointer, so sender and listener must agree on the
        // type. Dispatching calls the listener at once, which is why the address of a local is
        // enough.
        seen.push_back(*static_cast<int*>(event->getUserData()));
    });
    auto* other =
        dispatcher->addCustomEventListener("other", [&](engine::EventCustom*) { seen.push_back(-1); });
    dispatcher->dispatchCustomEvent("event_renderer_recreated", &payload);
    // Removed before its own event is sent. If it were still registered, the -1 would show up in
    // `seen`.
    dispatcher->removeEventListener(other);
    dispatcher->dispatchCustomEvent("other");
    EXPECT_EQ(seen, (std::vector<int>{42}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringATouchHearsFromTheNextTouchOn) {
    auto* node = addNode(0);
    auto* adder = engine::EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("adder.began");
        // Adds the late listener during the first touch only; without the condition the second tap
        // would add another one.
        if (log.size() == 1) {
            // The node lies below the adder, which does not claim, so the first touch would reach
            // this listener if additions took effect at once. It is first asked in the second tap,
            // where it claims and also hears the ended.
            listen(addNode(-1), "late", false);
        }
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(adder, node);
    tap();
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"adder.began", "adder.began", "late.began", "late.ended"}));
}

TEST_F(EventDispatcherTest, TouchEndMissedWhilePausedLeavesNoClaimOnALaterTouch) {
    auto* node = addNode(0);
    bool claim = true;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The claim is captured by reference so that the same listener can accept the first touch and
    // decline the second.
    listener->onTouchBegan = [this, &claim](engine::Touch*, engine::Event*) {
        log.push_back("began");
        return claim;
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { log.push_back("ended"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    engine::GLView* view = director->getOpenGLView();

    view->handleTouchBegan(0, {10, 10});
    node->pause(); // a dialog opened by the touch pauses the screen under it
    // The paused node misses this ended. The claim on the touch must be dropped all the same; if
    // it were kept by address, a later touch object at that address would pass for the claimed
    // one.
    view->handleTouchEnded(0, {10, 10});
    node->resume();
    // The next touch is a new object, which may well sit where the ended one was.
    claim = false;
    view->handleTouchBegan(0, {10, 10});
    view->handleTouchEnded(0, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"began", "began"})) << "the end of a touch it did not claim";
}

// A node's listeners follow it however they came and went: one removed on its own, another added after the
// node left, the last of them let go when the node goes; a neighbour's listeners are left alone.
TEST_F(EventDispatcherTest, ANodesListenersArePausedResumedAndLetGoWithItAfterAnyRemoval) {
    auto* dispatcher = director->getEventDispatcher();
    engine::RefPtr<engine::Node> node(addNode(0));
    auto* neighbour = addNode(1);
    // These counts keep the listeners alive after they are unregistered, so that their state can
    // still be asked at the end of the test.
    const engine::RefPtr<engine::EventListener> removed(listen(node.get(), "removed", false, false));
    const engine::RefPtr<engine::EventListener> kept(listen(node.get(), "kept", false, false));
    listen(neighbour, "neighbour", false, false);
    dispatcher->removeEventListener(removed.get());
    node->removeFromParent();
    // Added while the node is outside the scene, so it has to start out paused and wake up
    // together with `kept` when the node returns.
    const engine::RefPtr<engine::EventListener> late(listen(node.get(), "late", false, false));
    EXPECT_TRUE(kept->isPaused());
    EXPECT_TRUE(late->isPaused());
    scene->addChild(node.get());
    EXPECT_FALSE(kept->isPaused());
    EXPECT_FALSE(late->isPaused());
    tap();
    // The neighbour has the higher z and hears first. The two listeners of the same node follow in
    // the order they were added, and the one removed by hand does not come back with the node.
    EXPECT_EQ(log, (std::vector<std::string>{"neighbour.began", "kept.began", "late.began"}));

    node->removeFromParent();
    // Gives up only the test's count. The pool still holds the one from the node's creation,
    // because no frame has run yet in this test.
    node.reset();
    runFrames(1); // the frame's pool lets go of the node's last count
    EXPECT_FALSE(kept->isRegistered());
    EXPECT_FALSE(late->isRegistered());
    // The listener outlives its node here, so the link to it must have been cleared rather than
    // left pointing at freed memory.
    EXPECT_EQ(kept->getAssociatedNode(), nullptr);
    log.clear();
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"neighbour.began"}));
}
