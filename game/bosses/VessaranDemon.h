#pragma once

#include "game/bosses/Boss.h"

// The demon hunter's demon form: a ranged fighter that copies the demon hunter it came from (its hit
// points and twice its attack). After 20 s of battle time with a hero (the clock stands during the fury
// kill) it changes back: a new demon hunter with the demon's hit points appears in "dead2" at its place
// and joins the enemy list when that ends; the demon leaves. Its death counts as the demon hunter's.
class VessaranDemon : public Boss {
public:
    // Seconds the demon fights before it changes back.
    static constexpr float DEMON_LAST_TIME = 20.f;
    // Seconds between its shots.
    static constexpr float DEMON_ATTACK_CD = 1.f;
    // The demon's attack over the demon hunter's.
    static constexpr float DEMON_ATTACK_RATIO = 2.f;
    // The hit-effect row its shots cause.
    static constexpr BeAttackedEffectType DEMON_HIT_EFFECT = 8;

    // Copies the first demon hunter of the enemy list; without one it keeps the unit's defaults.
    VessaranDemon();

    // Ignored while it changes back ("dead2"); otherwise the boss's hit.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Counts its time while the hero lives and no fury kill runs, fights as the boss does, and changes
    // back once its time is up.
    void onUpdate(float dt) override;
    // A shot, never blinded, whatever the multiplier.
    void attack(float multiplier) override;
    BeAttackedEffectType getAttackerEffect() override { return DEMON_HIT_EFFECT; }
    void skill() override {}
    void skill2() override {}

    float demonTime = 0.f;   // seconds spent as a demon
    bool turnedBack = false; // has begun to change back

private:
    void turnBack();
};
