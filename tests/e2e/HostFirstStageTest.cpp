// Stage 1-1 played through game-host from the scripts and fixtures beside this file: won, lost, and won
// twice alike.
//
// The fixtures stand in for the main menu's first tutorial step: stage-1-1-fixture is a first start
// after that step (tutorial bit 0 set, the first skill on the HUD's first slot), saved by the game
// itself; stage-1-1-loss-fixture is the same profile with the battle lesson's bit 1 set as well, so
// that the loss is played without the lesson.
#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Achievement.h"
#include "game/profile/Equipment.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string E2E_DIR = std::string(GAME_TESTS_DIR) + "/e2e";
const std::string WIN_FIXTURE = E2E_DIR + "/stage-1-1-fixture";
const std::string LOSS_FIXTURE = E2E_DIR + "/stage-1-1-loss-fixture";
const std::string WIN_SCRIPT = E2E_DIR + "/stage-1-1-win.txt";
const std::string LOSS_SCRIPT = E2E_DIR + "/stage-1-1-loss.txt";

// A fresh copy of a fixture's folder inside the test's data folder, as a player's data folder.
std::string copyOfFixture(const std::string& fixture, const std::string& name) {
    const fs::path copy = fs::path(testsupport::dataDir()) / name;
    fs::remove_all(copy);
    fs::copy(fixture, copy, fs::copy_options::recursive);
    return copy.string();
}

testsupport::HostRun play(const std::string& fixture, const std::string& script, const std::string& name) {
    return testsupport::runHost(
        {"--seed", "7", "--data-dir", copyOfFixture(fixture, name), "--script", script});
}

// The profile the run's last `profile` line shows.
engine::JSONNode storedProfile(const testsupport::HostRun& run) {
    const std::vector<std::string> lines = run.linesStartingWith("profile ");
    EXPECT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines.empty() ? "" : lines.back(), "profile digest ok");
    return engine::JSONNode::parse(lines.empty() ? "{}"
                                                 : lines.front().substr(std::string("profile ").size()));
}

// The profile stored in a fixture's folder, read as the game reads it.
engine::JSONNode fixtureProfile(const std::string& fixture) {
    const engine::KeyValueStore store(fixture);
    return engine::JSONNode::parse(store.getStringForKey(Util::TAG(Player::KEY_Player)));
}

int64_t field(const engine::JSONNode& profile, const char* key) {
    const engine::JSONNode* value = profile.find(Util::TAG(key));
    return value ? value->asInt() : -1;
}

// One number of every record of a list (-1 where a record lacks it).
std::vector<int64_t> column(const engine::JSONNode& profile, const char* list, const char* key) {
    std::vector<int64_t> values;
    const engine::JSONNode* records = profile.find(Util::TAG(list));
    for (size_t i = 0; records && i < records->size(); ++i) {
        const engine::JSONNode* value = records->at(i).find(Util::TAG(key));
        values.push_back(value ? value->asInt() : -1);
    }
    return values;
}

// The HUD slot of the stored skill of that type, -2 when there is none.
int64_t skillSlot(const engine::JSONNode& profile, int32_t type) {
    const std::vector<int64_t> types = column(profile, Player::KEY_Skill, Player::KEY_SkillType);
    const std::vector<int64_t> slots = column(profile, Player::KEY_Skill, Player::KEY_SkillDashBoardIndex);
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i] == type) {
            return slots[i];
        }
    }
    return -2;
}

// The last dumped line of the node of that name: the run's final dump holds the screen the road ends on.
std::string lastDumpOf(const testsupport::HostRun& run, const std::string& name) {
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const std::string needle = "name=\"" + name + "\"";
    for (auto line = dump.rbegin(); line != dump.rend(); ++line) {
        if (line->find(needle) != std::string::npos) {
            return *line;
        }
    }
    return "";
}

struct ShownNode {
    const char* name;
    const char* shows; // a part of its dump line
};

void expectScreen(const testsupport::HostRun& run, const std::vector<ShownNode>& nodes) {
    for (const ShownNode& node : nodes) {
        EXPECT_NE(lastDumpOf(run, node.name).find(node.shows), std::string::npos)
            << node.name << " should show " << node.shows << ": " << lastDumpOf(run, node.name);
    }
}

struct FixtureRow {
    const std::string* folder;
    uint32_t tutorialMask;
};

TEST(HostFirstStage, TheFixturesLoadAsAFirstStartAfterTheMenusFirstStep) {
    const FixtureRow rows[] = {{&WIN_FIXTURE, 0x1}, {&LOSS_FIXTURE, 0x3}};
    const std::string script = testsupport::writeScript("profile.txt", "profile\n");
    for (const FixtureRow& row : rows) {
        SCOPED_TRACE(*row.folder);
        const testsupport::HostRun run =
            testsupport::runHost({"--data-dir", copyOfFixture(*row.folder, "load"), "--script", script});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const engine::JSONNode profile = storedProfile(run);
        EXPECT_EQ(field(profile, Player::KEY_GuideStep2), row.tutorialMask);
        EXPECT_EQ(skillSlot(profile, 0), 1) << "the first skill on the HUD's first slot";
        EXPECT_EQ(field(profile, Player::KEY_Chapter), 1);
        EXPECT_EQ(field(profile, Player::KEY_Stage), 1);
        EXPECT_EQ(field(profile, Player::KEY_Coin), 0);
        EXPECT_EQ(field(profile, Player::KEY_HeroLv), 1);
        EXPECT_EQ(field(profile, Player::KEY_HeroExp), 0);
        EXPECT_TRUE(run.linesStartingWith("save").empty()) << "loaded as it is, nothing rewritten";
    }
}

// Stage 1-1's drops (0, 7, 5, 5, 2, 2000, 0, 30) on a first clear: the cards halve coal and coins, and
// the first clear of 1-1 makes the fragments the prize and takes the potions away: five fragments of
// the suit-7 weapon (its piece is in the bag, so they are kept as five records), then 1000 coins, two
// coal and 30 experience on the result screen. Level 1 with 0 + 30 experience is level 2 (18 < 30 ≤
// 104), its bar at (30 - 18) / (104 - 18) = 13 %. The reached stage moves on to 1-2 and counts daily
// mission 0; the kill goal's 14 grunts (the waves' before the endless one, the lesson's included) end
// the fight, each counted once on daily mission 1. The lesson's skill counts achievement 0, its special
// attack achievement 34.
TEST(HostFirstStage, AWonFirstStageGrantsItsDropsMovesOnAndReportsTheFinish) {
    const testsupport::HostRun run = play(WIN_FIXTURE, WIN_SCRIPT, "win");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;

    EXPECT_EQ(run.linesStartingWith("java "),
              (std::vector<std::string>{"java startLevel \"1-1\"", "java eventLog \"GuideStep2\"",
                                        "java finishLevel \"1-1\"", "java setPlayerLevel 2",
                                        "java eventLog \"PassStage1_1\""}));

    const engine::JSONNode profile = storedProfile(run);
    const engine::JSONNode before = fixtureProfile(WIN_FIXTURE);
    const std::pair<const char*, int64_t> scalars[] = {
        {Player::KEY_Chapter, 1},      {Player::KEY_Stage, 2},  {Player::KEY_Coin, 1000},
        {Player::KEY_Diamond, 0},      {Player::KEY_HeroLv, 2}, {Player::KEY_HeroExp, 30},
        {Player::KEY_GuideStep2, 0x3},
    };
    for (const auto& [key, value] : scalars) {
        EXPECT_EQ(field(profile, key), value) << key;
    }
    std::vector<int64_t> supplies = column(before, Player::KEY_Supplys, Player::KEY_SupplyType);
    supplies.insert(supplies.end(), {Supply::Coal, Supply::Coal});
    EXPECT_EQ(column(profile, Player::KEY_Supplys, Player::KEY_SupplyType), supplies);
    EXPECT_EQ(column(profile, Player::KEY_Fragments, Player::KEY_EquipSerial),
              std::vector<int64_t>(5, Equipment::RazorSaint));
    EXPECT_EQ(column(profile, Player::KEY_Fragments, Player::KEY_EquipType),
              std::vector<int64_t>(5, Equipment::Weapon));
    EXPECT_EQ(column(profile, Player::KEY_Mission, Player::KEY_MissionCount),
              (std::vector<int64_t>{1, 14, 0, 0, 0, 0}));
    std::vector<int64_t> achievements(Achievement::ACHIEVEMENT_COUNT, 0);
    achievements[0] = 1;
    achievements[Achievement::FURY_KILL_NUM_SLOT] = 1;
    EXPECT_EQ(column(profile, Player::KEY_Achievement, Player::KEY_AchievementCount), achievements);

    expectScreen(run, {
                          {"GameComplete_WinPanel", " visible"},
                          {"GameComplete_LosePanel", " hidden"},
                          {"GameComplete_GoldAtlasLabel", "text=\"1000\""},
                          {"GameComplete_XpLabel", "text=\"30\""},
                          {"GameComplete_RewordSlot2", "visible image=\"GameComplete_DropSlot1.png\""},
                          {"GameComplete_Diamond", "image=\"GameComplete_Mine.png\""},
                          {"GameComplete_DiamondAtlasLabel", "text=\"2\""},
                          {"GameComplete_RewordSlot3", "visible image=\"GG_EquipFragmentBG1.png\""},
                          {"GameComplete_XpDrug", "image=\"RazorSaint_Weapon.png\""},
                          {"GameComplete_DrugAtlasLabel", "text=\"5\""},
                          {"GameComplete_RewordSlot4", " hidden"},
                          {"GameComplete_Lv2", "text=\"2\""},
                          {"GameComplete_Xp2", "percent=13"},
                          {"GameComplete_NextStage", " visible"},
                          {"GameComplete_BeStronger", " hidden"},
                      });
    EXPECT_NE(run.out.find("file=\"Battle/FirstWinEffect.plist\""), std::string::npos)
        << "a first clear's fireworks";
}

// Held right, the hero runs past the soldiers and they take the own fort: the loss grants nothing,
// moves nothing on and reports the failure; achievement 30 counts the lost battle.
TEST(HostFirstStage, ALostFirstStageGrantsNothingAndReportsTheFailure) {
    const testsupport::HostRun run = play(LOSS_FIXTURE, LOSS_SCRIPT, "loss");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;

    EXPECT_EQ(run.linesStartingWith("java "),
              (std::vector<std::string>{"java startLevel \"1-1\"", "java failLevel \"1-1\""}));

    const engine::JSONNode profile = storedProfile(run);
    const engine::JSONNode before = fixtureProfile(LOSS_FIXTURE);
    for (const char* key : {Player::KEY_Chapter, Player::KEY_Stage, Player::KEY_Coin, Player::KEY_Diamond,
                            Player::KEY_HeroLv, Player::KEY_HeroExp, Player::KEY_GuideStep2}) {
        EXPECT_EQ(field(profile, key), field(before, key)) << key;
    }
    EXPECT_EQ(column(profile, Player::KEY_Supplys, Player::KEY_SupplyType),
              column(before, Player::KEY_Supplys, Player::KEY_SupplyType));
    EXPECT_TRUE(column(profile, Player::KEY_Fragments, Player::KEY_EquipSerial).empty());
    const std::vector<int64_t> achievements =
        column(profile, Player::KEY_Achievement, Player::KEY_AchievementCount);
    ASSERT_EQ(achievements.size(), static_cast<size_t>(Achievement::ACHIEVEMENT_COUNT));
    EXPECT_EQ(achievements[Achievement::LOSE_GAME_SLOT], 1);
    EXPECT_EQ(column(profile, Player::KEY_Mission, Player::KEY_MissionCount)[Mission::PassNewStage], 0);

    expectScreen(run, {
                          {"GameComplete_LosePanel", " visible"},
                          {"GameComplete_WinPanel", " hidden"},
                          {"GameComplete_NextStage", " hidden"},
                          {"GameComplete_BattleAgain", " visible"},
                          {"GameComplete_MainMenu", " visible"},
                      });
    EXPECT_NE(run.out.find("animation=\"dead2\""), std::string::npos) << "the hero lies on the lose panel";
}

// The win replayed from fresh copies of the fixture: its dumps through the battle and on the result
// screen, every timeline line and the stored profile come out byte for byte alike.
TEST(HostFirstStage, TheWonStagePlaysAlikeTwice) {
    const testsupport::HostRun first = play(WIN_FIXTURE, WIN_SCRIPT, "first");
    const testsupport::HostRun second = play(WIN_FIXTURE, WIN_SCRIPT, "second");
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("BattleCompleteLayer"), std::string::npos) << "the result screen was dumped";
    EXPECT_EQ(second.out, first.out);
    const auto stored = [](const char* name) {
        return engine::KeyValueStore((fs::path(testsupport::dataDir()) / name).string())
            .getStringForKey(Util::TAG(Player::KEY_Player));
    };
    EXPECT_EQ(stored("second"), stored("first"));
}

} // namespace
