#include "engine/animation/AnimationTimeline.h"

#include "../FrameClocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AnimationTimeline;

// Steps the timeline `frames` times by `dt` and lists what each step delivered: "3:e0" (frame 3, event 0),
// "30:c1" (frame 30, first completion).
std::vector<std::string> play(AnimationTimeline& timeline, float dt, int frames) {
    std::vector<std::string> delivered;
    for (int frame = 1; frame <= frames; ++frame) {
        double remaining = dt;
        AnimationTimeline::Occurrence occurrence;
        while (timeline.advance(remaining, occurrence)) {
            const bool event = occurrence.kind == AnimationTimeline::OccurrenceKind::EVENT;
            delivered.push_back(std::to_string(frame) + (event ? ":e" : ":c") +
                                std::to_string(event ? occurrence.eventIndex : occurrence.loopCount));
        }
    }
    return delivered;
}

} // namespace

TEST(AnimationTimeline, EventsAndCompletionsArriveOnTheFrameTheyAreDue) {
    // 1/60 s frames do not add up to 0.5 exactly: the tolerance makes frame 30 reach it.
    const std::vector<float> times = {0.1f, 0.5f};
    AnimationTimeline timeline(0.5f, true, &times);
    EXPECT_EQ(play(timeline, 1.f / 60.f, 66),
              (std::vector<std::string>{"6:e0", "30:e1", "30:c1", "36:e0", "60:e1", "60:c2", "66:e0"}));
    EXPECT_EQ(timeline.getLoopCount(), 2);
}

TEST(AnimationTimeline, OneLongStepDeliversEveryEventAndLoopInOrder) {
    const std::vector<float> times = {0.f, 0.05f, 0.15f};
    AnimationTimeline timeline(0.2f, true, &times);
    EXPECT_EQ(play(timeline, 0.5f, 1), (std::vector<std::string>{"1:e0", "1:e1", "1:e2", "1:c1", "1:e0",
                                                                 "1:e1", "1:e2", "1:c2", "1:e0", "1:e1"}));
    EXPECT_NEAR(timeline.getTime(), 0.1f, 1e-5f);
}

TEST(AnimationTimeline, ANonLoopingAnimationCompletesOnceAndHoldsItsEnd) {
    // An event keyed past the end comes at the end, before the completion.
    const std::vector<float> times = {0.3f, 0.9f};
    AnimationTimeline timeline(0.3f, false, &times);
    EXPECT_EQ(play(timeline, 0.25f, 4), (std::vector<std::string>{"2:e0", "2:e1", "2:c1"}));
    EXPECT_TRUE(timeline.isFinished());
    EXPECT_FLOAT_EQ(timeline.getTime(), 0.3f);
    EXPECT_EQ(timeline.getLoopCount(), 1);
}

TEST(AnimationTimeline, ALoopTooShortToMeasureCompletesOnceInsteadOfForever) {
    AnimationTimeline timeline(0.f, true, nullptr);
    EXPECT_EQ(play(timeline, 1.f / 60.f, 3), (std::vector<std::string>{"1:c1"}));
    EXPECT_TRUE(timeline.isFinished());
}

// 2 us a pass and 10,000 events: looping, one frame would deliver 8,333 passes of them (and a pass
// within the time tolerance of its length would never end the step).
TEST(AnimationTimeline, ALoopShorterThanAMillisecondPlaysOnce) {
    std::vector<float> times;
    for (int event = 0; event < 10000; ++event) {
        times.push_back(2e-6f * static_cast<float>(event) / 10000.f);
    }
    struct Case {
        float duration;
        bool loops;
    };
    for (const Case& c : {Case{2e-6f, false}, Case{0.9e-3f, false}, Case{1e-3f, true}}) {
        SCOPED_TRACE(c.duration);
        AnimationTimeline timeline(c.duration, true, &times);
        EXPECT_EQ(timeline.isLoop(), c.loops);
    }
    AnimationTimeline tiny(2e-6f, true, &times);
    long delivered = 0;
    for (int frame = 0; frame < 3; ++frame) {
        double remaining = 1.f / 60.f;
        AnimationTimeline::Occurrence occurrence;
        while (delivered <= 100000 && tiny.advance(remaining, occurrence)) {
            ++delivered;
        }
    }
    EXPECT_EQ(delivered, 10000 + 1) << "its events and one completion";
    EXPECT_TRUE(tiny.isFinished());
}

TEST(AnimationTimeline, TimeAfterStopsAtThePassEnd) {
    AnimationTimeline timeline(1.f, true, nullptr);
    double remaining = 0.25f;
    AnimationTimeline::Occurrence occurrence;
    EXPECT_FALSE(timeline.advance(remaining, occurrence));
    EXPECT_FLOAT_EQ(timeline.timeAfter(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(timeline.timeAfter(3.f), 1.f);
}

// A looping animation over a minute at every frame time and time scale: each pass completes in the frame
// its end is due, and an event inside it likewise, however many passes went before.
TEST(AnimationTimeline, ALongLoopCompletesEveryPassOnTheFrameItIsDue) {
    constexpr double PASS = 0.5;
    const std::vector<float> times = {0.2f};
    for (const enginetest::FrameClock& clock : enginetest::FRAME_CLOCKS) {
        SCOPED_TRACE(clock.name());
        AnimationTimeline timeline(static_cast<float>(PASS), true, &times);
        const int passes = 120;
        std::vector<std::string> expected;
        for (int pass = 0; pass < passes; ++pass) {
            expected.push_back(std::to_string(clock.dueFrame(pass * PASS + 0.2f)) + ":e0");
            expected.push_back(std::to_string(clock.dueFrame((pass + 1) * PASS)) + ":c" +
                               std::to_string(pass + 1));
        }
        EXPECT_EQ(play(timeline, clock.scaledFrame(), clock.dueFrame(passes * PASS)), expected);
    }
}

// The frame step the skeleton nodes take first: where nothing is due it moves the time exactly as a full
// step would, and where something is due it leaves the timeline to the full step untouched.
TEST(AnimationTimeline, AQuietStepMovesTheTimeAsAFullStepWouldAndStopsBeforeWhatIsDue) {
    // Events at the start, twice at one time, at the end and past it; one that six 1/60 s frames reach
    // only within the time tolerance.
    struct Case {
        float duration;
        bool loop;
        std::vector<float> times;
    };
    const Case cases[] = {{0.75f, true, {0.f, 0.2f, 0.2f, 0.75f, 0.9f}},
                          {0.75f, false, {0.f, 0.2f, 0.2f, 0.75f, 0.9f}},
                          {0.5f, true, {0.1000005f, 0.5f}},
                          {0.5f, true, {}}};
    for (const Case& c : cases) {
        for (const enginetest::FrameClock& clock : enginetest::FRAME_CLOCKS) {
            SCOPED_TRACE(clock.name() + (c.loop ? " looping " : " once ") + std::to_string(c.duration) + ", " +
                         std::to_string(c.times.size()) + " events");
            AnimationTimeline full(c.duration, c.loop, &c.times);
            AnimationTimeline quiet(c.duration, c.loop, &c.times);
            int quietFrames = 0;
            for (int frame = 1; frame <= 200; ++frame) {
                double fullRemaining = clock.scaledFrame();
                AnimationTimeline::Occurrence occurrence;
                int delivered = 0;
                while (full.advance(fullRemaining, occurrence)) {
                    ++delivered;
                }
                const float before = quiet.getTime();
                if (quiet.advanceQuietly(clock.scaledFrame())) {
                    ++quietFrames;
                    EXPECT_EQ(delivered, 0) << "frame " << frame;
                } else {
                    EXPECT_EQ(quiet.getTime(), before) << "frame " << frame;
                    double remaining = clock.scaledFrame();
                    int deliveredAfter = 0;
                    while (quiet.advance(remaining, occurrence)) {
                        ++deliveredAfter;
                    }
                    EXPECT_EQ(deliveredAfter, delivered) << "frame " << frame;
                }
                ASSERT_EQ(quiet.getTime(), full.getTime()) << "frame " << frame;
                ASSERT_EQ(quiet.getLoopCount(), full.getLoopCount()) << "frame " << frame;
            }
            EXPECT_GT(quietFrames, 100);
        }
    }
}
