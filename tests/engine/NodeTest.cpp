/*
 * Exercises the scene graph: child order, life-cycle calls, coordinate conversion, cascading
 * colour and ownership, then sprites, labels, timers, particle systems and streaks. Tests hang
 * their nodes on the fixture's scene when these must be running, be drawn or live across frames,
 * and move time on with runFrames or the director's main loop. Files that a node loads are first
 * written to the test data directory. Where a node may be destroyed during a test, a WeakRef
 * watches it instead of a plain pointer.
 */
#include "FrameClocks.h"
#include "SceneFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

class NodeTest : public enginetest::SceneFixture {};

// Keeps the order of getChildren(), so one comparison checks both which children are left and how
// they are sorted.
std::vector<std::string> names(const engine::Node* parent) {
    std::vector<std::string> result;
    for (const engine::Node* child : parent->getChildren()) {
        result.push_back(child->getName());
    }
    return result;
}

// Logs its life-cycle calls under its name.
class Watcher : public engine::Node {
public:
    // The constructor is private, so each Watcher is autoreleased and the caller never deletes it.
    // The log is kept as a bare pointer and must outlive every life-cycle call of the node.
    static Watcher* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new Watcher(log);
        node->setName(name);
        node->autorelease();
        return node;
    }
    // The base call comes first and passes the event on to the children, so a child logs before
    // its parent. Logging first would turn round the order the test expects; the other three
    // overrides follow the same rule.
    void onEnter() override {
        Node::onEnter();
        m_pLog->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        m_pLog->push_back(getName() + ".finished");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        m_pLog->push_back(getName() + ".exitStart");
    }
    void onExit() override {
        Node::onExit();
        m_pLog->push_back(getName() + ".exit");
    }

private:
    explicit Watcher(std::vector<std::string>* log) : m_pLog(log) {}
    std::vector<std::string>* m_pLog;
};

// Overrides nothing, so its description has to come from the class itself. Being in an unnamed
// namespace, it also shows that this qualifier is not part of the text.
class BattleLayer : public engine::Node {};

} // namespace

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrivalAndFoundByTagOrName) {
    auto* parent = engine::Node::create();
    parent->addChild(engine::Node::create(), 1, "b");
    parent->addChild(engine::Node::create(), -1, "a");
    parent->addChild(engine::Node::create(), 1, "c");
    parent->addChild(engine::Node::create(), 0, 42);
    // This child was added by tag and has no name yet; names() needs one to show it.
    parent->getChildByTag(42)->setName("zero");
    EXPECT_EQ(names(parent), (std::vector<std::string>{"a", "zero", "b", "c"}));
    // The z order stays 1, yet "b" moves behind "c", which has the same z.
    parent->reorderChild(parent->getChildByName("b"), 1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"a", "zero", "c", "b"}))
        << "a reorder counts as a new arrival";
    // Raising z from -1 to 5 re-sorts the child without a call to the parent: it goes from first
    // to last.
    parent->getChildByName("a")->setLocalZOrder(5);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"zero", "c", "b", "a"}));
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    parent->removeChildByTag(42);
    parent->removeChildByName("c");
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "a"}));
    parent->addChild(parent->getChildByName("b")); // already has a parent: ignored
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, EnterAndExitCallsComeInTheConventionalOrder) {
    std::vector<std::string> log;
    auto* parent = Watcher::create(&log, "parent");
    parent->addChild(Watcher::create(&log, "child"));
    // Adding the child to a parent that was not running logged nothing; both enter only now, when
    // the parent joins the running scene.
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(log,
              (std::vector<std::string>{"child.enter", "parent.enter", "child.finished", "parent.finished"}))
        << "overrides call the base first, so the child's calls complete inside the parent's";
    // Cleared so that the next comparison sees the exit calls alone.
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log,
              (std::vector<std::string>{"child.exitStart", "parent.exitStart", "child.exit", "parent.exit"}));
}

TEST_F(NodeTest, ConversionsFollowPositionAnchorScaleAndRotation) {
    auto* parent = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    scene->addChild(parent);
    auto* child = engine::Node::create();
    child->setContentSize(engine::Size(40, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    child->setRotation(90.f); // clockwise
    parent->addChild(child);

    // the child's top-right corner: 20 right, 10 up of its anchor, turned clockwise to 10 right, 20 down
    const Vec2 world = child->convertToWorldSpace(Vec2(40, 20));
    // In the parent's space the corner is (10 + 10, 10 - 20) = (20, -10). Scaled by 2 and moved by
    // (100, 50), that is (140, 30) in the world.
    EXPECT_NEAR(world.x, 100 + 2 * (10 + 10), 1e-3);
    EXPECT_NEAR(world.y, 50 + 2 * (10 - 20), 1e-3);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
    // The AR variants measure from the anchor point instead of the bottom-left corner; going out
    // and back must return the same offset.
    EXPECT_NEAR(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(Vec2(3, 4))).y, 4, 1e-3);

    // The box is in the parent's space, without the parent's own scale and position. Turned by 90
    // degrees, the 40 x 20 child covers 20 x 40 around its anchor at (10, 10): x from 0 to 20, y
    // from -10 to 30.
    const engine::Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-3);
    EXPECT_NEAR(box.origin.y, -10, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenTheParentTurnsItOn) {
    auto* shade = engine::Node::create();
    auto* screen = engine::Node::create();
    shade->addChild(screen);
    shade->setOpacity(0);
    shade->setColor(engine::Color3B(128, 0, 0));
    // Cascading is off by default, so the child keeps its own values whatever the parent is set
    // to.
    EXPECT_EQ(screen->getDisplayedOpacity(), 255) << "a transparent shade must not hide the screen on it";
    EXPECT_EQ(screen->getDisplayedColor(), engine::Color3B::WHITE);
    shade->setOpacity(128);
    shade->setCascadeOpacityEnabled(true);
    // The colour was set before cascading was on; turning it on must apply the present value to
    // the child without another setColor.
    shade->setCascadeColorEnabled(true);
    screen->setOpacity(128);
    // 128 * 128 / 255 is 64.25, stored as 64. The white child takes on the parent's colour
    // unchanged.
    EXPECT_EQ(screen->getDisplayedOpacity(), 64);
    EXPECT_EQ(screen->getDisplayedColor(), engine::Color3B(128, 0, 0));
}

TEST_F(NodeTest, UserObjectIsRetainedAndUserDataIsNot) {
    // The weak reference does not keep the object alive, so after a frame only the node's own
    // retain can.
    engine::WeakRef<engine::Node> object(engine::Node::create());
    auto* node = engine::Node::create();
    scene->addChild(node);
    int data = 3;
    // The address of a stack variable is enough, as the node stores the pointer and must not
    // release it.
    node->setUserData(&data);
    node->setUserObject(object.get());
    runFrames(1);
    ASSERT_FALSE(object.expired());
    EXPECT_EQ(node->getUserData(), &data);
    // The scene was the node's last owner: removing the node destroys it, and that must release
    // the user object at once.
    node->removeFromParent();
    EXPECT_TRUE(object.expired());
}

TEST_F(NodeTest, DescriptionIsTheClassNameWithoutTheEngineNamespaceAndTextForLabels) {
    BattleLayer game;
    EXPECT_EQ(game.getDescription(), "BattleLayer");
    EXPECT_EQ(scene->getDescription(), "Scene");
    auto* label = engine::Label::createWithSystemFont("Hello", "Arial", 20);
    EXPECT_EQ(label->getDescription(), "Label");
    // The description names the class, while the description text is the label's string; a node
    // without text gives an empty one.
    EXPECT_EQ(label->getDescriptionText(), "Hello");
    EXPECT_EQ(scene->getDescriptionText(), "");
}

TEST_F(NodeTest, SpriteTakesItsSizeFromTheFrameOrPictureAndMissingOnesGiveNull) {
    // The area in the picture (30 x 40) differs from the original size (32 x 48) on purpose, to
    // show which of the two the sprite takes.
    auto* frame = engine::SpriteFrame::create("hero_idle.png", "hero.png", engine::Rect(5, 5, 30, 40),
                                              engine::Size(32, 48));
    // Creating by frame name looks only at what is registered, so this must come before the sprite
    // and the panel below.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "hero_idle.png");
    auto* sprite = engine::Sprite::createWithSpriteFrameName("hero_idle.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 48));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(sprite->getSpriteFrameName(), "hero_idle.png");

    const std::string picture = testsupport::dataDir() + "/cover.png";
    // The test environment takes the picture's size from this JSON text. The temporary stream
    // closes at the end of the statement, so the file is complete before the sprite reads it.
    std::ofstream(picture) << R"({"width": 64, "height": 16})";
    auto* fromFile = engine::Sprite::create(picture);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), engine::Size(64, 16));

    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_EQ(engine::Sprite::create(testsupport::dataDir() + "/missing.png"), nullptr);
    // A sprite made without a picture is valid and has size zero, unlike one whose picture is
    // missing, which is null.
    EXPECT_EQ(engine::Sprite::create()->getContentSize(), engine::Size::ZERO);

    // The inner rectangle leaves a border of 4 on each side of the 32 x 48 frame: 32 - 4 - 24 = 4
    // and 48 - 4 - 40 = 4.
    auto* panel =
        engine::Scale9Sprite::createWithSpriteFrameName("hero_idle.png", engine::Rect(4, 4, 24, 40));
    ASSERT_NE(panel, nullptr);
    // Set before the frame is replaced, since the point is that the new frame changes the original
    // size only and not this one.
    panel->setPreferredSize(engine::Size(300, 100));
    panel->setSpriteFrame(frame);
    EXPECT_EQ(panel->getContentSize(), engine::Size(300, 100)) << "a set size survives a new frame";
    EXPECT_EQ(panel->getOriginalSize(), engine::Size(32, 48));
}

TEST_F(NodeTest, LayerColorLabelAndProgressTimerKeepTheirState) {
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    // The colour's alpha becomes the layer's opacity, and without a given size the layer fills the
    // window.
    EXPECT_EQ(shade->getOpacity(), 150);
    EXPECT_EQ(shade->getContentSize(), director->getWinSize());

    // Two lines at font size 20 measure 20 x 48, so each line is 24 high. The escaped bytes must
    // count as one wide character of 20, not as three letters.
    auto* label = engine::Label::createWithSystemFont("ab\n\xE4\xBD\xA0", "Arial", 20, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize(), engine::Size(20, 48))
        << "two half-width letters or one wide one per line";
    // Explicit dimensions replace the measured size, whatever the text needs.
    label->setDimensions(200, 30);
    EXPECT_EQ(label->getContentSize(), engine::Size(200, 30));

    auto* timer = engine::ProgressTimer::create(engine::Sprite::create());
    timer->setType(engine::ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setReverseDirection(true);
    // Values above 100 are clamped, so 140 reads back as 100.
    timer->setPercentage(140.f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 0.5f));
    EXPECT_EQ(engine::ProgressTimer::create(nullptr), nullptr);
}

TEST_F(NodeTest, RenderedSpriteSubmitsOneQuadWhenOnScreenWithItsDisplayedColour) {
    auto* frame = engine::SpriteFrame::create("coin.png", "items.png", engine::Rect(0, 0, 20, 10),
                                              engine::Size(20, 10));
    auto* onScreen = engine::Sprite::createWithSpriteFrame(frame);
    onScreen->setPosition(100, 100);
    onScreen->setOpacity(128);
    onScreen->setBlendFunc(engine::BlendFunc::ADDITIVE);
    auto* offScreen = engine::Sprite::createWithSpriteFrame(frame);
    // Far outside the window, so the renderer has to leave it out although it has a frame.
    offScreen->setPosition(-500, -500);
    scene->addChild(onScreen);
    scene->addChild(offScreen);
    scene->addChild(engine::Sprite::create()); // empty: draws nothing

    engine::Renderer renderer;
    renderer.render(scene);
    // Of three sprites only one may be recorded; the assertion also guards the index below.
    ASSERT_EQ(renderer.getRecordedDraws().size(), 1u);
    const engine::RecordedDraw& draw = renderer.getRecordedDraws()[0];
    EXPECT_EQ(draw.blend, engine::BlendFunc::ADDITIVE);
    EXPECT_EQ(draw.quadCount, 1u);
    EXPECT_TRUE(onScreen->isInsideBounds());
    EXPECT_FALSE(offScreen->isInsideBounds());
    // The quad is in the sprite's own space: the right edge is at its width, 20, and not at a
    // world position near 100. The opacity set above reaches the vertex colour.
    EXPECT_EQ(onScreen->getQuad().tr.vertices.x, 20.f);
    EXPECT_EQ(onScreen->getQuad().bl.colors.a, 128);
}

TEST_F(NodeTest, ParticleSystemEmitsForTheDurationItsFileNamesThenRemovesItselfWhenAsked) {
    const std::string timed = testsupport::dataDir() + "/hit.plist";
    std::ofstream(timed) << "<dict><key>duration</key><real>0.5</real></dict>";
    const std::string endless = testsupport::dataDir() + "/fire.plist";
    // An empty file names no duration, which makes the system endless.
    std::ofstream(endless) << "";
    // This system removes itself from the scene and is destroyed during the test, so a plain
    // pointer would dangle; the endless one stays in the scene.
    engine::WeakRef<engine::ParticleSystemQuad> hit(engine::ParticleSystemQuad::create(timed));
    auto* fire = engine::ParticleSystemQuad::create(endless);
    ASSERT_TRUE(hit && fire);
    hit->setAutoRemoveOnFinish(true);
    scene->addChild(hit.get());
    scene->addChild(fire);
    EXPECT_FLOAT_EQ(hit->getDuration(), 0.5f);
    EXPECT_EQ(fire->getDuration(), engine::ParticleSystem::DURATION_INFINITY);
    // 20 frames stay short of the 0.5 s and 40 go past it, which brackets the moment of the stop.
    runFrames(20);
    EXPECT_TRUE(hit->isActive());
    runFrames(20);
    EXPECT_TRUE(hit.expired());
    EXPECT_TRUE(fire->isActive());
    // An endless system ends only when told to; the frames after it let the system become
    // inactive.
    fire->stopSystem();
    runFrames(2);
    EXPECT_FALSE(fire->isActive());
    EXPECT_EQ(fire->getParent(), scene) << "without auto-remove a stopped system stays";
    EXPECT_EQ(engine::ParticleSystemQuad::create(testsupport::dataDir() + "/missing.plist"), nullptr);
}

TEST_F(NodeTest, AParticleFileNameStandsForTheFileTheResourceLookupFinds) {
    // The same name below two roots and in a search path: each system reads the file found for it,
    // also when that name was read before under another lookup.
    const std::string first = testsupport::dataDir() + "/first";
    const std::string second = testsupport::dataDir() + "/second";
    std::filesystem::create_directories(first + "/fx");
    std::filesystem::create_directories(second);
    std::ofstream(first + "/hit.plist") << "<dict><key>duration</key><real>0.5</real></dict>";
    std::ofstream(first + "/fx/hit.plist") << "<dict><key>duration</key><real>2</real></dict>";
    std::ofstream(second + "/hit.plist") << "<dict><key>duration</key><real>1</real></dict>";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The third row shows that a file in a search path wins over the one directly below the root:
    // fx/hit.plist gives 2, not 0.5. The last row repeats the first, so a result remembered by
    // name alone would fail.
    const struct {
        const std::string& root;
        std::vector<std::string> searchPaths;
        float duration;
    } lookups[] = {{first, {}, 0.5f}, {second, {}, 1.f}, {first, {"fx/"}, 2.f}, {first, {}, 0.5f}};
    for (const auto& lookup : lookups) {
        files->setResourceRoot(lookup.root);
        files->setSearchPaths(lookup.searchPaths);
        // The second system of a lookup may use what the first one read and must get the same
        // duration.
        for (int made = 0; made < 2; ++made) {
            auto* system = engine::ParticleSystemQuad::create("hit.plist");
            ASSERT_NE(system, nullptr);
            EXPECT_FLOAT_EQ(system->getDuration(), lookup.duration) << lookup.root << " made " << made;
        }
    }
}

TEST_F(NodeTest, ATimedParticleSystemStopsOnTheFrameItsDurationIsDue) {
    const std::string file = testsupport::dataDir() + "/one-second.plist";
    std::ofstream(file) << "<dict><key>duration</key><real>1</real></dict>";
    // Runs the same one-second file under several pairs of frame length and time scale; the
    // expected frame count comes from the clock itself.
    for (const enginetest::FrameClock& clock : enginetest::FRAME_CLOCKS) {
        SCOPED_TRACE(clock.name());
        director->getScheduler()->setTimeScale(clock.timeScale);
        auto* system = engine::ParticleSystemQuad::create(file);
        scene->addChild(system);
        int frames = 0;
        // The limit ends the loop if the system never stops, so the test fails on the count
        // instead of hanging.
        while (system->isActive() && frames < 1000) {
            // Frames are stepped one at a time to count the exact one on which the system stops.
            // Without auto-remove the scene still holds the system then, so the pointer stays
            // valid.
            director->mainLoop(clock.frame);
            ++frames;
        }
        EXPECT_EQ(frames, clock.dueFrame(1.0));
        // Taken out so that the next clock steps only its own new system.
        system->removeFromParent();
    }
}

TEST_F(NodeTest, MotionStreakAddsAPointOnlyForAMoveOfAtLeastTheMinimumSegment) {
    auto* streak = engine::MotionStreak::create(0.5f, 10.f, 4.f, engine::Color3B::RED, "streak.png");
    // The first position gives the first point, whatever its distance from anything.
    streak->setPosition(Vec2(0.f, 0.f));
    // The distance is sqrt(36 + 64) = 10: the minimum itself is enough for a point.
    streak->setPosition(Vec2(6.f, 8.f)); // exactly 10 pixels from the last point
    streak->setPosition(Vec2(6.f, 17.f));
    EXPECT_EQ(streak->getPointCount(), 2u) << "a 9-pixel step adds no point";
    EXPECT_EQ(streak->getPosition(), Vec2(6.f, 17.f)) << "the node moves all the same";
    // Only 1 pixel from the last position, but 10 from the last point at (6, 8), so slow moves add
    // up until they count.
    streak->setPosition(Vec2(6.f, 18.f));
    EXPECT_EQ(streak->getPointCount(), 3u) << "measured from the last point, not the last position";
    // Drops the trail and its last point, so the next position is taken although it is only 1
    // pixel on.
    streak->reset();
    streak->setPosition(Vec2(6.f, 19.f));
    EXPECT_EQ(streak->getPointCount(), 1u) << "after a reset the first position starts the trail again";
    EXPECT_EQ(streak->getColor(), engine::Color3B::RED);
}
