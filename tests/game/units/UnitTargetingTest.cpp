/*
 * Places units, forts and props at chosen x positions on a battlefield and checks which target a
 * search picks, which skill and screen ranges hold, and what a fort hit costs. No frames run
 * inside the tests, so positions change only where a test sets them, and each distance can be
 * worked out by hand. A search measures from the searcher's front edge (x plus or minus its half
 * width), writes its find to `target` and returns whether there was one. Several tests sit exactly
 * on a limit and then move one pixel past it. Searches share the field's lists and fort pointers,
 * so the order of setup and calls within a test matters.
 */
#include "game/units/Fort.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::ArenaUnit;

// The arena is set up anew for each test, so forts, props and units put on the field by one test
// are absent from the next.
class UnitTargeting : public testsupport::BattleArena {
protected:
    // A unit listed on its side at x, standing (no frames are run here).
    ArenaUnit* unitAt(bool enemy, float x, float halfWidth, int32_t reach = 50) {
        // Half width and reach go in through the configure hook, so they are set before the unit
        // is initialised and before it is placed.
        ArenaUnit* unit = place(makeUnit(FIGHTER, enemy, 100,
                                         [=](ArenaUnit& made) {
                                             made.halfWidth = halfWidth;
                                             made.attackRange = reach;
                                         }),
                                x);
        return unit;
    }

    // The content width of 200 puts a fort's sides 100 px from x, which the fort distances below
    // rely on: a fort at 3700 has its near side at 3600. The fort is only returned, not put on the
    // field; the caller has to store it where the search looks.
    static Fort* fortAt(float x, int32_t hitPoints) {
        Fort* fort = Fort::create(Fort::EnemyFortType);
        // Both values are set because a hit can be a share of `maxHp`, while the search looks at
        // `hp`.
        fort->maxHp = fort->hp = hitPoints;
        fort->setContentSize(engine::Size(200, 300));
        fort->setPosition(x, 145);
        return fort;
    }

    // A prop entered into a prop list; the list holds it like the unit lists.
    static void addProp(std::vector<AttackTarget*>& props, float x) {
        Fort* prop = fortAt(x, 100);
        // The list stores plain pointers, which hold no count of their own, so the count it is
        // meant to own is taken here.
        prop->retain();
        props.push_back(prop);
    }
};

// The farther unit is created first, so the list starts out of order and the nearest can only come
// first if the search sorts it.
TEST_F(UnitTargeting, TheNearestOpponentInReachByFrontEdges) {
    ArenaUnit* far = unitAt(true, 900, 40);
    ArenaUnit* near = unitAt(true, 800, 40);
    ArenaUnit* searcher = unitAt(false, 700, 80, 100);
    searcher->isHero = true;

    // Fronts 760 and 860 against 780: d = -20 is within -(40 + 80) .. 100.
    EXPECT_TRUE(searcher->findAttackTarget(-1, false));
    EXPECT_EQ(searcher->target.get(), near);
    EXPECT_EQ(field()->enemyUnits, (std::vector<UnitInterface*>{near, far})) << "sorted in place";

    // Hiding the nearer unit leaves the other as the only candidate: its front is 900 - 40 = 860,
    // which is 80 from the searcher's front at 780. That is within the reach of 100 but not within
    // the explicit range of 79.
    near->setVisible(false);
    EXPECT_TRUE(searcher->findAttackTarget(-1, false));
    EXPECT_EQ(searcher->target.get(), far) << "the invisible one is skipped; d = 80";
    EXPECT_FALSE(searcher->findAttackTarget(79, false)) << "a range given replaces the reach";
}

// A unit too far behind must not end the search, because a later one in the sorted list may still
// be in reach. The unit at 1200 has its front at 1190, 480 ahead, so it never qualifies.
TEST_F(UnitTargeting, OneLeftBehindIsPassedOverForTheNextInReach) {
    unitAt(true, 500, 10);
    ArenaUnit* ahead = unitAt(true, 760, 10);
    unitAt(true, 1200, 10);
    ArenaUnit* searcher = unitAt(false, 700, 10, 60);

    // Against the front at 710: the one at 500 lies 220 behind (below -(10 + 10)), the next 40 ahead.
    EXPECT_TRUE(searcher->findAttackTarget(-1, false));
    EXPECT_EQ(searcher->target.get(), ahead);
    // The front moves to 780, and 780 - 710 = 70.
    ahead->setPositionX(790);
    EXPECT_FALSE(searcher->findAttackTarget(-1, false)) << "d = 70 is beyond the reach of 60, the last further";
}

// The second argument of the search decides whether a messenger is passed over. The messenger at
// 800 stands nearer than the grunt, whose distance is 850 - 780 = 70, so the grunt can win only
// when the messenger is skipped.
TEST_F(UnitTargeting, TheHeroMaySkipTheMessenger) {
    auto* messenger = new Soldier(Soldier::Messenger);
    // The skeleton and the side are set before initialisation, as ArenaUnit::create does for arena
    // units; this soldier is built by hand because the test needs a real messenger.
    messenger->skeletonRes = FIGHTER;
    messenger->isEnemy = true;
    place(engine::initAndAutorelease(messenger), 800);
    ArenaUnit* grunt = unitAt(true, 850, 0);
    ArenaUnit* searcher = unitAt(false, 780, 0, 100);
    searcher->isHero = true;

    EXPECT_TRUE(searcher->findAttackTarget(-1, true));
    EXPECT_EQ(searcher->target.get(), grunt);
    // The grunt is still the current target here. The new search replaces it, so an earlier find
    // is not kept just because it remains in reach.
    EXPECT_TRUE(searcher->findAttackTarget(-1, false));
    EXPECT_EQ(searcher->target.get(), messenger);
}

// For an enemy the order is mirrored: the player list is sorted with the largest x first. The
// searcher's front is 680 and the player fronts are 620 and 520, so the distances are 60 and 160,
// and only the first is within 100.
TEST_F(UnitTargeting, AnEnemyTakesTheRightmostPlayerUnitFirst) {
    unitAt(false, 500, 20);
    ArenaUnit* front = unitAt(false, 600, 20);
    ArenaUnit* searcher = unitAt(true, 700, 20, 100);
    EXPECT_TRUE(searcher->findAttackTarget(-1, false));
    EXPECT_EQ(searcher->target.get(), front);
    EXPECT_EQ(field()->allyUnits.front(), front);
}

// A standing weapon prop takes precedence on both sides: enemies find nothing, and player units
// look at the weapon but not at the fort behind it.
TEST_F(UnitTargeting, WeaponPropsStandBetweenTheEnemiesAndEverythingElse) {
    field()->heroFort = fortAt(300, 1000);
    ArenaUnit* enemy = unitAt(true, 500, 20, 100); // the hero fort is in its reach
    ASSERT_TRUE(enemy->findAttackTarget(-1, false));
    ASSERT_EQ(enemy->target.get(), field()->heroFort.get());

    addProp(field()->weaponProps, 2000);
    // Cleared first, so that the null check below shows the search assigned nothing and does not
    // depend on how it treats an old target.
    enemy->target.reset();
    EXPECT_FALSE(enemy->findAttackTarget(-1, false)) << "while a weapon stands the enemy side finds nothing";
    EXPECT_EQ(enemy->target.get(), nullptr);

    // The front is at 1920 and the weapon is measured to its own x, not to its side: 2000 - 1920 =
    // 80, within 100.
    ArenaUnit* player = unitAt(false, 1900, 20, 100);
    EXPECT_TRUE(player->findAttackTarget(-1, false));
    EXPECT_EQ(player->target.get(), field()->weaponProps.front());
    player->setPositionX(1800); // the weapon 180 px ahead of its front
    player->target.reset();
    // The fort's near side is 1950 - 100 = 1850, only 30 px from the front at 1820. It would be in
    // reach by distance, so the failed search shows that the weapon blocks it.
    field()->enemyFort = fortAt(1950, 1000);
    EXPECT_FALSE(player->findAttackTarget(-1, false)) << "no weapon in reach: the fort is not looked at";
}

// While a prison car is set, a player unit cannot target the enemy fort, and the car is itself a
// target for enemies.
TEST_F(UnitTargeting, ThePrisonCarHidesTheFort) {
    field()->enemyFort = fortAt(1000, 1000);
    field()->heroFort = fortAt(300, 1000);
    Fort* car = fortAt(600, 100);
    // Holds a count on the car for the whole test, independent of the field's pointer to it.
    engine::RefPtr<Fort> keepCar(car);
    field()->prisonCar = car;

    // The front at 870 is 30 px from the fort's near side at 900, well inside the reach of 100.
    ArenaUnit* player = unitAt(false, 850, 20, 100);
    EXPECT_FALSE(player->findAttackTarget(-1, false)) << "the enemy fort is in reach, yet hidden";

    // d = (x - 20) - 600 within (-20, 100 - 15].
    ArenaUnit* enemy = unitAt(true, 705, 20, 100);
    EXPECT_TRUE(enemy->findAttackTarget(-1, false));
    EXPECT_EQ(enemy->target.get(), car);
    enemy->setPositionX(706);
    EXPECT_FALSE(enemy->findAttackTarget(-1, false));
}

TEST_F(UnitTargeting, AFortIsReachedFromAnywhereInFrontAndNeverAtZeroHitPoints) {
    field()->enemyFort = fortAt(3700, 1000); // near side 3600
    ArenaUnit* player = unitAt(false, 3530, 20, 50);
    EXPECT_TRUE(player->findAttackTarget(-1, false)) << "d = 3600 - 3550 = 50";
    EXPECT_EQ(player->target.get(), field()->enemyFort.get());
    player->setPositionX(3800);
    EXPECT_TRUE(player->findAttackTarget(-1, false)) << "standing past the fort still reaches it";
    // The front is now 3549, so the distance is 51 against a reach of 50. The failed search also
    // drops the fort chosen before.
    player->setPositionX(3529);
    EXPECT_FALSE(player->findAttackTarget(-1, false));
    EXPECT_EQ(player->target.get(), nullptr);

    player->setPositionX(3530);
    // Takes the fort as target again, so the next search has something to clear once the hit
    // points are 0.
    player->findAttackTarget(-1, false);
    field()->enemyFort->hp = 0;
    EXPECT_FALSE(player->findAttackTarget(-1, false));
    EXPECT_EQ(player->target.get(), nullptr) << "a fallen fort clears the target";

    field()->heroFort = fortAt(300, 1000); // an enemy reaches it 150 px beyond its half width: 550
    // The front edge is 620 - 20 = 600, which is 50 from the mark at 550 (300 + 100 + 150). One
    // pixel further right makes it 51.
    ArenaUnit* enemy = unitAt(true, 620, 20, 50);
    EXPECT_TRUE(enemy->findAttackTarget(-1, false));
    enemy->setPositionX(621);
    EXPECT_FALSE(enemy->findAttackTarget(-1, false));
}

// The one-sided test uses the other unit's x - 30 edge whichever way the caster faces, so its far
// limits are not symmetrical: 1130 - 30 = 1100 on the right, but 930 - 30 = 900 on the left. The
// two-sided test takes the edge nearer the caster, so on the left it reaches down to 870, where
// 870 + 30 = 900.
TEST_F(UnitTargeting, SkillRangesAtTheirBoundaries) {
    ArenaUnit* caster = unitAt(false, 1000, 20);
    ArenaUnit* other = unitAt(true, 1000, 30); // its own edge by facing -1: x - 30
    struct Case {
        const char* name;
        int casterFacing;
        float otherX;
        bool oneSided;
        bool twoSided;
    };
    // Range 100 from x = 1000. One-sided: d from -(30 + 20) to 100 ahead in the caster's facing.
    // Two-sided: the near edge within 100 either side.
    const Case cases[] = {
        {"exactly overlapping the caster", 1, 980, true, true},
        {"one pixel further behind", 1, 979, false, true},
        {"at the far end", 1, 1130, true, true},
        {"one pixel beyond", 1, 1131, false, false},
        {"facing left, at the far end", -1, 930, true, true},
        {"facing left, one pixel beyond", -1, 929, false, true},
        {"facing left, exactly overlapping the caster", -1, 1080, true, true},
        {"facing left, one pixel further behind", -1, 1081, false, true},
        {"two-sided only: at the left end", 1, 870, false, true},
        {"two-sided only: one pixel beyond the left end", 1, 869, false, false},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the same two checks run for all rows.
        SCOPED_TRACE(c.name);
        caster->facing = c.casterFacing;
        other->setPositionX(c.otherX);
        EXPECT_EQ(caster->isInSkillRange(other, 1000, 100), c.oneSided);
        EXPECT_EQ(caster->isInSkillRange2(other, 1000, 100), c.twoSided);
    }
}

// A unit's screen position is its x plus the field's x. With the field at -400 the unit at 1500
// appears at 1100, inside the width of 1136; with the field at -1600 it appears at -100.
TEST_F(UnitTargeting, OnScreenTestsGoThroughTheScrolledField) {
    ArenaUnit* unit = unitAt(true, 1500, 20);
    ArenaUnit* other = unitAt(false, 1300, 20);
    EXPECT_FALSE(unit->isUnitInScreen(100)) << "1500 is beyond 1136 + 100";
    field()->setPositionX(-400); // the camera followed the hero to the right
    EXPECT_TRUE(unit->isUnitInScreen(0));
    EXPECT_TRUE(unit->isUnitInScreenCanBeAttacked(other, 0));
    EXPECT_FALSE(other->isUnitInScreenCanBeAttacked(unit, 0)) << "it must be right of the other";
    field()->setPositionX(-1600);
    EXPECT_FALSE(unit->isUnitInScreen(0)) << "left of the screen";
}

// An amount of -99 means a share of the fort's `maxHp`: 6% of 5000 is 300, which leaves 4700. The
// range includes its limit, so 59 misses and 60 hits at a distance of 60.
TEST_F(UnitTargeting, AFortHitOfMinus99TakesSixPercentOfItsFullHitPoints) {
    field()->enemyFort = fortAt(3700, 5000);
    field()->curGoal.goalType = StageConfigBaseInfor::GoalDestroyEnemyFort; // else it takes 1 a hit
    ArenaUnit* caster = unitAt(false, 3500, 20);
    // The reference point is the front edge moved once more: 3600 - (3500 + 40) = 60.
    caster->attackFort(59, -99);
    EXPECT_EQ(field()->enemyFort->hp, 5000);
    caster->attackFort(60, -99);
    EXPECT_EQ(field()->enemyFort->hp, 4700);
    // An ordinary positive amount is taken as it is; 4700 - 5000 would be negative, so the result
    // stops at 0.
    caster->attackFort(60, 5000);
    EXPECT_EQ(field()->enemyFort->hp, 0) << "a fort never falls below 0";
}

} // namespace
