#pragma once

#include "engine/SceneFixture.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/events/Touch.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/units/UnitInterface.h"
#include "support/TestEnvironment.h"

#include <cstdint>

namespace testsupport {

// Whole battles as the loading screen hands them over (BattleScene::createScene for the profile's
// selected stage, replacing the running scene) on the source assets, with the hero's skeleton and the
// battle armature loaded, the random device and the clock fixed, and every tutorial step finished unless
// a test clears one. Frames are 1/60 s.
class WholeBattle : public enginetest::SceneFixture {
protected:
    static constexpr uint32_t ALL_TUTORIAL_STEPS = 0x7fff;

    void SetUp() override {
        engine::RandomDevice::setFixedValue(20);
        engine::Clock::setFixedTime(1767225600);
        engine::Clock::setFixedMonotonic(0);
        engine::Clock::setFollowFrames(true);
        engine::FileUtils::getInstance()->setResourceRoot(assetsDir());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Battle/CommonEffect.plist");
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "UI/Battle/BattleArmature/BattleArmature_3.ExportJson");
        SceneFixture::SetUp();
        Hero::SPINE_RES = "Hero/SteelSage/Qzk";
        UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        Player::getInstance()->m_nGuideStep2 = ALL_TUTORIAL_STEPS;
        Player::getInstance()->m_bSoundEffect = true;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        UnitInterface::s_skeleRendererCache.clear();
        engine::Clock::useSystemClocks();
        engine::RandomDevice::clearFixedValue();
    }

    // The battle of chapter-stage after its first frame (its entry done); null, with the test failed,
    // when it cannot be built.
    BattleScene* enterBattle(int chapter, int stage) {
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = stage;
        engine::Scene* battle = BattleScene::createScene();
        EXPECT_NE(battle, nullptr);
        if (!battle) {
            return nullptr;
        }
        director->replaceScene(battle);
        runFrames(1);
        return BattleScene::s_ptrBattleScene;
    }

    static BattleScene& scene() { return *BattleScene::s_ptrBattleScene; }
    static BattleField& field() { return *BattleScene::s_ptrBattleScene->battleField; }
    static EnemyCreateManager& spawner() { return *EnemyCreateManager::getInstance(); }
    static float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // A finger's touch handed straight to the scene's handlers: began (its claim returned), moved, ended.
    bool touchBegan(const engine::Vec2& point) {
        m_touch.setTouchInfo(0, point);
        return scene().onTouchBegan(&m_touch, nullptr);
    }
    void touchMoved(const engine::Vec2& point) {
        m_touch.moveTo(point);
        scene().onTouchMoved(&m_touch, nullptr);
    }
    void touchEnded() { scene().onTouchEnded(&m_touch, nullptr); }
    // A tap through the view, as a player's finger reaches the listener.
    void tap(const engine::Vec2& point) {
        director->getOpenGLView()->handleTouchBegan(1, point);
        director->getOpenGLView()->handleTouchEnded(1, point);
    }

private:
    engine::Touch m_touch;
};

} // namespace testsupport
