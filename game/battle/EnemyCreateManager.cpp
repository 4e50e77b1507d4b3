#include "game/battle/EnemyCreateManager.h"

#include "game/stage/StageConfigBaseInfor.h"

EnemyCreateManager* EnemyCreateManager::getInstance() {
    static EnemyCreateManager instance;
    return &instance;
}

bool EnemyCreateManager::isLastWave() const {
    return curTrigger == static_cast<int32_t>(StageConfigBaseInfor::ENDLESS_TRIGGER) ||
           waveIndex >= static_cast<int32_t>(waveTriggers.size());
}
