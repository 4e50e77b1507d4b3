/*
 * Feeds skeleton and armature files that are good, cut short, missing or wrong in some field to
 * the loaders, and compares what they return with what they log. The file checkers run on the good
 * files and on the wrong fields, where their problem list must match the loader's log word for
 * word. Cases reuse the same paths under "Bad/", and the armature manager keeps what it loaded, so
 * it is emptied before an armature file is loaded there again.
 */
#include "engine/animation/AnimationFixture.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/animation/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::ArmatureDataManager;
using engine::SkeletonData;
using engine::SkeletonRenderer;

// One skin and one event with an integer, a float and a string, so the truncation test cuts inside
// values of several kinds.
constexpr const char* kSkeleton = R"({"width": 10, "height": 20, "skins": ["a"], "animations": {
  "idle": {"duration": 0.5, "events": [{"time": 0.1, "name": "x", "int": 1, "float": 2, "string": "s"}]}}})";

// The name must stay "Hammer", since exercise() creates the armature by it. The event's bone is
// declared in the same armature, as an event on an undeclared bone is reported as a problem.
constexpr const char* kArmature = R"({"frameRate": 24, "armatures": [{"name": "Hammer", "size": [10, 10],
  "bones": [{"name": "head", "position": [1, 2]}],
  "movements": [{"name": "hit", "duration": 12, "loop": true, "events": [{"frame": 3, "bone": "head", "name": "bang"}]}]}]})";

class AnimationFilesTest : public enginetest::AnimationFixture {
protected:
    // Loads the text as a skeleton and as an armature file, plays what loaded for a few frames, and
    // returns the lines logged.
    std::string exercise(const std::string& skeletonText, const std::string& armatureText) {
        // The files are written before the capture starts. Google Test allows one stderr capture
        // at a time, so a caller must not have one open.
        writeSkeleton("Bad/skeleton", skeletonText);
        writeFile("Bad/armature.ExportJson", armatureText);
        testing::internal::CaptureStderr();
        // A refused skeleton gives null and skips this block; the armature text is tried either
        // way.
        if (SkeletonRenderer* renderer =
                SkeletonRenderer::createWithFile("Bad/skeleton.json", "Bad/skeleton.atlas", 1)) {
            engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithRenderer(renderer);
            scene->addChild(node);
            for (const engine::SkeletonAnimationData& animation :
                 renderer->getSkeletonData()->getAnimations()) {
                node->setAnimation(0, animation.name, true);
            }
        }
        // Without this, a "Hammer" left by an earlier call could stand in for the text under test.
        ArmatureDataManager::getInstance()->removeAll();
        if (ArmatureDataManager::getInstance()->addArmatureFileInfo("Bad/armature.ExportJson")) {
            if (engine::Armature* armature = engine::Armature::create("Hammer")) {
                scene->addChild(armature);
                armature->getAnimation()->playWithIndex(0);
            }
        }
        // The frames run and the nodes go before the capture ends, so lines logged while playing
        // or removing them are returned too.
        step(3);
        scene->removeAllChildren();
        return testing::internal::GetCapturedStderr();
    }
};

} // namespace

TEST_F(AnimationFilesTest, GoodFilesHaveNoProblems) {
    writeSkeleton("Good/skeleton", kSkeleton);
    writeFile("Good/armature.ExportJson", kArmature);
    EXPECT_TRUE(SkeletonData::checkFiles("Good/skeleton.json", "Good/skeleton.atlas").empty());
    EXPECT_TRUE(ArmatureDataManager::checkFile("Good/armature.ExportJson").empty());
    // Shows that the whole texts log nothing, so a line logged in the truncation test comes from
    // the cut.
    EXPECT_EQ(exercise(kSkeleton, kArmature), "");
}

TEST_F(AnimationFilesTest, EveryTruncationOfAFileIsRefusedOrReadWithoutACrash) {
    const std::string skeleton = kSkeleton;
    const std::string armature = kArmature;
    // Starts with two empty files. Beyond the end of the shorter skeleton text substr returns it
    // whole, and the line must then come from the armature text, which is cut at every length the
    // loop reaches.
    for (size_t length = 0; length < std::max(skeleton.size(), armature.size()); ++length) {
        SCOPED_TRACE(length);
        // A cut text is never whole JSON: a load that took one without a word would hide a broken file.
        EXPECT_NE(exercise(skeleton.substr(0, length), armature.substr(0, length)), "");
    }
}

TEST_F(AnimationFilesTest, MissingFilesGiveNullAndOneLineNamingThePath) {
    // writeSkeleton would create the atlas as well, so the JSON is written by itself.
    writeFile("Half/skeleton.json", kSkeleton); // no atlas
    // Loads that return a pointer and one that returns a bool share the table by answering whether
    // anything was made.
    struct Case {
        const char* label;
        std::function<bool()> load; // true when something was made
        const char* named;
    };
    // In the first row both files are missing, yet one line is expected, naming the JSON. The last
    // row asks for an armature that no loaded file declares and expects its name in quotes.
    const Case cases[] = {
        {"no skeleton",
         [] { return SkeletonRenderer::createWithFile("No/one.json", "No/one.atlas", 1) != nullptr; },
         "No/one.json"},
        {"no atlas",
         [] {
             return SkeletonRenderer::createWithFile("Half/skeleton.json", "Half/skeleton.atlas", 1) !=
                    nullptr;
         },
         "Half/skeleton.atlas"},
        {"no armature file",
         [] { return ArmatureDataManager::getInstance()->addArmatureFileInfo("No/one.ExportJson"); },
         "No/one.ExportJson"},
        {"no armature", [] { return engine::Armature::create("Nobody") != nullptr; }, "\"Nobody\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.load());
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.named), std::string::npos) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
}

TEST_F(AnimationFilesTest, WrongFieldsAreNamedAndReadAsTheirDefaults) {
    // A false in loads marks a text that yields nothing usable: one that is not an object, or a
    // file without armatures. The other rows have a wrong field and must still load.
    struct Case {
        const char* label;
        bool skeleton; // else an armature file
        const char* text;
        bool loads;
        const char* problem;
    };
    // Each text has one problem. Skeleton durations are in seconds, armature durations in whole
    // frames, so 0.5 is refused for a movement. Three frames at 1e9 a second last 3 nanoseconds,
    // which is reported as too short. In the row with a nameless armature, "B" still loads.
    const Case cases[] = {
        {"not an object", true, "[1, 2]", false, "not a JSON object"},
        {"width of the wrong type", true, R"({"width": "wide"})", true, "\"width\" must be a number"},
        {"negative height", true, R"({"height": -4})", true, "\"height\" must be a number, at least 0"},
        {"unknown field", true, R"({"widht": 3})", true, "unknown field \"widht\""},
        {"animations as an array", true, R"({"animations": []})", true, "\"animations\" must be an object"},
        {"animation without duration", true, R"({"animations": {"idle": {}}})", true,
         "\"duration\" (seconds) is missing"},
        {"event without name", true,
         R"({"animations": {"idle": {"duration": 1, "events": [{"time": 0.5}]}}})", true,
         "an event is an object with a non-empty \"name\""},
        {"event int of the wrong type", true,
         R"({"animations": {"idle": {"duration": 1, "events": [{"name": "x", "int": 1.5}]}}})", true,
         "\"int\" must be an integer"},
        {"skin not a string", true, R"({"skins": [3]})", true, "a skin is a non-empty string"},
        {"no armatures", false, R"({"frameRate": 30})", false, "no armature"},
        {"armature without name", false, R"({"armatures": [{"size": [1, 1]}, {"name": "B"}]})", true,
         "non-empty \"name\""},
        {"frame rate zero", false, R"({"frameRate": 0, "armatures": [{"name": "A"}]})", true,
         "\"frameRate\" must be"},
        {"size not a pair", false, R"({"armatures": [{"name": "A", "size": [1]}]})", true,
         "\"size\" must be a pair"},
        {"movement loop of the wrong type", false,
         R"({"armatures": [{"name": "A", "movements": [{"name": "m", "duration": 3, "loop": 1}]}]})", true,
         "\"loop\" must be true or false"},
        {"movement duration in seconds", false,
         R"({"armatures": [{"name": "A", "movements": [{"name": "m", "duration": 0.5}]}]})", true,
         "\"duration\" must be an integer"},
        {"frame rate beyond telling frames apart", false,
         R"({"frameRate": 1e9, "armatures": [{"name": "A", "movements": [{"name": "m", "duration": 3}]}]})",
         true, "shorter than the engine can tell apart"},
        {"movement of a near-endless duration", false,
         R"({"armatures": [{"name": "A", "movements": [{"name": "m", "duration": 2147483647}]}]})", true,
         "cannot advance by frames"},
        {"frame event on no bone", false,
         R"({"armatures": [{"name": "A", "movements": [{"name": "m", "duration": 3, "events": [{"name": "e", "bone": "b"}]}]}]})",
         true, "names no bone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> problems;
        bool loaded = false;
        testing::internal::CaptureStderr();
        // The checker and the loader run inside one capture, which the last comparison of the loop
        // relies on.
        if (c.skeleton) {
            writeSkeleton("Bad/skeleton", c.text);
            problems = SkeletonData::checkFiles("Bad/skeleton.json", "Bad/skeleton.atlas");
            loaded =
                SkeletonRenderer::createWithFile("Bad/skeleton.json", "Bad/skeleton.atlas", 1) != nullptr;
        } else {
            writeFile("Bad/armature.ExportJson", c.text);
            problems = ArmatureDataManager::checkFile("Bad/armature.ExportJson");
            // All armature rows use one path, so the previous row's data has to go first.
            ArmatureDataManager::getInstance()->removeAll();
            loaded = ArmatureDataManager::getInstance()->addArmatureFileInfo("Bad/armature.ExportJson");
        }
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.loads);
        // Guards the indexing below. The capture has already ended, so leaving the test here does
        // not leave it open.
        ASSERT_EQ(problems.size(), 1u) << logged;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.skeleton ? "Bad/skeleton.json" : "Bad/armature.ExportJson"),
                  std::string::npos);
        // One line from two runs over the file: the checker returns its problem without logging
        // it, and the loader logs the same text.
        EXPECT_EQ(logged, problems[0] + "\n");
    }
}

TEST_F(AnimationFilesTest, ABadFieldTakesItsDefaultAndTheRestIsKept) {
    // Three fields are wrong: the width, the duration of "idle" and the event's time. Their
    // neighbours are good and must survive.
    writeSkeleton("Bad/skeleton",
                  R"({"width": "wide", "height": 30, "animations": {"idle": {"duration": "long"},
      "run": {"duration": 0.4, "events": [{"time": -1, "name": "step"}]}}})");
    testing::internal::CaptureStderr();
    // The RefPtr holds the renderer while its data is read through the plain pointer below.
    engine::RefPtr<SkeletonRenderer> renderer(
        SkeletonRenderer::createWithFile("Bad/skeleton.json", "Bad/skeleton.atlas", 1));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(renderer);
    const SkeletonData* data = renderer->getSkeletonData();
    EXPECT_EQ(data->getWidth(), 0.f);
    EXPECT_EQ(data->getHeight(), 30.f);
    ASSERT_NE(data->findAnimation("idle"), nullptr);
    // The animation stays in the list with a duration of 0 instead of being dropped.
    EXPECT_EQ(data->findAnimation("idle")->duration, 0.f);
    ASSERT_NE(data->findAnimation("run"), nullptr);
    ASSERT_EQ(data->findAnimation("run")->events.size(), 1u);
    // The negative time becomes 0 and the event is kept.
    EXPECT_EQ(data->findAnimation("run")->events[0].time, 0.f);
}
