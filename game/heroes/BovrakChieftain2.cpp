/*
 * Fights as a melee assisting hero that survives its first killing blow. The serial does not list
 * MentorStateSkill2, so here the rise starts from beAttacked alone, while the stomp comes up as an
 * ordinary turn.
 */
#include "game/heroes/BovrakChieftain2.h"

#include "engine/ui/LoadingBar.h"
#include "game/heroes/MentorData.h"

BovrakChieftain2::BovrakChieftain2() {
    stateSerial = {UnitStateAttack, UnitStateAttack, MentorStateSkill1, UnitStateAttack, UnitStateAttack};
    // The stomp's reach is a fixed length: the scale is still 1 here.
    skillReach = {static_cast<int32_t>(static_cast<float>(STOMP_REACH) * armatureScale)};
}

void BovrakChieftain2::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void BovrakChieftain2::setState(int newState, const std::string& animationName, bool loop) {
    Mentor::setState(newState, newState == MentorStateSkill1 ? STOMP_ANIMATION : animationName, loop);
}

void BovrakChieftain2::skill() {
    commonSkillAttack(getSkillEffect(), STOMP_REACH, false, 0.f);
}

int32_t BovrakChieftain2::getSkillEffect() {
    return MentorData::at(MentorData::BovrakChieftain_Skill1_ATK, skillLevel);
}

void BovrakChieftain2::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                                  BeAttackedEffectType effect) {
    if (state == MentorStateSkill2) {
        return; // rising
    }
    // A blow that leaves exactly 0 counts as killing: at 100 hit points, 99 is an ordinary hit and
    // 100 starts the rise. Once revived is set, killing blows go to the base as well.
    if (hp - damage > 0 || revived) {
        Mentor::beAttacked(attacker, damage, showEffect, effect);
        return;
    }
    if (hpBar) {
        hpBar->setPercent(0.f);
    }
    setState(MentorStateSkill2, RISE_ANIMATION, true);
    const float factor = MentorData::at(MentorData::BovrakChieftain_Skill2_EFFECT, skillLevel);
    // Replaces what was left instead of adding to it: a maximum of 1000 at a factor of 0.5 gives
    // 500.
    hp = static_cast<int32_t>(static_cast<float>(maxHp) * factor);
    revived = true;
}
