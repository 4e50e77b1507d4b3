#pragma once

#include "game/units/UnitInterface.h"

#include <cstdint>
#include <string>
#include <vector>

// A foot soldier of the battlefield. For now it carries what the stage data and its predicates use:
// the kind and the endless mark; the unit's behaviour arrives with the combat units.
class Soldier : public UnitInterface {
public:
    // The soldier kinds; the index of every per-kind soldier table. The stage data stores the numbers.
    enum SoldierType : int32_t {
        Grunt = 0,
        Raider = 1,
        Shaman = 2,
        Archer = 3,
        CragTitan = 4,
        Treant = 5,
        Infernal = 6,
        Mordenvyl = 7,
        Wrathward = 8,
        Ghost = 9,
        SummonSkeleton = 10,
        SummonCinderKin = 11,
        PyrelleChick = 12,
        Messenger = 13,
    };
    // Number of soldier kinds (0 to 13).
    static constexpr int32_t SOLDIER_TYPE_COUNT = 14;
    // The soldiers' animation names by unit state 0 to 8 (5 the summoner's casting, 6 a summoned
    // skeleton's rising, 8 the death after a flash kill).
    static const std::vector<std::string> ARMATURE_STATE;

    explicit Soldier(SoldierType type = Grunt) : soldierType(type) {}

    SoldierType soldierType;
    // Set by the wave spawner on every soldier of an endless batch; false when the soldier is created.
    bool isEndless = false;
};
