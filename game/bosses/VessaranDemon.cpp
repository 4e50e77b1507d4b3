#include "game/bosses/VessaranDemon.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Vessaran.h"
#include "game/heroes/Hero.h"

namespace {

// Half width and reach as multiples of the skeleton scale; speed in pixels per second.
constexpr float DEMON_HALF_WIDTH_FACTOR = 150.f;
constexpr float DEMON_REACH_FACTOR = 700.f;
constexpr int32_t DEMON_SPEED = 100;

} // namespace

VessaranDemon::VessaranDemon() {
    const Vessaran* hunter = Vessaran::getVessarFromBattleField();
    if (!hunter) {
        return;
    }
    setKindValues({ARMATURE_SCALE[VessaranDemonType], hunter->maxHp,
                   static_cast<int32_t>(static_cast<float>(hunter->attackPower) * DEMON_ATTACK_RATIO),
                   DEMON_SPEED, DEMON_HALF_WIDTH_FACTOR, DEMON_REACH_FACTOR, DEMON_ATTACK_CD});
    hp = hunter->hp;
    projectileInfo = {"vesarin_demon_qiu.png", 220, 0.6f, 1.f, -160, 95, 7, {}};
}

void VessaranDemon::beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                               BeAttackedEffectType effect) {
    if (state == BossStateDead2) {
        return;
    }
    // Its death is the demon hunter's: the boss reports it once, under the demon hunter's kind.
    Boss::beAttacked(attacker, damage, showEffect, effect);
}

void VessaranDemon::attack(float) {
    remoteAttack();
}

void VessaranDemon::onUpdate(float dt) {
    const Hero* hero = Hero::s_ptrHero;
    if (hero && !hero->inFuryKill) {
        demonTime += dt;
    }
    if (turnedBack) {
        return;
    }
    if (demonTime < DEMON_LAST_TIME) {
        Boss::onUpdate(dt);
        return;
    }
    turnBack();
}

void VessaranDemon::turnBack() {
    BattleField* field = BattleScene::runningField();
    auto* hunter = field ? static_cast<Vessaran*>(createBoss(VessaranType, false)) : nullptr;
    if (!hunter) {
        return;
    }
    hunter->hp = hp;
    // A demon hunter made outside the spawner keeps its own full hit points.
    const int32_t recorded = EnemyCreateManager::getInstance()->bossHp;
    if (recorded > 0) {
        hunter->maxHp = recorded;
    }
    field->addChild(hunter, getLocalZOrder());
    hunter->setState(BossStateDead2, ARMATURE_STATE.at(BossStateDead2), false);
    hunter->setPosition(getPosition());
    turnedBack = true;
    setState(BossStateDead2, ARMATURE_STATE.at(BossStateDead2), false);
}
