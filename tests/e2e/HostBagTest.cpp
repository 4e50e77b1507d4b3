#include "support/HostProcess.h"
#include "support/SavedProfile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// On the 1136-wide screen the bag's panel stands at x 88 (centred), its scroll view at (150, 90) in it,
// 390 high over an inner container of 400 shown from its top (so at y 90 - 10); the first cell's button
// (90 x 90 at scale 0.9, its top-left corner 5 from the container's) has its centre at
// (88 + 150 + 5 + 40.5, 80 + 395 - 40.5) = (283.5, 434.5).
constexpr const char* BAG_ROAD = "wait 2.6\n"
                                 "tap CoverImage\n"
                                 "wait 2\n"
                                 "expect-scene MainMenuScene\n"
                                 "wait 1\n"
                                 "tap MainMenu_BagButton\n"
                                 "wait 0.1\n"
                                 "dump\n"
                                 "touch 283 434\n"
                                 "expect-node BagConsumable_Image\n"
                                 "tap Bag_ConsumableUseButton\n"
                                 "wait 0.1\n"
                                 "expect-node EquipEnpower_UpLevelPanel\n";

// A new player's bag holds the first start's five coal, five drugs and five heal bottles; the coal's
// use button leads to the strengthening panel.
TEST(HostBag, ANewPlayersBagShowsTheFirstSuppliesAndTheCoalLeadsToStrengthening) {
    const std::string script = testsupport::writeScript("bag.txt", BAG_ROAD);
    const testsupport::HostRun run =
        testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--data-dir",
                              testsupport::pastFirstLessonFolder("bag-1"), "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_EQ(run.linesStartingWith("expect ok").size(), 3u) << run.out;

    const std::vector<std::string> dump = run.linesStartingWith("dump");
    const auto count = [&dump](const std::string& text) {
        return std::count_if(dump.begin(), dump.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    for (const char* picture : {"frame=\"Coal.png\"", "frame=\"Drug.png\"", "frame=\"HealBottle.png\""}) {
        EXPECT_EQ(count(picture), 1) << picture;
    }
    EXPECT_EQ(count("frame=\"SuperDrug.png\""), 0);
    EXPECT_EQ(count("ui::TextAtlas pos=14,16 visible text=\"5\""), 3) << "five of each, on their badges";
}

} // namespace
