#pragma once

#include "engine/animation/ArmatureDataManager.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/StandInJavaVM.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Skill.h"
#include "game/profile/Player.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hudtest {

// The hero's skeleton of the HUD's tests: WhirlWind's animation plays 0.1 s (30 loops: 3 s), RushKill's
// and MirrorMaster's 2 s.
constexpr const char* HUD_HERO = "Test/Hud/hero";
constexpr const char* HUD_HERO_JSON = R"({
  "width": 100, "height": 200,
  "animations": {
    "idle": {"duration": 1}, "run": {"duration": 0.8}, "attack": {"duration": 0.6},
    "attacked": {"duration": 0.66}, "dead": {"duration": 1},
    "xuanfengzhan": {"duration": 0.1}, "fengshen": {"duration": 2}, "tujingjisha": {"duration": 2}
  }
})";
// The steered archer's skeleton: skill 1 plays 1.5 s, skill 2 2 s.
constexpr const char* HUD_ARCHER = "Test/Hud/archer";
constexpr const char* HUD_ARCHER_JSON = R"({
  "width": 100, "height": 200,
  "animations": {
    "idle": {"duration": 1}, "run": {"duration": 0.8}, "attack": {"duration": 0.6},
    "attacked": {"duration": 0.66}, "dead": {"duration": 1},
    "skill1": {"duration": 1.5}, "skill2": {"duration": 2}
  }
})";

// The battle's HUD built over the arena's running battle (chapter 1 stage 3, every tutorial step done,
// the game running) from a first-start profile whose skill and assisting-hero slots the test chooses.
// The fury's armatures are loaded; the Java bridge runs on a recording stand-in; saves are counted.
class Hud : public testsupport::BattleArena {
protected:
    using TouchType = DashBoard::TouchType;

    void SetUp() override {
        BattleArena::SetUp();
        engine::JniHelper::setJavaVM(m_vm.getJavaVM());
        Player* player = Player::getInstance();
        player->initPlayerFirstTime();
        player->m_nCurChapter = player->m_nChapter = 1;
        player->m_nCurStage = player->m_nStage = 3;
        player->m_nGuideStep2 = ~0u;
        clearSlots();
        auto* armatures = engine::ArmatureDataManager::getInstance();
        armatures->addArmatureFileInfo("UI/Battle/BattleArmature/BattleArmature_3.ExportJson");
        armatures->addArmatureFileInfo("UI/Battle/FuryKillCartoon/nuzhan.ExportJson");
        writeSkeleton(HUD_HERO, HUD_HERO_JSON);
        writeSkeleton(HUD_ARCHER, HUD_ARCHER_JSON);
        field()->gameState = BattleField::GAME_STATE_RUNNING;
    }
    void TearDown() override {
        BattleArena::TearDown();
        m_ptrBattleHero.reset();
        engine::JniHelper::setJavaVM(nullptr);
    }

    // The hero as the battle makes it, on HUD_HERO, on the field at x 1000.
    Hero* makeHero() {
        Hero::SPINE_RES = HUD_HERO;
        Hero* made = engine::initAndAutorelease(new Hero());
        EXPECT_NE(made, nullptr);
        m_ptrBattleHero = made;
        Hero::s_ptrHero = made;
        battleScene()->hero = made;
        field()->hero = made;
        return place(made, 1000);
    }
    // No skill and no assisting hero on a HUD slot.
    static void clearSlots() {
        Player* player = Player::getInstance();
        for (Skill& skill : player->m_vSkills) {
            skill.dashBoardIndex = -1;
        }
        for (Mentor::BasicInfo& mentor : player->m_vMentorInfos) {
            mentor.m_nDashBoardIndex = -1;
        }
    }
    static void putSkill(Skill::SkillType type, int slot) {
        for (Skill& skill : Player::getInstance()->m_vSkills) {
            if (skill.type == type) {
                skill.dashBoardIndex = slot;
            }
        }
    }
    static void putMentor(Mentor::MentorType kind, int slot) {
        for (Mentor::BasicInfo& mentor : Player::getInstance()->m_vMentorInfos) {
            if (mentor.m_eType == kind) {
                mentor.m_nDashBoardIndex = slot;
            }
        }
    }
    // A new HUD over the battle in place of the arena's, placed as the scene places it; its first frame
    // has not run yet.
    DashBoard* buildHud() {
        if (DashBoard* old = battleScene()->dashBoard) {
            old->removeFromParent();
        }
        DashBoard* made = DashBoard::create();
        EXPECT_NE(made, nullptr);
        if (made) {
            battleScene()->addChild(made, 6);
            made->setPosition((director->getVisibleSize().width - made->getContentSize().width) * 0.5f, 0);
        }
        battleScene()->dashBoard = made;
        return made;
    }
    DashBoard* hud() const { return battleScene()->dashBoard; }

    // A touch that ends on the widget, as the engine delivers it to its handler.
    static void tap(void (DashBoard::*handler)(engine::Ref*, DashBoard::TouchType), DashBoard* board,
                    engine::Ref* widget) {
        (board->*handler)(widget, TouchType::ENDED);
    }
    // The analytics events sent since the last call.
    std::vector<std::string> takeEvents() {
        std::vector<std::string> events;
        for (const engine::StandInJavaVM::Call& call : m_vm.getCalls()) {
            events.push_back(call.describe());
        }
        m_vm.clearCalls();
        return events;
    }

    // The profile as last saved.
    static std::string saved() { return engine::KeyValueStore::getInstance()->getStringForKey("_0"); }

private:
    engine::StandInJavaVM m_vm;
    engine::RefPtr<Hero> m_ptrBattleHero;
};

} // namespace hudtest
