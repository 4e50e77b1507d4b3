/*
 * Plays armatures from small JSON texts and compares the callbacks, stamped with the frame they
 * came in, with the expected sequence. SetUp loads the car file, makeCar() hooks both callbacks to
 * note(), and step() runs the main loop that advances the scene. Two frame counts are in play:
 * steps of 1/60 s, which prefix each noted line, and the file's own frames, so at 30 a second two
 * steps make one file frame. Later tests cover callbacks that change what plays and the lifetime
 * of data shared by the manager and living armatures.
 */
#include "engine/animation/Armature.h"
#include "engine/animation/AnimationFixture.h"
#include "engine/animation/ArmatureDataManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Armature;
using engine::ArmatureDataManager;
using engine::MovementEventType;

// A prison-car-like armature at 30 frames a second: a looping roll with a step on frame 15, an ending
// crash with a bang on frame 10 and one keyed past the end; and a second armature in the same file.
constexpr const char* kCar = R"({
  "frameRate": 30,
  "armatures": [
    {"name": "Car", "size": [300, 200],
     "bones": [{"name": "wheel", "position": [150, 40]}, {"name": "roof", "position": [120, 180]}],
     "movements": [
       {"name": "run", "duration": 30, "loop": true, "events": [{"frame": 15, "bone": "wheel", "name": "step"}]},
       {"name": "dead", "duration": 20, "events": [
         {"frame": 25, "bone": "roof", "name": "late"}, {"frame": 10, "name": "bang"}]}
     ]},
    {"name": "Flag", "size": [20, 60], "movements": [{"name": "wave", "duration": 6, "loop": true}]}
  ]
})";

// There is no default label, so a compiler can warn about an enumerator without a case; the last
// return covers values outside the enum.
const char* typeName(MovementEventType type) {
    switch (type) {
    case MovementEventType::START:
        return "start";
    case MovementEventType::COMPLETE:
        return "complete";
    case MovementEventType::LOOP_COMPLETE:
        return "loop";
    }
    return "?";
}

class ArmatureTest : public enginetest::AnimationFixture {
protected:
    // The base class goes first because it sets the resource root that the relative path needs. If
    // the load fails, the fatal assertion keeps the test body from running.
    void SetUp() override {
        AnimationFixture::SetUp();
        writeFile("Boss/Car.ExportJson", kCar);
        ASSERT_TRUE(manager()->addArmatureFileInfo("Boss/Car.ExportJson"));
    }
    static ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }

    // The callbacks are set before anything plays, so the start of the first movement is noted
    // too. The scene holds the armature's count; the returned pointer is borrowed and dies when
    // the car leaves the scene.
    Armature* makeCar() {
        Armature* car = Armature::create("Car");
        car->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& movement) {
                note(std::string(typeName(type)) + " " + movement);
            });
        car->getAnimation()->setFrameEventCallFunc(
            [this](const engine::Bone* bone, const std::string& event, int origin, int current) {
                // Writes the keyed frame, then the frame reached, as in "step wheel 15/15"; an
                // event that names no bone arrives with null and shows "-".
                note(event + " " + (bone ? bone->name : "-") + " " + std::to_string(origin) + "/" +
                     std::to_string(current));
            });
        scene->addChild(car);
        return car;
    }
};

} // namespace

TEST_F(ArmatureTest, MovementsPlayByIndexOrNameWithTheFilesLengthAndLoop) {
    Armature* car = makeCar();
    EXPECT_EQ(car->getAnimation()->getCurrentMovement(), nullptr);
    EXPECT_EQ(car->getContentSize().width, 300.f);
    EXPECT_EQ(car->getAnimation()->getMovementCount(), 2);
    ASSERT_TRUE(car->getAnimation()->playWithIndex(0));
    EXPECT_EQ(car->getAnimation()->getCurrentMovementID(), "run");
    step(120); // 60 frames of the file's: two loops
    // Frame 15 of the file falls on step 30 and the end at 30 on step 60; the second pass adds 60
    // to both. The start is delivered inside the play call, before a step, hence frame 0.
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start run", "30:step wheel 15/15", "60:loop run",
                                                   "90:step wheel 15/15", "120:loop run"}));
    delivered.clear();
    ASSERT_TRUE(car->getAnimation()->play("dead"));
    // The movement lasts 20 file frames, or 40 steps, and starts at step 120. "bang" on 10 comes
    // at 140. "late" is keyed on 25, past the end, so it comes at 160 with 20 as the frame
    // reached, before the completion. The 40 steps beyond that must add nothing.
    step(80);
    EXPECT_EQ(delivered, (std::vector<std::string>{"120:start dead", "140:bang - 10/10",
                                                   "160:late roof 25/20", "160:complete dead"}));
    EXPECT_TRUE(car->getAnimation()->isComplete());
    EXPECT_EQ(car->getAnimation()->getCurrentMovementID(), "dead");
    EXPECT_EQ(car->getAnimation()->getCurrentFrameIndex(), 20);
}

TEST_F(ArmatureTest, ALoopGivenToPlayOverridesTheFiles) {
    Armature* car = makeCar();
    // The 0 turns looping off although the file asks for it, so the end is reported as "complete".
    // The 130 steps go past 90 and 120, where a second pass would have shown up.
    car->getAnimation()->play("run", 0);
    step(130);
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start run", "30:step wheel 15/15", "60:complete run"}));
}

TEST_F(ArmatureTest, AFrameEventReportsTheFrameTheStepReached) {
    Armature* car = makeCar();
    car->getAnimation()->play("run");
    step(29); // at frame 14.5 of the file's
    car->getAnimation()->setSpeedScale(3.f);
    step(1); // 1.5 frames on: past the event on 15, to frame 16
    car->getAnimation()->setSpeedScale(30.f);
    step(1); // 15 frames on: past the loop end at 30, to frame 1 of the next pass
    car->getAnimation()->setSpeedScale(60.f);
    step(1); // 30 frames on: the event on 15 while the step runs to the pass's end, then the loop
    // The second number is how far the step gets within the event's own pass. The last step goes
    // from frame 1 to 31 and ends in the next pass, yet reports 30. Step 31 runs from 16 past the
    // end to 1, so it does not meet the event on 15.
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start run", "30:step wheel 15/16", "31:loop run",
                                                   "32:step wheel 15/30", "32:loop run"}));
}

// Frame times summed from 1/60 s steps fall just short of many keyed frames; the event is due within the
// engine's time tolerance, and the frame it reports as reached must be that frame too, never the one before.
TEST_F(ArmatureTest, AFrameEventOnEveryFrameReportsTheFrameTheArmatureShowsAfterTheStep) {
    for (const int frameRate : {24, 30, 60}) {
        SCOPED_TRACE(frameRate);
        std::string events;
        // Keys frames 1 to 119, leaving out the start and the end at 120, which gives the 119
        // deliveries expected below.
        for (int keyed = 1; keyed < 120; ++keyed) {
            events += std::string(keyed > 1 ? ", " : "") + R"({"name": "tick", "frame": )" +
                      std::to_string(keyed) + "}";
        }
        const std::string file = "Test/Ticker" + std::to_string(frameRate) + ".ExportJson";
        const std::string movement = R"({"name": "tick", "duration": 120, "events": [)" + events + "]}";
        writeFile(file, R"({"frameRate": )" + std::to_string(frameRate) +
                            R"(, "armatures": [{"name": "Ticker", "movements": [)" + movement + "]}]}");
        ASSERT_TRUE(manager()->addArmatureFileInfo(file));
        Armature* ticker = Armature::create("Ticker");
        scene->addChild(ticker);
        std::vector<std::pair<int, int>> reported; // origin, current
        ticker->getAnimation()->setFrameEventCallFunc(
            [&reported](const engine::Bone*, const std::string&, int origin, int current) {
                reported.emplace_back(origin, current);
            });
        ticker->getAnimation()->play("tick");
        // Hides the fixture's list of the same name; here it is just a count.
        int delivered = 0;
        // Runs the whole movement: 300 steps at 24 frames a second, 240 at 30 and 120 at 60.
        for (int frame = 0; frame < 60 * 120 / frameRate; ++frame) {
            // Cleared for each step, so every reported frame is compared with the index the
            // armature shows right after that same step.
            reported.clear();
            step(1);
            for (const auto& [origin, current] : reported) {
                EXPECT_GE(current, origin) << "step " << frame;
                EXPECT_EQ(current, ticker->getAnimation()->getCurrentFrameIndex()) << "step " << frame;
            }
            delivered += static_cast<int>(reported.size());
        }
        EXPECT_EQ(delivered, 119);
        // The next rate's file declares "Ticker" again, so neither the node nor its data is left
        // behind.
        ticker->removeFromParent();
        manager()->removeArmatureFileInfo(file);
    }
}

// Frame numbers beyond int (a huge frame rate, the end of a near-endless movement) stay on the movement.
TEST_F(ArmatureTest, TheFrameIndexStaysWithinTheMovementWhateverItsRateAndLength) {
    // The rate and the duration are text because they are pasted into the JSON as written.
    struct Case {
        const char* label;
        const char* frameRate;
        const char* duration;
        float speedScale;
        int lastFrame;
    };
    // 2147483647 is the largest int, so an index one further would overflow. At 1e9 frames a
    // second that movement takes about 2.1 s, within the 200 steps of about 3.3 s. At 60 it takes
    // some 35.8 million seconds, but a scale of 1e9 covers 16.7 million a step and ends it in the
    // third. The last row ends in 60 nanoseconds, far inside the first step.
    const Case cases[] = {
        {"a billion frames a second", "1e9", "2147483647", 1.f, 2147483647},
        {"a movement near the int's end, played at once", "60", "2147483647", 1e9f, 2147483647},
        {"a billion frames a second, short", "1e9", "60", 1.f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = std::string("Test/Huge") + c.frameRate + c.duration + ".ExportJson";
        writeFile(file, std::string(R"({"frameRate": )") + c.frameRate +
                            R"(, "armatures": [{"name": "Huge", "movements": [{"name": "m", "duration": )" +
                            c.duration + R"(, "events": [{"name": "end", "frame": )" + c.duration +
                            "}]}]}]}");
        // The log is shown if the load fails and is not compared otherwise.
        testing::internal::CaptureStderr();
        manager()->removeAll();
        const bool added = manager()->addArmatureFileInfo(file);
        const std::string logged = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(added) << logged;
        Armature* huge = Armature::create("Huge");
        // No frame has index -1, so an event that does not arrive fails the last comparison.
        int reported = -1;
        huge->getAnimation()->setFrameEventCallFunc(
            [&reported](const engine::Bone*, const std::string&, int, int current) { reported = current; });
        scene->addChild(huge);
        huge->getAnimation()->setSpeedScale(c.speedScale);
        huge->getAnimation()->play("m");
        step(200);
        EXPECT_EQ(huge->getAnimation()->getCurrentFrameIndex(), c.lastFrame);
        EXPECT_EQ(reported, c.lastFrame);
        huge->removeFromParent();
    }
}

TEST_F(ArmatureTest, ABonesPositionIsInTheArmaturesSpace) {
    Armature* car = makeCar();
    ASSERT_NE(car->getBone("wheel"), nullptr);
    EXPECT_EQ(car->getBone("wheel")->position.x, 150.f);
    EXPECT_EQ(car->getBone("wheel")->position.y, 40.f);
    // The file declares no such bone, and the lookup answers with null.
    EXPECT_EQ(car->getBone("axle"), nullptr);
}

TEST_F(ArmatureTest, AnUnknownMovementOrIndexKeepsWhatPlays) {
    Armature* car = makeCar();
    car->getAnimation()->play("run");
    step(6);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(car->getAnimation()->play("fly"));
    // The car has movements 0 and 1, so 2 is the first index past the end.
    EXPECT_FALSE(car->getAnimation()->playWithIndex(2));
    EXPECT_FALSE(car->getAnimation()->playWithIndex(-1));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 3) << logged;
    EXPECT_EQ(car->getAnimation()->getCurrentMovementID(), "run");
    // Six steps of 1/60 s: the refused calls neither stopped nor restarted the movement.
    EXPECT_NEAR(car->getAnimation()->getCurrentTime(), 0.1f, 1e-5f);
}

TEST_F(ArmatureTest, ACallbackMayPlayAnotherMovementOrRemoveTheArmature) {
    Armature* car = makeCar();
    car->getAnimation()->setFrameEventCallFunc(
        [this, car](const engine::Bone*, const std::string& event, int, int) {
            note(event);
            car->getAnimation()->play("dead");
        });
    car->getAnimation()->play("run");
    car->getAnimation()->setSpeedScale(100.f); // one frame spans the roll several times
    step(1);
    // The step covers 50 file frames, enough for the loop end at 30 and a second event at 45.
    // Playing another movement from the callback drops the rest of the step: no loop is noted, nor
    // the "bang" on frame 10 of the new movement.
    EXPECT_EQ(delivered, (std::vector<std::string>{"0:start run", "1:step", "1:start dead"}));

    engine::WeakRef<Armature> watch(car);
    // The capture is a plain pointer; a counted one would let the armature keep itself alive
    // through its own callback. The frame callback set above is still in place, so the removal may
    // come from inside its call to play.
    car->getAnimation()->setMovementEventCallFunc([car](Armature*, MovementEventType, const std::string&) {
        car->removeFromParent(); // the scene held the only count
    });
    step(1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(ArmatureTest, RemovingAFileKeepsTheDataOfLivingArmatures) {
    Armature* car = makeCar();
    // Watches the shared data, not the armature, to see who holds it last.
    engine::WeakRef<engine::ArmatureData> watch(car->getArmatureData());
    // Takes both armatures the file declared out of the manager, while the car keeps its own hold
    // on the data and can still play below.
    manager()->removeArmatureFileInfo("Boss/Car.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("Car"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("Flag"), nullptr);
    EXPECT_FALSE(manager()->isFileLoaded("Boss/Car.ExportJson"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Armature::create("Car"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"Car\""), std::string::npos);
    car->getAnimation()->play("run");
    step(1);
    EXPECT_FALSE(watch.expired());
    car->removeFromParent();
    // The car held the last count, so the data goes with it.
    EXPECT_TRUE(watch.expired());
}

TEST_F(ArmatureTest, ALaterFileReplacesAnArmatureOfTheSameNameAndRemovalKeepsTheReplacement) {
    writeFile(
        "UI/Other.ExportJson",
        R"({"armatures": [{"name": "Flag", "size": [40, 80], "movements": [{"name": "wave", "duration": 6}]}]})");
    ASSERT_TRUE(manager()->addArmatureFileInfo("UI/Other.ExportJson"));
    // The width is 40 from the new file instead of 20 from the car's.
    EXPECT_EQ(manager()->getArmatureData("Flag")->getContentSize().width, 40.f);
    // "Flag" was first declared by this file but now belongs to the other one, so removal has to
    // go by the file the data came from, not by the names the file once declared.
    manager()->removeArmatureFileInfo("Boss/Car.ExportJson");
    ASSERT_NE(manager()->getArmatureData("Flag"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("Flag")->getFile(), "UI/Other.ExportJson");
    manager()->removeAll();
    EXPECT_EQ(manager()->getArmatureData("Flag"), nullptr);
}

TEST_F(ArmatureTest, TheDumpDescriptionShowsTheMovement) {
    Armature* car = makeCar();
    EXPECT_EQ(car->describeAnimation(), " movement=none timeScale=1");
    car->getAnimation()->play("run");
    car->getAnimation()->setSpeedScale(2.f);
    step(15);
    // Fifteen steps of 1/60 s at double speed make 0.5 s.
    EXPECT_EQ(car->describeAnimation(), " movement=\"run\" time=0.5 timeScale=2");
}
