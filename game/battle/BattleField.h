#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/units/Fort.h"

#include <cstdint>
#include <vector>

class UnitInterface;

// The playfield of the running battle: the parent of the units, props and effects, the two unit lists
// and the forts. For now it drives the units every frame and keeps its lists by the rules below; the
// waves, goals, projectiles and props arrive with the battle. Main thread only.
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
    // The frame step: the enemy list's units, then the ally list's (nothing once won, lost or at the
    // result).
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

private:
    bool isListed(const UnitInterface* unit) const;
    void joinQueuedUnits();

    int m_nWalks = 0;                           // walks running: updateUnits and ListWalk
    std::vector<UnitInterface*> m_vQueuedUnits; // retained; join their lists when the walk ends
};
