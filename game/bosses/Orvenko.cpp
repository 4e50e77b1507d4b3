/*
 * Drives the far-seer from two state orders set in the constructor, one for normal play and one
 * for hook mode, both with the same melee and skill reaches. Skill states lead to an area strike
 * or to planting the totems of a table, and a hit that empties its hit points clears the enemy
 * totems.
 */
#include "game/bosses/Orvenko.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/profile/Player.h"

// The offsets form an arc below the boss: left, straight down, right. At (1000, 400) the totems
// stand at (835, 270), (1000, 200) and (1165, 270).
const std::vector<Orvenko::TotemRow> Orvenko::TOTEMS = {
    {Totem::GuardTotem, 800, 0.8f, -165.f, -130.f},
    {Totem::FireTotem, 600, 150.f, 0.f, -200.f},
    {Totem::HealTotem, 400, 200.f, 165.f, -130.f},
};

Orvenko::Orvenko() {
    // Tougher but weaker on the special stage.
    const bool special = Player::getInstance()->m_nCurStage == SPECIAL_STAGE;
    setKindValues(
        {ARMATURE_SCALE[OrvenkoType], special ? 10000 : 4000, special ? 100 : 700, 80, 150.f, 250.f, 0.5f});
    skillCycle = {UnitStateAttack, UnitStateAttack, BossStateSkill1, UnitStateAttack, BossStateSkill2,
                  BossStateSkill1, UnitStateAttack, UnitStateAttack, UnitStateAttack, BossStateSkill1};
    hookCycle = {UnitStateAttack, BossStateSkill1};
}

void Orvenko::beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) {
    Boss::beAttacked(attacker, damage, showEffect, effect);
    // Read after the base hit, so it sees the reduced hp.
    if (hp <= 0) {
        Totem::DestoryAllTotems(true);
    }
}

bool Orvenko::handleAttackState() {
    return walkAttackOrder(scaledReach(MELEE_REACH_FACTOR),
                           {{BossStateSkill1, SKILL_REACH}, {BossStateSkill2, SKILL_REACH}}, true);
}

int Orvenko::getAttackIndex() {
    return hookAttackOf(hookCycle, scaledReach(MELEE_REACH_FACTOR),
                        {{BossStateSkill1, SKILL_REACH}, {BossStateSkill2, SKILL_REACH}});
}

void Orvenko::skill() {
    // The cast drops the fraction: an attack of 101 strikes for 252.
    commonSkillAttack(static_cast<int>(static_cast<float>(attackPower) * SKILL_RATIO), SKILL_REACH, false,
                      0.f);
}

void Orvenko::skill2() {
    BattleField* field = BattleScene::runningField();
    if (!field) {
        return;
    }
    const float x = getPositionX();
    const float y = getPositionY();
    for (const TotemRow& row : TOTEMS) {
        // Each totem takes the boss's own side; one that cannot be made is skipped and the others
        // are still planted.
        if (Totem* totem = Totem::createTotem(row.type, isEnemy, row.hitPoints, row.value)) {
            field->addUnit2BattleField(totem, x + row.offsetX, y + row.offsetY);
        }
    }
}
