#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using testsupport::runHost;

std::string gameDataDir(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(testsupport::dataDir()) / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

// A new player's way into the first battle, as a player taps it: the cover (shown 2.5 s after the
// start), the world map's loading screen, the map (whose entry blocker takes every tap for its first
// second), the first stage's button, the first lesson's way through battle preparation (a chosen-skill
// slot, the first skill, the begin button: its mask takes every other tap), the story comic (skipped by
// two touches at the bottom-right corner: the first shows the hint), the battle's loading screen, then
// the two pre-battle lines tapped away (a tap anywhere, here the screen's middle) and the battle's start;
// the HUD shows the first start's five heal bottles.
const char* const ROAD_TO_THE_FIRST_BATTLE = "wait 2.6\n"
                                             "tap CoverImage\n"
                                             "wait 2\n"
                                             "expect-scene MainMenuScene\n"
                                             "wait 1\n"
                                             "tap Button_1_1\n"
                                             "wait 0.5\n"
                                             "tap Image_SelectSkill1\n"
                                             "tap Image_Skill1\n"
                                             "tap BattlePrepare_BeginBattleButton\n"
                                             "wait 0.5\n"
                                             "expect-scene CartoonScene\n"
                                             "touch 1130 10\n"
                                             "touch 1130 10\n"
                                             "wait 2\n"
                                             "expect-scene BattleScene\n"
                                             "wait 1.1\n"
                                             "touch 568 400\n"
                                             "wait 0.1\n"
                                             "touch 568 400\n"
                                             "wait 1.5\n"
                                             "expect-node DashBoardPanel\n"
                                             "expect-text Dash_HPBottleNumberLabel 5\n"
                                             "dump\n";

TEST(HostBattleRoad, FromTheCoverThroughTheMapIntoTheFirstBattleAndAlikeTwice) {
    const std::string script = testsupport::writeScript("road.txt", ROAD_TO_THE_FIRST_BATTLE);
    const testsupport::HostRun first =
        runHost({"--data-dir", gameDataDir("first"), "--seed", "7", "--script", script});
    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(first.linesStartingWith("scene"),
              (std::vector<std::string>{"scene CoverScene", "scene LoadingScene", "scene MainMenuScene",
                                        "scene CartoonScene", "scene LoadingScene", "scene BattleScene"}));
    EXPECT_EQ(first.linesStartingWith("java startLevel"),
              std::vector<std::string>{"java startLevel \"1-1\""});
    EXPECT_TRUE(first.linesStartingWith("expect fail").empty()) << first.out;
    const std::vector<std::string> dump = first.linesStartingWith("dump");
    EXPECT_EQ(std::count_if(dump.begin(), dump.end(),
                            [](const std::string& line) {
                                return line.find("Hero pos=" + std::to_string(1136 / 3)) != std::string::npos;
                            }),
              1)
        << "the hero stands on the playfield at a third of the screen";

    const testsupport::HostRun second =
        runHost({"--data-dir", gameDataDir("second"), "--seed", "7", "--script", script});
    EXPECT_EQ(second.out, first.out) << "the same road plays alike";
}

// The first battle's lesson goes on past its first panel (a tap on its background) and the player holds
// the joystick's right half. The joystick's pictures have no names: on the 1136-wide screen its halves'
// touch areas are x 45 to 277 (left) and 277 to 509 (right), y 55 to 265; (393, 160) is the right half's
// middle.
TEST(HostBattleRoad, TheFirstBattlesHeroRunsRightWhileTheJoysticksRightHalfIsHeld) {
    const std::string script = testsupport::writeScript(
        "run.txt", std::string(ROAD_TO_THE_FIRST_BATTLE) + "tap GuideLayer_BG1\n"
                                                           "hold 393 160 1\n"
                                                           "dump\n");
    const testsupport::HostRun run = runHost({"--data-dir", gameDataDir("run"), "--seed", "7", "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    int rightmost = 0;
    for (const std::string& line : run.linesStartingWith("dump")) {
        const size_t at = line.find("Hero pos=");
        if (at != std::string::npos) {
            rightmost = std::max(rightmost, std::stoi(line.substr(at + 9)));
        }
    }
    EXPECT_GT(rightmost, 1136 / 3 + 100) << "the hero ran right for about a second";
}

} // namespace
