#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/heroes/Mentor.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/units/Fort.h"
#include "game/units/Projectile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Armature;
}
class Hero;
class UnitInterface;

// The playfield of the running battle: the parent of the units, props and effects, the two unit lists,
// the shots, the forts, the game state, the current goal and the controlled unit. Every frame it advances
// the fight in a fixed order (units, fury slicing, shots, props, lose check, fort warning); every 0.1 s it
// drives the wave spawner. Main thread only.
//
// The unit lists: entering a list (`enlistUnit`, `addUnit2BattleField`) retains the unit once, and only
// the sweep (`removeDeadUnits`) erases and releases it, so a listed pointer is always a live unit. A list
// never grows or shrinks while it is walked: a unit entered during `updateUnits` waits in a queue and
// joins its list when the walk ends; reordering in place (the units sort the lists) is allowed at any
// time. A unit is in at most one list, once.
class BattleField : public engine::Layer {
public:
    enum GameState : int32_t {
        GAME_STATE_PREPARE = 0,
        GAME_STATE_RUNNING = 1,
        GAME_STATE_WAIT_DIALOGUE = 2,
        GAME_STATE_WIN = 4,
        GAME_STATE_LOSE = 5,
        GAME_STATE_DIALOGUE_CAMERA = 6,
        GAME_STATE_RESULT = 7,
    };

    // The playfield's ground line: a unit's y is an offset from it.
    static constexpr float GROUND_Y = 145.f;
    // z-orders on the playfield: the steered unit, the scenario units and the summon animation.
    static constexpr int CONTROLLED_UNIT_Z_ORDER = 9998;
    static constexpr int SCENARIO_UNIT_Z_ORDER = 9997;
    // The level of the assisting hero a steered stage gives the player.
    static constexpr int CONTROLLED_MENTOR_LEVEL = 25;
    // The barrier picture of a barrier stage.
    static constexpr const char* BARRIER_PICTURE = "UI/Battle/BattleBG/barrier.png";
    static constexpr const char* SUMMON_ARMATURE = "CallMentor";

    // A bare playfield for a fight set up by hand (autoreleased; null when the layer cannot be made):
    // game state 0, `hero` from Hero::s_ptrHero, the current goal loaded, the frame step scheduled; no
    // unit placed, no wave tick.
    static BattleField* create();
    // The battle's world: the steered unit placed, the current goal, the summon animation, the barrier,
    // the game mode's scenario units, the frame step and the 0.1 s wave tick scheduled.
    bool init() override;
    // Drops the textures nothing uses any more, then releases what the lists still hold.
    ~BattleField() override;

    // The unit the player steers: `controlledUnit` when set, else `hero`; null when neither lives.
    UnitInterface* getControlledUnit() const;
    void setGameState(GameState state) { gameState = state; }

    // --- the frame
    // The frame step, in this order: nothing once won, lost, at the result or with the battle over; in
    // state 2 nothing while a dialogue is on screen; the enemy list's units, then the ally list's, the
    // fury slicing, the shots, the props, the lose check, the fort warning.
    void update(float dt) override;
    // The 0.1 s tick: the wave spawner's `onUpdate`.
    void checkComingEnemy(float dt);
    // The in-battle dialogue's step in state 2; true while its lines hold the field still.
    bool triggerDialogue();
    // The boss-stage props' steps (BattleFieldProps.cpp): the demon hunter's weapons charge, the fire
    // bird's eggs count toward hatching (a hatched egg is broken), the escort cart rolls left 25 px a
    // second outside state 0 and fury kills; then the broken ones leave the field and their lists.
    void updateVessaranWeapon(float dt);
    void removeBrokenVessaranWeapon();
    void updatePyrelleEgg(float dt);
    void removePyrelleEgg();
    // Enters a prop laid on the field into `props` (retained while listed); one already listed stays.
    void enlistProp(std::vector<AttackTarget*>& props, AttackTarget* prop);
    void updateVessaranPrisonCar(float dt);
    void removeVessaranPrisonCar();
    // The hero fort's warning while the fort is hit out of sight (the sound at most every 3 s), hidden
    // when the hits stop or the camera is back.
    void showMyFortBeAttackedWarnning();
    void hideMyFortBeAttackedWarnning();
    // During the fury kill's swipe: each enemy on screen under the swipe point, once per swipe number,
    // is counted into the slice count (a heavy hit look at most every 0.1 s).
    void updateEnemyUnitsFurySlice(float dt);
    // The end of a battle: every ally that is not on the hero's side and every enemy idle with its hint
    // hidden, the warlock's links gone, every shot hidden.
    void setUnitsIdleAfterBattleFinishAndHideProjectiles();

    // --- the units
    // Calls `onUpdate(dt)` on every unit listed when the walk starts, in that order, unless stunned or
    // inactive (a unit sorted elsewhere in the list meanwhile is neither skipped nor repeated); units
    // entered meanwhile join afterwards. Then `removeDeadUnits(list)`.
    void updateUnits(float dt, std::vector<UnitInterface*>& list);
    // Sweeps the finished units out of the list, keeping the order of the rest: hp 0 with
    // `removeOnDeath`, or `removeNow`. Their effects leave the battle scene's top list; a `removeNow`
    // unit leaves its parent at once, any other runs `removeAfterDead`. Each unit is released once.
    void removeDeadUnits(std::vector<UnitInterface*>& list);
    // A unit's depth on the playfield by its y (an offset from the ground line): lower stands in front.
    static int unitZOrder(float y);
    // Puts the unit on the field: state 1 (run) unless a totem, added as a child by its y, a smoke puff
    // for a soldier (but kind 10), position (x, y + 145), entered into its side's list.
    void addUnit2BattleField(UnitInterface* unit, float x, float y);
    // Adds the unit as a child at z 99990 when it has no parent, then places it; enters no list.
    void addUint2BattleFieldWithPosition(UnitInterface* unit, const engine::Vec2& position);
    // Enters the unit into its side's list (`isEnemy`), retained; queued while a list is walked. A unit
    // already listed or queued stays where it is.
    void enlistUnit(UnitInterface* unit);
    // Puts the hero or the steered assisting hero on the field: z 9998, idle, (visible width / 3, 145),
    // in the ally list. Nothing for null.
    void addControlledUnit(UnitInterface* unit);
    // The steered assisting hero of a controlled stage, with its HUD set up for it.
    void createControlledUnit(Mentor::MentorType kind);
    // The summon animation's frame events: "Mentor_Appear" brings the summoned assisting hero.
    void frameEvent(const std::string& eventName);

    // Marks the lists as walked for its lifetime, for a walk outside `updateUnits` (an area hit calling
    // `beAttacked` on each unit of a snapshot): units entered meanwhile queue and join when the last
    // walk ends, and no sweep runs. Walks nest.
    class ListWalk {
    public:
        explicit ListWalk(BattleField* field);
        ~ListWalk();
        ListWalk(const ListWalk&) = delete;
        ListWalk& operator=(const ListWalk&) = delete;

    private:
        engine::WeakRef<BattleField> m_ptrField;
    };

    // A listed unit whose side (`isEnemy`) changed leaves the other list and is appended to its side's,
    // still retained once; while a list is walked the move waits until the walk ends. A unit waiting to
    // join goes to its side's list anyway; an unlisted one is left alone.
    void changeUnitSide(UnitInterface* unit);

    // True while `unit` is in a unit list or waits to join one.
    bool isOnField(const UnitInterface* unit) const;

    // --- projectiles
    // Enters a shot fired on the playfield (retained while listed); queued while the list is walked.
    void addProjectile(Projectile* projectile);
    // For each listed shot: its opposing list (the ally list for a shot flying left, else the enemy
    // list) sorted in place by near edges, then its hit tests while it is active; then
    // `removeUsedProjectile`. Shots fired meanwhile join the list afterwards.
    void updateProjectiles(std::vector<engine::RefPtr<Projectile>>& list);
    // Takes every used shot off its parent and out of `projectiles`, keeping the order of the rest.
    void removeUsedProjectile();

    // --- forts
    // Per chapter 1..6 (index chapter - 1): offsets of the forts and of the hero fort's fire boxes.
    static const engine::Vec2 HERO_FORT_OFFSET[6];
    static const engine::Vec2 ENEMY_FORT_OFFSET[6];
    static const engine::Vec2 FIRE_BOX_UP_OFFSET[6];
    static const engine::Vec2 FIRE_BOX_DOWN_OFFSET[6];
    // Both forts of the current chapter with their bars, placed at z 1; the hero fort's pillar and
    // fire boxes on the playfield (pillar and lower box over the units at z 9999, upper box at z 1).
    void createFort();
    // Throws the chapter's big debris piece from the enemy fort's top, then the small one
    // (`showFortPiece2`); each rolls away and goes.
    void showFortPieces();
    void showFortPiece2();

    // --- goals
    // Loads the goal at `goalIndex` of the current stage into `curGoal` (nothing past the last goal);
    // a kill goal's target count is the matching soldiers of the waves before the first marker wave.
    void updateCurStageGoal();
    // Counts one report against the current goal (types above 9 and other types than the current
    // goal's are ignored); a goal reaching its count is met, and switches (`BattleScene::switchToNextGoal`)
    // when switching is allowed.
    void checkStageGoal(StageConfigBaseInfor::StageGoalType type, int kind, int amount);
    // A soldier of the waves that will never enter (a walk-in dropped in a fury kill): the kill goals
    // count it no more, the current one's target at once (its text refreshed, met when it now is).
    void forgetCountedSoldier(int32_t kind, bool elite);
    // The lose list of the stage's mode, every predicate asked; any that holds starts the loss.
    void checkWinLose();
    // The win, after the last goal: GAME_STATE_WIN, the field frozen, the hero's victory pose.
    void setGameWin();

    // The player's hero; null on a controlled-unit stage.
    engine::WeakRef<UnitInterface> hero;
    // Hero side: hero or controlled unit, assisting heroes, converted bosses, allied totems.
    std::vector<UnitInterface*> allyUnits;
    // Enemy side: soldiers, bosses, enemy totems.
    std::vector<UnitInterface*> enemyUnits;
    // Props of the demon-hunter and fire-bird bosses (retained while listed, like the units).
    std::vector<AttackTarget*> weaponProps;
    std::vector<AttackTarget*> eggProps;
    // The escorted prison car of an escort stage, else empty.
    engine::WeakRef<AttackTarget> prisonCar;
    GameState gameState = GAME_STATE_PREPARE;
    engine::RefPtr<Fort> heroFort;
    engine::RefPtr<Fort> enemyFort;
    // true: the battle scene's camera follows the steered unit every frame.
    bool followCamera = true;
    // Set for 0.1 s after a fury slice's heavy hit.
    bool furySliceLock = false;
    // An in-battle dialogue is on screen.
    bool dialogueActive = false;
    bool fortWarningShown = false;
    bool fortWarningSoundLock = false;
    int32_t fortWarningX = -80; // below this playfield x the hero fort counts as off screen
    // The barrier sprite of a barrier stage, else null; a child of the playfield.
    engine::Node* barrier = nullptr;
    // Every shot flying on the playfield (children of the playfield at z 9998), retained while listed.
    std::vector<engine::RefPtr<Projectile>> projectiles;
    // The current goal's 0-based position in the stage's goal list, and a copy of that goal.
    int32_t goalIndex = 0;
    StageConfigBaseInfor::StageGoal curGoal{};
    // The allied assisting hero of an ally stage (added by the battle scene), else empty.
    engine::WeakRef<UnitInterface> allyMentor;
    // The assisting hero the player steers on a controlled-unit stage, else empty.
    engine::WeakRef<UnitInterface> controlledUnit;
    // The summon animation, a hidden child of the playfield; null when no assisting hero is chosen.
    engine::Armature* summonArmature = nullptr;
    // The hero fort's warning, made on first use; children of the battle scene.
    engine::Node* fortWarning = nullptr;
    engine::Node* fortWarningHint = nullptr;

private:
    bool initBare();
    // One enemy under the swipe counted: its look, its and the hero's slice counts, the HUD's counter.
    void countFurySlice(UnitInterface& unit, Hero& slicer);
    void placeBarrier();
    void placeScenarioUnits();
    bool isListed(const UnitInterface* unit) const;
    void joinQueuedUnits();

    int m_nWalks = 0;                           // walks running: updateUnits and ListWalk
    std::vector<UnitInterface*> m_vQueuedUnits; // retained; join their lists when the walk ends
    std::vector<UnitInterface*> m_vUnitWalk;    // updateUnits' copy of the list it walks
    std::vector<engine::WeakRef<UnitInterface>> m_vSideChanges; // move when the walk ends
    bool m_bWalkingProjectiles = false;
    std::vector<engine::RefPtr<Projectile>> m_vQueuedProjectiles;         // join `projectiles` after the walk
    std::vector<StageConfigBaseInfor::StageWaveDetail> m_vDroppedWalkIns; // one soldier each
};
