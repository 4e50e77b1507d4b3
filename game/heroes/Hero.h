#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/HeroHelper.h"
#include "game/profile/Equipment.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Bone;
enum class MovementEventType;
class Label;
class Sprite;
} // namespace engine
class BattleScene;
class Skill;

// The player's hero. It takes its numbers from the level tables at the profile's hero level and from
// the add-on members that the worn items, their suits and the talents write (`initBasicProperty` rebuilds
// them from the profile; the equipment and talent screens change them in place). In battle the player
// steers it with the joystick (HeroMovement.cpp); its skeleton's events strike (HeroEventHelper) through
// its normal and suit attacks (HeroAttack.cpp); hits on it go through its defence and defensive add-ons
// (HeroDamage.cpp). The menus show the same class as a preview. With `isAutoControlled` (a mirror clone)
// the helper AI drives it instead of the joystick. Pixels and seconds; main thread only.
class Hero : public HeroHelper {
public:
    // The hero's own states beyond the shared five (indexes into ARMATURE_STATE).
    enum HeroState : int32_t {
        HeroStateDead2 = 5,
        HeroStateVictory = 6,
        HeroStateBackOff = 7,
        HeroStateDashLeft = 8,
        HeroStateDashRight = 9,
        HeroStateBrassKnight = 10,
        HeroStatePanda = 11,
        HeroStatePanda2 = 12,
        HeroStateStarColossus = 13,
        HeroStateWhirlWind = 14, // the first skill state
        HeroStateHayCutter = 17,
        HeroStateSoulSwallow = 20,
        HeroStateVORNASKE = 21,
        HeroStateFlashKill1 = 22,
        HeroStateFlashKill2 = 23, // the last skill state
        HeroStateAttack2Idle1 = 24,
        HeroStateAttack2Idle2 = 25,
        HeroStateStun = 26,
    };
    static constexpr int32_t FIRST_SKILL_STATE = HeroStateWhirlWind;
    static constexpr int32_t LAST_SKILL_STATE = HeroStateFlashKill2;
    // The double tap's dash: pixels and seconds.
    static constexpr float DASH_DISTANCE = 425.f;
    static constexpr float DASH_TIME = 0.25f;
    // Seconds a back-off lasts; no new one starts meanwhile.
    static constexpr float BACK_OFF_TIME = 1.f;
    // Seconds between two regeneration heals.
    static constexpr float REGEN_INTERVAL = 6.f;
    // A hit of this damage skips the defensive add-ons (not the defence factor).
    static constexpr int32_t ADD_ON_FREE_DAMAGE = 99999999;
    // While `defence` holds this value (the talent revive's immunity) every hit is ignored.
    static constexpr int32_t IMMUNE_DEFENCE = 100000000;
    // The suit shield: seconds up, seconds from going up to being ready again, share of the full hit
    // points taken off each hit meanwhile.
    static constexpr float SHIELD_UP_TIME = 10.f;
    static constexpr float SHIELD_READY_AGAIN_TIME = 25.f;
    static constexpr float SHIELD_CUT_SHARE = 0.1f;
    // The fire lord's bomb: the damage shared among the hero and the own units within reach of it.
    static constexpr int32_t BOMB_DAMAGE = 3000;
    static constexpr float BOMB_REACH = 150.f;

    // The hero of the running battle, or the main menu's preview hero; null when there is none. Set by
    // whoever builds the hero (battle scene, main menu); not owned here. A hero destroyed while it is
    // the current one sets it back to null.
    static Hero* s_ptrHero;
    // The hero's skeleton resource (path without extension): empty until the loading scene sets it.
    static std::string SPINE_RES;
    // The enemies' skeleton speed while the fury kill runs.
    static constexpr float FURY_KILL_TIME_SCALE = 0.33f;
    // The scheduler's time scale while a flash-kill chance is open.
    static constexpr float FLASH_KILL_TIME_SCALE = 1.01f;
    // Seconds a flash-kill chance stays open after a soldier is marked.
    static constexpr float FLASH_KILL_SLOWDOWN_TIME = 1.f;
    // The most flash-kill charges the hero holds.
    static constexpr int32_t FLASH_KILL_POWER_MAX = 7;
    // The hero skeleton's animation names, by hero state (27).
    static const std::vector<std::string> ARMATURE_STATE;
    // The hero skeleton's skin for each worn suit; mirror clones wear "Qzk_11".
    static const std::map<Equipment::Serial, std::string> HERO_SUIT;
    // The avatar picture of each worn suit.
    static const std::map<Equipment::Serial, std::string> HERO_SUIT_AVATAR;
    // The name of the layer that covers the battle during the fury kill.
    static const std::string FURY_KILL_COVER_LAYER_NAME;
    // The scale the hero skeleton is loaded and played at.
    static constexpr float HERO_ARMATURE_SCALE_IN_BATTLE = 0.65f;

    // The hero's defaults: facing right, kept on the field when dead, its listener, the skeleton of
    // SPINE_RES. `init` makes it.
    Hero();
    ~Hero() override;

    // --- making
    // The unit's making (false when it fails: the skeleton is not cached); then every skill record of the
    // profile starts unused (not for an auto-controlled clone, made while a skill is in use) and the hero
    // wears the profile's suit.
    bool init() override;
    // Wears the suit's skin (HERO_SUIT) from the setup pose; with `save` the profile's worn suit becomes
    // `serial` first. A serial without a skin (a damaged save) changes nothing and stores nothing.
    void setSkin(Equipment::Serial serial, bool save);

    // --- per frame (battle)
    // An auto-controlled hero: the helper AI in idle and run. The player's hero: the add-ons, the
    // joystick, the unit's step. Both: the bomb's count-down while one is fastened.
    void onUpdate(float dt) override;
    // The talent regeneration every REGEN_INTERVAL seconds, and the Vanguards' count of the player's side.
    void handleEquipTalentAddOn(float dt);
    // The joystick: attack or idle when released, run, dash on a double tap, back off to the left.
    // Nothing while a skill or a dash plays, or outside a battle.
    void setHeroRun();
    // Backs off (state 7) for BACK_OFF_TIME, carried left by the run step; then runs if the joystick is
    // still held and no skill or flash kill has started meanwhile. The sequence runs on the hero with
    // BattleScene::BACK_OFF_ACTION_TAG.
    void setBackOff(BattleScene* scene);
    // Moves only while the joystick is held (the player's hero), facing its way.
    void handleRunState(float dt) override;

    // --- attacks (HeroAttack.cpp)
    // With something in reach and ready: the worn suit's attack state (suit 0, 2, 1) or the plain one.
    bool handleAttackState() override;
    // The state a menu plays to show the worn suit's attack ("attackPanda2" for suit 2).
    int getSuitAttackState() const;
    // The same for any suit: 10, 13 and 12 for suits 0, 1 and 2, the plain attack for the others.
    static int suitAttackState(Equipment::Serial suit);
    // An attack event's hit (called by the listener in battle): the critical roll, then the dash's
    // thrust, the worn suit's area attack or the normal hit with its add-ons, and the shake.
    void attack(float factor) override;
    // The suit attack of `currentAttackName`: every enemy on screen ahead, then the enemy fort.
    void attackWithSuit();
    // The add-ons of a normal hit: the summon cool-down cut's chance, life steal, fury points of a
    // critical, the high-hp bonus (raises `factor`).
    void handleNormalAttackAddOn(float& factor);

    // --- damage taken (HeroDamage.cpp)
    // A hit on the hero. Nothing while dead (state 4). An auto-controlled hero takes the hit through its
    // defence and dies at once at 0. The player's hero: nothing while immune (IMMUNE_DEFENCE); else the
    // defensive add-ons (unless ADD_ON_FREE_DAMAGE), the defence factor, the shield's cut; a positive
    // hit outside a skill goes through the unit's damage; during a skill or the fury kill only the
    // shielded demon lord's storm and the fire lord's release strike (and then only a positive hit).
    // Then the HUD remembers its fury button's state; a hero at 0 hp turns the flash-kill button off
    // and the fury button untouchable.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Thorns (a hit back on the attacker, marked), the suit shield's chance, the low-hp defence and
    // the dodge (never of a boss's skill hit). `damage` and `defenceValue` are the hit's and may change.
    void handleBeAttackedAddOn(UnitInterface* attacker, int& damage, int& defenceValue);
    // At 0 hp: once a battle, with the revive talent, the hero stays at 1 hp and immune for
    // `talentReviveTime` seconds; else the unit's death (made final through reviveFail).
    void deadAfterAttacked() override;
    // The fire lord's bomb on the hero: the count-down from Emberion::BOMB_COUNT_DOWN_TIME shown above
    // it. A bomb already fastened is taken off first (its count-down starts again).
    void getQexsBomb();
    // The bomb's step of a frame: `dt` off the count-down; the whole seconds left shown, the warning
    // from 3 s, the explosion at 1 s or less.
    void countBombDown(float dt);
    // The label turns red and pulses (once).
    void runBombCountDownAction();
    // The explosion: BOMB_DAMAGE / (1 + the own units within BOMB_REACH) to the hero and to each of
    // them, from the fire lord on the field (none: a hit without attacker).
    void getBombDamage();

    // --- states
    // A skill state or the fury kill.
    bool isUsingSkill() override;
    // The hero's rules over the base's: death goes through reviveFail, "dead2" (5) is entered directly
    // and never left, a skill state plays its sound on entering, and the WhirlWind's loop sound stops
    // when the hero leaves state 14.
    void setState(int state, const std::string& animationName, bool loop) override;
    // Makes the death final and shows it (battle only).
    void reviveFail();
    // Waits out "dead" (and "dead2" for an auto-controlled hero), fades out in 1 s, leaves its parent.
    void removeAfterDead() override;

    // --- skills in use
    // The profile's first skill record whose state is the hero's current state; Skill::SKILL_NONE's
    // address when none. Valid for the current call.
    const Skill* getUsingSkill() const;
    // The same record for writing; null when none (the shared SKILL_NONE is never written).
    Skill* usingSkillRecord();
    // The sound of the skill state just entered (the WhirlWind's loop keeps its id in `skillSoundId`).
    void playSkillStateSound();
    // The sound of a skill-attack event of `skill`, before its `eventCount` is raised.
    void playSkillAttackSound(const Skill& skill);
    // A skill-attack event in battle: the handler of the skill in use, if any.
    void skillAttack() override;
    // Whether a skill hit shows its hit effect: never for HayCutter; for WhirlWind only on the hits whose
    // event count a fresh draw of 3..10 divides; always otherwise.
    bool shouldEnemyShowAttackedEffect();
    // A mirror clone of this hero at `ratio` of its hit points, attack and defence: facing right, steered
    // by the helper AI, swept when it dies, no hero of its own, in the "Qzk_11" skin. Autoreleased; null
    // when it cannot be made. The caller puts it on the field.
    Hero* cloneMirror(float ratio);
    // The SoulSwallow's pull, every frame while `soulSwallowActive`: each unmarked enemy on screen ahead
    // of the hero moves in front of it, is marked and idles; a boss that cannot be interrupted shows its
    // immunity instead and is tried again.
    void handleSoulSwallow();
    // The pull ends: the marks cleared and every enemy moving again (however the skill ends).
    void releaseSoulSwallow();
    // The SoulSwallow's pull is running.
    bool soulSwallowActive = false;
    // Seconds the pull's move takes, and the gap it leaves in front of the hero.
    static constexpr float SOUL_SWALLOW_PULL_TIME = 0.833f;
    static constexpr float SOUL_SWALLOW_PULL_GAP = 50.f;
    // The skin of the mirror clones.
    static constexpr const char* MIRROR_CLONE_SKIN = "Qzk_11";

    // --- flash kill
    // Opens or closes the hero's flash-kill window; opening lights the battle's flash-kill button.
    void setFlashKillState(bool enabled);
    // Something is in the hero's own reach and a soldier showing the flash-kill hint is at hand: the
    // target just found, else the enemy list's first such soldier at or ahead of the hero within its
    // attack range (which becomes `target`). False otherwise.
    bool findFirstFlashKillTarget();
    // The state of the next flash-kill animation: 22 and 23 by turns, 22 first.
    int32_t getFlashKillState();
    // The next flash kill plays the other animation.
    void setFlashKillTag();
    // A dialogue begins: the skill in use loses its event count, the attack counts as finished and the
    // WhirlWind's loop sound stops.
    void resetHero();

    // stats (level 1..40; a level out of range reads the nearest table row)
    int32_t getHP() const;
    int32_t getAttack() const;
    int32_t getDefence() const;
    float getCriticalHit() const; // the critical damage multiplier
    float getCriticalRate() const;
    float getAgility() const;
    // The factor incoming damage is multiplied by at `defenceValue`: 1 - 0.8 d / (d + the level's defence
    // parameter + 400), in single precision; 1 at defence 0.
    float getBattleDef(int32_t defenceValue) const;
    // The critical roll of a normal attack: one draw of 1..100, critical when it is at most
    // `criticalRate` x 100. Sets `isCriticalAttack` and returns it.
    bool rollCriticalAttack();

    // Rebuilds the add-ons from the profile and sets the numbers (run by `init`): the worn list is
    // emptied and worn again item by item, so that each suit's two- and four-piece effects apply once;
    // then the talents go on, over the base with the items. The profile's worn and talent lists end as
    // they were, but their elements are new: hold no pointer into them across a hero's making.
    void initBasicProperty() override;

    // the numbers the battle reads, set by initBasicProperty (attack, hit points, level and experience
    // are the unit's)
    int32_t defence = 0;          // fed to getBattleDef
    float criticalRate = 0.f;     // chance of a critical normal attack, 0..1
    int32_t talentPointTotal = 0; // talent points owned: the hero level

    // Set while the hero's fury kill runs: the hero counts as using a skill and its events do nothing.
    bool inFuryKill = false;
    // The fury kill's swipe phase, the swipe being drawn, and the enemies it has sliced.
    bool furySlicing = false;
    // The swipe being drawn: the battle scene's touches give each stroke (each turn of the finger) the
    // next number; an enemy counts once per stroke.
    int32_t furySwipeId = 0;
    // The stroke's mark: 0 none, 1 after a turn leftwards, 2 after a turn rightwards; and whether the
    // last turn went leftwards.
    int32_t sliceMark = 0;
    bool sliceFacing = false;
    int32_t sliceCount = 0;

    // --- what the hero's behaviour keeps
    bool backOffReady = true;      // a back-off may start (false for BACK_OFF_TIME after one starts)
    int32_t idleLoopCount = 0;     // idle loops since the hero last entered another state
    int32_t skillSoundId = -1;     // audio id of the WhirlWind's loop sound, -1 none
    bool attackFinished = true;    // the current attack has passed its last hit
    bool deathFinal = false;       // the death has been made final (reviveFail)
    bool flashKillEnabled = false; // the current attack animation's flash-kill window is open
    // The soldier the running flash kill executes (set by the HUD when it starts); check at each use.
    engine::WeakRef<UnitInterface> flashKillTarget;
    int32_t flashKillToggle = 0; // 0 or 1: which flash-kill animation comes next

    // --- kills and flash-kill charges
    // Current hit points += `amount`, never above `maxHp` (no lower bound); the HUD's hero bar follows.
    // A dead hero (state 4 or 5) gains nothing.
    void addCurrentHP(int32_t amount);
    // Called after a soldier kill raised `killCounter`: every 5th kill (4th with
    // `quickFlashKillCharge`) resets the counter and adds a charge up to FLASH_KILL_POWER_MAX. True
    // when a charge was added (false at the cap, the counter still reset). The HUD's pips follow.
    bool checkKillCounterAndSetFlashKillPower();
    int32_t killCounter = 0;          // soldier kills toward the next charge
    int32_t flashKillPower = 0;       // flash-kill charges, 0..FLASH_KILL_POWER_MAX
    bool isHeavyAttack = false;       // the current normal attack is the combo's third ("attack3")
    bool isBrassKnightAttack = false; // the current attack is the BrassKnight suit attack

    // --- what its hits carry into the victims' damage
    // Multiplier of a critical hit, applied by the victim while `isCriticalAttack` is set.
    float criticalHit = 2.f;
    // The critical roll of the current normal attack; a victim clears it after one hit.
    bool isCriticalAttack = false;
    // The attack event being handled ("attack1", "attack2", "attack3", "attackForward" ...).
    std::string currentAttackName;
    // The victims of the current skill play their variant hit animation.
    bool skillHitVariant = false;

    // suit effects
    int32_t suitBonusSerialA = -1; // serial of the two-piece set in slot A, -1 free
    int32_t suitHpBonusA = 0;
    int32_t suitAttackBonusA = 0;
    int32_t suitDefenceBonusA = 0;
    int32_t suitBonusSerialB = -1;
    int32_t suitHpBonusB = 0;
    int32_t suitAttackBonusB = 0;
    int32_t suitDefenceBonusB = 0;
    int32_t equipHp = 0;
    int32_t equipAttack = 0;
    int32_t equipDefence = 0;
    float equipCriticalHit = 0.f;
    float equipCriticalRate = 0.f;
    float equipAgility = 0.f;
    float furyGaugeStart = 0.f; // percent the fury bar restarts from after a fury kill
    bool shieldReady = false;
    bool extraMirrorClone = false;
    bool vanguardsEnabled = false;
    bool flashKillHeal = false;
    bool summonCoolDownCut = false;
    bool pigBombEnabled = false;
    bool groupInjuryEnabled = false;
    bool quickFlashKillCharge = false;

    // talent effects
    int32_t talentAttack = 0;
    float talentCriticalHit = 0.f;
    float talentCriticalRate = 0.f;
    int32_t talentHp = 0;
    int32_t talentDefence = 0;
    int32_t talentFuryPoints = 0; // fury points (percent) a critical normal attack adds
    float talentLifeSteal = 0.f;  // share of attack healed per normal attack
    float talentHighHpDamage = 0.f;
    float talentKillHeal = 0.f;
    int32_t talentFuryKillTime = 0; // seconds added to the fury kill
    float talentRegen = 0.f;
    float talentMentorLeaveHeal = 0.f;
    float talentThorns = 0.f;
    float talentLowHpDefence = 0.f;
    float talentDodge = 0.f;
    int32_t talentReviveTime = 0;     // seconds
    float talentMentorCoolDown = 0.f; // seconds
    float talentMentorHp = 0.f;
    float talentMentorAttack = 0.f;
    float talentMentorDamageCut = 0.f;
    int32_t talentMentorAliveTime = 0; // seconds
    float talentMentorAgility = 0.f;
    float talentMentorOpeningCoolDown = 0.f; // seconds
    bool talentMentorDismissBomb = false;

    // what the add-ons keep while the battle runs
    bool shieldActive = false;          // the suit shield is up
    bool furyPointsCoolingDown = false; // the critical hit's fury points wait out their 10 s
    float regenTimer = 0.f;             // seconds toward the next regeneration
    bool vanguardsTriggered = false;
    bool revived = false; // the revive talent has been spent this battle

    // --- the fire lord's bomb
    bool bombAttached = false;
    float bombCountDown = 0.f;                  // seconds left
    bool bombWarning = false;                   // the label's last-seconds pulse has started
    engine::WeakRef<engine::Sprite> bombSprite; // children of the hero while the bomb is on
    engine::WeakRef<engine::Label> bombLabel;

    // --- fury kill (HeroFuryKill.cpp)
    // Starts the fury kill (the HUD's fury button, its banner running): the playfield darkens under a
    // cover named FURY_KILL_COVER_LAYER_NAME just below the lowest enemy (z 9997 without enemies), the
    // hero, its bar, its shield, the hero fort's pillar and lower fire box and the goal banner hide, and
    // every other unit slows and stands idle. The slicing the HUD lets start ends after
    // DashBoard::FURY_SLICE_TIME + `talentFuryKillTime` seconds, the slash strikes 0.5 s later, and the
    // fury kill ends 13/30 + 0.02 s after that with the HUD restored and its gauge refilling from
    // `furyGaugeStart` in 30 s.
    void setFuryKill();
    // `restore` false: every unit with a skeleton but the hero runs at FURY_KILL_TIME_SCALE and stands
    // idle (a unit in a skill is left in it), a boss is told the fury kill begins. True: every such unit
    // runs at its own `timeScale` again.
    void setUnitTimeScale(bool restore);
    // The final damage: each on-screen enemy with slices takes attack x slices / 12 (the lich counts its
    // slices against its shield instead), a boss then steps back. Deaths are swept by the next frame.
    void furyKillAttack();

    // --- the Vanguards (HeroFuryKill.cpp)
    // Once per battle, with the Vanguards enabled and the mirror skill unlocked with enough clones and
    // assisting heroes (more than 4): the two hidden figures, on the playfield (z 65534) and at the front
    // background layer's z. Called every frame by the player's hero.
    void createArmature4Vanguards();
    // The figures show, play their first movement and strike at its "vanguards" event.
    void playVanguards();
    // A figure's movement completed: both hide.
    void animationEvent4Vanguards(engine::Armature* armature, engine::MovementEventType movementType,
                                  const std::string& name);
    // The strike: 5000 to every enemy on screen and to the enemy fort in reach, the world shakes.
    void frameEvent4Vanguards(const engine::Bone* bone, const std::string& eventName, int originFrame,
                              int currentFrame);
    // The figures, children of the playfield (it owns them); empty until made or once gone.
    engine::WeakRef<engine::Armature> vanguardsFigureA;
    engine::WeakRef<engine::Armature> vanguardsFigureB;
    // The figures were tried this battle (made or not: data missing is not tried again).
    bool vanguardsArmaturesTried = false;

private:
    // The end of the slicing: every enemy on screen flashes red and takes a hit of nothing.
    void endFurySlicing();
    // The slash over the screen, then the damage, the flashes and the end.
    void playFuryKillSlash();
    // The hero back, the cover gone, the HUD and every unit restored.
    void finishFuryKill();
    // Hides or shows what the fury kill hides besides the hero.
    void setFuryKillDecorationsVisible(bool visible);
};
