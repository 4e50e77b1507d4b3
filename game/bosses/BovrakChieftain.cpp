/*
 * Runs the chieftain's fight: melee attacks broken by a stomp, and a timed revival.
 * normalAttackCount, raised by the event helper at each finished attack, makes handleAttackState
 * choose between melee and skill1, whose frame event leads to skillAttack. While reviveBoss has
 * `reviving` set, beAttacked drops hits.
 */
#include "game/bosses/BovrakChieftain.h"

#include "engine/actions/Actions.h"

BovrakChieftain::BovrakChieftain() {
    setKindValues({ARMATURE_SCALE[BovrakChieftainType], 3200, 80, 50, 175.f, 270.f, 1.2f});
}

void BovrakChieftain::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                                 BeAttackedEffectType effect) {
    if (reviving) {
        return;
    }
    Boss::beAttacked(attacker, damage, showEffect, effect);
}

bool BovrakChieftain::handleAttackState() {
    if (normalAttackCount < ATTACKS_BEFORE_SKILL) {
        attackRange = scaledReach(MELEE_REACH_FACTOR);
        return UnitInterface::handleAttackState();
    }
    attackRange = SKILL_REACH;
    if (!findAttackTarget(-1, false)) {
        setState(UnitStateRun, "", true);
        return false;
    }
    if (!attackReady) {
        setState(UnitStateIdle, "", true);
        return false;
    }
    attackReady = false;
    setState(BossStateSkill1, ARMATURE_STATE[BossStateSkill1], true);
    // Reset only once the stomp starts, so a boss still running or waiting for attackReady keeps
    // it pending.
    normalAttackCount = 0;
    return true;
}

void BovrakChieftain::skillAttack() {
    if (state == BossStateSkill1) {
        commonSkillAttack(static_cast<int>(static_cast<float>(attackPower) * SKILL_RATIO), SKILL_REACH, true,
                          SKILL_STUN_TIME);
    }
}

void BovrakChieftain::reviveBoss() {
    targetable = false;
    reviving = true;
    setState(BossStateSkill2, ARMATURE_STATE[BossStateSkill2], true);
    hideSkillAlert();
    hp = 1;
    // Restores the hit points by the animation's length; the return to idle comes separately, from
    // the event helper's Skill2 row. hp is set before the bars that show it.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(getActionDuration(ARMATURE_STATE[BossStateSkill2])),
        engine::CallFunc::create([this] {
            reviving = false;
            targetable = true;
            hp = maxHp;
            setUIDashBoardHPBar();
            setHpBarStatus();
        })));
}
