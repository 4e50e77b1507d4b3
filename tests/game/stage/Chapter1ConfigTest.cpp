/*
 * Pins the ten stages of chapter 1 as literal tables and compares a freshly built Chapter1Config
 * with them. Each test constructs its own object and hands it, with the expected rows, to the
 * helpers of StageDataChecks.h, so the tests share no state and need no order. The same stage is
 * checked from several sides: its table row gives the number of waves, its wave list spells them
 * out and its kill target is counted from that list. One edited wave can therefore break three
 * tests, and the tables have to be changed together.
 */
#include "game/stage/Chapter1Config.h"

#include "support/StageDataChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using Stage = StageConfigBaseInfor;

TEST(Chapter1Config, KeepsTheInvariantsItsReadersRelyOn) {
    Chapter1Config chapter;
    expectNoRecordFaults(chapter, 1);
}

// The wave column counts every entry of the wave list, including the empty opening wave and the
// entries with negative triggers. Stage 2 has 13: eight waves up to trigger 18, two entries with
// -1, the waves at 18 and 20, and the closing -2.
TEST(Chapter1Config, StageTableColumnsHoldForEveryStage) {
    // stage, mode, waves, defend s, hook s, hero fort, enemy fort, soldier base, endless s and kinds,
    // pre-dialogue assisting hero
    const StageColumns rows[] = {
        {1, 0, 11, 0, 0, 3330, 2772, 49, 28, 10, {0}, -1},
        {2, 0, 13, 0, 0, 6250, 3528, 60, 28, 10, {0, 1}, -1},
        {3, 0, 9, 0, 0, 6967, 3738, 66, 33, 10, {3, 1, 2}, -1},
        {4, 4, 9, 90, 0, 7522, 4192, 93, 37, 8, {0, 1, 2, 3}, -1},
        {5, 0, 10, 0, 0, 8240, 4444, 118, 39, 10, {0, 3, 2}, -1},
        {6, 0, 9, 0, 0, 9036, 4476, 121, 41, 10, {0, 1, 3}, -1},
        {7, 0, 9, 0, 0, 9891, 4944, 127, 43, 10, {0, 2, 3}, -1},
        {8, 0, 9, 0, 0, 10408, 5210, 130, 45, 10, {0, 1, 3}, -1},
        {9, 4, 12, 150, 0, 11046, 5476, 140, 48, 17, {0, 2}, -1},
        {10, 1, 2, 0, 0, 13225, 5862, 178, 53, 10, {0, 1, 3}, -1},
    };
    Chapter1Config chapter;
    for (const StageColumns& row : rows) {
        expectStageColumns(chapter, row);
    }
    // With ten entries here, the zeros in the hook column are stored values and not gaps. A
    // shorter vector would need NO_ENTRY in the rows past its end, as the table of chapter 3 has
    // it.
    EXPECT_EQ(10u, chapter.vHookBossTime.size());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

// Goals are compared in order, each as type, kind, count and text, with nullptr where no text is
// listed. A text ends in a blank exactly where another goal follows it: stage 9 has one after its
// kill goal but none after its last goal. Trimming the texts would break the comparison.
TEST(Chapter1Config, GoalsFollowTheGoalTableWithTheirTrailingBlanks) {
    Chapter1Config chapter;
    expectGoals(chapter, 1, {{Stage::GoalKillEnemies, 0, 20, L"击败守门侍卫"}});
    expectGoals(chapter, 2,
                {{Stage::GoalKillEnemies, 1, 3, L"击败狼骑兵侍卫 "},
                 {Stage::GoalKillBoss, 0, 1, nullptr},
                 {Stage::GoalDestroyEnemyFort, 0, 0, nullptr}});
    expectGoals(chapter, 3,
                {{Stage::GoalKillEnemies, 15, 5, L"拷问侍卫寻找出路 "},
                 {Stage::GoalDestroyEnemyFort, 0, 0, nullptr}});
    // The 60 here is the goal's own count and is independent of the defend column, which holds 90
    // for this stage and 150 for stage 9. Changing one leaves the other as it is.
    expectGoals(chapter, 4, {{Stage::GoalDefendTime, 0, 60, L"坚守高地"}});
    expectGoals(
        chapter, 5,
        {{Stage::GoalKillEnemies, 15, 20, L"击败守门侍卫 "}, {Stage::GoalDestroyEnemyFort, 0, 0, nullptr}});
    expectGoals(
        chapter, 6,
        {{Stage::GoalKillEnemies, 15, 20, L"收集哨岗情报 "}, {Stage::GoalDestroyEnemyFort, 0, 0, nullptr}});
    expectGoals(chapter, 7,
                {{Stage::GoalKillEnemies, 16, 3, L"击败哨岗精英守卫 "},
                 {Stage::GoalDestroyEnemyFort, 0, 0, nullptr}});
    expectGoals(chapter, 8,
                {{Stage::GoalKillEnemies, 16, 6, L"击败氏族精英部队 "},
                 {Stage::GoalDestroyEnemyFort, 0, 0, nullptr}});
    expectGoals(chapter, 9,
                {{Stage::GoalKillEnemies, 15, 25, L"击败卜者亲卫队 "},
                 {Stage::GoalDefendTime, 0, 60, L"在卜者攻击下存活"}});
    expectGoals(chapter, 10, {{Stage::GoalKillBoss, 1, 1, nullptr}});
}

// Rows are stage, goal index and target. Stage 2 asks for kind 1, and three such units come before
// its first -1, so the target is 3. Kind 15 takes in all units: stage 9 adds up 1+4+3+3+3+3 = 17
// before its -1, although the goal stores 25. Stages 4 and 10 are left out because they have no
// GoalKillEnemies.
TEST(Chapter1Config, KillGoalTargetsComeFromTheWavesBeforeTheFirstMarker) {
    Chapter1Config chapter;
    // The chapter states the targets of stages 1 (stores 20), 8 (stores 6) and 9 (stores 25); the others
    // are counted from its wave lists.
    expectKillTargets(chapter, {
                                   {1, 0, 14},
                                   {2, 0, 3},
                                   {3, 0, 15},
                                   {5, 0, 22},
                                   {6, 0, 21},
                                   {7, 0, 3},
                                   {8, 0, 4},
                                   {9, 0, 17},
                               });
}

// A wave reads as trigger, a second number, position and units, and a unit as count, kind and
// flag. A trigger of -1 is a halt and -2 marks the closing endless wave. List order matters as
// much as the trigger: stage 2 has 18 on both sides of its first halt, and sorting by trigger
// would lose that.
TEST(Chapter1Config, WavesOfTheOpeningHaltAndDuelStagesMatchTheTable) {
    Chapter1Config chapter;
    // Stage 1 alone has no empty opening wave.
    expectWaves(chapter, 1,
                {
                    {1, 0, 1000, {{1, 0, false}}},
                    {2, 0, 1300, {{1, 0, false}}},
                    {6, 0, 1300, {{2, 0, false}}},
                    {10, 0, 1500, {{1, 0, true}}},
                    {15, 0, 1600, {{2, 0, false}}},
                    {18, 2, 2000, {{1, 0, false}}},
                    {22, 1, 2200, {{2, 0, false}}},
                    {26, 0, 3600, {{2, 0, false}}},
                    {30, 0, 3600, {{1, 0, true}}},
                    {33, 0, 3600, {{1, 0, true}}},
                    {-2, 0, 3900, {{1, 0, false}}},
                });
    // Two halts; the boss wave (trigger 18) between them enters as soon as the first dialogue ends.
    expectWaves(chapter, 2,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1000, {{1, 0, false}}},
                    {2, 0, 1300, {{1, 1, false}}},
                    {7, 0, 1500, {{2, 0, false}}},
                    {10, 0, 1600, {{1, 1, false}, {1, 0, false}}},
                    {12, 0, 1800, {{1, 0, false}}},
                    {14, 2, 1700, {{2, 0, false}}},
                    {18, 1, 1900, {{1, 0, false}, {1, 1, true}}},
                    {-1, 0, 2000, {{2, 0, false}}},
                    {18, 0, 3000, {{1, 14, false}}},
                    {-1, 0, 3000, {{2, 0, false}, {1, 3, false}}},
                    {20, 0, 3900, {{2, 0, false}, {1, 1, false}}},
                    {-2, 0, 3900, {{1, 0, false}, {1, 3, false}, {1, 0, false}}},
                });
    // The 500000-hit-point boss enters only after the dialogue.
    expectWaves(chapter, 9,
                {
                    {0, 0, 0, {}},
                    {2, 0, 1300, {{1, 2, false}}},
                    {5, 0, 2000, {{1, 1, false}, {2, 0, false}, {1, 3, false}}},
                    {11, 0, 2200, {{1, 0, true}, {1, 3, false}, {1, 2, false}}},
                    {18, 0, 2400, {{1, 1, true}, {1, 0, false}, {1, 3, false}}},
                    {25, 0, 2400, {{2, 0, false}, {1, 0, true}}},
                    {32, 0, 2700, {{2, 1, false}, {1, 2, false}}},
                    {-1, 0, 2000, {{2, 0, false}, {1, 1, true}}},
                    {33, 0, 3900, {{1, 14, false}}},
                    {35, 0, 3000, {{1, 0, false}, {1, 2, false}}},
                    {42, 0, 3900, {{1, 3, false}, {1, 0, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
    // No endless wave: the boss wave is the last.
    expectWaves(chapter, 10,
                {
                    {0, 0, 0, {}},
                    {2, 0, 3200, {{1, 14, false}}},
                });
}

// The stage lists are parallel to their value lists, so an entry is found by its position and not
// by the stage number. Inserting or removing a stage means doing the same in the partner list. The
// 20 in the boss list and the 15 in the dialogue list lie beyond the ten stages.
TEST(Chapter1Config, StageListsKeepNumbersThatMatchNoStage) {
    Chapter1Config chapter;
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((std::vector<int32_t>{2, 9, 10, 20}), chapter.vBossStages);
    EXPECT_EQ((std::vector<std::vector<Boss::BossType>>{
                  {Boss::BovrakChieftainType}, {Boss::OrvenkoType}, {Boss::OrvenkoType}}),
              chapter.vBossTypes);
    // One inner list per boss stage, in the order 2, 9, 10. The first number is the hit points and
    // the second the attack, so stage 9 gets 500000 and 500.
    expectBossProperties(chapter, {{{2000, 70, 0}}, {{500000, 500, 0}}, {{8000, 800, 0}}});
    // Stage 20 is found at index 3 of the stage list, but the type list ends at index 2. The
    // lookup has to give nullptr here and not an element past the end.
    EXPECT_EQ(nullptr, Stage::byStageList(chapter.vBossStages, chapter.vBossTypes, 20));

    EXPECT_EQ((std::vector<int32_t>{2}), chapter.vHookBossStages);
    EXPECT_EQ((std::vector<int32_t>{2, 9, 10}), chapter.vBarrierStages);
    EXPECT_EQ((std::vector<int32_t>{2200, 2600, 3200}), chapter.vBarrierPositions);
    EXPECT_TRUE(chapter.vAllyStages.empty());
    EXPECT_TRUE(chapter.vAllyMentorTypes.empty());

    // The counts below follow this order, so the last 1 belongs to stage 15.
    EXPECT_EQ((std::vector<int32_t>{2, 9, 15}), chapter.vDialogueStages);
    expectDialogueTriggerCounts(chapter, {2, 1, 1});
}

TEST(Chapter1Config, DefaultListsAreCopiedForTenStages) {
    Chapter1Config chapter;
    expectDefaultListsCopied(chapter, 10);
}

TEST(Chapter1Config, PreDialoguesHaveTheTablesSpeakersAndQuotedLines) {
    Chapter1Config chapter;
    const std::wstring hero = L"刃尊";
    for (int32_t stage : {1, 3, 4, 7, 10}) {
        expectPreDialogueSpeakers(chapter, stage, {hero, hero});
    }
    // The first line of stage 9 is a sound in brackets with no name and colon before it, which is
    // why its speaker is empty. It still counts as a line.
    expectPreDialogueSpeakers(chapter, 9, {L"", hero});
    for (int32_t stage : {2, 5, 6, 8}) {
        expectPreDialogueSpeakers(chapter, stage, {});
    }
    // ASSERT and not EXPECT, because the lines below index up to 9 and must not run on a shorter
    // vector. The index is the stage number minus one.
    ASSERT_EQ(10u, chapter.vPreDialogues.size());
    EXPECT_EQ(L"刃尊：我要出村啰~~", chapter.vPreDialogues[0][1]);
    EXPECT_EQ(L"(轰隆！轰隆隆！)", chapter.vPreDialogues[8][0]);
    EXPECT_EQ(L"刃尊：呼呼！终于扛住了老大的第一波猛攻，那么~", chapter.vPreDialogues[9][0]);
}

} // namespace
