#pragma once

#include "game/units/AttackTarget.h"

// One of the playfield's two forts: the player's fort and the enemy fort. Each takes its starting hit
// points from the stage record when it is set up (`vHeroFortHp`, `vEnemyFortHp`).
class Fort : public AttackTarget {
public:
    explicit Fort(int32_t startHp = 0) { hp = startHp; }
};
