/*
 * Checks the stage data a default-constructed Chapter4Config holds against tables written out by
 * hand. Each test builds its own chapter, so no chapter data passes from one test to the next.
 * Stage numbers in the helper calls count from 1, while direct vector access uses the stage number
 * minus 1. Several tests look at the same stage from different sides, so a change to one stage's
 * waves can also touch its wave count in the stage table and its counted kill target.
 */
#include "game/stage/Chapter4Config.h"

#include "support/StageDataChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using Stage = StageConfigBaseInfor;

// A stage past the end of vHookBossTime differs from a stage that stores 0 there: stages 1 to 3
// below store 0, while stages 5 to 10 have no element at all.
constexpr int32_t NO_HOOK = StageColumns::NO_ENTRY;

TEST(Chapter4Config, KeepsEveryInvariantItsReadersRelyOn) {
    Chapter4Config chapter;
    expectNoRecordFaults(chapter, 4);
}

TEST(Chapter4Config, StageTableColumnsHoldForEveryStage) {
    // stage, mode, waves, defend s, hook s, hero fort, enemy fort, soldier base, endless s and kinds,
    // pre-dialogue assisting hero
    const StageColumns rows[] = {
        {1, 2, 9, 0, 0, 34174, 25884, 370, 200, 7, {9, 4}, 7},
        {2, 0, 10, 0, 0, 37286, 27612, 370, 203, 7, {6, 0, 7}, -1},
        {3, 0, 10, 0, 0, 37957, 28092, 376, 203, 7, {6, 7, 9}, -1},
        {4, 0, 9, 90, 180, 41603, 30111, 420, 225, 12, {9, 0, 1}, -1},
        {5, 0, 10, 0, NO_HOOK, 42085, 30591, 525, 270, 7, {0, 7, 3}, -1},
        {6, 2, 9, 0, NO_HOOK, 42075, 39564, 525, 270, 7, {4, 9}, 6},
        {7, 0, 9, 0, NO_HOOK, 44022, 41154, 532, 273, 7, {6, 7}, -1},
        {8, 0, 9, 0, NO_HOOK, 45568, 42306, 532, 273, 7, {0, 3, 1}, -1},
        {9, 5, 8, 0, NO_HOOK, 46050, 42801, 550, 276, 9, {5, 1, 7}, -1},
        {10, 1, 2, 0, NO_HOOK, 47436, 44004, 550, 276, 7, {6, 9}, -1},
    };
    Chapter4Config chapter;
    // The kinds in braces are a column of their own and not the groups of the closing wave: stage
    // 1 lists 9 and 4 here, while its -2 wave holds kinds 6, 0 and 9. Stage 4 keeps 90 defend
    // seconds and 180 hook seconds although its mode is 0, as for stages 2 and 3.
    for (const StageColumns& row : rows) {
        expectStageColumns(chapter, row);
    }
    EXPECT_EQ(10u, chapter.vGameModes.size());
    EXPECT_EQ(10u, chapter.vStageWaves.size());
    // This list is shorter than the others, so code that indexes it by stage has to check the size
    // first: stage 4 finds element 3, stage 5 would already read past the end.
    EXPECT_EQ(4u, chapter.vHookBossTime.size());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

TEST(Chapter4Config, GoalsFollowTheGoalTableWithTheirTrailingBlanks) {
    Chapter4Config chapter;
    const GoalColumns fort = {Stage::GoalDestroyEnemyFort, 0, 0, nullptr};
    // Only the ally stages store a fort goal with a count and a text.
    expectGoals(chapter, 1, {{Stage::GoalDestroyEnemyFort, 0, 1, L"与圣骑士一起攻破堡垒"}});
    // In a kill goal the second column selects which enemies count and the third is the stored
    // number. Here 7 selects kind 7 alone, while the 15 of stage 5 takes in every kind. The blank
    // before the closing quote belongs to the stored text, so an editor must not trim it; stage 8
    // has none.
    expectGoals(chapter, 2, {{Stage::GoalKillEnemies, 7, 7, L"消灭霜溪原术士 "}, fort});
    expectGoals(chapter, 3, {{Stage::GoalKillEnemies, 5, 6, L"净化被恶魔附身的树人 "}, fort});
    expectGoals(chapter, 4, {{Stage::GoalKillEnemies, 16, 5, L"打探山洞的消息 "}, fort});
    expectGoals(chapter, 5,
                {{Stage::GoalKillEnemies, 15, 40, L"消灭小甲侍卫 "}, {Stage::GoalKillBoss, 6, 1, nullptr}});
    expectGoals(chapter, 6, {{Stage::GoalDestroyEnemyFort, 0, 1, L"与辉灵一起攻破堡垒"}});
    expectGoals(chapter, 7, {{Stage::GoalKillEnemies, 15, 28, L"击败埋伏的焚渊魔潮 "}, fort});
    expectGoals(chapter, 8, {{Stage::GoalKillEnemies, 15, 30, L"消灭哨岗的敌人"}, fort});
    expectGoals(chapter, 9, {{Stage::GoalChaseMessenger, 13, 1, nullptr}, fort});
    expectGoals(chapter, 10, {{Stage::GoalSoloBoss, 7, 1, nullptr}});
}

// The waves of stage 5 show the count: 3, 5, 4, 4 and 6 enemies come before the -1 wave, which
// gives 22 and not the stored 40. For stage 2 only kind 7 counts, elites included: 2 + 2 + 1 + 2 =
// 7 before the -2 wave. Stages 1, 6, 9 and 10 are left out because they have no kill goal.
TEST(Chapter4Config, KillGoalTargetsComeFromTheWavesBeforeTheFirstMarker) {
    Chapter4Config chapter;
    // Stored 7, 6, 5, 40, 28 and 30: stages 2 and 4 keep theirs, the others are counted anew.
    expectKillTargets(chapter, {
                                   {2, 0, 7},
                                   {3, 0, 3},
                                   {4, 0, 5},
                                   {5, 0, 22},
                                   {7, 0, 36},
                                   {8, 0, 32},
                               });
}

// A wave starts with its trigger in seconds, where -1 marks a halt and -2 the endless wave, and
// its third number is the x position. Each group is count, kind and elite flag. The number of
// waves listed for a stage has to equal the waves column of the stage table, for example 9 for
// stage 1 and 2 for stage 10.
TEST(Chapter4Config, WavesOfTheAllyHaltAndDuelStagesMatchTheTable) {
    Chapter4Config chapter;
    // Stage 1 alone has no empty opening wave.
    expectWaves(chapter, 1,
                {
                    {1, 0, 1000, {{1, 6, false}, {2, 5, false}}},
                    {5, 0, 1500, {{1, 4, true}, {2, 9, false}, {1, 5, false}}},
                    {12, 0, 1800, {{1, 4, false}, {1, 6, false}, {1, 5, false}, {2, 3, false}}},
                    {15, 2, 2100, {{2, 1, false}, {2, 0, false}, {2, 3, false}}},
                    {22, 0, 2400, {{2, 6, false}, {2, 5, false}, {2, 9, false}}},
                    {27, 0, 2500, {{1, 4, false}, {3, 3, false}, {2, 1, false}}},
                    {33, 0, 3000, {{3, 0, false}, {2, 3, false}}},
                    {40, 0, 3400, {{1, 9, true}, {2, 9, false}, {2, 0, false}}},
                    {-2, 0, 3900, {{1, 6, false}, {3, 0, false}, {3, 9, false}}},
                });
    // The endless wave keeps three separate kind-0 entries, the first elite.
    expectWaves(chapter, 2,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1100, {{1, 6, false}, {2, 7, false}}},
                    {8, 0, 1500, {{1, 4, false}, {2, 9, false}}},
                    {14, 0, 1800, {{3, 0, false}, {2, 7, false}}},
                    {22, 0, 2200, {{1, 6, false}, {2, 0, false}, {2, 5, false}}},
                    {30, 0, 2800, {{3, 0, false}, {1, 7, true}}},
                    {38, 2, 3000, {{1, 4, true}, {1, 0, false}, {2, 3, false}}},
                    {45, 1, 3350, {{1, 6, true}, {2, 1, false}, {2, 9, false}}},
                    {52, 0, 3900, {{2, 0, false}, {2, 3, false}, {2, 7, false}}},
                    {-2, 0, 3900, {{1, 0, true}, {1, 0, false}, {1, 0, false}}},
                });
    // One halt in the middle, then a wave at 28 s, the boss and the closing endless wave.
    expectWaves(chapter, 5,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1100, {{1, 6, false}, {2, 9, false}}},
                    {8, 0, 1500, {{1, 4, false}, {3, 0, false}, {1, 7, false}}},
                    {14, 0, 1800, {{2, 1, false}, {2, 3, false}}},
                    {22, 0, 2200, {{1, 4, false}, {1, 6, false}, {2, 7, false}}},
                    {26, 0, 2400, {{2, 0, false}, {2, 2, false}, {2, 9, false}}},
                    {-1, 0, 2000, {{2, 0, false}, {1, 7, true}}},
                    {28, 0, 3000, {{1, 6, false}, {2, 9, false}}},
                    {32, 0, 3900, {{1, 14, false}}},
                    {-2, 0, 3900, {{1, 3, false}}},
                });
    // The duel: no halt wave, no endless wave.
    expectWaves(chapter, 10, {{0, 0, 0, {}}, {2, 0, 2400, {{1, 14, false}}}});
}

TEST(Chapter4Config, StageListsNameTheBossBarrierAllyAndDialogueStages) {
    Chapter4Config chapter;
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in {5, 10} would otherwise split the macro argument in two.
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vBossStages);
    // Runs parallel to vBossStages: element 0 belongs to stage 5 and element 1 to stage 10. Adding
    // a boss stage means adding an element at the same place in both lists and in the boss
    // properties.
    EXPECT_EQ((std::vector<std::vector<Boss::BossType>>{{Boss::SkarrithType}, {Boss::ZorvuntarType}}),
              chapter.vBossTypes);
    // The outer list has one element per boss stage, the next level one per boss of that stage,
    // and the innermost braces hold the values of that boss.
    expectBossProperties(chapter, {{{72000, 1800, 0}}, {{96000, 1600, 0}}});
    EXPECT_TRUE(chapter.vHookBossStages.empty());
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vBarrierStages);
    EXPECT_EQ((std::vector<int32_t>{2200, 2500}), chapter.vBarrierPositions);
    EXPECT_EQ((std::vector<int32_t>{1, 6}), chapter.vAllyStages);
    // Pairs with vAllyStages by position, and repeats the last column of the stage table: 7 for
    // stage 1 and 6 for stage 6.
    EXPECT_EQ((std::vector<int32_t>{7, 6}), chapter.vAllyMentorTypes);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 180}), chapter.vHookBossTime);
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vDialogueStages);
}

TEST(Chapter4Config, EquipmentFragmentsDropOnlyFromTheBossStages) {
    Chapter4Config chapter;
    expectEquipmentDropStages(chapter, {5, 10});
    // equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp
    expectDropList(chapter, 10, {3, 5, 3, 100, 12, 55180, 8, 18546});
}

TEST(Chapter4Config, DialogueTriggersWaitForTheFieldToBeCleared) {
    Chapter4Config chapter;
    // One count for each entry of vDialogueStages, in the same order: two triggers for stage 5 and
    // one for stage 10.
    expectDialogueTriggerCounts(chapter, {2, 1});
    expectDialogueTriggersWaitForAClearedField(chapter);
}

TEST(Chapter4Config, DefaultListsAreCopiedForTenStages) {
    Chapter4Config chapter;
    expectDefaultListsCopied(chapter, 10);
}

TEST(Chapter4Config, PreDialoguesHaveTheTablesSpeakersAndQuotedLines) {
    Chapter4Config chapter;
    expectPreDialogueSpeakers(chapter, 1, {L"刃尊", L"圣骑士", L"刃尊"});
    expectPreDialogueSpeakers(chapter, 4, {L"刃尊", L"刃尊"});
    expectPreDialogueSpeakers(chapter, 6, {L"刃尊", L"辉灵", L"刃尊"});
    expectPreDialogueSpeakers(chapter, 9, {L"刃尊", L"刃尊"});
    // An empty speaker list states that the stage has no lines before the battle, so the two
    // groups of calls together cover all ten stages.
    for (int32_t stage : {2, 3, 5, 7, 8, 10}) {
        expectPreDialogueSpeakers(chapter, stage, {});
    }
    EXPECT_EQ(L"刃尊：术士这家伙跑的真快，不过逃跑时落下了一张加了密的纸条。", chapter.vPreDialogues[0][0]);
    // Luminar answers in punctuation and currency symbols only.
    const std::wstring symbols = L"？！…￥#%&*";
    // Index 5 is stage 6 and index 1 its second line, the one whose speaker is checked above as
    // the ally.
    const std::wstring& luminar = chapter.vPreDialogues[5][1];
    // The stored line begins with the speaker's name and a full-width colon, three characters
    // here, so the check starts at index 3. Without that step the name itself would fail the
    // symbol test.
    for (wchar_t c : luminar.substr(std::wstring(L"辉灵：").size())) {
        EXPECT_NE(std::wstring::npos, symbols.find(c)) << "character " << static_cast<int>(c);
    }
}

} // namespace
