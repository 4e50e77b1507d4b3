/*
 * Drives the goal logic of a running battle from both ends: reports handed to checkStageGoal on
 * the field, and the scene's switchToNextGoal. updateCurStageGoal turns goalIndex and the player's
 * chosen stage into curGoal, so a test that changes the index calls it before reporting. A met
 * goal raises goalIndex at once, but curGoal changes later, after banner times that the tests step
 * through with runSeconds. The scene's flags goalSwitchAllowed, goalBannerBusy, goalMetPending and
 * battleOver decide whether a report switches, waits or is dropped.
 */
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

namespace {

using Stage = StageConfigBaseInfor;

// Puts the arena on chapter 1 stage 3, which has two goals: kill soldiers at index 0, then the
// fort at index 1. A goalIndex of 2 therefore means that the stage's goals are done.
class StageGoals : public testsupport::BattleArena {
protected:
    void SetUp() override {
        // The base runs first, so the chapter and stage written below are the ones left in the
        // Player singleton when the test body starts.
        BattleArena::SetUp();
        Player::getInstance()->m_nCurChapter = 1;
        Player::getInstance()->m_nCurStage = 3;
    }

    // Replaces curGoal as a whole without touching goalIndex or the stage's record. Because a new
    // value is assigned, progress made by an earlier case in a loop does not carry over.
    void setGoal(Stage::StageGoalType type, int32_t targetKind, int32_t count) {
        field()->curGoal = {type, targetKind, count, nullptr, 0};
    }
};

TEST_F(StageGoals, AReportCountsWhenItsTypeIsTheGoalsAndItsKindMatches) {
    // The goal and targetKind are what the field stands on; reported and kind are what comes in.
    struct MatchCase {
        const char* name;
        Stage::StageGoalType goal;
        int32_t targetKind;
        Stage::StageGoalType reported;
        int kind;
        bool counts;
    };
    // Kill goals compare the kind, and the any-soldier wildcard takes 13 but refuses 10 and the
    // elite and boss constants. Boss goals want their own kind unless they name the boss wildcard.
    // The fort, defend, hook and ally rows differ in kind and still count: the hook goal for 6
    // takes a report of 2. The last row has equal kinds but another type, and does not count.
    const MatchCase cases[] = {
        {"kill goal, its kind", Stage::GoalKillEnemies, 3, Stage::GoalKillEnemies, 3, true},
        {"kill goal, another kind", Stage::GoalKillEnemies, 3, Stage::GoalKillEnemies, 4, false},
        {"any soldier, kind 13", Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, Stage::GoalKillEnemies, 13,
         true},
        {"any soldier, no summoned skeleton", Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND,
         Stage::GoalKillEnemies, 10, false},
        {"any soldier, no elite report", Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND,
         Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, false},
        {"any soldier, no boss kind", Stage::GoalKillEnemies, Stage::ANY_SOLDIER_KIND, Stage::GoalKillEnemies,
         Stage::ANY_BOSS_KIND, false},
        {"elite goal, elite report", Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND,
         Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, true},
        {"messenger goal, its kind", Stage::GoalChaseMessenger, 13, Stage::GoalChaseMessenger, 13, true},
        {"messenger goal, any soldier but 10", Stage::GoalChaseMessenger, Stage::ANY_SOLDIER_KIND,
         Stage::GoalChaseMessenger, 10, false},
        {"boss goal, any boss", Stage::GoalKillBoss, Stage::ANY_BOSS_KIND, Stage::GoalKillBoss, 5, true},
        {"boss goal, its boss", Stage::GoalSoloBoss, 4, Stage::GoalSoloBoss, 4, true},
        {"boss goal, another boss", Stage::GoalSoloBoss, 4, Stage::GoalSoloBoss, 5, false},
        {"fort goal, any kind", Stage::GoalDestroyEnemyFort, 0, Stage::GoalDestroyEnemyFort, 7, true},
        {"defend goal", Stage::GoalDefendTime, 0, Stage::GoalDefendTime, 3, true},
        {"hook goal, any kind", Stage::GoalLureHookBoss, 6, Stage::GoalLureHookBoss, 2, true},
        {"ally goal", Stage::GoalProtectAlly, 1, Stage::GoalProtectAlly, 0, true},
        {"escort goal", Stage::GoalEscortPrisonCar, 0, Stage::GoalEscortPrisonCar, 0, true},
        {"a report of another type", Stage::GoalKillEnemies, 3, Stage::GoalDestroyEnemyFort, 3, false},
    };
    for (const MatchCase& match : cases) {
        SCOPED_TRACE(match.name);
        // A count of 5 against one report keeps progress short of the target, so no case can start
        // a switch and disturb the next one.
        setGoal(match.goal, match.targetKind, 5);
        field()->checkStageGoal(match.reported, match.kind, 1);
        EXPECT_EQ(field()->curGoal.progress, match.counts ? 1 : 0);
        EXPECT_FALSE(battleScene()->isGoalSwitching());
    }
}

TEST_F(StageGoals, AKillGoalsCountIsTheMatchingSoldiersOfTheWavesBeforeTheFirstMarker) {
    // 1-1 as compiled: its grunts before the endless wave.
    Player::getInstance()->m_nCurStage = 1;
    // updateCurStageGoal reads the index and the player's stage when called, so both are set
    // before it.
    field()->goalIndex = 0;
    field()->updateCurStageGoal();
    EXPECT_EQ(field()->curGoal.targetCount, 14);

    // A reference into the shared configuration, not a copy: updateCurStageGoal has to see the
    // edits made through it.
    Stage& chapter = *StageConfig::getInstance()->chapterRecord(1);
    const auto wave = [](float trigger, std::vector<Stage::StageWaveDetail> entries) {
        return Stage::StageWave{std::move(entries), trigger, Stage::FormRow, 1500};
    };
    // Index 0 is stage 1. The third wave carries the dialogue trigger, so the first two are
    // counted: kind 3 gives 5 + 8 = 13, any soldier 5 + 4 + 8 = 17, and the elite count is the 4
    // flagged true. The 7 in the marker's own wave and the 6 after it stay out.
    chapter.vStageWaves[0] = {wave(1, {{3, 5, false}, {2, 4, true}}), wave(5, {{3, 8, false}}),
                              wave(Stage::DIALOGUE_TRIGGER, {{3, 7, false}}), wave(9, {{3, 6, true}})};
    const struct {
        int32_t targetKind;
        int32_t count;
    } cases[] = {{3, 13}, {Stage::ANY_SOLDIER_KIND, 17}, {Stage::ELITE_SOLDIER_KIND, 4}, {2, 4}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetKind);
        // The record's own count of 99 matches no expected result, so a target taken from it
        // instead of the waves would show. Kind 5 appears in no wave and gives 0.
        chapter.vStageGoals[0] = {{Stage::GoalKillEnemies, c.targetKind, 99, nullptr, 0}};
        field()->updateCurStageGoal();
        EXPECT_EQ(field()->curGoal.targetCount, c.count);
    }
}

TEST_F(StageGoals, AMetGoalSwitchesOnceAndTheNextGoalComesAfterTheBannersTimes) {
    field()->goalIndex = 0;
    field()->updateCurStageGoal();
    // Chapter 1 stage 3: kill any five soldiers, counted from the stage's waves, then the fort.
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalKillEnemies);
    const int32_t count = field()->curGoal.targetCount;
    ASSERT_GT(count, 0);
    // The check stands before the report, so it covers the state after 0 to count - 1 kills; the
    // last report alone may start the switch.
    for (int32_t kill = 0; kill < count; ++kill) {
        EXPECT_FALSE(battleScene()->isGoalSwitching()) << kill;
        field()->checkStageGoal(Stage::GoalKillEnemies, 0, 1);
    }
    EXPECT_EQ(field()->goalIndex, 1);
    EXPECT_TRUE(battleScene()->goalBannerBusy);
    field()->checkStageGoal(Stage::GoalKillEnemies, 0, 1);
    EXPECT_EQ(field()->goalIndex, 1) << "a report while it switches raises nothing more";
    EXPECT_TRUE(battleScene()->goalMetPending) << "the met goal is met again";

    // The times add up from the switch: at 1.7 s the old goal still stands, at 1.9 s the fort has
    // replaced it, and at 4.0 s the banner has settled, which is due at 1.8 + 2.0 = 3.8 s.
    runSeconds(1.7f);
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalKillEnemies);
    runSeconds(0.2f);
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort) << "the next goal at 1.8 s";
    // The extra kill report above had set this flag. If it outlived the change of goal, the fort
    // would count as met without a hit.
    EXPECT_FALSE(battleScene()->goalMetPending) << "the old goal's met flag is not the new goal's";
    EXPECT_TRUE(battleScene()->isGoalSwitching()) << "until it has settled, 2.0 s later";
    runSeconds(2.1f);
    EXPECT_FALSE(battleScene()->isGoalSwitching());
    EXPECT_FALSE(battleScene()->battleOver);
}

TEST_F(StageGoals, AGoalMetWhileSwitchingIsNotAllowedWaitsAsPending) {
    // With a target of 0 a single report meets the goal, which leaves goalSwitchAllowed as the
    // thing that holds it back.
    setGoal(Stage::GoalDestroyEnemyFort, 0, 0);
    battleScene()->goalSwitchAllowed = false; // a dialogue marker is pending
    field()->checkStageGoal(Stage::GoalDestroyEnemyFort, 0, 1);
    EXPECT_EQ(field()->goalIndex, 0);
    EXPECT_TRUE(battleScene()->goalMetPending);
    // isGoalSwitching is true here although goalIndex has not moved, so a caller cannot take it as
    // proof that the next goal was chosen.
    EXPECT_TRUE(battleScene()->isGoalSwitching()) << "the forts already take single hit points";
}

TEST_F(StageGoals, ASwitchRaisesTheGoalIndexItselfAndARefusedOneRaisesNothing) {
    // A boss completing its goal calls the switch directly.
    field()->goalIndex = 0;
    field()->updateCurStageGoal();
    battleScene()->goalSwitchAllowed = false; // a dialogue marker is pending
    battleScene()->switchToNextGoal();
    EXPECT_EQ(field()->goalIndex, 0) << "not allowed";
    EXPECT_TRUE(battleScene()->goalMetPending) << "the goal is met: the deferred switch completes it";

    // The same call goes through once the flag is back, and raises the index by itself; the caller
    // must not raise it as well.
    battleScene()->goalSwitchAllowed = true;
    battleScene()->switchToNextGoal();
    EXPECT_EQ(field()->goalIndex, 1);
    battleScene()->switchToNextGoal();
    EXPECT_EQ(field()->goalIndex, 1) << "a second call while the first switches";

    // At 1.9 s the fort is the current goal but its banner runs until 3.8 s. The asserts below pin
    // down that the banner, not goalSwitchAllowed, refuses the next call.
    runSeconds(1.9f);
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort);
    ASSERT_TRUE(battleScene()->goalSwitchAllowed);
    ASSERT_TRUE(battleScene()->goalBannerBusy);
    battleScene()->switchToNextGoal();
    EXPECT_EQ(field()->goalIndex, 1) << "the next goal has not settled: that goal is not skipped";
    EXPECT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort);
    // This reaches 3.9 s, just past the settling, where the remembered call is carried out without
    // anyone calling again.
    runSeconds(2.f);
    EXPECT_EQ(field()->goalIndex, 2) << "the refused call's goal is completed once the banner settled";
}

TEST_F(StageGoals, OnceTheBattleIsOverNoReportCompletesAGoal) {
    // The stage's last goal, as when its banner has gone, and a battle that was lost meanwhile.
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost while the last goal stood" : "won: a report after the last goal");
        field()->goalIndex = 1;
        field()->updateCurStageGoal();
        ASSERT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort);
        // False plays the won case, in which the first report takes the index from 1 to 2 and the
        // battle ends by itself. True plays a loss, in which the index stays at 1 from the start.
        battleScene()->battleOver = lost;
        field()->checkStageGoal(Stage::GoalDestroyEnemyFort, 0, 1);
        EXPECT_EQ(field()->goalIndex, lost ? 1 : 2);
        runSeconds(2.f);
        // Switching is allowed again by now, so that flag cannot be what stops the second report.
        ASSERT_TRUE(battleScene()->goalSwitchAllowed);
        ASSERT_TRUE(battleScene()->battleOver);
        field()->checkStageGoal(Stage::GoalDestroyEnemyFort, 0, 1);
        EXPECT_EQ(field()->goalIndex, lost ? 1 : 2) << "no second completion";
        // Both passes share one scene, so the flags left by the first are cleared before the
        // second sets up its goal.
        battleScene()->battleOver = false;
        battleScene()->goalBannerBusy = false;
        battleScene()->goalMetPending = false;
    }
}

TEST_F(StageGoals, AGoalMetWhileTheNextGoalSettlesSwitchesOnceItHasSettled) {
    // Chapter 1 stage 3: the kill goal, then the fort, the last goal.
    field()->goalIndex = 0;
    field()->updateCurStageGoal();
    battleScene()->switchToNextGoal();
    runSeconds(1.9f);
    ASSERT_EQ(field()->curGoal.goalType, Stage::GoalDestroyEnemyFort);
    ASSERT_TRUE(battleScene()->goalBannerBusy);

    // The same wait as for a direct switch call, now reached through a report. It comes at 1.9 s
    // and takes effect at 3.8 s, when the fort has settled.
    field()->checkStageGoal(Stage::GoalDestroyEnemyFort, 0, 1);
    EXPECT_EQ(field()->goalIndex, 1) << "not while the fort's goal settles";
    EXPECT_TRUE(battleScene()->goalMetPending);
    EXPECT_TRUE(battleScene()->goalSwitchAllowed);
    runSeconds(2.f);
    EXPECT_EQ(field()->goalIndex, 2) << "switched once settled";
    // Index 2 lies past the stage's last goal, so completing the fort ends the battle instead of
    // bringing up another banner.
    EXPECT_TRUE(battleScene()->battleOver);
}

} // namespace
