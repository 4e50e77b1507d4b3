#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A player whose first daily mission (win the furthest stage) is done and waits to be claimed.
constexpr const char* MISSION_ROAD = "wait 2.6\n"
                                     "tap CoverImage\n"
                                     "wait 2\n"
                                     "expect-scene MainMenuScene\n"
                                     "wait 1\n"
                                     "dump\n"
                                     "tap MainMenu_MissionButton\n"
                                     "wait 0.1\n"
                                     "dump\n"
                                     "tap Mission_getAllRewardButton\n"
                                     "profile\n"
                                     "tap Title_ReturnButton\n"
                                     "wait 0.1\n"
                                     "dump\n";

std::string dataWithTheFirstMissionDone() {
    const std::filesystem::path folder = std::filesystem::path(testsupport::dataDir()) / "mission";
    std::filesystem::create_directories(folder);
    engine::KeyValueStore::setDirectory(folder.string());
    Player* player = Player::getInstance();
    player->initPlayerFirstTime();
    player->m_nCoin = 0;
    player->m_nGuideStep2 = 1u; // past the first lesson, whose mask keeps the map to the first stage
    player->m_vMissions[Mission::PassNewStage].m_nCount = 1;
    player->save2Flash();
    return folder.string();
}

// The run's dumps, each a list of lines without the "dump " prefix.
std::vector<std::vector<std::string>> dumpsOf(const testsupport::HostRun& run) {
    std::vector<std::vector<std::string>> dumps;
    for (const std::string& line : run.linesStartingWith("dump ")) {
        const std::string node = line.substr(5);
        if (node.empty() || node.front() != ' ' || dumps.empty()) {
            dumps.emplace_back();
        }
        dumps.back().push_back(node);
    }
    return dumps;
}

size_t depthOf(const std::string& line) {
    return line.find_first_not_of(' ');
}

// Whether the node named `parent` has a direct child named `child` in the dump.
bool hasChildNamed(const std::vector<std::string>& dump, const std::string& parent,
                   const std::string& child) {
    for (size_t i = 0; i < dump.size(); ++i) {
        if (dump[i].find("name=\"" + parent + "\"") == std::string::npos) {
            continue;
        }
        const size_t depth = depthOf(dump[i]);
        for (size_t j = i + 1; j < dump.size() && depthOf(dump[j]) > depth; ++j) {
            if (depthOf(dump[j]) == depth + 2 &&
                dump[j].find("name=\"" + child + "\"") != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// The map marks the mission button; the missions screen takes that marker off and marks its daily tab;
// get-all pays the mission's 1000 coins and marks it claimed in the saved profile; back on the map the
// button waits for nothing.
TEST(HostMission, TheDoneMissionIsMarkedClaimedAllAtOnceAndTheMarkerGoes) {
    const std::string data = dataWithTheFirstMissionDone();
    const std::string script = testsupport::writeScript("mission.txt", MISSION_ROAD);
    const testsupport::HostRun run =
        testsupport::runHost({"--data-dir", data, "--screen", "1136x640", "--seed", "5", "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;

    const std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_TRUE(hasChildNamed(dumps[0], "MainMenu_MissionButton", "RedSpot")) << "a reward waits";
    EXPECT_FALSE(hasChildNamed(dumps[1], "MainMenu_MissionButton", "RedSpot")) << "the screen shows it";
    EXPECT_TRUE(hasChildNamed(dumps[1], "MissionTab_DailyMissionChosenImage", "RedSpot"));
    EXPECT_TRUE(hasChildNamed(dumps[1], "MissionTab_DailyMissionNoChosenImage", "RedSpot"));
    EXPECT_FALSE(hasChildNamed(dumps[1], "MissionTab_AchievementChosenImage", "RedSpot"));
    EXPECT_FALSE(hasChildNamed(dumps[2], "MainMenu_MissionButton", "RedSpot")) << "nothing waits any more";
    EXPECT_FALSE(hasChildNamed(dumps[2], "MissionPanel", "MissionPanel1")) << "the screen has gone";

    const std::vector<std::string> profiles = run.linesStartingWith("profile {");
    ASSERT_EQ(profiles.size(), 1u) << run.out;
    const std::string coins = "\"" + Util::TAG(Player::KEY_Coin) + "\":1000,";
    const std::string missions =
        "\"" + Util::TAG(Player::KEY_Mission) + "\":[{\"" + Util::TAG(Player::KEY_MissionCount) + "\":2}";
    EXPECT_NE(profiles[0].find(coins), std::string::npos) << profiles[0];
    EXPECT_NE(profiles[0].find(missions), std::string::npos) << profiles[0];
}

} // namespace
