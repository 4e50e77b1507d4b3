#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>

// The archer assisting hero (kind 4): a fast shooter of arrows. Its first skill strikes everything up
// to STAR_FALL_REACH ahead; its second is a piercing arrow that hits every enemy it passes with the
// skill's damage and knocks them back. It sets its shot before each one: the normal arrow for an attack,
// the piercing arrow for the skill. On a stage where the player steers it, it stands with STEERED_HP.
// Pixels and seconds; main thread only.
class Selvyne : public Mentor {
public:
    // Its numbers: seconds after each action, half width and reach (times the skeleton scale), speed.
    static constexpr float ATTACK_INTERVAL = 1.f;
    static constexpr float HALF_WIDTH_FACTOR = 180.f;
    static constexpr float ATTACK_RANGE_FACTOR = 700.f;
    static constexpr int32_t SPEED = 200;
    // The long strike's reach ahead of its front, pixels.
    static constexpr int32_t STAR_FALL_REACH = 1800;
    // Its hit points when made in a battle of a stage where the player steers an assisting hero.
    static constexpr int32_t STEERED_HP = 100000;
    // The two shots: the normal arrow, and the piercing arrow of its second skill (the kind that knocks
    // back; from this kind it pierces and carries the skill's damage).
    static const ProjectileInfo NORMAL_ARROW;
    static const ProjectileInfo PIERCING_ARROW;

    // Made by Mentor::createMentor only.
    Selvyne();

    // The level row's numbers and its own; STEERED_HP in a battle of a steered stage.
    void initBasicProperty() override;
    // A normal arrow at the target.
    void attack(float multiplier) override;
    // The long strike: the area hit ahead over STAR_FALL_REACH, then the fort in reach, the shake.
    void skill() override;
    // The piercing arrow; the setting stays until the next normal shot.
    void skill2() override;
    // The normal arrow beside the figure of a menu.
    void showAttackInMainMenu() override;
    // In its second skill state, the piercing arrow beside the figure of a menu.
    void showSkillInMainMenu() override;
    // The long strike's and the piercing arrow's damage at the skill level.
    int32_t getSkillEffect() override;
    int32_t getSkill2Effect() override;
};
