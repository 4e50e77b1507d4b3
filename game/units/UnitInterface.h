#pragma once

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonRenderer.h"
#include "engine/base/RefPtr.h"
#include "game/units/AttackTarget.h"
#include "game/units/EventHelper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine
class Boss;

// The base of every fighting unit: the hero, the assisting heroes, the bosses, the soldiers, the pig and
// the totems. It holds their shared numbers, the skeleton the unit plays, its state number, side and
// facing, its target, its health bar and its ranged-attack description; the virtual operations carry
// the base behaviour that the classes override.
//
// Lifetime: a unit is a node. The playfield's lists retain the units they list; anything else that keeps
// a unit (or a target) beyond the current call holds an engine::WeakRef and checks it at every use.
// Distances are pixels along x, times seconds. Main thread only.
class UnitInterface : public AttackTarget {
public:
    // One hit-effect row: the frame animation a hit of that kind plays on the victim.
    struct AttackedEffect {
        const char* framePrefix; // frames framePrefix + "1.png" ...
        int32_t frameCount;
        float frameDelay; // seconds per frame
        float scale;
        bool randomRotation; // drawn at a random angle when the hit asks for none
    };

    // Unit states shared by every unit class (an index into the class's animation-name table). Higher
    // numbers are per class.
    enum UnitState : int32_t {
        UnitStateIdle = 0,
        UnitStateRun = 1,
        UnitStateAttack = 2,
        UnitStateAttacked = 3,
        UnitStateDead = 4,
    };

    // A unit's ranged-attack description (the shot it fires).
    struct ProjectileInfo {
        std::string imageName;               // sprite-frame name of a still shot; empty for an animated one
        int32_t extraDistance = 0;           // pixels added to `attackRange` for the flight distance
        float flightTime = 0.f;              // seconds
        float scale = 1.f;                   // sprite scale
        int32_t offsetX = 0;                 // start x from the shooter's position (not mirrored)
        int32_t offsetY = 0;                 // start y from the shooter's position
        int32_t type = 0;                    // projectile kind: chooses the flight
        std::vector<std::string> frameNames; // frames of an animated shot ("arrow1.png" ...)
    };

    // The loaded skeletons by resource path (without extension), each kept counted until cleared.
    using SkeletonCache = std::map<std::string, engine::RefPtr<engine::SkeletonRenderer>>;

    // Action tag of the attack cool-down.
    static constexpr int ATTACK_COOL_DOWN_TAG = 2015;
    // Animation names of states 0 to 4, the same in every class.
    static const std::vector<std::string> ARMATURE_STATE;
    // The empty animation name: setState plays the state's own one.
    static const std::string STATE_ANIMATION;
    // The hit-effect rows, indexed by BeAttackedEffectType.
    static const std::vector<AttackedEffect> BE_ATTACKED_EFFECT;
    // The hero's stun state, playing "xuanyun".
    static constexpr int HERO_STUN_STATE = 26;
    // A damage of this value stands for a share of each victim's own full hit points.
    static constexpr int SHARE_DAMAGE = -99;
    // The process's skeleton cache, filled by the loading screens before units are built.
    static SkeletonCache s_skeleRendererCache;

    ~UnitInterface() override;

    // --- skeleton cache and making (static: main thread)
    // Loads path + ".json" with path + ".atlas" at `scale` into the cache, unless `name` is there already
    // (its scale then stays). A skeleton that cannot be loaded enters nothing (the loader logs it).
    static void addSpine2Cache(const std::string& name, float scale);
    // Empties the cache except for Hero::SPINE_RES and, with `keepBattleMentors`, the skeletons of the
    // assisting heroes chosen for battle (a HUD slot of 0 or more) with their second forms. Skeleton
    // nodes already made keep playing: they hold their data counted.
    static void clearSpineCache(bool keepBattleMentors);
    // A new autoreleased skeleton node on the cached skeleton of `skeletonRes`; null when it is not cached.
    engine::SkeletonAnimation* createSkeletonAnimation() const;

    // --- virtual operations, in slot order
    // The node's initialiser, `initBasicProperty`, the skeleton (idle, looping; the listeners forward to
    // `eventHelper`) and, in battle or for the hero, the health bar. False, with one line logged, when
    // `skeletonRes` is not cached; the factory then discards the unit.
    bool init() override;
    // A hit of `damage` from `attacker` (null: no unit behind it): the mark and debuff multipliers and
    // `damageTakenFactor`, the losses shared among auto-controlled units, the combo and the hero's
    // critical hit, the look of row `effect` when `showEffect`, the damage number, the bar; then death
    // at hp 0 or less, else the interruption the unit's kind allows. A unit in its death state (4, or 8
    // after a flash kill) or already at hp 0 or less without one absorbs the hit.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Sets the class's numbers; runs before the skeleton is made. Empty in the base.
    virtual void initBasicProperty() {}
    // The per-frame step the playfield calls (`dt` seconds, scaled by the scheduler's time scale).
    virtual void onUpdate(float dt);
    // Enters death (hp reached 0).
    virtual void deadAfterAttacked();
    virtual bool handleIdleState();
    virtual void handleRunState(float dt);
    virtual bool handleAttackState();
    // After a search that found a target: enters `state` (looping its animation) and keeps the search
    // standing (`standingSearch`) when no new animation started.
    void setStateKeepingSearch(int state);
    // The base attack step once its search has found a target (`target`): runs toward it from behind the
    // fort line, attacks when ready, else waits; true when the attack began.
    bool handleTargetFound();
    // One melee hit of `attackPower` x `multiplier`: on the escorted prison car when it is the target,
    // else on what `findAttackTarget` finds in reach (nothing in reach: no hit).
    virtual void attack(float multiplier);
    virtual void skillAttack() {}
    virtual bool isUsingSkill() { return false; }
    // Enters `state` playing `animationName` (empty: the state's name in ARMATURE_STATE, for states 0 to
    // 4 only); refused out of death and out of the hero's victory; the same animation never restarts.
    virtual void setState(int state, const std::string& animationName, bool loop);
    // For the menus' tap on a figure: of the three plain states (attack, idle, run), one of the two that
    // are not `current`, drawn with Util::random(0, 1); of the first two when `current` is none of them.
    static int drawOtherPlainState(int current);
    // Looks for something in reach (`range` pixels ahead of the front edge, -1 for `attackRange`): the
    // opposing units (visible ones, not an untargetable boss), the props, the prison car, the opposing
    // fort. Sorts the opposing list in place.
    virtual bool findAttackTarget(int range, bool skipMessenger);
    // The death sequence: waits the animation playing, fades the skeleton out in 1 s, waits 1 s, leaves
    // its parent.
    virtual void removeAfterDead();
    // The health bar above the unit, hidden unless `hpBarAlwaysShown`.
    virtual void initHpBar();
    // The hit-effect row this unit's hits cause.
    virtual BeAttackedEffectType getAttackerEffect() { return 0; }
    virtual bool isAttacked2Supported() { return false; }
    virtual bool isDead2Supported() { return false; }
    virtual bool isDead3Supported() { return false; }

    // --- small queries
    // Pixels: the skeleton data's height x `armatureScale` (+20 for a soldier, -200 for a fire-bird
    // boss, -80 for a warlock boss); the content height for a unit without a skeleton.
    float getUnitHeight() const;
    // The animation on track 0, or empty when none plays.
    std::string getArmatureAnimationName() const;
    bool isOneKillUnit() const { return isOneKill; }
    // The fleeing messenger soldier (kind 13).
    bool isAssasinationTarget() const { return m_bMessenger; }
    // The edge the unit fights with, by its side: x + halfWidth on the player's side, x - halfWidth on
    // the enemy side (whatever its facing).
    float frontEdge() const { return getPositionX() + (isEnemy ? -halfWidth : halfWidth); }

    // --- state machine
    // Starts the attack cool-down: `attackReady` again after the attack animation + `attackInterval`.
    void setCDTagAfterAttack();
    // The reaction to a hit of `damage`: the attacked state unless a skill runs (a boss's warning sign
    // goes then), then `hitStaggerTime` seconds in which no hit interrupts again.
    void setAttackedState(int damage);
    // Seconds the animation lasts at the unit's time scale; 0.01 without a skeleton or such animation.
    // Asking a boss for "dead", or the messenger for any animation, sets its `timeScale` to
    // Boss::BOSS_DIE_TIME_SCALE.
    float getActionDuration(const std::string& animationName);
    // Back to idle and visible, its actions stopped (a display unit of a menu screen).
    void resetInMainMenu();
    // Shows the battle scene's red alert border at 30 % hit points or less, hides it above.
    void handleRedAlert();
    // x is at most the world width - 130.
    bool isUnitInFrontOfFort() const;

    // --- targeting and area tests (pixels)
    // Keeps x between 150 and the world width - 150 (an enemy-side unit may stand beyond the right
    // bound); true when x was out of bounds.
    bool getAppropriatePosition(engine::Vec2& position) const;
    // The unit's world x is inside (0, visible width + margin).
    bool isUnitInScreen(int margin) const;
    // This unit's world x is right of `other`'s and left of the visible width + margin.
    bool isUnitInScreenCanBeAttacked(const UnitInterface* other, int margin) const;
    // `unit`'s edge by its own facing lies from -(both half widths) to `range` ahead of x in this unit's
    // facing.
    bool isInSkillRange(const UnitInterface* unit, float x, int range) const;
    // `unit`'s near edge lies within `range` of x on either side.
    bool isInSkillRange2(const UnitInterface* unit, float x, int range) const;
    // Hits the opposing fort with `damage` when it is within `range` (-99: 6 % of its full hit points).
    void attackFort(int range, int damage);

    // --- damage, healing, stun, knock-back
    // The area hit ahead: every opposing unit (by side) for which isInSkillRange(unit, front edge,
    // `range`) holds takes `damage` (-99: 6 % of its own full hit points), in list order, those units
    // moved to the front of the list first (stably); survivors that can still be interrupted are
    // stunned for `stunTime` seconds when `stun`; then the opposing fort, then the world shakes.
    void commonSkillAttack(int damage, int range, bool stun, float stunTime);
    // Heals every unit of `units` that lives (not in state 4 or 5, hp above 0) by `amount`, up to its
    // full hit points; each shows the heal sparkle, full ones too. The HUD's hero or boss bar follows.
    void healHp(const std::vector<UnitInterface*>& units, float amount);
    // Stuns this unit for `seconds`: the hero plays "xuanyun", any other unit idles; the playfield skips
    // it meanwhile and a stun mark turns above it.
    void setUnitStun(float seconds);
    // Pushes the unit back by `distance` pixels against its facing over `seconds`; not a dead unit, a
    // hook boss in hook mode or the messenger.
    void enemyHitBack(int distance, float seconds);
    // A hit by the hero, or by the steered assisting hero on its stages, counts into the HUD's combo
    // (its last-hit time is now). Nothing for another attacker, a null one, or without a HUD.
    static void feedCombo(const UnitInterface* attacker);
    // The unit is not dead (state below 4).
    bool canUnitBeInterrupted() const { return state < UnitStateDead; }
    // The one-time revival of a dying chieftain boss (called on the dying boss itself, whatever is
    // passed): true when this unit is a chieftain that had not revived yet, which now revives.
    bool reviveBovrakChieftain(Boss* boss);
    // A blinded unit's attack misses: a roll of 1..100 at most Luminar::BLIND_BUFF_RATE. Draws only when
    // blinded.
    bool isLuminarBlindEffect();

    // --- what a hit shows (child nodes that remove themselves; each enters the battle scene's
    // top-effect list and leaves it when it goes)
    // The floating damage number above the bar, plain or critical (with "critical_image.png").
    void showDamageNumber(int value, bool critical);
    // The hit-effect row's frame animation (`rotation` degrees; 0 on a random-rotation row draws one in
    // 10..270; -10 draws it 1.2 times larger) and the skeleton's red flash (none on the fire-bird and
    // fire-lord bosses).
    void showAttackedEffect(BeAttackedEffectType type, float rotation);
    // A blood spray (soldiers only).
    void showAttackedBlood();
    // The blood splash of the soldiers' "showBloodEffect" event, on the skeleton.
    void showBloodEffect();
    // The heal sparkle, on the skeleton (on the unit without one).
    void healAnimation();
    // The flash-kill mark rising above the bar.
    void setFlashKillImage();
    // Writes this unit's hp into the HUD's hero bar (percent) and hp number.
    void setDashBoardHpBar();
    // The tag of every hit-effect sprite.
    static int getAttackedEffectTag();

    // --- ranged attack
    // Fires a Projectile of `projectileInfo` from the unit's position + (offsetX, offsetY): on the running
    // playfield at z 9998, entered into its projectile list. Nothing outside a battle.
    void remoteAttack();
    // The same shot for display, beside the unit on its parent (z one above the unit), entered into the
    // main menu's projectile list, never hit-tested. Nothing without a live main menu or a parent.
    void remoteAttackInMainMenu();

    // --- health bar
    // The bar's fill: hp x 100 / maxHp percent.
    void setHpBarPercent();
    // Refreshes the bar and shows it for 3 s (hidden once dead, a flash-kill death included).
    void setHpBarStatus();
    // Shows or hides `hintImage` when the unit has one.
    void setHintImage(bool visible);

    // --- fields, in the order the classes rely on
    int32_t level = 1;
    int32_t exp = 0;
    int32_t attackPower = 0;
    float attackSpeedFactor = 1.f; // multiplies the skeleton's time scale in the attack state
    int32_t state = UnitStateIdle;
    engine::RefPtr<engine::SkeletonAnimation> skeleton; // a child of the unit; null without a skeleton
    std::unique_ptr<EventHelper> eventHelper;           // set by the class's constructor
    std::string skeletonRes;                            // the skeleton cache's key
    float armatureScale = 1.f;                          // of the skeleton data and the content size
    int32_t attackRange = 0;                            // reach ahead of the front edge
    int32_t facing = -1;                                // +1 right, -1 left
    int32_t speed = 0;                                  // pixels per second
    bool isEnemy = false;
    engine::WeakRef<AttackTarget> target; // written by findAttackTarget; check at every use
    float hitStaggerTime = 3.f;           // seconds after a hit in which no hit interrupts
    bool interruptible = true;
    float attackInterval = 0.f; // seconds added after each attack animation
    bool attackReady = true;
    // What the search of the last `handleAttackState` found while nothing has happened since that could
    // change it (the handler ended on its search, with no state change): the soldier's idle step, which
    // searches again after it, reads it at once instead.
    enum class StandingSearch { Unknown, Found, NotFound };
    StandingSearch standingSearch = StandingSearch::Unknown;
    float timeScale = 1.f;                   // the unit's own animation speed
    float halfWidth = 0.f;                   // the front edge is x +- halfWidth
    engine::Sprite* hpBarBg = nullptr;       // child of the unit
    engine::ui::LoadingBar* hpBar = nullptr; // child of hpBarBg
    bool isBoss = false;
    bool isHero = false;
    bool isAutoControlled = false; // a hero-side unit steered by the helper AI
    bool isOneKill = false;        // the flash kill can kill it
    bool isMentor = false;
    bool isTotem = false;
    float damageTakenFactor = 1.f;
    bool removeOnDeath = true; // the playfield sweeps it from its list at hp 0
    bool isStunned = false;    // the playfield skips its update
    ProjectileInfo projectileInfo;
    int32_t furySliceId = 0;
    bool gorvashDebuff = false;
    float gorvashDebuffTime = 0.f; // seconds
    bool piercedMark = false;      // a piercing shot passed it under 0.5 s ago: that shot leaves it alone
    bool luminarMark = false;
    bool luminarBlind = false;
    float fireWallTime = 0.f;
    bool soulSwallowed = false;
    bool active = true; // the playfield updates it only while set
    engine::WeakRef<engine::Node> gorvashDebuffEffect;
    float runTime = 0.f; // seconds run since the last idle
    bool hpBarAlwaysShown = false;
    bool variantAnimation = false; // "attacked2" and "dead3" where the class has them
    int32_t furySliceCount = 0;
    bool controlled = false;           // an assisting hero the player steers
    bool removeNow = false;            // the playfield takes it out at once, without the death sequence
    engine::Node* hintImage = nullptr; // child of the unit, or null
    engine::WeakRef<UnitInterface> lastAttacker;
    bool addOnMark = false;

protected:
    // Which of the skeleton's listeners forward to `eventHelper`.
    enum class SkeletonListeners { All, EndAndCompletion };

    UnitInterface() = default;
    // Set by the soldier constructed as the messenger: asked for every unit of many searches.
    bool m_bMessenger = false;
    // Points `target` at `next`; one that already points at it is left as it is (no new reference).
    void aimAt(AttackTarget* next) {
        if (target.get() != next) {
            target = next;
        }
    }
    // Runs `coolDown` as the attack cool-down (tagged ATTACK_COOL_DOWN_TAG).
    void runCoolDown(engine::Action* coolDown);
    // Stops the first attack cool-down running, if any.
    void stopCoolDown();
    // Makes the unit's skeleton from the cache (idle, looping; feet at the unit's origin; content size
    // from the data x `armatureScale`) and wires the listeners; false, with one line logged, when
    // `skeletonRes` is not cached.
    bool makeSkeleton(SkeletonListeners listeners = SkeletonListeners::All);

private:
    // Damage taken after the marks, the debuff and `damageTakenFactor`.
    int takenDamage(int damage) const;
    void shareLossWithAutoControlled(int loss);
    // Feeds the HUD's combo and applies the hero's critical hit; returns the damage then taken.
    int feedComboAndCritical(const UnitInterface* attacker, int damage);
    void showHitLook(const UnitInterface* attacker, bool showEffect, BeAttackedEffectType effect);
    bool isInterruptedByHit() const;
    // Dead for good: state 4, or a one-kill unit's flash-kill death.
    bool isInDeathState() const;
    float damageNumberY();
    // The running battle's world width, or the usual one outside a battle.
    static float worldWidth();
    bool isSkeletonSkipped() const;
    void applyStateTimeScale();
    void applyDeathAndHitTiming();
    void switchForwardButtonEffectOff(bool when) const;
    bool findOpposingUnit(std::vector<UnitInterface*>& opponents, float reach, bool skipMessenger);
    bool findProp(std::vector<AttackTarget*>& props);

    // Cool-downs run and not stopped by stopCoolDown since: at least as many as are running, so at 0
    // none runs and a stop has nothing to ask the action manager for.
    int32_t m_nCoolDownsUnstopped = 0;
};
