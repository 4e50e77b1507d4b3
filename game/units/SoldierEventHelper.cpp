// The soldier skeleton's events and loop ends.
#include "game/battle/BattleScene.h"
#include "game/heroes/Hero.h"
#include "game/services/Util.h"
#include "game/units/SmallPig.h"
#include "game/units/Soldier.h"

#include <string>

namespace {

// The cooldown tag is set whatever attack() did: a soldier under the Luminar blind effect returns
// early there without a hit, yet still gets its tag and plays its sound.
void onAttack(Soldier& soldier) {
    soldier.attack(1.f);
    soldier.setCDTagAfterAttack();
    // Indexed without a range check, so soldierType must be a kind of the table. Only the list's
    // first sound is played, and front() needs the empty check.
    const std::vector<std::string>& sounds = Soldier::SOUNDS[soldier.soldierType];
    if (!sounds.empty() && soldier.isUnitInScreen(0)) {
        Util::playSound(sounds.front(), false);
    }
}

// The tag is set even when skillAttack() returned early and no skeleton rose.
void onSkillAttack(Soldier& soldier) {
    soldier.skillAttack();
    soldier.setCDTagAfterAttack();
}

void onShowDieEffect(Soldier& soldier) {
    soldier.showDieEffect();
}

void onShowBloodEffect(Soldier& soldier) {
    soldier.showBloodEffect();
}

void onStartOneKill(Soldier& soldier) {
    soldier.startOneKill();
}

// Nothing to do: the timed action that startOneKill() leaves on the battle scene takes the marks
// back, independent of this animation.
void onEndOneKill(Soldier&) {}

void onShowFlashKillBlood(Soldier& soldier) {
    soldier.showFlashKillBlood();
}

// The keys in the order they are tried: the first key the event's name contains (case-sensitive)
// decides, so "skillAttack" is no "attack".
struct EventRow {
    const char* key;
    void (*handle)(Soldier&);
};

const EventRow EVENTS[] = {
    {"attack", onAttack},
    {"skillAttack", onSkillAttack},
    {"showDieEffect", onShowDieEffect},
    {"showBloodEffect", onShowBloodEffect},
    {"StartOneKill", onStartOneKill},
    {"EndOneKill", onEndOneKill},
    {"showFlashKillBlood", onShowFlashKillBlood},
};

// States whose animation's end returns the soldier to idle.
bool idlesAtLoopEnd(int state) {
    switch (state) {
    case UnitInterface::UnitStateAttack:
    case UnitInterface::UnitStateAttacked:
    case Soldier::SOLDIER_STATE_SKILL:
    case Soldier::SOLDIER_STATE_RISE:
    case Soldier::SOLDIER_STATE_ATTACKED2:
    // A SmallPig goes through this helper too. Its state number must differ from those above, or
    // the switch does not compile.
    case SmallPig::PIG_STATE_BIRTH:
        return true;
    default:
        return false;
    }
}

} // namespace

const std::vector<std::string>& SoldierEventHelper::eventKeys() {
    static const std::vector<std::string> keys = eventKeysOf(EVENTS);
    return keys;
}

void SoldierEventHelper::eventListener(int, const engine::SkeletonEvent& event) {
    auto* soldier = dynamic_cast<Soldier*>(unit);
    if (!soldier) {
        return;
    }
    if (const EventRow* row = decidingEventRow(EVENTS, event.name)) {
        row->handle(*soldier);
    }
}

void SoldierEventHelper::loopCompleteListener(int, int) {
    const Hero* hero = Hero::s_ptrHero;
    if (idlesAtLoopEnd(unit->state)) {
        unit->setState(UnitInterface::UnitStateIdle, UnitInterface::STATE_ANIMATION, true);
    } else if (unit->state == UnitInterface::UnitStateDead && hero && hero->pigBombEnabled) {
        if (auto* pig = dynamic_cast<SmallPig*>(unit)) {
            pig->pigBomb();
        }
    }
    if (!unit->skeleton) {
        return;
    }
    // Set anew at each loop end: a loop that ends during the hero's fury kill is followed at
    // FURY_KILL_TIME_SCALE, and the first one to end afterwards brings back the unit's own
    // timeScale.
    const bool slowed = !BattleScene::isControlledMentorStage() && hero && hero->inFuryKill;
    unit->skeleton->setTimeScale(slowed ? Hero::FURY_KILL_TIME_SCALE : unit->timeScale);
}
