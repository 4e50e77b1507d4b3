#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    return testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--script", script});
}

TEST(HostShop, AShopOpenedFromTheMapSwitchesItsTabsAndCloses) {
    const testsupport::HostRun run = runRoad("shop.txt", SHOP_ROAD);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 5u) << run.out;
}

// The run ends with the shop still open: the map scene goes first, then the shop leaves without it.
TEST(HostShop, ARunEndingWithTheShopOpenEndsCleanly) {
    const testsupport::HostRun run = runRoad("shop-open.txt", "tap MainMenu_ShopButton\n"
                                                              "wait 0.1\n"
                                                              "expect-node Shop_SuitPanel\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 2u) << run.out;
}

} // namespace
