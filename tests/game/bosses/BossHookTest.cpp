/*
 * Checks how a boss in the hook-boss mode waits, is provoked, follows the controlled unit, meets
 * the lure goal and changes sides when beaten. The fixture places both units, and the tests set
 * the gap between their edges and run the clock, so the boss's own update makes the decisions.
 * Being provoked is a timed state that an attack starts, and following depends on it. In the
 * capture tests the change of lists comes later than the hit, once the walk over the units has
 * ended.
 */
#include "engine/ui/ImageView.h"
#include "game/bosses/BossFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace bosstest;

// A hook boss in the hook-boss mode and the unit the player steers, both standing.
class HookBosses : public BossArena {
protected:
    void SetUp() override {
        BossArena::SetUp();
        controlled = allyAt(500);
        field()->controlledUnit = controlled;
        boss = bossAt(1200, Boss::GorvashType, true);
        boss->hookIdleMode = true;
        // The gap is still 630 px, so the boss goes through its first frame without being
        // provoked.
        runFrames(1);
    }

    // The controlled unit's x for a gap of `gap` px between the boss's and its near edges.
    float controlledXForGap(float gap) const { return boss->getPositionX() - 50.f - gap - 20.f; }

    // Both are borrowed from the field, so they are good as long as it keeps the units.
    ArenaUnit* controlled = nullptr;
    TestBoss* boss = nullptr;
};

TEST_F(HookBosses, AHookBossStandsUntilProvokedThenFollowsWhileRightOfTheControlledUnitAndClose) {
    const float x = boss->getPositionX();
    EXPECT_EQ(boss->state, UnitInterface::UnitStateIdle);
    controlled->setPositionX(controlledXForGap(200));
    runSeconds(2);
    EXPECT_FLOAT_EQ(boss->getPositionX(), x) << "not provoked: it stands however close";

    // Puts the unit at 1200 - 50 - 50 - 20 = 1080, close enough for an attack. The attack is what
    // provokes the boss.
    controlled->setPositionX(controlledXForGap(50));
    runFrames(1);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateAttack);
    EXPECT_TRUE(boss->isProvoked);
    EXPECT_EQ(boss->cyclePosition, 1);
    // Out of reach again before the attack ends, so that the boss comes to rest instead of
    // striking a second time.
    controlled->setPositionX(controlledXForGap(300));
    runUntil([&] { return boss->state == UnitInterface::UnitStateIdle; }, 120);

    struct Case {
        const char* name;
        float gap;
        bool behind; // the controlled unit right of the boss
        int state;
    };
    // These rows need the provocation from the attack above. The limit for following lies from 250
    // px up to below 300 px.
    const Case cases[] = {
        {"a gap of 300 px: it stands", 300, false, UnitInterface::UnitStateIdle},
        {"a gap of 250 px: it follows", 250, false, UnitInterface::UnitStateRun},
        {"the controlled unit behind it: it stands", 0, true, UnitInterface::UnitStateIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controlled->setPositionX(c.behind ? boss->getPositionX() + 400 : controlledXForGap(c.gap));
        runFrames(2);
        EXPECT_EQ(boss->state, c.state);
        // Ends a run begun in this row, so the next one starts from standing.
        boss->setState(UnitInterface::UnitStateIdle, "", true);
    }
}

TEST_F(HookBosses, TheProvocationLastsTheAttackPlusTwelveSecondsAndANewAttackRestartsIt) {
    controlled->setPositionX(controlledXForGap(50));
    runFrames(1);
    ASSERT_TRUE(boss->isProvoked);
    controlled->setPositionX(controlledXForGap(400));
    // The first attack alone would keep the boss provoked for 1 + 12 = 13 s. After these 8 s and
    // the 12.9 s below that time is long over, so what still holds then comes from the second
    // attack.
    runSeconds(8.f);
    controlled->setPositionX(controlledXForGap(50));
    runUntil([&] { return boss->state == UnitInterface::UnitStateAttack; }, 120);
    controlled->setPositionX(controlledXForGap(400));
    // The new attack (1 s) restarts the timer.
    runSeconds(12.9f);
    EXPECT_TRUE(boss->isProvoked);
    runSeconds(0.2f);
    EXPECT_FALSE(boss->isProvoked);
    // 200 px is within the following distance, so standing here means that the provocation has run
    // out.
    controlled->setPositionX(controlledXForGap(200));
    runFrames(2);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateIdle) << "no longer follows";
}

TEST_F(HookBosses, WithoutAControlledUnitAProvokedHookBossStands) {
    field()->controlledUnit.reset();
    // The hero goes too, so that neither reference gives the boss a unit to follow.
    field()->hero.reset();
    boss->isProvoked = true;
    runFrames(2);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateIdle);
}

TEST_F(HookBosses, RunningAtOrLeftOf700ItMeetsTheLureGoalOnceAndFurtherRightItClearsTheFlag) {
    setGoal(Stage::GoalLureHookBoss, Boss::GorvashType, 1);
    boss->setPositionX(720);
    // Puts the unit at 400, so the boss runs left from 720 and passes 700 on its own.
    controlled->setPositionX(controlledXForGap(250));
    boss->isProvoked = true;
    runUntil([&] { return EnemyCreateManager::getInstance()->hookBossArrived; }, 60);
    EXPECT_LE(boss->getPositionX(), 700.f);
    EXPECT_EQ(field()->goalIndex, 1);
    runSeconds(0.5f);
    EXPECT_EQ(field()->goalIndex, 1) << "the met goal counts once";
    boss->setPositionX(800);
    boss->checkHookBossPosition();
    EXPECT_FALSE(EnemyCreateManager::getInstance()->hookBossArrived);
}

// --- the capture

TEST_F(HookBosses, ABeatenHookBossChangesSidesAfterTheWalkThenFightsTheEnemyAndDiesWithoutAReport) {
    setGoal(Stage::GoalLureHookBoss, Boss::GorvashType, 5);
    EnemyCreateManager::getInstance()->bossKind = Boss::GorvashType;
    dashBoard()->setBossIconAndHpVisible(true);
    boss->hp = 10;
    bool struck = false;
    // The blow is struck from inside a unit's update, while the field is walking its lists. Moving
    // the boss between them at that point would change a list in use.
    controlled->onEachUpdate = [&](ArenaUnit& self) {
        if (struck) {
            return;
        }
        struck = true;
        boss->beAttacked(&self, 100, true, 0);
        EXPECT_TRUE(boss->isConverted);
        EXPECT_TRUE(listed(field()->enemyUnits, boss)) << "moved only after the walk";
        EXPECT_FALSE(listed(field()->allyUnits, boss)) << "never in both lists";
    };
    runFrames(1);
    ASSERT_TRUE(struck);
    EXPECT_FALSE(listed(field()->enemyUnits, boss));
    // Counted rather than just looked up, to rule out a double entry.
    EXPECT_EQ(std::count(field()->allyUnits.begin(), field()->allyUnits.end(), boss), 1);
    EXPECT_FALSE(boss->isVisible());
    EXPECT_FALSE(boss->isEnemy);
    EXPECT_EQ(boss->hp, boss->maxHp);
    EXPECT_EQ(boss->facing, 1);
    EXPECT_FLOAT_EQ(boss->skeleton->getRotationSkewY(), 180.f);
    EXPECT_FALSE(dashBoard()->bossIcon->isVisible());
    EXPECT_FALSE(dashBoard()->bossHpBack->isVisible());
    EXPECT_EQ(field()->curGoal.progress, 0) << "the lure goal comes from the position only";

    ArenaUnit* soldier = placeBystander(true, boss->getPositionX() + 100, 1000);
    runUntil([&] { return soldier->hp < 1000; }, 200);
    EXPECT_EQ(soldier->hp, 1000 - TestBoss::ATTACK);

    setGoal(Stage::GoalKillBoss);
    // Dying on the hero's side must not count towards the goal of killing a boss.
    boss->beAttacked(nullptr, 100000, true, 0);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateDead);
    EXPECT_EQ(field()->curGoal.progress, 0);
}

TEST_F(HookBosses, ACaptureDuringAShotsHitMovesTheBossOnceTheShotsAreDone) {
    setGoal(Stage::GoalKillBoss);
    boss->hp = 10;
    {
        // While this object lives, the lists count as being walked and the boss stays where it is;
        // the end of the block lets the move go ahead.
        const BattleField::ListWalk walk(field());
        boss->beAttacked(controlled, 100, true, 0);
        // The second hit lands on a boss already captured. It must neither add it to the list
        // again nor count for the goal twice, hence the two values of 1 below.
        boss->beAttacked(controlled, 100, true, 0);
        EXPECT_TRUE(listed(field()->enemyUnits, boss));
    }
    EXPECT_FALSE(listed(field()->enemyUnits, boss));
    EXPECT_EQ(std::count(field()->allyUnits.begin(), field()->allyUnits.end(), boss), 1);
    EXPECT_EQ(field()->curGoal.progress, 1);
}

} // namespace
