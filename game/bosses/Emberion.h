#pragma once

#include "game/bosses/Boss.h"

#include <cstdint>

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

// The fire-lord boss (type 11): a melee boss with three skills in a fixed twelve-step order: a lava crack
// under the controlled unit that knocks up whoever stands on it, a bomb fastened to the hero (the hero
// counts it down), and a fire phase in which it stands out of reach of targeting while walls of fire
// roll toward the player's side every 8 s and a summoned cinder kin walks up to it and blows up every
// hero-side unit when it arrives (killing the kin ends the phase without the blast). At a fifth of its
// hit points or less it charges its catalyst for 8 s (the bar above it), then kills every hero-side
// unit; a fury kill stops the charge, the next hit resumes it where it stood.
//
// The crack and the wall stand on the playfield, the kin in the enemy list, all held weakly; the bars
// are children of the boss. Everything leaves with the boss.
class Emberion : public Boss {
public:
    // The lava's damage as a share of the attack.
    static constexpr float LAVA_DAMAGE_RATIO = 2.f;
    // Seconds a unit burnt by a wall of the fire phase is safe from it.
    static constexpr float FIRE_DAMAGE_TWEEN_TIME = 0.5f;
    // Seconds between two walls of the fire phase.
    static constexpr float FIRE_WALL_TWEEN_TIME = 8.f;
    // Seconds the catalyst charges.
    static constexpr float RELEASE_CATALYST_TIME = 8.f;
    // Seconds the bomb on the hero counts down before it goes off.
    static constexpr float BOMB_COUNT_DOWN_TIME = 6.f;
    // At this share of its hit points or less the catalyst charges.
    static constexpr float FINAL_BOMB_HP_RATE = 0.2f;
    // The lava strikes units closer than this to the crack's x.
    static constexpr float LAVA_RANGE = 120.f;
    // A lava hit's knock-up: height and seconds.
    static constexpr float LAVA_JUMP_HEIGHT = 150.f;
    static constexpr float LAVA_JUMP_TIME = 0.5f;
    // A wall burns a unit whose front edge is 0 to this far right of its left edge, while it is more
    // opaque than FIRE_WALL_HARMLESS_OPACITY.
    static constexpr float FIRE_WALL_DEPTH = 40.f;
    static constexpr uint8_t FIRE_WALL_HARMLESS_OPACITY = 120;
    static constexpr int32_t FIRE_WALL_DAMAGE = 200;
    // The kin's blast on every hero-side unit, and its hit points.
    static constexpr int32_t CINDER_KIN_BLAST_DAMAGE = 15000;
    static constexpr int32_t CINDER_KIN_HP = 10000;
    // The catalyst's blast on every hero-side unit, this long after the release.
    static constexpr int32_t CATALYST_DAMAGE = 99999999;
    static constexpr float CATALYST_BLAST_DELAY = 0.4f;
    // Reach of its normal attacks and of its skills.
    static constexpr float MELEE_REACH_FACTOR = 230.f;
    static constexpr int32_t SKILL_REACH = 630;

    // Made by Boss::createBoss only.
    Emberion();

    // The first fire lord of the running playfield's enemy list, or null (no battle, none listed: the
    // bomb then goes off with no attacker).
    static Emberion* getQexFromBattleField();

    // The crack and the wall go with the boss.
    void onExit() override;
    // Nothing while the catalyst's blast is on its way; else the base hit, and at 20 % or less (not in a
    // fury kill) the catalyst starts charging, from the time it had.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // The fire phase (the boss stands), else the base frame and the catalyst's charge; the walls burn.
    void onUpdate(float dt) override;
    // The attack order: normal attacks at scale x 230, skills at 630.
    bool handleAttackState() override;
    // The lava in state 5, the bomb in 6, the fire phase in 10.
    void skillAttack() override;
    // The unit bar, 280 px lower and 1.2 times as large.
    void initHpBar() override;
    void skill() override { launchLavaAttack(); }
    // The bomb on the hero (not on a steered assisting hero).
    void skill2() override;
    // The fury kill ends the fire phase (its kin dies) and stops the charge.
    void beforeFuryAttack() override;

    // --- the lava
    void launchLavaAttack();
    // The unit is closer than LAVA_RANGE to the crack's x; false without a crack.
    bool isEnemyInLavaRange(const UnitInterface* unit) const;

    // --- the fire phase
    void skill3();
    // Opposing units do not pick the boss as a target meanwhile.
    bool isInFirePhase() const { return skill3Phase; }
    void createFireWall();
    void removeFireWall();
    void checkFireWallDamage(float dt);
    void summonCinderKin();
    void triggerCinderKinBomb();
    void endSkill3State();

    // --- the catalyst
    // Shows the bar, made the first time.
    void initCatalystBar();
    void setCatalystBar();
    void hideCatalystBar();
    void unleashCatalyst();

    engine::WeakRef<engine::Sprite> lavaCrack;
    bool catalystPhase = false;
    float catalystTimer = 0.f; // seconds charged; reset only by the release
    bool skill3Phase = false;
    float fireWallTimer = 0.f; // seconds since the last wall of a fire phase; reset only by a new wall
    engine::WeakRef<engine::Sprite> fireWall;
    engine::WeakRef<UnitInterface> cinderKin;
    engine::WeakRef<engine::Sprite> catalystBarBg;
    engine::WeakRef<engine::ui::LoadingBar> catalystBar;
    bool unleashing = false;

private:
    void lavaHit();
    void blowUpCinderKin(UnitInterface& kin);
    // Hits every hero-side unit listed now with `damage`.
    void hitEveryAlly(int32_t damage);
    bool atCatalystShare() const;
};
