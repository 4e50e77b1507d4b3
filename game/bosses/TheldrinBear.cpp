/*
 * Carries one pool of hit points from the first druid to the returning one. The constructor copies
 * the listed druid's values, beAttacked() applies scaled damage, and at the turning share
 * turnBack() hands the remaining hp to a new Theldrin. The bear must therefore be built while its
 * druid is still in the enemy list.
 */
#include "game/bosses/TheldrinBear.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Theldrin.h"

#include <algorithm>

namespace {

// Half width and reach as multiples of the skeleton scale; speed in pixels per second.
constexpr float BEAR_HALF_WIDTH_FACTOR = 150.f;
constexpr float BEAR_REACH_FACTOR = 200.f;
constexpr int32_t BEAR_SPEED = 100;

const Theldrin* firstDruidListed() {
    const BattleField* field = BattleScene::runningField();
    if (!field) {
        return nullptr;
    }
    for (const UnitInterface* unit : field->enemyUnits) {
        if (const auto* druid = dynamic_cast<const Theldrin*>(unit)) {
            return druid;
        }
    }
    return nullptr;
}

} // namespace

TheldrinBear::TheldrinBear() {
    const Theldrin* druid = firstDruidListed();
    if (!druid) {
        return;
    }
    setKindValues({ARMATURE_SCALE[TheldrinBearType], druid->maxHp,
                   static_cast<int32_t>(static_cast<float>(druid->attackPower) * BEAR_ATTACK_RATIO),
                   BEAR_SPEED, BEAR_HALF_WIDTH_FACTOR, BEAR_REACH_FACTOR, BEAR_ATTACK_CD});
    // The druid's hp is already cut to its turning share, so the bear starts at, say, 12600 of
    // 18000.
    hp = druid->hp;
}

void TheldrinBear::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                              BeAttackedEffectType effect) {
    // Once the new druid has taken over the hp, further hits must neither change it here nor
    // create a second druid.
    if (turnedBack) {
        return;
    }
    Boss::beAttacked(attacker, static_cast<int>(static_cast<float>(damage) * BEAR_DEFENCE_RATE), showEffect,
                     effect);
    // A dead bear has been counted as the druid by the boss's death reports.
    if (state == UnitStateDead || maxHp <= 0) {
        return;
    }
    if (static_cast<float>(hp) / static_cast<float>(maxHp) <= BEAR_TURN_TO_THELDRIN_RATE) {
        turnBack();
    }
}

void TheldrinBear::turnBack() {
    BattleField* field = BattleScene::runningField();
    auto* druid = field ? static_cast<Theldrin*>(createBoss(TheldrinType, false)) : nullptr;
    if (!druid) {
        return;
    }
    druid->hp = hp;
    // A druid made outside the spawner keeps its own full hit points.
    const int32_t recorded = EnemyCreateManager::getInstance()->bossHp;
    if (recorded > 0) {
        druid->maxHp = recorded;
    }
    // Without this flag the druid, at 40 % or less, would start another change into a bear on its
    // first hit.
    druid->transformed = true;
    field->addChild(druid, getLocalZOrder());
    druid->setState(BossStateDead2, ARMATURE_STATE.at(BossStateDead2), false);
    druid->setPosition(getPosition());
    turnedBack = true;
    setState(BossStateDead2, ARMATURE_STATE.at(BossStateDead2), false);
}
