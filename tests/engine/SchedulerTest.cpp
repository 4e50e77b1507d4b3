/*
 * Drives the scheduler through whole frames of a running scene and checks which callbacks ran, in
 * which frame and in which order. Callbacks belong to nodes: they run only while their node is in
 * the running scene and not paused. Most expectations are frame counts at 60 frames a second, so
 * an interval in seconds times 60 gives the frame in which a call is due. Several cases change the
 * schedule or the scene from inside a callback, where the order within one frame matters.
 */
#include "FrameClocks.h"
#include "SceneFixture.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using enginetest::kFrame;

namespace {

class SchedulerTest : public enginetest::SceneFixture {};

class Recorder : public engine::Node {
public:
    // The returned node is autoreleased, so a caller has to add it to a parent or retain it before
    // the pool is cleared.
    static Recorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new Recorder(log, name);
        node->autorelease();
        return node;
    }
    void update(float) override { m_pLog->push_back(m_strLabel); }
    void tick(float) { m_pLog->push_back(m_strLabel + ".tick"); }

private:
    Recorder(std::vector<std::string>* log, const std::string& name) : m_pLog(log), m_strLabel(name) {}
    std::vector<std::string>* m_pLog;
    std::string m_strLabel;
};

} // namespace

TEST_F(SchedulerTest, IntervalOfATenthGivesExactlyTenCallsInOneSecondOfFrames) {
    int calls = 0;
    float total = 0.f;
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float elapsed) { ++calls, total += elapsed; }, 0.1f, "tick");
    runFrames(60);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(total, 1.f, 1e-4);
}

// Whatever the frame time and time scale, a 0.1-s callback runs in the frame each tenth is due, and what
// its runs are told adds up to the time that passed (all of it but what waits for the next run): a
// remainder carried to the next run is told once.
TEST_F(SchedulerTest, WhatAnIntervalCallbackIsToldAddsUpToTheTimeThatPassed) {
    constexpr int FRAMES = 6000;
    // Widening the float keeps its rounding, so the due frames below are worked out from the very
    // value the scheduler gets, not from the double 0.1.
    constexpr double INTERVAL = 0.1f; // the float interval the callback is given
    for (const enginetest::FrameClock& clock : enginetest::FRAME_CLOCKS) {
        SCOPED_TRACE(clock.name());
        director->getScheduler()->setTimeScale(clock.timeScale);
        // Captured by reference and used as the loop counter below, so each run records the frame
        // it happened in.
        int frame = 0;
        double told = 0.0;
        std::vector<int> runs;
        auto* node = engine::Node::create();
        scene->addChild(node);
        node->schedule(
            [&](float elapsed) {
                told += elapsed;
                runs.push_back(frame);
            },
            static_cast<float>(INTERVAL), "tick");
        for (frame = 1; frame <= FRAMES; ++frame) {
            director->mainLoop(clock.frame);
        }
        // The callback refers to locals of this loop pass, so its node has to leave the scene
        // before they go out of scope.
        node->removeFromParent();

        const double passed = FRAMES * static_cast<double>(clock.scaledFrame());
        EXPECT_LE(told, passed + 1e-4);
        // The time not yet told is what waits for the next run: less than one interval, with one
        // scaled frame of slack.
        EXPECT_GT(told, passed - INTERVAL - clock.scaledFrame());
        std::vector<int> due;
        // Collects the frame in which each multiple of the interval falls due, up to the last
        // frame. Comparing whole lists catches a run that is early, late, missing or doubled.
        for (int run = 1; clock.dueFrame(run * INTERVAL) <= FRAMES; ++run) {
            due.push_back(clock.dueFrame(run * INTERVAL));
        }
        EXPECT_EQ(runs, due);
    }
}

TEST_F(SchedulerTest, IntervalCallbackRunsAtMostOncePerFrame) {
    int calls = 0;
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++calls; }, 0.1f, "tick");
    director->mainLoop(1.f); // a long frame is one call, not ten
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, RepeatAndDelayBoundTheCalls) {
    int calls = 0;
    std::vector<int> frames;
    auto* node = engine::Node::create();
    scene->addChild(node);
    // first call after 0.5 s, then two more every 0.25 s
    node->schedule([&](float) { ++calls; }, 0.25f, 2, 0.5f, "tick");
    for (int frame = 1; frame <= 120; ++frame) {
        const int before = calls;
        runFrames(1);
        if (calls != before) {
            frames.push_back(frame);
        }
    }
    // 0.5 s is frame 30 and each 0.25 s is 15 frames more, giving 45 and 60. A repeat count of 2
    // means two calls after the first, and the 60 frames left over show that no fourth follows.
    EXPECT_EQ(frames, (std::vector<int>{30, 45, 60}));
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenByOrderOfScheduling) {
    std::vector<std::string> log;
    auto* late = Recorder::create(&log, "late");
    auto* first = Recorder::create(&log, "first");
    auto* second = Recorder::create(&log, "second");
    auto* early = Recorder::create(&log, "early");
    for (auto* node : {late, first, second, early}) {
        scene->addChild(node);
    }
    // Lower numbers run first, whatever the order of these calls: -3, then the two plain updates
    // in the order they were scheduled, then 5.
    late->scheduleUpdateWithPriority(5);
    first->scheduleUpdate();
    second->scheduleUpdate();
    early->scheduleUpdateWithPriority(-3);
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "first", "second", "late"}));
}

TEST_F(SchedulerTest, MemberFunctionCallbackRunsAndUnschedules) {
    std::vector<std::string> log;
    auto* node = Recorder::create(&log, "n");
    scene->addChild(node);
    // An interval of 0 means every frame, so two frames give two entries and the two frames after
    // unscheduling add none.
    node->schedule(&Recorder::tick, 0.f);
    EXPECT_TRUE(node->isScheduled(&Recorder::tick));
    runFrames(2);
    node->unschedule(&Recorder::tick);
    runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"n.tick", "n.tick"}));
}

TEST_F(SchedulerTest, TimeScaleStretchesIntervals) {
    int calls = 0;
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++calls; }, 0.1f, "tick");
    director->getScheduler()->setTimeScale(0.5f);
    // 60 frames at half speed are 0.5 s of scaled time, which holds five tenths.
    runFrames(60);
    director->getScheduler()->setTimeScale(1.f);
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, NodeOutsideTheRunningSceneWaitsAndPausedNodeStops) {
    int updates = 0;
    // Holds the node while it has no parent to keep it alive.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->schedule([&](float) { ++updates; }, "count");
    runFrames(3);
    EXPECT_EQ(updates, 0) << "not running yet";
    scene->addChild(node.get());
    runFrames(3);
    EXPECT_EQ(updates, 3);
    node->pause();
    runFrames(3);
    EXPECT_EQ(updates, 3);
    node->resume();
    runFrames(1);
    EXPECT_EQ(updates, 4);
}

TEST_F(SchedulerTest, RemovingASiblingFromInsideAnUpdateIsSafe) {
    int siblingUpdates = 0;
    // A weak reference adds no count, so it cannot keep the sibling alive, and it tells when the
    // sibling is gone.
    engine::WeakRef<engine::Node> sibling(engine::Node::create());
    auto* remover = engine::Node::create();
    scene->addChild(remover);
    scene->addChild(sibling.get());
    remover->schedule(
        [&](float) {
            // Empty from the second frame on, when there is nothing left to remove.
            if (sibling) {
                scene->removeChild(sibling.get()); // the last reference: destroyed here, mid-frame
            }
        },
        "remove");
    sibling->schedule([&](float) { ++siblingUpdates; }, "count");
    // Gives the sibling a second kind of entry, so its removal has to be handled for per-frame
    // updates as well as for keyed callbacks.
    sibling->scheduleUpdate();
    runFrames(3);
    EXPECT_TRUE(sibling.expired());
    EXPECT_EQ(siblingUpdates, 0);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    int once = 0, follow = 0;
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->schedule(
        [&](float) {
            ++once;
            // The function goes on using its captures after this call, so the scheduler has to
            // keep it alive until it returns.
            node->unschedule("once");
            node->schedule([&](float) { ++follow; }, "follow");
        },
        "once");
    runFrames(3);
    EXPECT_EQ(once, 1);
    // "once" runs in frame 1 and "follow" in frames 2 and 3, hence two calls.
    EXPECT_EQ(follow, 2) << "the new callback starts on the next frame";
}

TEST_F(SchedulerTest, FunctionsQueuedFromOtherThreadsRunInOrderAtTheNextFrame) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop has moved on by the time the
            // function runs.
            director->getScheduler()->performFunctionInMainThread([&order, i] { order.push_back(i); });
        }
    });
    // After the join all three functions are queued, so an empty list proves that none ran on the
    // worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    director->pause(); // queued functions do not wait for a resume
    runFrames(1);
    director->resume();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(SchedulerTest, WorkAddedDuringAFrameStartsOnTheNextWhateverTheTargetOrder) {
    auto* early = engine::Node::create();
    auto* late = engine::Node::create();
    scene->addChild(early);
    scene->addChild(late);
    int lateCalls = 0;
    // early's callback and action come first in their lists, late's after them
    early->schedule(
        [&](float) {
            late->schedule([&](float) { ++lateCalls; }, "added");
            early->unschedule("adder");
        },
        "adder");
    early->runAction(engine::CallFunc::create([&] {
        late->runAction(engine::MoveBy::create(1.f, {60, 0}));
    }));
    // Gives late an entry of its own behind early's. Its turn then comes after early's in the same
    // frame, which is where newly added work could be picked up too soon.
    late->schedule([](float) {}, "already scheduled");
    late->runAction(engine::RotateBy::create(10.f, 10.f));
    runFrames(1);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(late->getPositionX(), 0.f);
    runFrames(1);
    EXPECT_EQ(lateCalls, 1);
    // 60 units in one second are 1 unit a frame, and only the second frame has moved the node.
    EXPECT_NEAR(late->getPositionX(), 1.f, 1e-4);
}
