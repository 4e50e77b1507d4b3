#include "game/stage/StageTable.h"

#include <gtest/gtest.h>

namespace {

using Wave = StageConfigBaseInfor::StageWave;

TEST(StageTable, WaveNotationReadsTriggersFormationsPositionsAndEntries) {
    std::vector<Wave> waves;
    ASSERT_TRUE(
        StageTable::parseWaves("0 / 0 / 0: none; 2 / 2 / 1100: 1x1, 3x0e; 1.9 / 3 / 3900: 1x14; \xE2\x88\x92"
                               "1 / 0 / 2000: 2x0; -2 / 0 / 3900: 1x3",
                               waves));
    ASSERT_EQ(5u, waves.size());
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
    EXPECT_FLOAT_EQ(StageConfigBaseInfor::DIALOGUE_TRIGGER, waves[3].triggerTime);
    EXPECT_FLOAT_EQ(StageConfigBaseInfor::ENDLESS_TRIGGER, waves[4].triggerTime);
}

} // namespace
