// A phone short of memory, played through game-host from tests/e2e/low-memory.txt: the activity's
// `low-memory` report before the first loading screen makes that screen load the reduced "Mini/"
// resources, so the road never reads the regular hero skeleton or map layout, and the hero screen's
// assisting-hero page shows the still picture the reduced sheet holds.
#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string ROAD_SCRIPT = std::string(GAME_TESTS_DIR) + "/e2e/low-memory.txt";

// A copy of the resources without the files a low-memory device has in its "Mini/" folder.
std::string assetsWithoutTheFullSizeFiles() {
    const fs::path copy = fs::path(testsupport::dataDir()) / "assets";
    fs::remove_all(copy);
    fs::copy(testsupport::assetsDir(), copy, fs::copy_options::recursive);
    for (const char* file : {"Hero/SteelSage/Qzk.json", "Hero/SteelSage/Qzk.atlas",
                             "UI/MainMenu/MainMenuScene/MainMenuScene_1.ExportJson"}) {
        EXPECT_TRUE(fs::remove(copy / file)) << file;
    }
    return copy.string();
}

// The road without its `low-memory` line: the same phone with memory enough.
std::string roadWithEnoughMemory() {
    std::ifstream road(ROAD_SCRIPT);
    std::ostringstream kept;
    for (std::string line; std::getline(road, line);) {
        if (line != "low-memory") {
            kept << line << "\n";
        }
    }
    return testsupport::writeScript("enough-memory.txt", kept.str());
}

testsupport::HostRun play(const std::string& script, const std::string& assets) {
    return testsupport::runHost({"--seed", "7", "--assets", assets, "--data-dir",
                                 testsupport::pastFirstLessonFolder("low-memory"), "--script", script});
}

// The dump line right under the assisting hero the page displays: its picture or its skeleton.
std::string displayedMentorsLook(const testsupport::HostRun& run) {
    const std::vector<std::string> dump = run.linesStartingWith("dump");
    for (size_t i = 0; i + 1 < dump.size(); ++i) {
        if (dump[i].find("BovrakChieftain2 pos=") != std::string::npos) {
            return dump[i + 1];
        }
    }
    return "";
}

TEST(HostLowMemory, ThePhonesReportMakesTheLoadingScreenLoadTheMiniResources) {
    const testsupport::HostRun reduced = play(ROAD_SCRIPT, assetsWithoutTheFullSizeFiles());
    ASSERT_EQ(reduced.exitCode, 0) << reduced.out << reduced.err;
    EXPECT_TRUE(reduced.linesStartingWith("expect failed").empty()) << reduced.out;
    EXPECT_EQ(reduced.err, "D/main: game_application_init\n") << "no resource missing";
    EXPECT_NE(displayedMentorsLook(reduced).find("Sprite pos=0,0 visible frame=\"pose_BovrakChieftain.png\""),
              std::string::npos)
        << displayedMentorsLook(reduced);

    const testsupport::HostRun full = play(ROAD_SCRIPT, testsupport::assetsDir());
    EXPECT_EQ(full.out, reduced.out) << "the full resources' own files are not read";

    const testsupport::HostRun enough = play(roadWithEnoughMemory(), testsupport::assetsDir());
    ASSERT_EQ(enough.exitCode, 0) << enough.out << enough.err;
    EXPECT_NE(displayedMentorsLook(enough).find("SkeletonAnimation"), std::string::npos)
        << displayedMentorsLook(enough);
}

} // namespace
