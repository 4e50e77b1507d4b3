#pragma once

#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace battletest {

// The screens over a whole battle (pause dialog, card flip): the menus' fixture (source assets, counted
// saves, a first-start profile with every tutorial step done, the recording Java VM) with the device
// random and the clocks fixed, and the battle of a chapter and stage built as the loading screen hands
// it over.
class BattleScreens : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        engine::RandomDevice::setFixedValue(20);
        engine::Clock::setFixedTime(1767225600);
        engine::Clock::setFixedMonotonic(0);
        engine::Clock::setFollowFrames(true);
        MenuFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Battle/CommonEffect.plist");
        player()->m_nGuideStep2 = ~0u;
        Hero::SPINE_RES = "Hero/SteelSage/Qzk";
        UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        UnitInterface::s_skeleRendererCache.clear();
        engine::Clock::useSystemClocks();
        engine::RandomDevice::clearFixedValue();
    }

    // The battle of chapter-stage (selected and reached unless `reached` says otherwise), running after
    // one frame.
    BattleScene* enterBattle(int chapter, int stage) {
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Messenger],
                                      Soldier::ARMATURE_SCALE[Soldier::Messenger]);
        player()->m_nCurChapter = chapter;
        player()->m_nCurStage = stage;
        engine::Scene* battle = BattleScene::createScene();
        EXPECT_NE(battle, nullptr);
        if (!battle) {
            return nullptr;
        }
        director->replaceScene(battle);
        runFrames(1);
        return BattleScene::s_ptrBattleScene;
    }

    // The running scene's first child of that class, null when there is none.
    template <typename T> T* runningLayer() const {
        engine::Scene* running = director->getRunningScene();
        if (!running) {
            return nullptr;
        }
        for (engine::Node* child : running->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                return typed;
            }
        }
        return nullptr;
    }

    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }
};

} // namespace battletest
