#include "game/bosses/VessaranPrisonCar.h"

#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"

#include <algorithm>

namespace {

constexpr float BOSS_ENTRY_DELAY = 0.7f;
constexpr float REMOVE_FADE_TIME = 1.5f;
constexpr float SHOWN_BOSS_SCALE = 0.7f;
constexpr int BOSS_ENTRY_STATE = 10;
constexpr const char* BOSS_ENTRY_ANIMATION = "skill3";

} // namespace

VessaranPrisonCar* VessaranPrisonCar::create() {
    return engine::initAndAutorelease(new VessaranPrisonCar());
}

VessaranPrisonCar::VessaranPrisonCar() {
    maxHp = CAR_HP;
    hp = CAR_HP;
}

void VessaranPrisonCar::beAttacked(UnitInterface*, int damage, bool, BeAttackedEffectType) {
    if (hp == 0) {
        return;
    }
    hp = std::max(0, hp - damage);
}

void VessaranPrisonCar::checkCarPosition() {
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
    if (getPositionX() > ARRIVAL_X) {
        spawner->carArrived = false;
        return;
    }
    spawner->carArrived = true;
    if (BattleField* field = BattleScene::runningField()) {
        field->checkStageGoal(StageConfigBaseInfor::GoalEscortPrisonCar, 0, 1);
    }
}

void VessaranPrisonCar::removeAfterDead() {
    stopAllActions();
    EnemyCreateManager::getInstance()->carDestroyed = true;
    const auto bossesEnter = [this] {
        engine::Node* field = getParent();
        if (!field) {
            return;
        }
        for (Boss::BossType kind : {Boss::VessaranType, Boss::VessaranDemonType}) {
            Boss* boss = Boss::createBoss(kind, false);
            if (!boss) {
                continue;
            }
            boss->setScale(SHOWN_BOSS_SCALE);
            field->addChild(boss, getLocalZOrder());
            boss->setPosition(getPositionX(), BattleField::GROUND_Y);
            boss->setState(BOSS_ENTRY_STATE, BOSS_ENTRY_ANIMATION, false);
            if (kind == Boss::VessaranDemonType) {
                boss->runAction(engine::Sequence::create(
                    engine::DelayTime::create(boss->getActionDuration(BOSS_ENTRY_ANIMATION)),
                    engine::CallFunc::create(
                        [boss] { boss->setState(UnitInterface::UnitStateIdle, "", true); })));
            }
        }
    };
    runAction(engine::Sequence::create(
        engine::DelayTime::create(BOSS_ENTRY_DELAY), engine::CallFunc::create(bossesEnter),
        engine::FadeOut::create(REMOVE_FADE_TIME), engine::RemoveSelf::create(true)));
}
