#pragma once

#include "game/bosses/Boss.h"

// The fire-lord boss (type 11). For now: the bomb's count-down the hero reads and the lookup that names
// the bomb's attacker; the boss arrives with its skills.
class Emberion : public Boss {
public:
    // Seconds the bomb on the hero counts down before it goes off.
    static constexpr float BOMB_COUNT_DOWN_TIME = 6.f;

    // The first fire lord of the running playfield's enemy list, or null (no battle, none listed: the
    // bomb then goes off with no attacker).
    static Emberion* getQexFromBattleField();

    // The fire phase (skill 3) runs: the helper AI leaves the boss alone meanwhile.
    bool skill3Phase = false;
};
