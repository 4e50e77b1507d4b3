/*
 * Compares the stage data of a freshly built Chapter5Config with expected tables for its ten
 * stages. The same stage turns up in several tests, and the values are tied together: the waves
 * give the kill targets, and the boss, barrier and dialogue lists are matched with their companion
 * lists by position. Some expectations record stored values that differ from each other, such as
 * defend seconds against the goal's seconds, so these are to be kept apart and not made equal.
 * Each test constructs its own chapter.
 */
#include "game/stage/Chapter5Config.h"

#include "support/StageDataChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using Stage = StageConfigBaseInfor;

TEST(Chapter5Config, KeepsEveryInvariantItsReadersRelyOn) {
    Chapter5Config chapter;
    expectNoRecordFaults(chapter, 5);
}

TEST(Chapter5Config, StageTableColumnsHoldForEveryStage) {
    // stage, mode, waves, defend s, hook s, hero fort, enemy fort, soldier base, endless s and kinds,
    // pre-dialogue assisting hero
    const StageColumns rows[] = {
        {1, 0, 9, 0, 0, 47883, 48537, 1114, 278, 7, {6, 9, 7}, -1},
        {2, 0, 10, 0, 0, 47883, 48537, 1114, 278, 7, {8, 0, 9}, -1},
        {3, 4, 10, 120, 0, 49616, 49941, 1214, 308, 7, {8, 6, 7}, -1},
        {4, 0, 9, 0, 0, 55421, 55512, 1226, 311, 12, {6, 9, 7}, -1},
        {5, 0, 10, 0, 0, 55421, 55512, 1478, 377, 7, {6, 7}, 1},
        {6, 0, 9, 0, 0, 59523, 67227, 1452, 380, 7, {4, 9}, -1},
        {7, 0, 9, 0, 0, 56441, 67956, 1480, 395, 7, {6, 7}, -1},
        {8, 0, 9, 0, 0, 57711, 70167, 1586, 410, 7, {1, 9, 8}, -1},
        {9, 6, 10, 0, 160, 58463, 70737, 1896, 465, 9, {9, 7, 3}, 1},
        {10, 1, 2, 0, 0, 60728, 73053, 1944, 485, 6, {6, 9}, -1},
    };
    Chapter5Config chapter;
    // The last column is -1 for stages 1 and 6 although the ally list names them; only stages 5
    // and 9 have an assisting hero here. Stage 9 is the one row with hook seconds, 160, and the
    // one with mode 6.
    for (const StageColumns& row : rows) {
        expectStageColumns(chapter, row);
    }
    EXPECT_EQ(10u, chapter.vGameModes.size());
    EXPECT_EQ(10u, chapter.vStageWaves.size());
    // All ten stages have a hook time in this chapter, so the rows above expect a stored 0 where
    // there is no time limit for a hook, and not the missing-entry value.
    EXPECT_EQ(10u, chapter.vHookBossTime.size());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

TEST(Chapter5Config, GoalsFollowTheGoalTableWithTheirTrailingBlanks) {
    Chapter5Config chapter;
    const GoalColumns fort = {Stage::GoalDestroyEnemyFort, 0, 0, nullptr};
    expectGoals(chapter, 1, {{Stage::GoalKillEnemies, 8, 3, L"打探巫妖哥哥的情报 "}, fort});
    expectGoals(chapter, 2, {{Stage::GoalKillEnemies, 15, 30, L"阻止入侵的焚渊魔潮 "}, fort});
    // The goal counts 90 seconds although the stage stores 120 defend seconds.
    expectGoals(chapter, 3, {{Stage::GoalDefendTime, 0, 90, L"防御入侵大军 "}});
    expectGoals(chapter, 4, {{Stage::GoalKillEnemies, 15, 30, L"进军焚渊魔潮大本营 "}, fort});
    // The second goal names its boss by number: 8 here, and 9 for both stage 9 and stage 10, which
    // agrees with the boss lists, where those two stages share XalthuunType.
    expectGoals(chapter, 5,
                {{Stage::GoalKillEnemies, 15, 26, L"杀入敌方大本营 "}, {Stage::GoalKillBoss, 8, 1, nullptr}});
    expectGoals(chapter, 6, {{Stage::GoalKillEnemies, 15, 30, L"消灭大本营残余兵力 "}, fort});
    expectGoals(chapter, 7, {{Stage::GoalKillEnemies, 15, 30, L"清除堡垒前方敌军 "}, fort});
    expectGoals(chapter, 8, {{Stage::GoalKillEnemies, 15, 30, L"闯入焚渊魔潮堡垒 "}, fort});
    expectGoals(
        chapter, 9,
        {{Stage::GoalKillEnemies, 15, 30, L"消灭霍坤召唤的恶魔 "}, {Stage::GoalLureHookBoss, 9, 1, nullptr}});
    expectGoals(chapter, 10, {{Stage::GoalSoloBoss, 9, 1, nullptr}});
}

// In stage 1 only kind 8 counts: 1 at 1 s, 2 at 24 s and 3 at 45 s make 6, and the one in the -2
// wave is left out. In stage 9 every kind counts: 5 + 3 + 5 + 6 + 6 = 25 before the -1 wave, so
// the boss at 33 s adds nothing. Stages 3 and 10 have no kill goal and so no row.
TEST(Chapter5Config, KillGoalTargetsComeFromTheWavesBeforeTheFirstMarker) {
    Chapter5Config chapter;
    // Stored 3 for stage 1 and 26 for stage 5, 30 for the others: none keeps its stored count.
    expectKillTargets(chapter, {
                                   {1, 0, 6},
                                   {2, 0, 31},
                                   {4, 0, 29},
                                   {5, 0, 21},
                                   {6, 0, 35},
                                   {7, 0, 35},
                                   {8, 0, 36},
                                   {9, 0, 25},
                               });
}

// The order of the waves is part of the data and cannot be rebuilt by sorting on the trigger,
// since the negative markers stand between or after the timed waves. Groups of one kind are also
// kept apart when they repeat, as in the endless wave of stage 3, where one elite and two plain
// entries of kind 0 follow each other.
TEST(Chapter5Config, WavesOfTheOpeningDefenceLureAndDuelStagesMatchTheTable) {
    Chapter5Config chapter;
    // Stage 1 alone has no empty opening wave.
    expectWaves(chapter, 1,
                {
                    {1, 0, 1000, {{1, 8, false}}},
                    {5, 0, 1500, {{3, 0, false}, {2, 9, false}}},
                    {12, 0, 1800, {{1, 6, false}, {1, 4, false}, {2, 5, false}}},
                    {18, 2, 2100, {{2, 1, false}, {2, 7, false}}},
                    {24, 0, 2400, {{2, 8, false}, {2, 0, false}, {2, 7, false}}},
                    {31, 0, 2500, {{1, 4, false}, {3, 0, false}, {2, 3, false}}},
                    {38, 0, 3000, {{1, 0, false}, {3, 9, false}}},
                    {45, 0, 3400, {{1, 6, false}, {1, 0, false}, {3, 8, false}}},
                    {-2, 0, 3900, {{1, 8, false}, {1, 4, false}, {2, 9, false}}},
                });
    // This stage has no halt, so its waves run straight from the empty opening one to the endless
    // one. It has a time goal and no kill goal, so changing these groups leaves the kill targets
    // untouched.
    expectWaves(chapter, 3,
                {
                    {0, 0, 0, {}},
                    {1, 0, 1000, {{2, 6, false}, {3, 9, false}}},
                    {6, 0, 1500, {{1, 8, false}, {2, 7, false}}},
                    {12, 0, 1800, {{1, 4, false}, {1, 5, false}, {2, 3, false}}},
                    {20, 0, 2200, {{2, 1, false}, {3, 0, false}, {1, 9, false}}},
                    {27, 0, 2800, {{1, 6, true}, {1, 7, false}}},
                    {33, 2, 3000, {{1, 8, false}, {2, 9, false}}},
                    {40, 1, 3350, {{1, 4, true}, {2, 5, false}, {2, 7, false}}},
                    {50, 0, 3900, {{3, 0, false}, {1, 1, false}, {2, 9, false}}},
                    {-2, 0, 3900, {{1, 0, true}, {1, 0, false}, {1, 0, false}}},
                });
    // After the halt the triggers fall back from 29 to 28.
    expectWaves(
        chapter, 9,
        {
            {0, 0, 0, {}},
            {2, 0, 1100, {{1, 4, false}, {2, 7, false}, {2, 9, false}}},
            {7, 0, 1600, {{1, 8, false}, {2, 6, false}}},
            {15, 0, 2000, {{1, 4, true}, {2, 5, false}, {2, 9, false}}},
            {22, 0, 2200, {{1, 1, true}, {3, 0, false}, {2, 7, false}}},
            {29,
             0,
             2400,
             {{1, 8, true}, {1, 6, true}, {1, 0, false}, {1, 3, false}, {1, 2, false}, {1, 9, false}}},
            {-1, 0, 3200, {{1, 6, false}, {1, 7, true}}},
            {28, 0, 3200, {{1, 8, false}, {2, 9, false}}},
            {33, 0, 3900, {{1, 14, false}}},
            {-2, 0, 3900, {{1, 3, false}}},
        });
    // The duel has just the empty opening wave and one wave with the boss, which is why its row in
    // the stage table gives 2 waves.
    expectWaves(chapter, 10, {{0, 0, 0, {}}, {2, 0, 2400, {{1, 14, false}}}});
}

TEST(Chapter5Config, LureStageBossHasNoHookFlagAndTheAllyListIsNeverUsed) {
    Chapter5Config chapter;
    // The mode alone marks stage 9 as a lure stage. Code that looked for it in vHookBossStages
    // would find nothing, because that list is empty in this chapter.
    EXPECT_EQ(Stage::HookBossMode, chapter.vGameModes[8]);
    EXPECT_TRUE(chapter.vHookBossStages.empty());
    // Element 8 belongs to stage 9, the only stage with a time above 0.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 160, 0}), chapter.vHookBossTime);
    // The ally list names two NormalMode stages.
    EXPECT_EQ((std::vector<int32_t>{1, 6}), chapter.vAllyStages);
    // The mentor list still has one element for each listed ally stage, so the two lists stay the
    // same length even though the modes below do not call for an ally.
    EXPECT_EQ((std::vector<int32_t>{7, 6}), chapter.vAllyMentorTypes);
    EXPECT_EQ(Stage::NormalMode, chapter.vGameModes[0]);
    EXPECT_EQ(Stage::NormalMode, chapter.vGameModes[5]);
}

TEST(Chapter5Config, StageListsNameTheBossBarrierAndDialogueStages) {
    Chapter5Config chapter;
    // Stage 9 is listed together with the kill stage 5 and the duel stage 10, so a lure boss gets
    // its type and strength from the same lists as the others. Its position here, 1, is the index
    // into both of them.
    EXPECT_EQ((std::vector<int32_t>{5, 9, 10}), chapter.vBossStages);
    EXPECT_EQ((std::vector<std::vector<Boss::BossType>>{
                  {Boss::NyxarchType}, {Boss::XalthuunType}, {Boss::XalthuunType}}),
              chapter.vBossTypes);
    // One boss kind, two strengths: each stage reads its own entry.
    expectBossProperties(chapter, {{{120000, 4000, 0}}, {{250000, 4000, 0}}, {{200000, 5200, 0}}});
    // The stages and the positions below pair up by index: 2200 for stages 5 and 9, 2500 for stage
    // 10.
    EXPECT_EQ((std::vector<int32_t>{5, 9, 10}), chapter.vBarrierStages);
    EXPECT_EQ((std::vector<int32_t>{2200, 2200, 2500}), chapter.vBarrierPositions);
    EXPECT_EQ((std::vector<int32_t>{5, 9}), chapter.vDialogueStages);
}

TEST(Chapter5Config, FragmentsDropFromStages5And8And9AndDiamondsFrom5And10) {
    Chapter5Config chapter;
    // These are not the boss stages: stage 8 has no boss but drops fragments, while the duel in
    // stage 10 drops none. Drops therefore cannot be derived from vBossStages.
    expectEquipmentDropStages(chapter, {5, 8, 9});
    // The two boss stages named here give 8 diamonds each. Stage 9 is not among them, which agrees
    // with the 0 in the diamonds place of its drop list below.
    expectDiamondDrops(chapter, {5, 10}, 8);
    // equipType, equipSerial, fragmentCount, coalCount, drugCount, coins, diamonds, heroExp
    expectDropList(chapter, 9, {4, 4, 3, 150, 16, 82163, 0, 19236});
}

TEST(Chapter5Config, DialogueTriggersWaitForTheFieldToBeCleared) {
    Chapter5Config chapter;
    // The counts follow vDialogueStages, so 2 belongs to stage 5 and 1 to stage 9; the duel in
    // stage 10 has a boss but no dialogue entry.
    expectDialogueTriggerCounts(chapter, {2, 1});
    expectDialogueTriggersWaitForAClearedField(chapter);
}

TEST(Chapter5Config, DefaultListsAreCopiedForTenStages) {
    Chapter5Config chapter;
    expectDefaultListsCopied(chapter, 10);
}

TEST(Chapter5Config, PreDialoguesHaveTheTablesSpeakersAndQuotedLines) {
    Chapter5Config chapter;
    // In these stages the hero speaks both lines, so no assisting hero is needed and their last
    // column in the stage table is -1.
    for (int32_t stage : {1, 3, 7, 10}) {
        expectPreDialogueSpeakers(chapter, stage, {L"刃尊", L"刃尊"});
    }
    // The diviner is the assisting hero shown beside the hero on these two stages.
    for (int32_t stage : {5, 9}) {
        // The order of the names is the order of the lines: the hero speaks first and the diviner
        // answers.
        expectPreDialogueSpeakers(chapter, stage, {L"刃尊", L"卜者"});
    }
    for (int32_t stage : {2, 4, 6, 8}) {
        expectPreDialogueSpeakers(chapter, stage, {});
    }
    // Speaker checks would not notice a changed sentence, so one full line is compared here and
    // one for stage 10 at index 9.
    EXPECT_EQ(L"刃尊：听巫妖说他还有个哥哥，会不会他就是幕后的后手呢？", chapter.vPreDialogues[0][0]);
    EXPECT_EQ(L"刃尊：终于把他从老窝里勾引出来了！", chapter.vPreDialogues[9][0]);
}

} // namespace
