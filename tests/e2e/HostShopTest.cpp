/*
 * Drives the shop by scripted taps and checks both the screens it shows and the profile it leaves.
 * The first two tests build their script from TO_THE_MAP and a road of their own and run it with
 * runRoad; the last two use play, which takes a script and a saved folder kept beside the tests.
 * In either case the "expect ok" lines are counted, so a script that stops early cannot pass for a
 * good one. The purchase tests then compare diamonds, coins and spending in the profile.
 */
#include "engine/json/JSONNode.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string E2E_DIR = std::string(GAME_TESTS_DIR) + "/e2e";

// The way from the cover to the map, put in front of each road by runRoad. Its expect-scene adds
// one "expect ok" line to the count of a test that uses it.
constexpr const char* TO_THE_MAP = "wait 2.6\n"
                                   "tap CoverImage\n"
                                   "wait 2\n"
                                   "expect-scene MainMenuScene\n"
                                   "wait 1\n";

// The shop from the map: it opens on the suit tab, its tabs switch, its own diamond slot switches the
// same shop to the exchange, and its return button closes it.
constexpr const char* SHOP_ROAD = "tap MainMenu_ShopButton\n"
                                  "wait 0.1\n"
                                  "expect-node Shop_SuitPanel\n"
                                  "tap Shop_PropNoChosenButton\n"
                                  "wait 0.1\n"
                                  "expect-node Shop_PropPanel\n"
                                  "tap Title_DiamondSlot\n"
                                  "wait 0.1\n"
                                  "expect-node Shop_AndroidRechargePanel\n"
                                  "tap Title_ReturnButton\n"
                                  "wait 0.1\n"
                                  "expect-node MainMenu_ShopButton\n";

testsupport::HostRun runRoad(const std::string& name, const std::string& road) {
    const std::string script = testsupport::writeScript(name, std::string(TO_THE_MAP) + road);
    // Screen size and seed are fixed so that a run can be repeated with the same layout and the
    // same random numbers.
    return testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                                 testsupport::pastFirstLessonFolder("shop-1"), "--script", script});
}

// A script kept beside these tests, played on a copy of a fixture's folder.
testsupport::HostRun play(const std::string& fixture, const std::string& script) {
    // The run saves into its data folder, so it gets a copy. The kept folder stays as it was, and
    // the exchange test reads it afterwards for the coins held before.
    return testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                                 testsupport::copyOfFolder(E2E_DIR + "/" + fixture, fixture), "--script",
                                 E2E_DIR + "/" + script});
}

// Reads the count stored in one slot of the profile's achievement array. Without that array the
// result is -1, which equals no amount expected here.
int64_t spent(const engine::JSONNode& profile, int32_t slot) {
    const engine::JSONNode* achievements = profile.find(Util::TAG(Player::KEY_Achievement));
    return achievements ? testsupport::storedNumber(&achievements->at(static_cast<size_t>(slot)),
                                                    Player::KEY_AchievementCount)
                        : -1;
}

TEST(HostShop, AShopOpenedFromTheMapSwitchesItsTabsAndCloses) {
    const testsupport::HostRun run = runRoad("shop.txt", SHOP_ROAD);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // One from the way to the map and four from SHOP_ROAD: the suit panel, the prop panel, the
    // recharge panel and the map's shop button. Successful taps print no such line.
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 5u) << run.out;
}

// The run ends with the shop still open: the map scene goes first, then the shop leaves without it.
TEST(HostShop, ARunEndingWithTheShopOpenEndsCleanly) {
    const testsupport::HostRun run = runRoad("shop-open.txt", "tap MainMenu_ShopButton\n"
                                                              "wait 0.1\n"
                                                              "expect-node Shop_SuitPanel\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // The map scene and the suit panel.
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 2u) << run.out;
}

// The store holds the unlock, the empty purse and the spending together.
TEST(HostShop, APlayerWith200DiamondsUnlocksTheThirdAssistingHero) {
    const testsupport::HostRun run = play("shop-200-diamonds-fixture", "shop-mentor.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 5u) << run.out;

    const engine::JSONNode profile = testsupport::printedProfile(run);
    // The third hero costs all of the 200 diamonds, so the purse is empty and the same 200 appear
    // as spent.
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Diamond), 0);
    EXPECT_EQ(spent(profile, Achievement::SPEND_DIAMOND_SLOT), 200);
    const engine::JSONNode* mentors = profile.find(Util::TAG(Player::KEY_Mentor));
    // Asserted, because the loop below dereferences it.
    ASSERT_NE(mentors, nullptr);
    int unlocked = 0;
    for (const engine::JSONNode& record : mentors->asArray()) {
        if (testsupport::storedNumber(&record, Player::KEY_MentorType) == Mentor::Vessaran2) {
            // Adds 1 for a record whose lock is false and 0 for a locked one. A sum of 1 therefore
            // means that the hero is present and unlocked in exactly one record; a missing hero
            // would leave 0.
            unlocked += !record.find(Util::TAG(Player::KEY_MentorLock))->asBool();
        }
    }
    EXPECT_EQ(unlocked, 1);
}

// The exchange: 40 diamonds for 100000 coins, stored with the spending.
TEST(HostShop, APlayerWith40DiamondsReadsThePropsAndExchangesThemForCoins) {
    const testsupport::HostRun run = play("shop-40-diamonds-fixture", "shop-exchange.txt");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 4u) << run.out;

    const engine::JSONNode profile = testsupport::printedProfile(run);
    const engine::JSONNode before = testsupport::storedProfile(E2E_DIR + "/shop-40-diamonds-fixture");
    // Measured against the untouched fixture, so the test does not depend on the coins it holds: a
    // start of 500 would have to end at 100500.
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Coin),
              testsupport::storedNumber(&before, Player::KEY_Coin) + 100000);
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Diamond), 0);
    EXPECT_EQ(spent(profile, Achievement::SPEND_DIAMOND_SLOT), 40);
}

} // namespace
