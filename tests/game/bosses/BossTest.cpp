/*
 * Plays a test boss in the shared arena and checks how it walks, picks its next move, warns of its
 * skill, is beaten and shows its health. Units are placed with bossAt and allyAt, then the battle
 * runs by frames until a state or a time is reached, and the tests read the fields left behind.
 * Some tests skip the frames and call one handler directly, so that a single decision shows. The
 * current goal, set through setGoal, decides what a lethal hit does. Tables that place a boss per
 * row take it off the field before the next row.
 */
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/bosses/BossFixture.h"
#include "host/SceneDump.h"

#include <gtest/gtest.h>

namespace {

using namespace bosstest;

class Bosses : public BossArena {};

// The order has three entries: attacks at positions 0 and 1, the skill at 2. cyclePosition names
// the entry to try next, so it reads 1 once the first attack starts and 3 once the skill starts.
// Position 3 is past the end and wraps to 0, which is why the last check finds 1 again.
TEST_F(Bosses, ABossWalksInAttacksTwiceThenCastsItsSkillAtSkillReach) {
    ArenaUnit* ally = allyAt(500);
    TestBoss* boss = bossAt(1200);
    // Melee reach 100 from the ally's front edge 520: the boss stops at x 670.
    runUntil([&] { return boss->state == UnitInterface::UnitStateAttack; }, 600);
    // 520 + 100 + the boss's half width 50 gives 670. The 2 px of tolerance are there because the
    // boss stops on a whole frame, not exactly at its reach.
    EXPECT_NEAR(boss->getPositionX(), 670.f, 2.f);
    EXPECT_EQ(boss->cyclePosition, 1);
    // This wait ends on the frame the skill state begins, before the skill's own hit, so the
    // health check below sees the two normal hits alone.
    runUntil([&] { return boss->state == Boss::BossStateSkill1; }, 600);
    EXPECT_EQ(boss->normalAttackCount, 2);
    EXPECT_EQ(ally->hp, 10000 - 2 * TestBoss::ATTACK) << "two normal hits";
    EXPECT_EQ(boss->getArmatureAnimationName(), "skill1");
    EXPECT_EQ(boss->attackRange, TestBoss::SKILL_REACH);
    runUntil([&] { return boss->state == UnitInterface::UnitStateIdle; }, 200);
    EXPECT_EQ(boss->skillCasts, 1);
    EXPECT_EQ(ally->hp, 10000 - 2 * TestBoss::ATTACK - TestBoss::SKILL_DAMAGE);
    EXPECT_EQ(boss->cyclePosition, 3);
    runUntil([&] { return boss->state == UnitInterface::UnitStateAttack; }, 200);
    EXPECT_EQ(boss->cyclePosition, 1) << "the order starts over";
}

// Calls handleAttackState without running a frame, so a row shows one decision. The position moves
// on only when an attack or the skill starts; a row that idles or runs keeps it, and the same
// entry is tried again later.
TEST_F(Bosses, TheAttackOrderRunsIdlesOrStartsByTheEntryItsTargetAndTheCoolDown) {
    allyAt(500);
    TestBoss* boss = bossAt(1200);
    boss->speed = 0;
    struct Case {
        const char* name;
        int32_t position;
        float x; // the ally's front edge is 520: 600 is in melee reach, 900 only in skill reach
        bool ready;
        int state;
        int32_t positionAfter;
    };
    // With the boss's half width of 50, x 600 leaves a gap of 550 - 520 = 30, x 900 one of 330 and
    // x 1200 one of 630. Only the first is within the melee reach of 100. The fifth row idles and
    // does not run, because a target is already in skill reach.
    const Case cases[] = {
        {"skill without a target runs", 2, 1200, true, UnitInterface::UnitStateRun, 2},
        {"skill with a target, not ready, idles", 2, 900, false, UnitInterface::UnitStateIdle, 2},
        {"skill with a target and ready starts", 2, 900, true, Boss::BossStateSkill1, 3},
        {"attack with a target in melee reach starts", 0, 600, true, UnitInterface::UnitStateAttack, 1},
        {"attack with a target only in skill reach waits", 1, 900, true, UnitInterface::UnitStateIdle, 1},
        {"a position past the end starts over", 3, 600, true, UnitInterface::UnitStateAttack, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left the boss in an attack or in its skill, so each row starts
        // from idle again.
        boss->setState(UnitInterface::UnitStateIdle, "", true);
        boss->setPositionX(c.x);
        boss->cyclePosition = c.position;
        boss->attackReady = c.ready;
        boss->handleAttackState();
        EXPECT_EQ(boss->state, c.state);
        EXPECT_EQ(boss->cyclePosition, c.positionAfter);
        if (c.state == Boss::BossStateSkill1) {
            EXPECT_FALSE(boss->attackReady);
            EXPECT_EQ(boss->getArmatureAnimationName(), "skill1");
        }
    }
}

// One step back, with 1 as the floor: from 3 the boss returns to 2 and has its skill ahead again,
// from 2 it returns to 1. The floor also lifts 0 to 1, so the first attack is skipped in that
// case.
TEST_F(Bosses, AfterTheFuryKillsHitTheOrderStepsBackToNoLessThanOne) {
    TestBoss* boss = bossAt(1200);
    const std::pair<int32_t, int32_t> steps[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}};
    for (const auto& [before, after] : steps) {
        boss->cyclePosition = before;
        boss->afterFuryAttack();
        EXPECT_EQ(boss->cyclePosition, after) << before;
    }
}

TEST_F(Bosses, AnIdleBossFreezesDuringTheHerosFuryKillOutsideHookMode) {
    allyAt(500);
    // At 600 the front edge is 30 px from the ally, well within melee reach. The boss would attack
    // at once, so five idle frames can only come from the fury kill, and one frame after it is
    // enough to start.
    TestBoss* boss = bossAt(600);
    boss->setState(UnitInterface::UnitStateIdle, "", true);
    hero()->inFuryKill = true;
    runFrames(5);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateIdle);
    hero()->inFuryKill = false;
    runFrames(1);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateAttack);
}

TEST_F(Bosses, TheFactoryGivesNullForATypeOutsideTheTable) {
    // -1 lies just before the table and BOSS_TYPE_COUNT just past its end, so both borders are
    // covered. Callers have to expect null from the factory.
    for (int type : {-1, Boss::BOSS_TYPE_COUNT, 15}) {
        EXPECT_EQ(Boss::createBoss(static_cast<Boss::BossType>(type), false), nullptr) << type;
    }
}

TEST_F(Bosses, AnUntargetableBossIsNoTargetForTheOtherSide) {
    ArenaUnit* ally = allyAt(500);
    TestBoss* boss = bossAt(600);
    boss->speed = 0;
    // The search has to succeed first: it shows that range and side are right, so the failure
    // below comes from the targetable flag alone.
    ASSERT_TRUE(ally->findAttackTarget(-1, false));
    EXPECT_EQ(ally->target.get(), boss);
    boss->targetable = false;
    EXPECT_FALSE(ally->findAttackTarget(-1, false));
}

// --- the warning sign

TEST_F(Bosses, TheSignStandsAtTheFrontEdgePointingTheWayTheBossFacesScaledToTheReach) {
    // x is where the sign stands, not the boss. A boss at 1200 with half width 50 has its front
    // edge at 1150 when it faces left and at 1250 when it faces right.
    struct Case {
        const char* name;
        int32_t facing;
        bool converted;
        float skew;
        float x;
    };
    const Case cases[] = {
        {"facing left, mirrored", -1, false, 180.f, 1150.f},
        {"facing right", 1, false, 0.f, 1250.f},
        {"converted: none", 1, true, 0.f, 0.f},
    };
    TestBoss* boss = bossAt(1200);
    boss->attackRange = 450;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boss->facing = c.facing;
        boss->isConverted = c.converted;
        boss->showSkillAlert();
        engine::Sprite* sign = boss->getSkillAlert();
        if (c.converted) {
            EXPECT_EQ(sign, nullptr);
            continue;
        }
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->getParent(), field());
        EXPECT_EQ(sign->getSpriteFrameName(), "boss_warning.png");
        EXPECT_FLOAT_EQ(sign->getRotationSkewY(), c.skew);
        EXPECT_FLOAT_EQ(sign->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(sign->getPositionX(), c.x);
        EXPECT_EQ(sign->getLocalZOrder(), boss->getLocalZOrder() + 1);
        // The first dumped line is the sign itself. The dump mentions skewY=180 only for the
        // mirrored sign, so finding it must agree with facing left.
        const std::string dumped = host::dumpTree(sign).front();
        EXPECT_NE(dumped.find("frame=\"boss_warning.png\" scaleX=0.5"), std::string::npos) << dumped;
        EXPECT_EQ(dumped.find("skewY=180") != std::string::npos, c.facing == -1) << dumped;
        // Without this the converted row could find the sign of the row before and fail, although
        // no new one was made.
        boss->hideSkillAlert();
    }
}

TEST_F(Bosses, TheSignGoesOnTheSkillHitOutsideTheSkillStatesWhenReplacedOrWhenTheBossLeaves) {
    enum Ending { SKILL_HIT, LEAVES_SKILL_STATE, REPLACED, BOSS_LEAVES };
    const std::pair<const char*, Ending> cases[] = {
        {"the skill hit", SKILL_HIT},
        {"the first frame outside the skill states", LEAVES_SKILL_STATE},
        {"a second sign", REPLACED},
        {"the boss leaves the field in its skill", BOSS_LEAVES},
    };
    // Allies stay on the field from row to row, so each row stands 600 px further on. Its own ally
    // is then 330 px from the boss's front edge and the one before it 930 px away, which keeps the
    // nearest target the same in all rows.
    float x = 900;
    for (const auto& [name, ending] : cases) {
        SCOPED_TRACE(name);
        allyAt(x - 400);
        TestBoss* boss = bossAt(x);
        const engine::RefPtr<TestBoss> held(boss); // the test reads it after it left
        boss->speed = 0;
        // Position 2 is the skill, so the boss casts without two attacks first.
        boss->cyclePosition = 2;
        runUntil([&] { return boss->getSkillAlert() != nullptr; }, 60); // "showAlert" at 0.12 s
        ASSERT_EQ(boss->state, Boss::BossStateSkill1);
        // A weak reference does not keep the sign alive, so the check after the switch accepts
        // both a destroyed sign and one merely taken off the field.
        const engine::WeakRef<engine::Sprite> first(boss->getSkillAlert());
        switch (ending) {
        case SKILL_HIT:
            runUntil([&] { return boss->skillCasts == 1; }, 60);
            break;
        case LEAVES_SKILL_STATE:
            boss->setState(UnitInterface::UnitStateIdle, "", true);
            runFrames(1);
            break;
        case REPLACED:
            boss->showSkillAlert();
            EXPECT_NE(boss->getSkillAlert(), first.get());
            break;
        case BOSS_LEAVES:
            boss->removeNow = true;
            runFrames(1);
            break;
        }
        EXPECT_TRUE(first.expired() || !first->getParent());
        // A replaced sign leaves a new one in place, so there only the first sign's absence can be
        // asked for; the other endings must leave the boss with none.
        if (ending != REPLACED) {
            EXPECT_EQ(boss->getSkillAlert(), nullptr);
        }
        boss->removeNow = true;
        runFrames(1);
        x += 600;
    }
}

// --- death by goal

TEST_F(Bosses, ABeatenBossDiesChangesSidesOrFightsOnWithOneHpByTheCurrentGoal) {
    // The outcomes differ in what is left: fighting on keeps 1 hp and a running boss, dying leaves
    // 0 hp and the dead state, and changing sides restores full health and clears isEnemy.
    enum Outcome { FIGHTS_ON, DIES, CHANGES_SIDES };
    struct Case {
        const char* name;
        Stage::StageGoalType goal;
        int32_t goalKind;
        bool switching;
        bool hook;
        bool converted;
        Boss::BossType type;
        Outcome outcome;
        int32_t progress; // of the current goal, after the lethal hits
    };
    // Dying and progress are separate. The lure goal lets an ordinary boss die but counts nothing,
    // and so does the kill goal for a boss that was already converted. A captured hook boss counts
    // 1 although it lives on. While the goal switches, the same lethal hit leaves 1 hp and no
    // progress.
    const Case cases[] = {
        {"kill enemies", Stage::GoalKillEnemies, 14, false, false, false, Boss::GorvashType, FIGHTS_ON, 0},
        {"kill the boss", Stage::GoalKillBoss, 14, false, false, false, Boss::GorvashType, DIES, 1},
        {"solo boss", Stage::GoalSoloBoss, 4, false, false, false, Boss::GorvashType, DIES, 1},
        {"lure, a boss that is no hook boss", Stage::GoalLureHookBoss, 14, false, false, false,
         Boss::GorvashType, DIES, 0},
        {"kill the boss while the goal switches", Stage::GoalKillBoss, 14, true, false, false,
         Boss::GorvashType, FIGHTS_ON, 0},
        {"a hook boss", Stage::GoalKillBoss, 14, false, true, false, Boss::GorvashType, CHANGES_SIDES, 1},
        {"a converted hook boss", Stage::GoalKillBoss, 14, false, true, true, Boss::GorvashType, DIES, 0},
        {"the druid's bear counts as the druid", Stage::GoalKillBoss, 2, false, false, false,
         Boss::TheldrinBearType, DIES, 1},
    };
    float x = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGoal(c.goal, c.goalKind);
        battleScene()->goalMetPending = c.switching;
        TestBoss* boss = bossAt(x, c.type, c.hook);
        boss->speed = 0;
        boss->isConverted = c.converted;
        boss->beAttacked(nullptr, 5000, true, 0);
        // A captured boss is back at full health, so another 5000 would be its next defeat, now as
        // a converted boss, which has a row of its own.
        if (c.outcome != CHANGES_SIDES) {
            boss->beAttacked(nullptr, 5000, true, 0); // a second lethal hit counts nothing more
        }
        EXPECT_EQ(field()->curGoal.progress, c.progress);
        switch (c.outcome) {
        case FIGHTS_ON:
            EXPECT_EQ(boss->hp, 1);
            EXPECT_EQ(boss->state, UnitInterface::UnitStateRun);
            // Two frames give the field the chance to sweep out beaten units; a boss left at 1 hp
            // must still be in the enemy list.
            runFrames(2);
            EXPECT_TRUE(listed(field()->enemyUnits, boss)) << "not swept";
            EXPECT_EQ(dashBoard()->bossHpLabel->getString(), "1");
            break;
        case DIES:
            EXPECT_EQ(boss->hp, 0);
            EXPECT_EQ(boss->state, UnitInterface::UnitStateDead);
            break;
        case CHANGES_SIDES:
            EXPECT_TRUE(boss->isConverted);
            EXPECT_EQ(boss->hp, boss->maxHp);
            EXPECT_FALSE(boss->isEnemy);
            break;
        }
        battleScene()->goalMetPending = false;
        boss->removeNow = true;
        runFrames(1);
        x += 300;
    }
}

TEST_F(Bosses, OnceABossGoalIsCurrentTheNextHitKillsTheBossThatFoughtOn) {
    // Under the fort goal the hit of 5000 stops at 1 hp. Once the goal changes to the boss,
    // nothing more happens by itself: it takes another hit, and 10 is plenty for the single point
    // left.
    setGoal(Stage::GoalDestroyEnemyFort, 0, 1);
    TestBoss* boss = bossAt(1200);
    boss->speed = 0;
    boss->beAttacked(nullptr, 5000, true, 0);
    ASSERT_EQ(boss->hp, 1);
    setGoal(Stage::GoalKillBoss);
    boss->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(boss->state, UnitInterface::UnitStateDead);
    EXPECT_TRUE(EnemyCreateManager::getInstance()->bossDead);
    EXPECT_EQ(field()->curGoal.progress, 1);
    EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), Boss::BOSS_DIE_TIME_SCALE);
    EXPECT_EQ(dashBoard()->bossHpLabel->getString(), "0");
    boss->beAttacked(nullptr, 10, true, 0);
    EXPECT_EQ(field()->curGoal.progress, 1) << "a dead boss counts once";
    // "dead" lasts 1.5 s at the boss's time scale 0.5 and the battle's 0.5: 6 s of frames.
    runSeconds(5.9f);
    EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), Boss::BOSS_DIE_TIME_SCALE);
    // 5.9 s end just short of the 6 s and 5.9 + 0.2 = 6.1 s just past them, so the two checks
    // enclose the moment when normal speed returns.
    runSeconds(0.2f);
    EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), 1.f);
}

// --- HUD

TEST_F(Bosses, TheHudShowsTheBossHpAndItsIconByTheSpawnersKind) {
    // The icon follows the spawner's kind, which is set before a boss stands on the field. The
    // boss placed later feeds only the numbers and the bar: 1000 - 250 = 750 is 75 percent, and
    // healing 100 gives 850.
    EnemyCreateManager::getInstance()->bossKind = Boss::XalthuunType;
    dashBoard()->setBossIconAndHpVisible(true);
    EXPECT_TRUE(dashBoard()->bossIcon->isVisible());
    EXPECT_TRUE(dashBoard()->bossHpBack->isVisible());
    EXPECT_EQ(dashBoard()->bossIcon->getTextureFile(), "Boss_Xalthuun.png");
    TestBoss* boss = bossAt(1200);
    boss->beAttacked(nullptr, 250, true, 0);
    EXPECT_EQ(dashBoard()->bossHpLabel->getString(), "750");
    EXPECT_EQ(dashBoard()->bossMaxHpLabel->getString(), "1000");
    EXPECT_FLOAT_EQ(dashBoard()->bossHpBar->getPercent(), 75.f);
    boss->healHp({boss}, 100);
    EXPECT_EQ(dashBoard()->bossHpLabel->getString(), "850");
    dashBoard()->setBossIconAndHpVisible(false);
    EXPECT_FALSE(dashBoard()->bossIcon->isVisible());
    EXPECT_FALSE(dashBoard()->bossBarShown);
}

} // namespace
