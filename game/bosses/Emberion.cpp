#include "game/bosses/Emberion.h"

#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"

Emberion* Emberion::getQexFromBattleField() {
    const BattleField* field = BattleScene::runningField();
    if (!field) {
        return nullptr;
    }
    for (UnitInterface* unit : field->enemyUnits) {
        if (auto* lord = unit->isBoss ? dynamic_cast<Emberion*>(unit) : nullptr) {
            return lord;
        }
    }
    return nullptr;
}
