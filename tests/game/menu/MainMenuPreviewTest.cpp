// The main menu's previews and resources: the hero and assisting-hero previews made on entry from the
// profile and released on exit, their reset, the shots they fire, the equipment screens' data-pack
// animation, the menu sounds, and what the exit unloads.
#include "game/menu/MainMenuScene.h"

#include "engine/actions/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/bosses/Boss.h"
#include "game/menu/LoadingScene.h"
#include "game/units/SmallPig.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

class MainMenuPreviewTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // What the main menu's loading screen caches.
        Hero::SPINE_RES = HERO_SKELETON;
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        for (Mentor::MentorType kind : MainMenuScene::PREVIEW_MENTOR_KINDS) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
    }
    void TearDown() override {
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    MainMenuScene* openMenu() {
        MainMenuScene* menu = MainMenuScene::create();
        scene->addChild(menu);
        return menu;
    }

    static Mentor::BasicInfo* recordOf(Mentor::MentorType kind) {
        for (Mentor::BasicInfo& record : player()->m_vMentorInfos) {
            if (record.m_eType == kind) {
                return &record;
            }
        }
        return nullptr;
    }
};

// On entry: the hero preview (Hero::s_ptrHero) and one preview per kind 0, 1, 2, 3, 4, 5, 8, 9 with the
// record's level, experience and lock flag, or level 1 and locked for a kind without a record; each held
// by the menu until the exit, the hero released before the others.
TEST_F(MainMenuPreviewTest, TheEntryMakesThePreviewsFromTheProfileAndTheExitReleasesThem) {
    Mentor::BasicInfo* orvenko = recordOf(Mentor::Orvenko2);
    ASSERT_NE(orvenko, nullptr);
    orvenko->m_nLv = 7;
    orvenko->m_nExp = 950;
    orvenko->m_bLock = false;
    auto& records = player()->m_vMentorInfos;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const Mentor::BasicInfo& r) { return r.m_eType == Mentor::Theldrin2; }),
                  records.end());
    player()->m_nHeroLv = 4;
    MainMenuScene* menu = openMenu();

    ASSERT_NE(menu->m_ptrHeroPreview.get(), nullptr);
    EXPECT_EQ(Hero::s_ptrHero, menu->m_ptrHeroPreview.get());
    EXPECT_EQ(menu->m_ptrHeroPreview->level, 4);
    ASSERT_EQ(menu->mentorPreviews.size(), 8u);
    for (size_t k = 0; k < menu->mentorPreviews.size(); ++k) {
        const Mentor* preview = menu->mentorPreviews[k].get();
        const Mentor::MentorType kind = MainMenuScene::PREVIEW_MENTOR_KINDS[k];
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        EXPECT_EQ(preview->mentorType, kind);
        EXPECT_NE(preview->skeleton.get(), nullptr);
        EXPECT_EQ(preview->getParent(), nullptr) << "the screens place them";
        const Mentor::BasicInfo* record = recordOf(kind);
        EXPECT_EQ(preview->level, record ? record->m_nLv : 1);
        EXPECT_EQ(preview->exp, record ? record->m_nExp : 0);
        EXPECT_EQ(preview->display, record ? record->m_bLock : true);
    }
    EXPECT_EQ(menu->mentorPreviews[1]->level, 7);
    EXPECT_EQ(menu->mentorPreviews[1]->skillLevel, 3);
    EXPECT_FALSE(menu->mentorPreviews[1]->display);
    EXPECT_EQ(menu->mentorPreviews[2]->level, 1) << "no record of kind 2";
    EXPECT_TRUE(menu->mentorPreviews[2]->display);

    runFrames(2);
    ASSERT_NE(Hero::s_ptrHero, nullptr) << "held across frames";
    const engine::WeakRef<Mentor> kept(menu->mentorPreviews[0].get());
    const engine::RefPtr<Mentor> shownElsewhere(menu->mentorPreviews[3].get());
    menu->removeFromParent();
    runFrames(1);
    EXPECT_EQ(Hero::s_ptrHero, nullptr) << "the released hero went and cleared the pointer";
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(shownElsewhere->getReferenceCount(), 1u) << "only its other holder keeps it";
}

// The boss skeletons of kinds 0..3, 8 and 9 are turned to face the player's way and scaled from the
// boss's load to the assisting hero's; the assisting heroes' own skeletons are not.
TEST_F(MainMenuPreviewTest, APreviewOnABossSkeletonFacesThePlayersWay) {
    MainMenuScene* menu = openMenu();
    for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
        SCOPED_TRACE(testing::Message() << "kind " << preview->mentorType);
        const bool boss =
            preview->mentorType <= Mentor::Vessaran2 || preview->mentorType >= Mentor::TheldrinBear2;
        ASSERT_NE(preview->skeleton.get(), nullptr);
        EXPECT_EQ(preview->facing, 1);
        EXPECT_FLOAT_EQ(preview->skeleton->getRotationSkewY(), boss ? 180.f : 0.f);
        EXPECT_FLOAT_EQ(preview->skeleton->getScale(), boss ? Mentor::ARMATURE_SCALE[preview->mentorType] /
                                                                  Boss::ARMATURE_SCALE[preview->mentorType]
                                                            : 1.f);
    }
}

// No skeleton for the hero: no hero preview and no Hero::s_ptrHero; the assisting heroes stand all the
// same. A device short of memory shows kinds 0..5 as their still pictures.
TEST_F(MainMenuPreviewTest, AHeroThatCannotBeMadeIsLeftOutAndALowMemoryDeviceShowsPoses) {
    UnitInterface::s_skeleRendererCache.clear();
    player()->m_bLowDeviceMemory = true;
    MainMenuScene* menu = openMenu();
    EXPECT_EQ(menu->m_ptrHeroPreview.get(), nullptr);
    EXPECT_EQ(Hero::s_ptrHero, nullptr);
    ASSERT_EQ(menu->mentorPreviews.size(), 8u);
    for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
        SCOPED_TRACE(testing::Message() << "kind " << preview->mentorType);
        EXPECT_EQ(preview->skeleton.get(), nullptr);
        const bool posed = preview->mentorType <= Mentor::Elsmere;
        ASSERT_EQ(preview->getChildrenCount(), posed ? 1u : 0u);
        if (posed) {
            const auto* pose = dynamic_cast<const engine::Sprite*>(preview->getChildren().front());
            ASSERT_NE(pose, nullptr);
            EXPECT_EQ(pose->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        }
    }
}

// The screens that take the previews over reset them: idle, shown, their actions stopped.
TEST_F(MainMenuPreviewTest, RefreshUnitsSetsEveryPreviewIdleAndShown) {
    MainMenuScene* menu = openMenu();
    std::vector<UnitInterface*> units;
    for (const engine::RefPtr<Mentor>& preview : menu->mentorPreviews) {
        units.push_back(preview.get());
    }
    units.push_back(menu->m_ptrHeroPreview.get());
    for (UnitInterface* unit : units) {
        scene->addChild(unit);
        unit->setState(UnitInterface::UnitStateRun, "", true);
        unit->setVisible(false);
        unit->runAction(engine::MoveBy::create(5.f, engine::Vec2(500, 0)));
    }
    menu->refreshUnits();
    runFrames(3);
    for (const UnitInterface* unit : units) {
        EXPECT_EQ(unit->state, UnitInterface::UnitStateIdle);
        EXPECT_EQ(unit->getArmatureAnimationName(), "idle");
        EXPECT_TRUE(unit->isVisible());
        EXPECT_EQ(unit->getPositionX(), 0.f);
    }
}

// Used shots leave their parent and the list; the others stay, in their order.
TEST_F(MainMenuPreviewTest, AUsedShotLeavesItsParentAndTheListTheOthersKeepTheirOrder) {
    MainMenuScene* menu = openMenu();
    Mentor* shooter = menu->mentorPreviews[4].get();
    scene->addChild(shooter);
    std::vector<Projectile*> shots;
    for (int i = 0; i < 4; ++i) {
        Projectile* shot = Projectile::create(shooter);
        scene->addChild(shot);
        menu->addProjectile(shot);
        shots.push_back(shot);
    }
    shots[0]->used = shots[2]->used = true;
    menu->removeUsedProjectile();
    ASSERT_EQ(menu->projectiles.size(), 2u);
    EXPECT_EQ(menu->projectiles[0].get(), shots[1]);
    EXPECT_EQ(menu->projectiles[1].get(), shots[3]);
    EXPECT_EQ(shots[1]->getParent(), scene);
    EXPECT_EQ(shots[3]->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 4u) << "the menu, the shooter and the two unused shots";
}

// The data-pack pair: both shown; the first plays the 14 pictures at 1/14 s and hides; the second turns
// to 180 degrees and plays them backwards, then hides.
TEST_F(MainMenuPreviewTest, TheDataPackPairPlaysForwardAndTurnedBackward) {
    MainMenuScene* menu = openMenu();
    engine::Sprite* first = engine::Sprite::create();
    engine::Sprite* second = engine::Sprite::create();
    for (engine::Sprite* sprite : {first, second}) {
        sprite->setVisible(false);
        scene->addChild(sprite);
    }
    menu->runDataPackAnimation(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    runFrames(3);
    EXPECT_EQ(first->getSpriteFrameName(), "Bag_PropertyAnimation1.png");
    EXPECT_FLOAT_EQ(second->getRotation(), 180.f);
    EXPECT_EQ(second->getSpriteFrameName(), "Bag_PropertyAnimation14.png");
    runFrames(50);
    EXPECT_EQ(first->getSpriteFrameName(), "Bag_PropertyAnimation13.png");
    EXPECT_EQ(second->getSpriteFrameName(), "Bag_PropertyAnimation2.png");
    EXPECT_TRUE(first->isVisible());
    runFrames(10);
    EXPECT_FALSE(first->isVisible()) << "after its 14 pictures";
    EXPECT_FALSE(second->isVisible());
}

// The eighteen menu sounds are preloaded on entry, in order, and unloaded on exit; the exit keeps the
// hero's skeleton and the sheets the battle also lists, and takes the menu's own sheets' frames.
TEST_F(MainMenuPreviewTest, TheExitUnloadsTheSoundsAndWhatOnlyTheMenuUses) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("Battle/CommonEffect.plist");
    frames->addSpriteFramesWithFile("Mini/Hero/Mentor/MentorPose.plist");
    LoadingScene::s_vMainMenuResource = {"Battle/CommonEffect.png", "Mini/Hero/Mentor/MentorPose.png"};
    LoadingScene::s_vBattleResource = {"Battle/CommonEffect.png", "Battle/AttackAndEffect1.png"};
    UnitInterface::addSpine2Cache(SmallPig::SPINE_RES, SmallPig::SPINE_SCALE);
    audio()->clearEvents();
    MainMenuScene* menu = openMenu();
    std::vector<std::string> preloaded;
    for (const engine::AudioEngine::Event& event : audio()->getEvents()) {
        if (event.type == engine::AudioEngine::Event::Type::PreloadEffect) {
            preloaded.push_back(event.path);
        }
    }
    ASSERT_EQ(preloaded.size(), 18u);
    EXPECT_EQ(preloaded.front(), "Audio/MainMenu/back_button_click.ogg");
    EXPECT_EQ(preloaded[9], "Audio/MainMenu/change_talent_point.ogg");
    EXPECT_EQ(preloaded.back(), "Audio/MainMenu/equip_flag.ogg");

    menu->removeFromParent();
    for (const std::string& sound : MainMenuScene::MENU_SOUNDS) {
        EXPECT_FALSE(audio()->isEffectPreloaded(sound + ".ogg")) << sound;
    }
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("Battle/CommonEffect.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("Mini/Hero/Mentor/MentorPose.plist"));
    EXPECT_EQ(UnitInterface::s_skeleRendererCache.count(HERO_SKELETON), 1u);
    EXPECT_EQ(UnitInterface::s_skeleRendererCache.count(SmallPig::SPINE_RES), 0u);
}

} // namespace
