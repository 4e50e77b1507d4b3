#include "game/menu/CoverScene.h"
#include "engine/SceneFixture.h"
#include "engine/resources/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "game/menu/LoadingScene.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class CoverScreen : public enginetest::SceneFixture {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::assetsDir());
        SceneFixture::SetUp();
        director->replaceScene(CoverScene::createScene());
        runFrames(1);
        cover = dynamic_cast<CoverScene*>(director->getRunningScene()->getChildren().front());
        ASSERT_NE(cover, nullptr);
    }
    engine::ui::ImageView* coverPicture() const {
        return cover->getChildByName<engine::ui::ImageView*>(CoverScene::COVER_PICTURE_NAME);
    }
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    CoverScene* cover = nullptr;
};

TEST_F(CoverScreen, TheCoverShowsAfterTwoAndAHalfSecondsAndATapLoadsTheMap) {
    runSeconds(0.9f);
    EXPECT_EQ(coverPicture(), nullptr) << "built 1 s after the start";
    runSeconds(0.2f);
    ASSERT_NE(coverPicture(), nullptr);
    EXPECT_FALSE(coverPicture()->isVisible());
    EXPECT_TRUE(coverPicture()->isTouchEnabled());
    runSeconds(1.3f);
    EXPECT_FALSE(coverPicture()->isVisible()) << "2.4 s";
    runSeconds(0.2f);
    EXPECT_TRUE(coverPicture()->isVisible()) << "2.6 s";

    cover->CoverTouchCallback(coverPicture(), engine::ui::Widget::TouchEventType::ENDED);
    runFrames(1);
    auto* loading = dynamic_cast<LoadingScene*>(director->getRunningScene()->getChildren().front());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->type, LoadingScene::ENTER_MAIN_MENU);
}

} // namespace
