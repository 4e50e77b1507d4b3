#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::runHost;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(HostCommandLine, DefaultRunLaunchesTheGameOnItsCoverSceneForOneSecond) {
    const testsupport::HostRun run = runHost({});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.linesStartingWith("scene"), (std::vector<std::string>{"scene CoverScene"}));
    EXPECT_EQ(run.linesStartingWith("save").size(), 1u) << "the first-start profile";
    EXPECT_EQ(run.linesStartingWith("http"), (std::vector<std::string>{"http POST /1.1/classes/Login 0",
                                                                       "http GET /1.1/classes/Configure 0"}))
        << "without --cloud the login fails at once and its callback still asks for the configuration";
    ASSERT_FALSE(run.lines().empty());
    EXPECT_EQ(run.lines().back(), "end 60 frames");
    EXPECT_EQ(run.err, "D/main: game_application_init\n") << "the game's one log line";
}

TEST(HostCommandLine, FramesSecondsAndScriptSetTheLengthOfTheRun) {
    const std::string script = testsupport::writeScript("three.txt", "frames 3\n");
    const struct {
        std::vector<std::string> arguments;
        const char* end;
    } cases[] = {
        {{"--frames", "5"}, "end 5 frames"},     {{"--frames=0"}, "end 0 frames"},
        {{"--seconds", "0.5"}, "end 30 frames"}, {{"--seconds=0.01"}, "end 1 frames"},
        {{"--script", script}, "end 3 frames"},  {{"--seconds", "2", "--script", script}, "end 123 frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const testsupport::HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ASSERT_FALSE(run.lines().empty());
        EXPECT_EQ(run.lines().back(), c.end);
    }
}

TEST(HostCommandLine, BadArgumentsExitTwoNamingTheArgumentBeforeAnythingRuns) {
    const struct {
        std::vector<std::string> arguments;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"frames"}, "'frames'"},
        {{"--frames"}, "'--frames' wants N"},
        {{"--frames", "-1"}, "'--frames -1'"},
        {{"--frames", "2.5"}, "'--frames 2.5'"},
        {{"--seconds", "soon"}, "'--seconds soon'"},
        {{"--seconds", "inf"}, "'--seconds inf'"},
        {{"--seed", "4294967296"}, "'--seed 4294967296'"},
        {{"--seed", "-3"}, "'--seed -3'"},
        {{"--screen", "0x640"}, "'--screen 0x640'"},
        {{"--screen", "960"}, "'--screen 960'"},
        {{"--help=yes"}, "'--help' takes no value"},
        {{"--frames", "1", "--seconds", "1"}, "'--frames' and '--seconds'"},
        {{"--assets", "/nonexistent/assets"}, "/nonexistent/assets"},
        {{"--script", "/nonexistent/script.txt"}, "/nonexistent/script.txt"},
        {{"--data-dir", "/proc/no/such/place"}, "/proc/no/such/place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const testsupport::HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(contains(run.err, c.named)) << run.err;
        EXPECT_EQ(run.out, "") << "nothing runs";
    }
}

TEST(HostCommandLine, HelpListsEveryOption) {
    const testsupport::HostRun run = runHost({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--assets DIR", "--data-dir DIR", "--seed N", "--screen WxH", "--frames N",
                               "--seconds S", "--script FILE"}) {
        EXPECT_TRUE(contains(run.out, option)) << option;
    }
}

TEST(HostCommandLine, DataFolderIsCreatedWhenMissingAndKept) {
    const std::string folder = testsupport::dataDir() + "/nested/data";
    const testsupport::HostRun run =
        runHost({"--data-dir", folder, "--seed", "42", "--screen", "1136x640", "--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
