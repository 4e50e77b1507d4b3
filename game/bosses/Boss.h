#pragma once

#include "game/units/UnitInterface.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// The base of the fourteen boss kinds: always made on the enemy side, by `createBoss` only. It adds what
// every kind shares: the boss tables (BossTables.cpp), the per-frame decision, the attack order the kinds
// walk, the skill warning sign, the immune label, the HUD's boss bar, hook mode (a boss that stands still
// until provoked and is lured to the player's side), the change of side of a beaten hook boss, death with
// its goal reports, and the sounds (BossSounds.cpp). The kinds supply their numbers, skills and phases.
//
// Lifetime: a node, owned by the playfield's list once placed; its timed steps (hook timer, delayed
// sounds, form changes) are actions on the boss and end with it. The sign is a child of the playfield,
// held weakly. Pixels and seconds; main thread only.
class Boss : public UnitInterface {
public:
    // The boss kinds; the index of every boss table. The stage data stores the numbers. 12 and 13 are
    // the second forms of 2 and 3. The names carry "Type" so that they never hide the boss classes.
    enum BossType : int32_t {
        BovrakChieftainType = 0,
        OrvenkoType = 1,
        TheldrinType = 2,
        VessaranType = 3,
        GorvashType = 4,
        MorzekhType = 5,
        SkarrithType = 6,
        ZorvuntarType = 7,
        NyxarchType = 8,
        XalthuunType = 9,
        PyrelleType = 10,
        EmberionType = 11,
        TheldrinBearType = 12,
        VessaranDemonType = 13,
    };
    // Number of boss kinds (0 to 13).
    static constexpr int32_t BOSS_TYPE_COUNT = 14;

    // Boss states above the shared five (each plays its ARMATURE_STATE name).
    enum BossState : int32_t {
        BossStateSkill1 = 5,
        BossStateSkill2 = 6,
        BossStateSkill1Loop = 7, // "skill1_2"
        BossStateSkill1End = 8,  // "skill1_3"
        BossStateDead2 = 9,
        BossStateSkill3 = 10,
        BossStateSkill4Begin = 11, // "skill4_1"
        BossStateSkill4Loop = 12,  // "skill4_2"
        BossStateSkill4End = 13,   // "skill4_3"
    };

    template <typename T> using PerType = std::array<T, BOSS_TYPE_COUNT>;

    // --- tables (read-only, built when the program starts; BossTables.cpp)
    // The animation names by boss state 0 to 13.
    static const std::vector<std::string> ARMATURE_STATE;
    static const PerType<std::string> SPINE_RES;       // skeleton resource, path without extension
    static const PerType<float> ARMATURE_SCALE;        // skeleton data scale
    static const PerType<std::string> s_vBossResNames; // the HUD's boss icon (sprite frame)
    static const PerType<std::wstring> BOSS_NAME;      // display names
    // The kind a death is reported under in the goals: its own, the first form's for a second form.
    static const PerType<int32_t> GOAL_KIND;
    // Sounds by type, paths without extension (BossSounds.cpp plays them by entry).
    static const PerType<std::vector<std::string>> SOUNDS;

    // The scheduler's time scale while a boss plays its death; the dying boss's own animation speed.
    static constexpr float BOSS_DIE_TIME_SCALE = 0.5f;
    // Action tag of the hook-mode timer that ends the provocation.
    static constexpr int HOOK_PROVOKED_TAG = 198709;
    // Child tag of the immune label.
    static constexpr int IMMUNE_LABEL_TAG = 198812;
    // Action tag of a replaced form's delayed leaving.
    static constexpr int LEAVE_FIELD_TAG = 198813;
    // A provoked hook boss follows the controlled unit this long after its attack animation.
    static constexpr float HOOK_PROVOKED_TIME = 12.f;
    // ... as long as the gap between their edges is at most this.
    static constexpr float HOOK_FOLLOW_GAP = 280.f;
    // A hook boss at or left of this x has been lured to the player's side.
    static constexpr float HOOK_DESTINATION_X = 700.f;
    // The warning sign's picture stands for this much reach at scale 1.
    static constexpr float SKILL_ALERT_REACH = 900.f;

    // A kind's constructor values, one row per kind: its skeleton scale, hit points, attack, speed in
    // pixels per second, half width and reach as multiples of the scale (the reach truncated), and the
    // seconds added after each attack.
    struct KindValues {
        float scale;
        int32_t hitPoints;
        int32_t attack;
        int32_t speed;
        float halfWidthFactor;
        float reachFactor;
        float attackInterval;
    };

    // --- making
    // Autoreleased and initialised, not yet on the playfield: the kind of `type` with `bossType`,
    // `isHookBoss` and its skeleton path set. Null for a type outside 0 to 13, a kind not built yet, or
    // when `init` fails (its skeleton is not cached); callers check.
    static Boss* createBoss(BossType type, bool isHook);

    // --- HUD, sign, label
    // Writes hp, maximum hp and hp / maximum x 100 percent into the HUD's boss bar.
    void setUIDashBoardHPBar();
    // The skill warning sign at the front edge, pointing the way the boss faces, scaled to the reach; a
    // new sign replaces the old one. None for a converted boss.
    void showSkillAlert();
    // Removes the sign, if any.
    void hideSkillAlert();
    // The sign while it is shown; null otherwise.
    engine::Sprite* getSkillAlert() const;
    // "免疫" rising 40 px over 0.5 s above the boss, then gone; one at a time.
    void showImmuneLabel();

    // --- hook mode and change of side
    // After a run step in hook mode: at x <= 700 the spawner learns the boss arrived and goal 6 is
    // reported; further right the flag is cleared.
    void checkHookBossPosition();
    // Hook mode's decision in idle and after each run step: attack what comes into reach (and be
    // provoked for the attack + 12 s), follow the controlled unit while provoked and close, else stand.
    void handleHookBossIdleState();
    // The capture of a beaten hook boss: hidden, full hp, player side facing right, moved into the ally
    // list (after any walk), the HUD's boss bar hidden.
    void changeBoss2HeroHelper();
    // A form that another has replaced leaves: a listed boss at the next sweep, an unlisted one (a
    // second form's first form) leaves its parent now.
    void leaveField();
    // The same `seconds` from now, as an action on the boss; a second call while one waits changes nothing.
    void leaveFieldAfter(float seconds);

    // A ground strike's knock-up: `unit` idles, jumps `height` px in place over `seconds` and idles
    // again. A dead unit, or one in a skill (cutting it short could leave what the skill holds for good),
    // stays as it is.
    static void knockUp(UnitInterface& unit, float height, float seconds);

    // --- sounds (BossSounds.cpp)
    // On an "attack" event of a boss on screen.
    void playAttackEventSound();
    // On a skill-hit event of a boss on screen; reads `eventName`.
    void playSkillEventSound();
    // From setState when the state changed into 5 to 10.
    void playSkillStateSound();
    // From setState when the state changed into 2; silent.
    void playAttackStateSound() {}

    // --- unit overrides
    // The sign goes with the boss.
    void onExit() override;
    // The base hit, then the sign goes when the boss died, and the HUD's bar follows.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Idle or hook idle in state 0, run in state 1; the sign lives only in states 5 and 6.
    void onUpdate(float dt) override;
    // Dies, changes sides or fights on with 1 hp, by the current goal.
    void deadAfterAttacked() override;
    bool handleIdleState() override;
    void handleRunState(float dt) override;
    // Misses when the blind roll says so; otherwise the base melee hit at ratio 1.0, whatever is passed.
    void attack(float multiplier) override;
    void skillAttack() override {}
    bool isUsingSkill() override { return state == BossStateSkill1 || state == BossStateSkill2; }
    // A second form idled out of "dead2" leaves at the next sweep; state sounds on a real change.
    void setState(int state, const std::string& animationName, bool loop) override;
    bool isAttacked2Supported() override { return true; }

    // --- the kinds' slots
    virtual void skill() = 0;
    virtual void skill2() = 0;
    // The state a hook boss plays when it attacks in hook mode; the caller advances `cyclePosition`.
    virtual int getAttackIndex() { return UnitStateIdle; }
    // The hero's fury kill has hit the boss: the attack order steps back one entry, to no less than 1.
    virtual void afterFuryAttack();
    // The hero's fury kill begins slowing the field.
    virtual void beforeFuryAttack() {}

    // --- fields, in declaration order
    BossType bossType = BovrakChieftainType;
    int32_t normalAttackCount = 0; // "attack" animations completed since the kind last reset it
    bool isHookBoss = false;       // may be lured and captured
    bool isConverted = false;      // changed to the player's side
    engine::WeakRef<engine::Sprite> skillAlert;
    bool hookIdleMode = false;       // set by the spawner in the hook-boss game mode; never cleared
    bool isProvoked = false;         // a hook boss attacked and may follow; cleared by its timer
    std::vector<int32_t> skillCycle; // the attack order: 2 a normal attack, 5 and up a skill state
    int32_t cyclePosition = 0;       // the next entry of skillCycle (or of a kind's hook list)
    bool targetable = true;          // opposing units may pick it as a target
    std::string eventName;           // the last skeleton event received

protected:
    // On the enemy side, a boss, staggered at most every 10 s, with its listener.
    Boss();

    // The rest of making a boss: type, hook flag, skeleton path, init, release pool. Null (and the boss
    // freed) when init fails. The factory calls it with a fresh kind and its table path.
    static Boss* initBoss(Boss* made, BossType type, bool isHook, const std::string& skeletonPath);
    // Sets the kind's numbers from its row: full hit points, attack, speed, pause, scale, half width, reach.
    void setKindValues(const KindValues& values);
    // `factor` x `armatureScale`, truncated: a reach that grows with the skeleton.
    int32_t scaledReach(float factor) const { return static_cast<int32_t>(armatureScale * factor); }

    // A skill entry of the attack order and the reach it is cast at.
    struct SkillReach {
        int32_t state;
        int32_t reach;
    };
    // The attack order, for the kinds' handleAttackState: the entry at `cyclePosition` (wrapped to 0 at
    // the end). A normal attack (2) at `meleeReach` through the base attack step; a skill at its listed
    // reach: no target runs, not ready idles, ready enters the skill (looping with `loopSkill`). The
    // position advances only when an attack or skill started; true then.
    bool walkAttackOrder(int32_t meleeReach, const std::vector<SkillReach>& skillReaches, bool loopSkill);
    // The fire kinds' attack order: the entry at `cyclePosition` (wrapped to 0 at the end). A skill entry
    // that is ready and has a target within `skillReach` enters its state once, with `normalAttackCount`
    // cleared, ready again after the "skill2" length + `attackInterval` (the cool-down's tag); anything
    // else is the base attack step, at `meleeReach` for a normal attack and `skillReach` for a skill. The
    // position advances only when an attack or skill started; true then.
    bool walkCooledSkillOrder(int32_t meleeReach, int32_t skillReach);
    // The skill hit of the kinds whose two skills are states 5 and 6: `skill` in 5, `skill2` in 6, else
    // nothing.
    void skillOfState();
    // The hook-mode attack of a kind's `hookCycle`: the entry at `cyclePosition` (wrapped to 0 at the
    // end), with `attackRange` set to the listed skill's reach or else `meleeReach`. The caller advances.
    int32_t hookAttackOf(const std::vector<int32_t>& hookCycle, int32_t meleeReach,
                         const std::vector<SkillReach>& skillReaches);

private:
    bool mayDieNow() const;
    void reportDeathGoals() const;
    void provoke();
};
