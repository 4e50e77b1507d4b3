#pragma once

#include "game/units/EventHelper.h"
#include "game/units/UnitInterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A foot soldier of the battlefield: the enemy waves, the units bosses summon or recruit, the fire-bird's
// chick, the fleeing messenger and the tutorial's practice soldiers. The kind picks the skeleton, the
// tuning rows of the per-kind tables (SoldierTables.cpp) and the behaviour: the healer (5), the summoner
// (7) of skeletons (10), the walking minion (11) and the messenger (13). Made by CreateSoldier;
// the playfield's list owns it once placed. Pixels and seconds; main thread only.
class Soldier : public UnitInterface {
public:
    // The soldier kinds; the index of every per-kind soldier table. The stage data stores the numbers.
    enum SoldierType : int32_t {
        Grunt = 0,
        Raider = 1,
        Shaman = 2,
        Archer = 3,
        CragTitan = 4,
        Treant = 5,
        Infernal = 6,
        Mordenvyl = 7,
        Wrathward = 8,
        Ghost = 9,
        SummonSkeleton = 10,
        SummonCinderKin = 11,
        PyrelleChick = 12,
        Messenger = 13,
    };
    // Number of soldier kinds (0 to 13).
    static constexpr int32_t SOLDIER_TYPE_COUNT = 14;
    // Kill goals name these beside the kinds: any soldier (14, 15) and an elite (16).
    static constexpr int32_t ANY_SOLDIER_KIND = 14;
    static constexpr int32_t ELITE_SOLDIER_KIND = 16;
    // Unit states of their own: the summoner's casting, a summoned skeleton's rising, the hit's variant
    // and the death after a flash kill.
    static constexpr int32_t SOLDIER_STATE_SKILL = 5;
    static constexpr int32_t SOLDIER_STATE_RISE = 6;
    static constexpr int32_t SOLDIER_STATE_ATTACKED2 = 7;
    static constexpr int32_t SOLDIER_STATE_DEAD2 = 8;

    template <typename T> using PerKind = std::array<T, SOLDIER_TYPE_COUNT>;

    // --- per-kind tables (read-only, built when the program starts)
    static const PerKind<std::string> SPINE_RES; // skeleton resource, path without extension
    // The kinds' names, then "any soldier" twice (14, 15) and "elite" (16), for the goal texts.
    static const std::array<std::wstring, 17> SOLDIER_NAME;
    static const PerKind<float> ARMATURE_SCALE;       // skeleton data scale
    static const PerKind<float> ARMATURE_TIME_SCALE;  // the unit's own animation speed
    static const PerKind<float> ATTACK_CD;            // seconds added after each attack animation
    static const PerKind<int32_t> SPEED;              // pixels per second
    static const PerKind<int32_t> ATTACK_RANGE;       // pixels, before init's random spread
    static const PerKind<int32_t> SOLDIER_HALF_SHADE; // half body width before the armature scale
    // (hp, attack) multipliers of the stage's soldier base pair.
    static const PerKind<std::pair<int32_t, int32_t>> SOLDIER_PROPERTY_RATIO;
    static const PerKind<int32_t> SOLDIER_FALLBACK_DISTANCE; // knock-back, pixels over 0.167 s
    // The death effect's place (times the armature scale) and scale (times the armature scale).
    static const PerKind<int32_t> DIE_EFFECT_OFFSETX;
    static const PerKind<int32_t> DIE_EFFECT_OFFSETY;
    static const PerKind<float> DIE_EFFECT_SCALE;
    // The soldiers' animation names by unit state 0 to 8 (5 the summoner's casting, 6 a summoned
    // skeleton's rising, 8 the death after a flash kill).
    static const std::vector<std::string> ARMATURE_STATE;
    // Sounds by kind, one each; it is played on each "attack" event (an empty name plays nothing).
    static const PerKind<std::vector<std::string>> SOUNDS;
    // The shot of a ranged kind that fires one (2, 3, 7, 9, 12); null for the others. The table lives
    // for the process.
    static const ProjectileInfo* rangedAttackOf(SoldierType kind);

    // --- elite
    static constexpr float ELITE_PROPERTY_SCALE = 3.f;      // hp, and the attack of melee kinds
    static constexpr float ELITE_REMOTE_ATTACK_SCALE = 2.f; // attack of ranged kinds
    static constexpr float ELITE_ARMATURE_SCALE = 1.3f;     // skeleton node scale (kind 8: 1.1)
    static constexpr float ELITE_WRATHWARD_ARMATURE_SCALE = 1.1f;

    // --- making
    // Autoreleased, initialised; null when the kind is out of range or `init` fails (its skeleton is not
    // cached). The caller puts it on the playfield, whose list then owns it.
    static Soldier* CreateSoldier(SoldierType kind);
    // The tutorial's practice: `count` grunts onto the running playfield, the first at x (1988 when x
    // is 0), each next 50 px further right (15 px when x was 0), each at a random height step of 15 px.
    static void CreateSoldier4GuideLayer(int x, int count);
    // Speed, cool-down, range (random spread), stage hp and attack, the flash-kill hint. False when the
    // unit base's init fails.
    bool init() override;
    // maxHp, hp and attackPower from the stage record of the profile's selected chapter and stage
    // (a stage beyond the record's rows reads the nearest one).
    void initBasePropertyByStage();
    // Makes a freshly created soldier an elite: stronger, larger, its bar always shown with an icon.
    void setEliteSoldier();

    // --- per-kind answers
    bool isRemoteAttackUnit() const;
    BeAttackedEffectType getAttackerEffect() override;
    bool isAttacked2Supported() override;
    bool isDead2Supported() override;
    bool isDead3Supported() override;

    // --- behaviour (SoldierBehaviour.cpp); final, so that the soldier's own steps call each other
    // directly
    // The base step, then the flash-kill hint follows the mark while the hero could strike.
    void onUpdate(float dt) final;
    bool handleIdleState() final;
    void handleRunState(float dt) final;
    // About one call in four a summoner that is ready casts its summon instead.
    bool handleAttackState() final;
    // The healer looks for the most wounded living unit of its own side in reach (never the
    // messenger); every other kind uses the base search.
    bool findAttackTarget(int range, bool skipMessenger) final;
    // The "attack" event's hit by kind: melee, heal or shot.
    void attack(float multiplier) override;
    // The summoner's "skillAttack": a skeleton rises beside it.
    void skillAttack() override;
    // The base death, then once per soldier: the messenger's flag, the hero's rewards, the goals.
    void deadAfterAttacked() override;
    // The healer's hit: the most wounded living unit in reach regains attackPower hit points, up to its
    // maximum, with the heal look and number; nothing when nobody is wounded enough.
    void healTarget();
    // A shooting kind's hit: its shot's description into projectileInfo, then the shot; nothing for a
    // kind without one.
    void remoteAttack();
    // The messenger's escape: the spawner learns it arrived once x + halfWidth reaches 3800.
    void checkAssasinationTargetPosition();
    void setOneKillState(bool marked) { oneKillState = marked; }
    // The hero's flash kill strikes this marked soldier: it dies its flash-kill death. Nothing on a
    // soldier already dead.
    void attackedByFlashKill();
    // The "showDieEffect" event: the kind's death smoke behind the soldier, taken off after 0.24 s.
    void showDieEffect();
    // The "showFlashKillBlood" event: the flash kill's blood above the soldier (larger on an elite),
    // gone with its last frame.
    void showFlashKillBlood();
    // The "StartOneKill" event: may mark this soldier for the hero's flash kill and open the chance.
    void startOneKill();

    // --- fields
    SoldierType soldierType;
    bool isElite = false;
    bool oneKillState = false; // the flash-kill mark; write through setOneKillState
    // Set by the wave spawner on every soldier of an endless batch; false when the soldier is created.
    bool isEndless = false;

    // The soldier's own defaults only (enemy side, one-kill, no stagger, its listener); CreateSoldier
    // adds the kind's skeleton and sizes and runs init.
    explicit Soldier(SoldierType type = Grunt);

private:
    void rewardHero() const;
    void reportDeathGoals();
    void showFlashKillPowerParticle() const;
    bool findHealTarget();

    bool m_bDeathCounted = false; // the death's rewards and goals are counted once
};

// The soldier's listener: frame events by the first key their name contains, the loop ends back to
// idle, the skeleton's speed reset after each pass. Owned by its soldier.
class SoldierEventHelper : public EventHelper {
public:
    explicit SoldierEventHelper(UnitInterface* unit) : EventHelper(unit) {}

    // The keys an event's name is tested against, in the order they are tried; the first key the name
    // contains (case-sensitive) decides. Static, lives for the process.
    static const std::vector<std::string>& eventKeys();

    void endListener(int) override {}
    void loopCompleteListener(int trackIndex, int loopCount) override;
    void eventListener(int trackIndex, const engine::SkeletonEvent& event) override;
};
