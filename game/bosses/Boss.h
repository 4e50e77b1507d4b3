#pragma once

#include "game/units/UnitInterface.h"

#include <cstdint>

// The base of the boss kinds. For now it carries the kind the stage data names; the boss behaviour
// arrives with the bosses.
class Boss : public UnitInterface {
public:
    // The boss kinds; the index of every boss table. The stage data stores the numbers. 12 and 13 are
    // the second forms of 2 and 3. The names carry "Type" so that they never hide the boss classes.
    enum BossType : int32_t {
        BovrakChieftainType = 0,
        OrvenkoType = 1,
        TheldrinType = 2,
        VessaranType = 3,
        GorvashType = 4,
        MorzekhType = 5,
        SkarrithType = 6,
        ZorvuntarType = 7,
        NyxarchType = 8,
        XalthuunType = 9,
        PyrelleType = 10,
        EmberionType = 11,
        TheldrinBearType = 12,
        VessaranDemonType = 13,
    };
    // Number of boss kinds (0 to 13).
    static constexpr int32_t BOSS_TYPE_COUNT = 14;

    // The scheduler's time scale while a boss plays its death; the dying boss's own animation speed.
    static constexpr float BOSS_DIE_TIME_SCALE = 0.5f;

    explicit Boss(BossType type = BovrakChieftainType) : bossType(type) { isBoss = true; }

    BossType bossType;
};
