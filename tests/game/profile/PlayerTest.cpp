/*
 * Checks how a Player gets its contents: the constructor's defaults, the first-start lists, the
 * reset of achievements and missions, copying, and the simulated data. It also checks how bag
 * slots are counted. Tests of plain construction and of simulated data use a local object, the
 * others the shared instance, because the static slot count reads that one. The slot test only
 * appends, so it needs the shared supply and fragment lists to be empty when it starts.
 */
#include "game/profile/Player.h"
#include "engine/platform/RandomDevice.h"

#include <gtest/gtest.h>

namespace {

// No set-up call is made here, so the skill and achievement lists are still empty: filling them is
// the job of initPlayerFirstTime and not of the constructor.
TEST(Player, NewProfileHasTheConstructorDefaults) {
    Player player;
    EXPECT_TRUE(player.m_bSoundEffect);
    EXPECT_TRUE(player.m_bMusicEffect);
    EXPECT_EQ(player.m_nCurChapter, 1);
    EXPECT_EQ(player.m_nChapter, 1);
    EXPECT_EQ(player.m_nStage, 1);
    EXPECT_EQ(player.m_nHeroLv, 1);
    EXPECT_EQ(player.m_eHeroSuit, Equipment::SteelSage);
    EXPECT_TRUE(player.m_bFirstWinStage60);
    EXPECT_TRUE(player.m_bGdtAd);
    EXPECT_TRUE(player.m_bDomobVideo);
    EXPECT_TRUE(player.m_bTestAd4AppStore);
    EXPECT_EQ(player.m_nGuideStep2, 0u);
    EXPECT_TRUE(player.m_vSkills.empty());
    EXPECT_TRUE(player.m_vAchievements.empty());
    EXPECT_FALSE(player.m_callback);
}

TEST(Player, FirstStartFillsTheStartingLists) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();

    // ASSERT is used for the sizes because the loops index into the lists; with a shorter list the
    // test has to stop here.
    ASSERT_EQ(player->m_vSkills.size(), 8u);
    for (int32_t type = 0; type < 8; ++type) {
        const Skill& skill = player->m_vSkills[type];
        // Position and type agree, so a skill can be found by using its type as the index. The
        // mentor list below follows the same rule.
        EXPECT_EQ(skill.type, type);
        EXPECT_EQ(skill.level, 1);
        EXPECT_EQ(skill.dashBoardIndex, -1);
    }
    ASSERT_EQ(player->m_vMentorInfos.size(), 9u);
    for (int32_t kind = 0; kind < 9; ++kind) {
        const Mentor::BasicInfo& info = player->m_vMentorInfos[kind];
        EXPECT_EQ(info.m_eType, kind);
        EXPECT_EQ(info.m_nLv, 1);
        EXPECT_EQ(info.m_nExp, 0);
        EXPECT_TRUE(info.m_bLock);
        EXPECT_EQ(info.m_nDashBoardIndex, -1);
    }
    ASSERT_EQ(player->m_vInventory.size(), 1u);
    ASSERT_EQ(player->m_vInventory[0].size(), 5u);
    for (int32_t part = 0; part < 5; ++part) {
        const Equipment& item = player->m_vInventory[0][part];
        EXPECT_EQ(item.m_eSerial, Equipment::RazorSaint);
        EXPECT_EQ(item.m_eType, part);
        EXPECT_EQ(item.m_nStar, 1);
        EXPECT_EQ(item.m_nXLocation, 0);
        EXPECT_EQ(item.m_nYLocation, part);
    }
    ASSERT_EQ(player->m_vSupplies.size(), 15u);
    const Supply::Type order[] = {Supply::HealBottle, Supply::Coal, Supply::Drug};
    for (size_t i = 0; i < 15; ++i) {
        // The three types repeat: entry 0 is a heal bottle, entry 4 a coal (4 % 3 = 1) and entry
        // 14 a drug (14 % 3 = 2), which makes five pieces of each.
        EXPECT_EQ(player->m_vSupplies[i].m_eType, order[i % 3]);
    }
    EXPECT_EQ(player->m_vAchievements.size(), 39u);
    EXPECT_EQ(player->m_vMissions.size(), 6u);
    for (const Achievement& a : player->m_vAchievements) {
        EXPECT_EQ(a.m_nCount, 0);
        EXPECT_EQ(a.m_nIndex, -1);
        EXPECT_EQ(a.m_nRewardType, 0);
    }
    EXPECT_TRUE(player->m_vFragments.empty());
    EXPECT_TRUE(player->m_vEquipments.empty());
    EXPECT_TRUE(player->m_vTalentPoints.empty());
    EXPECT_EQ(player->m_nCoin, 0);
    // The 15 pieces take three slots because they are of three types, and there are no fragments
    // yet.
    EXPECT_EQ(Player::getSupplyBagUsedSize(), 3);
}

// One list starts too short (3 instead of 39) and the other too long (10 instead of 6). Both must
// end at their full size, and the old count of 9 must be gone, so the reset may not just resize.
TEST(Player, AchievementResetReplacesBothLists) {
    Player* player = Player::getInstance();
    player->m_vAchievements.resize(3);
    player->m_vAchievements[0].m_nCount = 9;
    player->m_vMissions.resize(10);
    player->initAchievementMissionFirstTime();
    EXPECT_EQ(player->m_vAchievements.size(), 39u);
    EXPECT_EQ(player->m_vAchievements[0].m_nCount, 0);
    EXPECT_EQ(player->m_vMissions.size(), 6u);
}

// A slot is taken by a supply type or by a distinct fragment, and the number of pieces in it does
// not matter.
TEST(Player, BagSlotsCountSupplyTypesAndDistinctFragments) {
    Player* player = Player::getInstance();
    for (int i = 0; i < 7; ++i) {
        player->m_vSupplies.emplace_back(Supply::SuperDrug);
    }
    player->m_vSupplies.emplace_back(static_cast<Supply::Type>(7)); // a saved type without a slot
    // Seven pieces of one type share a slot, and the piece of type 7 adds none, so the result is 1
    // and not 2 or 8.
    EXPECT_EQ(Player::getSupplyBagUsedSize(), 1);
    for (int i = 0; i < 5; ++i) {
        player->m_vFragments.emplace_back(Equipment::Panda, Equipment::Flag, true, 0, 1, 0, 0);
    }
    // Five equal fragments add one slot: 1 + 1 = 2.
    EXPECT_EQ(Player::getSupplyBagUsedSize(), 2);
    player->m_vFragments.emplace_back(Equipment::Panda, Equipment::Weapon, true, 0, 1, 0, 0);
    player->m_vFragments.emplace_back(Equipment::MossHermit, Equipment::Flag, true, 0, 1, 0, 0);
    // A fragment that differs in type or in serial gets its own slot, so there are now three for
    // fragments and one for the supply: 4.
    EXPECT_EQ(Player::getSupplyBagUsedSize(), 4);
}

// Later changes to the original, both in a plain field and inside a list, must not reach the copy.
// The callback is copied along with the data.
TEST(Player, CopyIsASnapshot) {
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    player->m_nCoin = 50;
    player->m_callback = [](bool, void*) {};
    Player copy(*player);
    player->m_nCoin = 70;
    player->m_vSkills[0].level = 9;
    EXPECT_EQ(copy.m_nCoin, 50);
    EXPECT_EQ(copy.m_vSkills[0].level, 1);
    EXPECT_TRUE(copy.m_callback);
}

// With the random device fixed at 6 the suit is 6 and each column gets 2 + 2 = 4 items, so the
// sizes below can be exact.
TEST(Player, SimulationDataFillsEverySuitFromTheRandomDevice) {
    engine::RandomDevice::setFixedValue(6); // suit 6 % 9, and 2 + 6 % 4 items of every suit
    Player player;
    player.insertSimulationData();
    EXPECT_EQ(player.m_eHeroSuit, Equipment::MossHermit);
    EXPECT_EQ(player.m_vSkills.size(), 8u);
    ASSERT_EQ(player.m_vMentorInfos.size(), 9u);
    // The first mentor is unlocked here, unlike after a first start, where all nine are locked.
    EXPECT_FALSE(player.m_vMentorInfos[0].m_bLock);
    ASSERT_EQ(player.m_vInventory.size(), 8u);
    for (size_t column = 0; column < 8; ++column) {
        EXPECT_EQ(player.m_vInventory[column].size(), 4u);
        // The column's number is the serial of the suit in it, and an item's row is its place in
        // the column, so the fourth item lies in row 3.
        EXPECT_EQ(player.m_vInventory[column][0].m_eSerial, static_cast<int32_t>(column));
        EXPECT_EQ(player.m_vInventory[column][3].m_nYLocation, 3);
    }
}

} // namespace
