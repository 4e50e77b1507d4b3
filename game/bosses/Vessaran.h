#pragma once

#include "game/bosses/Boss.h"

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// The demon hunter: a melee boss that, after three normal attacks, plants two weapons (VessaranWeapon)
// to its left and charges while they stand, taking a fifth of each hit. Each standing weapon fills its
// demon power; breaking both first ends the skill, a full power changes it into the demon
// (VessaranDemon), which joins the enemy list through the playfield's queue and takes its place. Going
// idle or running breaks every weapon left.
class Vessaran : public Boss {
public:
    // A weapon's hit points as a share of the boss's full hit points.
    static constexpr float WEAPON_HP_RATE = 0.2f;
    // The share of each hit the boss takes while it charges.
    static constexpr float CHARGING_TIME_DEFENCE = 0.2f;
    // The power at which the change into the demon begins.
    static constexpr int32_t FULL_DEMON_POWER = 100;
    // Reach of the weapons' skill.
    static constexpr int32_t SKILL_REACH = 500;
    // Seconds after the fury kill idles a changing demon hunter before it leaves.
    static constexpr float FURY_LEAVE_DELAY = 0.2f;

    Vessaran();

    // The boss's making, then the power bar at the health bar's place (hidden).
    bool init() override;
    // A fifth of each hit while charging (the health bar stays hidden then); the weapons break with the
    // boss's death. A demon hunter that is changing loses hp silently and keeps at least 1.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Idle or run as the boss does (no hook mode, the sign left alone), and either breaks every weapon
    // and hides the power bar.
    void onUpdate(float dt) override;
    // Three melee attacks, then the weapons' skill at 500 px.
    bool handleAttackState() override;
    // The weapons, only in "skill1"; the health bar hides.
    void skillAttack() override;
    // Plants the two weapons with their glows and chains, lists them, shows the power bar.
    void skill() override;
    void skill2() override {}
    // A changing demon hunter leaves 0.2 s later (the fury kill idled it out of its change).
    void beforeFuryAttack() override;
    void afterFuryAttack() override;

    // A weapon broke: the first changes nothing, the second ends the skill ("skill1_3").
    void addBrokenWeapon();
    // A standing weapon's point; at full power the weapons break and the change into the demon begins.
    void chargeDemonPower(int points);
    // Makes the demon at this boss's place, in its arrival, entered into the enemy list.
    void turn2Demon();
    // The first demon hunter in the running playfield's enemy list, or null.
    static Vessaran* getVessarFromBattleField();

    void initPowerBar();
    void showPowerBar();
    void hidePowerBar();
    void setPowerBarPercent();

    int32_t demonPower = 0;                     // 0 to 100
    int32_t brokenWeaponCount = 0;              // weapons broken in the current skill: 0 or 1
    engine::Sprite* powerBarBg = nullptr;       // child of the boss
    engine::ui::LoadingBar* powerBar = nullptr; // child of powerBarBg
    bool isTransforming = false;                // the change into the demon has begun
};
