/*
 * Verifies the stage data of Chapter6Config, and for the dialogue triggers also their behaviour in
 * a running battle. Most tests compare a new chapter's lists with expected tables, where stages
 * count from 1 and vector elements from 0. The final stage ties several tests together: its row
 * gives 15 waves, the wave test builds them as seven halt and boss pairs, and the boss and
 * dialogue lists supply the matching seven bosses and seven triggers. Changing the length of that
 * series means changing all of these together.
 */
#include "game/stage/Chapter6Config.h"

#include "support/StageDataChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using Stage = StageConfigBaseInfor;

// Used in every row of the table below, because this chapter stores no hook times at all.
constexpr int32_t NO_HOOK = StageColumns::NO_ENTRY;

TEST(Chapter6Config, KeepsEveryInvariantItsReadersRelyOn) {
    Chapter6Config chapter;
    expectNoRecordFaults(chapter, 6);
}

TEST(Chapter6Config, StageTableColumnsHoldForEveryStage) {
    // stage, mode, waves, defend s, hook s, hero fort, enemy fort, soldier base, endless s and kinds,
    // pre-dialogue assisting hero
    const StageColumns rows[] = {
        {1, 0, 9, 0, NO_HOOK, 61127, 80055, 2234, 1104, 7, {6, 9, 7}, 1},
        {2, 0, 10, 0, NO_HOOK, 61777, 80055, 2278, 1116, 7, {8, 6, 9}, -1},
        {3, 4, 10, 99, NO_HOOK, 63883, 82734, 2558, 1372, 7, {8, 6, 7}, 1},
        {4, 0, 9, 0, NO_HOOK, 64672, 83334, 2622, 1386, 12, {6, 8, 7}, -1},
        {5, 0, 10, 0, NO_HOOK, 63851, 84522, 3362, 1586, 7, {6, 7}, -1},
        {6, 5, 9, 0, NO_HOOK, 64542, 86142, 3256, 1510, 7, {5, 9, 7}, 1},
        {7, 0, 9, 0, NO_HOOK, 72665, 101676, 3650, 1646, 6, {6, 7, 8}, 1},
        {8, 0, 9, 0, NO_HOOK, 80331, 114030, 4080, 1646, 6, {9, 3, 8}, -1},
        {9, 0, 9, 0, NO_HOOK, 86306, 128433, 4372, 1812, 9, {6, 4, 8, 7}, 1},
        {10, 1, 15, 0, NO_HOOK, 92248, 145857, 5298, 2048, 6, {6, 9}, -1},
    };
    Chapter6Config chapter;
    // Stage 10 stands out with mode 1 and 15 waves, where the duels of the two chapters before
    // have 2. Stage 3 is the only row with defend seconds.
    for (const StageColumns& row : rows) {
        expectStageColumns(chapter, row);
    }
    EXPECT_EQ(10u, chapter.vGameModes.size());
    EXPECT_EQ(10u, chapter.vStageWaves.size());
    // An empty list is valid here, so a reader has to treat a missing element as no hook time and
    // must not index by stage without checking the size.
    EXPECT_TRUE(chapter.vHookBossTime.empty());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

TEST(Chapter6Config, GoalsFollowTheGoalTableWithTheirTrailingBlanks) {
    Chapter6Config chapter;
    const GoalColumns fort = {Stage::GoalDestroyEnemyFort, 0, 0, nullptr};
    expectGoals(chapter, 1, {{Stage::GoalKillEnemies, 15, 40, L"探寻位面元素 "}, fort});
    expectGoals(chapter, 2, {{Stage::GoalKillEnemies, 15, 40, L"深入赤岩山调查 "}, fort});
    // The goal counts 90 seconds although the stage stores 99 defend seconds.
    expectGoals(chapter, 3, {{Stage::GoalDefendTime, 0, 90, L"保卫城堡 "}});
    // The one text of the chapter without a trailing blank.
    expectGoals(chapter, 4, {{Stage::GoalKillEnemies, 16, 10, L"击败精英守卫"}, fort});
    // The boss number 10 goes with PyrelleType, and the 11 of stage 10 with EmberionType, the boss
    // that closes the final series.
    expectGoals(chapter, 5,
                {{Stage::GoalKillEnemies, 15, 40, L"消灭焚渊魔潮 "}, {Stage::GoalKillBoss, 10, 1, nullptr}});
    expectGoals(chapter, 6, {{Stage::GoalChaseMessenger, 13, 1, nullptr}, fort});
    expectGoals(chapter, 7, {{Stage::GoalKillEnemies, 15, 50, L"打探赤岩山深处 "}, fort});
    expectGoals(chapter, 8, {{Stage::GoalKillEnemies, 15, 60, L"向赤岩之心前进 "}, fort});
    expectGoals(chapter, 9, {{Stage::GoalKillEnemies, 15, 70, L"击败赤岩之心守卫 "}, fort});
    expectGoals(chapter, 10, {{Stage::GoalSoloBoss, 11, 1, nullptr}});
}

// Stage 1 sums every kind before its -2 wave: 2 + 4 + 6 + 4 + 5 + 8 + 5 + 4 = 38. Stage 4 counts
// elites of any kind: 2 at 1 s, 2 at 20 s and 1 at 28 s make 5. Turning an elite flag on or off
// there changes the target even though the number of enemies stays the same. Stages 3, 6 and 10
// have no kill goal.
TEST(Chapter6Config, KillGoalTargetsComeFromTheWavesBeforeTheFirstMarker) {
    Chapter6Config chapter;
    // Stored 40, 40, 10 (elites), 40, 50, 60 and 70: none keeps its stored count.
    expectKillTargets(chapter, {
                                   {1, 0, 38},
                                   {2, 0, 43},
                                   {4, 0, 5},
                                   {5, 0, 27},
                                   {7, 0, 41},
                                   {8, 0, 42},
                                   {9, 0, 40},
                               });
}

TEST(Chapter6Config, WavesOfTheOpeningEliteBossAndFinalStagesMatchTheTable) {
    Chapter6Config chapter;
    // Stage 1 alone has no empty opening wave.
    expectWaves(chapter, 1,
                {
                    {1, 0, 1000, {{1, 8, true}, {1, 6, true}}},
                    {5, 0, 1500, {{2, 4, false}, {2, 7, false}}},
                    {12, 0, 1800, {{1, 6, false}, {1, 0, false}, {2, 3, false}, {2, 5, false}}},
                    {18, 2, 2100, {{2, 1, false}, {2, 9, false}}},
                    {24, 0, 2400, {{1, 8, false}, {2, 6, false}, {2, 7, false}}},
                    {31, 0, 2500, {{2, 4, false}, {3, 0, false}, {3, 3, false}}},
                    {38, 0, 3000, {{2, 0, false}, {3, 9, false}}},
                    {45, 0, 3400, {{2, 6, false}, {2, 9, false}}},
                    {-2, 0, 3900, {{1, 8, true}, {1, 4, true}, {2, 5, false}}},
                });
    // There is no halt in this stage, so the count of elites runs up to the endless wave, whose
    // single kind-3 enemy is outside it.
    expectWaves(chapter, 4,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1100, {{1, 8, true}, {1, 6, true}, {2, 5, false}}},
                    {5, 0, 1500, {{2, 4, false}, {2, 9, false}, {2, 7, false}}},
                    {12, 0, 1900, {{2, 9, false}, {2, 7, false}, {2, 3, false}}},
                    {20, 0, 2400, {{2, 0, true}, {3, 2, false}}},
                    {28, 0, 2800, {{1, 8, true}, {3, 7, false}}},
                    {36, 0, 3200, {{2, 4, false}, {3, 3, false}, {2, 5, false}}},
                    {44, 0, 3900, {{1, 6, false}, {3, 9, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
    // The halt ends the count for the kill goal at 5 + 6 + 4 + 6 + 6 = 27. The wave at 28 s and
    // the boss at 32 s come after it and are not part of that number.
    expectWaves(chapter, 5,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1100, {{2, 6, false}, {1, 8, false}, {2, 7, false}}},
                    {8, 0, 1500, {{1, 4, false}, {2, 5, false}, {3, 3, false}}},
                    {14, 0, 1800, {{2, 1, false}, {2, 3, false}}},
                    {22, 0, 2200, {{2, 6, false}, {2, 9, false}, {2, 7, false}}},
                    {26, 0, 2400, {{2, 8, false}, {2, 6, false}, {2, 9, false}}},
                    {-1, 0, 2000, {{1, 6, false}, {1, 7, true}}},
                    {28, 0, 3000, {{2, 8, false}, {2, 9, false}, {2, 7, false}}},
                    {32, 0, 3900, {{1, 14, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
    // Stage 10: after the empty wave, seven pairs of a halt and a boss wave at 2 to 8 s, the last at x 3000.
    std::vector<WaveColumns> series = {{0, 0, 0, {}}};
    // One pass adds two waves, so the seven passes and the empty opening wave give the 15 waves of
    // the stage table. The first pass yields a halt and a boss at 2 s, the last a halt and a boss
    // at 8 s.
    for (int32_t trigger = 2; trigger <= 8; ++trigger) {
        series.push_back({-1, 0, 2000, {{1, 6, false}, {1, 7, true}}});
        // The cast is required because a list in braces does not allow an implicit conversion from
        // a non-constant integer to float.
        series.push_back({static_cast<float>(trigger), 0, trigger == 8 ? 3000 : 2400, {{1, 14, false}}});
    }
    expectWaves(chapter, 10, series);
}

// The final stage lists eight bosses for seven boss waves. Element 0 is the figure of the
// dialogue, so the waves take elements 1 to 7: GorvashType comes first and EmberionType last.
// Dropping element 0 as a duplicate of element 7 would shift every boss of the series by one wave.
TEST(Chapter6Config, FinalStageBossSeriesStartsAtElementOne) {
    Chapter6Config chapter;
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vBossStages);
    // A fatal check, since the lines below index elements 0 and 1 and reading past the end of a
    // vector is undefined.
    ASSERT_EQ(2u, chapter.vBossTypes.size());
    EXPECT_EQ((std::vector<Boss::BossType>{Boss::PyrelleType}), chapter.vBossTypes[0]);
    EXPECT_EQ((std::vector<Boss::BossType>{Boss::EmberionType, Boss::GorvashType, Boss::MorzekhType,
                                           Boss::SkarrithType, Boss::ZorvuntarType, Boss::NyxarchType,
                                           Boss::XalthuunType, Boss::EmberionType}),
              chapter.vBossTypes[1]);
    // Elements 0 to 7 of the final stage: the dialogue figure and the last boss share their strength.
    expectBossProperties(chapter, {{{500000, 5000, 0}},
                                   {{1200000, 7000, 0},
                                    {200000, 4000, 0},
                                    {240000, 4000, 0},
                                    {300000, 4400, 0},
                                    {360000, 4600, 0},
                                    {400000, 5000, 0},
                                    {500000, 5600, 0},
                                    {1200000, 7000, 0}}});
}

TEST(Chapter6Config, StageListsLeaveOutHookAndAllyAndKeepTheSpareBarrierPosition) {
    Chapter6Config chapter;
    EXPECT_TRUE(chapter.vHookBossStages.empty());
    EXPECT_TRUE(chapter.vHookBossTime.empty());
    EXPECT_TRUE(chapter.vAllyStages.empty());
    EXPECT_TRUE(chapter.vAllyMentorTypes.empty());
    // Stage 10 is a boss stage without a barrier, so this list is shorter than vBossStages, and an
    // index found in one must not be used in the other.
    EXPECT_EQ((std::vector<int32_t>{5}), chapter.vBarrierStages);
    // Element 0 pairs with stage 5. The second position has no stage to pair with, so the two
    // lists differ in length and a loop over them has to be bounded by the stages.
    EXPECT_EQ((std::vector<int32_t>{2200, 3000}), chapter.vBarrierPositions);
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vDialogueStages);
}

TEST(Chapter6Config, FragmentsDropFromStages1And3AndDiamondsFrom5And10) {
    Chapter6Config chapter;
    // Neither of these stages has a boss, and the boss stages 5 and 10 give diamonds instead.
    expectEquipmentDropStages(chapter, {1, 3});
    expectDiamondDrops(chapter, {5, 10}, 10);
    // Index 3 is stage 4. It and stage 10 drop no fragments, so only the remaining amounts are
    // compared, field by field.
    const Stage::DropList& stage4 = chapter.vDropLists[3];
    EXPECT_EQ(185, stage4.coalCount);
    EXPECT_EQ(2, stage4.drugCount);
    EXPECT_EQ(100748, stage4.coins);
    EXPECT_EQ(21365, stage4.heroExp);
    const Stage::DropList& stage10 = chapter.vDropLists[9];
    EXPECT_EQ(220, stage10.coalCount);
    EXPECT_EQ(28, stage10.drugCount);
    EXPECT_EQ(189999, stage10.coins);
    EXPECT_EQ(35000, stage10.heroExp);
}

// The two states cross the inputs: first an early clock with an empty field, then a late clock
// with an enemy present. A trigger that read the wrong input, or both of them, would give the
// wrong answer in at least one state.
TEST(Chapter6Config, FinalStageFirstDialogueWaitsForTheStageClockAndTheOthersForAClearedField) {
    Chapter6Config chapter;
    // Fatal checks come first because the code below indexes these lists; a failure ends the test
    // here.
    ASSERT_EQ(2u, chapter.vDialogueConditions.size());
    ASSERT_EQ(2u, chapter.vDialogueConditions[0].size());
    const std::vector<Stage::Condition>& finalStage = chapter.vDialogueConditions[1];
    // Seven triggers match the seven boss waves of the stage.
    ASSERT_EQ(7u, finalStage.size());

    // The triggers take no arguments, so what they answer depends on the state prepared here: the
    // spawner's stage clock and the enemy units on the battle's field.
    RunningBattle battle;
    EnemyCreateManager* spawner = EnemyCreateManager::getInstance();

    // A cleared field before 2.5 s: only the field-cleared triggers hold.
    spawner->stageClock = 2.4f;
    // At 2.4 s the timed trigger is still off although the field is empty, so a cleared field
    // alone does not start the first dialogue.
    EXPECT_FALSE(finalStage[0]());
    // Starts at 1 because element 0 is the timed trigger and is checked apart.
    for (size_t k = 1; k < finalStage.size(); ++k) {
        EXPECT_TRUE(finalStage[k]()) << "trigger " << k;
    }
    for (const Stage::Condition& trigger : chapter.vDialogueConditions[0]) {
        EXPECT_TRUE(trigger());
    }

    // An enemy on the field at 2.5 s: only the timed trigger holds.
    Soldier enemy;
    // The field receives only the address of this local object, so the enemy has to stay in scope
    // while the triggers are called.
    battle.field().enemyUnits.push_back(&enemy);
    spawner->stageClock = 2.5f;
    // The limit itself counts as reached, and 2.5 has an exact float value, so equality is
    // reliable here.
    EXPECT_TRUE(finalStage[0]());
    for (size_t k = 1; k < finalStage.size(); ++k) {
        EXPECT_FALSE(finalStage[k]()) << "trigger " << k;
    }
    for (const Stage::Condition& trigger : chapter.vDialogueConditions[0]) {
        EXPECT_FALSE(trigger());
    }
}

TEST(Chapter6Config, DefaultListsAreCopiedForTenStages) {
    Chapter6Config chapter;
    expectDefaultListsCopied(chapter, 10);
}

TEST(Chapter6Config, PreDialoguesHaveTheTablesSpeakersAndQuotedLines) {
    Chapter6Config chapter;
    // The stages with pre-battle lines are the stages that show the diviner beside the hero.
    expectPreDialogueSpeakers(chapter, 1, {L"刃尊", L"卜者"});
    expectPreDialogueSpeakers(chapter, 3, {L"卜者", L"刃尊"});
    expectPreDialogueSpeakers(chapter, 6, {L"卜者", L"卜者"});
    expectPreDialogueSpeakers(chapter, 7, {L"刃尊", L"卜者", L"刃尊"});
    expectPreDialogueSpeakers(chapter, 9, {L"卜者", L"刃尊"});
    for (int32_t stage : {2, 4, 5, 8, 10}) {
        expectPreDialogueSpeakers(chapter, stage, {});
    }
    // In this chapter the two lists depend on each other: a stage with lines has mentor 1 and a
    // stage without has -1. Stage 1 has lines and 1, stage 2 has neither. Chapters 4 and 5 do not
    // keep this rule, since some of their stages have only the hero speaking.
    for (int32_t stage = 1; stage <= 10; ++stage) {
        EXPECT_EQ(chapter.vPreDialogues[stage - 1].empty() ? -1 : 1, chapter.vPreDialogueMentors[stage - 1])
            << "stage " << stage;
    }
    EXPECT_EQ(L"刃尊：霍坤后面的传送门居然是传送到赤岩山的！", chapter.vPreDialogues[0][0]);
}

} // namespace
