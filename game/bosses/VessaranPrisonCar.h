#pragma once

#include "game/units/AttackTarget.h"

#include <cstdint>

// The escorted cart of an escort stage: a target that enemy units and enemy shots hit. For now it takes
// hits; its look, health bar, roll and arrival come with the demon-hunter boss. Main thread only.
class VessaranPrisonCar : public AttackTarget {
public:
    static constexpr int32_t CAR_HP = 10000;

    // Autoreleased, with CAR_HP as its full and current hit points; null when the node cannot be made.
    static VessaranPrisonCar* create();

    // Lowers `hp` by `damage` (only the damage is used), never below 0; nothing once at 0.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;

protected:
    VessaranPrisonCar();
};
