#pragma once

#include "game/units/AttackTarget.h"

#include <cstdint>

// The base of every fighting unit. For now it carries the state the stage predicates read; the unit's
// animation, targeting and combat arrive with the combat units.
class UnitInterface : public AttackTarget {
public:
    // Unit states shared by every unit class (an index into the class's animation-name table).
    enum UnitState : int32_t {
        UnitStateIdle = 0,
        UnitStateRun = 1,
        UnitStateAttack = 2,
        UnitStateAttacked = 3,
        UnitStateDead = 4,
    };

    ~UnitInterface() override = default;

    int32_t state = UnitStateIdle;
};
