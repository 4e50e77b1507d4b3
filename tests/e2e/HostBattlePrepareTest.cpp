// Battle preparation through game-host: a new player reads stage 1-1's rewards and tips and begins, or
// leaves by the return without a save; a richer player picks two skills, buys an assisting hero and
// begins with the skills in their slots.
#include "engine/json/JSONNode.h"
#include "game/heroes/Mentor.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Leads from the start to the map, where each test appends its own taps. The first wait outlasts
// the 2.5 seconds before the cover shows, and the last one the second in which the map's entry
// blocker takes every tap; with shorter waits the next tap would be lost.
constexpr const char* TO_THE_MAP = "wait 2.6\n"
                                   "tap CoverImage\n"
                                   "wait 2\n"
                                   "expect-scene MainMenuScene\n"
                                   "wait 1\n";

// The lines of the run after the first line that starts with `marker`.
std::vector<std::string> linesAfter(const testsupport::HostRun& run, const std::string& marker) {
    const std::vector<std::string> lines = run.lines();
    // rfind with position 0 can match only at the line's start, so a marker further inside a line
    // does not count.
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&marker](const std::string& line) { return line.rfind(marker, 0) == 0; });
    // The marker line itself is left out. A missing marker and one on the last line both give an
    // empty result, so a caller must rule that out before claiming that something is absent.
    return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at + 1, lines.end());
}

} // namespace

// The script begins the battle without picking a skill, from a folder made by
// pastFirstLessonFolder. Its dump comes before the begin button is tapped, so that it records the
// equipment tip before the scene changes to CartoonScene.
TEST(HostBattlePrepare, ANewPlayerReadsStageOnesRewardsAndTipsAndBegins) {
    const std::string script = testsupport::writeScript(
        "prepare-begin.txt", std::string(TO_THE_MAP) + "tap Button_1_1\n"
                                                       "wait 0.1\n"
                                                       "expect-text RewardCoinNumAtlasLabel 1000\n"
                                                       "expect-text RewardXPAtlasLabel 30\n"
                                                       "tap BattlePrepare_PropFrame2\n"
                                                       "expect-node Bag_ConsumableBackground1\n"
                                                       "tap BattlePrepare_EquipFragmentBackground\n"
                                                       "expect-node BattlePrepare_EquipFragmentMark2\n"
                                                       "dump\n"
                                                       "tap BattlePrepare_BeginBattleButton\n"
                                                       "wait 0.1\n"
                                                       "expect-scene CartoonScene\n");
    const testsupport::HostRun run = testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
        testsupport::pastFirstLessonFolder("prepare-1"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // This prefix matches the runner's "expect failed" lines; the script goes on after a failure,
    // so one run can print several.
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // The closing quote belongs to the prefix: without it, level "1-10" would match as well. The
    // count of one also rules out a level started twice.
    EXPECT_EQ(run.linesStartingWith("java startLevel \"1-1\"").size(), 1u) << run.out;
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    // Both texts must stand on the same dump line, so the picture has to be the icon's own and not
    // another node's.
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("name=\"Bag_Property_Icon\"") != std::string::npos &&
               line.find("RazorSaint_Weapon.png") != std::string::npos;
    })) << "the equipment tip shows the dropped piece";
}

// The dump at the end of the script is what the check for the vanished button reads; it follows
// the wait that gives the screen time to go.
TEST(HostBattlePrepare, TheReturnLeavesWithoutASave) {
    const std::string script = testsupport::writeScript(
        "prepare-return.txt", std::string(TO_THE_MAP) + "tap Button_1_1\n"
                                                        "wait 0.1\n"
                                                        "expect-node BattlePrepare_BeginBattleButton\n"
                                                        "tap Title_ReturnButton\n"
                                                        "wait 0.2\n"
                                                        "dump\n");
    const testsupport::HostRun run = testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
        testsupport::pastFirstLessonFolder("prepare-2"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // Looks only at what follows the moment the preparation screen is known to be open, so saves
    // made on the way there do not matter.
    const std::vector<std::string> after = linesAfter(run, "expect ok expect-node BattlePrepare_BeginBattleButton");
    // none_of is true for an empty range, so without this stop both checks below would pass on a
    // run that never got this far.
    ASSERT_FALSE(after.empty()) << run.out;
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [](const std::string& line) { return line.rfind("save ", 0) == 0; }))
        << "nothing changed, nothing saved";
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const std::string& line) {
        return line.find("name=\"BattlePrepare_BeginBattleButton\"") != std::string::npos;
    })) << "the screen has gone";
}

// Plays from a prepared profile, then reads the stored one back. The coins tie the checks
// together: 80000 at the start less the 70000 paid leaves 10000, and the achievement for spending
// must hold the same 70000.
TEST(HostBattlePrepare, APlayerPicksTwoSkillsBuysAnAssistingHeroAndBegins) {
    const std::string folder = testsupport::savedProfileFolder("prepare-buyer", [](Player& player) {
        player.m_nHeroLv = 5;
        player.m_vMentorInfos.front().m_bLock = false;
        // The check for skill index 2 at the end relies on this second slot being open.
        player.m_bSkillSlot2Unlock = true;
        player.m_nCoin = 80000;
        // Chapter 1 and stage 10 match Button_1_10, which the script taps on the map.
        player.m_nChapter = 1;
        player.m_nStage = 10;
    });
    const std::string script = testsupport::writeScript(
        "prepare-buy.txt", std::string(TO_THE_MAP) + "tap Button_1_10\n"
                                                     "wait 0.1\n"
                                                     "tap BattlePrepare_SkillNoChosenImage\n"
                                                     "wait 0.1\n"
                                                     "tap Image_Skill1\n"
                                                     "wait 0.1\n"
                                                     "tap Image_Skill3\n"
                                                     "wait 0.1\n"
                                                     "tap BattlePrepare_MentorNoChosenImage\n"
                                                     "wait 0.1\n"
                                                     "tap Image_Mentor2\n"
                                                     "wait 0.1\n"
                                                     "expect-node BattlePrepareBuyMentorPanel1\n"
                                                     "expect-text BPMentor_AttackLabel1 60\n"
                                                     "tap BPBuyMentor_UnlockButton1\n"
                                                     "wait 0.1\n"
                                                     // bought: a second tap picks the hero, opens no
                                                     // panel and pays nothing
                                                     "tap Image_Mentor2\n"
                                                     "wait 0.1\n"
                                                     "tap BattlePrepare_BeginBattleButton\n"
                                                     "wait 0.1\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir", folder, "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // One such line in the whole run: the second tap on Image_Mentor2 must not add another.
    EXPECT_EQ(run.linesStartingWith("java eventLog \"Orvenko\"").size(), 1u) << run.out;
    EXPECT_EQ(run.linesStartingWith("java startLevel \"1-10\"").size(), 1u) << run.out;

    // Read after the run has ended, so the checks see what reached the folder and not merely what
    // the game held in memory.
    const engine::JSONNode profile = testsupport::storedProfile(folder);
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Coin), 10000);
    const engine::JSONNode* mentors = profile.find(Util::TAG(Player::KEY_Mentor));
    ASSERT_NE(mentors, nullptr);
    EXPECT_EQ(mentors->at(Mentor::Orvenko2).find(Util::TAG(Player::KEY_MentorLock))->asBool(), false);
    const engine::JSONNode* achievements = profile.find(Util::TAG(Player::KEY_Achievement));
    ASSERT_NE(achievements, nullptr);
    EXPECT_EQ(testsupport::storedNumber(&achievements->at(Achievement::SPEND_COIN_SLOT), Player::KEY_AchievementCount),
              70000);
    const engine::JSONNode* skills = profile.find(Util::TAG(Player::KEY_Skill));
    ASSERT_NE(skills, nullptr);
    // The pictures count from 1 and the stored list from 0: Image_Skill1 is entry 0 and
    // Image_Skill3 is entry 2. The stored index follows the order of the taps, 1 and then 2.
    EXPECT_EQ(testsupport::storedNumber(&skills->at(0), Player::KEY_SkillDashBoardIndex), 1);
    EXPECT_EQ(testsupport::storedNumber(&skills->at(2), Player::KEY_SkillDashBoardIndex), 2);
    EXPECT_EQ(testsupport::storedNumber(&mentors->at(Mentor::Orvenko2), Player::KEY_MentorDashBoardIndex), 1)
        << "the bought hero was then picked";
}
