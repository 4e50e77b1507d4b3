#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>

// The paladin assisting hero (kind 7): a melee fighter whose first skill multiplies its attack by its
// skill level's factor (each cast on the attack as it stands) and sets its hit points to its full ones
// times the factor (above full); its second is a shockwave on everything within SHOCKWAVE_REACH either
// side and the fort in that reach; its third heals every living unit of the player's side. The permanent
// ally of a battle skips the first skill. Pixels and seconds; main thread only.
class Aldren : public Mentor {
public:
    // Its numbers: seconds after each action, half width and reach (times the skeleton scale), speed.
    static constexpr float ATTACK_INTERVAL = 1.f;
    static constexpr float HALF_WIDTH_FACTOR = 95.f;
    static constexpr float ATTACK_RANGE_FACTOR = 200.f;
    static constexpr int32_t SPEED = 120;
    // The shockwave's reach either side of its position, pixels.
    static constexpr int32_t SHOCKWAVE_REACH = 630;

    // Made by Mentor::createMentor only.
    Aldren();

    // The level row's numbers and its own, and its serial: the permanent ally's (which createMentor has
    // marked by now) starts without the first skill.
    void initBasicProperty() override;
    // The empowerment: attack and hit points by the factor of its skill level.
    void skill() override;
    // The shockwave: every enemy whose near edge is within SHOCKWAVE_REACH either side (moved to the front
    // of the enemy list, stably) takes its damage, then the fort in reach, the shake.
    void skill2() override;
    // The heal of the player's side list by the heal amount.
    void skill3() override;
    // The shockwave's damage and the heal amount at the skill level.
    int32_t getSkill2Effect() override;
    int32_t getSkill3Effect() override;
};
