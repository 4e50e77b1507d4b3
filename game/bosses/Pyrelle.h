#pragma once

#include "game/bosses/Boss.h"

namespace engine {
class Sprite;
}
class PyrelleEgg;

// The fire-bird boss (type 10): a ranged boss whose shots alternate with two skills in a fixed order.
// Its first skill raises two walls of fire on the player's side and for 10 s pulls every hero-side unit
// but the totems toward the far wall, the walls burning whoever comes near, while the camera keeps to
// the hero; its second lays an egg 200 px to its left (PyrelleEgg), which the playfield hatches.
// The walls stand on the playfield, held weakly; the pull ends with its time, the fury kill, the bird's
// death or its leaving the field.
class Pyrelle : public Boss {
public:
    // Seconds the pull lasts.
    static constexpr float TORNADO_LAST_TIME = 10.f;
    // Seconds a burnt unit is safe from the walls.
    static constexpr float FIRE_WALL_DAMAGE_TWEEN_TIME = 0.5f;
    // The pull: pixels a second to the left, never left of the field's margin.
    static constexpr float PULL_SPEED = 180.f;
    // Reach of its shots and skills.
    static constexpr int32_t REACH = 450;
    // A burn: the damage, and the zone on either side of a unit beyond its half width less 30.
    static constexpr int32_t FIRE_WALL_DAMAGE = 300;
    static constexpr float FIRE_WALL_ZONE = 80.f;
    static constexpr float FIRE_WALL_ZONE_CUT = 30.f;

    // Made by Boss::createBoss only.
    Pyrelle();

    // The walls and the camera go back with the bird.
    void onExit() override;
    // The base hit; a dead bird's pull ends and its walls go.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // The pull while it lasts (the bird stands); otherwise the base frame, and the walls go.
    void onUpdate(float dt) override;
    // The attack order at 450 px: a ready skill with a target enters its state once, ready again after
    // the "skill2" length + the pause; anything else is the base attack step.
    bool handleAttackState() override;
    // Its shot, without the blind check.
    void attack(float multiplier) override;
    void skillAttack() override { skillOfState(); }
    // Its hits show the fire effect.
    BeAttackedEffectType getAttackerEffect() override { return FIRE_HIT_EFFECT; }
    // The pull and its walls.
    void skill() override;
    // The egg.
    void skill2() override;
    // The fury kill ends the pull at once.
    void beforeFuryAttack() override;

    // The two walls: the far one 800 px ahead (at the field's margin at most), the near one 90 px.
    void createFireWall();
    void removeFireWall();
    // Burns the unit when it stands within the zone of either wall (both walls standing).
    void checkFireWallDamage(UnitInterface* unit);
    // The egg 200 px to the left, in the playfield's egg list; null when none could be made.
    PyrelleEgg* layEgg();

    bool pullPhase = false;
    float pullTimer = 0.f; // seconds since the pull began
    engine::WeakRef<engine::Sprite> farWall;
    engine::WeakRef<engine::Sprite> nearWall;

private:
    static constexpr BeAttackedEffectType FIRE_HIT_EFFECT = 4;

    void pullStep(float dt);
    // Clears the pull and its timer and gives the camera back.
    void endPull();
};
