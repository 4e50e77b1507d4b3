/*
 * Plays the sign-in rewards, gift codes and share rewards against a LoopbackCloud and checks that
 * each is paid once. The host runs as a separate process while the cloud lives in the test, so a
 * test can prepare objects, hold back an answer and look at what is left on the server. Payment is
 * read from the "profile {" lines a script prints before and after the action, and screens from
 * the dump. The last test also kills the host in the middle of a request and starts it again on
 * the same data folder, which must carry the pending code across.
 */
#include "game/profile/Player.h"
#include "game/services/GiftCodeLedger.h"
#include "game/services/Networker.h"
#include "game/services/Util.h"
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"
#include "tools/NewPlayerRoadCloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Takes the bare value out of a header line, "Name: abc" giving "abc", because the cloud is built
// from values and the game's constants hold whole lines. The line must contain ": ".
std::string credential(const std::string& headerLine) {
    return headerLine.substr(headerLine.find(": ") + 2);
}

// A number of a `profile {...}` line, -1 when it lacks the key.
int64_t profileField(const std::string& profileLine, const char* key) {
    // The quotes and the colon belong to the search text, so a longer key that merely ends or
    // begins with this one does not match.
    const std::string name = "\"" + Util::TAG(key) + "\":";
    const size_t at = profileLine.find(name);
    // std::stoll stops at the first character that is no digit, so the rest of the line does no
    // harm: a value written as 30,"x":1 gives 30. The first place where the key occurs is the one
    // read.
    return at == std::string::npos ? -1 : std::stoll(profileLine.substr(at + name.size()));
}

// The timeline cut after each `profile` line's digest: the lines of each step, its profile line last.
std::vector<std::vector<std::string>> stepsOf(const testsupport::HostRun& run) {
    // Starts with one empty step, so the first line has somewhere to go.
    std::vector<std::vector<std::string>> steps(1);
    for (const std::string& line : run.lines()) {
        // The digest line closes a step and is itself dropped. It follows the "profile {" line,
        // which is why that line ends up last in its step.
        if (line.rfind("profile digest", 0) == 0) {
            steps.emplace_back();
        } else {
            steps.back().push_back(line);
        }
    }
    // The last digest has opened one more step, which holds only what came after it, such as the
    // closing end line. For the lines a, profile {...}, profile digest, end, the result is the
    // single step a, profile {...}.
    steps.pop_back();
    return steps;
}

} // namespace

// A first start logs in on a new day: the map opens under the daily sign-in, whose get button pays the
// first day's 5000 coins once and saves; closing it flies the camera and starts the first tutorial.
TEST(HostSignIn, TheFirstDayPaysItsCoinsAndClosingStartsTheTutorial) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    // The first profile is printed before the reward is taken and the second after two taps on the
    // get button. The second tap is what tests "once": paying again would show 10000 coins.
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
    // The trailing comma makes the match exact at its end: without it a value of 1 would also be
    // found in 10, and 5000 in 50000.
    const auto field = [](const char* key, const char* value) {
        return "\"" + Util::TAG(key) + "\":" + value + ",";
    };
    // The login is already counted, but no coins have been paid before the button is tapped.
    EXPECT_NE(profiles[0].find(field(Player::KEY_LoginCounter, "1")), std::string::npos) << profiles[0];
    EXPECT_NE(profiles[0].find(field(Player::KEY_Coin, "0")), std::string::npos) << profiles[0];
    EXPECT_NE(profiles[1].find(field(Player::KEY_Coin, "5000")), std::string::npos) << "paid once";

    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const auto has = [&dump](const std::string& text) {
        return std::any_of(dump.begin(), dump.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // Where the map layer stands once the flight is over; the 1.1 seconds waited after closing
    // leave it time to arrive.
    EXPECT_TRUE(has("PanZoomLayer pos=150,-660 visible")) << "the camera flew to the first region";
    EXPECT_TRUE(has("GuideLayer")) << "the first tutorial runs";
    EXPECT_FALSE(has("SignLayer_Panel")) << "closed";
}

// A gift code typed on the award view's gift-code tab pays its diamonds once: the same code again is
// no longer there.
TEST(HostSignIn, AGiftCodePaysOnceAndTheSameCodeAgainIsInvalid) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    // The 30 is the number of diamonds that the reward label and the profile are checked for
    // below.
    cloud.createObject("GiftCode", {{"Code", "ABC"}, {"CodeType", "4,30"}});
    // Kept apart because the script plays it twice, word for word. It ends by waiting for the
    // cloud's answers, so the next command sees the result.
    const std::string redeem = "tap GiftExchangeTextField\n"
                               "type ABC\n"
                               "tap GiftExchangeButton\n"
                               "http-wait 10\n";
    // The second profile is printed before the code is tried again, so it shows the first payment
    // alone. The reward panel is closed with its yes button in between, and the dump at the end
    // shows the screen after the second attempt.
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
        {"--cloud", cloud.getOrigin(), "--screen", "1136x640", "--seed", "5", "--data-dir",
         testsupport::pastFirstLessonFolder("sign-in"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    const std::vector<std::string> profiles = run.linesStartingWith("profile {");
    ASSERT_EQ(profiles.size(), 2u) << run.out;
    const std::string diamonds = "\"" + Util::TAG(Player::KEY_Diamond) + "\":";
    const auto diamondsIn = [&diamonds](const std::string& profile) {
        const size_t at = profile.find(diamonds);
        return at == std::string::npos ? -1 : std::stoi(profile.substr(at + diamonds.size()));
    };
    // Compared with the profile printed before, so the diamonds the folder starts with do not
    // matter.
    EXPECT_EQ(diamondsIn(profiles[1]), diamondsIn(profiles[0]) + 30) << profiles[1];
    // Redeeming removed the object from the cloud, and that is why the second attempt finds
    // nothing.
    EXPECT_TRUE(cloud.getObjects("GiftCode").empty());

    const std::vector<std::string> dump = run.linesStartingWith("dump");
    // The toast and its message are looked for separately, since they are on different lines of
    // the dump. The message says that the gift code is invalid.
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("ToastLayer") != std::string::npos;
    })) << run.out;
    EXPECT_TRUE(std::any_of(dump.begin(), dump.end(), [](const std::string& line) {
        return line.find("礼品码无效！") != std::string::npos;
    })) << run.out;
}

// The share reward played as tests/e2e/sign-in-share.txt plays it, the phone reporting each share through
// `share`: a share with no sign-in screen open and a failed share ask for nothing; the first share of the
// server day pays 10 diamonds, stores the server's time and shows the reward panel; a second share that day
// is answered but pays nothing.
TEST(HostSignIn, AShareReportedByThePhonePaysTenDiamondsOnceAServerDay) {
    tools::LoopbackCloud cloud(credential(Networker::Application_Id), credential(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    tools::prepareNewPlayerRoad(cloud);
    const testsupport::HostRun run =
        testsupport::runHost({"--seed", "7", "--cloud", cloud.getOrigin(), "--data-dir",
                              testsupport::pastFirstLessonFolder("share"), "--script",
                              std::string(GAME_TESTS_DIR) + "/e2e/sign-in-share.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect failed").empty()) << run.out;

    const std::vector<std::vector<std::string>> steps = stepsOf(run);
    // Asserted, because the loop below uses the step number as an index into the four rows.
    ASSERT_EQ(steps.size(), 4u) << run.out;
    // Counts the PUT requests of one step, the ones a share sends. Other requests in the same step
    // are left out.
    const auto requests = [](const std::vector<std::string>& step) {
        return std::count_if(step.begin(), step.end(),
                             [](const std::string& line) { return line.rfind("http PUT", 0) == 0; });
    };
    // The server's time as the game decodes it: 1 h 1 min early.
    const int64_t sharedAt = tools::NEW_PLAYER_ROAD_CLOCK - 3660;
    // What one step must show: the requests sent during that step alone, but the diamonds and the
    // share time as they stand at its end.
    struct StepRow {
        const char* step;
        long shareRequests;
        int64_t diamonds;
        int64_t sharedAt;
    };
    // The last two rows are equal on purpose. The second share sends its own request, yet the
    // diamonds stay at 10 and not 20, and the stored time does not move.
    const StepRow rows[] = {
        {"no sign-in screen open", 0, 0, 0},
        {"a failed share", 0, 0, 0},
        {"the first share of the day", 1, 10, sharedAt},
        {"a second share that day", 1, 10, sharedAt},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(rows[i].step);
        EXPECT_EQ(requests(steps[i]), rows[i].shareRequests);
        // The last line of a step is its profile line, as stepsOf cuts the output.
        const std::string& profile = steps[i].back();
        EXPECT_EQ(profileField(profile, Player::KEY_Diamond), rows[i].diamonds) << profile;
        EXPECT_EQ(profileField(profile, Player::KEY_WeChatTime), rows[i].sharedAt) << profile;
    }
    // Only the last step is searched, because the first share rightly showed the panel one step
    // earlier.
    const std::vector<std::string>& last = steps.back();
    EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](const std::string& line) {
        return line.find("Gift3Panel") != std::string::npos;
    })) << "no second reward panel";
    EXPECT_EQ(run.err.find("no sprite frame"), std::string::npos)
        << "the waiting panel and the toast find their frames in the launch's sheet\n"
        << run.err;
}

// The game is killed while a gift code's deletion runs: the code was marked pending before the deletion
// was sent, so the next start looks it up and finishes it, granting it once when the deletion took
// effect and leaving it redeemable when it did not.
TEST(HostSignIn, AGiftCodeWhoseDeletionRanWhenTheGameWasKilledIsFinishedByTheNextStart) {
    const struct {
        const char* label;
        bool deleted;
    } rows[] = {{"deleted", true}, {"not deleted", false}};
    // One total for each row, in the order of the rows, compared after the loop.
    std::vector<int64_t> diamonds;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A new cloud for each row, and below it a data folder named after the row, so nothing
        // left by the first case reaches the second.
        tools::LoopbackCloud cloud(credential(Networker::Application_Id),
                                   credential(Networker::REST_API_Key));
        ASSERT_TRUE(cloud.start());
        cloud.createObject("GiftCode", {{"Code", "ABC"}, {"CodeType", "4,30"}});
        // The coming DELETE is kept without an answer. The row decides whether the cloud carries
        // it out all the same, which the count of gift codes confirms at the end.
        cloud.queueMishap("DELETE", {row.deleted, 0});
        // past the first lesson, whose mask keeps the map to the first stage
        const std::string data = testsupport::pastFirstLessonFolder(row.label);
        // The final http-wait keeps the host running while the deletion is unanswered. Its limit
        // of 60 seconds leaves the test time to see the request and kill the process first.
        const std::string redeem = testsupport::writeScript("redeem.txt", "http-wait 10\n"
                                                                          "wait 2.6\n"
                                                                          "tap CoverImage\n"
                                                                          "wait 2\n"
                                                                          "tap SignLayer_ReturnButton\n"
                                                                          "wait 1.1\n"
                                                                          "tap MainMenu_AwardButton\n"
                                                                          "tap GiftExchangeTabButton\n"
                                                                          "tap GiftExchangeTextField\n"
                                                                          "type ABC\n"
                                                                          "tap GiftExchangeButton\n"
                                                                          "http-wait 60\n");
        // Started without waiting for its end, unlike runHost, so that the test can act while the
        // game runs.
        const int pid = testsupport::startHost({"--cloud", cloud.getOrigin(), "--screen", "1136x640",
                                                "--seed", "5", "--data-dir", data, "--script", redeem});
        ASSERT_GT(pid, 0);
        // Asks for the list of requests anew on each call, as the cloud goes on receiving them
        // while the test waits.
        const auto deletionSent = [&cloud] {
            const std::vector<tools::LoopbackCloud::Request> requests = cloud.getRequests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const auto& request) { return request.method == "DELETE"; });
        };
        // Waits for one request more on each round until a DELETE is among them. With three others
        // received, the rounds for 1, 2 and 3 pass and the next waits for a fourth. A wait that
        // runs out ends the loop too, hence the assertion after it.
        for (size_t seen = 1; !deletionSent() && cloud.waitForRequests(seen, 30); ++seen) {
        }
        ASSERT_TRUE(deletionSent());
        ::kill(pid, SIGKILL);
        // Collects the killed process, so it is gone before the next start opens the same data
        // folder. The exit code is -1 because a signal ended it.
        const testsupport::HostRun killed = testsupport::waitForHost(pid);
        EXPECT_EQ(killed.exitCode, -1);
        // Released only now: an answer sent before the kill could have let the first run finish
        // the code by itself.
        cloud.releaseHeld();

        // Redeems nothing itself, so diamonds gained in this run can only come from finishing the
        // pending code.
        const std::string look = testsupport::writeScript("look.txt", "http-wait 10\nprofile\n");
        // The same cloud and data folder as the killed run, which is how the pending mark is found
        // again.
        const testsupport::HostRun next = testsupport::runHost(
            {"--cloud", cloud.getOrigin(), "--seed", "5", "--data-dir", data, "--script", look});
        EXPECT_EQ(next.exitCode, 0) << next.out << next.err;
        const std::vector<std::string> profiles = next.linesStartingWith("profile {");
        ASSERT_EQ(profiles.size(), 1u) << next.out;
        diamonds.push_back(profileField(profiles[0], Player::KEY_Diamond));
        // A deletion that took effect leaves no code. Otherwise the code must still be there,
        // ready to be redeemed later.
        EXPECT_EQ(cloud.getObjects("GiftCode").size(), row.deleted ? 0u : 1u);
        const std::vector<std::string> lookUps =
            next.linesStartingWith("http GET /1.1/classes/GiftCode?where=");
        // Exactly one look-up: the pending code is asked for, and not asked for again once it is
        // settled.
        EXPECT_EQ(lookUps.size(), 1u) << next.out;
        std::ifstream store(data + "/store.json");
        const std::string stored((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
        // Shows that the store was really read. An unreadable file would give an empty text, in
        // which the check for the pending key below would pass for the wrong reason.
        EXPECT_NE(stored.find("\"_0\""), std::string::npos);
        EXPECT_EQ(stored.find(GiftCodeLedger::PENDING_KEY), std::string::npos) << "finished";
    }
    // Asserted before the two totals are indexed.
    ASSERT_EQ(diamonds.size(), 2u);
    // Both rows start from the same kind of folder, so the second total, where nothing was
    // deleted, serves as the base. A start of 0 gives 30 and 0; a double grant would give 60.
    EXPECT_EQ(diamonds[0], diamonds[1] + 30) << "granted once, and only when the deletion took effect";
}
