#pragma once

#include "game/units/UnitInterface.h"

#include <cstdint>
#include <string>
#include <vector>

// A stationary unit a totem caster plants: it has hit points and a health bar and is hit like any unit,
// but no skeleton and no states of its own; frame animations draw it and it acts on a timer. The fire
// totem shoots at the opposing side, the guard totem sets the damage-taken factor of its whole side
// every frame while it stands, the heal totem heals its side at intervals. Its side's list is the
// playfield's enemy list for an enemy-side totem, else the ally list. Seconds and pixels; main thread
// only.
class Totem : public UnitInterface {
public:
    enum TotemType : int32_t {
        FireTotem = 0,
        GuardTotem = 1,
        HealTotem = 2,
    };

    // Seconds between a fire totem's shots and between a heal totem's pulses.
    static constexpr float FIRE_TOTEM_ATTACK_CD = 2.5f;
    static constexpr float HEAL_TOTEM_HEAL_CD = 4.f;

    // Autoreleased and initialised, with `hp` full and current hit points; `value` is the fire totem's
    // attack (truncated), the guard totem's damage-taken factor or the heal totem's heal per pulse. Null
    // when the node cannot be made. The caller puts it on the playfield (or a menu scene) itself.
    static Totem* createTotem(TotemType type, bool enemySide, int hp, float value);
    // Every totem of one side (the enemy side when `enemySide`) drops to 0 hit points, without its death
    // handling; the playfield's sweep takes them away. A guard totem that goes this way puts its side's
    // damage-taken factors back to 1.0.
    static void DestoryAllTotems(bool enemySide);

    // --- virtual operations, in slot order
    // The node, the rising animation and the delayed colour loop, the size from the last rising frame,
    // the health bar; no skeleton.
    bool init() override;
    // The guard every frame; fire and heal on the pulse timer, which stands still during the hero's
    // fury kill. Nothing once the totem is down to 0 hit points.
    void onUpdate(float dt) override;
    // Only death matters: it is recorded (state 4), and a guard totem's death puts its side's factors
    // back to 1.0. Every other state and animation is ignored.
    void setState(int state, const std::string& animationName, bool loop) override;
    // The body fades out in 1 s after the "dead" wait, then the totem leaves its parent.
    void removeAfterDead() override;
    // The bar "unit_life.png" on "unit_life_bg.png" 200 px above the foot, hidden.
    void initHpBar() override;

    // The fire totem's shot: the unit base's ranged attack with the totem's shot description.
    void fireTotemAttack();

    // --- fields
    float guardFactor = 0.f; // the damage-taken factor a guard totem sets on its side
    float healAmount = 0.f;  // hit points a heal totem restores per pulse
    TotemType totemType = FireTotem;
    engine::Sprite* bodySprite = nullptr;   // child: the rising animation, faded out at the end
    engine::Sprite* effectSprite = nullptr; // child: the looping colour effect
    float pulseTimer = 0.f;                 // seconds since the last shot or heal

protected:
    Totem();

private:
    // The playfield's list of this totem's side; null outside a battle.
    std::vector<UnitInterface*>* sideUnits() const;
    void setSideDamageTakenFactor(float factor) const;
    void pulse();
};
