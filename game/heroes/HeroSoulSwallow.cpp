// The SoulSwallow's pull: the enemies on screen dragged in front of the hero while the skill holds them.
#include "game/heroes/Hero.h"

#include "engine/actions/Actions.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/bosses/Boss.h"

void Hero::handleSoulSwallow() {
    BattleField* field = BattleScene::runningField();
    if (!soulSwallowActive || !field) {
        return;
    }
    for (UnitInterface* enemy : field->enemyUnits) {
        if (enemy->soulSwallowed || !enemy->isUnitInScreenCanBeAttacked(this, 0)) {
            continue;
        }
        if (enemy->isBoss && !enemy->canUnitBeInterrupted()) {
            if (auto* boss = dynamic_cast<Boss*>(enemy)) {
                boss->showImmuneLabel();
            }
            continue;
        }
        const engine::Vec2 spot(getPositionX() + halfWidth + enemy->halfWidth + SOUL_SWALLOW_PULL_GAP,
                                enemy->getPositionY());
        enemy->runAction(engine::MoveTo::create(SOUL_SWALLOW_PULL_TIME, spot));
        enemy->soulSwallowed = true;
        enemy->setState(UnitStateIdle, "", true);
    }
}

void Hero::releaseSoulSwallow() {
    soulSwallowActive = false;
    if (BattleField* field = BattleScene::runningField()) {
        for (UnitInterface* enemy : field->enemyUnits) {
            enemy->soulSwallowed = false;
            enemy->active = true;
        }
    }
}
