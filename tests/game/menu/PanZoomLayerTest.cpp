// The map's pan-and-zoom layer: the position clamp, the scale limits, one-finger panning with its
// inertia, the pinch, and the touches it tracks.
#include "game/menu/PanZoomLayer.h"

#include "engine/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A layer in the running scene of a 1136 x 640 view (its content size), anchored bottom-left.
class PanZoomLayerTest : public enginetest::WidgetFixture {
protected:
    // Relies on the base fixture having built the scene first, so its SetUp must run before the
    // layer is added. One frame is run before a test begins, so a test sees the layer as part of a
    // running scene.
    void SetUp() override {
        WidgetFixture::SetUp();
        layer = PanZoomLayer::create();
        scene->addChild(layer);
        runFrames(1);
    }

    // One finger down at `from`, moved by each step in turn; it stays down.
    void drag(engine::Vec2 from, std::initializer_list<engine::Vec2> steps, int id = 1) {
        // The steps are relative and add up in `from`, a copy of the caller's point. A drag from
        // (200, 300) by three steps of (40, 0) ends at (320, 300), which is the point a test
        // should then lift the finger at.
        touchDown(from.x, from.y, id);
        for (const engine::Vec2& step : steps) {
            from = from + step;
            touchMove(from.x, from.y, id);
        }
    }

    // A plain pointer: the scene's child list keeps the layer alive. A test that takes the layer
    // out of the scene has to hold its own reference first.
    PanZoomLayer* layer = nullptr;
};

constexpr float kWidth = 1136.f;
constexpr float kHeight = 640.f;

// These starting values matter to the other tests: the default rectangle is the zero one, so a
// test that sets no bounds can move the layer freely.
TEST_F(PanZoomLayerTest, StartsFreeAtScaleOneWithItsOwnLimits) {
    EXPECT_EQ(layer->getContentSize(), engine::Size(kWidth, kHeight));
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2::ZERO);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getMinScale(), 1.f);
    EXPECT_EQ(layer->getMaxScale(), 2.5f);
    layer->setPosition(engine::Vec2(5000, -5000));
    EXPECT_EQ(layer->getPosition(), engine::Vec2(5000, -5000)) << "the zero rectangle clamps nothing";
}

// Each limit tested on the requested point: x from minX s + w to maxX s, y from minY s + h to maxY s.
TEST_F(PanZoomLayerTest, ThePositionIsHeldToTheLimitsOfTheBoundsAtTheCurrentScale) {
    struct Case {
        const char* label;
        engine::Rect bounds;
        float scale;
        engine::Vec2 requested;
        engine::Vec2 held;
    };
    // Its edges are x -2000 to 1000 and y -1500 to 500. At scale 1 the position may thus run from
    // -2000 + 1136 = -864 to 1000 in x and from -1500 + 640 = -860 to 500 in y. At scale 0.5 the
    // left limit becomes -1000 + 1136 = 136, which is why (0, 0) is pushed to 136.
    const engine::Rect wide(-2000, -1500, 3000, 2000);
    // only 1000 wide: at scale 1 the two x limits cross (x >= 636 and x <= 500)
    const engine::Rect narrow(-500, -1500, 1000, 2000);
    // The narrow rows show that both limits look at the requested x and not at an already
    // corrected one. A request of 0 breaks only x >= 636 and stays at 636, although that is past
    // 500; a second test on the corrected value would pull it back to 500. A request of 600 breaks
    // both, and the right limit, applied last, gives 500.
    const Case cases[] = {
        {"inside", wide, 1.f, {10, -20}, {10, -20}},
        {"past the left limit", wide, 1.f, {-900, 0}, {-864, 0}},
        {"past the right limit", wide, 1.f, {1100, 0}, {1000, 0}},
        {"past the top limit", wide, 1.f, {0, 600}, {0, 500}},
        {"past the bottom limit", wide, 1.f, {0, -900}, {0, -860}},
        {"past two limits at once", wide, 1.f, {1100, -900}, {1000, -860}},
        {"the limits scale with the layer", wide, 0.5f, {0, 0}, {136, 0}},
        {"narrow: only the left limit breaks", narrow, 1.f, {0, 0}, {636, 0}},
        {"narrow: only the right limit breaks", narrow, 1.f, {700, 0}, {500, 0}},
        {"narrow: both break, the later decides", narrow, 1.f, {600, 0}, {500, 0}},
        {"the zero rectangle", engine::Rect::ZERO, 1.f, {-9000, 9000}, {-9000, 9000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        layer->SetPanBoundsRect(c.bounds);
        // Must come after the bounds, which set a minimum of their own: for the wide rectangle
        // 2000 / 640 = 3.125. With that left in place a scale of 1 or 0.5 would not be accepted
        // and the limits below would be worked out for another scale.
        layer->SetMinScale(0.1f);
        layer->setScale(c.scale);
        // Follows setScale because the limits depend on the scale in force when the position is
        // set.
        layer->setPosition(c.requested);
        EXPECT_FLOAT_EQ(layer->getPositionX(), c.held.x);
        EXPECT_FLOAT_EQ(layer->getPositionY(), c.held.y);
    }
}

TEST_F(PanZoomLayerTest, TheNodesOwnSetterStaysUnclampedForMoveActions) {
    layer->SetPanBoundsRect(engine::Rect(-2000, -1500, 3000, 2000));
    layer->SetMinScale(0.1f);
    layer->setScale(1.f);
    // The cast selects the base class's setter, so the layer's clamp is not run. The point lies
    // outside both limits (x below -864, y above 500) and must still arrive unchanged; moving the
    // clamp into something the base setter reaches would break this.
    static_cast<engine::Node*>(layer)->setPosition(engine::Vec2(-5000, 5000));
    EXPECT_EQ(layer->getPosition(), engine::Vec2(-5000, 5000));
}

TEST_F(PanZoomLayerTest, BoundsSetTheirOwnMinimumScaleWhichALaterMinimumReplaces) {
    // the main menu's: a 3400 x 2500 map panel
    layer->SetPanBoundsRect(engine::Rect(-3060, -2250, 3400, 2500));
    // The ratios are 3400 / 1136, about 2.99, and 2500 / 640, about 3.91. Only the larger one
    // makes the panel cover the view in both directions.
    EXPECT_FLOAT_EQ(layer->getMinScale(), 2500.f / kHeight) << "the larger of the two ratios";
    layer->SetMaxScale(0.8f);
    layer->SetMinScale(0.28f);
    // The scale is still 1 although the maximum is already 0.8, so code that changes a limit has
    // to call setScale itself to see it applied.
    EXPECT_EQ(layer->getScale(), 1.f) << "a limit waits for the next setScale";
    // No setPosition follows, yet the position changes: setScale also applies the position limits
    // again. The layer stood at (0, 0), which is below both of the new lower limits, so it lands
    // exactly on them.
    layer->setScale(0.28f);
    EXPECT_FLOAT_EQ(layer->getScale(), 0.28f);
    // at 0.28: x >= -3060 * 0.28 + 1136, y >= -2250 * 0.28 + 640
    EXPECT_FLOAT_EQ(layer->getPositionX(), 279.2f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 10.f);
}

TEST_F(PanZoomLayerTest, TheScaleIsHeldToItsLimitsAndAMinimumAboveTheMaximumGivesTheMaximum) {
    struct Case {
        float minimum, maximum, requested, held;
    };
    // In the last two rows the limits cross. A request of 0.5 is below the minimum 2 but ends at
    // 1, so the maximum has the last word.
    const Case cases[] = {
        {0.5f, 2.f, 1.2f, 1.2f}, {0.5f, 2.f, 0.1f, 0.5f}, {0.5f, 2.f, 3.f, 2.f},
        {2.f, 1.f, 0.5f, 1.f},   {2.f, 1.f, 5.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.minimum << ", " << c.maximum << "] " << c.requested);
        layer->SetMinScale(c.minimum);
        layer->SetMaxScale(c.maximum);
        layer->setScale(c.requested);
        EXPECT_FLOAT_EQ(layer->getScale(), c.held);
        EXPECT_FLOAT_EQ(layer->getScaleY(), c.held);
    }
}

// A move within 30 degrees of the last one starts the drag direction over from it; a sharper turn adds
// to what was dragged before.
TEST_F(PanZoomLayerTest, OneFingerPansAndKeepsOnlyTheLatestMoveWhileTheDirectionHolds) {
    struct Case {
        const char* label;
        engine::Vec2 second;
        engine::Vec2 direction;
    };
    // The expected direction is the drag in fractions of the view, x over 1136 and y over 640. A
    // step of (10, 2) turns by about 11 degrees and replaces the first one; (0, 10) is added to
    // it; (-10, 0) is added too and cancels it to zero.
    const Case cases[] = {
        {"kept direction (11 degrees)", {10, 2}, {10 / kWidth, 2 / kHeight}},
        {"sharp turn (90 degrees)", {0, 10}, {10 / kWidth, 10 / kHeight}},
        {"turned back (180 degrees)", {-10, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        layer->setPosition(engine::Vec2::ZERO);
        drag({400, 300}, {{10, 0}, c.second});
        EXPECT_EQ(layer->getPosition(), engine::Vec2(10, 0) + c.second) << "the layer follows the finger";
        EXPECT_FLOAT_EQ(layer->getDragDirection().x, c.direction.x);
        EXPECT_FLOAT_EQ(layer->getDragDirection().y, c.direction.y);
        // Lifts the finger so that the next row starts with a new touch. The expected sums count
        // only the row's own two steps, so a direction carried over from the row before would show
        // up as a failure.
        touchUp(0, 0);
    }
}

TEST_F(PanZoomLayerTest, AFastDragGlidesOnSlowingDownAndStopsBelowTheLeastSpeed) {
    drag({200, 300}, {{40, 0}, {40, 0}, {40, 0}});
    const double speed = layer->getSpeed();
    EXPECT_GT(speed, 0.0);
    // a finger held still slows it by dt x 40 x 0.95 a frame, in single precision
    runFrames(1);
    // The factor is multiplied out in float and widened only afterwards. The comparison allows
    // just a few units in the last place of a double, so doing the product in double would already
    // miss it.
    EXPECT_DOUBLE_EQ(layer->getSpeed(), speed * static_cast<double>(enginetest::kFrame * 40.f * 0.95f));
    const float released = layer->getPositionX();
    touchUp(320, 300);

    runFrames(1);
    EXPECT_GT(layer->getPositionX(), released) << "it glides on in the drag direction";
    EXPECT_EQ(layer->getPositionY(), 0.f);
    int frames = 1;
    // The frame count bounds the loop: a glide that never ends fails the check below instead of
    // hanging the test.
    while (layer->getSpeed() > 0.0 && frames < 600) {
        runFrames(1);
        ++frames;
    }
    EXPECT_EQ(layer->getSpeed(), 0.0) << "stopped after " << frames << " frames";
    const engine::Vec2 stopped = layer->getPosition();
    runFrames(10);
    EXPECT_EQ(layer->getPosition(), stopped);
}

TEST_F(PanZoomLayerTest, ANewTouchStopsTheGlideAtOnce) {
    drag({200, 300}, {{40, 0}, {40, 0}});
    touchUp(280, 300);
    runFrames(2);
    touchDown(600, 300, 2);
    // Checked before any frame runs, so the touch itself has to clear the speed and not the next
    // update.
    EXPECT_EQ(layer->getSpeed(), 0.0);
    const engine::Vec2 held = layer->getPosition();
    runFrames(5);
    EXPECT_EQ(layer->getPosition(), held);
}

TEST_F(PanZoomLayerTest, AFrameLongerThanOne55thOfASecondNeitherMovesNorSlowsTheMap) {
    drag({200, 300}, {{40, 0}, {40, 0}});
    touchUp(280, 300);
    const engine::Vec2 released = layer->getPosition();
    const double speed = layer->getSpeed();
    // 1/50 s is 20 ms, above the threshold of about 18.2 ms, so the frame is skipped whole; 1/56
    // s, about 17.9 ms, is just below it and moves the layer again. The speed must survive the
    // skipped frame for that second step to happen.
    director->mainLoop(1.f / 50.f);
    EXPECT_EQ(layer->getPosition(), released);
    EXPECT_EQ(layer->getSpeed(), speed);
    director->mainLoop(1.f / 56.f);
    EXPECT_NE(layer->getPosition(), released);
}

TEST_F(PanZoomLayerTest, APinchZoomsAboutItsMidpointAndAtALimitOnlyPans) {
    struct Case {
        const char* label;
        float maximum;
        float scale;
    };
    const Case cases[] = {
        {"within the limits", 2.5f, 1.5f},
        {"at the maximum", 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The order counts: a new maximum acts only at the next setScale, and setScale may shift
        // the position, so the position is reset last. The second row also inherits scale 1.5 from
        // the first and needs this reset.
        layer->SetMaxScale(c.maximum);
        layer->setScale(1.f);
        layer->setPosition(engine::Vec2::ZERO);
        touchDown(400, 300, 1);
        touchDown(600, 300, 2);
        const double speed = layer->getSpeed();
        // the second finger moves out: 200 apart become 300, the midpoint moves by (50, 0)
        touchMove(700, 300, 2);
        EXPECT_FLOAT_EQ(layer->getScale(), c.scale);
        // re-anchored about the midpoint (550, 300), taken in the layer at the new scale, when the scale
        // changed; then moved with the midpoint
        const float anchoredX = -550.f / c.scale * (c.scale - 1.f);
        const float anchoredY = -300.f / c.scale * (c.scale - 1.f);
        EXPECT_FLOAT_EQ(layer->getPositionX(), anchoredX + 50.f);
        EXPECT_FLOAT_EQ(layer->getPositionY(), anchoredY);
        EXPECT_EQ(layer->getSpeed(), speed) << "a pinch leaves the inertia alone";
        touchUp(400, 300, 1);
        touchUp(700, 300, 2);
    }
}

TEST_F(PanZoomLayerTest, APinchFromFingersOnOnePointOnlyPans) {
    touchDown(400, 300, 1);
    touchDown(400, 300, 2);
    // The fingers start 0 apart, so a ratio of distances would divide 100 by zero. The scale must
    // stay 1, and the position takes only the midpoint's move from 400 to 450.
    touchMove(500, 300, 2);
    EXPECT_EQ(layer->getScale(), 1.f);
    EXPECT_TRUE(std::isfinite(layer->getPositionX()));
    EXPECT_EQ(layer->getPosition(), engine::Vec2(50, 0));
}

TEST_F(PanZoomLayerTest, AFingerThatDidNotMoveCountsWhereItStands) {
    touchDown(400, 300, 1);
    touchDown(600, 300, 2);
    touchMove(380, 300, 1); // 220 apart: scale 1.1
    const float scale = layer->getScale();
    const engine::Vec2 position = layer->getPosition();
    // The first finger must now count as standing at 380. Were its last step from 400 to 380 used
    // again, the distance would seem to grow from 200 to 220 once more and the scale would go on
    // to 1.21.
    touchMove(600, 300, 2); // the second finger stays where it was: nothing changes
    EXPECT_FLOAT_EQ(layer->getScale(), scale);
    EXPECT_EQ(layer->getPosition(), position);
}

TEST_F(PanZoomLayerTest, EndedAndCancelledTouchesLeaveTheTrackedList) {
    touchDown(400, 300, 1);
    touchDown(600, 300, 2);
    EXPECT_EQ(layer->getTouchCount(), 2u);
    touchCancel(600, 300, 2);
    EXPECT_EQ(layer->getTouchCount(), 1u);
    // the remaining finger pans alone, as the only one
    touchMove(420, 300, 1);
    // Had the cancelled finger stayed in the list, this move would be a pinch: the midpoint would
    // shift by 10 instead of 20 and the shorter distance would shrink the map.
    EXPECT_EQ(layer->getPosition(), engine::Vec2(20, 0));
    EXPECT_EQ(layer->getScale(), 1.f);
    touchUp(420, 300, 1);
    EXPECT_EQ(layer->getTouchCount(), 0u);
}

TEST_F(PanZoomLayerTest, AwayFromTheStageItNeitherGlidesNorHearsTouches) {
    drag({200, 300}, {{40, 0}, {40, 0}});
    touchUp(280, 300);
    // Taken before the removal, since leaving the parent gives up the scene's reference and the
    // layer is still used below.
    engine::RefPtr<PanZoomLayer> keep(layer);
    layer->removeFromParent();
    const engine::Vec2 left = layer->getPosition();
    runFrames(3);
    touchDown(100, 100, 3);
    EXPECT_EQ(layer->getPosition(), left);
    EXPECT_EQ(layer->getTouchCount(), 0u);
    touchUp(100, 100, 3);
    scene->addChild(layer);
    runFrames(1);
    // Read after the frame that follows the return, so the expected point covers only the finger's
    // move. If returning to the scene registered the layer for touches a second time, the same
    // move would count twice and give 20.
    const engine::Vec2 back = layer->getPosition();
    touchDown(100, 100, 4);
    touchMove(110, 100, 4);
    EXPECT_EQ(layer->getTouchCount(), 1u);
    EXPECT_EQ(layer->getPosition(), back + engine::Vec2(10, 0))
        << "back on the stage it hears each move once";
    touchUp(110, 100, 4);
}

} // namespace
