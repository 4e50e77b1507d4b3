/*
 * Runs a melee assisting hero whose list of turns decides when its three skills come up. The
 * constructor installs the summoned order, and initBasicProperty picks the list again once the
 * permanent mark is known. Each skill reads its strength from the table at skillLevel when it
 * fires; the shockwave and the heal do nothing without a running battle.
 */
#include "game/heroes/Aldren.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/heroes/MentorData.h"

#include <vector>

namespace {

// The summoned paladin's order, and the permanent ally's, which has no empowerment.
const std::vector<int32_t> SUMMONED_SERIAL = {
    Mentor::MentorStateSkill1, UnitInterface::UnitStateAttack, Mentor::MentorStateSkill2,
    UnitInterface::UnitStateAttack, Mentor::MentorStateSkill3, Mentor::MentorStateSkill2,
    UnitInterface::UnitStateAttack};
const std::vector<int32_t> ALLY_SERIAL = {
    UnitInterface::UnitStateAttack, Mentor::MentorStateSkill2, UnitInterface::UnitStateAttack,
    Mentor::MentorStateSkill3, Mentor::MentorStateSkill2, UnitInterface::UnitStateAttack};

} // namespace

Aldren::Aldren() {
    stateSerial = SUMMONED_SERIAL;
    // The shockwave's reach is a fixed length: the scale is still 1 here.
    skillReach = {SKILL_ATTACK_RANGE_FILTER_IN,
                  static_cast<int32_t>(static_cast<float>(SHOCKWAVE_REACH) * armatureScale),
                  SKILL_ATTACK_RANGE_FILTER_IN};
}

void Aldren::initBasicProperty() {
    Mentor::initBasicProperty();
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
    stateSerial = permanent ? ALLY_SERIAL : SUMMONED_SERIAL;
}

void Aldren::skill() {
    const float factor = MentorData::at(MentorData::Aldren_Skill1_Effect, skillLevel);
    // Compounds from cast to cast: with a factor of 1.5 an attack of 100 becomes 150, then 225.
    // The hit points below start from maxHp instead, so a repeated cast sets the same value again.
    attackPower = static_cast<int32_t>(static_cast<float>(attackPower) * factor);
    hp = static_cast<int32_t>(static_cast<float>(maxHp) * factor);
}

void Aldren::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    // Read once, so that the units and the fort are struck with the same number.
    const int damage = getSkill2Effect();
    strikeAround(SHOCKWAVE_REACH, damage);
    attackFort(SHOCKWAVE_REACH, damage);
    BattleScene::s_ptrBattleScene->shakeWorld();
}

void Aldren::skill3() {
    if (const BattleField* field = BattleScene::runningField()) {
        healHp(field->allyUnits, static_cast<float>(getSkill3Effect()));
    }
}

int32_t Aldren::getSkill2Effect() {
    return MentorData::at(MentorData::Aldren_Skill2_Effect, skillLevel);
}

int32_t Aldren::getSkill3Effect() {
    return MentorData::at(MentorData::Aldren_Skill3_Effect, skillLevel);
}
