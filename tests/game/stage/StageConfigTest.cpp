/*
 * Checks the table of six chapter records that StageConfig builds once and shares, and the two
 * ways of reading it. One way takes the chapter and stage from the singleton Player and answers
 * empty when either is out of range; the other takes explicit numbers and moves them to the
 * nearest record and element. Both count chapters and stages from 1, while the vectors count from
 * 0. The tests leave their values in the shared profile, so a test that depends on it must write
 * chapter and stage before asking.
 */
#include "game/stage/StageConfig.h"
#include "game/profile/Player.h"
#include "game/stage/Chapter1Config.h"
#include "game/stage/Chapter2Config.h"
#include "game/stage/Chapter3Config.h"
#include "game/stage/Chapter4Config.h"
#include "game/stage/Chapter5Config.h"
#include "game/stage/Chapter6Config.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Record = StageConfigBaseInfor;

TEST(StageConfig, BuildsTheSixChapterRecordsOnceInChapterOrder) {
    StageConfig* accessor = StageConfig::getInstance();
    ASSERT_EQ(accessor, StageConfig::getInstance());
    ASSERT_EQ(6u, accessor->vChapterConfigs.size());
    // Copies the pointers rather than referring to the member, so the next comparison would notice
    // if a later getInstance call had rebuilt the records.
    std::vector<Record*> first = accessor->vChapterConfigs;
    EXPECT_EQ(first, StageConfig::getInstance()->vChapterConfigs);

    // The records have no type of their own to ask; each must hold what its chapter's constructor builds.
    const Chapter1Config chapter1;
    const Chapter2Config chapter2;
    const Chapter3Config chapter3;
    const Chapter4Config chapter4;
    const Chapter5Config chapter5;
    const Chapter6Config chapter6;
    // The array follows chapter order, so index c pairs chapter c + 1 with the stored record at
    // the same position.
    const Record* fresh[] = {&chapter1, &chapter2, &chapter3, &chapter4, &chapter5, &chapter6};
    for (size_t c = 0; c < 6; ++c) {
        SCOPED_TRACE(testing::Message() << "chapter " << c + 1);
        EXPECT_EQ(fresh[c]->vGameModes, first[c]->vGameModes);
        EXPECT_EQ(fresh[c]->vHeroFortHp, first[c]->vHeroFortHp);
        EXPECT_EQ(fresh[c]->vEnemyFortHp, first[c]->vEnemyFortHp);
        EXPECT_EQ(fresh[c]->vBossStages, first[c]->vBossStages);
    }
    // The loop above compares two results of the same constructors, so it cannot see a wrong value
    // in both. These literals pin chapter 1: stages 4 and 9 are defend stages and stage 10 is the
    // solo boss.
    EXPECT_EQ((std::vector<Record::GameModeType>{Record::NormalMode, Record::NormalMode, Record::NormalMode,
                                                 Record::DefendMode, Record::NormalMode, Record::NormalMode,
                                                 Record::NormalMode, Record::NormalMode, Record::DefendMode,
                                                 Record::SoloBossMode}),
              first[0]->vGameModes);
}

TEST(StageConfig, StageGoalsAreThoseOfTheProfilesCurrentChapterAndStageWhateverTheRecord) {
    Player* profile = Player::getInstance();
    const std::vector<Record*>& chapters = StageConfig::getInstance()->vChapterConfigs;
    Record unrelated;
    struct Case {
        int32_t chapter;
        int32_t stage;
    };
    for (const Case& c : {Case{1, 2}, Case{3, 10}, Case{6, 1}}) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " stage " << c.stage);
        profile->m_nCurChapter = c.chapter;
        profile->m_nCurStage = c.stage;
        // Chapter 3, stage 10 reads chapters[2] and its vStageGoals[9]. The call below goes to an
        // empty record, so the goals it returns can only come from the shared table.
        const auto& stored =
            chapters[static_cast<size_t>(c.chapter - 1)]->vStageGoals[static_cast<size_t>(c.stage - 1)];
        std::vector<Record::StageGoal> goals = unrelated.getStageGoals();
        ASSERT_EQ(stored.size(), goals.size());
        // Without this check an empty result would skip the loop, and the write to goals[0] would
        // be out of bounds.
        ASSERT_FALSE(goals.empty());
        for (size_t i = 0; i < goals.size(); ++i) {
            EXPECT_EQ(stored[i].goalType, goals[i].goalType);
            EXPECT_EQ(stored[i].targetType, goals[i].targetType);
            EXPECT_EQ(stored[i].targetCount, goals[i].targetCount);
            // Compares the text pointers, not the characters, so an equal string stored elsewhere
            // would fail.
            EXPECT_EQ(stored[i].text, goals[i].text) << "copies share the record's texts";
        }
        goals[0].progress = 7;
        EXPECT_EQ(0, stored[0].progress) << "a copy, not the record's goal";
    }
}

TEST(StageConfig, StageGoalsOfAChapterOrStageOutOfRangeAreEmpty) {
    Player* profile = Player::getInstance();
    // Each pair puts one number just outside its range, below and above, and keeps the other at a
    // valid 1.
    for (auto [chapter, stage] : {std::pair{0, 1}, std::pair{7, 1}, std::pair{1, 0}, std::pair{1, 11}}) {
        profile->m_nCurChapter = chapter;
        profile->m_nCurStage = stage;
        EXPECT_TRUE(Record().getStageGoals().empty()) << chapter << "-" << stage;
    }
}

TEST(StageConfig, APerStageValueOutsideTheRecordsReadsTheNearestChapterAndStage) {
    const StageConfig* accessor = StageConfig::getInstance();
    const std::vector<Record*>& chapters = accessor->vChapterConfigs;
    struct Case {
        int32_t chapter;
        int32_t stage;
        size_t record; // the record and element read
        size_t element;
    };
    // Chapter 7, stage 10 comes down to chapter 6, which is record 5, element 9. The INT32_MIN row
    // requires limiting the number before subtracting 1, since the subtraction would overflow.
    const Case cases[] = {
        {2, 3, 1, 2},
        {0, 1, 0, 0},
        {-4, 5, 0, 4},
        {7, 10, 5, 9},
        {3, 0, 2, 0},
        {3, 11, 2, 9},
        {INT32_MIN, INT32_MIN, 0, 0},
        {INT32_MAX, INT32_MAX, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " stage " << c.stage);
        const int32_t* fortHp = accessor->nearestStage(&Record::vEnemyFortHp, c.chapter, c.stage);
        ASSERT_NE(fortHp, nullptr);
        // Compares addresses because neighbouring stages may hold equal values, which would hide a
        // read of the wrong element.
        EXPECT_EQ(fortHp, &chapters[c.record]->vEnemyFortHp[c.element]);
    }
    // A list shorter than the stages reads its last element; an empty one has nothing to read.
    const int32_t* lureTime = accessor->nearestStage(&Record::vHookBossTime, 3, 9);
    ASSERT_NE(lureTime, nullptr);
    EXPECT_EQ(lureTime, &chapters[2]->vHookBossTime.back());
    // The null expected below tests the empty case only while chapter 2 has no hook times, so that
    // is asserted first.
    ASSERT_TRUE(chapters[1]->vHookBossTime.empty());
    EXPECT_EQ(accessor->nearestStage(&Record::vHookBossTime, 2, 1), nullptr);
}

} // namespace
