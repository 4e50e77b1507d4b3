/*
 * Drives the comic page that precedes a battle: what a stage loads, when its voices speak and how
 * taps lead on to the loading screen. A test enters the comic through enterComic, runs simulated
 * frames, then asks runningLayer which layer the director now shows. Scene changes take effect
 * when frames run, so each check of the shown layer comes after runFrames.
 */
#include "game/battle/CartoonScene.h"

#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/development/BattlePrepare.h"
#include "game/menu/LoadingScene.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The comic as the battle preparation opens it: the menu's sheets loaded, the stage selected.
class Comic : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Battle/CommonEffect.plist");
    }

    // Sets the player's current stage as well as passing it on, then runs one frame so that the
    // new scene is the running one before the lookup. Returns null when the running scene holds no
    // comic, so callers assert on the result before using it.
    CartoonScene* enterComic(int chapter, int stage) {
        player()->m_nCurChapter = chapter;
        player()->m_nCurStage = stage;
        director->replaceScene(CartoonScene::createCartoonScene(chapter, stage));
        runFrames(1);
        return runningLayer<CartoonScene>();
    }
    // Looks at the running scene's direct children only and returns the first of type T. Null
    // means that such a layer is not shown, which several tests expect.
    template <typename T> T* runningLayer() const {
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                return typed;
            }
        }
        return nullptr;
    }
    // A touch at the screen's bottom-right corner, where the invisible tap areas grow from.
    void tapCorner() { tap(1130, 10); }
    LoadingScene* loadingShown() const { return runningLayer<LoadingScene>(); }
};

TEST_F(Comic, EachStageBuildsItsPageWithItsMusicAndVoices) {
    const struct {
        int chapter, stage;
        const char* page;
        const char* music;
        std::vector<std::string> voices;
    } cases[] = {
        {4, 6, "manhua4_2", "Audio/Cartoon/cartoon_bgm2.ogg", {}},
        {1, 1, "manhua1_1", "Audio/Cartoon/cartoon_bgm3.ogg",
         {"Audio/Cartoon/1/cartoon1-1", "Audio/Cartoon/1/cartoon1-2", "Audio/Cartoon/1/cartoon1-3",
          "Audio/Cartoon/1/cartoon1-4"}},
        {4, 10, "manhua4_3", "Audio/Cartoon/cartoon_bgm3.ogg",
         {"Audio/Cartoon/10/cartoon10-1", "Audio/Cartoon/10/cartoon10-2"}},
        {5, 5, "manhua5_1", "Audio/Cartoon/cartoon_bgm.ogg",
         {"Audio/Cartoon/9/cartoon9-1", "Audio/Cartoon/9/cartoon9-2", "Audio/Cartoon/9/cartoon9-3",
          "Audio/Cartoon/9/cartoon9-4"}},
    };
    // A page and its voices are looked up under the same chapter and stage, so the two tables must
    // hold the same number of entries.
    ASSERT_EQ(CartoonScene::map4CartoonRes.size(), 14u);
    ASSERT_EQ(CartoonScene::map4CartoonSoundRes.size(), 14u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CartoonScene* comic = enterComic(c.chapter, c.stage);
        ASSERT_NE(comic, nullptr);
        ASSERT_NE(comic->armature, nullptr);
        // One name serves as the armature's name, as the stem of its file and as the movement that
        // plays: "manhua1_1" comes from "Cartoon/manhua1_1.ExportJson".
        EXPECT_EQ(comic->armature->getArmatureName(), c.page);
        EXPECT_EQ(comic->armatureFile, std::string("Cartoon/") + c.page + ".ExportJson");
        // The page is centred: 568 and 320 are half of a 1136 by 640 screen.
        EXPECT_EQ(comic->armature->getPosition(), engine::Vec2(568, 320));
        EXPECT_EQ(comic->armature->getAnimation()->getCurrentMovementID(), c.page);
        EXPECT_EQ(audio()->getBackgroundMusicPath(), c.music);
        EXPECT_TRUE(audio()->isBackgroundMusicLooping());
        EXPECT_EQ(CartoonScene::map4CartoonSoundRes.at({c.chapter, c.stage}), c.voices);
        // The table keeps voice paths without an extension, while the audio engine is asked for
        // the full file name, so ".ogg" is added here.
        for (const std::string& voice : c.voices) {
            EXPECT_TRUE(audio()->isEffectPreloaded(voice + ".ogg")) << voice;
        }
        ASSERT_NE(comic->skipHint, nullptr);
        // The hint exists from the start but stays hidden until the first tap.
        EXPECT_FALSE(comic->skipHint->isVisible());
    }
}

TEST_F(Comic, AVoiceEventNamesItsFolder) {
    const struct {
        const char* event;
        const char* folder;
    } cases[] = {
        {"cartoon10-1", "10"}, {"cartoon9-4", "9"}, {"cartoon3-2", "3"}, {"cartoon12", "12"}, {"cartoon", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CartoonScene::voiceFolder(c.event), c.folder) << c.event;
    }
    // The 4-10 page's first event, at its frame 60, speaks from folder 10.
    enterComic(4, 10);
    // One frame past the event's own, so it has fired. A count of exactly one also shows that it
    // does not repeat.
    runFrames(61);
    EXPECT_EQ(audio()->countEffectPlays("Audio/Cartoon/10/cartoon10-1.ogg"), 1u);
}

TEST_F(Comic, TheFirstTapShowsTheHintAndTheSecondLeaves) {
    CartoonScene* comic = enterComic(1, 1);
    ASSERT_NE(comic, nullptr);
    tapCorner();
    runFrames(1);
    EXPECT_TRUE(comic->skipHint->isVisible());
    EXPECT_EQ(loadingShown(), nullptr) << "one tap only shows the hint";
    tapCorner();
    runFrames(1);
    // The comic's scene has been replaced by now, so the comic pointer is not used past the second
    // tap.
    ASSERT_NE(loadingShown(), nullptr);
    EXPECT_EQ(loadingShown()->type, LoadingScene::ENTER_BATTLE);
    EXPECT_FALSE(audio()->isEffectPreloaded("Audio/Cartoon/1/cartoon1-1.ogg")) << "voices unloaded on leaving";
    EXPECT_EQ(engine::Armature::create("manhua1_1"), nullptr) << "the page's file is removed";
}

TEST_F(Comic, OneTapAfterThePageHasPlayedLeaves) {
    CartoonScene* comic = enterComic(1, 1);
    ASSERT_NE(comic, nullptr);
    // 13 s at 60 frames a second make 780 frames, and two more carry the page past its end. Once
    // finished is set, the tap leaves without showing the hint first.
    runFrames(13 * 60 + 2);
    EXPECT_TRUE(comic->finished);
    tapCorner();
    runFrames(1);
    ASSERT_NE(loadingShown(), nullptr);
    EXPECT_EQ(loadingShown()->type, LoadingScene::ENTER_BATTLE);
}

TEST_F(Comic, AStageWithoutAComicGoesStraightToTheLoadingScreen) {
    // enterComic would return null here, so the scene is replaced directly. Two frames leave room
    // for a second change, from the comic's scene to the loading screen.
    director->replaceScene(CartoonScene::createCartoonScene(1, 3));
    player()->m_nCurChapter = 1;
    player()->m_nCurStage = 3;
    runFrames(2);
    ASSERT_NE(loadingShown(), nullptr);
    EXPECT_EQ(loadingShown()->type, LoadingScene::ENTER_BATTLE);
}

TEST_F(Comic, TheBeginButtonOpensTheComicOfAStageThatHasOne) {
    const struct {
        int stage;
        bool comic;
    } cases[] = {{1, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        player()->m_nCurChapter = 1;
        player()->m_nCurStage = c.stage;
        player()->m_nGuideStep2 = ~0u; // past every lesson: none covers the begin button
        // The preparation layer gets a bare scene of its own, so that its begin button can be
        // tapped like on the real screen. The stage is chosen before the layer is created.
        engine::Scene* menu = engine::Scene::create();
        BattlePrepare* prepare = BattlePrepare::create();
        ASSERT_NE(prepare, nullptr);
        menu->addChild(prepare);
        director->replaceScene(menu);
        runFrames(1);
        tapWidget(prepare->m_ptrBattlePrepare_BeginBattleButton);
        runFrames(1);
        // Exactly one of the two layers must appear: stage 1 gives the comic and no loading
        // screen, stage 3 the reverse.
        EXPECT_EQ(runningLayer<CartoonScene>() != nullptr, c.comic);
        EXPECT_EQ(loadingShown() != nullptr, !c.comic);
    }
}

} // namespace
