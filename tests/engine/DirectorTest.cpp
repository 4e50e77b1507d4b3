/*
 * Runs the director frame by frame and checks what happens at which point of a frame: scene swaps,
 * queued functions, scheduled updates and the release of autoreleased objects. The fixture
 * supplies a director with a running scene, and `runFrames` moves time on. A logging scene writes
 * its life-cycle calls into a log owned by the test, which makes the order of a swap visible. The
 * last case needs no scene and checks only how frame and design sizes turn into visible sizes.
 */
#include "SceneFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using enginetest::kFrame;

namespace {

class DirectorTest : public enginetest::SceneFixture {
protected:
    std::vector<std::string> log; // outlives the scenes, which log until the director ends
};

// Records its life-cycle calls into a shared log.
class LoggingScene : public engine::Scene {
public:
    // The new scene's count is handed to the autorelease pool, so the caller never releases it. It
    // has to be given to the director before the frame's pool is emptied, or it is freed.
    static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* scene = new LoggingScene(log, name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Each override calls the base class first, which keeps the node's own life-cycle work going;
    // the log line is added once that has returned.
    void onEnter() override {
        Scene::onEnter();
        m_pLog->push_back(m_strLabel + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_pLog->push_back(m_strLabel + ".enterFinished");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        m_pLog->push_back(m_strLabel + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        m_pLog->push_back(m_strLabel + ".exit");
    }

private:
    LoggingScene(std::vector<std::string>* log, const std::string& name) : m_pLog(log), m_strLabel(name) {}
    std::vector<std::string>* m_pLog;
    std::string m_strLabel;
};

} // namespace

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheNextFrameOldExitBeforeNewEnter) {
    auto* first = LoggingScene::create(&log, "a");
    director->replaceScene(first);
    EXPECT_EQ(director->getRunningScene(), scene) << "the swap waits for the next frame";
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), first);
    // Drops the entries of the first swap, so that the comparison below sees the second one alone.
    log.clear();

    auto* second = LoggingScene::create(&log, "b");
    director->replaceScene(second);
    runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "b.enter", "b.enterFinished"}));
    EXPECT_EQ(director->getRunningScene(), second);
}

TEST_F(DirectorTest, HandlerMayReplaceTheSceneThenRemoveItsOwnLayer) {
    engine::WeakRef<engine::Layer> layer(engine::Layer::create());
    scene->addChild(layer.get());
    engine::WeakRef<engine::Scene> old(scene);
    layer->schedule(
        [&](float) {
            // The swap is put off, so the old scene and this layer are still alive when the next
            // line removes the layer from inside its own scheduled function.
            director->replaceScene(engine::Scene::create());
            layer->removeFromParent();
        },
        "close");
    // The handler runs in the first of these frames; by the end of the second the swap is done and
    // both the layer and the old scene must be gone.
    runFrames(2);
    EXPECT_TRUE(layer.expired());
    EXPECT_TRUE(old.expired()) << "the replaced scene is released";
    EXPECT_NE(director->getRunningScene(), nullptr);
}

// Both nodes start with a count that the pool gives back at the end of the frame. The added one
// has a second count from its parent, so it goes from 2 to 1 and lives, while the loose one
// reaches 0.
TEST_F(DirectorTest, AutoreleasedNodeNobodyRetainedIsFreedAfterTheFrame) {
    engine::WeakRef<engine::Node> loose(engine::Node::create());
    engine::WeakRef<engine::Node> added(engine::Node::create());
    scene->addChild(added.get());
    ASSERT_TRUE(loose && added);
    runFrames(1);
    EXPECT_TRUE(loose.expired());
    EXPECT_FALSE(added.expired());
    EXPECT_EQ(added->getReferenceCount(), 1u);
}

TEST_F(DirectorTest, StoppedAnimationRunsOnlyQueuedFunctionsUntilStarted) {
    int updates = 0, queued = 0;
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++updates; }, "count");
    director->stopAnimation();
    director->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    director->replaceScene(engine::Scene::create());
    // Five frames with the animation stopped: the queued function runs once and is not repeated,
    // the scheduled update never runs, and the requested scene change stays pending until the
    // animation starts again.
    runFrames(5);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(queued, 1) << "a completion that arrives in the background is delivered";
    EXPECT_EQ(director->getRunningScene(), scene);
    director->startAnimation();
    runFrames(1);
    EXPECT_NE(director->getRunningScene(), scene);
}

TEST_F(DirectorTest, AFrameKeepingQueuedFunctionsRunsTheSceneAndLeavesThemForTheNextFrame) {
    int updates = 0, queued = 0;
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->schedule([&](float) { ++updates; }, "count");
    director->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    // This variant advances the scene by one interval but leaves the queue alone, so the update
    // counts 1 and the queued function 0. The ordinary frame after it brings them to 2 and 1.
    director->mainLoopKeepingQueuedFunctions(director->getAnimationInterval());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(queued, 0) << "an answer queued before the start-up frame waits for a counted frame";
    runFrames(1);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(updates, 2);
}

TEST(DirectorSizes, DesignResolutionPoliciesGiveVisibleSizeAndOrigin) {
    struct Case {
        const char* label;
        engine::ResolutionPolicy policy;
        engine::Size frame;
        engine::Size design;
        engine::Size winSize;
        engine::Size visible;
        engine::Vec2 origin;
    };
    // Fixed height scales by 600 / 640 = 0.9375, so the width is 1280 / 0.9375 = 1365.3, expected
    // as 1366. Show all keeps the design size whatever the frame. No border takes the larger
    // scale, 2272 / 1136 = 2, so 1000 / 2 = 500 of the 640 units of height are visible and the
    // origin lies (640 - 500) / 2 = 70 up.
    const Case cases[] = {
        {"fixed height, wider phone",
         engine::ResolutionPolicy::FIXED_HEIGHT,
         {1280, 600},
         {1136, 640},
         {1366, 640},
         {1366, 640},
         {0, 0}},
        {"show all",
         engine::ResolutionPolicy::SHOW_ALL,
         {1280, 600},
         {1136, 640},
         {1136, 640},
         {1136, 640},
         {0, 0}},
        {"no border",
         engine::ResolutionPolicy::NO_BORDER,
         {2272, 1000},
         {1136, 640},
         {1136, 640},
         {1136, 500},
         {0, 70}},
    };
    auto* director = engine::Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* view = engine::GLView::createWithRect("sizes", engine::Rect(engine::Vec2::ZERO, c.frame));
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        director->setOpenGLView(view);
        EXPECT_EQ(director->getWinSize(), c.winSize);
        EXPECT_EQ(director->getVisibleSize(), c.visible);
        EXPECT_EQ(director->getVisibleOrigin(), c.origin);
    }
    // No fixture stands behind this case, so it has to end the director itself.
    director->end();
}
