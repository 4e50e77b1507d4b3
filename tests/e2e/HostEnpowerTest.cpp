// The strengthening panel through game-host, from the scripts and fixtures beside this file: a level-up
// paid with coins, and a star-up opened by a cell's red spot. Each fixture is a first start with every
// lesson behind it, saved by the game itself: enpower-level-up-fixture with 1000 coins,
// enpower-star-up-fixture with 400 coins and ten fragments of the starting suit's weapon.
#include "engine/json/JSONNode.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string E2E_DIR = std::string(GAME_TESTS_DIR) + "/e2e";

testsupport::HostRun play(const std::string& fixture, const std::string& script) {
    return testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                                 testsupport::copyOfFolder(E2E_DIR + "/" + fixture, fixture), "--script",
                                 E2E_DIR + "/" + script});
}

size_t listSize(const engine::JSONNode& profile, const char* key) {
    const engine::JSONNode* list = profile.find(Util::TAG(key));
    return list ? list->size() : 0;
}

// The stored record of the starting suit's weapon: the first of its bag column.
engine::JSONNode startingWeapon(const engine::JSONNode& profile) {
    const engine::JSONNode* bag = profile.find(Util::TAG(Player::KEY_Inventory));
    if (!bag || bag->size() == 0 || bag->at(0).size() == 0) {
        ADD_FAILURE() << "no bag column";
        return engine::JSONNode::parse("{}");
    }
    return bag->at(0).at(0);
}

size_t storedCoal(const engine::JSONNode& profile) {
    const engine::JSONNode* supplies = profile.find(Util::TAG(Player::KEY_Supplys));
    size_t coal = 0;
    for (size_t i = 0; supplies && i < supplies->size(); ++i) {
        coal += testsupport::storedNumber(&supplies->at(i), Player::KEY_SupplyType) == 0;
    }
    return coal;
}

void expectRoadPassed(const testsupport::HostRun& run, size_t checks) {
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), checks) << run.out;
}

} // namespace

TEST(HostEnpower, TheStartingWeaponIsStrengthenedWithCoinsAndCoal) {
    const testsupport::HostRun run = play("enpower-level-up-fixture", "enpower-level-up.txt");
    expectRoadPassed(run, 5);
    const engine::JSONNode profile = testsupport::printedProfile(run);
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Coin), 700);
    EXPECT_EQ(storedCoal(profile), 1u);
    const engine::JSONNode weapon = startingWeapon(profile);
    EXPECT_EQ(testsupport::storedNumber(&weapon, Player::KEY_EquipType), 0);
    EXPECT_EQ(testsupport::storedNumber(&weapon, Player::KEY_EquipLv), 1);
}

TEST(HostEnpower, ARedSpotOpensTheStarUpAndTheWeaponTakesItsSecondStar) {
    const testsupport::HostRun run = play("enpower-star-up-fixture", "enpower-star-up.txt");
    expectRoadPassed(run, 5);
    const engine::JSONNode profile = testsupport::printedProfile(run);
    EXPECT_EQ(testsupport::storedNumber(&profile, Player::KEY_Coin), 0);
    EXPECT_EQ(listSize(profile, Player::KEY_Fragments), 0u);
    const engine::JSONNode weapon = startingWeapon(profile);
    EXPECT_EQ(testsupport::storedNumber(&weapon, Player::KEY_EquipType), 0);
    EXPECT_EQ(testsupport::storedNumber(&weapon, Player::KEY_EquipStar), 2);
}
