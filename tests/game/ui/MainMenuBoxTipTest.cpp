/*
 * Checks that MainMenuBoxTip binds its pictures in init and lets touches through to the box it
 * hangs on, and that init fails with a log entry when its layout cannot be loaded. The first test
 * parents the tip to a recorded box and taps that box; the second redirects the resource root
 * before calling init.
 */
#include "game/ui/MainMenuBoxTip.h"

#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/WidgetTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class MainMenuBoxTipTest : public enginetest::WidgetFixture {};

TEST_F(MainMenuBoxTipTest, BindsItsThreePicturesAndTakesNoTouch) {
    auto* tip = new MainMenuBoxTip();
    ASSERT_TRUE(tip->init());
    tip->autorelease();
    ASSERT_NE(tip->m_ptrMainMenuBox_Stage, nullptr);
    ASSERT_NE(tip->m_ptrMainMenuBox_Tip, nullptr);
    ASSERT_NE(tip->m_ptrMainMenuBox_Character, nullptr);
    EXPECT_EQ(tip->getShade(), nullptr);
    EXPECT_EQ(tip->getTitleLayer(), nullptr);
    EXPECT_EQ(tip->m_ptrMainMenuBox_Character->getName(), "MainMenuBox_Character");

    engine::ui::Widget* box = makeWidget("MainMenu_Box1", 400, 300, 60, 60);
    record(box);
    scene->addChild(box);
    tip->setPosition(-80, 75);
    box->addChild(tip);
    // Registered first, because the PLIST load below finds the picture by its frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create("MainMenuBox_Stage2_4.png", "", engine::Rect(0, 0, 160, 36), {160, 36}),
        "MainMenuBox_Stage2_4.png");
    tip->m_ptrMainMenuBox_Stage->loadTexture("MainMenuBox_Stage2_4.png", engine::ui::TextureResType::PLIST);
    EXPECT_EQ(tip->m_ptrMainMenuBox_Stage->getTextureFile(), "MainMenuBox_Stage2_4.png");
    EXPECT_EQ(tip->getLocalZOrder(), 0);
    EXPECT_EQ(tip->getChildrenCount(), 1u) << "the layout is not centred or pinned, only added";

    // The point lies 20 units right of and above the box's position, within its 60 x 60 size.
    tap(420, 320);
    EXPECT_EQ(events, (std::vector<std::string>{"MainMenu_Box1:0", "MainMenu_Box1:2"}))
        << "the box hears the finger";
}

TEST_F(MainMenuBoxTipTest, AMissingLayoutFailsInitAndIsLogged) {
    engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    auto* tip = new MainMenuBoxTip();
    // Capturing has to start before init, which is where the message is written.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tip->init());
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(MainMenuBoxTip::LAYOUT_FILE), std::string::npos) << logged;
    EXPECT_EQ(tip->m_ptrMainMenuBox_Stage, nullptr);
    // The tip was not autoreleased, so the test still owns it and deletes it directly.
    delete tip;
}

} // namespace
