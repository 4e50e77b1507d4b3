// The world map's decoration: the clouds the reached stage clears and their float, the region effects,
// the reached stage's marker, the flights on arriving in chapters 5 and 6 with the boat, the boss
// pictures and the reward boxes' tip.
#include "game/menu/MainMenuScene.h"

#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/menu/PanZoomLayer.h"
#include "game/ui/MainMenuBoxTip.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const CLOUDS_BY_PROGRESS[] = {"CZ_Cloud",     "AYSL_Cloud1", "AYSL_Cloud2", "MNRA_Cloud1",
                                          "MNRA_Cloud2",  "XD_Cloud1",   "XD_Cloud2",   "TOVEK_Cloud1",
                                          "TOVEK_Cloud2", "Cqz_Cloud1",  "Cqz_Cloud2"};

class MainMenuDecorationTest : public testsupport::MenuFixture {
protected:
    MainMenuScene* openMenu(int32_t chapter, int32_t stage) {
        player()->m_nChapter = chapter;
        player()->m_nStage = stage;
        MainMenuScene* menu = MainMenuScene::create();
        scene->addChild(menu);
        return menu;
    }

    static engine::ui::Widget* mapWidget(MainMenuScene* menu, const std::string& name) {
        return engine::ui::Widget::seekWidgetByName(menu->m_ptrPanZoomLayerPanel, name);
    }

    // The particle systems that are children of `parent`, by file.
    static std::vector<engine::ParticleSystem*> effectsOn(const engine::Node* parent) {
        std::vector<engine::ParticleSystem*> effects;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* effect = dynamic_cast<engine::ParticleSystem*>(child)) {
                effects.push_back(effect);
            }
        }
        return effects;
    }

    // Every particle system under `root` from the marker's file.
    static std::vector<engine::ParticleSystem*> markersUnder(engine::Node* root) {
        std::vector<engine::ParticleSystem*> markers;
        engine::visitInDrawingOrder(root, [&markers](engine::Node* node) {
            auto* effect = dynamic_cast<engine::ParticleSystem*>(node);
            if (effect && effect->getFile() == MainMenuScene::STAGE_MARKER_FILE) {
                markers.push_back(effect);
            }
        });
        return markers;
    }
};

// Each reached stage clears the clouds up to its progress index; the others show their own picture.
TEST_F(MainMenuDecorationTest, TheReachedStageClearsTheCloudsOfItsRegions) {
    struct Case {
        int32_t chapter, stage;
        size_t hidden; // the first `hidden` clouds in progress order
    };
    const Case cases[] = {{1, 1, 1}, {1, 6, 2}, {2, 3, 3}, {5, 6, 10}, {6, 1, 11}, {9, 4, 11}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.chapter << "-" << c.stage);
        MainMenuScene* menu = openMenu(c.chapter, c.stage);
        for (size_t i = 0; i < std::size(CLOUDS_BY_PROGRESS); ++i) {
            auto* cloud = dynamic_cast<engine::ui::ImageView*>(mapWidget(menu, CLOUDS_BY_PROGRESS[i]));
            ASSERT_NE(cloud, nullptr);
            EXPECT_EQ(cloud->isVisible(), i >= c.hidden) << cloud->getName();
            EXPECT_EQ(cloud->getLocalZOrder(), MainMenuScene::CLOUD_Z_ORDER);
            EXPECT_EQ(cloud->getTextureFile(), cloud->getName() + ".png");
        }
        menu->removeFromParent();
    }
    EXPECT_EQ(player()->m_nChapter, 0) << "the profile keeps what it stored";
}

// Each cloud floats from where it stood toward its first side, reaching x0 + a after T and x0 - a
// after 2T, its y unchanged.
TEST_F(MainMenuDecorationTest, EachCloudFloatsBothWaysStartingOnItsOwnSide) {
    struct Case {
        const char* name;
        float amplitude;
        int framesEachWay; // T x 60
        bool startsRight;
    };
    const Case cases[] = {{"CZ_Cloud", 15, 210, true},
                          {"AYSL_Cloud1", 13, 207, true},
                          {"MNRA_Cloud2", 15, 219, false},
                          {"XD_Cloud1", 13, 216, false},
                          {"Cqz_Cloud1", 14, 204, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuScene* menu = openMenu(1, 1);
        const engine::ui::Widget* cloud = mapWidget(menu, c.name);
        ASSERT_NE(cloud, nullptr);
        const engine::Vec2 start = cloud->getPosition();
        const float side = c.startsRight ? c.amplitude : -c.amplitude;
        runFrames(c.framesEachWay);
        EXPECT_NEAR(cloud->getPositionX(), start.x + side, 0.05f);
        runFrames(c.framesEachWay);
        EXPECT_NEAR(cloud->getPositionX(), start.x - side, 0.05f);
        EXPECT_FLOAT_EQ(cloud->getPositionY(), start.y);
        menu->removeFromParent();
    }
}

// The region effects the reached chapter C opens (L: past its fifth stage), in table order, on the
// map panel beside their stage buttons.
TEST_F(MainMenuDecorationTest, TheRegionEffectsFollowTheReachedChapter) {
    const std::string waterfall = "UI/MainMenu/MainMenuEffect/WaterFallEffect.plist";
    const std::string elfLand = "UI/MainMenu/MainMenuEffect/ElfLandEffect.plist";
    const std::string galaxy = "UI/MainMenu/NewTalent/Galaxy_Attack.plist";
    const std::string snow = "UI/MainMenu/MainMenuEffect/SnowEffect.plist";
    const std::string portal = "UI/MainMenu/MainMenuEffect/Transmittor.plist";
    const std::string smoke = "UI/MainMenu/MainMenuEffect/SmokeEffect.plist";
    struct Case {
        int32_t chapter, stage;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {1, 1, {waterfall}},
        {1, 6, {waterfall, elfLand}},
        {2, 6, {waterfall, elfLand, galaxy}},
        {3, 6, {waterfall, elfLand, galaxy, snow, snow}},
        {5, 5, {waterfall, elfLand, galaxy, snow, snow, portal}},
        {5, 6, {waterfall, elfLand, galaxy, snow, snow, portal, galaxy}},
        {6, 1, {waterfall, elfLand, galaxy, snow, snow, portal, galaxy, smoke}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.chapter << "-" << c.stage);
        MainMenuScene* menu = openMenu(c.chapter, c.stage);
        std::vector<std::string> files;
        for (const engine::ParticleSystem* effect : effectsOn(menu->m_ptrPanZoomLayerPanel)) {
            files.push_back(effect->getFile());
            EXPECT_EQ(effect->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
        }
        EXPECT_EQ(files, c.files);
        menu->removeFromParent();
    }
    // Where, how large and how turned: the waterfall by 1-8 and the second snow by 4-1.
    MainMenuScene* menu = openMenu(6, 1);
    const std::vector<engine::ParticleSystem*> effects = effectsOn(menu->m_ptrPanZoomLayerPanel);
    ASSERT_EQ(effects.size(), 8u);
    EXPECT_EQ(effects[0]->getPosition(),
              mapWidget(menu, "Button_1_8")->getPosition() + engine::Vec2(-125, 123));
    EXPECT_FLOAT_EQ(effects[0]->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(effects[0]->getRotation(), -8.f);
    EXPECT_EQ(effects[4]->getPosition(),
              mapWidget(menu, "Button_4_1")->getPosition() + engine::Vec2(150, -70));
    EXPECT_FLOAT_EQ(effects[4]->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(effects[4]->getRotation(), -220.f);
}

// One marker, on the reached stage's button: at (44, 40), at its row's place on a boss stage, on stage
// 10 of its chapter past it (read as 10, not saved); an endless effect at scale 0.27.
TEST_F(MainMenuDecorationTest, TheMarkerStandsOnTheReachedStage) {
    struct Case {
        int32_t chapter, stage;
        const char* button;
        engine::Vec2 position;
    };
    const Case cases[] = {
        {1, 1, "Button_1_1", {44, 40}},   {2, 4, "Button_2_4", {68, 40}},   {5, 9, "Button_5_9", {60, 40}},
        {6, 10, "Button_6_10", {58, 40}}, {3, 11, "Button_3_10", {64, 40}}, {8, 2, "Button_6_2", {44, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int saved = saves;
        MainMenuScene* menu = openMenu(c.chapter, c.stage);
        const std::vector<engine::ParticleSystem*> markers = markersUnder(menu);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(markers[0]->getParent(), mapWidget(menu, c.button));
        EXPECT_EQ(markers[0]->getPosition(), c.position);
        EXPECT_FLOAT_EQ(markers[0]->getScale(), 0.27f);
        EXPECT_EQ(markers[0]->getDuration(), engine::ParticleSystem::DURATION_INFINITY);
        EXPECT_EQ(player()->m_nStage, std::min(c.stage, 10));
        EXPECT_EQ(saves, saved);
        menu->removeFromParent();
    }
}

// The flights on arriving: 5-1 after 4-10 (flag set) flies to (-650, -60), the boat comes in with
// movement 0 and, when it completes, the map moves on to (-150, -60) in 0.2 s and the boat sails
// (movement 1); 6-1 with its flag pans on to (-710, -670) in 0.6 s; each flag is consumed. Without the
// flag the boat sails at once; before chapter 5 there is no boat and no boat file.
TEST_F(MainMenuDecorationTest, ArrivingInChaptersFiveAndSixMovesTheMapAndTheBoat) {
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    const auto expectAt = [](const PanZoomLayer* map, float x, float y) {
        EXPECT_NEAR(map->getPositionX(), x, 0.01f);
        EXPECT_NEAR(map->getPositionY(), y, 0.01f);
    };
    {
        SCOPED_TRACE("5-1 after 4-10");
        player()->m_bChapter5Opened = true;
        MainMenuScene* menu = openMenu(5, 1);
        EXPECT_TRUE(armatures->isFileLoaded(MainMenuScene::BOAT_ARMATURE_FILE));
        PanZoomLayer* map = menu->m_ptrPanZoomLayer.get();
        runPastMenuEntry();
        expectAt(map, -650, -60);
        engine::Armature* boat = menu->m_ptrBoatAnimation.get();
        ASSERT_NE(boat, nullptr);
        EXPECT_EQ(boat->getParent(), menu->m_ptrPanZoomLayerPanel);
        EXPECT_EQ(boat->getPosition(),
                  mapWidget(menu, "Button_4_10")->getPosition() + engine::Vec2(-80, -237));
        EXPECT_EQ(boat->getAnimation()->getCurrentMovementID(), "arrive");
        EXPECT_FALSE(player()->m_bChapter5Opened);
        runFrames(92); // the 1.5-s movement 0 ends
        EXPECT_EQ(boat->getAnimation()->getCurrentMovementID(), "sail");
        EXPECT_GT(map->getPositionX(), -650.f);
        EXPECT_LT(map->getPositionX(), -150.f) << "0.2 s from the end of the movement";
        runFrames(14);
        expectAt(map, -150, -60);
        menu->removeFromParent();
    }
    {
        SCOPED_TRACE("6-1 with its flag");
        player()->m_bChapter6Opened = true;
        MainMenuScene* menu = openMenu(6, 1);
        PanZoomLayer* map = menu->m_ptrPanZoomLayer.get();
        runPastMenuEntry();
        EXPECT_FALSE(player()->m_bChapter6Opened);
        ASSERT_NE(menu->m_ptrBoatAnimation.get(), nullptr);
        EXPECT_EQ(menu->m_ptrBoatAnimation->getAnimation()->getCurrentMovementID(), "sail");
        runFrames(15);
        EXPECT_GT(map->getPositionX(), -710.f) << "0.6 s from (-290, -400)";
        EXPECT_LT(map->getPositionX(), -290.f);
        runFrames(22);
        expectAt(map, -710, -670);
        menu->removeFromParent();
    }
    {
        SCOPED_TRACE("5-1 again, the flag consumed");
        MainMenuScene* menu = openMenu(5, 1);
        runPastMenuEntry();
        ASSERT_NE(menu->m_ptrBoatAnimation.get(), nullptr);
        EXPECT_EQ(menu->m_ptrBoatAnimation->getAnimation()->getCurrentMovementID(), "sail");
        runFrames(130);
        expectAt(menu->m_ptrPanZoomLayer.get(), -650, -60);
        menu->removeFromParent();
        EXPECT_FALSE(armatures->isFileLoaded(MainMenuScene::BOAT_ARMATURE_FILE)) << "the exit removed it";
    }
    {
        SCOPED_TRACE("chapter 4");
        MainMenuScene* menu = openMenu(4, 10);
        runPastMenuEntry();
        EXPECT_EQ(menu->m_ptrBoatAnimation.get(), nullptr);
        EXPECT_FALSE(armatures->isFileLoaded(MainMenuScene::BOAT_ARMATURE_FILE));
    }
}

// Twelve boss pictures, one on each boss stage's button at z 2: the first frame of the table's prefix,
// anchored at its feet, scaled and offset from the button's centre by the table, running its frames.
TEST_F(MainMenuDecorationTest, EachBossStageButtonCarriesItsAnimatedBoss) {
    MainMenuScene* menu = openMenu(1, 1);
    for (int32_t i = 0; i < MainMenuScene::BOSS_STAGE_COUNT; ++i) {
        const int32_t code = MainMenuScene::BOSS_STAGE_CODES[i];
        const engine::ui::Button* button = menu->m_vStageButtons[code / 100 - 1][code % 100 - 1];
        SCOPED_TRACE(button->getName());
        std::vector<engine::Sprite*> bosses;
        for (engine::Node* child : button->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                bosses.push_back(sprite);
            }
        }
        ASSERT_EQ(bosses.size(), 1u);
        const std::string prefix = MainMenuScene::BOSS_ICON_PIC_NAMES[i];
        EXPECT_EQ(bosses[0]->getSpriteFrameName(), prefix + "1.png");
        EXPECT_EQ(bosses[0]->getLocalZOrder(), 2);
        EXPECT_EQ(bosses[0]->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        EXPECT_FLOAT_EQ(bosses[0]->getScale(), MainMenuScene::BOSS_PIC_SCALE[i]);
        const engine::Size size = button->getContentSize();
        EXPECT_EQ(bosses[0]->getPosition(),
                  engine::Vec2(size.width / 2, size.height / 2) + MainMenuScene::BOSS_PIC_POSITION_OFFSET[i]);
    }
    EXPECT_EQ(MainMenuScene::BOSS_PIC_NUMS[0], 33);
    const engine::Sprite* chieftain = nullptr;
    for (engine::Node* child : menu->m_vStageButtons[0][1]->getChildren()) {
        chieftain = chieftain ? chieftain : dynamic_cast<engine::Sprite*>(child);
    }
    runFrames(3); // 0.033 s a frame
    EXPECT_EQ(chieftain->getSpriteFrameName(), "bovrakin_idle2.png");
}

// A box's tip shows while the finger rests on it (its three pictures from the box's row) and goes when
// the finger moves, lifts, or the touch is cancelled; the next touch shows one tip again.
TEST_F(MainMenuDecorationTest, ATouchedBoxShowsItsTipUntilTheTouchEnds) {
    MainMenuScene* menu = openMenu(1, 1);
    engine::ui::ImageView* box = menu->m_vBoxImages[1];
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_EQ(box->getLocalZOrder(), 5);
    using Type = engine::ui::Widget::TouchEventType;
    for (Type ending : {Type::MOVED, Type::ENDED, Type::CANCELED}) {
        SCOPED_TRACE(static_cast<int>(ending));
        menu->boxCallback(box, Type::BEGAN);
        ASSERT_EQ(box->getChildrenCount(), 1u);
        auto* tip = dynamic_cast<MainMenuBoxTip*>(box->getChildren().front());
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getPosition(), engine::Vec2(-80, 75));
        EXPECT_EQ(tip->m_ptrMainMenuBox_Stage->getTextureFile(), "MainMenuBox_Stage2_10.png");
        EXPECT_EQ(tip->m_ptrMainMenuBox_Tip->getTextureFile(), "MainMenuBox_SuitTip.png");
        EXPECT_EQ(tip->m_ptrMainMenuBox_Character->getTextureFile(), "MainMenuBox_VORNASKE.png");
        menu->boxCallback(box, ending);
        EXPECT_EQ(box->getChildrenCount(), 0u);
    }
    // Each box has its sparkle beside it on the map panel, running the box effect's frames.
    size_t sparkles = 0;
    for (engine::Node* child : menu->m_ptrPanZoomLayerPanel->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getLocalZOrder() == 4 &&
            sprite->getPosition() == box->getPosition() + engine::Vec2(-7, -18)) {
            ++sparkles;
            runFrames(3);
            EXPECT_EQ(sprite->getSpriteFrameName().rfind("mainmenu_box_effect", 0), 0u)
                << sprite->getSpriteFrameName();
        }
    }
    EXPECT_EQ(sparkles, 1u);
}

} // namespace
