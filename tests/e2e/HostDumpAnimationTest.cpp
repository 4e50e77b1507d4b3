/*
 * Builds a scene in the test's own process, with one skeleton and one armature read from small
 * files written on the spot, and compares the text lines of its dump. Both play for the same
 * frames, but at different speeds.
 */
#include "engine/SceneFixture.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/resources/FileUtils.h"
#include "host/SceneDump.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

class HostDumpAnimationTest : public enginetest::SceneFixture {};

} // namespace

TEST_F(HostDumpAnimationTest, ADumpLineShowsWhatASkeletonOrArmaturePlays) {
    const std::string& folder = testsupport::dataDir();
    engine::FileUtils::getInstance()->setResourceRoot(folder);
    testsupport::writeFile(folder, "hero.json", R"({"animations": {"run": {"duration": 0.6}}})");
    testsupport::writeFile(folder, "hero.atlas", "");
    testsupport::writeFile(
        folder, "flag.ExportJson",
        R"({"armatures": [{"name": "Flag", "movements": [{"name": "wave", "duration": 60}]}]})");
    // The armature's data has to be registered before create can find "Flag" by name.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("flag.ExportJson"));
    engine::SkeletonAnimation* hero =
        engine::SkeletonAnimation::createWithFile("hero.json", "hero.atlas", 1.f);
    hero->setName("Hero");
    hero->setAnimation(0, "run", true);
    engine::Armature* flag = engine::Armature::create("Flag");
    flag->getAnimation()->play("wave");
    flag->getAnimation()->setSpeedScale(0.5f);
    scene->addChild(hero);
    scene->addChild(flag);
    // 30 frames are half a second: the skeleton at scale 1 shows 0.5, still short of its 0.6
    // duration, and the armature at 0.5 shows 0.25.
    runFrames(30);
    const std::vector<std::string> lines = host::dumpTree(scene);
    // The scene's own line comes first, then its two children, indented.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
              "  SkeletonAnimation name=\"Hero\" pos=0,0 visible animation=\"run\" time=0.5 timeScale=1");
    EXPECT_EQ(lines[2], "  Armature pos=0,0 visible movement=\"wave\" time=0.25 timeScale=0.5");
    engine::ArmatureDataManager::getInstance()->removeAll();
}
