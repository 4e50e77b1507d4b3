/*
 * Runs the host with scripted taps as far as the map and checks what the printed node dump says
 * about stages, clouds, marker and map position. Saved players are prepared in the test process:
 * profileAt writes a save through the shared Player and returns its folder, which the run then
 * receives as --data-dir. The dump is text with one node on a line, so nodes are found by their
 * quoted name and children by their indentation, two spaces a level.
 */
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using testsupport::runHost;

// The dump line of the node of that name; empty when there is none.
std::string dumpLineOf(const std::vector<std::string>& dump, const std::string& name) {
    // The closing quote is part of the search, so looking for Button_1_1 does not find
    // Button_1_10. The first match in dump order wins.
    const auto found = std::find_if(dump.begin(), dump.end(), [&name](const std::string& line) {
        return line.find("name=\"" + name + "\"") != std::string::npos;
    });
    return found == dump.end() ? std::string() : *found;
}

// A new player on a wide phone: the cover, the map's loading screen, the map once its camera has flown
// to the first region, the first stage's preparation, and the back key.
TEST(HostMainMenu, ANewPlayerFindsOnlyTheFirstStageOpenAndTheBackKeyAsksToExit) {
    // The dump is taken before the stage taps, so it shows the map without the preparation screen.
    // The back key comes last, while that screen is open.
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
    // A button absent from the dump would pass this check too, since its line would be empty; the
    // picture check below proves that it is there.
    EXPECT_EQ(second.find(" touchable"), std::string::npos) << second;
    EXPECT_NE(second.find("image=\"MainMenuScene_BossButton.png\""), std::string::npos) << second;
    const auto map = std::find_if(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("PanZoomLayer pos=") != std::string::npos;
    });
    // The search above leaves the position out, so a map in the wrong place is still found and its
    // line printed. Without this assertion a missing map would mean dereferencing end().
    ASSERT_NE(map, dump.end());
    EXPECT_NE(map->find("PanZoomLayer pos=150,-660 visible"), std::string::npos)
        << "the first region: " << *map;

    EXPECT_EQ(run.linesStartingWith("java startLevel"), std::vector<std::string>{}) << "only prepared";
    // Comparing whole vectors demands exactly one such line, with no arguments.
    EXPECT_EQ(run.linesStartingWith("java exitGame"), std::vector<std::string>{"java exitGame"});
}

// A host data folder holding a saved profile that has reached that stage.
std::string profileAt(int32_t chapter, int32_t stage) {
    // Each stage gets its own folder, such as reached5_6, so the cases do not share a save.
    const std::filesystem::path folder = std::filesystem::path(testsupport::dataDir()) /
                                         ("reached" + std::to_string(chapter) + "_" + std::to_string(stage));
    std::filesystem::create_directories(folder);
    engine::KeyValueStore::setDirectory(folder.string());
    Player* player = Player::getInstance();
    // The order matters: the stage is set after the first-time setup, which therefore cannot
    // overwrite it, and before save2Flash, which writes the profile to the directory chosen above.
    player->initPlayerFirstTime();
    player->m_nChapter = chapter;
    player->m_nStage = stage;
    player->save2Flash();
    return folder.string();
}

// Counts the spaces after the one that ends the word "dump". With four more spaces before the
// node, the first space is at 4 and the node at 9, giving 9 - 4 - 1 = 4.
size_t indentOf(const std::string& line) {
    return line.find_first_not_of(' ', line.find(' ') + 1) - line.find(' ') - 1;
}

// Whether the reached-stage marker stands directly under the dump line of `button`.
bool markerUnder(const std::vector<std::string>& dump, const std::string& button) {
    const auto found = std::find_if(dump.begin(), dump.end(), [&button](const std::string& line) {
        return line.find("name=\"" + button + "\"") != std::string::npos;
    });
    if (found == dump.end()) {
        return false;
    }
    // A node's descendants follow it with deeper indentation, so the walk ends at the first line
    // that is not deeper. For a button at 8, a marker at 10 counts, one at 12 belongs to a child
    // and is passed over, and a line at 8 stops the search.
    const size_t depth = indentOf(*found);
    for (auto line = found + 1; line != dump.end() && indentOf(*line) > depth; ++line) {
        if (indentOf(*line) == depth + 2 &&
            line->find("file=\"UI/MainMenu/NewTalent/Galaxy_Mentor.plist\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Saved players further on: the map opens over their region, with the clouds their progress has cleared
// gone, the marker on their stage and the boss pictures running.
TEST(HostMainMenu, ASavedPlayerSeesTheCloudsClearedAndTheMarkerOnTheReachedStage) {
    // shownClouds lists the clouds still covering the map at that stage; those left out must be
    // hidden. For 1-6 that means CZ_Cloud and AYSL_Cloud1.
    struct Case {
        int32_t chapter, stage;
        std::vector<std::string> shownClouds;
        std::string map;
    };
    const Case cases[] = {
        {1,
         6,
         {"AYSL_Cloud2", "MNRA_Cloud1", "MNRA_Cloud2", "XD_Cloud1", "XD_Cloud2", "TOVEK_Cloud1",
          "TOVEK_Cloud2", "Cqz_Cloud1", "Cqz_Cloud2"},
         "PanZoomLayer pos=150,-660 visible"},
        {5, 6, {"Cqz_Cloud2"}, "PanZoomLayer pos=-295,-100 visible"},
    };
    const std::vector<std::string> clouds = {"CZ_Cloud",     "AYSL_Cloud1", "AYSL_Cloud2", "MNRA_Cloud1",
                                             "MNRA_Cloud2",  "XD_Cloud1",   "XD_Cloud2",   "TOVEK_Cloud1",
                                             "TOVEK_Cloud2", "Cqz_Cloud1",  "Cqz_Cloud2"};
    const std::string script = testsupport::writeScript("reached.txt", "wait 2.6\n"
                                                                       "tap CoverImage\n"
                                                                       "wait 2\n"
                                                                       "expect-scene MainMenuScene\n"
                                                                       "wait 1\n"
                                                                       "dump\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.chapter << "-" << c.stage);
        const testsupport::HostRun run =
            runHost({"--data-dir", profileAt(c.chapter, c.stage), "--seed", "5", "--script", script});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
        const std::vector<std::string> dump = run.linesStartingWith("dump");
        for (const std::string& cloud : clouds) {
            const bool shown =
                std::find(c.shownClouds.begin(), c.shownClouds.end(), cloud) != c.shownClouds.end();
            const std::string line = dumpLineOf(dump, cloud);
            // A cleared cloud must still be in the dump, marked hidden: a missing node gives an
            // empty line, which fails either way.
            EXPECT_NE(line.find(shown ? " visible" : " hidden"), std::string::npos) << line;
        }
        const std::string reached = "Button_" + std::to_string(c.chapter) + "_" + std::to_string(c.stage);
        EXPECT_TRUE(markerUnder(dump, reached)) << reached;
        // Together with markerUnder, a count of one rules out a second marker on another stage.
        EXPECT_EQ(std::count_if(dump.begin(), dump.end(),
                                [](const std::string& line) {
                                    return line.find("Galaxy_Mentor.plist") != std::string::npos;
                                }),
                  1);
        EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [&c](const std::string& line) {
            return line.find(c.map) != std::string::npos;
        })) << c.map;
        // The frame name is left unclosed, so whichever idle frame the dump happens to catch will
        // match.
        EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const std::string& line) {
            return line.find("frame=\"bovrakin_idle") != std::string::npos;
        })) << "the chieftain's picture on 1-2";
    }
}

} // namespace
