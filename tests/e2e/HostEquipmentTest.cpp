#include "support/HostProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new player opens the equipment screen from the map: the starting suit's column is whole, so its
// panel offers the use button; the fifth suit is locked before the third chapter; the second tab shows
// the super suit.
constexpr const char* EQUIPMENT_ROAD = "wait 2.6\n"
                                       "tap CoverImage\n"
                                       "wait 2\n"
                                       "expect-scene MainMenuScene\n"
                                       "wait 1\n"
                                       "tap MainMenu_EquipmentButton\n"
                                       "wait 0.1\n"
                                       "expect-node Equipment_UseSuitButton1\n"
                                       "expect-node Equipment_CommonLock3\n"
                                       "tap Bag_ConsumableNochosenImage\n"
                                       "wait 0.1\n"
                                       "expect-node Equipment_SuperSuitPanel\n";

TEST(HostEquipment, ANewPlayerFindsTheStartingSuitWholeTheFifthLockedAndTheSuperSuitTab) {
    const std::string script = testsupport::writeScript("equipment.txt", EQUIPMENT_ROAD);
    const testsupport::HostRun run =
        testsupport::runHost({"--screen", "1136x640", "--seed", "5", "--script", script});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(run.linesStartingWith("expect fail").empty()) << run.out;
    EXPECT_FALSE(run.linesStartingWith("expect ok").empty()) << run.out;
}

} // namespace
