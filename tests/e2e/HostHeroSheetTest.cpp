// The hero sheet through game-host: a new player reads the hero's numbers; a level-5 player with coins
// upgrades the first skill, and the store holds what it paid; the same player reads the talent trees; a
// level-3 player spends, takes back and saves a talent point; a player's first assisting hero shows its
// numbers and a skill on the roster tab, and drinks two drugs on the level-up screen.
#include "engine/json/JSONNode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every script in this file starts with this road and appends its own commands, so it has to end
// in a line break. Its expect-scene prints one `expect ok` line, which the counts below include.
constexpr const char* TO_THE_HERO_SHEET = "wait 2.6\n"
                                          "tap CoverImage\n"
                                          "wait 2\n"
                                          "expect-scene MainMenuScene\n"
                                          "wait 1\n"
                                          "tap MainMenu_CharacterButton\n"
                                          "wait 0.1\n";

// A player's data folder holding a first-start profile at hero level `level` with 1000 coins and every
// lesson behind it, then `adjust`ed.
std::string playerAtLevel(int level, const std::function<void(Player&)>& adjust = {}) {
    // The folder's name comes from the level alone, so tests asking for the same level share a
    // name whatever their adjustments are.
    return testsupport::savedProfileFolder("level-" + std::to_string(level), [&](Player& player) {
        player.m_nHeroLv = level;
        player.m_nCoin = 1000;
        // An empty std::function throws when called, hence the test. It runs after the level and
        // coins are set, so an adjustment can replace either of them.
        if (adjust) {
            adjust(player);
        }
    });
}

} // namespace

// Reads the sheet of a hero who has just finished the first lesson, without spending or changing
// anything. The 18 is the experience at which level 1 ends, the same bound that makes 30
// experience level 2 after a won stage 1-1.
TEST(HostHeroSheet, ANewPlayerReadsTheHerosNumbers) {
    const std::string script = testsupport::writeScript(
        "hero-sheet.txt", std::string(TO_THE_HERO_SHEET) + "expect-text Character_AttackLabel 66\n"
                                                           "expect-text Character_HpLabel 2497\n"
                                                           "expect-text Character_CritHitLabel 200\n"
                                                           "expect-text Character_NextExpLabel 18\n");
    const testsupport::HostRun run =
        testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
        testsupport::pastFirstLessonFolder("hero-sheet-1"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // One from the road to the sheet and four labels make five.
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 5u) << run.out;
}

// Follows one payment through all the places it must reach: the price on the label, the skill's
// new level, the logged event, the coins left and the achievement that counts spent coins. The
// price is read before the button is tapped, and the level label after it.
TEST(HostHeroSheet, ALevelFivePlayerUpgradesWhirlWindAndTheStoreHoldsThePayment) {
    const std::string folder = playerAtLevel(5);
    const std::string script = testsupport::writeScript(
        "hero-upgrade.txt", std::string(TO_THE_HERO_SHEET) + "tap Character_Skill1\n"
                                                             "expect-text Character_SkillNeedCoinLabel 154\n"
                                                             "tap Character_SkillUpgradeButton\n"
                                                             "expect-text Character_SkillCurrentLvLabel 2\n"
                                                             "profile\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir", folder, "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // Exactly one event is wanted, so a tap handled twice would fail here as well as in the coins.
    EXPECT_EQ(run.linesStartingWith("java eventLog \"WhirlWind_Upgrade\"").size(), 1u) << run.out;

    // This reads the player's folder after the host has ended, so the checks below concern what
    // was saved and not what the screen showed.
    const engine::JSONNode profile = testsupport::storedProfile(folder);
    // 1000 coins from playerAtLevel less the price of 154 leave 846.
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Coin), 846);
    const engine::JSONNode* skills = profile.find(Util::TAG(Player::KEY_Skill));
    // Asserted, not just expected, because the next line dereferences the pointer.
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(testsupport::storedNumber(&skills->at(0), Player::KEY_SkillLv), 2);
    const engine::JSONNode* achievements = profile.find(Util::TAG(Player::KEY_Achievement));
    ASSERT_NE(achievements, nullptr);
    // The achievement list is indexed by slot, and this slot adds up coins, not purchases: one
    // upgrade leaves 154 in it, not 1.
    EXPECT_EQ(testsupport::storedNumber(&achievements->at(Achievement::SPEND_COIN_SLOT), Player::KEY_AchievementCount), 154);
}

// At level 5 with nothing spent there are 5 usable points. The to-add label belongs to the chosen
// talent: it reads 6 for the one chosen when the tab opens and 3 once the defence talent is
// tapped. The dump comes last, so it shows the defence tree.
TEST(HostHeroSheet, ALevelFivePlayerReadsItsPointsOnTheTalentTab) {
    const std::string folder = playerAtLevel(5);
    const std::string script = testsupport::writeScript(
        "hero-talents.txt", std::string(TO_THE_HERO_SHEET) + "tap CharacterTab_TalentNoChosen\n"
                                                             "wait 0.1\n"
                                                             "expect-text Talent_UsablePointAtlasLabel 5\n"
                                                             "expect-text Talent_ToAddPointAtlasLabel 6\n"
                                                             "tap Talent_DefenceIcon\n"
                                                             "wait 0.1\n"
                                                             "tap Talent_Defence_DefAddedImage\n"
                                                             "wait 0.1\n"
                                                             "expect-text Talent_ToAddPointAtlasLabel 3\n"
                                                             "dump\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir", folder, "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const auto line = std::find_if(dump.begin(), dump.end(), [](const std::string& text) {
        return text.find("name=\"Talent_Defence_DefAddedImage\"") != std::string::npos;
    });
    // The walk below starts one line past this one and reads its depth, so the icon must have been
    // found.
    ASSERT_NE(line, dump.end()) << run.out;
    // the icon's children are the lines below it that stand further in
    const auto depth = [](const std::string& text) { return text.find_first_not_of(' ', 4); };
    bool greyed = false;
    // The dump lists a node before what it holds, so the first line that is not deeper ends the
    // icon's subtree. Without that stop, a grey cover on a later icon would count for this one.
    // Covers at any depth below the icon are accepted.
    for (auto child = line + 1; child != dump.end() && depth(*child) > depth(*line); ++child) {
        greyed = greyed || child->find("name=\"GreyEffect\"") != std::string::npos;
    }
    EXPECT_TRUE(greyed)
        << "a talent behind a root with no points is greyed";
}

// Level 3 gives 3 points. Two plus taps leave 3 - 2 = 1 usable and 6 - 2 = 4 still to add; one
// minus tap takes a point back, so one point is saved. Saving needs its confirmation, and it comes
// before the return because the sheet should then close without asking about unsaved points.
TEST(HostHeroSheet, ALevelThreePlayerSavesOneTalentPointAndLeavesWithoutTheReminder) {
    const std::string folder = playerAtLevel(3);
    const std::string script = testsupport::writeScript(
        "hero-talent-edit.txt", std::string(TO_THE_HERO_SHEET) + "tap CharacterTab_TalentNoChosen\n"
                                                                 "wait 0.1\n"
                                                                 "tap Talent_PlusSignButton\n"
                                                                 "wait 0.1\n"
                                                                 "tap Talent_PlusSignButton\n"
                                                                 "wait 0.1\n"
                                                                 "expect-text Talent_AttackPointAtlasLabel 2\n"
                                                                 "expect-text Talent_UsablePointAtlasLabel 1\n"
                                                                 "expect-text Talent_ToAddPointAtlasLabel 4\n"
                                                                 "expect-text Talent_ChosenAtlasLabel 4\n"
                                                                 "tap Talent_MinusSignButton\n"
                                                                 "wait 0.1\n"
                                                                 "tap SaveTalentPointButton\n"
                                                                 "tap Talent_ConfirmSaveYesButton\n"
                                                                 "tap Title_ReturnButton\n"
                                                                 "wait 0.1\n"
                                                                 "dump\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir", folder, "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    // The dump is taken 0.1 seconds after the return button; a reminder holding the sheet open
    // would leave the panel's name in it.
    EXPECT_TRUE(std::none_of(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("name=\"Character_Panel\"") != std::string::npos;
    })) << "the return closed the sheet at once";

    const engine::JSONNode profile = testsupport::storedProfile(folder);
    const engine::JSONNode* talents = profile.find(Util::TAG(Player::KEY_TalentPoints));
    ASSERT_NE(talents, nullptr);
    // One record means that talents without points are not stored, and that the point taken back
    // left no record of its own.
    ASSERT_EQ(talents->size(), 1u);
    const engine::JSONNode& talent = talents->at(0);
    // Type, hierarchy and index are all 0, which together name the talent that was chosen when the
    // tab opened. The script never picks another one.
    EXPECT_EQ(testsupport::storedNumber(&talent, Player::KEY_TalentPointType), 0);
    EXPECT_EQ(testsupport::storedNumber(&talent, Player::KEY_TalentPointHierarchy), 0);
    EXPECT_EQ(testsupport::storedNumber(&talent, Player::KEY_TalentPointIndex), 0);
    // Two points added and one taken back.
    EXPECT_EQ(testsupport::storedNumber(&talent, Player::KEY_TalentPointPoint), 1);
}

// The roster tab shows the assisting hero in the same attack and HP labels the player's own hero
// uses, so the tab must be tapped before they are read.
TEST(HostHeroSheet, TheFirstAssistingHeroShowsItsNumbersAndItsSecondSkillOnTheRosterTab) {
    const std::string folder = playerAtLevel(5, [](Player& player) {
        // A reference, so the changes land in the player's own list; front() needs that list to
        // hold at least one hero.
        Mentor::BasicInfo& first = player.m_vMentorInfos.front();
        first.m_bLock = false;
        first.m_nLv = 5;
        // Experience is stored as a running total, while the label counts from the start of the
        // level: 462 shows as 125, so level 5 begins at 462 - 125 = 337.
        first.m_nExp = 462;
    });
    const std::string script = testsupport::writeScript(
        "hero-roster.txt", std::string(TO_THE_HERO_SHEET) + "tap CharacterTab_MentorNoChosen\n"
                                                            "wait 0.1\n"
                                                            "expect-text Character_AttackLabel 141\n"
                                                            "expect-text Character_HpLabel 5598\n"
                                                            "expect-text Character_CurrentExpLabel 125\n"
                                                            "tap Character_Skill2\n"
                                                            "expect-node Character_SkillProperty1BackGround\n"
                                                            "expect-text Character_SkillCurrentLvLabel1 3\n"
                                                            "expect-text Character_SkillCurrentEffectLabel1 70\n"
                                                            "expect-text Character_SkillNextEffectLabel1 80\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir", folder, "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // One from the road to the sheet, three numbers, the property's node and its three labels make
    // eight.
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 8u) << run.out;
}

namespace {

// The first assisting hero's record (level, experience) and the supplies of `type` in a stored profile.
std::pair<int64_t, int64_t> firstMentor(const engine::JSONNode& profile) {
    const engine::JSONNode* mentors = profile.find(Util::TAG(Player::KEY_Mentor));
    // A missing or empty list gives -1 for both numbers, a pair no test here expects, so the
    // comparison fails with a message instead of reading a record that is not there.
    if (!mentors || mentors->size() == 0) {
        return {-1, -1};
    }
    return {testsupport::storedNumber(&mentors->at(0), Player::KEY_MentorLv),
            testsupport::storedNumber(&mentors->at(0), Player::KEY_MentorExp)};
}

size_t suppliesOf(const engine::JSONNode& profile, Supply::Type type) {
    const engine::JSONNode* supplies = profile.find(Util::TAG(Player::KEY_Supplys));
    size_t count = 0;
    // Each supply is a record of its own, so the amount is the number of records of that type. A
    // profile without the list counts as holding none.
    for (size_t k = 0; supplies && k < supplies->size(); ++k) {
        count += testsupport::storedNumber(&supplies->at(k), Player::KEY_SupplyType) == type ? 1 : 0;
    }
    return count;
}

} // namespace

// Drinks twice and looks at the profile after each: the script's `profile` line shows it between
// the two drinks, and the folder holds it after the run. The labels count from the start of level
// 7, at 927: 1000 in total shows as 73, and 1364 shows as 437. Both labels then read 437, so the
// level is full, and the assisting hero stays at 7, the player's own level.
TEST(HostHeroSheet, TheFirstAssistingHeroDrinksADrugAndASuperDrugUpToTheHerosLevel) {
    const std::string folder = playerAtLevel(7, [](Player& player) {
        Mentor::BasicInfo& first = player.m_vMentorInfos.front();
        first.m_bLock = false;
        first.m_nLv = 1;
        first.m_nExp = 0;
        // The whole bag is replaced, so the counts checked below do not depend on what a first
        // start carries.
        player.m_vSupplies = {Supply(Supply::Drug), Supply(Supply::Drug), Supply(Supply::SuperDrug)};
    });
    const std::string script = testsupport::writeScript(
        "hero-level-up.txt", std::string(TO_THE_HERO_SHEET) + "tap CharacterTab_MentorNoChosen\n"
                                                              "wait 0.1\n"
                                                              "tap Character_UpgradeButton\n"
                                                              "wait 0.1\n"
                                                              "tap MentorUpgrade_DrugCellFrame\n"
                                                              "expect-text MentorUpgrade_NextLvLabel 7\n"
                                                              "expect-text MentorUpgrade_NextExpLabel 73\n"
                                                              "tap MentorUpgrade_Button\n"
                                                              "profile\n"
                                                              "tap MentorUpgrade_SuperDrugCellFrame\n"
                                                              "expect-text MentorUpgrade_NextExpLabel 437\n"
                                                              "expect-text MentorUpgrade_NextExpLabel1 437\n"
                                                              "tap MentorUpgrade_Button\n"
                                                              "wait 1.3\n"
                                                              "dump\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--screen", "1136x640", "--seed", "5", "--data-dir", folder, "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    // One from the road to the sheet and four labels make five.
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 5u) << run.out;

    const std::vector<std::string> shown = run.linesStartingWith("profile ");
    // The script prints the profile once, as its JSON followed by the digest's verdict; both lines
    // are indexed below.
    ASSERT_EQ(shown.size(), 2u) << run.out;
    EXPECT_EQ(shown[1], "profile digest ok");
    const engine::JSONNode afterDrug = engine::JSONNode::parse(shown[0].substr(std::string("profile ").size()));
    // The drug gave 1000 experience to a hero starting at 0, which lifts it from level 1 to level
    // 7 in one go.
    EXPECT_EQ(firstMentor(afterDrug), std::make_pair(int64_t{7}, int64_t{1000}));
    // One of the two drugs is gone, and the super drug has not been touched yet.
    EXPECT_EQ(suppliesOf(afterDrug, Supply::Drug), 1u);
    EXPECT_EQ(suppliesOf(afterDrug, Supply::SuperDrug), 1u);

    const engine::JSONNode stored = testsupport::storedProfile(folder);
    // The second drink added 364 to the 1000, ending at 927 + 437 = 1364 with the level unchanged.
    EXPECT_EQ(firstMentor(stored), std::make_pair(int64_t{7}, int64_t{1364}));
    EXPECT_EQ(suppliesOf(stored, Supply::SuperDrug), 0u);
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const auto button = std::find_if(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("name=\"MentorUpgrade_Button\"") != std::string::npos;
    });
    // The line is dereferenced next, so the button must be in the dump.
    ASSERT_NE(button, dump.end()) << run.out;
    // The dump marks a node that takes taps with this word; its absence shows that the button is
    // off once the assisting hero can go no further.
    EXPECT_EQ(button->find("touchable"), std::string::npos) << *button;
}
