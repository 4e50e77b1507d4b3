// The hero skeleton's events and loop ends.
#include "game/heroes/HeroEventHelper.h"

#include "engine/director/Director.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Skill.h"
#include "game/menu/GuideLayer.h"
#include "game/services/Util.h"
#include "game/units/Soldier.h"

#include <algorithm>
#include <iterator>

namespace {

const std::string HERO_SOUNDS = "Audio/BattleField/Hero/";

// --- frame events

// The attack events that strike; every other name holding "attack" only marks where the blow ends.
const char* const STRIKES[] = {"attack1",           "attack2",     "attack3",           "attackForward",
                               "attackBrassKnight", "attackPanda", "attackStarColossus"};
const char* const BRASS_KNIGHT_STRIKE = "attackBrassKnight";
const char* const BRASS_KNIGHT_SOUND_EVENT = "attackBrassKnightSound";

// The attack-end events that, with nothing left in reach, let the hero lower its weapon.
struct AttackEnd {
    const char* name;
    int32_t state;
};
const AttackEnd ATTACK_ENDS[] = {{"attackEnd1", Hero::HeroStateAttack2Idle1},
                                 {"attackEnd2", Hero::HeroStateAttack2Idle2}};

bool isStrike(const std::string& name) {
    return std::any_of(std::begin(STRIKES), std::end(STRIKES),
                       [&name](const char* strike) { return name == strike; });
}

void onAttack(Hero& hero, const std::string& name) {
    const bool inBattle = BattleScene::s_ptrBattleScene != nullptr;
    if (isStrike(name)) {
        hero.currentAttackName = name;
        hero.attackFinished = false;
        hero.isHeavyAttack = name == "attack3";
        hero.isBrassKnightAttack = name == BRASS_KNIGHT_STRIKE;
        if (name != BRASS_KNIGHT_STRIKE) {
            Util::playSound(HERO_SOUNDS + name);
        }
        if (inBattle) {
            hero.attack(1.f);
        }
    } else if (inBattle) {
        const auto end = std::find_if(std::begin(ATTACK_ENDS), std::end(ATTACK_ENDS),
                                      [&name](const AttackEnd& row) { return name == row.name; });
        if (end == std::end(ATTACK_ENDS)) {
            hero.attackFinished = true;
        } else if (!hero.findAttackTarget(-1, false)) {
            hero.setState(end->state, Hero::ARMATURE_STATE[static_cast<size_t>(end->state)], true);
            hero.attackFinished = true;
        }
    }
    if (name == BRASS_KNIGHT_SOUND_EVENT) {
        Util::playSound(HERO_SOUNDS + BRASS_KNIGHT_STRIKE);
    }
}

void onSkillAttack(Hero& hero, const std::string& name) {
    Skill* skill = hero.usingSkillRecord();
    if (skill) {
        skill->lastEventName = name;
    }
    if (BattleScene::s_ptrBattleScene) {
        hero.skillAttack();
    } else if (skill) {
        skill->showSkillInMainMenu();
    }
    hero.playSkillAttackSound(skill ? *skill : Skill::SKILL_NONE);
    if (skill && skill->type != Skill::NoSkill) {
        ++skill->eventCount;
    }
}

// The share of the full hit points a flash kill heals with the suit's add-on.
constexpr float FLASH_KILL_HEAL_SHARE = 0.02f;

void onFlashKillAttack(Hero& hero, const std::string&) {
    // The target was chosen when the flash kill started; it may have died or left since.
    auto* soldier = dynamic_cast<Soldier*>(hero.flashKillTarget.get());
    if (!soldier || soldier->hp <= 0) {
        return;
    }
    Util::playSound(HERO_SOUNDS + "flash_kill");
    soldier->attackedByFlashKill();
    if (hero.flashKillHeal) {
        hero.addCurrentHP(static_cast<int32_t>(static_cast<float>(hero.maxHp) * FLASH_KILL_HEAL_SHARE));
    }
}

// The walk-through's flash-kill panels start at this panel.
constexpr int FIRST_FLASH_KILL_PANEL = 6;

void onFlashKillEnable(Hero& hero, const std::string&) {
    if (hero.isAutoControlled) {
        return; // a clone's attack opens no flash kill: the button is the player's hero's
    }
    GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
    const BattleScene* scene = BattleScene::s_ptrBattleScene;
    if (guide && scene && GuideLayer::isFlashKillLessonDue()) {
        guide->revealPanel(FIRST_FLASH_KILL_PANEL + scene->walkthroughPanelIndex);
        engine::Director::getInstance()->pause();
    }
    hero.setFlashKillState(true);
}

void onFlashKillDisable(Hero& hero, const std::string&) {
    hero.setFlashKillState(false);
}

const char* const LAUGH_EVENT = "laughPanda";

// Only the event of that very name laughs (the last row: nothing else would have heard the others).
void onLaughPanda(Hero&, const std::string& name) {
    if (name == LAUGH_EVENT) {
        Util::playSound(HERO_SOUNDS + LAUGH_EVENT);
    }
}

// The rows in the order they are tried: the first key the event's name holds decides, so "skillAttack"
// and "flashkillAttack" are no "attack".
struct EventRow {
    const char* key;
    void (*handle)(Hero&, const std::string&);
};

const EventRow EVENTS[] = {
    {"attack", onAttack},
    {"skillAttack", onSkillAttack},
    {"flashkillAttack", onFlashKillAttack},
    {"HeroFlashKillEnable", onFlashKillEnable},
    {"HeroFlashKillDisable", onFlashKillDisable},
    {LAUGH_EVENT, onLaughPanda},
};

// --- loop ends

void playIdle(Hero& hero, const char* animation) {
    if (hero.skeleton) {
        hero.skeleton->setToSetupPose();
        hero.skeleton->setAnimation(0, animation, true);
    }
}

bool drawsIdleVariant() {
    return Util::random(1, 100) > 100 - HeroEventHelper::IDLE_VARIANT_CHANCE;
}

// The idle animation varies now and then; the state stays idle.
void onIdleLoop(Hero& hero) {
    const int32_t loops = ++hero.idleLoopCount;
    if (loops % HeroEventHelper::IDLE2_LOOPS == 0) {
        if (drawsIdleVariant()) {
            playIdle(hero, HeroEventHelper::IDLE2_ANIMATION);
        }
    } else if (loops % HeroEventHelper::IDLE3_LOOPS != 0) {
        if (hero.getArmatureAnimationName() != Hero::ARMATURE_STATE[Hero::UnitStateIdle]) {
            playIdle(hero, Hero::ARMATURE_STATE[Hero::UnitStateIdle].c_str());
        }
    } else if (drawsIdleVariant()) {
        playIdle(hero, HeroEventHelper::IDLE3_ANIMATION);
    }
}

void toIdle(Hero& hero) {
    hero.setState(Hero::UnitStateIdle, "", true);
}

void onWhirlWindLoop(Hero& hero) {
    Skill* whirl = hero.usingSkillRecord();
    if (!whirl || whirl->eventCount < HeroEventHelper::WHIRL_WIND_EVENTS) {
        return; // the whirl goes on
    }
    toIdle(hero); // stops its loop sound
    whirl->eventCount = 0;
}

void onSkillLoop(Hero& hero) {
    if (Skill* skill = hero.usingSkillRecord(); skill && skill->type != Skill::NoSkill) {
        skill->eventCount = 0;
    }
    toIdle(hero); // the SoulSwallow's enemies move again as its state ends

}

} // namespace

const std::vector<std::string>& HeroEventHelper::eventKeys() {
    static const std::vector<std::string> keys = eventKeysOf(EVENTS);
    return keys;
}

void HeroEventHelper::eventListener(int, const engine::SkeletonEvent& event) {
    auto* hero = dynamic_cast<Hero*>(unit);
    if (!hero || hero->inFuryKill) {
        return; // the hero is hidden during the fury kill: its animation strikes nothing
    }
    if (const EventRow* row = decidingEventRow(EVENTS, event.name)) {
        row->handle(*hero, event.name);
    }
}

void HeroEventHelper::loopCompleteListener(int, int) {
    auto* hero = dynamic_cast<Hero*>(unit);
    if (!hero) {
        return;
    }
    switch (hero->state) {
    case Hero::UnitStateIdle:
        onIdleLoop(*hero);
        break;
    case Hero::UnitStateAttack:
    case Hero::HeroStateBrassKnight:
    case Hero::HeroStatePanda:
    case Hero::HeroStatePanda2:
    case Hero::HeroStateStarColossus:
    case Hero::HeroStateAttack2Idle1:
    case Hero::HeroStateAttack2Idle2:
        hero->attackFinished = false;
        toIdle(*hero);
        break;
    case Hero::UnitStateAttacked:
    case Hero::HeroStateVictory: // refused: the victory pose plays on
    case Hero::HeroStateDashLeft:
    case Hero::HeroStateDashRight:
        toIdle(*hero);
        break;
    case Hero::UnitStateDead:
        hero->setState(Hero::HeroStateDead2, Hero::ARMATURE_STATE[Hero::HeroStateDead2], true);
        break;
    case Hero::HeroStateWhirlWind:
        onWhirlWindLoop(*hero);
        break;
    default:
        if (hero->state > Hero::HeroStateWhirlWind && hero->state <= Hero::LAST_SKILL_STATE) {
            onSkillLoop(*hero);
        }
        break;
    }
}
