#include "game/stage/Chapter4Config.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "support/ChapterStageChecks.h"

#include <gtest/gtest.h>

namespace {

using Info = StageConfigBaseInfor;
using testsupport::NO_ENTRY;

TEST(Chapter4Config, StageTableColumnsMatchEveryStage) {
    Chapter4Config chapter;
    testsupport::expectStageColumns(
        chapter,
        {
            // stage, mode, waves, defend, hook, hero fort, enemy fort, soldier hp, attack,
            // endless interval, endless kinds, pre-dialogue hero
            {1, Info::FightWithAllyMode, 9, 0, 0, 34174, 25884, 370.0f, 200.0f, 7, {9, 4}, 7},
            {2, Info::NormalMode, 10, 0, 0, 37286, 27612, 370.0f, 203.0f, 7, {6, 0, 7}, -1},
            {3, Info::NormalMode, 10, 0, 0, 37957, 28092, 376.0f, 203.0f, 7, {6, 7, 9}, -1},
            {4, Info::NormalMode, 9, 90, 180, 41603, 30111, 420.0f, 225.0f, 12, {9, 0, 1}, -1},
            {5, Info::NormalMode, 10, 0, NO_ENTRY, 42085, 30591, 525.0f, 270.0f, 7, {0, 7, 3}, -1},
            {6, Info::FightWithAllyMode, 9, 0, NO_ENTRY, 42075, 39564, 525.0f, 270.0f, 7, {4, 9}, 6},
            {7, Info::NormalMode, 9, 0, NO_ENTRY, 44022, 41154, 532.0f, 273.0f, 7, {6, 7}, -1},
            {8, Info::NormalMode, 9, 0, NO_ENTRY, 45568, 42306, 532.0f, 273.0f, 7, {0, 3, 1}, -1},
            {9, Info::TerminateEnemyMode, 8, 0, NO_ENTRY, 46050, 42801, 550.0f, 276.0f, 9, {5, 1, 7}, -1},
            {10, Info::SoloBossMode, 2, 0, NO_ENTRY, 47436, 44004, 550.0f, 276.0f, 7, {6, 9}, -1},
        });
}

TEST(Chapter4Config, KillGoalTargetsComputedFromTheWavesMatchTheChapterFigures) {
    Chapter4Config chapter;
    // stage, goal index, kind, stored count, target from the waves before the first halt or endless wave
    testsupport::expectKillGoals(chapter, {
                                              {2, 0, 7, 7, 7},
                                              {3, 0, 5, 6, 3},
                                              {4, 0, 16, 5, 5},
                                              {5, 0, 15, 40, 22},
                                              {7, 0, 15, 28, 36},
                                              {8, 0, 15, 30, 32},
                                          });
}

TEST(Chapter4Config, OtherGoalsAndTheirTextsFollowTheStages) {
    Chapter4Config chapter;
    struct Row {
        int32_t stage;
        size_t goalIndex;
        int32_t type;
        int32_t kind;
        int32_t count;
        const wchar_t* text;
    };
    const Row rows[] = {
        {1, 0, Info::GoalDestroyEnemyFort, 0, 1, L"与圣骑士一起攻破堡垒"},
        {2, 1, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
        {5, 0, Info::GoalKillEnemies, 15, 40, L"消灭小甲侍卫 "},
        {5, 1, Info::GoalKillBoss, Boss::SkarrithType, 1, nullptr},
        {6, 0, Info::GoalDestroyEnemyFort, 0, 1, L"与辉灵一起攻破堡垒"},
        {8, 0, Info::GoalKillEnemies, 15, 30, L"消灭哨岗的敌人"},
        {9, 0, Info::GoalChaseMessenger, Soldier::Messenger, 1, nullptr},
        {9, 1, Info::GoalDestroyEnemyFort, 0, 0, nullptr},
        {10, 0, Info::GoalSoloBoss, Boss::ZorvuntarType, 1, nullptr},
    };
    const size_t goalCounts[] = {1, 2, 2, 2, 2, 1, 2, 2, 2, 1};
    ASSERT_EQ(10u, chapter.vStageGoals.size());
    for (int32_t stage = 1; stage <= 10; ++stage) {
        EXPECT_EQ(goalCounts[stage - 1], chapter.vStageGoals[stage - 1].size()) << "stage " << stage;
    }
    for (const Row& row : rows) {
        SCOPED_TRACE("stage " + std::to_string(row.stage) + " goal " + std::to_string(row.goalIndex + 1));
        ASSERT_LT(row.goalIndex, chapter.vStageGoals[row.stage - 1].size());
        const Info::StageGoal& goal = chapter.vStageGoals[row.stage - 1][row.goalIndex];
        EXPECT_EQ(row.type, goal.goalType);
        EXPECT_EQ(row.kind, goal.targetType);
        EXPECT_EQ(row.count, goal.targetCount);
        EXPECT_EQ(0, goal.progress);
        if (row.text) {
            ASSERT_NE(nullptr, goal.text);
            EXPECT_EQ(std::wstring(row.text), goal.text);
        } else {
            EXPECT_EQ(nullptr, goal.text);
        }
    }
    // The texts of stages 2, 3, 4, 5 and 7 keep their trailing blank.
    for (int32_t stage : {2, 3, 4, 5, 7}) {
        const wchar_t* text = chapter.vStageGoals[stage - 1][0].text;
        ASSERT_NE(nullptr, text) << "stage " << stage;
        EXPECT_EQ(L' ', std::wstring(text).back()) << "stage " << stage;
    }
}

TEST(Chapter4Config, SpotCheckedStagesHoldEveryWaveAsTheChapterWritesIt) {
    Chapter4Config chapter;
    testsupport::expectWaves(chapter, 1,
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
    testsupport::expectWaves(chapter, 2,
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
    testsupport::expectWaves(chapter, 5,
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
    testsupport::expectWaves(chapter, 10,
                             {
                                 {0, 0, 0, {}},
                                 {2, 0, 2400, {{1, 14, false}}},
                             });
}

TEST(Chapter4Config, BossBarrierAllyAndHookListsNameTheirStages) {
    Chapter4Config chapter;
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vBossStages);
    EXPECT_EQ((std::vector<std::vector<Boss::BossType>>{{Boss::SkarrithType}, {Boss::ZorvuntarType}}),
              chapter.vBossTypes);
    ASSERT_EQ(2u, chapter.vBossProperties.size());
    ASSERT_EQ(1u, chapter.vBossProperties[0].size());
    ASSERT_EQ(1u, chapter.vBossProperties[1].size());
    EXPECT_EQ(72000, chapter.vBossProperties[0][0].hp);
    EXPECT_EQ(1800, chapter.vBossProperties[0][0].attack);
    EXPECT_EQ(96000, chapter.vBossProperties[1][0].hp);
    EXPECT_EQ(1600, chapter.vBossProperties[1][0].attack);
    EXPECT_EQ(0, chapter.vBossProperties[1][0].extra);
    EXPECT_TRUE(chapter.vHookBossStages.empty());
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vBarrierStages);
    EXPECT_EQ((std::vector<int32_t>{2200, 2500}), chapter.vBarrierPositions);
    EXPECT_EQ((std::vector<int32_t>{1, 6}), chapter.vAllyStages);
    EXPECT_EQ((std::vector<int32_t>{7, 6}), chapter.vAllyMentorTypes);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 180}), chapter.vHookBossTime);
    EXPECT_EQ((std::vector<int32_t>{5, 10}), chapter.vDialogueStages);
    EXPECT_EQ(10u, chapter.vStageWinConditions.size());
    EXPECT_EQ(10u, chapter.vStageLoseConditions.size());
    EXPECT_EQ(10u, chapter.vDropLists.size());
}

TEST(Chapter4Config, EquipmentFragmentsDropOnlyFromTheBossStages) {
    Chapter4Config chapter;
    ASSERT_EQ(10u, chapter.vDropLists.size());
    for (int32_t stage = 1; stage <= 10; ++stage) {
        const Info::DropList& drop = chapter.vDropLists[stage - 1];
        bool dropsEquipment = drop.equipType >= 0 && drop.equipSerial >= 0 && drop.fragmentCount != 0;
        EXPECT_EQ(stage == 5 || stage == 10, dropsEquipment) << "stage " << stage;
    }
    const Info::DropList& stage10 = chapter.vDropLists[9];
    EXPECT_EQ(3, stage10.equipType);
    EXPECT_EQ(5, stage10.equipSerial);
    EXPECT_EQ(3, stage10.fragmentCount);
    EXPECT_EQ(100, stage10.coalCount);
    EXPECT_EQ(12, stage10.drugCount);
    EXPECT_EQ(55180, stage10.coins);
    EXPECT_EQ(8, stage10.diamonds);
    EXPECT_EQ(18546, stage10.heroExp);
}

TEST(Chapter4Config, DialogueTriggersWaitForTheFieldToBeCleared) {
    Chapter4Config chapter;
    ASSERT_EQ(2u, chapter.vDialogueConditions.size());
    ASSERT_EQ(2u, chapter.vDialogueConditions[0].size());
    ASSERT_EQ(1u, chapter.vDialogueConditions[1].size());

    BattleField field;
    BattleScene scene;
    scene.battleField = &field;
    BattleScene::s_ptrBattleScene = &scene;
    EnemyCreateManager::getInstance()->stageClock = 100;
    UnitInterface enemy;
    field.enemyUnits.push_back(&enemy);
    for (const std::vector<Info::Condition>& triggers : chapter.vDialogueConditions) {
        for (const Info::Condition& trigger : triggers) {
            EXPECT_FALSE(trigger());
        }
    }
    field.enemyUnits.clear();
    for (const std::vector<Info::Condition>& triggers : chapter.vDialogueConditions) {
        for (const Info::Condition& trigger : triggers) {
            EXPECT_TRUE(trigger());
        }
    }
    BattleScene::s_ptrBattleScene = nullptr;
}

TEST(Chapter4Config, PreBattleLinesHaveTheChapterSpeakers) {
    Chapter4Config chapter;
    testsupport::expectPreDialogues(chapter, {
                                                 {1, {L"刃尊", L"圣骑士", L"刃尊"}},
                                                 {2, {}},
                                                 {3, {}},
                                                 {4, {L"刃尊", L"刃尊"}},
                                                 {5, {}},
                                                 {6, {L"刃尊", L"辉灵", L"刃尊"}},
                                                 {7, {}},
                                                 {8, {}},
                                                 {9, {L"刃尊", L"刃尊"}},
                                                 {10, {}},
                                             });
    EXPECT_EQ(L"刃尊：术士这家伙跑的真快，不过逃跑时落下了一张加了密的纸条。", chapter.vPreDialogues[0][0]);
    // Luminar answers in punctuation and currency symbols only.
    const std::wstring symbols = L"？！…￥#%&*";
    const std::wstring& luminar = chapter.vPreDialogues[5][1];
    for (wchar_t c : luminar.substr(std::wstring(L"辉灵：").size())) {
        EXPECT_NE(std::wstring::npos, symbols.find(c)) << "character " << static_cast<int>(c);
    }
}

} // namespace
