/*
 * Plays a small soldier skeleton on scene nodes and checks which start, event, complete and end
 * notes arrive, and on which frame. A renderer loads the skeleton data, nodes made from it play
 * animations on numbered tracks, and the listeners pass their words to the fixture, which puts the
 * frame number in front and keeps the line in delivered. Tests set an animation, step whole frames
 * and compare the list, so a frame of 1/60 s is built into the expected numbers. The last group
 * covers asynchronous loading, where reading the file and attaching its data are separate steps.
 */
#include "engine/animation/SkeletonAnimation.h"
#include "engine/actions/Actions.h"
#include "engine/animation/AnimationFixture.h"
#include "engine/animation/SkeletonRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonEvent;
using engine::SkeletonRenderer;

// A soldier-like skeleton: a looping walk, an attack with two hits and a sound, a dying that ends.
constexpr const char* kSoldier = R"({
  "width": 120, "height": 200, "skins": ["gold"],
  "animations": {
    "idle": {"duration": 1.0},
    "attack": {"duration": 0.5, "events": [
      {"time": 0.5, "name": "end"},
      {"time": 0.1, "name": "attack", "int": 3, "float": 1.5, "string": "Audio/hit"},
      {"time": 0.25, "name": "attack2"}
    ]},
    "dead": {"duration": 0.3, "events": [{"time": 0.3, "name": "gone"}]}
  }
})";

// Holds one renderer built from kSoldier, which the tests share out among their nodes. The
// listeners capture the node as a raw pointer, so they add no count that would keep it alive; the
// lifetime tests depend on that.
class SkeletonAnimationTest : public enginetest::AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        writeSkeleton("Unit/soldier", kSoldier);
        renderer = SkeletonRenderer::createWithFile("Unit/soldier.json", "Unit/soldier.atlas", 0.5f);
        // A fatal failure here keeps the test body from running, so the tests use renderer without
        // checking it.
        ASSERT_TRUE(renderer);
    }

    // A node on the shared data in the scene, its four listeners noting what they hear.
    SkeletonAnimation* makeNode() {
        // The raw pointer is good while the scene holds the node. The autorelease pool may hold a
        // count as well until a frame has run.
        SkeletonAnimation* node = SkeletonAnimation::createWithRenderer(renderer.get());
        listen(node);
        scene->addChild(node);
        return node;
    }
    void listen(SkeletonAnimation* node) {
        node->setStartListener([this, node](int track) { note("start " + name(node, track)); });
        node->setEndListener([this](int track) { note("end " + std::to_string(track)); });
        node->setCompleteListener([this, node](int track, int loops) {
            note("complete " + name(node, track) + " " + std::to_string(loops));
        });
        // Event notes are the bare event name: the file's event called end gives "30:end", while
        // the end listener adds the track, as in "0:end 0".
        node->setEventListener([this](int, const SkeletonEvent& event) { note(event.name); });
    }
    // Gives "none" for a track that was never used or has been cleared. Start and complete notes
    // call it while the listener runs, so they name what the track holds at that moment.
    static std::string name(const SkeletonAnimation* node, int track) {
        const engine::SkeletonAnimationData* animation = node->getCurrentAnimation(track);
        return animation == nullptr ? "none" : animation->name;
    }

    engine::RefPtr<SkeletonRenderer> renderer;
};

} // namespace

// A frame advances a track by 1/60 s times both scales, and an event comes on the first frame that
// reaches its time. At double speed 0.25 s takes 7.5 frames, hence frame 8, and its second round
// at 0.75 s takes 22.5, hence 23. Where a loop ends, the event at 0.5 s comes before the
// completion.
TEST_F(SkeletonAnimationTest, EventsAndCompletionsComeOnTheFrameBothTimeScalesGiveThem) {
    struct Case {
        const char* label;
        float schedulerScale;
        float nodeScale;
        std::vector<std::string> expected;
    };
    // At half speed 36 frames cover 0.3 s, short of the 0.5 s duration, so that case has no end
    // and no completion. With both scales 0.5 times 2 is 1, which gives the same list as normal
    // speed.
    const Case cases[] = {
        {"normal speed",
         1.f,
         1.f,
         {"0:start attack", "6:attack", "15:attack2", "30:end", "30:complete attack 1", "36:attack"}},
        {"the scheduler at half speed", 0.5f, 1.f, {"0:start attack", "12:attack", "30:attack2"}},
        {"the node at double speed",
         1.f,
         2.f,
         {"0:start attack", "3:attack", "8:attack2", "15:end", "15:complete attack 1", "18:attack",
          "23:attack2", "30:end", "30:complete attack 2", "33:attack"}},
        {"both",
         0.5f,
         2.f,
         {"0:start attack", "6:attack", "15:attack2", "30:end", "30:complete attack 1", "36:attack"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SkeletonAnimation* node = makeNode();
        director->getScheduler()->setTimeScale(c.schedulerScale);
        // Counter and list are reset before setAnimation, because the start note comes from that
        // call and must carry frame 0.
        frame = 0;
        delivered.clear();
        node->setAnimation(0, "attack", true);
        node->setTimeScale(c.nodeScale);
        step(36);
        EXPECT_EQ(delivered, c.expected);
        // A node left in the scene would go on adding its notes to the next case's list.
        node->removeFromParent();
    }
}

// The file lists the event at 0.5 s first, yet delivery goes by time: 0.1, 0.25, 0.5. Forty frames
// run past the end of the clip, so the count of three also shows that nothing repeats without
// looping.
TEST_F(SkeletonAnimationTest, EventValuesAreTheFilesAndTheEventsComeInTimeOrder) {
    SkeletonAnimation* node = makeNode();
    std::vector<SkeletonEvent> events;
    node->setEventListener([&events](int, const SkeletonEvent& event) { events.push_back(event); });
    node->setAnimation(0, "attack", false);
    step(40);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "attack");
    EXPECT_EQ(events[0].intValue, 3);
    EXPECT_FLOAT_EQ(events[0].floatValue, 1.5f);
    EXPECT_EQ(events[0].stringValue, "Audio/hit");
    EXPECT_EQ(events[1].name, "attack2");
    EXPECT_EQ(events[2].name, "end");
}

// The 0.3 s are over after 18 frames and the other 42 add nothing: the time stops at the duration
// and the track keeps its animation. No end note comes, since that takes a replacement or a clear.
TEST_F(SkeletonAnimationTest, ANonLoopingAnimationCompletesOnceAndStaysOnItsTrack) {
    SkeletonAnimation* node = makeNode();
    node->setAnimation(0, "dead", false);
    step(60);
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start dead", "18:gone", "18:complete dead 1"}));
    EXPECT_EQ(name(node, 0), "dead");
    EXPECT_FLOAT_EQ(node->getTrackTime(0), 0.3f);
}

// No frame is stepped, so all four notes carry frame 0 and come from within the calls themselves.
TEST_F(SkeletonAnimationTest, SettingAnimationsReportsTheTrackAndEndsTheOldOneBeforeStartingTheNew) {
    SkeletonAnimation* node = makeNode();
    EXPECT_EQ(node->getCurrentAnimation(0), nullptr);
    EXPECT_EQ(node->getCurrentAnimation(3), nullptr);
    EXPECT_TRUE(node->setAnimation(0, "idle", true));
    EXPECT_EQ(name(node, 0), "idle");
    node->setToSetupPose();
    EXPECT_TRUE(node->setAnimation(0, "attack", true));
    EXPECT_EQ(name(node, 0), "attack");
    EXPECT_EQ(node->getSetupPoseCount(), 1u);
    node->clearTracks();
    EXPECT_EQ(node->getCurrentAnimation(0), nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start idle", "0:end 0", "0:start attack", "0:end 0"}));
}

// Six frames bring the track to 0.1 s. The failed calls must neither end nor rewind it: nine more
// frames then reach 0.25 s, where attack2 is due. A rewound track would only be at 0.15 s and
// would note attack again on frame 12.
TEST_F(SkeletonAnimationTest, AMissingAnimationOrSkinLeavesTheStateAsItWasAndSaysSo) {
    SkeletonAnimation* node = makeNode();
    node->setAnimation(0, "attack", true);
    step(6);
    ASSERT_TRUE(node->setSkin("gold"));
    delivered.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(node->setAnimation(0, "fly", true));
    EXPECT_FALSE(node->setSkin("silver"));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("\"fly\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"silver\""), std::string::npos) << logged;
    EXPECT_EQ(name(node, 0), "attack");
    EXPECT_NEAR(node->getTrackTime(0), 0.1f, 1e-5f);
    EXPECT_EQ(node->getSkin(), "gold");
    EXPECT_TRUE(delivered.empty());
    step(9);
    EXPECT_EQ(delivered, (std::vector<std::string>{"15:attack2"}));
}

TEST_F(SkeletonAnimationTest, AListenerThatSetsANewAnimationDropsTheOldOnesRemainingEvents) {
    SkeletonAnimation* node = makeNode();
    // The listener calls back into the node while it is still delivering this frame's events, so
    // the delivery has to notice that the track now holds something else.
    node->setEventListener([this, node](int, const SkeletonEvent& event) {
        note(event.name);
        if (event.name == "attack") {
            node->setAnimation(0, "dead", false);
        }
    });
    node->setAnimation(0, "attack", false);
    // One long frame would reach "attack2" and "end" too; they belong to the replaced animation.
    node->setTimeScale(60.f);
    step(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start attack", "1:attack", "1:end 0", "1:start dead"}));
    node->setTimeScale(1.f);
    // The rest of the long frame is not carried over to the new animation: dead starts from 0 on
    // frame 1 and completes 18 frames later, on 19.
    step(18);
    EXPECT_EQ(delivered.back(), "19:complete dead 1");
}

TEST_F(SkeletonAnimationTest, AListenerMayRemoveItsNodeEvenWhenThatFreesIt) {
    SkeletonAnimation* node = makeNode();
    engine::WeakRef<SkeletonAnimation> watch(node);
    // The node is removed from inside its own delivery, so it must last until the listener returns
    // and then deliver no more. At 60 times the speed attack2 and end fall in the same frame, and
    // a second frame follows, yet only attack is noted.
    node->setEventListener([this, node](int, const SkeletonEvent& event) {
        note(event.name);
        node->removeFromParent(); // the scene held the only count
    });
    node->setAnimation(0, "attack", true);
    node->setTimeScale(60.f);
    step(2);
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start attack", "1:attack"}));
    EXPECT_TRUE(watch.expired());
}

// The end listener runs inside a caller's set or clear, outside the frame's delivery.
TEST_F(SkeletonAnimationTest, AnEndListenerMayRemoveItsNodeWhileACallerReplacesOrClearsItsAnimation) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clearing the tracks" : "setting another animation");
        frame = 0;
        SkeletonAnimation* node = makeNode();
        // Two busy tracks tell the calls apart: setting an animation on track 0 ends that track
        // alone, clearing ends both.
        node->setAnimation(0, "attack", true);
        node->setAnimation(1, "idle", true);
        step(1); // the pool lets go: the scene holds the only count
        delivered.clear();
        engine::WeakRef<SkeletonAnimation> watch(node);
        node->setEndListener([this, node](int track) {
            note("end " + std::to_string(track));
            // When clearing, this runs again for track 1 with the node already out of the scene.
            // The node has to stay alive until the outer call returns, because the later notes
            // still come from it.
            node->removeFromParent();
        });
        if (clear) {
            node->clearTracks();
        } else {
            EXPECT_TRUE(node->setAnimation(0, "dead", false));
        }
        // No frame lies between the call and this check: the node is gone once the call returns,
        // so a caller without its own count must not touch it afterwards.
        EXPECT_TRUE(watch.expired());
        const std::vector<std::string> expected = clear ? std::vector<std::string>{"1:end 0", "1:end 1"}
                                                        : std::vector<std::string>{"1:end 0", "1:start dead"};
        EXPECT_EQ(delivered, expected);
    }
}

// Replacing the completed animation from its own listener puts the end note after the complete
// note and starts the new run on the same frame. That run counts its loops from 1 again and takes
// a full 18 frames, so the next round falls on 36.
TEST_F(SkeletonAnimationTest, ACompletionListenerMayRestartTheAnimation) {
    SkeletonAnimation* node = makeNode();
    node->setCompleteListener([this, node](int, int loops) {
        note("complete " + std::to_string(loops));
        node->setAnimation(0, "dead", false);
    });
    node->setAnimation(0, "dead", false);
    step(36);
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start dead", "18:gone", "18:complete 1", "18:end 0",
                                                   "18:start dead", "36:gone", "36:complete 1", "36:end 0",
                                                   "36:start dead"}));
}

TEST_F(SkeletonAnimationTest, APausedOrDetachedNodeAdvancesNothing) {
    SkeletonAnimation* node = makeNode();
    node->setAnimation(0, "idle", true);
    step(6);
    node->pause();
    step(6);
    EXPECT_NEAR(node->getTrackTime(0), 0.1f, 1e-5f);
    node->resume();
    // Without this count, leaving the scene could free the node before it is added back.
    engine::RefPtr<SkeletonAnimation> kept(node);
    node->removeFromParent();
    step(6);
    EXPECT_NEAR(node->getTrackTime(0), 0.1f, 1e-5f);
    scene->addChild(node);
    step(6);
    // Of the 24 frames, six before the pause and six after the return count, which makes 0.2 s:
    // neither gap is caught up later.
    EXPECT_NEAR(node->getTrackTime(0), 0.2f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, NodesShareTheRenderersDataWhichOutlivesTheRendererAsLongAsANodeLives) {
    SkeletonAnimation* first = makeNode();
    SkeletonAnimation* second = makeNode();
    engine::SkeletonData* data = renderer->getSkeletonData();
    EXPECT_EQ(first->getSkeletonData(), data);
    EXPECT_EQ(second->getSkeletonData(), data);
    EXPECT_FLOAT_EQ(data->getWidth(), 120.f); // as stored: the load scale is the caller's to apply
    EXPECT_FLOAT_EQ(data->getHeight(), 200.f);
    EXPECT_FLOAT_EQ(data->getScale(), 0.5f);
    ASSERT_NE(first->findAnimation("attack"), nullptr);
    EXPECT_FLOAT_EQ(first->findAnimation("attack")->duration, 0.5f);
    EXPECT_EQ(first->findAnimation("fly"), nullptr);
    engine::WeakRef<engine::SkeletonData> watch(data);
    renderer.reset(); // the cache lets go
    // The step lets the pool drop its counts, so what keeps the data alive at the next check is
    // the nodes.
    step(1);
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(first->setAnimation(0, "attack", true));
    first->removeFromParent();
    second->removeFromParent();
    step(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(SkeletonAnimationTest, ColourAndOpacityActionsAndChildrenWorkOnASkeleton) {
    SkeletonAnimation* node = makeNode();
    engine::Node* effect = engine::Node::create();
    node->addChild(effect);
    node->runAction(engine::Spawn::create(engine::FadeTo::create(0.5f, 0),
                                          engine::TintTo::create(0.5f, 255, 0, 0), nullptr));
    // Half a second is 30 frames; the extra one makes sure that both actions have reached their
    // final values.
    step(31);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor().g, 0);
    EXPECT_EQ(effect->getParent(), node);
    // The skeleton's stored width of 120 does not become the node's content size.
    EXPECT_EQ(node->getContentSize().width, 0.f);
}

TEST_F(SkeletonAnimationTest, TheDumpDescriptionShowsTheMainTrack) {
    SkeletonAnimation* node = makeNode();
    EXPECT_EQ(node->describeAnimation(), " animation=none timeScale=1");
    node->setAnimation(0, "idle", true);
    node->setTimeScale(0.5f);
    // 30 frames at half speed make 0.25 s.
    step(30);
    EXPECT_EQ(node->describeAnimation(), " animation=\"idle\" time=0.25 timeScale=0.5");

    // A name from a file may hold anything: the dump line stays one line.
    writeSkeleton("Unit/odd", R"({"animations": {"say \"hi\"\nthen go": {"duration": 1}}})");
    SkeletonAnimation* odd = SkeletonAnimation::createWithFile("Unit/odd.json", "Unit/odd.atlas", 1.f);
    ASSERT_TRUE(odd->setAnimation(0, "say \"hi\"\nthen go", false));
    EXPECT_EQ(odd->describeAnimation(), R"( animation="say \"hi\"\nthen go" time=0 timeScale=1)");
}

// asynchronous loading

TEST_F(SkeletonAnimationTest, AnAsynchronousLoadReadsOnTheNextFrameAndIsFinishedOnce) {
    SkeletonRenderer* loading =
        SkeletonRenderer::createWithFileAsync("Unit/soldier.json", "Unit/soldier.atlas", 1.f);
    engine::RefPtr<SkeletonRenderer> kept(loading);
    SkeletonAnimation* early = SkeletonAnimation::createWithRenderer(loading);
    scene->addChild(early);
    EXPECT_FALSE(loading->isLoadCompleted());
    EXPECT_EQ(loading->getSkeletonData(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(early->setAnimation(0, "idle", true)); // nothing to play yet
    testing::internal::GetCapturedStderr();

    step(1);
    EXPECT_TRUE(loading->isLoadCompleted());
    EXPECT_EQ(loading->getSkeletonData(), nullptr); // read, not attached yet
    loading->setLoadCompleted(false);               // as the loading screen does when it counts it
    loading->finishLoading();
    engine::SkeletonData* data = loading->getSkeletonData();
    ASSERT_NE(data, nullptr);
    loading->setLoadCompleted(true); // a caller may raise it again: finishing twice does no harm
    loading->finishLoading();
    EXPECT_EQ(loading->getSkeletonData(), data);
    EXPECT_TRUE(early->setAnimation(0, "idle", true));
    step(6);
    EXPECT_NEAR(early->getTrackTime(0), 0.1f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, FinishingBeforeTheReadReadsAtOnceAndTheQueuedReadDoesNothing) {
    engine::RefPtr<SkeletonRenderer> loading(
        SkeletonRenderer::createWithFileAsync("Unit/soldier.json", "Unit/soldier.atlas", 1.f));
    loading->finishLoading();
    engine::SkeletonData* data = loading->getSkeletonData();
    ASSERT_NE(data, nullptr);
    // Lowering the flag makes a late read visible: if the queued read still did its work, it would
    // raise the flag again during the step.
    loading->setLoadCompleted(false);
    step(1);
    EXPECT_EQ(loading->getSkeletonData(), data);
    EXPECT_FALSE(loading->isLoadCompleted());
}

// Completed means that the read is over, not that it succeeded. Whoever waits for the flag is
// released even when the files are missing, and has to check the data for null.
TEST_F(SkeletonAnimationTest, AnAsynchronousLoadOfMissingFilesCompletesWithNoData) {
    engine::RefPtr<SkeletonRenderer> loading(
        SkeletonRenderer::createWithFileAsync("Unit/nobody.json", "Unit/nobody.atlas", 1.f));
    testing::internal::CaptureStderr();
    step(1);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("Unit/nobody.json"), std::string::npos);
    EXPECT_TRUE(loading->isLoadCompleted());
    loading->finishLoading();
    EXPECT_TRUE(loading->isFinished());
    EXPECT_EQ(loading->getSkeletonData(), nullptr);
}

TEST_F(SkeletonAnimationTest, ARendererMadeAndDroppedWithinAFrameIsNeverRead) {
    engine::WeakRef<SkeletonRenderer> watch;
    // Creating it in a callback places it inside a frame, so the pool drops it before the next
    // frame's read is due. The queue must hold no count, or the first check would find it alive.
    scene->scheduleOnce(
        [&watch](float) {
            watch.reset(
                SkeletonRenderer::createWithFileAsync("Unit/soldier.json", "Unit/soldier.atlas", 1.f));
        },
        0.f, "make");
    step(1);
    EXPECT_TRUE(watch.expired()); // the pool let it go at the end of the frame that made it
    step(1);                      // its queued read finds it gone
    EXPECT_TRUE(watch.expired());
}
