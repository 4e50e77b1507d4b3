/*
 * Checks the engine's actions by running whole frames and comparing node state with values worked
 * out by hand. A node in the fixture's scene is given an action, the director's loop steps it, and
 * the test looks at chosen frames. The sums rest on a frame of 1/60 s at time scale 1: a
 * one-second action takes 60 frames, and a move of 60 units over it covers one unit a frame. Later
 * tests cover lifetime, pausing and the step order when actions are stopped or added during a
 * walk.
 */
#include "SceneFixture.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/ActionManager.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

class ActionTest : public enginetest::SceneFixture {
protected:
    // The scene holds the node, so the raw pointer stays good while the node is its child. Tests
    // that take the node out keep a RefPtr, or a WeakRef when they expect it to die.
    engine::Node* addNode() {
        auto* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }
    // Runs frames until the condition holds; returns the frame it held on (0 = never within the limit).
    int framesUntil(const std::function<bool()>& condition, int limit = 600) {
        // The condition is tested after each frame, so the earliest answer is 1 and 0 is free to
        // mean that the limit ran out.
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (condition()) {
                return frame;
            }
        }
        return 0;
    }
};

} // namespace

TEST_F(ActionTest, DelayThenCallFiresAtTheDelayScaledByTheTimeScale) {
    struct Case {
        float timeScale;
        int expectedFrame;
    };
    // The frame is 60 divided by the scale: at 0.5 each frame brings half the time, so a
    // one-second delay needs 120 of them.
    for (const Case& c : {Case{1.f, 60}, Case{0.5f, 120}, Case{2.f, 30}}) {
        SCOPED_TRACE(c.timeScale);
        director->getScheduler()->setTimeScale(c.timeScale);
        bool fired = false;
        addNode()->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.f), engine::CallFunc::create([&] { fired = true; }), nullptr));
        EXPECT_EQ(framesUntil([&] { return fired; }), c.expectedFrame);
    }
    // The scale belongs to the director's scheduler, not to a node, so it would outlast the loop
    // if it were not put back.
    director->getScheduler()->setTimeScale(1.f);
}

TEST_F(ActionTest, SequenceRunsItsStepsInTurnAndEndsInTheExactFinalState) {
    auto* node = addNode();
    std::vector<std::string> log;
    node->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.5f, Vec2(100, -50)),
        engine::CallFunc::create([&] { log.push_back("moved"); }), engine::FadeOut::create(0.5f),
        engine::CallFunc::create([&] { log.push_back("faded"); }), nullptr));
    // Each half-second step takes 30 frames, so the checks fall at the middle and the end of the
    // move, then of the fade. Half a fade from 255 is 127.5, hence the tolerance of 1.
    runFrames(15);
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
    EXPECT_EQ(node->getOpacity(), 255);
    runFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, -50));
    EXPECT_EQ(log, (std::vector<std::string>{"moved"})) << "the call runs in the frame the move ends";
    runFrames(15);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    runFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "faded"}));
    // The sequence leaves the node in the same frame as its last call, not one frame later.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceFreesTheNodeAndEndsTheSequence) {
    // A weak reference, because a strong one would keep alive the node whose release is being
    // tested.
    engine::WeakRef<engine::Node> node(addNode());
    bool after = false;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create(),
                                             engine::CallFunc::create([&] { after = true; }), nullptr));
    // The delay is over at frame 6; the frames after it give the call time to fire, if it wrongly
    // survived, and the node time to be released.
    runFrames(10);
    EXPECT_TRUE(node.expired());
    EXPECT_FALSE(after) << "clean-up stops the node's actions, the rest of the sequence included";
}

TEST_F(ActionTest, RepeatRunsItsCountAndRepeatForeverCarriesTimeIntoTheNextRound) {
    auto* node = addNode();
    int calls = 0;
    // Three rounds of 0.1 s are over by frame 18, so the remaining 42 frames would show a fourth
    // call.
    node->runAction(
        engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                        engine::CallFunc::create([&] { ++calls; }), nullptr),
                               3));
    auto* mover = addNode();
    // A round lasts 15 frames. If the time left over at a round's end were dropped, the mover
    // would fall short of 40 after 60 frames.
    mover->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.25f, Vec2(10, 0))));
    runFrames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(mover->getPositionX(), 40.f, 0.01f) << "four whole rounds in one second";
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverStoppedInItsSecondStepAndRunAgainStartsFromItsFirst) {
    auto* node = addNode();
    // The test keeps its own reference because stopAllActions makes the node let go of the action,
    // which is then run a second time.
    engine::RefPtr<engine::RepeatForever> repeat(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(1.f, Vec2(60, 0)), engine::MoveBy::create(1.f, Vec2(0, 60)), nullptr)));
    node->runAction(repeat.get());
    // 60 frames finish the first step at x 60, and 30 more bring the second to y 30.
    runFrames(90);
    EXPECT_NEAR(node->getPositionY(), 30.f, 0.01f) << "halfway through the second step";
    node->stopAllActions();
    node->runAction(repeat.get());
    // The moves are relative and start from where the node stands: half of the first step takes x
    // from 60 to 90 while y keeps its 30. A repeat that resumed in its second step would raise y
    // instead.
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 90.f, 0.01f) << "the first step again";
    EXPECT_NEAR(node->getPositionY(), 30.f, 0.01f);
    // 30 frames end the first step at x 120, and the other 30 take y from 30 to 60.
    runFrames(60);
    EXPECT_NEAR(node->getPositionX(), 120.f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 60.f, 0.01f);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsItsLongestAction) {
    auto* node = addNode();
    bool done = false;
    // The scale ends at frame 30 and the turn at frame 60. The call is placed behind the spawn in
    // a sequence, so it shows when the spawn as a whole counts as done.
    node->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.5f, 2.f),
                                                       engine::RotateBy::create(1.f, 90.f), nullptr),
                                 engine::CallFunc::create([&] { done = true; }), nullptr));
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
    EXPECT_NEAR(node->getRotation(), 45.f, 0.01f);
    EXPECT_FALSE(done);
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
    EXPECT_TRUE(done);
}

TEST_F(ActionTest, EasingsReshapeTheProgressAndStillEndOnTheTarget) {
    struct Case {
        const char* label;
        std::function<engine::ActionInterval*(engine::ActionInterval*)> wrap;
        float atHalf; // x after half the time of a move of 100
    };
    // Each value is 100 times the eased progress at t = 0.5: 0.5 squared gives 25, its square root
    // 70.71, 2 to the power -5 gives 3.125, and one minus that 96.875. The back easing is below
    // zero there, so the node first moves away from its target.
    const Case cases[] = {
        {"in rate 2", [](auto* a) { return engine::EaseIn::create(a, 2.f); }, 25.f},
        {"out rate 2", [](auto* a) { return engine::EaseOut::create(a, 2.f); }, 70.71f},
        {"exponential in", [](auto* a) { return engine::EaseExponentialIn::create(a); }, 3.125f},
        {"exponential out", [](auto* a) { return engine::EaseExponentialOut::create(a); }, 96.875f},
        {"exponential in-out", [](auto* a) { return engine::EaseExponentialInOut::create(a); }, 50.f},
        {"back in", [](auto* a) { return engine::EaseBackIn::create(a); }, -8.77f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* node = addNode();
        node->runAction(c.wrap(engine::MoveBy::create(1.f, Vec2(100, 0))));
        runFrames(30);
        EXPECT_NEAR(node->getPositionX(), c.atHalf, 0.05f);
        // At full time the result must be exact for each curve, including the exponential ones,
        // whose plain formula only comes close to 0 or 1 at one of its ends.
        runFrames(30);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    }
}

TEST_F(ActionTest, TransformActionsReachTheirTargets) {
    auto* jumper = addNode();
    // The hop has no net rise, so the height at half time is the jump height alone.
    jumper->runAction(engine::JumpBy::create(1.f, Vec2(100, 0), 40.f, 1));
    auto* curve = addNode();
    curve->setPosition(10, 10);
    // The first point is the end and the other two are the controls. The end is absolute: the
    // curve starts at (10, 10) and still finishes at (200, 0).
    curve->runAction(engine::BezierTo::create(1.f, {Vec2(200, 0), Vec2(50, 100), Vec2(150, 100)}));
    auto* turner = addNode();
    turner->setRotation(350.f);
    // From 350 to 10 the short way is +20 degrees, which passes 360 at half time and ends at 370;
    // the stored angle is not wrapped back to 10.
    turner->runAction(engine::RotateTo::create(1.f, 10.f));
    auto* skewed = addNode();
    skewed->runAction(engine::SkewBy::create(1.f, 20.f, -10.f));
    auto* placed = addNode();
    // Hide and Place take no time, so both are done well before the first check.
    placed->runAction(
        engine::Sequence::create(engine::Hide::create(), engine::Place::create(Vec2(7, 8)), nullptr));
    runFrames(30);
    EXPECT_NEAR(jumper->getPositionY(), 40.f, 0.01f) << "the top of the hop at half time";
    EXPECT_NEAR(turner->getRotation(), 360.f, 0.01f) << "the short way round, through 360";
    runFrames(30);
    EXPECT_EQ(jumper->getPosition(), Vec2(100, 0));
    EXPECT_EQ(curve->getPosition(), Vec2(200, 0));
    EXPECT_FLOAT_EQ(turner->getRotation(), 370.f);
    EXPECT_FLOAT_EQ(skewed->getSkewX(), 20.f);
    EXPECT_FLOAT_EQ(skewed->getSkewY(), -10.f);
    EXPECT_FALSE(placed->isVisible());
    EXPECT_EQ(placed->getPosition(), Vec2(7, 8));
}

TEST_F(ActionTest, TurnAboutTheYAxisNarrowsTheNodeLikeACardFlip) {
    auto* card = addNode();
    card->setContentSize(engine::Size(100, 150));
    // A quarter turn in 30 frames leaves the card edge-on: its width of 100 shrinks with the
    // cosine to about 0, while the height along the turning axis stays 150. The cosine of a
    // rounded right angle is not quite 0, hence the tolerance.
    card->runAction(engine::RotateBy::create(0.5f, engine::Vec3(0, 90, 0)));
    runFrames(30);
    EXPECT_FLOAT_EQ(card->getRotation3D().y, 90.f);
    EXPECT_NEAR(card->getBoundingBox().size.width, 0.f, 0.01f);
    EXPECT_FLOAT_EQ(card->getBoundingBox().size.height, 150.f);
}

TEST_F(ActionTest, TintAndFadeChangeColourAndOpacityOnly) {
    auto* node = addNode();
    // Fading in from full opacity would change nothing, so the node starts transparent.
    node->setOpacity(0);
    node->runAction(
        engine::Spawn::create(engine::TintTo::create(1.f, 255, 0, 0), engine::FadeIn::create(1.f), nullptr));
    auto* other = addNode();
    other->setColor(engine::Color3B(100, 100, 100));
    // The sums are 150, 0 and 300; the last is cut to 255. Stored in a byte without the clamp, 300
    // would wrap to 44.
    other->runAction(engine::TintBy::create(1.f, 50, -100, 200));
    runFrames(60);
    EXPECT_EQ(node->getColor(), engine::Color3B::RED);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(other->getColor(), engine::Color3B(150, 0, 255)) << "components clamp to 0..255";
}

TEST_F(ActionTest, FadeRoundsHalvesAwayFromZeroAndHoldsOpacityWithinAByte) {
    // From 0 to 128, progress t gives 128 t before rounding (exact for these t); an easing may take t
    // outside 0..1.
    struct Case {
        float t;
        int opacity;
    };
    // 1/256 gives 0.5 and must become 1, and 509/256 gives 254.5 and must become 255; rounding
    // halves to even would give 0 and 254. The neighbours just below stay at 0 and 254. At t = 2
    // the value 256 is held at 255, and negative progress is held at 0.
    for (const Case& c : {Case{0.f, 0}, Case{0.00390625f, 1}, Case{0.00390624f, 0}, Case{0.01171875f, 2},
                          Case{0.99609375f, 128}, Case{1.f, 128}, Case{1.98828113f, 254},
                          Case{1.98828125f, 255}, Case{2.f, 255}, Case{-0.00390625f, 0}, Case{-1.f, 0}}) {
        SCOPED_TRACE(c.t);
        auto* node = addNode();
        node->setOpacity(0);
        // The fade is driven by hand, since frames could not hit these exact t values or go
        // outside 0..1. No action manager owns it here, so the RefPtr keeps it alive.
        const engine::RefPtr<engine::FadeTo> fade(engine::FadeTo::create(1.f, 128));
        fade->startWithTarget(node);
        fade->update(c.t);
        EXPECT_EQ(node->getOpacity(), c.opacity);
        fade->stop();
    }
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto* node = addNode();
    // runAction returns the action it was given, so the tag can be set afterwards. No frame is run
    // in this test: the counts change through the stop calls alone.
    auto* slow = node->runAction(engine::MoveBy::create(10.f, Vec2(100, 0)));
    slow->setTag(7);
    // Two actions may share a tag; a lookup then yields the one added first.
    node->runAction(engine::RotateBy::create(10.f, 90.f))->setTag(7);
    node->runAction(engine::ScaleBy::create(10.f, 2.f))->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), slow);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "stopActionByTag stops the first only";
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ANodesActionsStepInTheOrderAddedWhenTheFirstOrAMiddleOneEnds) {
    // Two scales at once: the one stepped last decides the node's scale.
    auto* node = addNode();
    // The two delays end at frame 3, one at the front of the node's list and one between the
    // scales. Closing those gaps must not swap the scales that remain.
    node->runAction(engine::DelayTime::create(0.05f))->setTag(1);
    node->runAction(engine::ScaleTo::create(1.f, 2.f))->setTag(2);
    node->runAction(engine::DelayTime::create(0.05f))->setTag(3);
    node->runAction(engine::ScaleTo::create(1.f, 4.f))->setTag(4);
    // After 0.1 s the first scale sets 1.1 and the second 1.3. The last writer wins, so 1.3 proves
    // the order.
    runFrames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_NEAR(node->getScale(), 1.3f, 1e-4) << "the later scale steps after the earlier one";
    node->stopActionByTag(4);
    // This one starts from the current 1.3 and heads for 0, so 0.1 s later it gives 1.3 * 0.9 =
    // 1.17, written over the first scale's 1.2.
    node->runAction(engine::ScaleTo::create(1.f, 0.f))->setTag(5);
    runFrames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_NEAR(node->getScale(), 1.3f * 0.9f, 1e-4) << "the scale added last steps last";
    node->stopActionByTag(5);
    // The first scale has now run 18 frames, 0.3 s on its way from 1 to 2, which gives 1.3. It
    // kept its own progress while the others were overwriting its result.
    runFrames(6);
    EXPECT_NEAR(node->getScale(), 1.3f, 1e-4) << "the first scale alone goes on";
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOutsideTheSceneOrPausedAndWhileTheDirectorIsPaused) {
    // Without a parent nothing else holds the node over the first ten frames, so the test must.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    runFrames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    // The action starts counting here: ten frames in the scene give x 10, with nothing added for
    // the ten spent outside.
    scene->addChild(node.get());
    runFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 0.01f);
    // Ten frames pass with the node paused and ten with the director paused, so a leak in either
    // would move x past 10.
    node->pause();
    runFrames(10);
    node->resume();
    director->pause();
    runFrames(10);
    director->resume();
    EXPECT_NEAR(node->getPositionX(), 10.f, 0.01f);
}

TEST_F(ActionTest, RemovalWithoutCleanupKeepsActionsForTheNextParent) {
    engine::RefPtr<engine::Node> node(addNode());
    node->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    // The action stays attached but does not step while the node has no parent; x is still 0 when
    // the node joins its next one.
    node->removeFromParentAndCleanup(false);
    runFrames(10);
    auto* other = addNode();
    other->addChild(node.get());
    runFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 0.01f);
    node->removeFromParent(); // with clean-up
    // The same node comes back under the same parent, but the clean-up has dropped the move, so x
    // stays at 10.
    other->addChild(node.get());
    runFrames(10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 0.01f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelayAndCanRestoreTheFirst) {
    std::vector<engine::SpriteFrame*> frames;
    for (const char* name : {"walk_0.png", "walk_1.png", "walk_2.png"}) {
        frames.push_back(
            engine::SpriteFrame::create(name, "walk.png", engine::Rect(0, 0, 20, 30), engine::Size(20, 30)));
    }
    // The idle frame has a size of its own, so the check at the end can tell that restoring it
    // also brings back the content size.
    auto* idle =
        engine::SpriteFrame::create("idle.png", "walk.png", engine::Rect(0, 0, 10, 10), engine::Size(10, 10));
    auto* sprite = engine::Sprite::createWithSpriteFrame(idle);
    scene->addChild(sprite);
    // Three frames of 0.1 s, played twice, take 0.6 s or 36 frames; the loop below runs 40 to see
    // the restore as well.
    auto* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(engine::Animate::create(animation));
    std::vector<std::string> shown;
    for (int frame = 0; frame < 40; ++frame) {
        runFrames(1);
        // A name is recorded when it differs from the last one, so the list shows the order of
        // changes. It begins with walk_0 because the animation replaces the idle frame on its
        // first step.
        if (shown.empty() || shown.back() != sprite->getSpriteFrameName()) {
            shown.push_back(sprite->getSpriteFrameName());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"walk_0.png", "walk_1.png", "walk_2.png", "walk_0.png",
                                               "walk_1.png", "walk_2.png", "idle.png"}));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 10));
}

TEST_F(ActionTest, ProgressActionsDriveAProgressTimer) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create());
    bar->setType(engine::ProgressTimer::Type::BAR);
    scene->addChild(bar);
    bar->setPercentage(20.f);
    // The first action has no start value and takes the bar's 20. The second brings its own start
    // of 100, whatever the first one left behind.
    bar->runAction(engine::Sequence::create(engine::ProgressTo::create(0.5f, 60.f),
                                            engine::ProgressFromTo::create(0.5f, 100.f, 0.f), nullptr));
    runFrames(15);
    EXPECT_NEAR(bar->getPercentage(), 40.f, 0.01f) << "from the current percentage";
    // Frame 45 is halfway through the second action, between 100 and 0.
    runFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 0.01f);
    runFrames(15);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
}

TEST_F(ActionTest, CloneRunsIndependentlyOnAnotherNode) {
    auto* move = engine::MoveBy::create(1.f, Vec2(30, 0));
    auto* first = addNode();
    auto* second = addNode();
    first->runAction(move);
    runFrames(30);
    // The copy is taken while the original is half done, yet it must begin at zero: 30 frames
    // bring the second node to 15, not to the end.
    second->runAction(move->clone());
    runFrames(30);
    EXPECT_FLOAT_EQ(first->getPositionX(), 30.f);
    EXPECT_NEAR(second->getPositionX(), 15.f, 0.01f);
}

TEST_F(ActionTest, CallbackMayStopEverythingAndStartANewActionOnItsOwnNode) {
    auto* node = addNode();
    node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.f, 360.f)));
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                             engine::CallFunc::create([node] {
                                                 node->stopAllActions();
                                                 node->runAction(engine::MoveTo::create(0.1f, Vec2(50, 0)));
                                             }),
                                             nullptr));
    // The 0.1 s delay is over in the sixth frame, so the callback has just run.
    runFrames(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "only the new move is left";
    // The endless turn was stopped too, so the angle read here must still stand six frames later.
    const float rotation = node->getRotation();
    runFrames(6);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_EQ(node->getRotation(), rotation);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NodeDestroyedAfterRemovalWithoutCleanupLeavesNoActionOrCallbackBehind) {
    int updates = 0;
    engine::WeakRef<engine::Node> node(addNode());
    node->runAction(engine::MoveBy::create(1.f, Vec2(10, 0)));
    node->schedule([&](float) { ++updates; }, "count");
    runFrames(1); // drains the pool: the parent holds the last count
    // The frame above also ran the callback, so the count restarts before the removal.
    updates = 0;
    // This drops the last reference, so the node dies at once with its move and its callback still
    // registered; its destruction has to take both out.
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(node.expired());
    runFrames(5); // a stale entry would touch freed memory here
    EXPECT_EQ(updates, 0);
}

TEST_F(ActionTest, PositionActionsStackWithEachOtherAndWithMovesMadeByTheGame) {
    auto* node = addNode();
    // At half time the move has given x 30 and the jump y 15, as two hops put the node back on its
    // base line there.
    node->runAction(engine::Spawn::create(engine::MoveBy::create(1.f, Vec2(60, 0)),
                                          engine::JumpBy::create(1.f, Vec2(0, 30), 10.f, 2), nullptr));
    runFrames(30);
    // The actions add their change to the position they find, so the extra 100 survives and y ends
    // at 30 + 100. Writing start plus progress would wipe it out.
    node->setPosition(node->getPosition() + Vec2(0, 100)); // e.g. the game's own knock-back
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 130.f, 1e-3);
}

TEST_F(ActionTest, StoppingTheActionsOfManyNodesLeavesEveryOtherNodesActionsRunning) {
    // Nodes losing their last action, between frames and during one, and nodes given a new action
    // after that: each node must go on with exactly its own actions.
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 8; ++i) {
        nodes.push_back(addNode());
        nodes.back()->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    }
    runFrames(10);
    // Every node stands at x 10 now. Node 0 gets a new action right after losing its last one,
    // while node 3 stays without any.
    nodes[0]->stopAllActions();
    nodes[3]->stopAllActions();
    nodes[0]->runAction(engine::MoveBy::create(1.f, Vec2(0, 60)));
    // The delay ends in the third frame of this batch. Nodes 5 and 6 come after node 4 in the
    // walk, so they have taken two steps by then and stop at 12.
    nodes[4]->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                                 engine::CallFunc::create([&nodes] {
                                                     nodes[5]->stopAllActions();
                                                     nodes[6]->stopAllActions();
                                                     nodes[6]->runAction(engine::RotateBy::create(1.f, 60.f));
                                                 }),
                                                 nullptr));
    runFrames(10);
    // Nodes 0 and 3 kept the 10 of the first batch, 5 and 6 stopped at 12, and the rest went on to
    // 20.
    const float moved[] = {10.f, 20.f, 20.f, 10.f, 20.f, 12.f, 12.f, 20.f};
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(nodes[i]->getPositionX(), moved[i], 0.01f);
    }
    EXPECT_NEAR(nodes[0]->getPositionY(), 10.f, 0.01f);
    EXPECT_NEAR(nodes[6]->getRotation(), 7.f, 0.01f) << "started on the frame after the callback";
    EXPECT_EQ(nodes[3]->getNumberOfRunningActions(), 0u);
    // The sequence is finished, which leaves the node's original move.
    EXPECT_EQ(nodes[4]->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, AWalkOverHundredsOfNodesStepsEachOnceAFrameWhileACallbackStopsSomeOfThem) {
    // Long walks fetch records ahead of the one stepping: every node must still step exactly once.
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(addNode());
        nodes.back()->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, Vec2(30, 0)), engine::MoveBy::create(0.5f, Vec2(0, 30)), nullptr)));
    }
    // 150 is not a multiple of 7, so the node that runs the callback is not among those it stops
    // and keeps its own walk.
    nodes[150]->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                                   engine::CallFunc::create([&nodes] {
                                                       for (size_t i = 0; i < nodes.size(); i += 7) {
                                                           nodes[i]->stopAllActions();
                                                       }
                                                   }),
                                                   nullptr));
    // The nodes left running use 30 frames for x 30 and the last 10 for y 10. A skipped or doubled
    // step would show in y.
    runFrames(40);
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        // Stopped in the third frame, by a callback of node 150: those before it had stepped three times,
        // those after it twice.
        const float stoppedAt = i < 150 ? 3.f : 2.f;
        EXPECT_NEAR(nodes[i]->getPositionX(), i % 7 == 0 ? stoppedAt : 30.f, 0.01f);
        EXPECT_NEAR(nodes[i]->getPositionY(), i % 7 == 0 ? 0.f : 10.f, 0.01f);
    }
}
