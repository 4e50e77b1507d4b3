#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/units/Fort.h"
#include "game/units/Projectile.h"

#include <cstdint>
#include <vector>

class UnitInterface;

// The playfield of the running battle: the parent of the units, props and effects; it holds the two unit
// lists, the controlled unit, the flying projectiles, the two forts, the weapon and egg props, the prison
// car and the current stage goal with its count. Every frame it drives the units and the projectiles and
// keeps its lists by the rules below. Main thread only.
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

    // Autoreleased; null when the layer cannot be made.
    static BattleField* create();
    // Game state 0, `hero` from Hero::s_ptrHero, the frame step scheduled.
    bool init() override;
    // Releases what the lists still hold.
    ~BattleField() override;

    // The unit the player steers: `controlledUnit` when set, else `hero`; null when neither lives.
    UnitInterface* getControlledUnit() const;

    // --- the units
    // The frame step: the enemy list's units, then the ally list's, then the shots (nothing once won,
    // lost or at the result).
    void update(float dt) override;
    // Calls `onUpdate(dt)` on every unit listed when the walk starts, in that order, unless stunned or
    // inactive (a unit sorted elsewhere in the list meanwhile is neither skipped nor repeated); units
    // entered meanwhile join afterwards. Then `removeDeadUnits(list)`.
    void updateUnits(float dt, std::vector<UnitInterface*>& list);
    // Sweeps the finished units out of the list, keeping the order of the rest: hp 0 with
    // `removeOnDeath`, or `removeNow`. Their effects leave the battle scene's top list; a `removeNow`
    // unit leaves its parent at once, any other runs `removeAfterDead`. Each unit is released once.
    void removeDeadUnits(std::vector<UnitInterface*>& list);
    // Puts the unit on the field: state 1 (run) unless a totem, added as a child by its y, a smoke puff
    // for a soldier (but kind 10), position (x, y + 145), entered into its side's list.
    void addUnit2BattleField(UnitInterface* unit, float x, float y);
    // Adds the unit as a child at z 99990 when it has no parent, then places it; enters no list.
    void addUint2BattleFieldWithPosition(UnitInterface* unit, const engine::Vec2& position);
    // Enters the unit into its side's list (`isEnemy`), retained; queued while a list is walked. A unit
    // already listed or queued stays where it is.
    void enlistUnit(UnitInterface* unit);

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
    // Throws one debris piece of the chapter from the enemy fort's top; it rolls away and goes.
    void showFortPieces();

    // --- goals
    // Loads the goal at `goalIndex` of the current stage into `curGoal` (nothing past the last goal);
    // a kill goal's target count is the matching soldiers of the waves before the first marker wave.
    void updateCurStageGoal();
    // Counts one report against the current goal (types above 9 and other types than the current
    // goal's are ignored); a goal reaching its count is met, and switches (`BattleScene::switchToNextGoal`)
    // when switching is allowed.
    void checkStageGoal(StageConfigBaseInfor::StageGoalType type, int kind, int amount);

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
    // The assisting hero the player steers on a controlled-unit stage, else empty.
    engine::WeakRef<UnitInterface> controlledUnit;
    // Every shot flying on the playfield (children of the playfield at z 9998), retained while listed.
    std::vector<engine::RefPtr<Projectile>> projectiles;
    // The current goal's 0-based position in the stage's goal list, and a copy of that goal.
    int32_t goalIndex = 0;
    StageConfigBaseInfor::StageGoal curGoal{};

private:
    bool isListed(const UnitInterface* unit) const;
    void joinQueuedUnits();

    int m_nWalks = 0;                           // walks running: updateUnits and ListWalk
    std::vector<UnitInterface*> m_vQueuedUnits; // retained; join their lists when the walk ends
    std::vector<engine::WeakRef<UnitInterface>> m_vSideChanges; // move when the walk ends
    bool m_bWalkingProjectiles = false;
    std::vector<engine::RefPtr<Projectile>> m_vQueuedProjectiles; // join `projectiles` after the walk
};
