/*
 * Runs the host program with its service options and checks the command line, the saved store and
 * the traffic with a cloud. The cloud is a LoopbackCloud living in the test's own process, whose
 * origin is passed to the host with --cloud. What the host reports in its save and http lines is
 * compared with what really lies on disk or in that cloud.
 */
#include "game/services/Networker.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"
#include "tools/LoopbackCloud.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using testsupport::runHost;

TEST(HostServices, CloudWantsAnHttpOriginAndNoJavaIsAFlag) {
    // Both spellings, "--cloud URL" and "--cloud=URL", are taken. No cloud is started for the good
    // rows, so a run of one frame ends with 0 without an answer from its origin.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* named; // in standard error; empty when the run is good
    } cases[] = {
        {{"--cloud", "http://127.0.0.1:9", "--frames", "1"}, 0, ""},
        {{"--cloud=https://cloud.example", "--no-java", "--frames", "1"}, 0, ""},
        {{"--cloud", "ftp://cloud.example"}, 2, "'--cloud ftp://cloud.example'"},
        {{"--cloud", "cloud.example"}, 2, "'--cloud cloud.example'"},
        {{"--cloud", "http://"}, 2, "'--cloud http://'"},
        {{"--cloud"}, 2, "'--cloud' wants URL"},
        {{"--no-java=1"}, 2, "'--no-java' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const testsupport::HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
    const testsupport::HostRun help = runHost({"--help"});
    EXPECT_NE(help.out.find("--cloud URL"), std::string::npos);
    EXPECT_NE(help.out.find("--no-java"), std::string::npos);
}

TEST(HostServices, DataFolderHoldsTheStoreAndEachFlushIsASaveLine) {
    const std::string folder = testsupport::dataDir() + "/data";
    const testsupport::HostRun run = runHost({"--data-dir", folder, "--frames", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string storePath = folder + "/store.json";
    ASSERT_TRUE(std::filesystem::exists(storePath)) << "the first launch saves the profile";
    const std::vector<std::string> saves = run.linesStartingWith("save ");
    ASSERT_FALSE(saves.empty());
    // The number is the size of the store in bytes. Only the last save line can be held against
    // the file, as an earlier flush may have written another size.
    EXPECT_EQ(saves.back(), "save " + std::to_string(std::filesystem::file_size(storePath)));

    std::ifstream file(storePath);
    // The false turns exceptions off: broken JSON gives a discarded value, which fails the
    // assertion below instead of throwing.
    const nlohmann::json store = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(store.is_object());
    EXPECT_TRUE(store.contains("_0"));
    EXPECT_TRUE(store.contains("_1"));
}

TEST(HostServices, CloudAnswersArriveAtKnownFramesAsHttpLines) {
    // The game's constants hold whole header lines, while the cloud wants the bare values: "Name:
    // abc" gives "abc". The line must contain ": ".
    const auto headerValue = [](const std::string& line) { return line.substr(line.find(": ") + 2); };
    tools::LoopbackCloud cloud(headerValue(Networker::Application_Id), headerValue(Networker::REST_API_Key));
    ASSERT_TRUE(cloud.start());
    // The wait ends as soon as the requests are answered; 10 seconds is only its limit.
    const std::string script = testsupport::writeScript("cloud.txt", "http-wait 10\n");
    const testsupport::HostRun run = runHost({"--cloud", cloud.getOrigin(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(
        run.linesStartingWith("http "),
        (std::vector<std::string>{"http POST /1.1/classes/Login 201", "http GET /1.1/classes/Configure 200"}))
        << run.out;
    EXPECT_EQ(run.lines().back(), "end 2 frames") << "one frame for each round of answers";
    ASSERT_EQ(cloud.getObjects("Login").size(), 1u);
    EXPECT_EQ(cloud.getObjects("Login")[0]["Counter"], 0);

    // With answers withheld the login stays open and the configuration request that follows it is
    // not sent, hence 1 unanswered request and not 2. The short limit of 0.2 seconds makes the
    // wait give up quickly, and that counts as a failed expectation.
    cloud.setNeverAnswer(true);
    const testsupport::HostRun unanswered = runHost(
        {"--cloud", cloud.getOrigin(), "--script", testsupport::writeScript("short.txt", "http-wait 0.2\n")});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_EQ(unanswered.linesStartingWith("expect failed http-wait"),
              std::vector<std::string>{"expect failed http-wait 0.2: 1 HTTP requests unanswered"})
        << unanswered.out;
    cloud.setNeverAnswer(false);
}
