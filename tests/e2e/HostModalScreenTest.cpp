// A modal screen over the map on the default 1136 x 640 frame: the player's taps beside its 960-wide
// layout reach nothing it covers.
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string E2E_DIR = std::string(GAME_TESTS_DIR) + "/e2e";

// A player past the first lesson, on the map once its entry blocker has gone.
const char* const TO_THE_MAP = "wait 2.6\n"
                               "tap CoverImage\n"
                               "wait 2\n"
                               "expect-scene MainMenuScene\n"
                               "wait 1\n";

testsupport::HostRun playOnTheMap(const std::string& name, const std::string& road) {
    const std::string script = testsupport::writeScript(name, std::string(TO_THE_MAP) + road + "dump\n");
    return testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir",
         testsupport::copyOfFolder(E2E_DIR + "/shop-40-diamonds-fixture", name + "-data"), "--script",
         script});
}

// The dumped nodes of that class.
size_t shown(const testsupport::HostRun& run, const std::string& className) {
    size_t count = 0;
    for (const std::string& line : run.linesStartingWith("dump")) {
        count += line.find(" " + className + " ") != std::string::npos;
    }
    return count;
}

TEST(HostModalScreen, TheMapsButtonsBesideTheLuckyWheelOpenNothingOverIt) {
    const testsupport::HostRun run = playOnTheMap("wheel.txt", "tap MainMenu_LuckyDiskButton\n"
                                                               "wait 0.5\n"
                                                               "tap MainMenu_LuckyDiskButton\n"
                                                               "wait 0.1\n"
                                                               "tap MainMenu_BagButton\n"
                                                               "wait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(shown(run, "LuckyWheel"), 1u) << run.out;
    EXPECT_EQ(shown(run, "BagLayer"), 0u) << run.out;
}

TEST(HostModalScreen, TheSignInAwardViewKeepsTheStageButtonsBeneathIt) {
    const testsupport::HostRun run = playOnTheMap("award.txt", "tap MainMenu_AwardButton\n"
                                                               "wait 0.1\n"
                                                               "expect-node Sign_MainMenuPanel\n"
                                                               "tap Button_1_1\n"
                                                               "wait 0.2\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(shown(run, "SignLayer"), 1u) << run.out;
    EXPECT_EQ(shown(run, "BattlePrepare"), 0u) << run.out;
}

// 40 diamonds buy no suit: the first press shows the diamond tip, and the buy button beside the tip
// cannot be pressed again while it shows.
TEST(HostModalScreen, TheShopsBuyButtonBesideTheDiamondTipIsNotPressedAgain) {
    const testsupport::HostRun run = playOnTheMap("tip.txt", "tap MainMenu_ShopButton\n"
                                                             "wait 0.1\n"
                                                             "tap Shop_SuitBuyButton4\n"
                                                             "wait 0.1\n"
                                                             "expect-node DiamondTipPanel\n"
                                                             "tap Shop_SuitBuyButton4\n"
                                                             "wait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.linesStartingWith("save ").size(), 1u) << run.out;
    EXPECT_EQ(shown(run, "DialogBoxLayer"), 1u) << run.out;
}

} // namespace
