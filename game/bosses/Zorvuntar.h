#pragma once

#include "game/bosses/Boss.h"

// The lich boss. For now: the constant the units read; the boss arrives with the bosses.
class Zorvuntar : public Boss {
public:
    // Share of a fort's full hit points that a fort hit of damage -99 takes.
    static constexpr float SKILL_DAMAGE_PERCENT = 0.06f;
};
