/*
 * Gives the bear its fighting numbers from a weakly held druid, or from fixed ones on a steered
 * stage, and drops hits during its appearance.
 */
#include "game/heroes/TheldrinBear2.h"

#include "game/battle/BattleScene.h"
#include "game/heroes/MentorData.h"

TheldrinBear2::TheldrinBear2(Mentor* source) : sourceDruid(source) {
    stateSerial = {UnitStateAttack};
}

void TheldrinBear2::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                               BeAttackedEffectType effect) {
    // Returning before the base call drops the hit whole, with neither damage nor effect.
    if (state == MentorStateSkill1) {
        return;
    }
    Mentor::beAttacked(attacker, damage, showEffect, effect);
}

void TheldrinBear2::initBasicProperty() {
    if (const Mentor* druid = sourceDruid.get()) {
        // Two levels share a row: levels 1 and 2 read row 0, levels 3 and 4 row 1. Products are
        // cut to whole numbers, so 101 times 1.5 gives 151.
        const MentorData::TheldrinBearParam& factors =
            MentorData::at(MentorData::Theldrin_Skill1_Effect, (druid->level - 1) / 2);
        attackPower = static_cast<int32_t>(static_cast<float>(druid->attackPower) * factors.attackFactor);
        maxHp = hp = static_cast<int32_t>(static_cast<float>(druid->maxHp) * factors.hpFactor);
    } else if (BattleScene::s_ptrBattleScene && BattleScene::isControlledMentorStage()) {
        maxHp = hp = STEERED_HP;
        attackPower = STEERED_ATTACK;
    }
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void TheldrinBear2::attack(float) {
    attackWithGroupInjury();
}

void TheldrinBear2::addHelper2BattleField() {
    enterInPlaceOf(Theldrin2, sourceDruid.get());
}
