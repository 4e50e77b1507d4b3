// When the composite actions run their steps, at the frame times and time scales the game plays at: each
// step in the frame it is due (FrameClock::dueFrame). The probes step an action with the frame's scaled dt
// as the action manager hands it on.
#include "FrameClocks.h"
#include "SceneFixture.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

using enginetest::FRAME_CLOCKS;
using enginetest::FrameClock;

// An action stepped frame after frame on a node of its own, as the action manager steps it.
class Probe {
public:
    explicit Probe(engine::ActionInterval* action) : m_node(engine::Node::create()), m_action(action) {
        m_action->startWithTarget(m_node.get());
    }
    void runFrames(const FrameClock& clock, int frames) {
        for (int i = 0; i < frames && !m_action->isDone(); ++i) {
            ++frame;
            m_action->step(clock.scaledFrame());
        }
    }
    engine::Node* node() const { return m_node.get(); }

    int frame = 0;

private:
    engine::RefPtr<engine::Node> m_node;
    engine::RefPtr<engine::ActionInterval> m_action;
};

engine::CallFunc* recordFrame(std::vector<int>& frames, const Probe* const& probe) {
    return engine::CallFunc::create([&frames, &probe] { frames.push_back(probe->frame); });
}

} // namespace

// A step at the start of each round (a call, a place, a show, an animation's first frame) comes in the
// frame the round is due, also when the round before ended on that frame's boundary.
TEST(ActionTiming, EachRoundOfARepeatStartsOnTheFrameItIsDue) {
    enum class Kind { FOREVER_CALL_FIRST, COUNTED_CALL_FIRST, FOREVER_CALL_LAST };
    constexpr double ROUND = 0.25;
    constexpr int ROUNDS = 40;
    for (const FrameClock& clock : FRAME_CLOCKS) {
        for (const Kind kind :
             {Kind::FOREVER_CALL_FIRST, Kind::COUNTED_CALL_FIRST, Kind::FOREVER_CALL_LAST}) {
            SCOPED_TRACE(clock.name() + ", kind " + std::to_string(static_cast<int>(kind)));
            std::vector<int> frames;
            const Probe* probe = nullptr;
            engine::DelayTime* wait = engine::DelayTime::create(static_cast<float>(ROUND));
            engine::ActionInterval* action = nullptr;
            if (kind == Kind::FOREVER_CALL_LAST) {
                action =
                    engine::RepeatForever::create(engine::Sequence::create(wait, recordFrame(frames, probe)));
            } else {
                engine::Sequence* round = engine::Sequence::create(recordFrame(frames, probe), wait);
                action = kind == Kind::COUNTED_CALL_FIRST
                             ? static_cast<engine::ActionInterval*>(engine::Repeat::create(round, ROUNDS + 1))
                             : engine::RepeatForever::create(round);
            }
            Probe running(action);
            probe = &running;
            running.runFrames(clock, clock.dueFrame(ROUNDS * ROUND));

            std::vector<int> expected;
            const int first = kind == Kind::FOREVER_CALL_LAST ? 1 : 0;
            for (int round = first; round <= ROUNDS; ++round) {
                expected.push_back(clock.dueFrame(round * ROUND));
            }
            EXPECT_EQ(frames, expected);
        }
    }
}

// A round shorter than a frame: the frame runs as many rounds as it holds, so no time is lost.
TEST(ActionTiming, ARepeatOfRoundsShorterThanAFrameRunsEveryRoundTheFrameHolds) {
    constexpr double SECONDS = 100.0;
    for (const FrameClock& clock : FRAME_CLOCKS) {
        SCOPED_TRACE(clock.name());
        const int frames = clock.dueFrame(SECONDS);
        const double played = frames * static_cast<double>(clock.scaledFrame());

        Probe mover(engine::RepeatForever::create(engine::MoveBy::create(0.01f, Vec2(1, 0))));
        mover.runFrames(clock, frames);
        EXPECT_NEAR(mover.node()->getPositionX(), played / 0.01, 0.05);

        int completions = 0;
        Probe counter(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.004f), engine::CallFunc::create([&completions] { ++completions; }))));
        counter.runFrames(clock, frames);
        const double round = 0.004f; // the float duration the delay keeps
        EXPECT_EQ(completions, static_cast<int>(std::floor((played + engine::TIME_TOLERANCE) / round)));
    }
}

// Deep into a long sequence or repeat, a step is due in the same frame as a timer of that length.
TEST(ActionTiming, AStepFarIntoALongSequenceOrRepeatComesOnTheFrameItIsDue) {
    for (const FrameClock& clock : FRAME_CLOCKS) {
        SCOPED_TRACE(clock.name());
        std::vector<int> frames;
        const Probe* probe = nullptr;
        Probe sequence(engine::Sequence::create(engine::DelayTime::create(1000.f), recordFrame(frames, probe),
                                                engine::DelayTime::create(1000.f)));
        probe = &sequence;
        sequence.runFrames(clock, clock.dueFrame(1000.0));
        EXPECT_EQ(frames, std::vector<int>{clock.dueFrame(1000.0)});

        constexpr int ROUNDS = 2000;
        std::vector<int> rounds;
        Probe repeat(engine::Repeat::create(
            engine::Sequence::create(engine::DelayTime::create(0.5f), recordFrame(rounds, probe)), ROUNDS));
        probe = &repeat;
        repeat.runFrames(clock, clock.dueFrame(ROUNDS * 0.5) + 1);
        std::vector<int> expected;
        for (int round = 1; round <= ROUNDS; ++round) {
            expected.push_back(clock.dueFrame(round * 0.5));
        }
        EXPECT_EQ(rounds, expected);
    }
}

namespace {

class PausedNodeTest : public enginetest::SceneFixture {};

} // namespace

// A node paused by `pause` steps nothing it is given afterwards, also once all its actions were stopped,
// until it is resumed.
TEST_F(PausedNodeTest, WhatAPausedNodeIsGivenWaitsUntilItIsResumed) {
    auto* node = engine::Node::create();
    scene->addChild(node);
    int ticks = 0;
    int calls = 0;
    node->runAction(engine::MoveBy::create(10.f, Vec2(600, 0)));
    node->pause();
    node->stopAllActions();
    node->unscheduleAllCallbacks();
    node->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.f),
                                             engine::CallFunc::create([&calls] { ++calls; })));
    node->schedule([&ticks](float) { ++ticks; }, 0.1f, "tick");
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, 0);

    node->resume();
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ticks, 5);
}
