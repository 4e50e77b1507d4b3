/*
 * Drives Util's widget helpers in a live test scene: the click guard, the grey cover, animations
 * from cached frames and the switch of design resolution. Tests first register frames in the
 * shared sprite frame cache, because buttons, pictures and animations look theirs up by name. They
 * then send taps or run frames, as the guard's delay and the animations advance only with the
 * scene. A frame lasts 1/60 s, so the frame counts stand for exact times around each deadline.
 */
#include "game/services/Util.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTestSupport.h"
#include "game/ui/Effect.h"
#include "game/ui/ShaderSprite.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class UtilWidgetsTest : public enginetest::WidgetFixture {
protected:
    // The frame names no texture file, so no image is needed. The default size of 100 by 40 sets
    // the button's touch area, 50 and 20 to each side of its position.
    static void addFrame(const std::string& name, float width = 100, float height = 40) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(name, "", engine::Rect(0, 0, width, height), {width, height}), name);
    }

    // A button at (400..500, 300..340) whose handler starts with the click guard.
    engine::ui::Button* guardedButton() {
        addFrame("Ok.png");
        engine::ui::Button* button =
            engine::ui::Button::create("Ok.png", "", "", engine::ui::TextureResType::PLIST);
        button->setName("Ok");
        button->setPosition(450, 320);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            // A tap also reports its beginning, so without this check one tap would run the
            // handler more than once.
            if (type == engine::ui::Widget::TouchEventType::ENDED) {
                Util::handleButtonCallBack(sender);
                // Counts the taps that got as far as the handler; a tap the guard blocks never
                // arrives here.
                ++clicks;
            }
        });
        scene->addChild(button);
        return button;
    }

    int clicks = 0;
};

TEST_F(UtilWidgetsTest, TheClickGuardIgnoresASecondTapWithinTheDelay) {
    engine::ui::Button* button = guardedButton();
    tap(450, 320);
    EXPECT_FALSE(button->isTouchEnabled()) << "off at once";
    tap(450, 320);
    // Two frames are 0.033 s, short of the 0.05 s delay, so the third tap is still ignored. Two
    // more make 0.067 s and the button reacts again.
    runFrames(2);
    tap(450, 320);
    EXPECT_EQ(clicks, 1);
    runFrames(2); // 0.05 s have passed
    EXPECT_TRUE(button->isTouchEnabled());
    tap(450, 320);
    EXPECT_EQ(clicks, 2);

    // The sender is a plain Ref, so the guard has to check what it got. Coming back without a
    // crash is the whole test.
    Util::handleButtonCallBack(nullptr);
    Util::handleButtonCallBack(engine::Node::create()); // no widget: nothing
}

TEST_F(UtilWidgetsTest, TheGreyCoverIsAGreyCopyOfTheButtonsPicture) {
    addFrame("Lock.png", 30, 30);
    engine::ui::Button* button = guardedButton();
    Util::createGreyEffectOnWidget(button, "Lock.png");

    // The cover is a child with a fixed name, which lets callers take it off again without keeping
    // a pointer. Its order of 1 and its bottom left anchor lay it over the button.
    auto* cover = button->getChildByName<ShaderSprite*>("GreyEffect");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 1);
    EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(cover->getSpriteFrame()->getName(), "Ok.png");
    ASSERT_NE(dynamic_cast<EffectGreyScale*>(cover->getEffect()), nullptr);
    // Holding the effect is not enough: the sprite must also draw with the effect's program state,
    // or the copy would keep its colours.
    EXPECT_EQ(cover->getGLProgramState(), cover->getEffect()->getGLProgramState());
    // Asserted before front() is used, which is undefined on an empty list.
    ASSERT_EQ(cover->getChildrenCount(), 1u);
    auto* picture = static_cast<engine::Sprite*>(cover->getChildren().front());
    EXPECT_EQ(picture->getSpriteFrameName(), "Lock.png");
    EXPECT_EQ(picture->getOpacity(), 50);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2::ANCHOR_BOTTOM_LEFT);

    button->removeChildByName("GreyEffect");
    EXPECT_EQ(button->getChildByName("GreyEffect"), nullptr) << "the cover comes off by name";
}

TEST_F(UtilWidgetsTest, TheGreyCoverDoesWhatItCanWithoutShaderPictureOrButton) {
    engine::ui::Button* button = guardedButton();
    // Sends file lookups to the test data, where the shader cannot be loaded. The messages this
    // causes are captured and dropped.
    engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    testing::internal::CaptureStderr();
    Util::createGreyEffectOnWidget(button, "");
    testing::internal::GetCapturedStderr();
    auto* cover = button->getChildByName<ShaderSprite*>("GreyEffect");
    ASSERT_NE(cover, nullptr) << "a shader that cannot be loaded leaves a cover without effect";
    EXPECT_EQ(cover->getEffect(), nullptr);
    EXPECT_EQ(cover->getChildrenCount(), 0u) << "no picture named";

    // A button without a picture, a widget that is no button and a null widget all return without
    // a cover.
    engine::ui::Button* bare = engine::ui::Button::create();
    Util::createGreyEffectOnWidget(bare, "");
    EXPECT_EQ(bare->getChildByName("GreyEffect"), nullptr) << "no picture to copy";
    engine::ui::Text* text = engine::ui::Text::create();
    Util::createGreyEffectOnWidget(text, "");
    EXPECT_EQ(text->getChildByName("GreyEffect"), nullptr);
    Util::createGreyEffectOnWidget(nullptr, "");
}

// Names are built as the stem, a number from 1 to the count, and ".png". A number missing from the
// cache takes no time slot, so this animation has two frames of 0.1 s.
TEST_F(UtilWidgetsTest, AnimationsTakeTheCachedNumberedFramesInOrder) {
    addFrame("AppearSmoke1.png");
    addFrame("AppearSmoke3.png");
    testing::internal::CaptureStderr();
    auto* once = dynamic_cast<engine::Animate*>(Util::CreateAnimationAction(3, "AppearSmoke", 0.1f, false));
    auto* looped =
        dynamic_cast<engine::RepeatForever*>(Util::CreateAnimationAction(3, "AppearSmoke", 0.1f, true));
    auto* none = dynamic_cast<engine::Animate*>(Util::CreateAnimationAction(0, "AppearSmoke", 0.1f, false));
    testing::internal::GetCapturedStderr();

    ASSERT_NE(once, nullptr);
    const auto& frames = once->getAnimation()->getFrames();
    ASSERT_EQ(frames.size(), 2u) << "the missing frame 2 is skipped";
    EXPECT_EQ(frames[0]->getName(), "AppearSmoke1.png");
    EXPECT_EQ(frames[1]->getName(), "AppearSmoke3.png");
    EXPECT_FLOAT_EQ(once->getAnimation()->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(once->getAnimation()->getLoops(), 1u);
    ASSERT_NE(looped, nullptr);
    auto* inner = dynamic_cast<engine::Animate*>(looped->getInnerAction());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getAnimation()->getFrames().size(), 2u);
    // A count of 0 still gives an action, with no frames in it, rather than null.
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->getAnimation()->getFrames().empty());

    engine::Sprite* smoke = engine::Sprite::createWithSpriteFrameName("AppearSmoke1.png");
    scene->addChild(smoke);
    smoke->runAction(looped);
    runFrames(9); // 0.15 s: the second frame
    EXPECT_EQ(smoke->getSpriteFrameName(), "AppearSmoke3.png");
    // One round lasts 0.2 s, so 15 frames in all are 0.05 s into the second round. If the missing
    // frame had kept a slot, the first round would still be running.
    runFrames(6); // 0.25 s: round two
    EXPECT_EQ(smoke->getSpriteFrameName(), "AppearSmoke1.png");
}

TEST_F(UtilWidgetsTest, NarrowScreensSwitchToTheFullDesign) {
    struct Case {
        float frameWidth;
        bool switched;
    };
    // The limit is 960: 959 switches to the full 960 by 640 design, while 960 itself is left
    // alone.
    const Case cases[] = {{852, true}, {959, true}, {960, false}, {1136, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameWidth);
        // Each case needs a new view, which starts with the policy UNKNOWN. A reused one would
        // carry SHOW_ALL from the narrow cases into the wide ones.
        director->setOpenGLView(
            engine::GLView::createWithRect("test", engine::Rect(0, 0, c.frameWidth, 640)));
        Util::setIpadResolution();
        engine::GLView* view = director->getOpenGLView();
        if (c.switched) {
            EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(960, 640));
            EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
            EXPECT_EQ(director->getVisibleSize().width, 960);
        } else {
            EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::UNKNOWN);
            EXPECT_EQ(director->getVisibleSize().width, c.frameWidth);
        }
    }
}

} // namespace
