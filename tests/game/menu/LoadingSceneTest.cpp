/*
 * Steps loading screens frame by frame and checks which resources a load names, how it counts them
 * and when it hands over to the main menu or the battle. openLoading makes the loading scene the
 * running one and plays its first frame; after that the static resource lists of LoadingScene can
 * be read, or framesUntil can step on to the next screen. The stage and the memory setting live in
 * the shared Player and have to be set before openLoading, because the lists are built from them.
 */
#include "game/menu/LoadingScene.h"
#include "engine/SceneFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/menu/LoadingLayer.h"
#include "game/menu/MainMenuBook.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// Loading screens on the source assets: the running scene replaced by one, frames until it hands over.
class LoadingScreen : public enginetest::SceneFixture {
protected:
    // Random values, time and the resource root are fixed before the base set-up runs. The clock
    // follows the frames, so time passes with the frames a test runs and not with the speed of the
    // machine.
    void SetUp() override {
        engine::RandomDevice::setFixedValue(20);
        engine::Clock::setFixedTime(1767225600);
        engine::Clock::setFollowFrames(true);
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::assetsDir());
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The cache is static and would carry skeletons into the next test. It is cleared after
        // the scenes are torn down, so nodes go before the skeletons they may have come from.
        UnitInterface::s_skeleRendererCache.clear();
        engine::Clock::useSystemClocks();
        engine::RandomDevice::clearFixedValue();
    }

    // A replaced scene takes over on the next frame, hence the single frame before returning. The
    // result is the scene's first child, or null when that child is not a LoadingScene.
    LoadingScene* openLoading(LoadingScene::LoadingType type) {
        engine::Scene* loading = LoadingScene::createLoadingScene(type);
        director->replaceScene(loading);
        runFrames(1);
        return dynamic_cast<LoadingScene*>(loading->getChildren().front());
    }
    // Gives null when there is no running scene, when it has no children, or when its first child
    // is of another type, so it can be asked on any frame of a switch.
    template <typename Screen> Screen* runningScreen() const {
        const engine::Scene* running = director->getRunningScene();
        return running && !running->getChildren().empty()
                   ? dynamic_cast<Screen*>(running->getChildren().front())
                   : nullptr;
    }
    // Frames (after the first) until the running scene holds a Screen; 0 when it never does in `limit`.
    template <typename Screen> int framesUntil(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            runFrames(1);
            if (runningScreen<Screen>()) {
                return frame;
            }
        }
        return 0;
    }
    static void selectStage(int chapter, int stage) {
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = stage;
    }
};

// The frame count starts after the one openLoading has already played. The limits are exclusive,
// so 41 to 59 frames pass.
TEST_F(LoadingScreen, TheMainMenuLoadSetsTheHerosSkeletonAndSwitchesOnceAfterTheCounterPasses99) {
    LoadingScene* loading = openLoading(LoadingScene::ENTER_MAIN_MENU);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(Hero::SPINE_RES, "Hero/SteelSage/Qzk");
    EXPECT_EQ(LoadingScene::s_vMainMenuResource, std::vector<std::string>{"Battle/CommonEffect.png"});
    const std::map<std::string, float>& skeletons = LoadingScene::s_vMainMenuSpineResource;
    // The whole count is checked, 8 + 1 + 1, so an extra skeleton fails as well as a missing one.
    EXPECT_EQ(skeletons.size(), 10u) << "eight assisting heroes, the pig, the hero";
    EXPECT_EQ(skeletons.at(SmallPig::SPINE_RES), SmallPig::SPINE_SCALE);
    EXPECT_EQ(skeletons.at(Hero::SPINE_RES), Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    EXPECT_EQ(skeletons.count(Mentor::SPINE_RES[Mentor::Luminar]), 0u) << "kinds 6 and 7 have no figure";
    ASSERT_NE(loading->panel, nullptr);
    ASSERT_NE(loading->panel->progressBar, nullptr);
    EXPECT_EQ(loading->panel->progressBar->getPercent(), 5.f) << "5 on the first frames";

    const int frames = framesUntil<MainMenuScene>(200);
    EXPECT_GT(frames, 40);
    EXPECT_LT(frames, 60) << "about 50 frames when everything loads at once";
    const MainMenuScene* menu = runningScreen<MainMenuScene>();
    // A second switch would build another menu, so the same pointer after 120 more frames shows
    // that the counter fired once.
    runFrames(120);
    EXPECT_EQ(runningScreen<MainMenuScene>(), menu) << "switched once";
}

TEST_F(LoadingScreen, TheBattleLoadHandsOverToTheBattleOnceAfterTheCounterPasses99) {
    selectStage(1, 1);
    Hero::SPINE_RES = "Hero/SteelSage/Qzk"; // as the main menu's load left it, its skeleton cached
    // The battle's list leaves out the hero's skeleton, so the test caches it by hand in place of
    // the main menu's load.
    UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    ASSERT_NE(openLoading(LoadingScene::ENTER_BATTLE), nullptr);
    const int frames = framesUntil<BattleScene>(200);
    EXPECT_GT(frames, 40);
    EXPECT_LT(frames, 60) << "about 50 frames when everything loads at once";
    const BattleScene* battle = runningScreen<BattleScene>();
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->hero.get(), nullptr);
    runFrames(120);
    EXPECT_EQ(runningScreen<BattleScene>(), battle) << "switched once";
}

TEST_F(LoadingScreen, ALowMemoryDeviceLoadsTheMiniHeroAndNoAssistingHeroes) {
    // Set before opening, since the load picks the hero's path and its lists from this flag.
    Player::getInstance()->m_bLowDeviceMemory = true;
    ASSERT_NE(openLoading(LoadingScene::RETURN_MAIN_MENU), nullptr);
    EXPECT_EQ(Hero::SPINE_RES, "Mini/Hero/SteelSage/Qzk");
    EXPECT_EQ(LoadingScene::s_vMainMenuResource,
              (std::vector<std::string>{"Battle/CommonEffect.png", "Mini/Hero/Mentor/MentorPose.png"}));
    // Comparing the whole map shows that the pig is left out too, and not just the assisting
    // heroes.
    EXPECT_EQ(LoadingScene::s_vMainMenuSpineResource,
              (std::map<std::string, float>{{Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE}}));
}

TEST_F(LoadingScreen, TheBattleLoadNamesTheStagesSkeletons) {
    const auto soldier = [](Soldier::SoldierType kind) { return Soldier::SPINE_RES[kind]; };
    const auto boss = [](Boss::BossType kind) { return Boss::SPINE_RES[kind]; };
    // Absent entries guard against leftovers as well: 6-10 puts Gorvash in the static list, and
    // 2-10 comes later and must no longer have it, so the list has to be rebuilt for each load.
    const struct {
        int chapter;
        int stage;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {6,
         10,
         {boss(Boss::GorvashType), boss(Boss::MorzekhType), boss(Boss::PyrelleType), boss(Boss::EmberionType),
          soldier(Soldier::SummonCinderKin)},
         {boss(Boss::TheldrinBearType)}},
        {6, 5, {soldier(Soldier::PyrelleChick)}, {}},
        {2, 10, {boss(Boss::VessaranType), boss(Boss::VessaranDemonType)}, {boss(Boss::GorvashType)}},
        {4, 9, {soldier(Soldier::Messenger)}, {}},
        {2, 6, {Mentor::SPINE_RES[Mentor::TheldrinBear2]}, {}},
    };
    // One frame per case is enough, because the lists are complete by then. The next case replaces
    // the loading screen before it has finished.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "-" + std::to_string(c.stage));
        selectStage(c.chapter, c.stage);
        ASSERT_NE(openLoading(LoadingScene::ENTER_BATTLE), nullptr);
        const std::map<std::string, float>& skeletons = LoadingScene::s_vBattleSpineResource;
        for (const std::string& path : c.present) {
            EXPECT_EQ(skeletons.count(path), 1u) << path;
        }
        for (const std::string& path : c.absent) {
            EXPECT_EQ(skeletons.count(path), 0u) << path;
        }
        EXPECT_EQ(skeletons.count(Hero::SPINE_RES), 0u) << "the hero's comes from the main menu's load";
        // The number of pictures is the same for each of these stages; it is the skeletons that
        // differ.
        EXPECT_EQ(LoadingScene::s_vBattleResource.size(), 4u);
    }
    selectStage(6, 10);
    ASSERT_NE(openLoading(LoadingScene::ENTER_BATTLE), nullptr);
    // Covers the boss kinds between the two ends as well, so it depends on the order of the enum.
    for (int kind = Boss::GorvashType; kind <= Boss::EmberionType; ++kind) {
        EXPECT_EQ(LoadingScene::s_vBattleSpineResource.count(Boss::SPINE_RES[static_cast<size_t>(kind)]), 1u)
            << kind;
    }
}

// The completed flag works as a signal: the load raises it for a skeleton that is already cached,
// and the count lowers it again once the skeleton has been counted.
TEST_F(LoadingScreen, ACachedSkeletonCountsOnTheNextFrame) {
    selectStage(1, 1);
    Hero::SPINE_RES = "Hero/SteelSage/Qzk";
    const std::string grunt = Soldier::SPINE_RES[Soldier::Grunt];
    UnitInterface::addSpine2Cache(grunt, Soldier::ARMATURE_SCALE[Soldier::Grunt]);
    // The address is kept so that the last check can tell the same skeleton from a newly loaded
    // one under the same path.
    engine::SkeletonRenderer* cached = UnitInterface::s_skeleRendererCache.at(grunt).get();
    // Starts from a lowered flag, so the state left by caching the skeleton plays no part.
    cached->setLoadCompleted(false);
    LoadingScene* loading = openLoading(LoadingScene::ENTER_BATTLE);
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(cached->isLoadCompleted()) << "raised by the load, cleared by the first frame's count";
    EXPECT_EQ(UnitInterface::s_skeleRendererCache.at(grunt).get(), cached) << "not loaded again";
}

// A sheet whose picture cannot be read and skeletons that cannot be read still count as loaded: with
// every resource missing the screen still hands over to the battle.
TEST_F(LoadingScreen, ResourcesThatCannotBeReadStillCountSoTheLoadEnds) {
    const std::filesystem::path empty = std::filesystem::path(testsupport::dataDir()) / "no-assets";
    std::filesystem::create_directories(empty);
    // Replaces the assets root from SetUp before the load begins, so the files it asks for are not
    // found.
    engine::FileUtils::getInstance()->setResourceRoot(empty.string());
    selectStage(1, 1);
    ASSERT_NE(openLoading(LoadingScene::ENTER_BATTLE), nullptr);
    // Just the hand-over matters here, not its timing: framesUntil gives 0 if the battle has not
    // come within 200 frames.
    EXPECT_GT(framesUntil<BattleScene>(200), 0);
}

TEST_F(LoadingScreen, TheIntroductionDrawsAKindThenANameOfItsList) {
    // The first draw is a kind counted from 1, so 3 means the bosses. The second is an index
    // counted from 0, so 8 means the ninth name. The script has to be set before opening, because
    // the panel is chosen while the screen is built.
    Util::scriptRandom({3, 8});
    LoadingScene* loading = openLoading(LoadingScene::ENTER_MAIN_MENU);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->panel, nullptr);
    ASSERT_NE(loading->panel->m_ptrLoading_RightPic, nullptr);
    EXPECT_EQ(loading->panel->m_ptrLoading_RightPic->getTextureFile(), "UI/Misc/Loading/PicDes_DarkSteelSage.jpg")
        << "the ninth boss";
    EXPECT_EQ(loading->panel->getLocalZOrder(), LoadingScene::PANEL_Z_ORDER);
    // Twice the upper limit of 60 frames used above, so the hand-over has long happened when the
    // menu is looked for.
    runFrames(120);
    EXPECT_EQ(runningScreen<MainMenuScene>() != nullptr, true);
}

} // namespace
