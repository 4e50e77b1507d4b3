/*
 * Plays toasts through their whole life in a running scene: fading in, staying, fading out and
 * removing themselves. One static flag is shared by all parents, so a request made while a toast
 * is up is dropped, not queued. The flag must fall both when a toast ends by itself and when its
 * screen is taken away, or no later toast could show. Tests look for toasts among the children of
 * a parent and move time on by running frames.
 */
#include "game/ui/ToastLayer.h"

#include "engine/SceneFixture.h"
#include "engine/resources/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace {

class ToastLayerTest : public enginetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Registers a 90 by 90 picture under the name the toast looks up, so that create() finds
        // its background in the cache.
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(ToastLayer::BACKGROUND_FRAME, "", engine::Rect(0, 0, 90, 90),
                                        {90, 90}),
            ToastLayer::BACKGROUND_FRAME);
    }

    std::vector<ToastLayer*> toastsOn(engine::Node* parent) const {
        std::vector<ToastLayer*> toasts;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* toast = dynamic_cast<ToastLayer*>(child)) {
                toasts.push_back(toast);
            }
        }
        return toasts;
    }

    // Turns seconds into frames at 60 a second. Adding a half rounds to the nearest frame, so a
    // product such as 0.35 * 60 that lands just under 21 isn't cut to 20.
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }
};

TEST_F(ToastLayerTest, OneToastFadesInStaysFadesOutAndGoes) {
    ToastLayer::showToastLayer(scene, 1, {568, 320}, L"礼品码无效！");
    ToastLayer::showToastLayer(scene, 1, {568, 320}, L"网络连接失败！");
    std::vector<ToastLayer*> toasts = toastsOn(scene);
    ASSERT_EQ(toasts.size(), 1u) << "a request while one shows is dropped";
    ToastLayer* toast = toasts.front();
    // The first text stays, so the second request didn't replace it either. Text goes in as wide
    // characters and is read back as a narrow string.
    EXPECT_EQ(toast->getContentLabel()->getString(), "礼品码无效！");
    EXPECT_EQ(toast->getPosition(), engine::Vec2(568, 320));
    EXPECT_EQ(toast->getLocalZOrder(), 1);
    EXPECT_EQ(toast->getContentLabel()->getLocalZOrder(), 1);
    EXPECT_EQ(toast->getContentLabel()->getSystemFontSize(), 30.f) << "the system font at size 30";
    EXPECT_EQ(toast->getContentLabel()->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(toast->getContentLabel()->getPosition(), engine::Vec2::ZERO);
    ASSERT_NE(toast->getBackground(), nullptr);
    EXPECT_EQ(toast->getBackground()->getLocalZOrder(), 0);
    // Leaves a border of 14 on all four sides, as 90 - 14 - 62 = 14; only the middle 62 by 62
    // stretches with the text.
    EXPECT_EQ(toast->getBackground()->getCapInsets(), engine::Rect(14, 14, 62, 62));
    const engine::Size label = toast->getContentLabel()->getContentSize();
    // The background follows the measured label: a label of 100 by 30 would get one of 120 by 66.
    EXPECT_EQ(toast->getBackground()->getContentSize(),
              engine::Size(label.width * 1.2f, label.height * 2.2f));
    EXPECT_EQ(toast->getContentLabel()->getOpacity(), 0);

    runSeconds(1.f);
    EXPECT_EQ(toast->getContentLabel()->getOpacity(), 255);
    EXPECT_EQ(toast->getBackground()->getOpacity(), 255);
    // Now 1.75 s in, inside the fade. The next step reaches 2.1 s, just past the end.
    runSeconds(0.75f);
    EXPECT_LT(toast->getContentLabel()->getOpacity(), 255) << "fading out";
    EXPECT_TRUE(ToastLayer::s_isShowingToastLayer);
    runSeconds(0.35f);
    // The toast has left its parent by now, so only the scene and the flag are read, not the old
    // pointer.
    EXPECT_TRUE(toastsOn(scene).empty()) << "gone after two seconds";
    EXPECT_FALSE(ToastLayer::s_isShowingToastLayer);

    ToastLayer::showToastLayer(scene, 1, {568, 320}, L"网络连接失败！");
    ASSERT_EQ(toastsOn(scene).size(), 1u) << "the next toast shows right away";
    EXPECT_EQ(toastsOn(scene).front()->getContentLabel()->getString(), "网络连接失败！");
}

TEST_F(ToastLayerTest, AToastWhoseScreenClosesLetsTheNextOneShow) {
    engine::Layer* screen = engine::Layer::create();
    scene->addChild(screen);
    ToastLayer::showToastLayer(screen, 1, {100, 100}, L"first");
    ASSERT_EQ(toastsOn(screen).size(), 1u);
    runSeconds(1.f);
    // Cuts the toast off at 1 s, halfway through its life. The flag is checked with no frame run
    // in between, so it must clear as part of the removal.
    screen->removeFromParent();
    EXPECT_FALSE(ToastLayer::s_isShowingToastLayer);
    ToastLayer::showToastLayer(scene, 1, {100, 100}, L"second");
    EXPECT_EQ(toastsOn(scene).size(), 1u);
}

TEST_F(ToastLayerTest, AnEmptyTextStillShowsItsBackgroundAndAMissingBackgroundStillShowsTheText) {
    ToastLayer* empty = ToastLayer::create(L"");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->getBackground(), nullptr);
    const engine::Size label = empty->getContentLabel()->getContentSize();
    EXPECT_EQ(empty->getBackground()->getContentSize(),
              engine::Size(label.width * 1.2f, label.height * 2.2f));
    scene->addChild(empty);
    // Longer than the two seconds of a toast, so it has ended by itself.
    runSeconds(2.2f);
    EXPECT_FALSE(ToastLayer::s_isShowingToastLayer);

    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(ToastLayer::BACKGROUND_FRAME);
    // Keeps what is printed about the missing picture out of the test's output; the text itself is
    // not checked.
    testing::internal::CaptureStderr();
    ToastLayer* bare = ToastLayer::create(L"text");
    testing::internal::GetCapturedStderr();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getBackground(), nullptr);
    scene->addChild(bare);
    runSeconds(2.2f);
    EXPECT_TRUE(toastsOn(scene).empty()) << "it ends all the same";
}

} // namespace
