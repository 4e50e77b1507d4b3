/*
 * Plays one spin of the lucky wheel in each of two runs against a local cloud and checks that the
 * player's gain agrees with the picture shown. A run's output gives the profile before and after
 * the spin, reduced to Holdings, and the dump line holding the prize picture. That picture is
 * looked up in LuckyWheel's own tables to get the expected gain. Both runs use the same seed, so
 * their pictures are compared at the end.
 */
#include "game/menu/LuckyWheel.h"
#include "game/profile/Player.h"
#include "game/services/Networker.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Returns what follows the first ": ", so "Name: abc" gives "abc"; the header line must contain
// that separator.
std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

// The prize picture the dump shows on "LuckyDisk_GetRewardText".
std::string prizePicture(const testsupport::HostRun& run) {
    for (const std::string& line : run.linesStartingWith("dump")) {
        if (line.find("name=\"LuckyDisk_GetRewardText\"") != std::string::npos) {
            // The opening text is seven characters long, so the picture's name starts at at + 7
            // and runs up to the next quote.
            const size_t at = line.find("image=\"");
            return at == std::string::npos ? "" : line.substr(at + 7, line.find('"', at + 7) - at - 7);
        }
    }
    return "";
}

struct Holdings {
    int coins = 0, diamonds = 0, coal = 0;
};

// Coal is counted, not read as a number: each supply entry of type 0 adds one, so three such
// entries give 3.
Holdings holdingsOf(const nlohmann::json& profile) {
    Holdings held{profile[Util::TAG(Player::KEY_Coin)], profile[Util::TAG(Player::KEY_Diamond)], 0};
    for (const nlohmann::json& supply : profile[Util::TAG(Player::KEY_Supplys)]) {
        held.coal += supply[Util::TAG(Player::KEY_SupplyType)] == 0;
    }
    return held;
}

} // namespace

// At the server's 11 o'clock a new player opens the wheel from the map, spins, and the disk stops on a
// prize that is granted and saved; the spin is recorded for the noon window of the day. The same seed
// gives the same prize.
TEST(HostLuckyWheel, ASpinAtNoonGrantsThePrizeShownAndRecordsTheWindow) {
    // Fixes local time to UTC, replacing a zone already set, so the expected hour and day do not
    // depend on the machine.
    setenv("TZ", "UTC", 1);
    std::string pictures[2];
    for (std::string& picture : pictures) {
        tools::LoopbackCloud cloud(credential(Networker::Application_Id),
                                   credential(Networker::REST_API_Key));
        ASSERT_TRUE(cloud.start());
        cloud.setClock(1435581000); // 2015-06-29T12:30:00Z, decoded 11:29
        // The first profile is printed before the try button is tapped and the second after the
        // long wait, so their difference is the spin's gain.
        const std::string script =
            testsupport::writeScript("wheel.txt", "http-wait 10\n"
                                                  "wait 2.6\n"
                                                  "tap CoverImage\n"
                                                  "wait 2\n"
                                                  "tap SignLayer_ReturnButton\n"
                                                  "wait 1.1\n"
                                                  "tap MainMenu_LuckyDiskButton\n"
                                                  "http-wait 10\n"
                                                  "frames 1\n"
                                                  "profile\n"
                                                  "tap LuckyDisk_TryButton\n"
                                                  "wait 10\n"
                                                  "expect-node LuckyDisk_GetRewardTipPanel\n"
                                                  "profile\n"
                                                  "dump\n");
        const testsupport::HostRun run = testsupport::runHost(
            {"--cloud", cloud.getOrigin(), "--screen", "1136x640", "--seed", "11", "--data-dir",
             testsupport::pastFirstLessonFolder("wheel"), "--script", script});
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        const std::vector<std::string> profiles = run.linesStartingWith("profile {");
        ASSERT_EQ(profiles.size(), 2u) << run.out;
        // "profile " is eight characters, so the JSON text starts at its brace.
        const nlohmann::json before = nlohmann::json::parse(profiles[0].substr(8));
        const nlohmann::json after = nlohmann::json::parse(profiles[1].substr(8));
        EXPECT_EQ(after[Util::TAG(Player::KEY_WheelClickClock)], 12);
        EXPECT_EQ(after[Util::TAG(Player::KEY_WheelClickDate)], 29);

        picture = prizePicture(run);
        const Holdings was = holdingsOf(before), is = holdingsOf(after);
        // The two tables share an index. The chained conditional selects the field of won to
        // assign, coal being the case for a type that is neither coins nor diamonds. The other
        // fields stay 0, so the checks below also fail if a second kind of prize was granted.
        Holdings won;
        for (size_t index = 0; index < LuckyWheel::PRIZE_PICTURES.size(); ++index) {
            if (picture == LuckyWheel::PRIZE_PICTURES[index]) {
                const auto& [type, amount] = LuckyWheel::LUCK_REWARD[index];
                (type == LuckyWheel::COINS      ? won.coins
                 : type == LuckyWheel::DIAMONDS ? won.diamonds
                                                : won.coal) = amount;
            }
        }
        ASSERT_FALSE(picture.empty()) << run.out;
        EXPECT_EQ(is.coins - was.coins, won.coins) << picture;
        EXPECT_EQ(is.diamonds - was.diamonds, won.diamonds) << picture;
        EXPECT_EQ(is.coal - was.coal, won.coal) << picture;
        // The searched text stops at "rotation=", so the disk's place is checked but its angle is
        // left open.
        EXPECT_NE(run.out.find("name=\"LuckyDisk_Disk\" pos=480,290 visible rotation="), std::string::npos)
            << "the disk where it stopped";
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "the same seed, the same prize";
}
