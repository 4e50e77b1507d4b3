#pragma once

#include "engine/animation/SkeletonData.h"
#include "engine/audio/AudioEngine.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/units/Soldier.h"
#include "host/SceneDump.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace herotest {

// The hero's skeleton resource, as the loading scene sets it.
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// The hero's listener hears a frame event, or the end of a loop of its animation.
inline void event(Hero* hero, const std::string& name) {
    engine::SkeletonEvent fired;
    fired.name = name;
    hero->eventHelper->eventListener(0, fired);
}
inline void loopEnd(Hero* hero) {
    hero->eventHelper->loopCompleteListener(0, 1);
}

// The running battle of chapter 1 stage 3 on a first-start profile, with the grunt's skeleton cached; the
// test puts the hero on the field with `placeHero` and steers it through the battle scene's joystick.
class HeroField : public testsupport::BattleArena {
protected:
    using Direction = BattleScene::JoyStick_Direction;

    void SetUp() override {
        BattleArena::SetUp();
        Player* player = Player::getInstance();
        player->initPlayerFirstTime();
        player->m_nCurChapter = 1;
        player->m_nCurStage = 3;
        player->m_nChapter = 1;
        player->m_nStage = 3;
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Grunt],
                                      Soldier::ARMATURE_SCALE[Soldier::Grunt]);
        field()->gameState = BattleField::GAME_STATE_RUNNING;
        audio()->clearEvents();
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // A grunt at x that strikes for nothing and stands where it is put.
    Soldier* grunt(float x, int32_t hitPoints) {
        Soldier* made = Soldier::CreateSoldier(Soldier::Grunt);
        EXPECT_NE(made, nullptr);
        if (made) {
            made->maxHp = made->hp = hitPoints;
            made->attackPower = 0;
            made->speed = 0;
        }
        return place(made, x);
    }

    void joystick(Direction direction) { battleScene()->joyStickDirection = direction; }

    // The second tap of a double tap, with the joystick held that way.
    void doubleTap(Direction direction) {
        joystick(direction);
        battleScene()->tapPending = false;
        battleScene()->dashRequested = true;
    }

    // Runs frames until the next one takes the hero's track 0 to `seconds` of its animation.
    void runToTrackTime(float seconds) {
        while (hero()->skeleton->getTrackTime(0) + enginetest::kFrame < seconds - 0.001f) {
            runFrames(1);
        }
    }

    static std::string animationOf(const UnitInterface* unit) { return unit->getArmatureAnimationName(); }

    static bool dumpShows(const engine::Node* node, const std::string& part) {
        const std::vector<std::string> lines = host::dumpTree(node);
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

} // namespace herotest
