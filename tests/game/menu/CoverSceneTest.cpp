/*
 * Drives the title screen through its timed build-up, its taps and its keys, and reads the results
 * from the scene tree, the recorded Java calls and the audio state. The fixture makes the cover
 * the running scene before each test, and its helpers find children by the picture they show. Time
 * passes only through counted frames at 60 a second, so the tests can look just before and just
 * after a step. Scene changes take effect a frame after they are asked for, which is why a frame
 * is run before the running scene is read.
 */
#include "game/menu/CoverScene.h"

#include "engine/animation/Armature.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/menu/LoadingScene.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::EventKeyboard;
using engine::ui::Widget;

// Gives an empty string for a sprite without a texture, so that callers can compare without a null
// check.
std::string texturePath(const engine::Sprite* sprite) {
    return sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

// The length test must come first: with a text of 2 characters and an ending of 3, the unsigned
// difference would wrap and compare would throw. An empty ending matches any text.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class CoverScreen : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The sheet's frames are put in the cache before the scene is created, so that they are
        // there when it builds its pictures.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CoverScene::COVER_SHEET);
        director->replaceScene(CoverScene::createScene());
        runFrames(1);
        cover = dynamic_cast<CoverScene*>(director->getRunningScene()->getChildren().front());
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pointer without checking it.
        ASSERT_NE(cover, nullptr);
        // Drops the calls made while the screen was built, leaving each test to see only its own.
        takeJavaCalls();
    }

    // Rounds to the nearest whole frame, as in 1.1 s to 66 frames; the added half keeps a product
    // just under a whole number from losing a frame.
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    engine::ui::ImageView* coverPicture() const {
        return cover->getChildByName<engine::ui::ImageView*>(CoverScene::COVER_PICTURE_NAME);
    }
    // The children that show the picture file or frame, in the order added.
    std::vector<engine::Node*> nodesShowing(const std::string& picture) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : cover->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            const auto* button = dynamic_cast<const engine::ui::Button*>(child);
            const auto* image = dynamic_cast<const engine::ui::ImageView*>(child);
            // A sprite matches by its frame name or by the end of its texture path, while a button
            // or an image must carry exactly the given name. A child of another type fails all
            // three casts and is passed over.
            if ((sprite && (sprite->getSpriteFrameName() == picture || endsWith(texturePath(sprite), picture))) ||
                (button && button->getNormalFile() == picture) || (image && image->getTextureFile() == picture)) {
                found.push_back(child);
            }
        }
        return found;
    }
    // Null means either no match or more than one, so use nodesShowing where several may be
    // present, as with the about panels.
    engine::Node* nodeShowing(const std::string& picture) const {
        const std::vector<engine::Node*> found = nodesShowing(picture);
        return found.size() == 1 ? found.front() : nullptr;
    }
    engine::Armature* logo() const {
        for (engine::Node* child : cover->getChildren()) {
            if (auto* armature = dynamic_cast<engine::Armature*>(child)) {
                return armature;
            }
        }
        return nullptr;
    }
    size_t aboutPanels() const { return nodesShowing(CoverScene::ABOUT_PANEL_FRAME).size(); }
    // The running scene's loading screens (the director swaps scenes on the next frame).
    LoadingScene* runningLoadingScreen() const {
        // Null if the running scene is empty or its first child is some other layer.
        engine::Scene* running = director->getRunningScene();
        return running->getChildren().empty() ? nullptr
                                               : dynamic_cast<LoadingScene*>(running->getChildren().front());
    }
    void pressAbout() { tapWidget(nodeShowing(CoverScene::ABOUT_BUTTON_FRAME)); }

    // Belongs to the scene built in SetUp and isn't updated when a test replaces that scene.
    CoverScene* cover = nullptr;
};

// The first background and the two buttons are there from the start. By 1.1 s the second
// background shows while cover, prompt and logo exist but are hidden, and between 2.4 s and 2.6 s
// they take its place.
TEST_F(CoverScreen, TheScreenBuildsUpInThreeStepsAndTheCoverTakesTapsOnlyOnceShown) {
    const engine::Size visible = director->getVisibleSize();
    ASSERT_NE(nodeShowing(CoverScene::FIRST_BACKGROUND), nullptr);
    EXPECT_EQ(nodeShowing(CoverScene::FIRST_BACKGROUND)->getPosition(), engine::Vec2(568, 320));
    engine::Node* about = nodeShowing(CoverScene::ABOUT_BUTTON_FRAME);
    engine::Node* more = nodeShowing(CoverScene::MORE_BUTTON_FRAME);
    ASSERT_NE(about, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(about->getLocalZOrder(), 100);
    EXPECT_EQ(about->getPosition(), engine::Vec2(visible.width / 12, visible.height / 15));
    EXPECT_EQ(more->getPosition(), about->getPosition() + engine::Vec2(0, 75));
    EXPECT_EQ(nodeShowing(CoverScene::SECOND_BACKGROUND), nullptr);

    runSeconds(1.1f);
    engine::Node* second = nodeShowing(CoverScene::SECOND_BACKGROUND);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(coverPicture(), nullptr);
    engine::Node* prompt = nodeShowing(CoverScene::PROMPT_FRAME);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(logo(), nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(coverPicture()->isVisible());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(logo()->isVisible());
    EXPECT_EQ(prompt->getPosition(), engine::Vec2(visible.width / 12 * 11, visible.height / 15));
    EXPECT_EQ(logo()->getPosition(), engine::Vec2(visible.width / 2, visible.height / 6));

    tapWidget(coverPicture());
    // Gives a scene change the frame it would need, so that the null below really shows that the
    // tap did nothing.
    runFrames(1);
    EXPECT_EQ(runningLoadingScreen(), nullptr) << "a hidden cover takes no tap";

    runSeconds(1.3f);
    EXPECT_FALSE(coverPicture()->isVisible()) << "2.4 s";
    // The waits add up to 1.1 + 1.3 + 0.2 = 2.6 s, placing the two checks on either side of the
    // change.
    runSeconds(0.2f);
    EXPECT_TRUE(coverPicture()->isVisible()) << "2.6 s";
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(logo()->isVisible());
    EXPECT_EQ(logo()->getAnimation()->getCurrentMovementID(), "qrvs_logo");
    // Kept for comparison: 2.7 s later the opacity must be above this value, which a single
    // fade-out could not give.
    const uint8_t fading = prompt->getOpacity();
    EXPECT_LT(fading, 255) << "the prompt fades out";
    runSeconds(2.7f);
    EXPECT_GT(prompt->getOpacity(), fading) << "and in again, for ever";

    tapWidget(coverPicture());
    runFrames(1);
    LoadingScene* loading = runningLoadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, LoadingScene::ENTER_MAIN_MENU);
}

TEST_F(CoverScreen, EachAboutPressAddsAPanelAndEachPanelTapTakesOneAwayALittleLater) {
    pressAbout();
    pressAbout();
    ASSERT_EQ(aboutPanels(), 2u);
    for (engine::Node* panel : nodesShowing(CoverScene::ABOUT_PANEL_FRAME)) {
        EXPECT_EQ(panel->getName(), CoverScene::ABOUT_PANEL_NAME);
        EXPECT_EQ(panel->getLocalZOrder(), 100);
        EXPECT_EQ(panel->getPosition(), engine::Vec2(568, 320));
    }
    // The panels share one name, depth and position, so the last one added is picked for the tap.
    tapWidget(nodesShowing(CoverScene::ABOUT_PANEL_FRAME).back());
    EXPECT_EQ(aboutPanels(), 2u) << "0.02 s later";
    // The panel's own tap removes it with a delay, so the count is still 2 right after the tap and
    // drops only after these frames.
    runFrames(2);
    EXPECT_EQ(aboutPanels(), 1u);
    tapWidget(nodesShowing(CoverScene::ABOUT_PANEL_FRAME).back());
    runFrames(2);
    EXPECT_EQ(aboutPanels(), 0u);
}

TEST_F(CoverScreen, MoreGamesTheBackKeysAndTheCoverTapCloseAnOpenPanelFirst) {
    struct Case {
        const char* label;
        std::function<void()> act;
        std::vector<std::string> javaCalls;
        size_t panelsLeft;
    };
    const auto releaseKey = [this](EventKeyboard::KeyCode key) {
        // The inner closure copies the key, because it is stored in the table and runs after the
        // outer call's parameter is gone.
        return [this, key] { director->getOpenGLView()->handleKeyReleased(key); };
    };
    const Case cases[] = {
        {"more games",
         [this] { tapWidget(nodeShowing(CoverScene::MORE_BUTTON_FRAME)); },
         {"moreGame"}, 0},
        {"key 6, back", releaseKey(EventKeyboard::KeyCode::KEY_BACK), {"exitGame"}, 0},
        {"key 7, backspace", releaseKey(EventKeyboard::KeyCode::KEY_BACKSPACE), {"exitGame"}, 0},
        {"another key", releaseKey(EventKeyboard::KeyCode::KEY_MENU), {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        pressAbout();
        ASSERT_EQ(aboutPanels(), 1u);
        c.act();
        // No frame is run in between: these actions take the panel away immediately, unlike a tap
        // on the panel itself.
        EXPECT_EQ(aboutPanels(), c.panelsLeft) << "at once";
        EXPECT_EQ(takeJavaCalls(), c.javaCalls);
        // The key that is not a back key leaves its panel open; removing it lets the next round
        // start from none, as the assertion above requires.
        cover->removeChildByName(CoverScene::ABOUT_PANEL_NAME);
    }

    // The panel lies over the cover's middle: the cover takes a tap beside it.
    runSeconds(2.6f);
    pressAbout();
    // The height 600 is 280 points from the panel's centre at 320, which leaves the tap to the
    // cover.
    tap(568, 600);
    // Counted before the next frame, while the cover is still in the running scene.
    EXPECT_EQ(aboutPanels(), 0u) << "the cover tap too";
    runFrames(1);
    EXPECT_NE(runningLoadingScreen(), nullptr);
}

TEST_F(CoverScreen, WithMusicOffTheTitleMusicPlaysSilently) {
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn);
        // Reset to full in each round, so that a volume of 0 can only come from the new scene
        // reading the player's setting, which is written before the scene is created.
        audio()->setBackgroundMusicVolume(1.f);
        player()->m_bMusicEffect = musicOn;
        director->replaceScene(CoverScene::createScene());
        runFrames(1);
        EXPECT_EQ(audio()->getBackgroundMusicPath(), "Audio/MainMenu/title.ogg");
        EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), musicOn ? 1.f : 0.f);
    }
}

} // namespace
