/*
 * Changes a battlefield's unit lists from inside and outside their per-frame walk and checks who
 * is updated, who is kept and who is let go. Units put on the field count their updates and can
 * run a hook during one, which lets a test alter a list while it is being walked. Removal takes
 * two steps: a unit is marked or killed, and the sweep in the same frame takes it off the list and
 * lets go of its effects. The last test covers the changes that a debug build refuses by stopping.
 */
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testsupport::ArenaUnit;

class BattleFieldLists : public testsupport::BattleArena {
protected:
    // Units placed this way already stand in enemyUnits, so a test starts with a filled list.
    ArenaUnit* standingEnemy(float x) { return placeBystander(true, x, 100); }
};

TEST_F(BattleFieldLists, AUnitSortedElsewhereDuringTheWalkIsUpdatedOnceAndOneAddedJoinsAfterIt) {
    ArenaUnit* first = standingEnemy(1000);
    ArenaUnit* second = standingEnemy(1100);
    ArenaUnit* third = standingEnemy(1200);
    ArenaUnit* added = nullptr;
    // Reversing [first, second, third] at the first step gives [third, second, first]. A walk by
    // live index would then reach first again at index 2 and miss third, which the three counts of
    // 1 rule out.
    first->onEachUpdate = [&](ArenaUnit&) {
        std::vector<UnitInterface*>& enemies = field()->enemyUnits;
        std::reverse(enemies.begin(), enemies.end());
        // The hook runs again in the second frame, so without this guard another unit would join
        // and the final counts would no longer hold.
        if (!added) {
            added = makeUnit(FIGHTER, true);
            field()->addUnit2BattleField(added, 1300, 0);
            EXPECT_EQ(enemies.size(), 3u) << "the list does not grow during its walk";
        }
    };

    runFrames(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(third->updates, 1);
    EXPECT_EQ(added->updates, 0) << "joined after the walk";
    EXPECT_EQ(field()->enemyUnits.size(), 4u);

    runFrames(1);
    for (const ArenaUnit* unit : {first, second, third}) {
        EXPECT_EQ(unit->updates, 2);
    }
    EXPECT_EQ(added->updates, 1);
}

TEST_F(BattleFieldLists, AListedUnitLivesUntilTheSweepEvenOffItsParent) {
    ArenaUnit* unit = standingEnemy(1000);
    // A weak reference does not keep the unit alive, so its expiry marks the moment the last owner
    // lets go.
    const engine::WeakRef<UnitInterface> listed(unit);
    unit->removeFromParent();
    runFrames(2);
    ASSERT_FALSE(listed.expired()) << "the list holds it";
    // Two frames give two updates although the unit has no parent: the walk follows the list, not
    // the scene tree.
    EXPECT_EQ(unit->updates, 2);

    unit->removeNow = true;
    runFrames(1);
    EXPECT_TRUE(listed.expired()) << "released by the sweep";
    EXPECT_TRUE(field()->enemyUnits.empty());
}

TEST_F(BattleFieldLists, TheSweepTakesADyingUnitsEffectsAway) {
    ArenaUnit* unit = standingEnemy(1000);
    engine::Node* onUnit = engine::Node::create();
    unit->addChild(onUnit);
    engine::Node* onSkeleton = engine::Node::create();
    unit->skeleton->addChild(onSkeleton);
    engine::Node* elsewhere = engine::Node::create();
    field()->addChild(elsewhere);
    // One effect hangs on the unit, one on its skeleton and one on the field. The first two must
    // leave the list with the unit, which takes it from three entries to one.
    battleScene()->topEffects = {onUnit, onSkeleton, elsewhere};
    engine::Node* skillEffect = engine::Node::create();
    // This effect is a child of the field, so losing the unit would not detach it. The link
    // through the unit's user object is what leads to its removal.
    field()->addChild(skillEffect);
    unit->setUserObject(skillEffect); // an effect a skill pinned on the unit

    unit->beAttacked(nullptr, 100, true, 0);
    runFrames(1);
    ASSERT_TRUE(field()->enemyUnits.empty());
    ASSERT_EQ(battleScene()->topEffects.size(), 1u);
    EXPECT_EQ(battleScene()->topEffects.front().get(), elsewhere);
    EXPECT_EQ(skillEffect->getParent(), nullptr);
}

TEST_F(BattleFieldLists, AUnitEnteredTwiceIsListedOnce) {
    ArenaUnit* unit = standingEnemy(1000);
    // The unit is listed since its placement, so these are the second and third entries and the
    // count must still be 1.
    field()->enlistUnit(unit);
    field()->enlistUnit(unit);
    EXPECT_EQ(std::count(field()->enemyUnits.begin(), field()->enemyUnits.end(), unit), 1);
    EXPECT_TRUE(field()->allyUnits.empty());
}

TEST_F(BattleFieldLists, StunnedAndInactiveUnitsAreSkipped) {
    ArenaUnit* stunned = standingEnemy(1000);
    ArenaUnit* inactive = standingEnemy(1100);
    // The ally is the control: its three updates in three frames show that the walk took place
    // while the other two stayed at 0.
    ArenaUnit* ally = place(makeUnit(FIGHTER, false), 400);
    stunned->isStunned = true;
    inactive->active = false;
    runFrames(3);
    EXPECT_EQ(stunned->updates, 0);
    EXPECT_EQ(inactive->updates, 0);
    EXPECT_EQ(ally->updates, 3);
}

TEST_F(BattleFieldLists, AddingPlacesByHeightAndStartsTheRun) {
    ArenaUnit* low = makeUnit(FIGHTER, true);
    // The last argument is an offset from the ground line at 145, hence 145 - 10 = 135. The lower
    // unit gets the larger z-order, 9917 against 7678 for the one at +20.
    field()->addUnit2BattleField(low, 900, -10);
    EXPECT_EQ(low->getLocalZOrder(), 9917);
    EXPECT_FLOAT_EQ(low->getPositionY(), 135.f);
    EXPECT_EQ(low->state, UnitInterface::UnitStateRun);
    EXPECT_EQ(low->getArmatureAnimationName(), "run");

    ArenaUnit* high = makeUnit(FIGHTER, false);
    field()->addUnit2BattleField(high, 500, 20);
    EXPECT_EQ(high->getLocalZOrder(), 7678);
    EXPECT_EQ(field()->allyUnits.back(), high);

    ArenaUnit* figure = makeUnit(FIGHTER, true);
    field()->addUint2BattleFieldWithPosition(figure, engine::Vec2(700, 300));
    EXPECT_EQ(figure->getParent(), field());
    EXPECT_EQ(figure->getLocalZOrder(), 99990);
    EXPECT_EQ(figure->state, UnitInterface::UnitStateIdle) << "joins no list, changes no state";
    EXPECT_EQ(std::count(field()->enemyUnits.begin(), field()->enemyUnits.end(), figure), 0);
}

using BattleFieldListsDeathTest = BattleFieldLists;

// Outside the rules a list must not change silently: a debug build stops at the change.
TEST_F(BattleFieldListsDeathTest, AListChangedOutsideTheRulesDuringItsWalkStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "the checks are a debug build's";
#else
    // The message is matched as a pattern against what the dying process writes to its error
    // output, so a stop for another reason fails the case.
    struct Case {
        const char* name;
        std::function<void(BattleField&, ArenaUnit&)> duringTheWalk;
        const char* message;
    };
    const Case cases[] = {
        {"a unit pushed into the walked list",
         [](BattleField& field, ArenaUnit& unit) { field.enemyUnits.push_back(&unit); },
         "grew or shrank while it was walked"},
        {"a sweep inside the walk",
         [](BattleField& field, ArenaUnit&) { field.removeDeadUnits(field.allyUnits); },
         "the sweep runs only between walks"},
        {"a walk inside the walk",
         [](BattleField& field, ArenaUnit&) { field.updateUnits(0, field.allyUnits); },
         "walked inside another walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaUnit* walker = standingEnemy(1000);
        ArenaUnit* stray = makeUnit(FIGHTER, true);
        walker->onEachUpdate = [&](ArenaUnit&) { c.duringTheWalk(*field(), *stray); };
        // The death check runs the frame in a child process, so this process still has its walker
        // in the list and the hook set afterwards.
        EXPECT_DEATH(runFrames(1), c.message);
        // The hook has to go before the next frame, which runs in this process and would otherwise
        // hit the same check. That frame sweeps the walker away, so the next case begins with one
        // walker again.
        walker->onEachUpdate = nullptr;
        walker->removeNow = true;
        runFrames(1);
    }
#endif
}

} // namespace
