/*
 * Holds the expected data of the ten stages of chapter 3 and checks a new Chapter3Config against
 * it, one aspect per test. The stages differ in form: most are fort battles, stage 4 lures a boss
 * and stage 5 is a duel with the same boss kind. The wave test therefore spells out one stage of
 * each form, while the table, goal and dialogue tests cover all ten. Lists that exist only for
 * some stages, such as bosses or allies, are paired with their stage lists by position, and a
 * stage missing from them is as much a part of the data as a value.
 */
#include "game/stage/Chapter3Config.h"

#include "support/StageDataChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using Stage = StageConfigBaseInfor;

// Marks rows past the end of vHookBossTime. In this chapter both forms occur: stages 1 to 4 have a
// stored time, which may be 0, and stages 5 to 10 have none.
constexpr int32_t NO_HOOK = StageColumns::NO_ENTRY;

TEST(Chapter3Config, KeepsTheInvariantsItsReadersRelyOn) {
    Chapter3Config chapter;
    expectNoRecordFaults(chapter, 3);
}

// Mode and goals have to fit each other. Mode 6 is the lure stage 4, the only row with a hook
// time, 180, and mode 1 is the duel in stage 5, whose 2 waves are the empty opening one and the
// boss. The last column is 4 for stage 1, the same number as its entry in vAllyMentorTypes.
TEST(Chapter3Config, StageTableColumnsHoldForEveryStage) {
    // stage, mode, waves, defend s, hook s, hero fort, enemy fort, soldier base, endless s and kinds,
    // pre-dialogue assisting hero
    const StageColumns rows[] = {
        {1, 0, 9, 0, 0, 22769, 9980, 245, 96, 10, {9, 4}, 4},
        {2, 0, 10, 0, 0, 23800, 11312, 266, 102, 10, {4, 0, 9}, -1},
        {3, 0, 10, 0, 0, 25289, 11592, 325, 132, 10, {0, 1, 9}, -1},
        {4, 6, 11, 90, 180, 25816, 12470, 351, 144, 18, {9, 3, 1}, -1},
        {5, 1, 2, 0, NO_HOOK, 28751, 13166, 405, 171, 10, {0, 1, 2}, -1},
        {6, 0, 9, 0, NO_HOOK, 29241, 13398, 373, 177, 10, {6, 0}, -1},
        {7, 0, 9, 0, NO_HOOK, 30427, 14224, 388, 180, 10, {4, 9}, -1},
        {8, 0, 9, 0, NO_HOOK, 31207, 14988, 388, 186, 10, {0, 3, 1}, -1},
        {9, 0, 8, 0, NO_HOOK, 31682, 15288, 403, 195, 15, {4, 3, 5}, -1},
        {10, 0, 10, 0, NO_HOOK, 32828, 15576, 383, 198, 10, {6, 9}, -1},
    };
    Chapter3Config chapter;
    for (const StageColumns& row : rows) {
        expectStageColumns(chapter, row);
    }
    // Four entries are enough to reach stage 4 at index 3, where the 180 is stored. The three
    // zeros before it only hold the places of stages 1 to 3, and dropping one would shift the time
    // to an earlier stage.
    EXPECT_EQ(4u, chapter.vHookBossTime.size());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

TEST(Chapter3Config, GoalsFollowTheGoalTableWithTheirTrailingBlanks) {
    Chapter3Config chapter;
    // The plain fort goal, with no kind, count or text. Stage 1 cannot use it, because its own
    // fort goal has all three.
    const GoalColumns fort = {Stage::GoalDestroyEnemyFort, 0, 0, nullptr};
    // The fort goal of stage 1 carries a kind, a count and a text without a trailing blank.
    expectGoals(chapter, 1, {{Stage::GoalDestroyEnemyFort, 15, 1, L"使用星骑摧毁堡垒"}});
    expectGoals(chapter, 2, {{Stage::GoalKillEnemies, 15, 35, L"向沙漠深处进军 "}, fort});
    expectGoals(chapter, 3, {{Stage::GoalKillEnemies, 9, 10, L"打探魔药主人消息 "}, fort});
    expectGoals(
        chapter, 4,
        {{Stage::GoalKillEnemies, 15, 30, L"击败怒嚎守卫 "}, {Stage::GoalLureHookBoss, 4, 1, nullptr}});
    // The 4 is the boss kind and matches the lure goal of stage 4, as both stages list
    // GorvashType. The final boss of stage 10, MorzekhType, has 5.
    expectGoals(chapter, 5, {{Stage::GoalSoloBoss, 4, 1, nullptr}});
    expectGoals(chapter, 6, {{Stage::GoalKillEnemies, 6, 8, L"向知情者询问Z93行星 "}, fort});
    expectGoals(chapter, 7, {{Stage::GoalKillEnemies, 15, 40, L"击败敌人沙漠大军 "}, fort});
    expectGoals(chapter, 8, {{Stage::GoalKillEnemies, 16, 3, L"打探魔药主人消息 "}, fort});
    expectGoals(chapter, 9, {{Stage::GoalKillEnemies, 15, 30, L"消灭沙漠大军残余 "}, fort});
    expectGoals(
        chapter, 10,
        {{Stage::GoalKillEnemies, 15, 20, L"击败术士的亲卫团 "}, {Stage::GoalKillBoss, 5, 1, nullptr}, fort});
}

// Stages 1 and 5 have no GoalKillEnemies and so no row. Stage 10 asks for kind 15, which takes in
// all units, and its waves before the halt give 2+5+4+4+6 = 21 against a stored count of 20. Stage
// 4 gives 4+4+5+5+1+6 = 25 against 30. Moving a wave across the halt changes the target even if
// the stage keeps the same units.
TEST(Chapter3Config, KillGoalTargetsComeFromTheWavesBeforeTheFirstMarker) {
    Chapter3Config chapter;
    // The stored counts are 35, 10, 30, 8, 40, 3, 30 and 20.
    expectKillTargets(chapter, {
                                   {2, 0, 41},
                                   {3, 0, 10},
                                   {4, 0, 25},
                                   {6, 0, 5},
                                   {7, 0, 34},
                                   {8, 0, 3},
                                   {9, 0, 28},
                                   {10, 0, 21},
                               });
}

// Negative triggers are markers and not times: -1 halts the stage and -2 closes the list with the
// endless wave. They take no part in the rising order of the other triggers, so in stage 4 the
// list goes from 24 over -1 to 26. Unit kind 14 stands for the boss, who is named only in the boss
// lists.
TEST(Chapter3Config, WavesOfTheOpeningLureDuelAndFinalStagesMatchTheTable) {
    Chapter3Config chapter;
    // Stage 1 alone has no empty opening wave.
    expectWaves(chapter, 1,
                {
                    {1, 0, 1000, {{2, 0, false}, {2, 3, false}, {2, 9, false}}},
                    {3, 0, 1500, {{1, 4, true}, {2, 9, false}, {1, 5, false}}},
                    {9, 0, 1800, {{2, 4, false}, {3, 3, false}}},
                    {12, 2, 2100, {{3, 1, false}}},
                    {18, 0, 2400, {{2, 0, false}, {2, 3, false}, {1, 9, false}, {1, 2, false}}},
                    {22, 1, 2500, {{1, 4, false}, {1, 0, false}, {1, 9, false}, {2, 1, false}}},
                    {24, 0, 2800, {{3, 0, false}, {2, 3, false}}},
                    {26, 0, 3100, {{1, 9, true}, {4, 0, false}}},
                    {-2, 0, 3900, {{1, 4, false}, {4, 0, false}, {2, 3, false}}},
                });
    // The lure boss comes after the halt, before the closing endless wave.
    expectWaves(chapter, 4,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1100, {{1, 4, false}, {1, 5, false}, {2, 9, false}}},
                    {5, 0, 1500, {{2, 1, false}, {2, 3, false}}},
                    {10, 0, 1900, {{3, 0, false}, {2, 9, false}}},
                    {16, 0, 2200, {{1, 4, true}, {2, 0, false}, {2, 9, false}}},
                    {21, 0, 2300, {{1, 9, true}}},
                    {24, 0, 2600, {{1, 4, false}, {3, 3, false}, {2, 1, false}}},
                    {-1, 0, 2000, {{2, 0, false}}},
                    {26, 0, 3900, {{1, 4, false}, {2, 0, false}, {2, 9, false}}},
                    {32, 0, 3900, {{1, 14, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
    // The duel: the empty opening wave and the boss alone, no endless wave.
    expectWaves(chapter, 5,
                {
                    {0, 0, 0, {}},
                    {2, 0, 2000, {{1, 14, false}}},
                });
    // The halt comes before the last waves and the boss.
    expectWaves(chapter, 10,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1000, {{2, 6, false}}},
                    {8, 0, 1500, {{1, 4, false}, {3, 3, false}, {1, 5, false}}},
                    {14, 0, 1800, {{2, 1, false}, {2, 9, false}}},
                    {22, 0, 2200, {{1, 4, false}, {1, 6, false}, {2, 3, false}}},
                    {26, 0, 2400, {{3, 0, false}, {3, 9, false}}},
                    {-1, 0, 2000, {{1, 0, false}, {1, 1, true}, {1, 3, false}}},
                    {28, 0, 3000, {{2, 1, false}, {3, 3, false}}},
                    {32, 0, 3900, {{1, 14, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
}

// Stage 4 has a hook time and a lure goal, yet its boss is in the ordinary boss list and
// vHookBossStages stays empty. The hook data and that list are independent of each other.
TEST(Chapter3Config, StageListsNameTheBossesBarriersAllyAndDialogueStages) {
    Chapter3Config chapter;
    // Index 0 is the lure in stage 4, index 1 the duel in stage 5 and index 2 the final boss.
    // Since the first two share a type, swapping their properties would not show in the type list,
    // only in the hit points, 50000 and 36000.
    EXPECT_EQ((std::vector<int32_t>{4, 5, 10}), chapter.vBossStages);
    EXPECT_EQ((std::vector<std::vector<Boss::BossType>>{
                  {Boss::GorvashType}, {Boss::GorvashType}, {Boss::MorzekhType}}),
              chapter.vBossTypes);
    // The same boss kind twice, with different hit points and the same attack.
    expectBossProperties(chapter, {{{50000, 780, 0}}, {{36000, 780, 0}}, {{58000, 880, 0}}});
    EXPECT_TRUE(chapter.vHookBossStages.empty());
    EXPECT_EQ((std::vector<int32_t>{4, 5, 10}), chapter.vBarrierStages);
    // Stages 4 and 5 have the same barrier position but need an entry each, because positions are
    // matched by index. Merging them would leave stage 10 without one.
    EXPECT_EQ((std::vector<int32_t>{2200, 2200, 2500}), chapter.vBarrierPositions);
    EXPECT_EQ((std::vector<int32_t>{1}), chapter.vAllyStages);
    EXPECT_EQ((std::vector<int32_t>{4}), chapter.vAllyMentorTypes);
    // Stage 5 has a boss and a barrier but no entry here, so this list has its own indices: stage
    // 10 is at index 1 here and at index 2 among the bosses.
    EXPECT_EQ((std::vector<int32_t>{4, 10}), chapter.vDialogueStages);
    expectDialogueTriggerCounts(chapter, {2, 1});
}

// As many copies as in chapter 2 and twice as many as in chapter 1. The number belongs to the
// chapter and does not follow from its ten stages.
TEST(Chapter3Config, DefaultListsAreCopiedTwentyTimes) {
    Chapter3Config chapter;
    expectDefaultListsCopied(chapter, 20);
}

// All ten stages are named in one of the calls, those without a dialogue with an empty list, so a
// dialogue added to stage 2, 5, 7 or 9 needs a change here.
TEST(Chapter3Config, PreDialoguesHaveTheTablesSpeakersAndQuotedLines) {
    Chapter3Config chapter;
    const std::wstring hero = L"刃尊";
    expectPreDialogueSpeakers(chapter, 1, {hero, L"星骑", hero});
    for (int32_t stage : {3, 4, 6}) {
        expectPreDialogueSpeakers(chapter, stage, {hero, hero});
    }
    expectPreDialogueSpeakers(chapter, 8, {hero});
    expectPreDialogueSpeakers(chapter, 10, {hero, L"术士"});
    for (int32_t stage : {2, 5, 7, 9}) {
        expectPreDialogueSpeakers(chapter, stage, {});
    }
    // Guards the fixed indices below. The first index is the stage minus one and the second the
    // line, so [0][2] is the third line of stage 1, the last of the three speakers listed above.
    ASSERT_EQ(10u, chapter.vPreDialogues.size());
    EXPECT_EQ(L"刃尊：咦！这不是森林里洗澡的神仙姐姐么…", chapter.vPreDialogues[0][0]);
    EXPECT_EQ(L"刃尊：Come on！", chapter.vPreDialogues[0][2]);
    EXPECT_EQ(L"刃尊：哈哈！敲了个石头就把你骗出来了，接招吧！", chapter.vPreDialogues[9][0]);
}

} // namespace
