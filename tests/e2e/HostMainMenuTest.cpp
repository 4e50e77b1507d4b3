#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::runHost;

// The dump line of the node of that name; empty when there is none.
std::string dumpLineOf(const std::vector<std::string>& dump, const std::string& name) {
    const auto found = std::find_if(dump.begin(), dump.end(), [&name](const std::string& line) {
        return line.find("name=\"" + name + "\"") != std::string::npos;
    });
    return found == dump.end() ? std::string() : *found;
}

// A new player on a wide phone: the cover, the map's loading screen, the map once its camera has flown
// to the first region, the first stage's preparation, and the back key.
TEST(HostMainMenu, ANewPlayerFindsOnlyTheFirstStageOpenAndTheBackKeyAsksToExit) {
    const std::string script =
        testsupport::writeScript("menu.txt", "wait 2.6\n"
                                             "tap CoverImage\n"
                                             "wait 2\n"
                                             "expect-scene MainMenuScene\n"
                                             "wait 1\n"
                                             "dump\n"
                                             "tap Button_1_2\n"
                                             "tap Button_1_1\n"
                                             "wait 0.5\n"
                                             "expect-node BattlePrepare_BeginBattleButton\n"
                                             "key back\n");
    const testsupport::HostRun run = runHost({"--screen", "1136x640", "--seed", "3", "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;

    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const std::string first = dumpLineOf(dump, "Button_1_1");
    EXPECT_NE(first.find(" touchable"), std::string::npos) << first;
    EXPECT_NE(first.find("image=\"MainMenuScene_Button.png\""), std::string::npos) << first;
    const std::string second = dumpLineOf(dump, "Button_1_2");
    EXPECT_EQ(second.find(" touchable"), std::string::npos) << second;
    EXPECT_NE(second.find("image=\"MainMenuScene_BossButton.png\""), std::string::npos) << second;
    const auto map = std::find_if(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("PanZoomLayer pos=") != std::string::npos;
    });
    ASSERT_NE(map, dump.end());
    EXPECT_NE(map->find("PanZoomLayer pos=150,-660 visible"), std::string::npos)
        << "the first region: " << *map;

    EXPECT_EQ(run.linesStartingWith("java startLevel"), std::vector<std::string>{}) << "only prepared";
    EXPECT_EQ(run.linesStartingWith("java exitGame"), std::vector<std::string>{"java exitGame"});
}

} // namespace
