// What `make run` plays (tests/e2e/first-battle.txt): a new player's first battle from a fresh profile,
// without a cloud backend, ended by the `summary` lines. The values come from the game's rules, not from
// the battle's timeline: stage 1-1's first clear pays 1000 coins and 30 experience (its drops, derived in
// HostFirstStageTest), 30 experience at level 1 is level 2, and the reached stage moves on to 1-2.
#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string E2E_DIR = std::string(GAME_TESTS_DIR) + "/e2e";
const std::string ROAD_SCRIPT = E2E_DIR + "/first-battle.txt";

std::string freshFolder(const std::string& name) {
    const fs::path folder = fs::path(testsupport::dataDir()) / name;
    fs::remove_all(folder);
    return folder.string();
}

// The road as `make run` starts it, into a fresh data folder.
testsupport::HostRun playRoad(const std::string& dataDir) {
    return testsupport::runHost({"--seed", "7", "--data-dir", dataDir, "--script", ROAD_SCRIPT});
}

// The summary lines, without their "summary " prefix.
std::vector<std::string> summaryOf(const testsupport::HostRun& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.linesStartingWith("summary ")) {
        lines.push_back(line.substr(std::string("summary ").size()));
    }
    return lines;
}

int64_t storedField(const std::string& dataDir, const char* key) {
    const engine::JSONNode profile = engine::JSONNode::parse(
        engine::KeyValueStore(dataDir).getStringForKey(Util::TAG(Player::KEY_Player)));
    const engine::JSONNode* value = profile.find(Util::TAG(key));
    return value ? value->asInt() : -1;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(HostFirstBattle, ANewPlayerWinsStageOneOneAndTheSummarySaysWhatItGave) {
    const std::string dataDir = freshFolder("run-profile");
    const testsupport::HostRun run = playRoad(dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("http ").size(), 2u) << "only the launch's two requests, failed at once";
    EXPECT_EQ(run.linesStartingWith("scene "),
              (std::vector<std::string>{"scene CoverScene", "scene LoadingScene", "scene MainMenuScene",
                                        "scene CartoonScene", "scene LoadingScene", "scene BattleScene",
                                        "scene LoadingScene", "scene MainMenuScene"}));

    EXPECT_EQ(summaryOf(run), (std::vector<std::string>{"won stage 1-1", "coins 0 -> 1000", "level 1 -> 2",
                                                        "experience 0 -> 30", "reached stage 1-1 -> 1-2",
                                                        "profile kept in " + dataDir + "/store.json"}));
    const std::vector<std::string> lines = run.lines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[lines.size() - 7], "summary won stage 1-1") << "the summary ends the timeline";
    EXPECT_EQ(lines.back().rfind("end ", 0), 0u);

    // What the summary says is what the data folder keeps.
    const std::pair<const char*, int64_t> kept[] = {
        {Player::KEY_Coin, 1000}, {Player::KEY_HeroLv, 2}, {Player::KEY_HeroExp, 30},
        {Player::KEY_Chapter, 1}, {Player::KEY_Stage, 2},
    };
    for (const auto& [key, value] : kept) {
        EXPECT_EQ(storedField(dataDir, key), value) << key;
    }
}

TEST(HostFirstBattle, TheRoadPlaysAlikeTwice) {
    const std::string dataDir = freshFolder("again");
    const testsupport::HostRun first = playRoad(dataDir);
    const std::string firstStore = readFile(dataDir + "/store.json");
    const testsupport::HostRun second = playRoad(freshFolder("again"));
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(readFile(dataDir + "/store.json"), firstStore);
}

// The summary of other runs: a lost battle, and a run that fights none in a temporary data folder.
TEST(HostFirstBattle, TheSummaryNamesALossAndARunWithoutABattle) {
    const std::string lossFolder = freshFolder("loss");
    fs::copy(E2E_DIR + "/stage-1-1-loss-fixture", lossFolder, fs::copy_options::recursive);
    const std::string lost =
        testsupport::writeScript("lost.txt", readFile(E2E_DIR + "/stage-1-1-loss.txt") + "\nsummary\n");
    const std::string idle = testsupport::writeScript("idle.txt", "wait 1\nsummary\n");
    const struct {
        const char* run;
        std::vector<std::string> arguments;
        std::vector<std::string> summary; // without its last line, where the profile is kept
        std::string kept;                 // a part of that line
    } rows[] = {
        {"the loss",
         {"--seed", "7", "--data-dir", lossFolder, "--script", lost},
         {"lost stage 1-1", "coins 0 -> 0", "level 1 -> 1", "experience 0 -> 0", "reached stage 1-1 -> 1-1"},
         "profile kept in " + lossFolder + "/store.json"},
        {"no battle",
         {"--script", idle},
         {"no battle fought to its result", "coins 0 -> 0", "level 1 -> 1", "experience 0 -> 0",
          "reached stage 1-1 -> 1-1"},
         "/store.json (a temporary folder, removed at the end)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.run);
        const testsupport::HostRun run = testsupport::runHost(row.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        std::vector<std::string> summary = summaryOf(run);
        ASSERT_EQ(summary.size(), row.summary.size() + 1) << run.out;
        EXPECT_NE(summary.back().find(row.kept), std::string::npos) << summary.back();
        summary.pop_back();
        EXPECT_EQ(summary, row.summary);
    }
}

} // namespace
