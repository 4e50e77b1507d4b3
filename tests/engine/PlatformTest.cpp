/*
 * Exercises start-up, the random source and the clock, all reached through static functions that
 * act on process-wide state. The start-up test follows one launch: the hook constructs a delegate,
 * the delegate sets a view and runs a scene, and a shared string log shows the order in which this
 * happened. The random and clock tests replace the system source with fixed values so that results
 * can be compared exactly.
 */
#include "engine/app/Application.h"
#include "engine/app/GLView.h"
#include "engine/app/StartUp.h"
#include "engine/director/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_vStartUpLog;

class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        s_vStartUpLog.push_back("launch");
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("My Game"));
        director->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { s_vStartUpLog.push_back("background"); }
    void applicationWillEnterForeground() override { s_vStartUpLog.push_back("foreground"); }
};

} // namespace

// The engine tests stand in for the game library's hook.
extern "C" void game_application_init(void* env, void* activity) {
    // Records which pointers arrived: a null env and a non-null activity give "init no env
    // activity", the first entry the start-up test expects.
    s_vStartUpLog.push_back(std::string("init ") + (env ? "env" : "no env") + (activity ? " activity" : ""));
    // A function-local static is built on the first call only and outlives the hook, so the
    // delegate still exists when launch calls it afterwards.
    static TestApplication application;
}

TEST(StartUp, KeepsTheVmCallsTheGameHookThenLaunchesTheDelegate) {
    int vm = 0, activity = 0;
    ASSERT_TRUE(engine::StartUp::launch(&vm, nullptr, &activity));
    EXPECT_EQ(engine::StartUp::getJavaVM(), &vm);
    engine::StartUp::runFrames(2, 1.f / 60.f);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    engine::StartUp::enterBackground();
    engine::StartUp::enterForeground();
    EXPECT_EQ(s_vStartUpLog,
              (std::vector<std::string>{"init no env activity", "launch", "background", "foreground"}));
    engine::Director::getInstance()->end();
}

TEST(RandomDevice, FixedValueRepeatsItsLittleEndianBytes) {
    engine::RandomDevice::setFixedValue(0x04030201u);
    // Six bytes are more than the four of the fixed value, so the read has to start over after 4
    // and end in 1, 2.
    unsigned char bytes[6] = {};
    engine::RandomDevice::read(bytes, sizeof bytes);
    const unsigned char expected[6] = {1, 2, 3, 4, 1, 2};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 6),
              std::vector<unsigned char>(expected, expected + 6));
}

TEST(RandomDevice, SystemDeviceFillsTheBuffer) {
    uint32_t values[8] = {};
    engine::RandomDevice::read(values, sizeof values);
    bool anyNonZero = false;
    for (uint32_t value : values) {
        anyNonZero = anyNonZero || value != 0;
    }
    EXPECT_TRUE(anyNonZero); // 256 random bits all zero: practically impossible
}

TEST(Clock, FixedClockMovesOnlyThroughAdvanceSleepAndFollowedFrames) {
    engine::Clock::setFixedTime(1700000000);
    engine::Clock::setFixedMonotonic(10.0);
    engine::Clock::sleep(2.5); // returns at once
    // The wall clock reads in whole seconds: 1700000000 + 2.5 shows as 1700000002, and the half
    // second left over is kept for later.
    EXPECT_EQ(engine::Clock::now(), 1700000002);
    EXPECT_DOUBLE_EQ(engine::Clock::monotonic(), 12.5);
    engine::Clock::frameElapsed(1.0);
    EXPECT_EQ(engine::Clock::now(), 1700000002) << "frames move the clock only when asked";
    engine::Clock::setFollowFrames(true);
    // 30 frames of 1/60 s add half a second to the half left by the sleep, which moves now() on by
    // one.
    for (int i = 0; i < 30; ++i) {
        engine::Clock::frameElapsed(1.0 / 60.0);
    }
    EXPECT_EQ(engine::Clock::now(), 1700000003) << "two half seconds make a whole one";
    engine::Clock::useSystemClocks();
    EXPECT_GT(engine::Clock::now(), 1700000003);
}
