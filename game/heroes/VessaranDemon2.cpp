/*
 * Scales the hunter's attack and hit points by one shared factor, fights with balls, and drops
 * hits during its appearance.
 */
#include "game/heroes/VessaranDemon2.h"

#include "game/heroes/MentorData.h"

VessaranDemon2::VessaranDemon2(Mentor* source) : sourceHunter(source) {
    stateSerial = {UnitStateAttack};
    projectileInfo = {BALL_IMAGE,    BALL_EXTRA_DISTANCE, BALL_FLIGHT_TIME, 1.f,
                      BALL_OFFSET_X, BALL_OFFSET_Y,       BALL_TYPE,        {}};
}

void VessaranDemon2::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                                BeAttackedEffectType effect) {
    if (state == MentorStateSkill3) {
        return;
    }
    Mentor::beAttacked(attacker, damage, showEffect, effect);
}

void VessaranDemon2::initBasicProperty() {
    // The hunter is held weakly and may be gone; then attack and hit points stay as they were, and
    // only the kind values below are set.
    if (const Mentor* hunter = sourceHunter.get()) {
        // Levels pair up on a row: 5 and 6 both read row 2. With a factor of 1.5, an attack of 75
        // becomes 112, the fraction being cut.
        const float factor = MentorData::at(MentorData::Vessaran_Skill1_Effect, (hunter->level - 1) / 2);
        attackPower = static_cast<int32_t>(static_cast<float>(hunter->attackPower) * factor);
        maxHp = hp = static_cast<int32_t>(static_cast<float>(hunter->maxHp) * factor);
    }
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void VessaranDemon2::attack(float) {
    remoteAttack();
}

void VessaranDemon2::addHelper2BattleField() {
    enterInPlaceOf(Vessaran2, sourceHunter.get());
}
