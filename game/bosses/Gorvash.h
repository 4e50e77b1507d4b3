#pragma once

#include "game/bosses/Boss.h"

// The orc-warrior boss. For now: the constant the units read; the boss arrives with the bosses.
class Gorvash : public Boss {
public:
    // Seconds the damage debuff of its second skill lasts on a unit.
    static constexpr float SKILL2_LAST_TIME = 10.f;
    // Multiplies every damage a unit carrying that debuff takes.
    static constexpr float SKILL2_ATTACK_PLUS_RATE = 1.3f;
};
