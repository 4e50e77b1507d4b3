#pragma once

#include "engine/scene/Node.h"

#include <cstdint>

class UnitInterface;

// The base of everything on the field that has hit points and can be hit: the units, the forts and the
// boss-stage props. Main thread only.
class AttackTarget : public engine::Node {
public:
    // The index of a hit-effect row of UnitInterface::BE_ATTACKED_EFFECT (0 to 9): the look of a hit.
    using BeAttackedEffectType = int32_t;

    ~AttackTarget() override = default;

    // One hit of `damage` hit points from `attacker` (null for a hit without a unit behind it);
    // `showEffect` asks for the hit's look of row `effect`.
    virtual void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                            BeAttackedEffectType effect) = 0;

    // Full hit points.
    int32_t maxHp = 0;
    // Current hit points; 0 means destroyed or dead, -999 marks a unit killed by the flash kill until its
    // death is handled.
    int32_t hp = 0;
};
