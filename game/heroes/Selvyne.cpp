/*
 * Gives an archer two kinds of shot and one area strike. The shots share projectileInfo: each
 * shooting method writes its arrow there just before the base's remote attack, in battle or in a
 * menu, so none depends on what the last one left. A new kind of shot must do the same.
 */
#include "game/heroes/Selvyne.h"

#include "game/battle/BattleScene.h"
#include "game/heroes/MentorData.h"

const UnitInterface::ProjectileInfo Selvyne::NORMAL_ARROW = {"selvyne_arrow.png", 200, 0.27f, 0.7f, 2, 100, 9, {}};
const UnitInterface::ProjectileInfo Selvyne::PIERCING_ARROW = {"selvyne_arrow2.png", 1366, 0.6f, 1.f, 12, 110, 10, {}};

Selvyne::Selvyne() {
    stateSerial = {MentorStateSkill1, UnitStateAttack, UnitStateAttack, MentorStateSkill2, UnitStateAttack};
    // The long strike's reach is a fixed length: the scale is still 1 here.
    skillReach = {static_cast<int32_t>(static_cast<float>(STAR_FALL_REACH) * armatureScale),
                  SKILL_ATTACK_RANGE_FILTER_IN};
    projectileInfo = NORMAL_ARROW;
}

void Selvyne::initBasicProperty() {
    Mentor::initBasicProperty();
    // Comes after the base call so that the level row's hit points do not replace it; a figure
    // outside battle keeps the row's.
    if (BattleScene::s_ptrBattleScene && BattleScene::isControlledMentorStage()) {
        maxHp = hp = STEERED_HP;
    }
    setKindValues({ATTACK_INTERVAL, HALF_WIDTH_FACTOR, ATTACK_RANGE_FACTOR, SPEED});
}

void Selvyne::attack(float) {
    projectileInfo = NORMAL_ARROW;
    remoteAttack();
}

void Selvyne::skill() {
    commonSkillAttack(getSkillEffect(), STAR_FALL_REACH, false, 0.f);
}

void Selvyne::skill2() {
    projectileInfo = PIERCING_ARROW;
    remoteAttack();
}

void Selvyne::showAttackInMainMenu() {
    projectileInfo = NORMAL_ARROW;
    remoteAttackInMainMenu();
}

void Selvyne::showSkillInMainMenu() {
    // Only the piercing arrow has a preview; in the long strike's state nothing is shown.
    if (state != MentorStateSkill2) {
        return;
    }
    projectileInfo = PIERCING_ARROW;
    remoteAttackInMainMenu();
}

int32_t Selvyne::getSkillEffect() {
    return MentorData::at(MentorData::Selvyne_Skill1_ATK, skillLevel);
}

int32_t Selvyne::getSkill2Effect() {
    return MentorData::at(MentorData::Selvyne_Skill2_ATK, skillLevel);
}
