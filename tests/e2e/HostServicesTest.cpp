#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using testsupport::runHost;

TEST(HostServices, CloudWantsAnHttpOriginAndNoJavaIsAFlag) {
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
    EXPECT_EQ(saves.back(), "save " + std::to_string(std::filesystem::file_size(storePath)));

    std::ifstream file(storePath);
    const nlohmann::json store = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(store.is_object());
    EXPECT_TRUE(store.contains("_0"));
    EXPECT_TRUE(store.contains("_1"));
}
