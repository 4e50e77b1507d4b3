/*
 * Sends raw touches to the GL view and checks what reaches the widgets' listeners, so hit testing,
 * swallowing, propagation and clipping are tried together. Recorded events end in the number of
 * their type: 0 began, 1 moved, 2 ended, 3 cancelled. One string list thus fixes both which widget
 * heard a touch and in what order. The list grows until a test clears it between steps. Touch
 * points are world points, so the expected hit areas come from adding up the parents' positions,
 * scale and scrolling.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ScrollView;
using engine::ui::Widget;
using Events = std::vector<std::string>;

namespace {

class WidgetTouch : public enginetest::WidgetFixture {};

} // namespace

TEST_F(WidgetTouch, HitTestFollowsNestingScaleAndVisibility) {
    Layout* panel = makeWidget<Layout>("panel", 100, 100, 200, 200);
    panel->setTouchEnabled(false);
    Widget* child = makeWidget("child", 50, 50, 40, 40);
    panel->addChild(child);
    scene->addChild(panel);

    struct Case {
        const char* label;
        float x, y;
        bool hit;
    } cases[] = {
        {"centre of the child", 170, 170, true}, {"its bottom-left edge", 150, 150, true},
        {"just outside it", 149, 170, false},    {"inside the panel only", 120, 120, false},
        {"its top-right edge", 190, 190, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(child->hitTest({c.x, c.y}), c.hit);
    }

    // The panel scales about its bottom-left anchor, so the child's corner moves to 100 + 2 * 50 =
    // 200 and its side grows to 2 * 40 = 80. The old centre at 170 now misses.
    panel->setScale(2.f); // the child now covers (200..280, 200..280) in the world
    EXPECT_TRUE(child->hitTest({270, 270}));
    EXPECT_FALSE(child->hitTest({170, 170}));
    panel->setScale(1.f);

    record(child);
    tap(170, 170);
    EXPECT_EQ(events, (Events{"child:0", "child:2"}));

    // First the parent alone is hidden, then the child alone. The single check at the end covers
    // both taps, as neither may leave an event.
    events.clear();
    panel->setVisible(false);
    tap(170, 170);
    child->setVisible(false);
    panel->setVisible(true);
    tap(170, 170);
    EXPECT_TRUE(events.empty()) << "a hidden widget or one under a hidden parent takes no touch";
}

TEST_F(WidgetTouch, TopmostTouchEnabledWidgetSwallowsTheTouch) {
    Widget* below = makeWidget("below", 0, 0, 300, 300);
    Widget* above = makeWidget("above", 100, 100, 100, 100);
    scene->addChild(below);
    scene->addChild(above);
    record(below);
    record(above);
    bool layerTouched = false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The assignment is also the return value, so the listener notes the touch and claims it in
    // one expression.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return layerTouched = true; };
    auto* layer = engine::Layer::create();
    // Order -1 puts the layer under both widgets, so it can hear a touch only if they let it
    // through.
    scene->addChild(layer, -1);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    tap(150, 150);
    EXPECT_EQ(events, (Events{"above:0", "above:2"}));
    EXPECT_FALSE(layerTouched);

    events.clear();
    tap(50, 50);
    EXPECT_EQ(events, (Events{"below:0", "below:2"})) << "outside the top widget the one below takes it";

    events.clear();
    // Without swallowing, both widgets hear the touch, and each phase goes to the upper one first:
    // both begin before either ends.
    above->setSwallowTouches(false);
    tap(150, 150);
    EXPECT_EQ(events, (Events{"above:0", "below:0", "above:2", "below:2"}));

    events.clear();
    // Swallowing goes back on first, so the touch can reach the lower widget only because the
    // upper one is disabled. The next step enables it again for the same reason.
    above->setSwallowTouches(true);
    above->setEnabled(false);
    tap(150, 150);
    EXPECT_EQ(events, (Events{"below:0", "below:2"})) << "a disabled widget lets the touch through";

    events.clear();
    above->setEnabled(true);
    above->setTouchEnabled(false);
    tap(150, 150);
    EXPECT_EQ(events, (Events{"below:0", "below:2"})) << "so does one whose touch is off";
}

// The widget covers 100..200 on both axes. While a touch it has taken is held, a move is reported
// even when it lies outside, so the three moves here give three "w:1" lines, while the highlight
// follows whether the point is inside.
TEST_F(WidgetTouch, EventsComeInOrderAndLeavingCancelsTheTap) {
    Widget* widget = makeWidget("w", 100, 100, 100, 100);
    scene->addChild(widget);
    record(widget);

    touchDown(150, 150);
    EXPECT_TRUE(widget->isHighlighted());
    touchMove(160, 150);
    touchMove(300, 150);
    EXPECT_FALSE(widget->isHighlighted()) << "moving out clears the pressed look";
    touchMove(180, 150);
    EXPECT_TRUE(widget->isHighlighted()) << "moving back in restores it";
    touchUp(180, 150);
    EXPECT_EQ(events, (Events{"w:0", "w:1", "w:1", "w:1", "w:2"}));
    EXPECT_FALSE(widget->isHighlighted());

    events.clear();
    touchDown(150, 150);
    touchMove(300, 300);
    touchUp(300, 300);
    EXPECT_EQ(events, (Events{"w:0", "w:1", "w:3"})) << "a touch lifted outside is cancelled";

    events.clear();
    touchDown(150, 150);
    touchCancel(150, 150);
    EXPECT_EQ(events, (Events{"w:0", "w:3"}));

    // No move leads back inside before the lift, so the highlight is still off when the touch
    // ends. The lift point alone turns this into an ended event and not a cancelled one.
    events.clear();
    touchDown(150, 150);
    touchMove(300, 300);
    touchUp(150, 150);
    EXPECT_EQ(events.back(), "w:2") << "what counts is where the touch is lifted";
}

// The button covers x 100..180 and y 100..140, so (140, 120) is its centre and (400, 400) is well
// outside. The types are compared before the later press, which is why that press is not in the
// expected list.
TEST_F(WidgetTouch, ButtonShowsPressedPictureAndZoomWhileHeld) {
    Button* button = makeWidget<Button>("b", 100, 100, 80, 40);
    button->loadTextures("normal.png", "pressed.png", "disabled.png");
    button->setPressedActionEnabled(true);
    scene->addChild(button);
    std::vector<Widget::TouchEventType> types;
    button->addTouchEventListener([&](engine::Ref* sender, Widget::TouchEventType type) {
        EXPECT_EQ(sender, button);
        types.push_back(type);
    });

    touchDown(140, 120);
    EXPECT_EQ(button->getShownFile(), "pressed.png");
    EXPECT_FLOAT_EQ(button->getPictureScale(), 1.1f);
    touchMove(400, 400);
    EXPECT_EQ(button->getShownFile(), "normal.png");
    EXPECT_FLOAT_EQ(button->getPictureScale(), 1.f);
    touchUp(400, 400);
    tap(140, 120);
    EXPECT_EQ(types, (std::vector<Widget::TouchEventType>{
                         Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED,
                         Widget::TouchEventType::CANCELED, Widget::TouchEventType::BEGAN,
                         Widget::TouchEventType::ENDED}));

    button->setPressedActionEnabled(false);
    touchDown(140, 120);
    EXPECT_FLOAT_EQ(button->getPictureScale(), 1.f) << "the pressed zoom can be switched off";
    touchUp(140, 120);

    button->setBright(false);
    EXPECT_EQ(button->getShownFile(), "disabled.png");
    // Brightness is restored first, so that the disabled picture in the last check comes from
    // setEnabled(false) alone.
    button->setBright(true);
    button->setEnabled(false);
    EXPECT_EQ(button->getShownFile(), "disabled.png");
}

TEST_F(WidgetTouch, ListenerMayRemoveItsWidgetOrTurnItsTouchOff) {
    Layout* screen = makeWidget<Layout>("screen", 0, 0, 400, 400);
    screen->setTouchEnabled(false);
    Button* back = makeWidget<Button>("back", 10, 10, 50, 50);
    screen->addChild(back);
    scene->addChild(screen);
    int ended = 0;
    back->addTouchEventListener([&](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            ++ended;
            screen->removeFromParent(); // frees the screen and the button once the call returns
        }
    });
    tap(30, 30);
    // The frames run after the removal, so that later work on the freed button or its screen would
    // show up here.
    runFrames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildByName("screen"), nullptr);

    Button* guarded = makeWidget<Button>("guarded", 10, 10, 50, 50);
    scene->addChild(guarded);
    record(guarded);
    // A widget holds one listener: this one replaces the recorder set just above, which is why the
    // expected list has a bare "0" and no "guarded:0".
    guarded->addTouchEventListener([&](engine::Ref* sender, Widget::TouchEventType type) {
        events.push_back(std::to_string(static_cast<int>(type)));
        static_cast<Widget*>(sender)->setTouchEnabled(false);
    });
    // The began event switches touch off, so neither the lift of the same touch nor the whole tap
    // after it is heard.
    touchDown(30, 30);
    touchUp(30, 30);
    tap(30, 30);
    EXPECT_EQ(events, (Events{"0"})) << "a widget whose touch went off hears nothing more";
}

TEST_F(WidgetTouch, EventsPropagateToTheParentWidgetAndScrollTheList) {
    ScrollView* list = makeWidget<ScrollView>("list", 0, 0, 200, 200);
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setInnerContainerSize({200, 600});
    Button* row =
        makeWidget<Button>("row", 0, 400, 200, 100); // inner y 400..500: visible at 0..100 after the top jump
    list->addChild(row);
    scene->addChild(list);
    list->jumpToTop();
    // The top of the content is shown when the inner container stands at 200 - 600 = -400. The
    // drag figures below start from this value, so the test stops if it is wrong.
    ASSERT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), -400.f);
    record(row);

    touchDown(100, 50);
    // The touch rises by 30, which takes the container from -400 to -370. The next move would
    // carry it far past 0, where it is held.
    touchMove(100, 80);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), -370.f) << "dragging a row drags the list";
    touchMove(100, 1000);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), 0.f) << "it stops at the bottom end";
    touchUp(100, 1000);
    EXPECT_EQ(events, (Events{"row:0", "row:1", "row:1", "row:3"}));

    // The row again lies at 0..100 after the jump and no longer moves with the drag, so the lift
    // at y 80 is inside it and ends the tap. In the first drag the lift at y 1000 was outside and
    // cancelled it.
    events.clear();
    list->jumpToTop();
    row->setPropagateTouchEvents(false);
    touchDown(100, 50);
    touchMove(100, 80);
    touchUp(100, 80);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), -400.f)
        << "without propagation the list stays";
    EXPECT_EQ(events, (Events{"row:0", "row:1", "row:2"}));
}

TEST_F(WidgetTouch, ClippingParentHidesTheTouchOfChildrenOutsideIt) {
    ScrollView* list = makeWidget<ScrollView>("list", 100, 100, 100, 100);
    list->setInnerContainerSize({100, 300});
    Widget* hidden = makeWidget("hidden", 0, 0, 100, 50); // below the view while the top is shown
    list->addChild(hidden);
    scene->addChild(list);
    list->jumpToTop();
    record(hidden);

    // At the top the container stands at 100 - 300 = -200 inside the list, so this centre is (150,
    // 100 - 200 + 25) = (150, -75). The widget's own rectangle holds the point but the list's does
    // not, so hitTest alone cannot decide whether a touch counts.
    const engine::Vec2 centre = hidden->convertToWorldSpace({50, 25});
    EXPECT_TRUE(hidden->hitTest(centre));
    EXPECT_FALSE(hidden->isClippingParentContainsPoint(centre));
    tap(centre.x, centre.y);
    EXPECT_TRUE(events.empty());

    // At the bottom the container is back at 0 and the widget covers y 100..150 in the world, so
    // (150, 120) reaches it.
    list->jumpToBottom();
    tap(150, 120);
    EXPECT_EQ(events, (Events{"hidden:0", "hidden:2"}));
}
