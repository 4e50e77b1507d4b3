/*
 * Presses a sprite that behaves as a button: a touch that begins inside sets the down flag and
 * shows the pressed picture, and its end or cancellation sets the up flag and hides the picture.
 * Both flags start false, so up means that a press was released, not merely that nothing is held.
 * A widget beneath the sprite records what it hears, which shows whether touches pass through.
 */
#include "game/ui/TouchableSprite.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TouchableSpriteTest : public enginetest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        for (const char* frame : {"Skill_Normal.png", "Skill_Pressed.png"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(frame, "", engine::Rect(0, 0, 100, 60), {100, 60}), frame);
        }
    }

    // A sprite covering (450..550, 270..330), over a widget that records the touches it hears.
    TouchableSprite* placeSprite(const std::string& pressedFrame) {
        engine::ui::Widget* below = makeWidget("Below", 0, 0, 1136, 640);
        record(below);
        scene->addChild(below);
        TouchableSprite* sprite = TouchableSprite::create("Skill_Normal.png", pressedFrame);
        sprite->setPosition(500, 300);
        // Order 1 puts the sprite above the widget, so the touches that widget records have passed
        // the sprite.
        scene->addChild(sprite, 1);
        return sprite;
    }

    // Only for sprites made with a pressed picture; without one getPressedSprite() is null.
    bool pressedShown(TouchableSprite* sprite) const { return sprite->getPressedSprite()->isVisible(); }
};

TEST_F(TouchableSpriteTest, ATouchInsidePutsItDownAndItsEndAnywhereReleasesIt) {
    TouchableSprite* sprite = placeSprite("Skill_Pressed.png");
    ASSERT_NE(sprite->getPressedSprite(), nullptr);
    // The middle of the 100 by 60 sprite in its own coordinates, so both pictures cover each
    // other.
    EXPECT_EQ(sprite->getPressedSprite()->getPosition(), engine::Vec2(50, 30));
    EXPECT_FALSE(sprite->isButtonDown());
    EXPECT_FALSE(sprite->isButtonUp());
    EXPECT_FALSE(pressedShown(sprite));

    touchDown(510, 310);
    EXPECT_TRUE(sprite->isButtonDown());
    EXPECT_TRUE(pressedShown(sprite));
    touchMove(900, 600);
    EXPECT_TRUE(sprite->isButtonDown()) << "moving out keeps it down";
    touchUp(900, 600);
    EXPECT_TRUE(sprite->isButtonUp());
    EXPECT_FALSE(sprite->isButtonDown());
    EXPECT_FALSE(pressedShown(sprite));
    // Down, move and up each reach the widget below, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"Below:0", "Below:1", "Below:2"}))
        << "touches are not swallowed";
}

TEST_F(TouchableSpriteTest, ACancelledTouchReleasesIt) {
    TouchableSprite* sprite = placeSprite("Skill_Pressed.png");
    touchDown(510, 310);
    touchCancel(510, 310);
    EXPECT_TRUE(sprite->isButtonUp());
    EXPECT_FALSE(sprite->isButtonDown());
    EXPECT_FALSE(pressedShown(sprite));
}

TEST_F(TouchableSpriteTest, TouchesOutsideOrWhileDisabledChangeNothing) {
    TouchableSprite* sprite = placeSprite("Skill_Pressed.png");
    // Well left of the edge at 450. A tap has no move, hence only events 0 and 2.
    tap(300, 300);
    EXPECT_FALSE(sprite->isButtonDown());
    EXPECT_FALSE(sprite->isButtonUp());
    EXPECT_EQ(events, (std::vector<std::string>{"Below:0", "Below:2"})) << "the node below gets it";

    sprite->setTouchEnabled(false);
    // The same point that presses an enabled sprite in the first test, so only the switch can
    // explain the result.
    tap(510, 310);
    EXPECT_FALSE(sprite->isButtonDown());
    EXPECT_FALSE(sprite->isButtonUp());
}

TEST_F(TouchableSpriteTest, WithoutAPressedPictureTheFlagsStillChange) {
    TouchableSprite* sprite = placeSprite("");
    EXPECT_EQ(sprite->getPressedSprite(), nullptr);
    EXPECT_EQ(sprite->getChildrenCount(), 0u);
    // Ten units inside the lower left corner at (450, 270).
    touchDown(460, 280);
    EXPECT_TRUE(sprite->isButtonDown());
    touchUp(460, 280);
    EXPECT_TRUE(sprite->isButtonUp());
}

TEST_F(TouchableSpriteTest, AMissingNormalFrameGivesNoSprite) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(TouchableSprite::create("Skill_Missing.png", "Skill_Pressed.png"), nullptr);
    // The message has to name the missing picture.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Skill_Missing.png"), std::string::npos);
}

} // namespace
