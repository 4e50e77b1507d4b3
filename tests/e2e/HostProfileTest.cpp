/*
 * Launches the host with a one-line script and checks the two lines its `profile` command prints:
 * the saved profile text and the verdict on its digest. The tests also open the same data folder
 * directly through KeyValueStore, either to read key `_0` after a launch or to plant `_0` and `_1`
 * before one.
 */
#include "engine/storage/KeyValueStore.h"
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::runHost;

// The host's data folder, inside the test's.
std::string gameDataDir() {
    const std::filesystem::path folder = std::filesystem::path(testsupport::dataDir()) / "game";
    // Does nothing when the folder exists, so both launches and the direct store access can call
    // this and share one folder.
    std::filesystem::create_directories(folder);
    return folder.string();
}

TEST(HostProfile, LaunchSavesAFirstStartProfileThatThenLoadsWithItsDigest) {
    const std::string script = testsupport::writeScript("profile.txt", "profile\n");
    const testsupport::HostRun first = runHost({"--data-dir", gameDataDir(), "--script", script});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The digest line starts with the same prefix, so two lines are expected, not one.
    const std::vector<std::string> lines = first.linesStartingWith("profile ");
    ASSERT_EQ(lines.size(), 2u) << first.out;
    const std::string stored = engine::KeyValueStore(gameDataDir()).getStringForKey("_0");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(lines[0], "profile " + stored);
    EXPECT_EQ(lines[1], "profile digest ok");

    // The second launch reads the stored profile and leaves it as it was.
    const testsupport::HostRun second = runHost({"--data-dir", gameDataDir(), "--script", script});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.linesStartingWith("profile "), lines);
}

TEST(HostProfile, ProfileLineReportsADigestThatDoesNotMatch) {
    {
        // The store lives only in this block, so it is flushed and gone before the host opens the
        // folder.
        engine::KeyValueStore store(gameDataDir());
        store.setStringForKey("_0", R"({"_6":5})");
        store.setStringForKey("_1", "0123456789abcdef0123456789abcdef");
        ASSERT_TRUE(store.flush());
    }
    const std::string script = testsupport::writeScript("profile.txt", "profile\n");
    const testsupport::HostRun run = runHost({"--data-dir", gameDataDir(), "--script", script});
    // A mismatch shows only in the printed line: the exit code stays 0 and the stored text is
    // printed unchanged.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = run.linesStartingWith("profile ");
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], R"(profile {"_6":5})");
    EXPECT_EQ(lines[1], "profile digest mismatch");
}

} // namespace
