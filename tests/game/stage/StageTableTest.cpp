/*
 * Covers the readers that turn compact stage tables into record members, and the lookups that
 * later find a stage's value in them. The text parsers return false at the first fault but keep
 * what they had finished before it. The row readers sort goals and dialogue lines into ten stage
 * lists and drop rows for other stages. The lookups answer -1 or null where a stage has no entry,
 * so callers must check before using the result.
 */
#include "game/stage/StageTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Wave = StageConfigBaseInfor::StageWave;

TEST(StageTable, WaveNotationReadsTriggersFormationsPositionsAndEntries) {
    std::vector<Wave> waves;
    // A wave reads trigger / formation / x: entries, an entry being count x kind with an optional
    // e for elite. The escaped bytes are the Unicode minus sign, accepted like the ASCII one. The
    // literal is split after them because a hex escape takes in any hex digit that follows, and
    // would swallow the 1.
    ASSERT_TRUE(
        StageTable::parseWaves("0 / 0 / 0: none; 2 / 2 / 1100: 1x1, 3x0e; 1.9 / 3 / 3900: 1x14; \xE2\x88\x92"
                               "1 / 0 / 2000: 2x0; -2 / 0 / 3900: 1x3",
                               waves));
    ASSERT_EQ(5u, waves.size());
    // The word none gives a wave without entries; the wave itself still counts.
    EXPECT_TRUE(waves[0].vDetails.empty());
    EXPECT_FLOAT_EQ(0.0f, waves[0].triggerTime);
    EXPECT_FLOAT_EQ(2.0f, waves[1].triggerTime);
    EXPECT_EQ(StageConfigBaseInfor::FormStagger, waves[1].formType);
    EXPECT_EQ(1100, waves[1].posX);
    ASSERT_EQ(2u, waves[1].vDetails.size());
    EXPECT_EQ(1, waves[1].vDetails[0].count);
    EXPECT_EQ(1, waves[1].vDetails[0].soldierType);
    EXPECT_FALSE(waves[1].vDetails[0].isElite);
    EXPECT_EQ(3, waves[1].vDetails[1].count);
    EXPECT_EQ(0, waves[1].vDetails[1].soldierType);
    EXPECT_TRUE(waves[1].vDetails[1].isElite);
    EXPECT_FLOAT_EQ(1.9f, waves[2].triggerTime);
    EXPECT_EQ(14, waves[2].vDetails[0].soldierType);
    // Written with the Unicode minus, unlike the -2 of the next wave, and read as the same kind of
    // negative number.
    EXPECT_FLOAT_EQ(StageConfigBaseInfor::DIALOGUE_TRIGGER, waves[3].triggerTime);
    EXPECT_FLOAT_EQ(StageConfigBaseInfor::ENDLESS_TRIGGER, waves[4].triggerTime);
}

} // namespace

TEST(StageTable, WaveNotationFaultKeepsTheWavesBeforeIt) {
    struct Case {
        const char* text;
        size_t wavesKept;
    };
    // A wave is kept once its entry list is complete. After a trailing comma another entry is due,
    // so the wave is lost; after a trailing semicolon the wave is done and only the next is
    // missing. In "1x0 2x0" the first wave is also done before the stray text.
    const Case cases[] = {
        {"1 / 0 / 1000 1x0", 0},              // colon missing
        {"1 / 0 / 1000: 1x0; 2 / 0: 1x0", 1}, // x missing
        {"1 / 0 / 1000: 1x0; 2 / 0 / 1300:", 1},
        {"1 / 0 / 1000: 1y0", 0},
        {"1 / 0 / 1000: 1x0,", 0},
        {"1 / 0 / 1000: 1x0;", 1},
        {"1 / 0 / 1000: 1x0 2x0", 1},
        {"1 / 0.5 / 1000: 1x0", 0},       // a formation is a whole number
        {"1 / 0 / 100000000000: 1x0", 0}, // whole numbers beyond 32 bits
        {"1 / 0 / 1000: 2147483648x0", 0},
        {"1 / 0 / -2147483649: 1x0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Wave> waves;
        EXPECT_FALSE(StageTable::parseWaves(c.text, waves));
        EXPECT_EQ(c.wavesKept, waves.size());
    }
    std::vector<Wave> none;
    // Blank text and null are valid ways to write no waves, not faults.
    EXPECT_TRUE(StageTable::parseWaves("  ", none));
    EXPECT_TRUE(StageTable::parseWaves(nullptr, none));
    EXPECT_TRUE(none.empty());
}

TEST(StageTable, NumberListsReadInOrder) {
    std::vector<int32_t> kinds;
    EXPECT_TRUE(StageTable::parseNumbers("3, 1,2", kinds));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 2}), kinds);
    std::vector<int32_t> empty;
    EXPECT_TRUE(StageTable::parseNumbers("", empty));
    EXPECT_TRUE(empty.empty());
    std::vector<int32_t> broken;
    // Reading stops at x, and the 4 before it stays in the list.
    EXPECT_FALSE(StageTable::parseNumbers("4, x", broken));
    EXPECT_EQ((std::vector<int32_t>{4}), broken);
    std::vector<int32_t> limits;
    // Both ends of the 32-bit range must pass exactly, since a check that is off by one would
    // refuse them.
    EXPECT_TRUE(StageTable::parseNumbers("2147483647, -2147483648", limits));
    EXPECT_EQ((std::vector<int32_t>{INT32_MAX, INT32_MIN}), limits);
    std::vector<int32_t> endless;
    // Converting infinity to an integer is undefined, so the range has to be tested before the
    // cast. The 1 that follows is not read, because the first fault ends the list.
    EXPECT_FALSE(
        StageTable::parseNumbers((std::string(400, '9') + ", 1").c_str(), endless)); // reads as infinity
    EXPECT_TRUE(endless.empty());
}

TEST(StageTable, RowsFillThePerStageMembersInStageOrder) {
    const StageTable::StageRow stages[] = {
        {0, 0, 3330, 2772, 49, 28, 10, "0", -1},
        {4, 90, 7522, 4192, 93.5f, 37, 8, "0, 1, 2, 3", 5},
    };
    // Rows need not be in stage order. Those of one stage keep their relative order, so rows 0 and
    // 2 become goals 0 and 1 of stage 2.
    const StageTable::GoalRow goals[] = {
        {2, StageConfigBaseInfor::GoalKillEnemies, 15, 5, L"拷问侍卫寻找出路 "},
        {1, StageConfigBaseInfor::GoalKillEnemies, 0, 20, L"击败守门侍卫"},
        {2, StageConfigBaseInfor::GoalDestroyEnemyFort, 0, 0, nullptr},
        {11, StageConfigBaseInfor::GoalKillBoss, 1, 1, nullptr},
    };
    // Stage 3's two lines are separated by a row for stage 0, which belongs to no stage; the two
    // must still end up next to each other.
    const StageTable::LineRow lines[] = {
        {3, L"刃尊：我要出村啰~~"}, {0, L"刃尊：不属于任何一关"}, {3, L"(轰隆！)"}};
    StageConfigBaseInfor record;
    StageTable::readStages(record, stages);
    StageTable::readGoals(record, goals);
    StageTable::readPreDialogues(record, lines);

    // These lists have as many elements as there are rows, two here, whereas the goals and
    // dialogues below have ten whatever the rows hold.
    EXPECT_EQ((std::vector<StageConfigBaseInfor::GameModeType>{StageConfigBaseInfor::NormalMode,
                                                               StageConfigBaseInfor::DefendMode}),
              record.vGameModes);
    EXPECT_EQ((std::vector<int32_t>{0, 90}), record.vDefendTime);
    EXPECT_EQ((std::vector<int32_t>{3330, 7522}), record.vHeroFortHp);
    EXPECT_EQ((std::vector<int32_t>{2772, 4192}), record.vEnemyFortHp);
    EXPECT_EQ((std::pair<float, float>{93.5f, 37.0f}), record.vSoldierBaseProperty[1]);
    EXPECT_EQ((std::vector<int32_t>{10, 8}), record.vEndlessInterval);
    EXPECT_EQ(4u, record.vEndlessSoldierTypes[1].size());
    EXPECT_EQ(Soldier::Archer, record.vEndlessSoldierTypes[1][3]);
    EXPECT_EQ((std::vector<int32_t>{-1, 5}), record.vPreDialogueMentors);

    ASSERT_EQ(10u, record.vStageGoals.size()) << "every stage has its goal list, rows for stage 11 dropped";
    ASSERT_EQ(1u, record.vStageGoals[0].size());
    ASSERT_EQ(2u, record.vStageGoals[1].size());
    EXPECT_EQ(15, record.vStageGoals[1][0].targetType);
    // Compares characters, including the trailing space, which the reader must not trim.
    EXPECT_STREQ(L"拷问侍卫寻找出路 ", record.vStageGoals[1][0].text);
    EXPECT_EQ(StageConfigBaseInfor::GoalDestroyEnemyFort, record.vStageGoals[1][1].goalType);
    EXPECT_EQ(nullptr, record.vStageGoals[1][1].text);
    EXPECT_EQ(0, record.vStageGoals[1][1].progress);

    ASSERT_EQ(10u, record.vPreDialogues.size());
    EXPECT_TRUE(record.vPreDialogues[0].empty());
    EXPECT_EQ((std::vector<std::wstring>{L"刃尊：我要出村啰~~", L"(轰隆！)"}), record.vPreDialogues[2]);
}

TEST(StageTable, DefaultConditionsAreNormalModesListsCopiedPerStage) {
    StageConfigBaseInfor record;
    // The length follows the count passed in and is not held to ten stages. Checking element 19
    // shows that the last copy is filled too.
    StageTable::readDefaultConditions(record, 20);
    EXPECT_EQ(3u, record.vWinConditions.size());
    EXPECT_EQ(2u, record.vLoseConditions.size());
    ASSERT_EQ(20u, record.vStageWinConditions.size());
    ASSERT_EQ(20u, record.vStageLoseConditions.size());
    EXPECT_EQ(3u, record.vStageWinConditions[19].size());
    EXPECT_EQ(2u, record.vStageLoseConditions[19].size());
}

TEST(StageIndexing, StageListsMatchTheFirstEntryAndOnlyStagesOneToTen) {
    // Stage 9 occurs twice and must give position 1, the first. The values 20, 0, -1 and 11 are in
    // the list but are not stages from 1 to 10, so searching for them gives -1 all the same.
    const std::vector<int32_t> bossStages = {2, 9, 10, 20, 9, 0, -1, 11};
    struct Case {
        int32_t stage;
        int32_t position;
    };
    const Case cases[] = {{2, 0}, {9, 1}, {10, 2}, {1, -1}, {20, -1}, {0, -1}, {-1, -1}, {11, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(c.position, StageConfigBaseInfor::findStage(bossStages, c.stage));
    }
}

TEST(StageIndexing, ShortListsAnswerNullInsteadOfReadingPastTheirEnd) {
    const std::vector<int32_t> hookTime = {0, 0, 90, 0};
    // Stage 3 is element 2, which holds 90. Stage 5 lies past the four elements and stage 0 before
    // the first, so both give null.
    EXPECT_EQ(90, *StageConfigBaseInfor::perStage(hookTime, 3));
    EXPECT_EQ(nullptr, StageConfigBaseInfor::perStage(hookTime, 5));
    EXPECT_EQ(nullptr, StageConfigBaseInfor::perStage(hookTime, 0));
    EXPECT_EQ(nullptr, StageConfigBaseInfor::perStage(std::vector<int32_t>{}, 1));

    const std::vector<int32_t> barrierStages = {2, 9, 10};
    const std::vector<int32_t> barrierX = {2200, 2600};
    // Stage 9 is at position 1 of the stage list, so it reads element 1 of the values, 2600. Stage
    // 10 is at position 2, past the two values, and stage 3 is not listed; both give null.
    EXPECT_EQ(2600, *StageConfigBaseInfor::byStageList(barrierStages, barrierX, 9));
    EXPECT_EQ(nullptr, StageConfigBaseInfor::byStageList(barrierStages, barrierX, 10));
    EXPECT_EQ(nullptr, StageConfigBaseInfor::byStageList(barrierStages, barrierX, 3));
}
