#pragma once

#include "game/units/AttackTarget.h"

// One of the playfield's two forts: the player's fort and the enemy fort. Each takes its starting hit
// points from the stage record when it is set up (`vHeroFortHp`, `vEnemyFortHp`). For now a hit only
// lowers the hit points; the fort's looks and stages arrive with the forts.
class Fort : public AttackTarget {
public:
    // Autoreleased, with `startHp` as its full and current hit points.
    static Fort* create(int32_t startHp = 0);

    // Lowers `hp` by `damage`, never below 0.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;

protected:
    explicit Fort(int32_t startHp);
};
