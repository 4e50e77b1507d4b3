/*
 * Tests KeyValueStore against real files. Values live in memory until flush writes them to
 * store.json.tmp and renames that over store.json, so the tests reopen the folder with a second
 * store, or read the bytes, to see what was really saved. At load a missing file means an empty
 * store, a damaged one is moved aside, and one that cannot be read stays in place and blocks
 * saving. Hooks and observers are static and shared by the whole process, so a test that sets one
 * in its own process clears it again, while crash tests set theirs in a forked child.
 */
#include "engine/storage/KeyValueStore.h"
#include "engine/json/JSONNode.h"
#include "engine/resources/FileUtils.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Tests expect this path to be free when they start: some look for the default value, others count
// the files set aside from 1.
std::string storePath() {
    return testsupport::dataDir() + "/store.json";
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the next line opens it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file and an empty one both give an empty string, so tests that care about the
// difference ask fs::exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs `body` in a child process and returns its wait status.
template <typename Body> int runInChild(Body body) {
    // The child gets a copy of the process, so hooks it sets and the signal that kills it do not
    // touch the parent. Files it writes are shared, and that is what the tests look at.
    const pid_t child = fork();
    if (child == 0) {
        body();
        // Leaves without running exit handlers or flushing stdio buffers inherited from the
        // parent, which would otherwise print buffered test output twice.
        _exit(0);
    }
    int status = 0;
    // Returns after the child is gone, so the files it left no longer change.
    waitpid(child, &status, 0);
    return status;
}

} // namespace

// The first value is itself JSON text with quotes, a backslash escape and non-ASCII characters, so
// it has to be escaped on the way out and restored exactly on the way in.
TEST(KeyValueStore, ValuesSurviveFlushAndReopen) {
    {
        KeyValueStore store(testsupport::dataDir());
        EXPECT_EQ(store.getStringForKey("_0", "default"), "default");
        EXPECT_EQ(store.getStringForKey("_0"), "");
        store.setStringForKey("_0", "{\"_4\":1,\"text\":\"中文 \\\" \\n\"}");
        store.setStringForKey("_1", "d41d8cd98f00b204e9800998ecf8427e");
        store.setStringForKey("gone", "x");
        store.deleteValueForKey("gone");
        ASSERT_TRUE(store.flush());
    }
    // A second store has nothing in memory, so what it returns must have come from the file.
    KeyValueStore reopened(testsupport::dataDir());
    EXPECT_EQ(reopened.getStringForKey("_0"), "{\"_4\":1,\"text\":\"中文 \\\" \\n\"}");
    EXPECT_EQ(reopened.getStringForKey("_1"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(reopened.getStringForKey("gone", "absent"), "absent");
    EXPECT_FALSE(fs::exists(storePath() + ".tmp"));
}

// "b" is set first but "a" is written first: the file is ordered by key, not by time of setting.
// The exact layout, with two-space indents and a final newline, is part of the check.
TEST(KeyValueStore, FileIsAReadableJsonObjectOfStrings) {
    KeyValueStore store(testsupport::dataDir());
    store.setStringForKey("b", "2");
    store.setStringForKey("a", "line\nbreak");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(storePath()), "{\n  \"a\": \"line\\nbreak\",\n  \"b\": \"2\"\n}\n");
}

TEST(KeyValueStore, FlushSurvivesCrashBeforeRename) {
    {
        KeyValueStore store(testsupport::dataDir());
        store.setStringForKey("_0", "old text");
        store.setStringForKey("_1", "old digest");
        ASSERT_TRUE(store.flush());
    }
    // Taken before the crash, to show later that not one byte of the old file changed.
    const std::string before = readFile(storePath());

    const int status = runInChild([] {
        KeyValueStore store(testsupport::dataDir());
        store.setStringForKey("_0", std::string(20000, 'n'));
        store.setStringForKey("_1", "new digest");
        // The hook runs once the temporary file is written and before it takes the store's name.
        // SIGKILL cannot be caught, so no cleanup of the child runs.
        KeyValueStore::setBeforeRenameHook([] { raise(SIGKILL); });
        store.flush();
    });
    // The signal number has meaning only if a signal ended the child. If the hook had not run, the
    // child would have left through _exit(0) and this check would fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(fs::exists(storePath() + ".tmp")) << "the child died with its new file written";

    EXPECT_EQ(readFile(storePath()), before);
    KeyValueStore afterCrash(testsupport::dataDir());
    EXPECT_EQ(afterCrash.getStringForKey("_0"), "old text");
    EXPECT_EQ(afterCrash.getStringForKey("_1"), "old digest") << "text and digest stay together";

    afterCrash.setStringForKey("_0", "newer text");
    afterCrash.setStringForKey("_1", "newer digest");
    ASSERT_TRUE(afterCrash.flush()) << "a temporary file left by a crash does not block the next flush";
    KeyValueStore reopened(testsupport::dataDir());
    EXPECT_EQ(reopened.getStringForKey("_0"), "newer text");
    EXPECT_EQ(reopened.getStringForKey("_1"), "newer digest");
    EXPECT_FALSE(fs::exists(storePath() + ".tmp"));
}

// With no earlier file to fall back on, a crash before the rename must look like a first start: no
// store.json, and defaults for all keys.
TEST(KeyValueStore, CrashBeforeTheFirstFlushLeavesNoStore) {
    const int status = runInChild([] {
        KeyValueStore store(testsupport::dataDir());
        store.setStringForKey("_0", "text");
        KeyValueStore::setBeforeRenameHook([] { raise(SIGKILL); });
        store.flush();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(storePath()));
    EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("_0", "none"), "none");
}

// Each row must give an empty store, an unchanged copy beside it, one log line naming the copy and
// the reason, and a store that can be saved again.
TEST(KeyValueStore, BadFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Row {
        const char* label;
        std::string contents;
        const char* reason; // as the log names it
    };
    // Byte offsets count from 0. The bad UTF-8 is reported at 21, the "(" that breaks the
    // sequence, not at 20, where it begins. The key with an escape character must be logged in
    // escaped form, or printing the log could send a control sequence to the terminal.
    const Row rows[] = {
        {"empty", "", "(empty)"},
        {"truncated", "{\n  \"_0\": \"abc",
         "(invalid JSON at byte 14: invalid string: missing closing quote)"},
        {"garbage", "\x01\x02 not json", "(not a JSON object or array (byte 0))"},
        {"array", "[\"a\"]", "(a JSON array, not an object)"},
        {"non-string value", "{\"_0\": \"\", \"\\u001b[2J\": 5}",
         "(holding a value that is not a string (key \"\\u001b[2J\"))"},
        {"invalid UTF-8", "{\"_0\": \"ok\", \"_1\": \"\xc3(\"}", "(invalid UTF-8 at byte 21)"},
        {"byte-order mark only", "\xEF\xBB\xBF", "(empty after the byte-order mark)"},
        // Left in place it would refuse every save of every later start.
        {"oversized", std::string(KeyValueStore::MAX_FILE_BYTES + 1, ' '), "(larger than 67108864 bytes)"},
    };
    // Copies from earlier rows stay in the folder, so each new one must take the next number
    // instead of replacing an older copy. Row 3, for example, expects ".corrupt-3".
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ++n;
        writeFile(storePath(), row.contents);
        // Capturing has to begin before the store is made, because loading and its log line happen
        // in the constructor.
        testing::internal::CaptureStderr();
        KeyValueStore store(testsupport::dataDir());
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.getStringForKey("_0", "empty"), "empty");
        const std::string aside = storePath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(readFile(aside), row.contents) << "the bad file is kept, unchanged";
        EXPECT_FALSE(fs::exists(storePath()));
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(aside), std::string::npos) << logged;
        EXPECT_NE(logged.find(row.reason), std::string::npos) << logged;

        // The damaged file must not stop later saves, which is the difference from a file that
        // could not be read.
        store.setStringForKey("_0", "fresh");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("_0"), "fresh");
        fs::remove(storePath());
    }
}

// Some editors put the bytes EF BB BF in front of UTF-8 text. They are skipped without a log line,
// while a file holding nothing else is treated as damaged in the test above.
TEST(KeyValueStore, ByteOrderMarkAtTheStartIsSkipped) {
    writeFile(storePath(), "\xEF\xBB\xBF{\"_0\": \"profile\"}");
    testing::internal::CaptureStderr();
    KeyValueStore store(testsupport::dataDir());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.getStringForKey("_0"), "profile");
}

// A file that is there but could not be read may hold a whole profile: it stays, and nothing this run
// writes over it.
TEST(KeyValueStore, FileThatCouldNotBeReadIsLeftInPlaceAndNeverOverwritten) {
    // Injected fails the read of an ordinary file through the hook. The other kinds put something
    // at the store's path that is not a regular file, and leave injectedErrno at 0.
    enum class Kind { Injected, Folder, Pipe, Device };
    struct Row {
        const char* label;
        Kind kind;
        int injectedErrno;
        const char* logged;
    };
    const Row rows[] = {
        {"too many open files", Kind::Injected, EMFILE, "Too many open files"},
        {"input/output error", Kind::Injected, EIO, "Input/output error"},
        {"a folder", Kind::Folder, 0, "Is a directory"},
        // Neither waited on nor read without end.
        {"a named pipe", Kind::Pipe, 0, "not a regular file"},
        {"a link to an endless device", Kind::Device, 0, "not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string kept = "{\"_0\": \"years of play\"}";
        if (row.kind == Kind::Folder) {
            // A file inside the folder shows afterwards that the store did not clear or replace
            // it.
            fs::create_directory(storePath());
            writeFile(storePath() + "/inside", kept);
        } else if (row.kind == Kind::Pipe) {
            // Opening a pipe for reading normally waits for a writer, and there is none here, so a
            // store that simply opened it would hang the test.
            ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);
        } else if (row.kind == Kind::Device) {
            // The link's target yields zeros without end, so reading to the end of file would not
            // finish.
            fs::create_symlink("/dev/zero", storePath());
        } else {
            writeFile(storePath(), kept);
            // A non-zero errno from the hook stands for a failed read, while the file on disk
            // stays intact for the reopen further down.
            KeyValueStore::setReadHook([&row] { return row.injectedErrno; });
        }
        std::vector<std::string> failures;
        KeyValueStore::setFlushFailureObserver(
            [&failures](const std::string& reason) { failures.push_back(reason); });

        testing::internal::CaptureStderr();
        {
            // The block destroys the store before the captured log is taken, so a line written at
            // destruction would be counted too.
            KeyValueStore store(testsupport::dataDir());
            EXPECT_EQ(store.getStringForKey("_0", "none"), "none");
            store.setStringForKey("_0", "first-start profile");
            // Flushing twice separates the two reports: the observer must hear of both refusals,
            // while the log gets one line for the load and both flushes together.
            EXPECT_FALSE(store.flush());
            EXPECT_FALSE(store.flush());
        }
        const std::string logged = testing::internal::GetCapturedStderr();
        // Must be cleared before the store is reopened below, which expects a real read. The
        // observer also holds a reference to this row's failures vector and must not outlive it.
        KeyValueStore::setReadHook(nullptr);
        KeyValueStore::setFlushFailureObserver(nullptr);

        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << "said once: " << logged;
        EXPECT_NE(logged.find("cannot read " + storePath() + " (" + row.logged + ")"), std::string::npos)
            << logged;
        EXPECT_EQ(failures.size(), 2u) << "each refused flush is a failed save";
        EXPECT_FALSE(fs::exists(storePath() + ".corrupt-1"));
        EXPECT_FALSE(fs::exists(storePath() + ".tmp"));
        if (row.kind == Kind::Folder) {
            EXPECT_EQ(readFile(storePath() + "/inside"), kept);
            fs::remove_all(storePath());
        } else if (row.kind != Kind::Injected) {
            // symlink_status looks at the link itself. Following it would report the device behind
            // it and hide whether the link was replaced.
            EXPECT_EQ(fs::symlink_status(storePath()).type(),
                      row.kind == Kind::Pipe ? fs::file_type::fifo : fs::file_type::symlink)
                << "left where it is";
            fs::remove(storePath());
        } else {
            EXPECT_EQ(readFile(storePath()), kept) << "left where it is, unchanged";
            EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("_0"), "years of play")
                << "the next start reads it";
            fs::remove(storePath());
        }
    }
}

// An unfinished temporary file is not used as a source of values, even though it may be newer. The
// last complete store.json counts, and the removal is logged.
TEST(KeyValueStore, TemporaryFileOfAKilledSaveIsRemovedAtLoad) {
    writeFile(storePath(), "{\"_0\": \"old\"}");
    writeFile(storePath() + ".tmp", "{\"_0\": \"half-writ");
    testing::internal::CaptureStderr();
    KeyValueStore store(testsupport::dataDir());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(storePath() + ".tmp"));
    EXPECT_NE(logged.find("removed " + storePath() + ".tmp"), std::string::npos) << logged;
    EXPECT_EQ(store.getStringForKey("_0"), "old");
}

// A first start is normal, so nothing may appear in the log, unlike with a damaged or unreadable
// file.
TEST(KeyValueStore, MissingFileStartsEmptySilently) {
    testing::internal::CaptureStderr();
    KeyValueStore store(testsupport::dataDir());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store.getStringForKey("_0", "none"), "none");
}

// The same choice as JSONNode::find makes among duplicate members. Both values are strings, so the
// file does not count as damaged.
TEST(KeyValueStore, DuplicateKeysInTheFileKeepTheFirst) {
    writeFile(storePath(), "{\"k\": \"first\", \"k\": \"second\"}");
    EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("k"), "first");
}

// The store does not create its folder. The flush reports failure, and the values remain in memory
// for another attempt.
TEST(KeyValueStore, FlushIntoAMissingFolderFailsAndKeepsTheValues) {
    KeyValueStore store(testsupport::dataDir() + "/no/such/folder");
    store.setStringForKey("k", "v");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create"), std::string::npos);
    EXPECT_EQ(store.getStringForKey("k"), "v");
}

// The outcome depends on which side of the rename a step is. Syncing and closing the file come
// before it, so a failure leaves "old" in place. Syncing the folder comes after it, so the file
// already says "new" even when flush returns false. EINVAL and ENOTSUP mean that the file system
// cannot sync folders at all, which is logged but does not fail the save.
TEST(KeyValueStore, AFailedSyncOrCloseFailsTheFlushUnlessTheFolderCannotBeSyncedAtAll) {
    using Step = KeyValueStore::WriteStep;
    const struct Row {
        const char* label;
        Step step;
        int injectedErrno;
        bool flushed;
        const char* fileAfter; // the value of "k" in the file after the flush
        const char* logged;
    } rows[] = {
        {"the file's sync", Step::SyncFile, EIO, false, "old", "cannot write"},
        {"the file's close", Step::CloseFile, EIO, false, "old", "cannot write"},
        {"the folder's sync, refused by the disk", Step::SyncFolder, EIO, false, "new",
         "cannot sync the folder"},
        {"the folder's sync, not supported", Step::SyncFolder, EINVAL, true, "new", "cannot sync folders"},
        {"the folder's sync, not supported either", Step::SyncFolder, ENOTSUP, true, "new",
         "cannot sync folders"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        KeyValueStore store(testsupport::dataDir());
        // Each row first saves "old" without a hook, so what the file holds afterwards tells
        // whether the second flush replaced it.
        store.setStringForKey("k", "old");
        ASSERT_TRUE(store.flush());
        std::string failure;
        KeyValueStore::setFlushFailureObserver([&failure](const std::string& reason) { failure = reason; });
        // Fails the row's step and lets the others pass with 0. The lambda refers to the loop's
        // row, so the hook is cleared before the row ends.
        KeyValueStore::setWriteStepHook(
            [&row](Step step) { return step == row.step ? row.injectedErrno : 0; });
        store.setStringForKey("k", "new");
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.flush(), row.flushed);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(row.logged), std::string::npos);
        KeyValueStore::setWriteStepHook(nullptr);
        KeyValueStore::setFlushFailureObserver(nullptr);
        // The observer hears a reason exactly when flush returns false. A folder that cannot be
        // synced for lack of support must leave the string empty.
        EXPECT_EQ(failure.empty(), row.flushed) << failure;
        EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("k"), row.fileAfter);
        EXPECT_FALSE(fs::exists(storePath() + ".tmp"));
        EXPECT_EQ(store.getStringForKey("k"), "new") << "a failed flush keeps the values";
    }
}

TEST(KeyValueStore, AStoreFileWrittenByEarlierBuildsLoadsAndKeepsItsValues) {
    // A store file as earlier builds wrote it: members one a line, the profile text escaped inside.
    writeFile(storePath(), "{\n  \"_0\": \"{\\\"_4\\\":1,\\\"_6\\\":\\\"5f1e\\\"}\",\n"
                           "  \"_1\": \"0cc175b9c0f1b6a831c399e269772661\"\n}\n");
    KeyValueStore store(testsupport::dataDir());
    EXPECT_EQ(store.getStringForKey("_0"), R"({"_4":1,"_6":"5f1e"})");
    EXPECT_EQ(store.getStringForKey("_1"), "0cc175b9c0f1b6a831c399e269772661");
    // Saving values that were loaded and not changed must work too, and must not escape the
    // profile text a second time.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("_0"), R"({"_4":1,"_6":"5f1e"})");
}

TEST(KeyValueStore, ProcessWideStoreOpensInTheConfiguredFolder) {
    KeyValueStore::setDirectory(testsupport::dataDir());
    KeyValueStore* store = KeyValueStore::getInstance();
    // Repeated calls give the same store, so values set through one pointer are seen through the
    // other.
    EXPECT_EQ(store, KeyValueStore::getInstance());
    EXPECT_EQ(store->getFilePath(), storePath());
    store->setStringForKey("_0", "profile");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(KeyValueStore(testsupport::dataDir()).getStringForKey("_0"), "profile");

    const std::string other = testsupport::dataDir() + "/other";
    fs::create_directory(other);
    // Naming another folder makes the next getInstance open a store there. The new folder has no
    // file, hence the default, although "_0" was just saved in the first one.
    KeyValueStore::setDirectory(other);
    EXPECT_EQ(KeyValueStore::getInstance()->getStringForKey("_0", "none"), "none");
}

// An empty folder name means there is nowhere to save. Each flush returns false, but the log line
// is written just once, so a program that saves often does not fill its log.
TEST(KeyValueStore, WithoutAFolderValuesStayInMemoryAndFlushSaysSo) {
    KeyValueStore store("");
    store.setStringForKey("k", "v");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << "one line, not one per flush";
    EXPECT_EQ(store.getStringForKey("k"), "v");
}

// No setDirectory call here: the path comes from FileUtils. The test relies on no folder set by an
// earlier test still being in force.
TEST(KeyValueStore, ProcessWideStoreDefaultsToTheWritablePath) {
    engine::FileUtils::getInstance()->setWritablePath(testsupport::dataDir());
    KeyValueStore* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getFilePath(), storePath());
    store->setStringForKey("_0", "profile");
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(fs::exists(storePath()));
}

TEST(KeyValueStore, ObserversHearEachFileWrittenAndEachFailedFlush) {
    std::vector<size_t> sizes;
    std::vector<std::string> failures;
    KeyValueStore::setFlushObserver([&sizes](size_t bytes) { sizes.push_back(bytes); });
    KeyValueStore::setFlushFailureObserver(
        [&failures](const std::string& reason) { failures.push_back(reason); });
    KeyValueStore store(testsupport::dataDir());
    store.setStringForKey("_0", "text");
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(failures.empty());
    // This store holds no values, yet flush still tries to write its file, and so the missing
    // folder is noticed.
    KeyValueStore unwritable(testsupport::dataDir() + "/missing");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unwritable.flush());
    // Ends the capture and drops the text, which is not checked here. GoogleTest allows one stderr
    // capture at a time, so a capture left open would break the next one.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(sizes.size(), 1u) << "a failed flush saved nothing";
    // The observer is told the size of the finished file, not the length of the values alone.
    EXPECT_EQ(sizes[0], fs::file_size(storePath()));
    ASSERT_EQ(failures.size(), 1u);
    // rfind with position 0 tests whether the text starts with the given prefix. What follows the
    // bracket is the system's own error text and is left unchecked.
    EXPECT_EQ(failures[0].rfind("cannot create " + testsupport::dataDir() + "/missing/store.json.tmp (", 0),
              0u)
        << failures[0];
    // Both observers refer to local vectors, so leaving them set would let a later flush write to
    // objects that no longer exist.
    KeyValueStore::setFlushObserver(nullptr);
    KeyValueStore::setFlushFailureObserver(nullptr);
}
