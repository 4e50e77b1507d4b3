/*
 * Writes small files below the test's data folder and checks how names become full paths and how
 * contents come back. A relative name is tried in the search paths in order and then in the
 * resource root; an absolute one is used as it is. The text and byte readers report trouble as an
 * empty result and a logged line, while the capped reader returns false with a message and errno.
 * Root, search paths and writable path are state of the shared instance, so most cases set their
 * own first.
 */
#include "engine/resources/FileUtils.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using engine::FileUtils;
using testsupport::dataDir;
using testsupport::writeFile;

TEST(FileUtils, DefaultRootIsTheSourceAssetsFolder) {
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), testsupport::assetsDir() + "/");
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("README.md"));
}

TEST(FileUtils, SearchPathsAreTriedInOrderBeforeTheRoot) {
    const std::string root = dataDir() + "/root";
    const std::string elsewhere = dataDir() + "/elsewhere/";
    writeFile(root, "a.txt", "root a");
    writeFile(root, "b.txt", "root b");
    writeFile(root, "hd/b.txt", "hd b");
    writeFile(root, "sd/b.txt", "sd b");
    writeFile(root, "sd/c.txt", "sd c");
    writeFile(elsewhere, "d.txt", "elsewhere d");

    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths({"sd", elsewhere});
    // The second argument puts the path in front, so the order is hd, sd, elsewhere and then the
    // root. Relative search paths lie below the root, with or without a closing slash.
    files->addSearchPath("hd/", true);

    // `b.txt` exists in three places and hd wins. `sd/b.txt` is found in none of the search paths,
    // so it falls through to the root. An empty name and a name that is a folder both count as not
    // found.
    const struct {
        const char* name;
        std::string fullPath;
    } cases[] = {
        {"a.txt", root + "/a.txt"},
        {"b.txt", root + "/hd/b.txt"},
        {"c.txt", root + "/sd/c.txt"},
        {"d.txt", elsewhere + "d.txt"},
        {"sd/b.txt", root + "/sd/b.txt"},
        {"missing.txt", ""},
        {"", ""},
        {"sd", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), c.fullPath);
        EXPECT_EQ(files->isFileExist(c.name), !c.fullPath.empty());
    }
}

TEST(FileUtils, AbsoluteNameIsTakenAsItStands) {
    const std::string path = writeFile(dataDir(), "x/abs.txt", "absolute");
    FileUtils::getInstance()->setResourceRoot(dataDir() + "/x/");
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename(path), path);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(path), "absolute");
    // The same file name exists in the root, but an absolute path that misses is not searched for
    // there.
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename(dataDir() + "/abs.txt"), "");
}

TEST(FileUtils, ReadsTextAndBytesWhole) {
    // The length is given because the text holds a zero byte, where a plain string constructor
    // would stop after `one`. The ten bytes also include a carriage return and 0xff, so a reader
    // that ends at zero or translates line ends fails.
    const std::string bytes("one\0two\r\n\xff", 10);
    writeFile(dataDir(), "data.bin", bytes);
    writeFile(dataDir(), "empty.txt", "");
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(dataDir());

    EXPECT_EQ(files->getStringFromFile("data.bin"), bytes);
    const std::vector<uint8_t> data = files->getDataFromFile("data.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);

    // An empty result is also what a missing file gives, so the silence on stderr is what tells
    // the two apart.
    testing::internal::CaptureStderr();
    EXPECT_EQ(files->getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("empty.txt").empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an empty file is no problem";
}

TEST(FileUtils, MissingFileReadsEmptyAndLogsOneLineNamingIt) {
    FileUtils::getInstance()->setResourceRoot(dataDir());
    // Round 0 goes through the text reader and round 1 through the byte reader; both have to name
    // the file as it was asked for, in one line.
    for (int reader = 0; reader < 2; ++reader) {
        testing::internal::CaptureStderr();
        const bool empty = reader == 0 ? FileUtils::getInstance()->getStringFromFile("UI/none.json").empty()
                                       : FileUtils::getInstance()->getDataFromFile("UI/none.json").empty();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(empty);
        EXPECT_NE(logged.find("'UI/none.json'"), std::string::npos) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
}

TEST(FileUtils, WritablePathIsTheDataFolderEndingInASlash) {
    FileUtils* files = FileUtils::getInstance();
    // Empty until it is set. After that one slash closes it, whether or not the caller gave one.
    EXPECT_EQ(files->getWritablePath(), "");
    files->setWritablePath(dataDir());
    EXPECT_EQ(files->getWritablePath(), dataDir() + "/");
    files->setWritablePath(dataDir() + "/");
    EXPECT_EQ(files->getWritablePath(), dataDir() + "/");
}

TEST(FileUtils, OnlyARegularFileWithinTheCapIsReadWhole) {
    const std::string folder = dataDir();
    writeFile(folder, "eight.txt", "12345678");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that does not guard against that would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    struct Case {
        const char* label;
        std::string path;
        size_t cap;
        bool read;
        const char* failure;
        int error;
    };
    // The file is 8 bytes long: caps of 9 and 8 read it and 7 refuses it, so the cap itself is
    // still allowed. The device never ends, so it has to be turned away for its kind and not by
    // reading on.
    const Case cases[] = {
        {"within the cap", folder + "/eight.txt", 9, true, "", 0},
        {"exactly the cap", folder + "/eight.txt", 8, true, "", 0},
        {"one byte over", folder + "/eight.txt", 7, false, "larger than 7 bytes", EFBIG},
        {"missing", folder + "/none.txt", 100, false, "No such file or directory", ENOENT},
        {"a folder", folder, 100, false, "Is a directory", EISDIR},
        {"a named pipe, with no writer", folder + "/pipe", 100, false, "not a regular file", EINVAL},
        {"an endless device", "/dev/zero", 100, false, "not a regular file", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string bytes;
        std::string failure;
        EXPECT_EQ(FileUtils::readRegularFile(c.path, c.cap, bytes, failure), c.read);
        // Read straight after the call, before other library calls can change it; success is
        // expected to leave 0.
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(failure, c.failure);
        if (c.read) {
            EXPECT_EQ(bytes, "12345678");
        } else {
            // What a failed read leaves in `bytes` is open, but not its amount: one byte past the
            // cap is enough to see that a file is too large, for example 8 bytes at a cap of 7.
            EXPECT_LE(bytes.size(), c.cap + 1);
        }
    }
}
