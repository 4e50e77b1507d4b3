#pragma once

#include "game/bosses/Boss.h"

#include <cstdint>

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// The lich boss (type 7): a ranged caster with 100 power points. With full points and a target in reach
// it raises an ice shield that makes it immune to every hit; only the hero's fury kill wears the shield
// down (`beAttackByFuryKill`, two points a slice, in place of the fury damage and of `afterFuryAttack`),
// and at 0 points it breaks. Unshielded, the points come back one per 0.15 s, shown on a power bar under
// the health bar. It shoots five times, then casts a frost blast that takes 6 % of the full hit points
// of every opposing unit within 700 px and of the opposing fort.
//
// The shield and the power bar are children of the boss (the shield held weakly); they go with it.
class Zorvuntar : public Boss {
public:
    // Share of a victim's (or a fort's) full hit points that a hit of damage -99 takes.
    static constexpr float SKILL_DAMAGE_PERCENT = 0.06f;
    // Seconds per regained power point.
    static constexpr float MP_RECOVER_RATE = 0.15f;
    // Full points: the shield can rise.
    static constexpr int32_t FULL_POWER = 100;
    // Points a fury slice takes from the shield.
    static constexpr int32_t POWER_PER_FURY_SLICE = 2;
    // Reach of the shots and of the frost blast.
    static constexpr int32_t SHOT_REACH = 400;
    static constexpr int32_t FROST_BLAST_REACH = 700;

    // Made by Boss::createBoss only.
    Zorvuntar();

    // The boss's making, then the power bar under the health bar (hidden).
    bool init() override;
    // Ignored entirely while shielded (no damage, look, number or bar); otherwise the base hit, and the
    // power bar hides once the boss is dead.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Full points, no shield and a target in reach: the shield rises ("skill1") instead of the boss's
    // frame. Below full and unshielded: the recharge, then the boss's frame.
    void onUpdate(float dt) override;
    // Five shots at 400 px, then the frost blast at 700.
    bool handleAttackState() override;
    // Its shot, without the blind check.
    void attack(float multiplier) override;
    void skillAttack() override { skillOfState(); }
    // Its hits show hit effect 6.
    BeAttackedEffectType getAttackerEffect() override { return 6; }
    // The shield's picture (on the skill event of "skill1"), when the shield is still up.
    void skill() override;
    // The frost blast.
    void skill2() override;

    // The fury kill's slices on this boss: 2 points each; at 0 the shield breaks and the bar shows. The
    // fury kill calls it with `furySliceCount` in place of its damage and of `afterFuryAttack`.
    void beAttackByFuryKill(int32_t slices);
    // The slices go to the shield instead: the attack order keeps its place.
    void afterFuryAttack() override {}
    // Removes the shield's picture, if any.
    void removeIceShield();
    void initPowerBar();
    void showPowerBar();
    void hidePowerBar();
    void setPowerBarPercent();

    int32_t powerPoints = FULL_POWER;           // 0 to 100; the shield's strength while it stands
    bool shielded = false;                      // the ice shield is up: hits are ignored
    float rechargeTimer = 0.f;                  // seconds toward the next point
    engine::WeakRef<engine::Sprite> iceShield;  // child of the boss
    engine::Sprite* powerBarBg = nullptr;       // child of the boss
    engine::ui::LoadingBar* powerBar = nullptr; // child of powerBarBg

private:
    void raiseShield();
    void recharge(float dt);
};
