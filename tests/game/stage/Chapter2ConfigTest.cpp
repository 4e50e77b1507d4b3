/*
 * Compares a newly built Chapter2Config with literal tables for its ten stages, from the rows of
 * numbers through goals, kill targets and waves to bosses, allies and dialogues. The tests hold
 * the expected data and leave the comparing to the shared helpers, apart from a few vectors they
 * check directly. Some facts appear in more than one table: the ally of stage 2 is in its row and
 * in the ally lists, and the bosses of stages 4 and 9 are in the goals, the boss lists and the
 * barrier lists. A change to a stage has to be carried through all of them.
 */
#include "game/stage/Chapter2Config.h"

#include "support/StageDataChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using Stage = StageConfigBaseInfor;

// Stands in the hook column for a stage that has no entry in vHookBossTime, which differs from a
// stored 0. The unnamed namespace keeps the name local, so another test file can define its own
// NO_HOOK.
constexpr int32_t NO_HOOK = StageColumns::NO_ENTRY;

TEST(Chapter2Config, KeepsTheInvariantsItsReadersRelyOn) {
    Chapter2Config chapter;
    expectNoRecordFaults(chapter, 2);
}

// The last column and the ally lists are separate data. Stage 2 has hero 5 in both, while stage 6
// has hero 2 in this column and does not appear in vAllyStages. The defend column does not imply a
// defend goal either: stage 4 has 90 there, but its goals are to kill and to destroy the fort.
TEST(Chapter2Config, StageTableColumnsHoldForEveryStage) {
    // stage, mode, waves, defend s, hook s, hero fort, enemy fort, soldier base, endless s and kinds,
    // pre-dialogue assisting hero
    const StageColumns rows[] = {
        {1, 0, 9, 0, NO_HOOK, 15960, 6530, 187, 59, 10, {0, 3}, -1},
        {2, 2, 10, 0, NO_HOOK, 15960, 6750, 187, 59, 10, {4, 0, 3}, 5},
        {3, 0, 9, 0, NO_HOOK, 16721, 6900, 201, 65, 10, {0, 1, 2}, -1},
        {4, 0, 11, 90, NO_HOOK, 18468, 7280, 201, 65, 15, {4, 0, 1}, -1},
        {5, 0, 10, 0, NO_HOOK, 18645, 7488, 229, 80, 10, {0, 1, 2}, -1},
        {6, 0, 9, 0, NO_HOOK, 20074, 8268, 213, 87, 10, {4, 5}, 2},
        {7, 0, 9, 0, NO_HOOK, 18352, 8230, 213, 89, 10, {0, 2}, -1},
        {8, 0, 9, 0, NO_HOOK, 19550, 8668, 224, 91, 10, {0, 3, 1}, -1},
        {9, 0, 9, 0, NO_HOOK, 19953, 8760, 226, 91, 15, {4, 3, 5}, -1},
        {10, 3, 9, 0, NO_HOOK, 21848, 9700, 235, 93, 10, {0, 1}, -1},
    };
    Chapter2Config chapter;
    for (const StageColumns& row : rows) {
        expectStageColumns(chapter, row);
    }
    // The vector is empty, so all ten rows carry NO_HOOK. Adding even one time would give stage 1
    // an entry and make its row wrong.
    EXPECT_TRUE(chapter.vHookBossTime.empty());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

TEST(Chapter2Config, GoalsFollowTheGoalTableWithTheirTrailingBlanks) {
    Chapter2Config chapter;
    // Nine of the ten stages end with this same goal, which has neither kind, count nor text. It
    // is always the last one, and the order is part of what is checked.
    const GoalColumns fort = {Stage::GoalDestroyEnemyFort, 0, 0, nullptr};
    expectGoals(chapter, 1, {{Stage::GoalKillEnemies, 3, 5, L"偶遇精灵mm "}, fort});
    expectGoals(chapter, 2, {{Stage::GoalKillEnemies, 4, 5, L"与小霜霜战胜石巨人 "}, fort});
    expectGoals(chapter, 3, {{Stage::GoalKillEnemies, 15, 30, L"战胜森林守卫者 "}, fort});
    expectGoals(
        chapter, 4,
        {{Stage::GoalKillEnemies, 15, 25, L"击败老桦护卫 "}, {Stage::GoalKillBoss, 2, 1, nullptr}, fort});
    expectGoals(chapter, 5, {{Stage::GoalKillEnemies, 5, 10, L"探寻树人加血秘密 "}, fort});
    expectGoals(chapter, 6, {{Stage::GoalKillEnemies, 16, 6, L"打听影棘游侠下落 "}, fort});
    expectGoals(chapter, 7, {{Stage::GoalKillEnemies, 15, 35, L"寻找影棘游侠的间谍 "}, fort});
    expectGoals(chapter, 8, {{Stage::GoalKillEnemies, 15, 40, L"拷问影棘游侠残党 "}, fort});
    expectGoals(
        chapter, 9,
        {{Stage::GoalKillEnemies, 15, 20, L"击败影棘游侠护卫 "}, {Stage::GoalKillBoss, 3, 1, nullptr}, fort});
    // The escort is the only goal of stage 10. Without a GoalKillEnemies the stage has no row
    // among the kill targets below.
    expectGoals(chapter, 10, {{Stage::GoalEscortPrisonCar, 3, 1, nullptr}});
}

// Counting stops at the first negative trigger, whether -1 or -2. Stage 1 wants kind 3 and finds
// 1+1+2+1 = 5, flagged units included; the one in the closing -2 wave would make it 6. Stage 4
// wants kind 15, which takes in all units, and reaches 5+4+4+5+3+6 = 27 before its halt, so
// neither the halt wave nor the boss is counted.
TEST(Chapter2Config, KillGoalTargetsComeFromTheWavesBeforeTheFirstMarker) {
    Chapter2Config chapter;
    // The stored counts are 5, 5, 30, 25, 10, 6, 35, 40 and 20.
    expectKillTargets(chapter, {
                                   {1, 0, 5},
                                   {2, 0, 3},
                                   {3, 0, 27},
                                   {4, 0, 27},
                                   {5, 0, 4},
                                   {6, 0, 3},
                                   {7, 0, 34},
                                   {8, 0, 27},
                                   {9, 0, 22},
                               });
}

// The lists must be as long as the wave column says: 9 entries for stage 1, 11 for stage 4 and 9
// for stage 10. The order of units inside a wave is written out too, and one kind may appear as
// several entries with different flags or counts.
TEST(Chapter2Config, WavesOfTheOpeningHaltAndEscortStagesMatchTheTable) {
    Chapter2Config chapter;
    // Stage 1 alone has no empty opening wave.
    expectWaves(chapter, 1,
                {
                    {1, 0, 1000, {{2, 0, false}, {1, 3, false}}},
                    {3, 0, 1500, {{3, 0, false}}},
                    {9, 0, 1800, {{2, 0, false}, {1, 3, true}}},
                    {15, 0, 2100, {{1, 1, true}}},
                    {22, 0, 2400, {{2, 0, false}}},
                    {26, 1, 2600, {{2, 3, false}}},
                    {30, 0, 3000, {{3, 0, false}}},
                    {34, 0, 3300, {{1, 3, true}, {3, 0, false}}},
                    {-2, 0, 3900, {{1, 1, false}, {3, 0, false}, {1, 3, false}}},
                });
    // The halt comes before the boss wave and the closing endless wave.
    expectWaves(chapter, 4,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1100, {{1, 4, false}, {2, 0, false}, {2, 1, false}}},
                    {5, 0, 1500, {{2, 1, false}, {2, 3, false}}},
                    {10, 0, 1900, {{1, 4, true}, {2, 3, false}, {1, 2, false}}},
                    {16, 0, 2200, {{2, 0, false}, {2, 3, false}, {1, 2, false}}},
                    {21, 0, 2300, {{2, 0, false}, {1, 3, true}}},
                    {24, 0, 2600, {{1, 4, false}, {3, 0, false}, {2, 3, false}}},
                    {-1, 0, 2000, {{2, 0, false}}},
                    {26, 0, 3900, {{3, 0, false}, {2, 2, false}}},
                    {32, 0, 3900, {{1, 14, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
    // Most waves enter one by one at the right edge; the last one stands close to the own fort.
    expectWaves(chapter, 10,
                {
                    {0, 0, 0, {}},
                    {1, 0, 3900, {{2, 0, false}}},
                    {8, 0, 3900, {{2, 0, false}, {2, 3, false}}},
                    {18, 0, 3900, {{1, 1, false}, {1, 4, false}, {2, 2, false}, {1, 5, false}}},
                    {28, 0, 3900, {{1, 0, false}, {1, 3, false}, {1, 2, false}}},
                    {33, 0, 3500, {{2, 0, false}, {1, 5, false}}},
                    {42, 0, 3100, {{2, 1, false}, {3, 2, false}}},
                    {52, 0, 2500, {{3, 0, true}, {2, 3, false}, {1, 5, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
}

// Boss stages, types and properties belong together by position: index 0 is stage 4 with
// TheldrinType, 18000 hit points and attack 346, index 1 is stage 9 with VessaranType. Reordering
// one list alone would give a stage the other's boss.
TEST(Chapter2Config, StageListsNameTheBossesBarriersAllyAndDialogueStages) {
    Chapter2Config chapter;
    EXPECT_EQ((std::vector<int32_t>{4, 9}), chapter.vBossStages);
    EXPECT_EQ((std::vector<std::vector<Boss::BossType>>{{Boss::TheldrinType}, {Boss::VessaranType}}),
              chapter.vBossTypes);
    expectBossProperties(chapter, {{{18000, 346, 0}}, {{24000, 450, 0}}});
    EXPECT_TRUE(chapter.vHookBossStages.empty());
    EXPECT_EQ((std::vector<int32_t>{4, 9}), chapter.vBarrierStages);
    EXPECT_EQ((std::vector<int32_t>{2200, 2500}), chapter.vBarrierPositions);
    // One ally stage and one mentor type, paired by index. The 5 is the same number as in the last
    // column of the row for stage 2.
    EXPECT_EQ((std::vector<int32_t>{2}), chapter.vAllyStages);
    EXPECT_EQ((std::vector<int32_t>{5}), chapter.vAllyMentorTypes);
    EXPECT_EQ((std::vector<int32_t>{4, 9}), chapter.vDialogueStages);
    // The count is not the number of halts in the wave list. Stage 4 has 2 triggers here but a
    // single -1 wave.
    expectDialogueTriggerCounts(chapter, {2, 1});
}

// Twenty copies, although the stage table has ten rows. A reader must not take the length of these
// lists for the number of stages.
TEST(Chapter2Config, DefaultListsAreCopiedTwentyTimes) {
    Chapter2Config chapter;
    expectDefaultListsCopied(chapter, 20);
}

// The speakers also fix the number of lines and their order, so the list for stage 5 means five
// lines that start and end with the same speaker. An empty list means that the stage has no
// dialogue before it, but it keeps its place in vPreDialogues so that later stages stay at their
// index.
TEST(Chapter2Config, PreDialoguesHaveTheTablesSpeakersAndQuotedLines) {
    Chapter2Config chapter;
    const std::wstring hero = L"刃尊";
    const std::wstring ally = L"小霜霜";
    const std::wstring birch = L"老桦";
    expectPreDialogueSpeakers(chapter, 1, {hero, hero});
    expectPreDialogueSpeakers(chapter, 2, {hero, ally, hero, ally});
    expectPreDialogueSpeakers(chapter, 5, {birch, hero, birch, hero, birch});
    expectPreDialogueSpeakers(chapter, 6, {birch, hero, birch});
    expectPreDialogueSpeakers(chapter, 8, {hero, hero});
    expectPreDialogueSpeakers(chapter, 10, {hero, L"影棘游侠", hero});
    for (int32_t stage : {3, 4, 7, 9}) {
        expectPreDialogueSpeakers(chapter, stage, {});
    }
    // Stops the test here if a stage is missing, since reading index 9 of a shorter vector would
    // be undefined behaviour. Index 9 is stage 10.
    ASSERT_EQ(10u, chapter.vPreDialogues.size());
    EXPECT_EQ(L"刃尊：好漂亮的森林哦~", chapter.vPreDialogues[0][0]);
    EXPECT_EQ(L"刃尊：魔药果然厉害！得找到这药的主人阻止他才行！", chapter.vPreDialogues[9][0]);
}

} // namespace
