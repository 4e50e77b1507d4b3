#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// A new player opens the equipment screen from the map: the starting suit's column is whole, so its
// panel offers the use button; the fifth suit is locked before the third chapter; the second tab shows
// the super suit.
constexpr const char* EQUIPMENT_ROAD = "wait 2.6\n"
                                       "tap CoverImage\n"
                                       "wait 2\n"
                                       "expect-scene MainMenuScene\n"
                                       "wait 1\n"
                                       "tap MainMenu_EquipmentButton\n"
                                       "wait 0.1\n"
                                       "expect-node Equipment_UseSuitButton1\n"
                                       "expect-node Equipment_CommonLock3\n"
                                       "tap Bag_ConsumableNochosenImage\n"
                                       "wait 0.1\n"
                                       "expect-node Equipment_SuperSuitPanel\n";

TEST(HostEquipment, ANewPlayerFindsTheStartingSuitWholeTheFifthLockedAndTheSuperSuitTab) {
    const std::string script = testsupport::writeScript("equipment.txt", EQUIPMENT_ROAD);
    const testsupport::HostRun run =
        testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                              testsupport::pastFirstLessonFolder("equipment-1"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_FALSE(run.linesStartingWith("expect ok").empty()) << run.out;
}

// A new player wears the starting suit with its use button: level 1's attack 66, defence 100, hit points
// 2497, critical rate 0.01 with the five razor saint pieces at level 0 and star 1 (attack 23 and 21,
// defence 78 and 52, hit points 1500 and 500, critical rate 0.02 and 0.01, agility 0.02, critical hit
// 0.03); the suit's two-piece effect adds 20 % of 2497 + 2000 hit points, rounded: 899.
constexpr const char* QUICK_EQUIP_ROAD = "wait 2.6\n"
                                         "tap CoverImage\n"
                                         "wait 2\n"
                                         "expect-scene MainMenuScene\n"
                                         "wait 1\n"
                                         "tap MainMenu_EquipmentButton\n"
                                         "wait 0.1\n"
                                         "tap Equipment_UseSuitButton1\n"
                                         "wait 0.1\n"
                                         "expect-text Bag_AttackNumLabel 110\n"
                                         "expect-text Bag_DefenseNumLabel 230\n"
                                         "expect-text Bag_HpNumLabel 4497\n"
                                         "expect-text Bag_CritRateNumLabel 4\n"
                                         "expect-text Bag_AgilityLabel 102\n"
                                         "expect-text Bag_CritHitLabel 203\n"
                                         "expect-text Bag_AttackAddLabel 0\n"
                                         "expect-text Bag_DefenceAddLabel 0\n"
                                         "expect-text Bag_HpAddLabel 899\n"
                                         "expect-text Bag_CritRateAddLabel 0\n"
                                         "expect-text Bag_AgilityAddLabel 0\n"
                                         "expect-text Bag_CritHitAddLabel 0\n"
                                         "profile\n";

TEST(HostEquipment, TheStartingSuitsUseButtonWearsItAndTheStatisticsShowItsShare) {
    const std::string script = testsupport::writeScript("quick-equip.txt", QUICK_EQUIP_ROAD);
    const testsupport::HostRun run =
        testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                              testsupport::pastFirstLessonFolder("equipment-2"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    const std::vector<std::string> profiles = run.linesStartingWith("profile {");
    ASSERT_EQ(profiles.size(), 1u) << run.out;
    const nlohmann::json stored = nlohmann::json::parse(profiles[0].substr(std::string("profile ").size()));
    EXPECT_EQ(stored[Util::TAG(Player::KEY_HeroSuit)], 7);
    EXPECT_EQ(stored[Util::TAG(Player::KEY_Equipments)].size(), 5u);
}

// The missing moss hermit weapon: its get button opens the purchase page with the suit's and the
// weapon's price and the stage that drops it; a new player has no coins for it.
constexpr const char* PIECE_PURCHASE_ROAD = "wait 2.6\n"
                                            "tap CoverImage\n"
                                            "wait 2\n"
                                            "expect-scene MainMenuScene\n"
                                            "wait 1\n"
                                            "tap MainMenu_EquipmentButton\n"
                                            "wait 0.1\n"
                                            "tap Equipment_CommonSuitCellBG1_2\n"
                                            "wait 0.1\n"
                                            "tap BagEquiped_GetButton\n"
                                            "wait 0.1\n"
                                            "expect-text BuyEquip_BuySuitLabel 100000\n"
                                            "expect-text BuyEquip_BuyOneLabel 50000\n"
                                            "expect-text BuyEquip_ChapterLabel 2\n"
                                            "expect-text BuyEquip_StageLabel 4\n"
                                            "tap BuyEquip_BuyOneButton\n"
                                            "wait 0.1\n"
                                            "expect-node CoinTipPanel\n";

TEST(HostEquipment, AMissingPiecesPurchasePageNamesItsPricesAndDropStageAndAsksForCoins) {
    const std::string script = testsupport::writeScript("piece-purchase.txt", PIECE_PURCHASE_ROAD);
    const testsupport::HostRun run =
        testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                              testsupport::pastFirstLessonFolder("equipment-3"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 6u) << run.out;
}

} // namespace
