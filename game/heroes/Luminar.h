#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>

// The light-being assisting hero. For now: the numbers its marks give the units' damage; the hero
// arrives with the assisting heroes.
class Luminar : public Mentor {
public:
    // Multiplies every damage an enemy-side unit carrying its mark takes.
    static constexpr float DAMAGE_BUFF_RATE = 2.f;
    // Percent chance (0..100) that a blinded unit's attack misses; set by its skill level, 0 until then.
    static int32_t BLIND_BUFF_RATE;
};
