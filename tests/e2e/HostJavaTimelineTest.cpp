// The host's recording Java VM: what the game sends the activity shows on the timeline as
// "java METHOD ARGS", and nothing at all with --no-java.
#include "engine/app/StartUp.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "game/profile/Player.h"
#include "game/services/JniUtil.h"
#include "host/HostOptions.h"
#include "host/HostServices.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Starts the game as the host does, with or without the recording VM, and returns what the bridge
// calls below print.
std::string timelineOfBridgeCalls(bool noJava) {
    host::HostOptions options;
    options.noJava = noJava;
    host::connectServices(options, testsupport::dataDir());
    engine::FileUtils::getInstance()->setResourceRoot(testsupport::assetsDir());
    engine::FileUtils::getInstance()->setWritablePath(testsupport::dataDir());
    EXPECT_TRUE(engine::StartUp::launch(host::hostJavaVM(), host::hostJavaEnv(), nullptr));

    testing::internal::CaptureStdout();
    JniUtil::startLevel("2-7");
    JniUtil::buyLog("Shop_Coal", 1);
    JniUtil::eventLog2("RazorSaint_LowerBody_Lv", "6");
    Player::getInstance()->logGuidStep(13);
    JniUtil::setPlayerLevel(9);
    const std::string version = JniUtil::getAppVersion();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(version, "");
    engine::Director::getInstance()->end();
    return printed;
}

} // namespace

TEST(HostJavaTimeline, EachBridgeCallIsAJavaLineWithItsArguments) {
    EXPECT_EQ(timelineOfBridgeCalls(false), "java startLevel \"2-7\"\n"
                                            "java buyLog \"Shop_Coal\" 1\n"
                                            "java eventLog2 \"RazorSaint_LowerBody_Lv\" \"6\"\n"
                                            "java eventLog \"GuideStep14\"\n"
                                            "java setPlayerLevel 9\n"
                                            "java getAppVersion2\n");
}

TEST(HostJavaTimeline, WithoutJavaTheBridgeCallsNothing) {
    EXPECT_EQ(timelineOfBridgeCalls(true), "");
}
