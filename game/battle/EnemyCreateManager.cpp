#include "game/battle/EnemyCreateManager.h"

EnemyCreateManager* EnemyCreateManager::getInstance() {
    static EnemyCreateManager instance;
    return &instance;
}

bool EnemyCreateManager::isLastWave() const {
    return curTrigger == -2 || waveIndex >= static_cast<int32_t>(waveTriggers.size());
}
