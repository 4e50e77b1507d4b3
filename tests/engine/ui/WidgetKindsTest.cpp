/*
 * Tests the behaviour of the separate widget kinds without any layout file: lookup by name and
 * tag, check box, text field, scroll view, self-sizing labels and bars, cloning, and button
 * pictures. Input tests put widgets into the fixture's scene, send taps at scene coordinates, and
 * compare the order of what was reported. Touch events recorded by the fixture arrive in its
 * events list as the widget's name and the number of the event type, while listeners special to
 * one kind are collected in a local vector.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace engine::ui;
using Events = std::vector<std::string>;

namespace {

class WidgetKinds : public enginetest::WidgetFixture {};

} // namespace

// The tree holds two widgets with the same name and tag, one inside the first branch and one
// directly below the root. The deeper one has to win, because its branch was added first and is
// searched to the end before the next child.
TEST_F(WidgetKinds, FindByNameSearchesDepthFirstFromTheRootItself) {
    Layout* root = Layout::create();
    root->setName("root");
    Layout* first = Layout::create();
    first->setName("branch");
    Widget* deep = Widget::create();
    deep->setName("twin");
    deep->setTag(7);
    first->addChild(deep);
    Widget* shallow = Widget::create();
    shallow->setName("twin");
    shallow->setTag(7);
    root->addChild(first);
    root->addChild(shallow);
    // The row ends up in the list's inner container, one level further down than the calls here
    // suggest, and must be found all the same.
    ScrollView* list = ScrollView::create();
    Widget* inList = Widget::create();
    inList->setName("row");
    list->addChild(inList);
    root->addChild(list);

    EXPECT_EQ(Widget::seekWidgetByName(root, "root"), root);
    EXPECT_EQ(Widget::seekWidgetByName(root, "twin"), deep) << "depth first: the earlier branch wins";
    EXPECT_EQ(Widget::seekWidgetByName(root, "row"), inList) << "scroll view contents are searched";
    EXPECT_EQ(Widget::seekWidgetByName(root, "missing"), nullptr);
    // A null root is allowed and finds nothing, so callers may pass on the result of a failed
    // lookup or build.
    EXPECT_EQ(Widget::seekWidgetByName(nullptr, "root"), nullptr);
    EXPECT_EQ(Widget::seekWidgetByTag(root, 7), deep);
    EXPECT_EQ(Widget::seekWidgetByTag(root, 99), nullptr);
}

// Watches the check box through two channels at once: its own selection listener and the touch
// events. The cancelled tap at the end shows up in the second but not in the first.
TEST_F(WidgetKinds, CheckBoxTapFlipsTheSelectionAndReportsIt) {
    CheckBox* box = makeWidget<CheckBox>("music", 0, 0, 50, 50);
    scene->addChild(box);
    std::vector<CheckBox::EventType> reported;
    box->addEventListener([&](engine::Ref* sender, CheckBox::EventType type) {
        EXPECT_EQ(sender, box);
        reported.push_back(type);
    });
    record(box);

    // Starts from the selected state, so the first tap below must report UNSELECTED and the second
    // SELECTED.
    box->setSelected(true);
    EXPECT_TRUE(reported.empty()) << "setSelected reports nothing";
    tap(25, 25);
    EXPECT_FALSE(box->isSelected());
    tap(25, 25);
    EXPECT_TRUE(box->isSelected());
    // The box covers 50 by 50, so the release at 200, 200 is outside it and the press ends as
    // cancelled.
    touchDown(25, 25);
    touchUp(200, 200);
    EXPECT_TRUE(box->isSelected()) << "a cancelled tap changes nothing";
    EXPECT_EQ(reported, (std::vector<CheckBox::EventType>{CheckBox::EventType::UNSELECTED,
                                                          CheckBox::EventType::SELECTED}));
    // A full tap gives 0 and then 2, and the cancelled one gives 0 and then 3.
    EXPECT_EQ(events, (Events{"music:0", "music:2", "music:0", "music:2", "music:0", "music:3"}));
}

// Follows one field through attach, typing, deleting and detach, and checks both the text and the
// exact sequence of events.
TEST_F(WidgetKinds, TextFieldTypesIntoTheAttachedFieldWithinItsMaximumLength) {
    TextField* code = makeWidget<TextField>("code", 0, 0, 200, 40);
    TextField* other = makeWidget<TextField>("other", 0, 100, 200, 40);
    scene->addChild(code);
    scene->addChild(other);
    std::vector<std::string> seen;
    const auto listen = [&](TextField* field) {
        // The field is captured by value because the parameter is gone when listen returns, while
        // seen outlives every callback within this test and can be captured by reference.
        field->addEventListener([&seen, field](engine::Ref*, TextField::EventType type) {
            seen.push_back(field->getName() + ":" + std::to_string(static_cast<int>(type)));
        });
    };
    listen(code);
    listen(other);
    code->setMaxLengthEnabled(true);
    code->setMaxLength(4);

    code->insertText("ignored");
    EXPECT_EQ(code->getString(), "") << "typing reaches only an attached field";
    // The tap is what attaches the field, and it gives the first event, code:0. The insert before
    // it left no event.
    tap(100, 20);
    EXPECT_TRUE(code->isAttachedWithIME());
    code->insertText("ab");
    // The limit counts characters and not bytes: two are already there and the maximum is 4, so
    // the first two of the three fit and the last is cut.
    code->insertText("礼包码"); // three characters, nine bytes: two fit
    EXPECT_EQ(code->getString(), "ab礼包");
    EXPECT_EQ(code->getStringLength(), 4u);
    // The field is full, so this adds nothing and reports nothing: seen has two insert events (2)
    // and not three. The delete after it removes one whole character of three bytes, not a single
    // byte.
    code->insertText("x");
    code->deleteBackward();
    EXPECT_EQ(code->getString(), "ab礼");

    tap(100, 120);
    EXPECT_FALSE(code->isAttachedWithIME()) << "attaching another field closes the first";
    other->didNotSelectSelf();
    EXPECT_FALSE(other->isAttachedWithIME());
    // Detaching a field that is already detached is harmless and reports nothing, so other:1
    // appears only once.
    other->didNotSelectSelf();
    // The order also shows that the first field reports its detach (code:1) before the second
    // reports its attach (other:0).
    EXPECT_EQ(seen, (Events{"code:0", "code:2", "code:2", "code:3", "code:1", "other:0", "other:1"}));
}

// The view is 200x100 and the content 600x500, so the container can move 400 in both directions.
// Its x runs from 0 at the left to -400 at the right, and its y from -400 at the top to 0 at the
// bottom.
TEST_F(WidgetKinds, ScrollViewJumpsAndScrollsByPercent) {
    ScrollView* list = ScrollView::create();
    list->setContentSize({200, 100});
    list->setInnerContainerSize({600, 500});
    scene->addChild(list);
    Layout* inner = list->getInnerContainer();
    EXPECT_EQ(inner->getPosition(), engine::Vec2(0, -400)) << "a new inner container shows its top-left";

    // The rows run in order on the same list, and a jump along one axis keeps the other. "right"
    // expects y = -300 only because the row before it went 25 % down: -400 + 0.25 x 400 = -300.
    // Moving a row changes what the later ones expect.
    struct Case {
        const char* label;
        void (*jump)(ScrollView*);
        engine::Vec2 expected;
    } cases[] = {
        {"bottom", [](ScrollView* v) { v->jumpToBottom(); }, {0, 0}},
        {"top", [](ScrollView* v) { v->jumpToTop(); }, {0, -400}},
        {"25 % down", [](ScrollView* v) { v->jumpToPercentVertical(25); }, {0, -300}},
        {"right", [](ScrollView* v) { v->jumpToRight(); }, {-400, -300}},
        {"40 % across", [](ScrollView* v) { v->jumpToPercentHorizontal(40); }, {-160, -300}},
        {"beyond 100 % clamps",
         [](ScrollView* v) {
             // 150 is cut to 100, which is x = -400, and -20 is cut to 0, which is the top at y =
             // -400.
             v->jumpToPercentBothDirection({150, -20});
         },
         {-400, -400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.jump(list);
        EXPECT_EQ(inner->getPosition(), c.expected);
    }
    // Puts x back to -0.4 x 400 = -160, both to read the percentage back and as the starting point
    // of the scroll below.
    list->jumpToPercentHorizontal(40);
    EXPECT_FLOAT_EQ(list->getScrolledPercentHorizontal(), 40.f);

    list->scrollToPercentHorizontal(100, 0.5f, false);
    // Fifteen frames are a quarter second, half of the 0.5 s scroll. Half way from -160 to -400 is
    // -280, and the tolerance of 1 leaves room for frame timing.
    runFrames(15);
    EXPECT_NEAR(inner->getPositionX(), -280.f, 1.f) << "half way after a quarter second";
    // Thirty-five frames in total are more than the scroll takes, so the container must have
    // stopped exactly at its end and not run past it.
    runFrames(20);
    EXPECT_FLOAT_EQ(inner->getPositionX(), -400.f);

    list->setInnerContainerSize({50, 50});
    EXPECT_EQ(list->getInnerContainerSize(), engine::Size(200, 100)) << "never smaller than the view";
    // With the content as large as the view there is nothing to scroll, and the percentage has to
    // read 0 although its range is zero.
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
}

// Calls on the list that add, find, count or remove children act on the inner container, which is
// itself not counted and is not removed with them.
TEST_F(WidgetKinds, ScrollViewChildrenLiveInTheInnerContainer) {
    ScrollView* list = ScrollView::create();
    Widget* row = Widget::create();
    list->addChild(row, 2, "row");
    EXPECT_EQ(row->getParent(), list->getInnerContainer());
    EXPECT_EQ(list->getChildByName("row"), row);
    EXPECT_EQ(list->getChildrenCount(), 1u);
    list->removeAllChildren();
    EXPECT_EQ(list->getChildrenCount(), 0u);
    EXPECT_NE(list->getInnerContainer(), nullptr) << "clearing the list keeps its container";
}

// Checks the sizes that widgets work out from their content, along with the limits of a bar's
// percentage.
TEST_F(WidgetKinds, LabelsAndBarsSizeThemselves) {
    TextAtlas* digits = TextAtlas::create("1234", "UI/Digits.png", 20, 30, "0");
    EXPECT_EQ(digits->getContentSize(), engine::Size(80, 30));
    digits->setCharacterOffset(-9);
    EXPECT_EQ(digits->getContentSize(), engine::Size(53, 30)) << "4 x 20 - 3 x 9";
    digits->setString("7");
    EXPECT_EQ(digits->getContentSize(), engine::Size(20, 30)) << "one character has no gap";
    EXPECT_EQ(digits->getStartChar(), '0');
    // The map starts at '0' and '-' comes before it, so only two characters take up room: 2 x 20 -
    // 9 = 31. The string itself keeps the character.
    digits->setString("-12");
    EXPECT_EQ(digits->getString(), "-12");
    EXPECT_EQ(digits->getContentSize(), engine::Size(31, 30)) << "a character before the map has no cell";
    EXPECT_EQ(digits->cellOf('-'), -1);
    EXPECT_EQ(digits->cellOf('0'), 0);
    EXPECT_EQ(digits->cellOf('9'), 9);

    Text* text = Text::create("Hi 你好", "", 20);
    EXPECT_EQ(text->getContentSize(), engine::Size(70, 24)) << "three ASCII at 10, two wide at 20; 1.2 high";
    text->setTextAreaSize({300, 50});
    text->setString("longer text");
    EXPECT_EQ(text->getContentSize(), engine::Size(300, 50)) << "a text area keeps its size";

    LoadingBar* bar = LoadingBar::create();
    // Values outside 0 to 100 are pulled to the nearer end: -5 becomes 0 and 130 becomes 100.
    const struct { float set, expected; } percents[] = {{40, 40}, {-5, 0}, {130, 100}};
    for (const auto& p : percents) {
        bar->setPercent(p.set);
        EXPECT_FLOAT_EQ(bar->getPercent(), p.expected);
    }
}

// Clones a panel with a button, a label and a plain node, checks the copy's properties, and then
// taps the copied button to show that its listener came along.
TEST_F(WidgetKinds, CloneCopiesPropertiesListenersAndWidgetChildren) {
    Layout* panel = makeWidget<Layout>("panel", 10, 20, 300, 200);
    panel->setOpacity(120);
    panel->setBackGroundImage("bg.png", TextureResType::PLIST);
    Button* button = makeWidget<Button>("ok", 5, 5, 60, 30);
    button->setTitleText("OK");
    button->setPressedActionEnabled(true);
    // The listener is attached before the clone is made, since the copy can only take over what
    // the button has at that moment.
    record(button);
    panel->addChild(button, 3);
    TextAtlas* count = TextAtlas::create("10", "UI/Digits.png", 20, 30, "0");
    count->setName("count");
    count->setCharacterOffset(-10);
    count->setVisible(false);
    panel->addChild(count);
    panel->addChild(engine::Node::create()); // not a widget: not copied

    auto* copy = dynamic_cast<Layout*>(panel->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "panel");
    EXPECT_EQ(copy->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(copy->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(copy->getOpacity(), 120);
    EXPECT_EQ(copy->getBackGroundImageFile(), "bg.png");
    // Only the button and the label are counted, as the plain node stays behind.
    EXPECT_EQ(copy->getChildrenCount(), 2u);

    auto* copiedCount = dynamic_cast<TextAtlas*>(Widget::seekWidgetByName(copy, "count"));
    ASSERT_NE(copiedCount, nullptr);
    EXPECT_NE(copiedCount, count);
    EXPECT_EQ(copiedCount->getString(), "10");
    EXPECT_FLOAT_EQ(copiedCount->getCharacterOffset(), -10.f);
    EXPECT_FALSE(copiedCount->isVisible());

    auto* copiedButton = dynamic_cast<Button*>(Widget::seekWidgetByName(copy, "ok"));
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_EQ(copiedButton->getLocalZOrder(), 3);
    EXPECT_EQ(copiedButton->getTitleText(), "OK");
    EXPECT_TRUE(copiedButton->isPressedActionEnabled());
    EXPECT_TRUE(copiedButton->isTouchEnabled());

    // Hiding the model after cloning must not affect the copy, which has its own state. Only the
    // copy is in the scene, moved to 500, 0 so that its button lies under the tap at 520, 20.
    panel->setVisible(false);
    copy->setPosition({500, 0});
    scene->addChild(copy);
    tap(520, 20);
    EXPECT_EQ(events, (Events{"ok:0", "ok:2"})) << "the copy's button touches with the model's listener";
}

// Follows the pictures of one button through idle, pressed, released and disabled, using the
// renderer pointers fetched at the start.
TEST_F(WidgetKinds, ButtonRenderersShowItsPicturesAndFollowItsState) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The frames have to be in the cache before the button is created, because PLIST names are
    // looked up there and the button takes its size from the normal one.
    for (const char* name : {"up.png", "down.png"}) {
        cache->addSpriteFrame(
            engine::SpriteFrame::create(name, "sheet.png", engine::Rect(0, 0, 80, 40), {80, 40}), name);
    }
    Button* button = Button::create("up.png", "down.png", "", TextureResType::PLIST);
    button->setPressedActionEnabled(true);
    button->setPosition({100, 100});
    scene->addChild(button);
    EXPECT_EQ(button->getContentSize(), engine::Size(80, 40)) << "the normal frame's size";
    EXPECT_EQ(button->getChildrenCount(), 0u) << "no renderer until one is asked for";

    // The first request creates the renderer as a child of the button, and later requests return
    // the same one. It sits in the middle of the button: half of 80x40 is 40, 20.
    engine::Scale9Sprite* normal = button->getRendererNormal();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(button->getRendererNormal(), normal);
    EXPECT_EQ(normal->getParent(), button);
    ASSERT_NE(normal->getSpriteFrame(), nullptr);
    EXPECT_EQ(normal->getSpriteFrame()->getName(), "up.png");
    EXPECT_EQ(normal->getPosition(), engine::Vec2(40, 20));
    engine::Scale9Sprite* pressed = button->getRendererClicked();
    EXPECT_FALSE(pressed->isVisible());

    touchDown(100, 100);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // The pressed picture grows by a tenth, which comes from the pressed action turned on above
    // with the zoom left at its default.
    EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
    touchUp(100, 100);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FLOAT_EQ(normal->getScale(), 1.f);

    button->setEnabled(false);
    EXPECT_TRUE(normal->isVisible()) << "without a disabled picture the normal one shows";
    button->loadTextureNormal("down.png", TextureResType::PLIST);
    // Loading another picture changes the existing renderer, so a pointer fetched earlier shows
    // the new frame.
    EXPECT_EQ(normal->getSpriteFrame()->getName(), "down.png");
}
