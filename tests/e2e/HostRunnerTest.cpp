/*
 * Runs host scripts inside the test process against the engine's Director and checks what they do
 * to a small hand-built scene. A test builds its nodes, shows the scene for one frame, then has
 * script text parsed and run by the ScriptRunner. The results come back two ways: a touch listener
 * installed in SetUp logs each touch with its frame number, and captured standard output gives the
 * timeline lines. The Director is a singleton, so frame numbers are compared with a count read in
 * the same test, not with fixed values.
 */
#include "engine/app/GLView.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/Script.h"
#include "host/ScriptCommands.h"
#include "host/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

using engine::Director;
using engine::Node;
using engine::Vec2;

// Test screens live outside the anonymous namespace so that their class names read as a game's do.

// A game screen: a layer alone in an engine scene.
class ProbeTitleLayer : public engine::Layer {
public:
    // The returned layer is autoreleased, so it must be added to a parent to stay alive; callers
    // never release it.
    static ProbeTitleLayer* create() {
        auto* layer = new ProbeTitleLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// A scene class of the game's own.
class ProbeStoryScene : public engine::Scene {
public:
    static ProbeStoryScene* create() {
        auto* scene = new ProbeStoryScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
};

// A node showing a text, as labels and text widgets do.
class ProbeCaption : public Node {
public:
    static ProbeCaption* create(const std::string& text) {
        auto* caption = new ProbeCaption();
        caption->init();
        caption->m_strText = text;
        caption->autorelease();
        return caption;
    }
    std::string getDescriptionText() const override { return m_strText; }

private:
    std::string m_strText;
};

namespace {

// The parent keeps the node alive and the returned pointer is only borrowed. The position is the
// node's lower left corner, which the tap test relies on when it adds half the size to reach the
// centre.
Node* addNode(Node* parent, const std::string& name, const Vec2& position, const engine::Size& size,
              int z = 0) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(position);
    node->setContentSize(size);
    parent->addChild(node, z);
    return node;
}

// One logged touch event; the frame is the Director's total at the moment the event arrived, which
// lets a test check timing as well as place.
struct TouchRecord {
    char phase; // 'b'egan, 'm'oved, 'e'nded
    Vec2 location;
    unsigned int frame;
};

class HostRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 960, 640)));
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            record('b', touch);
            // Claiming the touch is what brings its later moves and its end to this listener.
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { record('m', touch); };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { record('e', touch); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }

    // Shows the scene (it runs from the next frame on).
    void show(engine::Scene* scene) {
        // Without the extra frame the scene would not be running yet, and a script would find no
        // nodes in it.
        director->runWithScene(scene);
        runner.runFrames(1);
    }

    // Returns void because ASSERT_TRUE needs it. On a parse error the test is marked failed and
    // nothing is run, but the assertion leaves only this helper, so the caller goes on.
    void runScript(const std::string& text) {
        std::vector<host::ScriptLine> lines;
        std::string error;
        ASSERT_TRUE(host::parseScript(text, "test", host::scriptCommandTable(), lines, error)) << error;
        runner.run(lines);
    }

    // The timeline lines the script prints.
    std::vector<std::string> timelineOf(const std::string& script) {
        // Capture has to start before the script runs and be ended by GetCapturedStdout, so a
        // script's output is taken whole and then cut into lines without their line ends.
        testing::internal::CaptureStdout();
        runScript(script);
        std::istringstream out(testing::internal::GetCapturedStdout());
        std::vector<std::string> lines;
        for (std::string line; std::getline(out, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    void record(char phase, const engine::Touch* touch) {
        touches.push_back({phase, touch->getLocation(), director->getTotalFrames()});
    }

    Director* director = Director::getInstance();
    // A new runner for each test, so a failed expectation in one test does not show in another's
    // hasFailed().
    host::ScriptRunner runner;
    std::vector<TouchRecord> touches;
};

} // namespace

TEST_F(HostRunnerTest, TapTouchesTheTopmostShownNodeOfTheNameAtItsCentre) {
    engine::Scene* scene = engine::Scene::create();
    ProbeTitleLayer* layer = ProbeTitleLayer::create();
    scene->addChild(layer);
    Node* panel = addNode(layer, "Panel", Vec2(10, 20), engine::Size(500, 300));
    Node* low = addNode(panel, "Button", Vec2(100, 100), engine::Size(40, 20), 1);
    addNode(panel, "Button", Vec2(300, 100), engine::Size(60, 40), 2);
    // Added after the button that should win but with a lower z-order, so choosing the latest node
    // of the name would fail the test.
    addNode(panel, "Button", Vec2(0, 0), engine::Size(8, 8), -1);
    // This panel has the highest z-order and its button is itself visible; only the hidden parent
    // rules that button out, so the search has to respect the visibility of ancestors.
    Node* hiddenPanel = addNode(panel, "Hidden", Vec2(0, 0), engine::Size(500, 300), 9);
    addNode(hiddenPanel, "Button", Vec2(200, 200), engine::Size(10, 10));
    hiddenPanel->setVisible(false);
    show(scene);

    runScript("tap Button\n");
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, 'b');
    EXPECT_EQ(touches[0].location, Vec2(10 + 300 + 30, 20 + 100 + 20)) << "the highest local z-order wins";
    EXPECT_EQ(touches[1].phase, 'e');
    EXPECT_EQ(touches[1].location, touches[0].location);

    touches.clear();
    // The global order is compared first: 1 against the default 0 outweighs the local orders,
    // where this button's 1 loses to the other's 2.
    low->setGlobalZOrder(1);
    runScript("tap Button\n");
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches[0].location, Vec2(10 + 100 + 20, 20 + 100 + 10)) << "a higher global z-order wins";
}

TEST_F(HostRunnerTest, FingerLinesTouchHoldAndDragFrameByFrame) {
    show(engine::Scene::create());
    // Read after show() has run its frame, so the script's first touch falls on exactly this
    // count.
    const unsigned int start = director->getTotalFrames();
    runScript("touch 5 6\n"
              "hold 7 8 0.5\n"
              "drag 0 0 90 30 0.05\n");
    // At 60 frames a second, the hold of 0.5 s lasts 30 frames and the drag of 0.05 s takes 3. The
    // drag moves by a third of the way each frame, (30,10), (60,20), (90,30), with the first move
    // in the frame of the press and the release one frame after the last move. A plain touch
    // begins and ends within one frame.
    const std::vector<TouchRecord> expected = {
        {'b', Vec2(5, 6), start},        {'e', Vec2(5, 6), start},        {'b', Vec2(7, 8), start},
        {'e', Vec2(7, 8), start + 30},   {'b', Vec2(0, 0), start + 30},   {'m', Vec2(30, 10), start + 30},
        {'m', Vec2(60, 20), start + 31}, {'m', Vec2(90, 30), start + 32}, {'e', Vec2(90, 30), start + 33},
    };
    ASSERT_EQ(touches.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(touches[index].phase, expected[index].phase);
        // The steps of a drag are computed in floating point, so positions get a small tolerance
        // while phases and frames must match exactly.
        EXPECT_NEAR(touches[index].location.x, expected[index].location.x, 1e-3);
        EXPECT_NEAR(touches[index].location.y, expected[index].location.y, 1e-3);
        EXPECT_EQ(touches[index].frame, expected[index].frame);
    }
}

TEST_F(HostRunnerTest, BackKeyReachesTheKeyboardListeners) {
    show(engine::Scene::create());
    std::vector<engine::EventKeyboard::KeyCode> released;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&released](engine::EventKeyboard::KeyCode key, engine::Event*) {
        released.push_back(key);
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    runScript("key back\n");
    EXPECT_EQ(released,
              std::vector<engine::EventKeyboard::KeyCode>{engine::EventKeyboard::KeyCode::KEY_BACK});
}

TEST_F(HostRunnerTest, DumpListsEachNodeBeforeItsChildrenByZOrder) {
    engine::Scene* scene = engine::Scene::create();
    ProbeTitleLayer* layer = ProbeTitleLayer::create();
    layer->setName("Title");
    scene->addChild(layer);
    // Added first but given the highest z-order, so a dump in order of adding would put it in the
    // wrong place.
    addNode(layer, "Front", Vec2(1.5f, -2), engine::Size(1, 1), 3);
    addNode(layer, "Back", Vec2(0, 0), engine::Size(1, 1), -1);
    // The quotes and the line break check the escaping: the text must stay on a single dump line.
    ProbeCaption* caption = ProbeCaption::create("Say \"hi\"\nnow");
    caption->setTag(7);
    caption->setVisible(false);
    layer->addChild(caption, 1);
    show(scene);

    // Each level indents by two more spaces. Name, tag and text appear only where a node has them,
    // and a hidden node is still listed. The children come out by z-order -1, 1, 3.
    EXPECT_EQ(timelineOf("dump\n"),
              (std::vector<std::string>{
                  "dump Scene pos=0,0 visible",
                  "dump   ProbeTitleLayer name=\"Title\" pos=0,0 visible",
                  "dump     Node name=\"Back\" pos=0,0 visible",
                  "dump     ProbeCaption tag=7 pos=0,0 hidden text=\"Say \\\"hi\\\"\\nnow\"",
                  "dump     Node name=\"Front\" pos=1.5,-2 visible",
              }));
}

TEST_F(HostRunnerTest, SceneChangesAreReportedByTheClassOfTheGamesScreen) {
    testing::internal::CaptureStdout();
    // Nothing of this test is shown yet, and the expected output has no line for this call.
    runner.reportSceneChange();
    engine::Scene* titled = engine::Scene::create();
    titled->addChild(ProbeTitleLayer::create());
    show(titled);
    // The scene stays the same over these frames, so they must add no second line for it.
    runner.runFrames(3);
    director->replaceScene(ProbeStoryScene::create());
    runner.runFrames(1);
    // With neither a class of its own nor a layer inside, the scene is reported by the engine's
    // class name, Scene.
    director->replaceScene(engine::Scene::create());
    runner.runFrames(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "scene ProbeTitleLayer\nscene ProbeStoryScene\nscene Scene\n");
}

TEST_F(HostRunnerTest, ExpectationsReadTheRunningScene) {
    engine::Scene* scene = engine::Scene::create();
    ProbeTitleLayer* layer = ProbeTitleLayer::create();
    scene->addChild(layer);
    layer->addChild(ProbeCaption::create("  Coins: 20 "));
    // The caption is the only child so far, so the last child is the one just added; this must
    // come before the next addChild.
    layer->getChildren().back()->setName("Coins");
    Node* hidden = ProbeCaption::create("secret");
    hidden->setName("Secret");
    hidden->setVisible(false);
    layer->addChild(hidden);
    show(scene);

    // A plain scene answers both to its layer's class and to Scene. expect-node demands a visible
    // node, while expect-text also reads a hidden one. Text is compared with its outer spaces, so
    // the unquoted "Coins: 20" fails where the quoted form passes. A failed line does not stop the
    // script: the third line fails and the other six still run.
    EXPECT_EQ(timelineOf("expect-scene ProbeTitleLayer\n"
                         "expect-scene Scene\n"
                         "expect-scene ProbeStoryScene\n"
                         "expect-node Coins\n"
                         "expect-node Secret\n"
                         "expect-text Coins \"  Coins: 20 \"\n"
                         "expect-text Coins Coins: 20\n"
                         "expect-text Secret secret\n"
                         "expect-text Missing x\n"),
              (std::vector<std::string>{
                  "expect ok expect-scene ProbeTitleLayer",
                  "expect ok expect-scene Scene",
                  "expect failed expect-scene ProbeStoryScene: the running scene is ProbeTitleLayer",
                  "expect ok expect-node Coins",
                  "expect failed expect-node Secret: the node is hidden",
                  "expect ok expect-text Coins \"  Coins: 20 \"",
                  "expect failed expect-text Coins Coins: 20: the text is \"  Coins: 20 \"",
                  "expect ok expect-text Secret secret",
                  "expect failed expect-text Missing x: no node of that name",
              }));
    EXPECT_TRUE(runner.hasFailed());
}
