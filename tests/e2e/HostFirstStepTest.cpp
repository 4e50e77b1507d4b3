// A new player's first tutorial step, as the player walks it: the map's panel a second after the menu
// opens, the stage button, battle preparation's chosen slot and skill picture, and the begin button.
#include "engine/json/JSONNode.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The dashboard slot of the stored skill of that type, -2 when the profile has no such skill.
int32_t storedSkillSlot(const engine::JSONNode& profile, int32_t type) {
    // A profile without the skill list gives a null pointer here, so the loop body never runs and
    // the answer is -2.
    const engine::JSONNode* skills = profile.find(Util::TAG(Player::KEY_Skill));
    for (size_t i = 0; skills && i < skills->size(); ++i) {
        const engine::JSONNode& skill = skills->at(i);
        const engine::JSONNode* skillType = skill.find(Util::TAG(Player::KEY_SkillType));
        const engine::JSONNode* slot = skill.find(Util::TAG(Player::KEY_SkillDashBoardIndex));
        // Both values must be there before either is read, so a record lacking its type or its
        // slot is passed over and the search goes on.
        if (skillType && slot && skillType->asInt() == type) {
            return static_cast<int32_t>(slot->asInt());
        }
    }
    return -2;
}

TEST(HostFirstStep, ANewPlayerIsLedFromTheMapThroughBattlePreparationIntoTheFirstBattle) {
    // The folder has to start empty: a profile left by an earlier run would put the player past
    // the first step. remove_all accepts a path that does not exist.
    const std::filesystem::path data = std::filesystem::path(testsupport::dataDir()) / "first-step";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The order follows the lesson: each panel is expected before the tap it leads to. The last
    // wait comes after the begin button, so `profile` shows what the finished step left behind.
    const std::string script =
        testsupport::writeScript("first-step.txt", "wait 2.6\n"
                                                   "tap CoverImage\n"
                                                   "wait 2\n"
                                                   "expect-scene MainMenuScene\n"
                                                   "wait 1\n"
                                                   "expect-node Step1Panel\n"
                                                   "tap Button_1_1\n"
                                                   "wait 0.2\n"
                                                   "expect-node Step2Panel\n"
                                                   "tap Image_SelectSkill1\n"
                                                   "expect-node Step3Panel\n"
                                                   "tap Image_Skill1\n"
                                                   "expect-node Step4Panel\n"
                                                   "tap BattlePrepare_BeginBattleButton\n"
                                                   "wait 0.2\n"
                                                   "profile\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "3", "--data-dir", data.string(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // The five are the menu scene and the four step panels. A script that ended early could print
    // no failure at all, so the count is checked too.
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 5u) << "every expectation ran: " << run.out;

    const std::vector<std::string> java = run.linesStartingWith("java ");
    // The whole list is compared, which fixes the order of the two calls and rules out a third.
    EXPECT_EQ(java, (std::vector<std::string>{"java eventLog \"GuideStep1\"", "java startLevel \"1-1\""}));

    const std::vector<std::string> profile = run.linesStartingWith("profile ");
    // The JSON stands on the first of the two lines; the count is asserted before profile[0] is
    // used.
    ASSERT_EQ(profile.size(), 2u) << run.out;
    const engine::JSONNode stored =
        engine::JSONNode::parse(profile[0].substr(std::string("profile ").size()));
    const engine::JSONNode* mask = stored.find(Util::TAG(Player::KEY_GuideStep2));
    ASSERT_NE(mask, nullptr) << profile[0];
    // Only bit 0 is tested, so the check holds whatever the mask's other bits are.
    EXPECT_EQ(mask->asUnsigned() & 1u, 1u) << "the first step is done";
    EXPECT_EQ(storedSkillSlot(stored, 0), 1) << "the first skill on the first slot";
}

} // namespace
