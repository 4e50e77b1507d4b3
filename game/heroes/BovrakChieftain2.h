#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>
#include <string>

// The chieftain assisting hero (kind 0): a melee fighter on the chieftain boss's skeleton. Its first
// skill stomps everything up to STOMP_REACH ahead; its second comes only from the first killing blow,
// which it takes without a loss and rises from with its full hit points times the rise factor of its
// skill level (more than full from a factor above 1). It rises once a summon. Pixels and seconds; main
// thread only.
class BovrakChieftain2 : public Mentor {
public:
    // Its numbers: seconds after each action, half width and reach (times the skeleton scale), speed.
    static constexpr float ATTACK_INTERVAL = 1.f;
    static constexpr float HALF_WIDTH_FACTOR = 175.f;
    static constexpr float ATTACK_RANGE_FACTOR = 270.f;
    static constexpr int32_t SPEED = 90;
    // The stomp's reach ahead of its front, pixels.
    static constexpr int32_t STOMP_REACH = 750;
    // The stomp's animation (its first skill state plays it), and the rise's.
    static constexpr const char* STOMP_ANIMATION = "skill1-1";
    static constexpr const char* RISE_ANIMATION = "skill2";

    // Made by Mentor::createMentor only.
    BovrakChieftain2();

    // During the rise nothing lands. The first blow that would kill (judged on the damage as it comes,
    // before any cut) deals nothing and starts the rise: the bar at 0 %, the rise's animation, the hit
    // points at the full ones times the rise factor. Any other blow is the assisting hero's hit.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) override;
    // The level row's numbers and its own.
    void initBasicProperty() override;
    // The first skill state plays the stomp's animation; every other state its own.
    void setState(int state, const std::string& animationName, bool loop) override;
    // The stomp: the area hit ahead over STOMP_REACH, then the fort in reach, the shake.
    void skill() override;
    // The stomp's damage at the skill level.
    int32_t getSkillEffect() override;

    // It has risen once; never cleared.
    bool revived = false;
};
