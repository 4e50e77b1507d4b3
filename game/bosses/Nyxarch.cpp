/*
 * Swaps the demon lord for its shade at 40 % of its hit points. A hit that reaches the share pins
 * hp there and starts the change state; replaceByShade then hands hp, maximum and attack to a
 * DarkBlade and schedules the demon lord's leaving. The flags steer the rest: transformed bars a
 * second change, turning diverts later hits and the fury hooks, and withoutShade gives back
 * attacks and death when no shade could be made.
 */
#include "game/bosses/Nyxarch.h"

#include "engine/base/Log.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/DarkBlade.h"
#include "game/heroes/Hero.h"

#include <algorithm>

namespace {

// The melee reach as a multiple of the skeleton scale.
constexpr float MELEE_REACH_FACTOR = 200.f;

} // namespace

Nyxarch::Nyxarch() {
    setKindValues({ARMATURE_SCALE[NyxarchType], 48000, 1600, 70, 190.f, MELEE_REACH_FACTOR, 0.8f});
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill1, UnitStateAttack,
                  UnitStateAttack, UnitStateAttack, BossStateSkill1};
}

// --- hits and the change

void Nyxarch::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    // The forecast on hp - damage comes before the base hit, so a killing blow never reaches it.
    // With maxHp 1000 and hp 500, a hit of 300 would leave 200, a share of 0.2, so the change
    // starts and hp becomes 400.
    const auto atShare = [this](int32_t hitPoints) {
        return maxHp > 0 &&
               static_cast<float>(hitPoints) / static_cast<float>(maxHp) <= TURN_TO_HERO_SHADE_RATE;
    };
    if (!transformed && atShare(hp - damage)) {
        startTurning();
        return;
    }
    // The shade has, or is about to take, its place: hits lower hp and change nothing more. It keeps
    // 1 hp, so that the shade arrives alive and its death can count.
    if (turning) {
        hp = std::max(1, hp - damage);
        return;
    }
    Boss::beAttacked(attacker, damage, showEffect, effect);
    // Tests the hp really left, which catches a base hit that took more than `damage`.
    if (!transformed && state != UnitStateDead && atShare(hp)) {
        startTurning();
    }
}

void Nyxarch::deadAfterAttacked() {
    if (withoutShade) {
        Boss::deadAfterAttacked();
    }
}

void Nyxarch::startTurning() {
    hp = static_cast<int32_t>(static_cast<float>(maxHp) * TURN_TO_HERO_SHADE_RATE);
    turning = true;
    hideSkillAlert();
    setUIDashBoardHPBar();
    turn2HeroShade();
    transformed = true;
}

void Nyxarch::turn2HeroShade() {
    setState(BossStateSkill2, ARMATURE_STATE.at(BossStateSkill2), false);
}

void Nyxarch::replaceByShade(float leaveDelay) {
    BattleField* field = BattleScene::runningField();
    engine::Node* parent = getParent();
    if (shadeMade || !field || !parent) {
        return;
    }
    // Passes the current hp, so hits taken during the change carry over: 400 less 150 gives a
    // shade with 250.
    DarkBlade* shade = DarkBlade::createDarkBlade(hp, maxHp, attackPower);
    if (!shade) {
        fightOnWithoutShade();
        return;
    }
    shadeMade = true;
    field->enlistUnit(shade);
    parent->addChild(shade, getLocalZOrder());
    shade->setPosition(getPosition());
    leaveFieldAfter(leaveDelay);
}

void Nyxarch::fightOnWithoutShade() {
    engine::log("Nyxarch: no shade could be made on skeleton '%s'; the demon lord fights on and dies itself",
                Hero::SPINE_RES.c_str());
    withoutShade = true;
    // Clearing turning sends hits back to the base, while transformed stays set and bars another
    // change.
    turning = false;
    setState(UnitStateIdle, "", true);
}

void Nyxarch::beforeFuryAttack() {
    if (turning) {
        replaceByShade(FURY_LEAVE_DELAY);
    }
}

void Nyxarch::afterFuryAttack() {
    // When beforeFuryAttack has already made the shade, shadeMade turns this call into a no-op.
    // When the shade failed there, turning is already false and the base step runs.
    if (turning) {
        replaceByShade(FURY_LEAVE_DELAY);
    } else {
        Boss::afterFuryAttack();
    }
}

// --- attacks

bool Nyxarch::handleAttackState() {
    if (transformed && !withoutShade) {
        return false;
    }
    return walkAttackOrder(scaledReach(MELEE_REACH_FACTOR), {{BossStateSkill1, SKILL_REACH}}, true);
}

void Nyxarch::skillAttack() {
    skillOfState();
}

void Nyxarch::skill() {
    commonSkillAttack(attackPower * SKILL_RATIO, SKILL_REACH, false, 0.f);
}
