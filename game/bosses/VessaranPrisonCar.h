#pragma once

#include "game/units/AttackTarget.h"

#include <cstdint>

// The escorted cart of an escort stage: a target that enemy units and enemy shots hit. The playfield
// rolls it toward the hero fort; at x 750 it has arrived, destroyed it brings the demon hunter and its
// demon form. Its look and health bar come with the demon-hunter boss. Main thread only.
class VessaranPrisonCar : public AttackTarget {
public:
    static constexpr int32_t CAR_HP = 10000;

    // Autoreleased, with CAR_HP as its full and current hit points; null when the node cannot be made.
    static VessaranPrisonCar* create();

    // Lowers `hp` by `damage` (only the damage is used), never below 0; nothing once at 0.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // At x 750 or less: the spawner's car-arrived flag and one escort report (every frame it stands
    // there); elsewhere the flag cleared.
    void checkCarPosition();
    // The destroyed cart: the spawner's car-destroyed flag, and after 0.7 s the demon hunter and its
    // demon form shown where it stood (not fought); then it fades out in 1.5 s and leaves its parent.
    void removeAfterDead();

    // The x at which the cart has arrived.
    static constexpr float ARRIVAL_X = 750.f;

protected:
    VessaranPrisonCar();
};
