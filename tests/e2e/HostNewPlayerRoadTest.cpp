// A new player's road through game-host (tests/e2e/new-player-road.txt) against the loopback cloud
// backend: the first start's login and daily sign-in, the first tutorial step through the map and battle
// preparation, stage 1-1 won, the map again, the lucky wheel and the missions screen. Every step ends with a
// `profile` line; the checks of each step hold the profile, the Java calls, the scenes and the dumped screen
// of that step.
//
// The cloud's clock stands at 2026-12-27 12:30:00 UTC (tools/NewPlayerRoadCloud.h); the game decodes the
// server's times 1 h 1 min early (11:29:00), and the tests run with TZ=UTC (ctest's environment), so the
// decoded local hour is 11.
#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Achievement.h"
#include "game/profile/Equipment.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Networker.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"
#include "tools/NewPlayerRoadCloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string ROAD_SCRIPT = std::string(GAME_TESTS_DIR) + "/e2e/new-player-road.txt";
// The server's times are decoded 1 h 1 min early, seconds dropped.
constexpr std::time_t DECODED_CLOUD_CLOCK = tools::NEW_PLAYER_ROAD_CLOCK - 3660;

std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

// The loopback backend as the road finds it.
class RoadCloud {
public:
    RoadCloud() : m_cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key)) {
        m_bStarted = m_cloud.start();
        tools::prepareNewPlayerRoad(m_cloud);
    }
    bool started() const { return m_bStarted; }
    std::string origin() const { return m_cloud.getOrigin(); }

private:
    tools::LoopbackCloud m_cloud;
    bool m_bStarted = false;
};

std::string freshFolder(const std::string& name) {
    const fs::path folder = fs::path(testsupport::dataDir()) / name;
    fs::remove_all(folder);
    return folder.string();
}

testsupport::HostRun playRoad(const RoadCloud& cloud, const std::string& dataDir) {
    return testsupport::runHost(
        {"--seed", "7", "--cloud", cloud.origin(), "--data-dir", dataDir, "--script", ROAD_SCRIPT});
}

// The timeline cut after each `profile` line's digest: segment i is what step i showed.
struct Step {
    std::vector<std::string> lines;
    engine::JSONNode profile;
};

std::vector<Step> stepsOf(const testsupport::HostRun& run) {
    std::vector<Step> steps(1);
    for (const std::string& line : run.lines()) {
        if (line.rfind("profile {", 0) == 0) {
            steps.back().profile = engine::JSONNode::parse(line.substr(std::string("profile ").size()));
        } else if (line.rfind("profile digest", 0) == 0) {
            EXPECT_EQ(line, "profile digest ok");
            steps.emplace_back();
        } else {
            steps.back().lines.push_back(line);
        }
    }
    steps.pop_back(); // what follows the last profile
    return steps;
}

std::vector<std::string> linesStartingWith(const Step& step, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(step.lines.begin(), step.lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

bool hasLineWith(const Step& step, const std::string& text) {
    return std::any_of(step.lines.begin(), step.lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The dumped lines of the named node and of everything under it, from the step's last dump.
std::string subtreeOf(const Step& step, const std::string& name) {
    const std::string needle = "name=\"" + name + "\"";
    const auto depth = [](const std::string& line) { return line.find_first_not_of(' ', 4); };
    std::string subtree;
    for (auto line = step.lines.rbegin(); line != step.lines.rend(); ++line) {
        if (line->find(needle) == std::string::npos) {
            continue;
        }
        const size_t rootDepth = depth(*line);
        for (auto below = line.base();
             below != step.lines.end() && below->rfind("dump", 0) == 0 && depth(*below) > rootDepth;
             ++below) {
            subtree += *below + "\n";
        }
        return *line + "\n" + subtree;
    }
    return "";
}

int64_t field(const engine::JSONNode& profile, const char* key) {
    const engine::JSONNode* value = profile.find(Util::TAG(key));
    return value ? value->asInt() : -1;
}

std::vector<int64_t> column(const engine::JSONNode& profile, const char* list, const char* key) {
    std::vector<int64_t> values;
    const engine::JSONNode* records = profile.find(Util::TAG(list));
    for (size_t i = 0; records && i < records->size(); ++i) {
        const engine::JSONNode* value = records->at(i).find(Util::TAG(key));
        values.push_back(value ? value->asInt() : -1);
    }
    return values;
}

// The entry blocker: a touch-taking widget the size of the screen right under the map's layer.
const char* const MAP_BLOCKER = "dump     ui::Widget pos=568,320 visible touchable";

// The day of month of the server's time as the game decodes it (local time, UTC here).
int64_t decodedServerDay() {
    const std::time_t decoded = DECODED_CLOUD_CLOCK;
    std::tm fields{};
    localtime_r(&decoded, &fields);
    return fields.tm_mday;
}

// The wheel's prizes by the picture its prize panel shows.
struct WheelPrize {
    const char* picture;
    int64_t coins;
    int64_t diamonds;
    size_t coal;
};
const WheelPrize WHEEL_PRIZES[] = {
    {"LuckyDisk_Coin100.png", 100, 0, 0},   {"LuckyDisk_Coin500.png", 500, 0, 0},
    {"LuckyDisk_Coin1000.png", 1000, 0, 0}, {"LuckyDisk_Coal20.png", 0, 0, 20},
    {"LuckyDisk_Coal50.png", 0, 0, 50},     {"LuckyDisk_Diamond10.png", 0, 10, 0},
    {"LuckyDisk_Diamond50.png", 0, 50, 0},  {"LuckyDisk_Diamond100.png", 0, 100, 0},
    {"LuckyDisk_GetNone.png", 0, 0, 0},
};

size_t coalHeld(const engine::JSONNode& profile) {
    const std::vector<int64_t> types = column(profile, Player::KEY_Supplys, Player::KEY_SupplyType);
    return static_cast<size_t>(std::count(types.begin(), types.end(), Supply::Coal));
}

struct FieldValue {
    const char* key;
    int64_t value;
};
struct NodeShows {
    const char* node;
    const char* text; // a part of the node's dumped subtree; prefixed with '!' when it must not be there
};
struct RoadStepCheck {
    const char* step;
    std::vector<std::string> java;   // the step's Java calls, in order
    std::vector<std::string> scenes; // the scenes it entered, in order
    std::vector<FieldValue> fields;  // profile values after it
    std::vector<std::string> shown;  // dumped lines (parts) the step shows
    std::vector<std::string> absent; // dumped lines (parts) it does not
    std::vector<NodeShows> nodes;
};

std::vector<RoadStepCheck> roadChecks() {
    return {
        {"1 launch",
         {},
         {"scene CoverScene", "scene LoadingScene", "scene MainMenuScene"},
         {{Player::KEY_LoginCounter, 1},
          {Player::KEY_LoginTime, DECODED_CLOUD_CLOCK},
          {Player::KEY_Coin, 0},
          {Player::KEY_GuideStep2, 0}},
         {"http POST /1.1/classes/Login 201", "http GET /1.1/classes/Configure 200", MAP_BLOCKER},
         {"GuideLayer"},
         {{"SignLayer_Panel", " visible"}, {"SignLayer_GoodsLabel1", "text=\"5000\""}}},
        {"2 the first day's reward",
         {},
         {},
         {{Player::KEY_Coin, 5000}, {Player::KEY_LoginCounter, 1}},
         {"save "},
         {},
         {}},
        {"3 the sign-in closed",
         {},
         {},
         {{Player::KEY_Coin, 5000}, {Player::KEY_GuideStep2, 0}},
         {"PanZoomLayer pos=150,-660 visible"},
         {"SignLayer", MAP_BLOCKER},
         {{"Step1Panel", " visible"}}},
        {"4 battle preparation's first step",
         {"java eventLog \"GuideStep1\"", "java startLevel \"1-1\""},
         {},
         {{Player::KEY_GuideStep2, 0x1}},
         {},
         {},
         {}},
        {"5 stage 1-1 won",
         {"java eventLog \"GuideStep2\"", "java finishLevel \"1-1\"", "java setPlayerLevel 2",
          "java eventLog \"PassStage1_1\""},
         {"scene CartoonScene", "scene LoadingScene", "scene BattleScene"},
         {{Player::KEY_Chapter, 1},
          {Player::KEY_Stage, 2},
          {Player::KEY_Coin, 6000},
          {Player::KEY_Diamond, 0},
          {Player::KEY_HeroLv, 2},
          {Player::KEY_HeroExp, 30},
          {Player::KEY_GuideStep2, 0x3}},
         {},
         {},
         {{"GameComplete_GoldAtlasLabel", "text=\"1000\""}, {"GameComplete_XpLabel", "text=\"30\""}}},
        {"6 back on the map",
         {},
         {"scene LoadingScene", "scene MainMenuScene"},
         {{Player::KEY_Stage, 2}, {Player::KEY_Coin, 6000}},
         {},
         {"SignLayer", "GuideLayer"},
         {{"Button_1_2", "visible touchable"},
          {"Button_1_2", "ParticleSystemQuad pos=64,40 visible"},
          {"Button_1_3", "!touchable"},
          {"Button_1_3", "image=\"MainMenuScene_Button2.png\""},
          {"MainMenu_MissionButton", "Sprite name=\"RedSpot\""}}},
        {"7 the wheel opened",
         {},
         {},
         {{Player::KEY_LoginCounter, 1}, {Player::KEY_WheelClickClock, 0}, {Player::KEY_WheelClickDate, 0}},
         {"http PUT /1.1/classes/Login/"},
         {},
         {{"LuckyDisk_TryButton", "visible touchable"},
          {"LuckyDisk_TryButton", "!GreyEffect"},
          {"LuckyDisk_GetRewardTipPanel", " hidden"}}},
        {"7 the wheel spun",
         {},
         {},
         {{Player::KEY_WheelClickClock, 12}, {Player::KEY_WheelClickDate, decodedServerDay()}},
         {},
         {},
         {{"LuckyDisk_TryButton", "GreyEffect"},
          {"LuckyDisk_Disk", "rotation="},
          {"LuckyDisk_GetRewardTipPanel", " visible"}}},
        {"8 the missions screen",
         {},
         {},
         {},
         {},
         {},
         {{"MissionTab_DailyMissionChosenImage", "Sprite name=\"RedSpot\""},
          {"Mission_getAllRewardButton", "visible touchable"}}},
        {"8 its daily mission paid, back on the map",
         {},
         {},
         {},
         {},
         {},
         {{"MainMenu_MissionButton", "!RedSpot"}}},
    };
}

void expectStep(const Step& step, const RoadStepCheck& check) {
    SCOPED_TRACE(check.step);
    EXPECT_EQ(linesStartingWith(step, "java "), check.java);
    EXPECT_EQ(linesStartingWith(step, "scene "), check.scenes);
    for (const FieldValue& expected : check.fields) {
        EXPECT_EQ(field(step.profile, expected.key), expected.value) << expected.key;
    }
    for (const std::string& text : check.shown) {
        EXPECT_TRUE(hasLineWith(step, text)) << text;
    }
    for (const std::string& text : check.absent) {
        EXPECT_FALSE(hasLineWith(step, text)) << text;
    }
    for (const NodeShows& node : check.nodes) {
        const std::string subtree = subtreeOf(step, node.node);
        const bool mustLack = node.text[0] == '!';
        EXPECT_EQ(subtree.find(node.text + (mustLack ? 1 : 0)) == std::string::npos, mustLack)
            << node.node << " / " << node.text << ":\n"
            << subtree;
    }
}

TEST(HostNewPlayerRoad, FromTheFirstStartThroughTheSignInTheFirstStepStageOneTheWheelAndTheMissions) {
    ASSERT_STREQ(std::getenv("TZ"), "UTC")
        << "the road's hours are local hours: run it with TZ=UTC (as ctest does)";
    const RoadCloud cloud;
    ASSERT_TRUE(cloud.started());
    const testsupport::HostRun run = playRoad(cloud, freshFolder("road"));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;

    const std::vector<Step> steps = stepsOf(run);
    const std::vector<RoadStepCheck> checks = roadChecks();
    enum {
        LAUNCH,
        SIGN_IN_PAID,
        SIGN_IN_CLOSED,
        FIRST_STEP,
        STAGE_WON,
        MAP_AGAIN,
        WHEEL_OPEN,
        WHEEL_SPUN,
        MISSIONS_OPEN,
        MISSIONS_PAID
    };
    ASSERT_EQ(steps.size(), checks.size()) << "a profile line ends every step";
    for (size_t i = 0; i < checks.size(); ++i) {
        expectStep(steps[i], checks[i]);
    }

    // The lists the steps change: the day's missions cleared on the new day, the first skill slotted,
    // and the first stage's grants (its derivation: HostFirstStageTest).
    EXPECT_EQ(column(steps[SIGN_IN_PAID].profile, Player::KEY_Mission, Player::KEY_MissionCount),
              std::vector<int64_t>(6, 0));
    EXPECT_EQ(column(steps[SIGN_IN_CLOSED].profile, Player::KEY_Skill, Player::KEY_SkillDashBoardIndex),
              column(steps[LAUNCH].profile, Player::KEY_Skill, Player::KEY_SkillDashBoardIndex))
        << "no skill slotted before battle preparation";
    EXPECT_EQ(column(steps[FIRST_STEP].profile, Player::KEY_Skill, Player::KEY_SkillDashBoardIndex).at(0), 1);
    const engine::JSONNode& won = steps[STAGE_WON].profile;
    EXPECT_EQ(column(won, Player::KEY_Mission, Player::KEY_MissionCount),
              (std::vector<int64_t>{1, 14, 0, 0, 0, 0}));
    std::vector<int64_t> supplies =
        column(steps[FIRST_STEP].profile, Player::KEY_Supplys, Player::KEY_SupplyType);
    supplies.insert(supplies.end(), {Supply::Coal, Supply::Coal});
    EXPECT_EQ(column(won, Player::KEY_Supplys, Player::KEY_SupplyType), supplies);
    EXPECT_EQ(column(won, Player::KEY_Fragments, Player::KEY_EquipSerial),
              std::vector<int64_t>(5, Equipment::RazorSaint));
    std::vector<int64_t> achievements(Achievement::ACHIEVEMENT_COUNT, 0);
    achievements[0] = 1;
    achievements[Achievement::FURY_KILL_NUM_SLOT] = 1;
    EXPECT_EQ(column(won, Player::KEY_Achievement, Player::KEY_AchievementCount), achievements);

    // The wheel grants the row of the prize it shows, at the disk's stop; the spin is recorded at the tap.
    const std::string shown = subtreeOf(steps[WHEEL_SPUN], "LuckyDisk_GetRewardText");
    const auto prize =
        std::find_if(std::begin(WHEEL_PRIZES), std::end(WHEEL_PRIZES), [&shown](const WheelPrize& row) {
            return shown.find(std::string("image=\"") + row.picture + "\"") != std::string::npos;
        });
    ASSERT_NE(prize, std::end(WHEEL_PRIZES)) << shown;
    const engine::JSONNode& before = steps[MAP_AGAIN].profile;
    const engine::JSONNode& spun = steps[WHEEL_SPUN].profile;
    EXPECT_EQ(field(spun, Player::KEY_Coin) - field(before, Player::KEY_Coin), prize->coins)
        << prize->picture;
    EXPECT_EQ(field(spun, Player::KEY_Diamond) - field(before, Player::KEY_Diamond), prize->diamonds)
        << prize->picture;
    EXPECT_EQ(coalHeld(spun) - coalHeld(before), prize->coal) << prize->picture;

    // The missions screen counts the done missions into the sixth before it shows them; the get-all
    // button pays the first mission's 1000 coins and marks it claimed (its target + 1).
    const engine::JSONNode& paid = steps[MISSIONS_PAID].profile;
    EXPECT_EQ(column(steps[MISSIONS_OPEN].profile, Player::KEY_Mission, Player::KEY_MissionCount),
              (std::vector<int64_t>{1, 14, 0, 0, 0, 1}));
    EXPECT_EQ(column(paid, Player::KEY_Mission, Player::KEY_MissionCount),
              (std::vector<int64_t>{2, 14, 0, 0, 0, 1}));
    EXPECT_EQ(field(paid, Player::KEY_Coin) - field(steps[MISSIONS_OPEN].profile, Player::KEY_Coin), 1000);
}

TEST(HostNewPlayerRoad, TheRoadPlaysAlikeTwice) {
    const RoadCloud firstCloud;
    const RoadCloud secondCloud;
    ASSERT_TRUE(firstCloud.started() && secondCloud.started());
    const std::string firstFolder = freshFolder("first");
    const std::string secondFolder = freshFolder("second");
    const testsupport::HostRun first = playRoad(firstCloud, firstFolder);
    const testsupport::HostRun second = playRoad(secondCloud, secondFolder);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(engine::KeyValueStore(secondFolder).getStringForKey(Util::TAG(Player::KEY_Player)),
              engine::KeyValueStore(firstFolder).getStringForKey(Util::TAG(Player::KEY_Player)));
}

// Without a cloud origin the login gets no answer: no new day, so no sign-in pop-up; the first step's
// overlay comes with the map (its loading screen ends about 0.9 s after the tap on the cover) and shows
// its panel a second later. The wheel's button is there (its switch is on by default), but the panel's
// mask takes the tap on it: the first lesson leads to the first stage only.
TEST(HostNewPlayerRoad, WithoutTheCloudTheMapOpensWithTheFirstStepNoPopUpAndAnIdleWheel) {
    const std::string script = testsupport::writeScript("offline.txt", "wait 2.6\n"
                                                                       "tap CoverImage\n"
                                                                       "wait 1\n"
                                                                       "expect-scene MainMenuScene\n"
                                                                       "dump\n"
                                                                       "wait 1\n"
                                                                       "expect-node Step1Panel\n"
                                                                       "tap MainMenu_LuckyDiskButton\n"
                                                                       "wait 1.5\n"
                                                                       "dump\n"
                                                                       "profile\n");
    const testsupport::HostRun run =
        testsupport::runHost({"--seed", "7", "--data-dir", freshFolder("offline"), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;
    const std::vector<Step> steps = stepsOf(run);
    ASSERT_EQ(steps.size(), 1u);
    expectStep(steps[0], {"offline map",
                          {},
                          {"scene CoverScene", "scene LoadingScene", "scene MainMenuScene"},
                          {{Player::KEY_LoginCounter, 0}, {Player::KEY_Coin, 0}},
                          {"http POST /1.1/classes/Login 0", "GuideLayer pos="},
                          {"SignLayer", "LuckyWheel pos="},
                          {{"Step1Panel", " visible"}, {"MainMenu_LuckyDiskButton", "visible touchable"}}});
    const std::vector<std::string> dump = linesStartingWith(steps[0], "dump");
    const auto firstPanel = std::find_if(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("name=\"Step1Panel\"") != std::string::npos;
    });
    ASSERT_NE(firstPanel, dump.end());
    EXPECT_NE(firstPanel->find(" hidden"), std::string::npos) << "on entry the first panel waits its second";
}

// Past the first lesson, without a cloud origin the wheel opens with no server time: its spin button
// stays grey and its countdown at "00".
TEST(HostNewPlayerRoad, WithoutTheCloudTheWheelOpensIdle) {
    const std::string script = testsupport::writeScript("offline-wheel.txt", "wait 2.6\n"
                                                                             "tap CoverImage\n"
                                                                             "wait 2\n"
                                                                             "expect-scene MainMenuScene\n"
                                                                             "tap MainMenu_LuckyDiskButton\n"
                                                                             "wait 1.5\n"
                                                                             "dump\n"
                                                                             "profile\n");
    const testsupport::HostRun run =
        testsupport::runHost({"--seed", "7", "--data-dir",
                              testsupport::pastFirstLessonFolder("offline-wheel"), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;
    const std::vector<Step> steps = stepsOf(run);
    ASSERT_EQ(steps.size(), 1u);
    expectStep(steps[0], {"offline wheel",
                          {},
                          {"scene CoverScene", "scene LoadingScene", "scene MainMenuScene"},
                          {{Player::KEY_LoginCounter, 0}, {Player::KEY_Coin, 0}},
                          {"http POST /1.1/classes/Login 0", "LuckyWheel pos="},
                          {"SignLayer"},
                          {{"LuckyDisk_TryButton", "!touchable"},
                           {"LuckyDisk_TryButton", "GreyEffect"},
                           {"LuckyDisk_TimeHour", "text=\"00\""},
                           {"LuckyDisk_TimeMin", "text=\"00\""},
                           {"LuckyDisk_TimeSec", "text=\"00\""}}});
}

} // namespace
