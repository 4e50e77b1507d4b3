#pragma once

#include "game/bosses/Boss.h"

// The chieftain boss (type 0): a melee boss that stomps the ground around it after every two completed
// normal attacks, hitting and stunning everything within 750 px, and that rises once from its first
// defeat: one "skill2" animation at 1 hp, untargetable and deaf to hits, then full hit points.
class BovrakChieftain : public Boss {
public:
    // The stomp: twice the attack, stunning for 2 s, within 750 px.
    static constexpr float SKILL_RATIO = 2.f;
    static constexpr float SKILL_STUN_TIME = 2.f;
    static constexpr int32_t SKILL_REACH = 750;
    // Completed normal attacks before each stomp.
    static constexpr int32_t ATTACKS_BEFORE_SKILL = 2;
    // Melee reach as a multiple of the skeleton scale.
    static constexpr float MELEE_REACH_FACTOR = 190.f;

    // Made by Boss::createBoss only.
    BovrakChieftain();

    // Every hit is ignored while the chieftain revives.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Two normal attacks at melee reach, then the stomp once a target is within its reach.
    bool handleAttackState() override;
    // The stomp, in the skill state only.
    void skillAttack() override;
    void skill() override {}
    void skill2() override {}

    // The one revival: untargetable and deaf, "skill2" at 1 hp; when that animation's time has passed,
    // full hit points and both bars. Called by UnitInterface::reviveBovrakChieftain only.
    void reviveBoss();

    bool revived = false;  // the revival has been used
    bool reviving = false; // the revival animation plays
};
