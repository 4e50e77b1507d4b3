/*
 * Starts the host with chosen arguments and judges it by its exit code, standard output and
 * standard error. In these cases 0 marks a good run, 2 an argument or path refused before the
 * timeline starts, and 1 a run that went on although a save failed. Several tests walk a table
 * whose rows each get their own host run and a trace label that names the row in a failure. The
 * folders, links, pipes and scripts they need are made beforehand under the test's data folder.
 */
#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::runHost;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// What starts the host so that folder permissions hold for it: as root, a user without rights.
std::vector<std::string> unprivileged() {
    // An ordinary user is already bound by folder permissions, so the empty list adds no command
    // in front of the host.
    if (::geteuid() != 0) {
        return {};
    }
    // Root passes permission checks whatever the mode bits say. Dropping the groups as well keeps
    // root's group memberships from granting access.
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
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
    // One second is 60 frames, the rate that the cases of the next test also rest on.
    EXPECT_EQ(run.lines().back(), "end 60 frames");
    EXPECT_EQ(run.err, "D/main: game_application_init\n") << "the game's one log line";
}

TEST(HostCommandLine, FramesSecondsAndScriptSetTheLengthOfTheRun) {
    const std::string script = testsupport::writeScript("three.txt", "frames 3\n");
    // At 60 frames a second, 0.5 seconds is 30 frames, while 0.01 seconds is 0.6 of a frame and
    // still runs 1. A script and a length add up: 2 seconds and the script's 3 frames make 120 + 3
    // = 123.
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
    // The seed 4294967296 is 2 to the power 32, one more than an unsigned 32-bit number holds. An
    // empty value is quoted with the space that follows the option's name, hence '--data-dir ' in
    // the expected text.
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
        {{"--data-dir", ""}, "'--data-dir ' wants a folder"},
        {{"--assets", ""}, "'--assets ' wants a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const testsupport::HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(contains(run.err, c.named)) << run.err;
        EXPECT_EQ(run.out, "") << "nothing runs";
    }
}

// Paths the file system cannot resolve, times no frame count holds, a script that is no file and a save
// that fails: each is named, and none aborts the host or passes as a good run.
TEST(HostCommandLine, BadPathsHugeTimesAndFailedSavesGiveTheirExitCodes) {
    namespace fs = std::filesystem;
    const std::string folder = testsupport::dataDir();
    // 300 characters exceed the 255 bytes that common Linux file systems allow for one name, so
    // looking the path up fails with "File name too long" rather than "not found".
    const std::string longPath = folder + "/" + std::string(300, 'a');
    const std::string loop = folder + "/loop";
    // The first argument is the target, so this link points to a name that does not exist yet,
    // which a symbolic link may do. The next line closes the circle, and resolving either name
    // then ends in the link loop error.
    fs::create_symlink(folder + "/loop-back", loop);
    fs::create_symlink(loop, folder + "/loop-back");
    // The limit in the expected messages follows from 60 frames a second: 35791394 * 60 =
    // 2147483640 still fits a signed 32-bit count, while one second more gives 2147483700 and does
    // not.
    const std::string hugeWait = testsupport::writeScript("huge-wait.txt", "wait 1e12\n");
    const std::string unreadableStoreFolder = folder + "/unreadable-store";
    // A folder in the place of store.json cannot be read as a file, even by root, so this case
    // needs no change of permissions.
    fs::create_directories(unreadableStoreFolder + "/store.json");
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        int exitCode;
        std::string logged;   // a part of standard error
        std::string timeline; // a line of standard output; empty: nothing runs
    } cases[] = {
        {"long assets path",
         {"--assets", longPath},
         2,
         "'--assets " + longPath + "': cannot use it (File name too long)",
         ""},
        {"long data path",
         {"--data-dir", longPath},
         2,
         "'--data-dir " + longPath + "': cannot make the data folder (File name too long)",
         ""},
        {"assets link loop",
         {"--assets", loop},
         2,
         "'--assets " + loop + "': cannot use it (Too many levels of symbolic links)",
         ""},
        {"data link loop", {"--data-dir", loop + "/data"}, 2, "(Too many levels of symbolic links)", ""},
        {"assets a file", {"--assets", hugeWait}, 2, "'--assets " + hugeWait + "': not a folder", ""},
        {"huge seconds",
         {"--seconds", "1e300"},
         2,
         "'--seconds 1e300' wants a number of seconds from 0 to 35791394",
         ""},
        {"huge wait",
         {"--script", hugeWait},
         2,
         "huge-wait.txt:1: '1e12' is no number of seconds from 0 to 35791394",
         ""},
        {"folder as script",
         {"--script", folder},
         2,
         "'--script " + folder + "': cannot read the script (Is a directory)",
         ""},
        {"failed save",
         {"--data-dir", unreadableStoreFolder, "--frames", "1"},
         1,
         "cannot read " + unreadableStoreFolder + "/store.json",
         "save failed " + unreadableStoreFolder + "/store.json could not be read at start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const testsupport::HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(contains(run.err, c.logged)) << run.err;
        if (c.timeline.empty()) {
            EXPECT_EQ(run.out, "") << "nothing runs";
        } else {
            // The added line break ties the match to the end of the line, so extra text after the
            // expected message fails the check.
            EXPECT_TRUE(contains(run.out, c.timeline + "\n")) << run.out;
            EXPECT_EQ(run.lines().back(), "end 1 frames") << "the run goes on";
        }
    }
    EXPECT_TRUE(fs::is_directory(unreadableStoreFolder + "/store.json")) << "what could not be read stays";
}

TEST(HostCommandLine, ScriptsThatAreNoFilesAndFoldersItCannotUseExitTwoNamed) {
    namespace fs = std::filesystem;
    const std::string folder = testsupport::dataDir();
    // The host may run as another user, who needs the execute right on this parent to reach
    // anything below it. Without it each case would fail here rather than at the path it is about.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::string pipe = folder + "/pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string locked = folder + "/locked";
    fs::create_directory(locked);
    // With no rights at all, even the folder's owner is refused, so the case also holds when the
    // tests run as an ordinary user.
    fs::permissions(locked, fs::perms::none);
    const std::string readOnly = folder + "/read-only";
    fs::create_directory(readOnly);
    // Both owner and others may enter and read but not write: the host is the owner in an ordinary
    // run and falls under others when root handed it to user 65534. Only the write check can then
    // fail.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        std::string logged;
    } cases[] = {
        // Neither waits for a writer nor reads without end.
        {"a named pipe as script",
         {"--script", pipe},
         "'--script " + pipe +
             "': cannot read the script "
             "(not a regular file)"},
        {"a device as script", {"--script", "/dev/zero"}, "cannot read the script (not a regular file)"},
        {"an assets folder it cannot read",
         {"--assets", locked},
         "'--assets " + locked + "': cannot read the folder (Permission denied)"},
        {"a data folder it cannot write",
         {"--data-dir", readOnly},
         "'--data-dir " + readOnly +
             "': cannot write into the folder "
             "(Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const testsupport::HostRun run = runHost(c.arguments, unprivileged());
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_TRUE(contains(run.err, c.logged)) << run.err;
        EXPECT_EQ(run.out, "") << "nothing runs";
    }
    // Gives the rights back so that a later removal of the data folder can open these two. The
    // loop above uses only EXPECT checks, so a failed case still gets here.
    fs::permissions(locked, fs::perms::owner_all);
    fs::permissions(readOnly, fs::perms::owner_all);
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
    // Neither "nested" nor "data" is made here, so the host has to create the parent as well.
    const std::string folder = testsupport::dataDir() + "/nested/data";
    const testsupport::HostRun run =
        runHost({"--data-dir", folder, "--seed", "42", "--screen", "1136x640", "--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The check that the data folder takes files makes none with a name, so a start killed at any moment
// leaves nothing behind, and it removes the probes that killed starts of earlier builds left.
TEST(HostCommandLine, TheDataFolderCheckLeavesNoFileBehind) {
    const std::string folder = testsupport::dataDir() + "/data";
    std::filesystem::create_directory(folder);
    const std::string stale = folder + "/.game-host-Ab12Cd";
    std::ofstream(stale) << "";
    // Shares the prefix of the stale probe but not the shape of its six-character ending, so a
    // cleanup that went by the prefix alone would delete it and fail the test.
    const std::string kept = folder + "/.game-host-notes.txt";
    std::ofstream(kept) << "mine";
    // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting
    // for another event.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch starts after the two files above are written and before the host runs, so their
    // creation is not counted. Events stay queued even if the file is gone again, which a listing
    // of the folder afterwards would miss. Moves into the folder count too, since a rename also
    // brings in a name.
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);

    const testsupport::HostRun run = runHost({"--data-dir", folder, "--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;

    std::vector<std::string> created;
    // The bytes are read as inotify_event records, so the buffer needs that type's alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t count; (count = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            created.emplace_back(event->len > 0 ? event->name : "");
            // One read can return several events, each a header followed by len bytes of padded
            // name. With a 16-byte header and "store.json" padded to 16 bytes, the next event
            // starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    for (const std::string& name : created) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix; other files, such as the store, may appear.
        EXPECT_EQ(name.rfind(".game-host-", 0), std::string::npos) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(kept)) << "only the probes' names are removed";
}
