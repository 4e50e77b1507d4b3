#include "game/profile/Player.h"
#include "game/services/Networker.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

} // namespace

// A first start logs in on a new day: the map opens under the daily sign-in, whose get button pays the
// first day's 5000 coins once and saves; closing it flies the camera and starts the first tutorial.
TEST(HostSignIn, TheFirstDayPaysItsCoinsAndClosingStartsTheTutorial) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    const std::string script = testsupport::writeScript("sign.txt", "http-wait 10\n"
                                                                    "wait 2.6\n"
                                                                    "tap CoverImage\n"
                                                                    "wait 2\n"
                                                                    "expect-scene MainMenuScene\n"
                                                                    "expect-node SignLayer_GetButton\n"
                                                                    "expect-text SignLayer_GoodsLabel1 5000\n"
                                                                    "expect-text SignLayer_DateLabel15 15\n"
                                                                    "profile\n"
                                                                    "tap SignLayer_GetButton\n"
                                                                    "tap SignLayer_GetButton\n"
                                                                    "profile\n"
                                                                    "tap SignLayer_ReturnButton\n"
                                                                    "wait 1.1\n"
                                                                    "expect-node Step1Panel\n"
                                                                    "dump\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--cloud", cloud.getOrigin(), "--screen", "1136x640", "--seed", "5", "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    const std::vector<std::string> profiles = run.linesStartingWith("profile {");
    ASSERT_EQ(profiles.size(), 2u) << run.out;
    const auto field = [](const char* key, const char* value) {
        return "\"" + Util::TAG(key) + "\":" + value + ",";
    };
    EXPECT_NE(profiles[0].find(field(Player::KEY_LoginCounter, "1")), std::string::npos) << profiles[0];
    EXPECT_NE(profiles[0].find(field(Player::KEY_Coin, "0")), std::string::npos) << profiles[0];
    EXPECT_NE(profiles[1].find(field(Player::KEY_Coin, "5000")), std::string::npos) << "paid once";

    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const auto has = [&dump](const std::string& text) {
        return std::any_of(dump.begin(), dump.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("PanZoomLayer pos=150,-660 visible")) << "the camera flew to the first region";
    EXPECT_TRUE(has("GuideLayer")) << "the first tutorial runs";
    EXPECT_FALSE(has("SignLayer_Panel")) << "closed";
}

// A gift code typed on the award view's gift-code tab pays its diamonds once: the same code again is
// no longer there.
TEST(HostSignIn, AGiftCodePaysOnceAndTheSameCodeAgainIsInvalid) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    cloud.createObject("GiftCode", {{"Code", "ABC"}, {"CodeType", "4,30"}});
    const std::string redeem = "tap GiftExchangeTextField\n"
                               "type ABC\n"
                               "tap GiftExchangeButton\n"
                               "http-wait 10\n";
    const std::string script = testsupport::writeScript("gift.txt", "http-wait 10\n"
                                                                    "wait 2.6\n"
                                                                    "tap CoverImage\n"
                                                                    "wait 2\n"
                                                                    "tap SignLayer_ReturnButton\n"
                                                                    "wait 1.1\n"
                                                                    "profile\n"
                                                                    "tap MainMenu_AwardButton\n"
                                                                    "tap GiftExchangeTabButton\n" +
                                                                        redeem +
                                                                        "expect-text Gift3DiamondLabel 30\n"
                                                                        "profile\n"
                                                                        "tap Gift3YesButton\n" +
                                                                        redeem + "dump\n");
    const testsupport::HostRun run = testsupport::runHost(
        {"--cloud", cloud.getOrigin(), "--screen", "1136x640", "--seed", "5", "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    const std::vector<std::string> profiles = run.linesStartingWith("profile {");
    ASSERT_EQ(profiles.size(), 2u) << run.out;
    const std::string diamonds = "\"" + Util::TAG(Player::KEY_Diamond) + "\":";
    const auto diamondsIn = [&diamonds](const std::string& profile) {
        const size_t at = profile.find(diamonds);
        return at == std::string::npos ? -1 : std::stoi(profile.substr(at + diamonds.size()));
    };
    EXPECT_EQ(diamondsIn(profiles[1]), diamondsIn(profiles[0]) + 30) << profiles[1];
    EXPECT_TRUE(cloud.getObjects("GiftCode").empty());

    const std::vector<std::string> dump = run.linesStartingWith("dump");
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("ToastLayer") != std::string::npos;
    })) << run.out;
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("礼品码无效！") != std::string::npos;
    })) << run.out;
}
