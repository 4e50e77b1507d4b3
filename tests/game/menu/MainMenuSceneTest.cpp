// The main menu over the world map: its stage states, the stage and menu buttons, the wide-screen
// placement, the red spots, the entry with its blocker and the camera's flight, the double tap, the
// back key and the exit.
#include "game/menu/MainMenuScene.h"

#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/menu/PanZoomLayer.h"
#include "game/shop/BagLayer.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/SettingLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two paths tell the two kinds of tap apart: a tap on one of the menu's screen buttons plays
// the click, while choosing a stage plays the dialog sound. The tests count plays of one or the
// other to prove which handler ran.
constexpr const char* kClickSound = "Audio/MainMenu/main_button_click.ogg";
constexpr const char* kDialogSound = "Audio/MainMenu/dialog_button.ogg";

// Shared helpers for tests that build a menu from the fixture's profile, drive it with taps and
// frames, and then look at its child nodes. A typical test fills the profile first, opens the
// menu, waits out the entry if it needs the map to take taps, and removes the menu before opening
// the next. The screens are found by their type among the menu's direct children, so no test needs
// a pointer handed back by the menu.
class MainMenuSceneTest : public testsupport::MenuFixture {
protected:
    // A new menu in the running scene for a profile that has reached that stage.
    MainMenuScene* openMenu(int32_t chapter = 1, int32_t stage = 1) {
        // The reached stage goes into the profile before the menu is created, because the stage
        // buttons and the camera's target follow from it. The defaults are written too, so a test
        // that sets m_nChapter or m_nStage itself has them replaced by 1-1 unless it passes them
        // here. Other profile fields are left as the test set them.
        player()->m_nChapter = chapter;
        player()->m_nStage = stage;
        MainMenuScene* menu = MainMenuScene::create();
        // Several tests check buttons, markers and opened screens straight after openMenu with no
        // frame run, so that part of the entry has to be finished when this call returns. The
        // camera's flight is different: it needs frames.
        scene->addChild(menu);
        return menu;
    }

    // Searches below the map panel, not the whole menu, so it finds stage buttons and boss icons
    // but none of the menu buttons. A widget of that name which is not a Button gives null. The
    // names follow Button_chapter_stage, with a further _1 for the boss icon: Button_3_10_1 is the
    // icon of stage 3-10.
    static engine::ui::Button* mapButton(MainMenuScene* menu, const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(
            engine::ui::Widget::seekWidgetByName(menu->m_ptrPanZoomLayerPanel, name));
    }

    // Counts the markers instead of asking whether one exists, so that a second marker stacked on
    // the first shows up as 2. Markers are recognised by name among the button's direct children.
    static size_t redSpots(const engine::Node* button) {
        size_t spots = 0;
        for (const engine::Node* child : button->getChildren()) {
            // The comparison adds 1 for a match and 0 otherwise.
            spots += child->getName() == MainMenuScene::RED_SPOT_NAME;
        }
        return spots;
    }

    // The menu's children of that screen kind.
    template <typename Screen> static std::vector<Screen*> screensOn(MainMenuScene* menu) {
        // The cast also accepts classes derived from Screen. Screens nested deeper than the menu's
        // own children are not found, and the result is empty when none is open.
        std::vector<Screen*> screens;
        for (engine::Node* child : menu->getChildren()) {
            if (auto* screen = dynamic_cast<Screen*>(child)) {
                screens.push_back(screen);
            }
        }
        return screens;
    }
};

// The stage states over profiles: open stages show "MainMenuScene_Button.png", take touches and show
// their number; locked ones show "MainMenuScene_Button2.png" and neither; the twelve boss stages always
// show the boss picture, and they and their icons take touches exactly while open.
TEST_F(MainMenuSceneTest, StageButtonsAndBossIconsFollowTheReachedStage) {
    // One reached stage with the totals expected over the whole map, plus named buttons on both
    // sides of the border between open and locked. The totals catch a wrong count, the names a
    // right count on the wrong stages.
    struct Case {
        int32_t chapter, stage;
        size_t open;      // stage buttons that take touches, and numbers shown
        size_t openPlain; // of them, not boss stages ("MainMenuScene_Button.png")
        size_t openIcons; // boss icons that take touches
        std::vector<const char*> touchable, untouchable;
    };
    // With ten stages to a chapter, reaching 2-3 opens 10 + 3 = 13 stages. Two of them, 1-2 and
    // 1-9, are boss stages, which leaves 11 plain pictures and 2 touchable icons. The icon of 2-4
    // stays closed because that stage is the next one. At 6-10 all 60 are open: 48 plain and 12
    // boss.
    const Case cases[] = {
        {1, 1, 1, 1, 0, {"Button_1_1"}, {"Button_1_2", "Button_1_2_1", "Button_2_1"}},
        {1, 2, 2, 1, 1, {"Button_1_2", "Button_1_2_1"}, {"Button_1_3", "Button_1_9_1"}},
        {2,
         3,
         13,
         11,
         2,
         {"Button_1_10", "Button_1_9_1", "Button_2_3"},
         {"Button_2_4", "Button_2_4_1", "Button_3_1"}},
        {6, 10, 60, 48, 12, {"Button_6_10", "Button_6_10_1", "Button_3_10_1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.chapter << "-" << c.stage);
        MainMenuScene* menu = openMenu(c.chapter, c.stage);
        size_t open = 0, plain = 0, locked = 0, boss = 0, numbers = 0, icons = 0;
        for (size_t k = 0; k < menu->m_vAllStageButtons.size(); ++k) {
            const engine::ui::Button* button = menu->m_vAllStageButtons[k];
            ASSERT_NE(button, nullptr);
            // Each tally adds a bool as 0 or 1. The open tally includes boss stages, whereas the
            // plain tally goes by picture and so leaves them out.
            open += button->isTouchEnabled();
            numbers += menu->m_vStageNumLabels[k]->isVisible();
            const std::string& picture = button->getNormalFile();
            plain += picture == "MainMenuScene_Button.png";
            locked += picture == "MainMenuScene_Button2.png";
            boss += picture == "MainMenuScene_BossButton.png";
            // Checked per button, since equal totals could still hide a number shown on one stage
            // and touch enabled on another.
            EXPECT_EQ(button->isTouchEnabled(), menu->m_vStageNumLabels[k]->isVisible()) << button->getName();
            // This is an implication: a button with the open picture must take touches. The
            // reverse is not demanded, because an open boss stage takes touches with the boss
            // picture.
            EXPECT_TRUE(picture != "MainMenuScene_Button.png" || button->isTouchEnabled())
                << button->getName();
        }
        for (const engine::ui::Button* icon : menu->m_vBossIconButtons) {
            icons += icon->isTouchEnabled();
        }
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(numbers, c.open);
        EXPECT_EQ(plain, c.openPlain);
        EXPECT_EQ(boss, 12u);
        // Of the 60 stages 48 are not boss stages, and those not open must show the locked
        // picture: reaching 2-3 leaves 48 - 11 = 37. Together with the 12 boss pictures this also
        // fixes the number of buttons at 60.
        EXPECT_EQ(locked, 48u - c.openPlain);
        EXPECT_EQ(icons, c.openIcons);
        for (const char* name : c.touchable) {
            EXPECT_TRUE(mapButton(menu, name)->isTouchEnabled()) << name;
        }
        for (const char* name : c.untouchable) {
            EXPECT_FALSE(mapButton(menu, name)->isTouchEnabled()) << name;
        }
        menu->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, ABossIconChoosesItsStageAsTheStageButtonDoes) {
    player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
    MainMenuScene* menu = openMenu(6, 10);
    // The entry blocker takes the taps until the camera has flown, so the map is tapped only after
    // this.
    runPastMenuEntry();
    for (const char* name : {"Button_3_10_1", "Button_3_10"}) {
        SCOPED_TRACE(name);
        // Put back to 1-1 in each round; otherwise the second round would find 3-10 left over from
        // the first and pass without its button choosing anything.
        player()->m_nCurChapter = 1;
        player()->m_nCurStage = 1;
        // Plays add up over the whole test, so the count before the tap is the base for the one
        // expected play.
        const size_t sounds = audio()->countEffectPlays(kDialogSound);
        tapWidget(mapButton(menu, name));
        EXPECT_EQ(player()->m_nCurChapter, 3);
        EXPECT_EQ(player()->m_nCurStage, 10);
        EXPECT_EQ(audio()->countEffectPlays(kDialogSound), sounds + 1);
        const std::vector<BattlePrepare*> prepares = screensOn<BattlePrepare>(menu);
        ASSERT_EQ(prepares.size(), 1u);
        EXPECT_EQ(prepares.front()->getLocalZOrder(), 0);
        // Removed so that the next round again finds exactly one such screen and its tap is not
        // met by this one.
        prepares.front()->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, ALockedStageTakesNoTapAndAStrangerSenderChoosesNothing) {
    player()->m_nCurStage = 1;
    MainMenuScene* menu = openMenu(1, 1);
    runPastMenuEntry();
    tapWidget(mapButton(menu, "Button_1_2"));
    tapWidget(mapButton(menu, "Button_1_2_1"));
    // The callback is called directly here, bypassing touch dispatch, to test its own checks:
    // first a sender that is not a stage button, then a real stage button with an event type other
    // than ENDED. Neither may choose a stage.
    menu->stageButtonCallback(menu->m_ptrMainMenu_ShopButton, engine::ui::Widget::TouchEventType::ENDED);
    menu->stageButtonCallback(menu->m_vStageButtons[0][0], engine::ui::Widget::TouchEventType::BEGAN);
    // A choice has three effects in the boss icon test: a prepare screen, the dialog sound and the
    // chosen stage in the profile. None of them may appear here.
    EXPECT_TRUE(screensOn<BattlePrepare>(menu).empty());
    EXPECT_EQ(audio()->countEffectPlays(kDialogSound), 0u);
    EXPECT_EQ(player()->m_nCurStage, 1);
}

TEST_F(MainMenuSceneTest, EachMenuButtonAddsItsScreenOverTheMapAfterTheClick) {
    // A row pairs a button, given as a pointer to member so the table can exist before any menu
    // does, with a function that counts the screens of the type it should open. The function hides
    // the type, letting one loop serve five different screens.
    struct Case {
        const char* label;
        engine::ui::Button* MainMenuScene::*button;
        std::function<size_t(MainMenuScene*)> screens;
    };
    const Case cases[] = {
        {"character", &MainMenuScene::m_ptrMainMenu_CharacterButton,
         [](MainMenuScene* m) { return screensOn<NewCharacterLayer>(m).size(); }},
        {"bag", &MainMenuScene::m_ptrMainMenu_BagButton,
         [](MainMenuScene* m) { return screensOn<BagLayer>(m).size(); }},
        {"equipment", &MainMenuScene::m_ptrMainMenu_EquipmentButton,
         [](MainMenuScene* m) { return screensOn<EquipmentLayer>(m).size(); }},
        {"shop", &MainMenuScene::m_ptrMainMenu_ShopButton,
         [](MainMenuScene* m) { return screensOn<ShopLayer>(m).size(); }},
        {"settings", &MainMenuScene::m_ptrMainMenu_SettingButton,
         [](MainMenuScene* m) { return screensOn<SettingLayer>(m).size(); }},
    };
    player()->m_nGuideStep2 |= 1u; // past the first tutorial step: the menu carries no overlay
    MainMenuScene* menu = openMenu();
    runPastMenuEntry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both counts are taken afresh for each button, before its tap, since sounds accumulate
        // and the children must grow by one from this point.
        const size_t clicks = audio()->countEffectPlays(kClickSound);
        const size_t children = menu->getChildrenCount();
        tapWidget(menu->*c.button);
        EXPECT_EQ(audio()->countEffectPlays(kClickSound), clicks + 1);
        EXPECT_EQ(c.screens(menu), 1u);
        // One screen of the expected type and one extra child together mean that the tap added
        // this screen and nothing else. It also makes the last child the new screen, which the
        // next lines rely on.
        ASSERT_EQ(menu->getChildrenCount(), children + 1);
        engine::Node* screen = menu->getChildren().back();
        EXPECT_EQ(screen->getLocalZOrder(), 0);
        // Taken away so that the next button is tapped with no screen lying over it.
        screen->removeFromParent();
    }
    // the hidden free-diamond button has no screen: only the click
    const size_t children = menu->getChildrenCount();
    // Called directly because a hidden button gets no touches. The unchanged child count shows
    // that no screen was added.
    menu->buttonCallback(menu->m_ptrMainMenu_FreeDiamondButton, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(menu->getChildrenCount(), children);
}

// On a view wider than the 960-wide layout the settings button moves toward the left edge and the nine
// others toward the right, by half the extra width; the award button takes the hidden free-diamond
// button's place.
TEST_F(MainMenuSceneTest, WideScreensMoveTheMenuButtonsTowardTheirEdges) {
    // A second, separate copy of the layout serves as the reference: its widgets keep the
    // positions from the file, while the menu moves its own. It has no parent, so the RefPtr keeps
    // it alive for the whole test.
    engine::RefPtr<engine::ui::Widget> layout(
        engine::ui::LayoutReader::widgetFromJsonFile(MainMenuScene::LAYOUT_FILE));
    ASSERT_TRUE(layout);
    // Finds the button's counterpart by name and gives its x in the untouched copy. Both positions
    // are relative to the parent, so the panel's own offset does not enter the comparison.
    const auto laidOut = [&layout](const engine::Node* button) {
        return engine::ui::Widget::seekWidgetByName(layout.get(), button->getName())->getPositionX();
    };
    for (const float width : {1136.f, 960.f}) {
        SCOPED_TRACE(width);
        // The size is set before the menu opens because the menu places its buttons by the view's
        // width while opening.
        director->getOpenGLView()->setFrameSize(width, 640);
        MainMenuScene* menu = openMenu();
        // At 1136 the shift is (1136 - 960) / 2 = 88. The settings button's -88 cancels the
        // panel's +88, so it stays as far from the left edge as in the layout; the others gain 88
        // + 88 = 176, the full extra width, and keep their distance from the right edge. At 960
        // the shift is 0 and nothing moves.
        const float shift = (width - 960.f) / 2.f;
        EXPECT_EQ(menu->m_ptrPanel_MainMenu->getPositionX(), shift) << "the panel is centred";
        for (const engine::ui::Button* button : menu->menuButtons()) {
            // Its place comes from the free-diamond button and not from its own layout position,
            // so it is compared separately below.
            if (button == menu->m_ptrMainMenu_AwardButton) {
                continue;
            }
            const float toward = button == menu->m_ptrMainMenu_SettingButton ? -shift : shift;
            EXPECT_EQ(button->getPositionX(), laidOut(button) + toward) << button->getName();
        }
        EXPECT_FALSE(menu->m_ptrMainMenu_FreeDiamondButton->isVisible());
        EXPECT_EQ(menu->m_ptrMainMenu_AwardButton->getPosition(),
                  menu->m_ptrMainMenu_FreeDiamondButton->getPosition());
        menu->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, TheHeaderShowsOnlyTheMoneyAtTheTopOfTheMap) {
    MainMenuScene* menu = openMenu();
    TitleLayer* title = menu->getTitleLayer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParent(), menu->m_ptrPanel_MainMenu);
    // A high order inside the panel keeps the header in front of the panel's other children.
    EXPECT_EQ(title->getLocalZOrder(), 9999);
    // The header's y is its lower edge, so subtracting its height from the view's 640 puts its
    // upper edge at the top of the view.
    EXPECT_EQ(title->getPositionY(), 640.f - title->getContentSize().height);
    EXPECT_FALSE(title->m_ptrReturnButton->isVisible());
    EXPECT_FALSE(title->m_ptrTitleName->isVisible());
    EXPECT_TRUE(title->m_ptrCoinLabel->isVisible());
}

TEST_F(MainMenuSceneTest, TheLuckyWheelButtonShowsExactlyWhileTheFirstRemoteSwitchIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Set before opening, as the button's visibility is decided while the menu opens; hence a
        // new menu for each value.
        player()->m_bGdtAd = on;
        MainMenuScene* menu = openMenu();
        EXPECT_EQ(menu->m_ptrMainMenu_LuckyDiskButton->isVisible(), on);
        menu->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, ALowMemoryDeviceLoadsTheMiniLayout) {
    // a search path ahead of the assets holding a Mini layout of the panel and one button
    const std::string folder = testsupport::dataDir() + "/mini";
    testsupport::writeFile(folder, MainMenuScene::LOW_MEMORY_LAYOUT_FILE,
                           R"({"root": {"type": "Layout", "name": "Panel_MainMenu", "size": [960, 640],
                               "children": [{"type": "Button", "name": "MainMenu_BookButton"}]}})");
    // The true puts the folder in front of the existing search paths, so this small file is found
    // before any asset of the same name.
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    player()->m_bLowDeviceMemory = true;
    MainMenuScene* menu = openMenu();
    // The button that is in the small file proves it was read; the two null pointers below prove
    // that the full one was not. The menu must therefore open with most of its widgets absent, the
    // map panel included.
    EXPECT_NE(menu->m_ptrMainMenu_BookButton, nullptr);
    EXPECT_EQ(menu->m_ptrMainMenu_ShopButton, nullptr) << "the full layout was not read";
    EXPECT_EQ(menu->m_ptrPanZoomLayerPanel, nullptr);
}

// Two taps within 0.25 s on the map, while no finger rests on it, zoom in toward the tapped place from
// below scale 0.6, or back out from above; slower taps, or a finger resting, do nothing.
TEST_F(MainMenuSceneTest, ADoubleTapZoomsTheMapInOrOut) {
    player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
    // The scale decides the direction of the zoom and the frames between the taps decide whether
    // they count as a pair. A row whose expected scale equals its start scale means that nothing
    // may happen, and its position stays unused.
    struct Case {
        const char* label;
        float startScale;
        int framesBetween;
        bool fingerResting;
        float scale;
        engine::Vec2 position; // where the map ends; unchecked when it does not move
    };
    const engine::Vec2 tapped(600, 500);
    // At 60 frames a second 12 frames are 0.2 s and 18 are 0.3 s, either side of the 0.25 s limit.
    // Zooming in on (600, 500) ends at -(600, 600) * 1.5 = (-900, -900), so it depends on the
    // tapped place; zooming out ends at a fixed position.
    const Case cases[] = {
        {"0.2 s apart, zoomed out", 0.28f, 12, false, 0.8f, -(tapped + engine::Vec2(0, 100)) * 1.5f},
        {"0.2 s apart, zoomed in", 0.8f, 12, false, 0.3f, {100, -50}},
        {"0.3 s apart", 0.28f, 18, false, 0.28f, {}},
        {"a finger resting on the map", 0.28f, 12, true, 0.28f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MainMenuScene* menu = openMenu();
        runPastMenuEntry();
        PanZoomLayer* map = menu->m_ptrPanZoomLayer.get();
        ASSERT_NE(map, nullptr);
        // Set after the entry has run, because the camera's flight changes the scale itself and
        // would overwrite this value.
        map->setScale(c.startScale);
        const engine::Vec2 start = map->getPosition();
        if (c.fingerResting) {
            // Touch id 7 marks this as another finger than the one that taps, and it stays down
            // through both taps.
            touchDown(200, 300, 7);
        }
        tap(tapped.x, tapped.y);
        runFrames(c.framesBetween);
        tap(tapped.x, tapped.y);
        // 45 frames, or 0.75 s, leave time for the zoom to finish before its end values are read.
        runFrames(45);
        EXPECT_FLOAT_EQ(map->getScale(), c.scale);
        if (c.scale != c.startScale) {
            EXPECT_FLOAT_EQ(map->getPositionX(), c.position.x);
            EXPECT_FLOAT_EQ(map->getPositionY(), c.position.y);
        } else {
            EXPECT_EQ(map->getPosition(), start);
        }
        EXPECT_TRUE(screensOn<BattlePrepare>(menu).empty()) << "the taps met no stage button";
        if (c.fingerResting) {
            // The resting finger is lifted while the menu still exists, so that its touch does not
            // outlive the map it began on.
            touchUp(200, 300, 7);
        }
        menu->removeFromParent();
        runFrames(1);
    }
}

// A reward waits when an achievement or a daily mission stands exactly at its target: one marker on
// the mission button however many wait.
TEST_F(MainMenuSceneTest, TheMissionButtonCarriesOneMarkerWhileARewardWaits) {
    struct Case {
        const char* label;
        int32_t achievementOffset; // from the first achievement's target; absent when null
        int32_t missionOffset;
        // These flags decide which counts are written. With a flag false the matching offset has
        // no effect, so its 0 in the first two rows does not mean that a reward waits.
        bool achievement, mission;
        size_t markers;
    };
    // The rows on both sides of the target show that the test is for equality: one short is not
    // finished, and one past no longer counts as waiting.
    const Case cases[] = {
        {"an achievement", 0, 0, true, false, 1},
        {"a mission", 0, 0, false, true, 1},
        {"both", 0, 0, true, true, 1},
        {"one short of the targets", -1, -1, true, true, 0},
        {"one past the targets", 1, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each row from a fresh profile, so that a count written by an earlier row cannot
        // keep a marker alive.
        player()->initPlayerFirstTime();
        if (c.achievement) {
            player()->m_vAchievements[3].m_nCount = Achievement::targetOf(3) + c.achievementOffset;
        }
        if (c.mission) {
            player()->m_vMissions[2].m_nCount = Mission::targetOf(2) + c.missionOffset;
        }
        MainMenuScene* menu = openMenu();
        EXPECT_EQ(redSpots(menu->m_ptrMainMenu_MissionButton), c.markers);
        // Opening the menu has already made this check once. Running it again with the same
        // profile must find the existing marker and not add another.
        menu->isMissionAchievementComplete();
        EXPECT_EQ(redSpots(menu->m_ptrMainMenu_MissionButton), c.markers) << "checked again, never doubled";
        if (c.markers) {
            EXPECT_EQ(menu->m_ptrMainMenu_MissionButton->getChildByName(MainMenuScene::RED_SPOT_NAME)
                          ->getPosition(),
                      engine::Vec2(75, 80));
        }
        menu->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, TheHandbookMarkerShowsWhileAnyNewEntryMarkIsSet) {
    // One mark among four is enough. The third is used so that looking at the first mark alone
    // would fail.
    player()->BookNewMarks = {false, false, true, false};
    MainMenuScene* menu = openMenu();
    engine::Node* marker = menu->m_ptrBookRedSpot.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), menu->m_ptrMainMenu_BookButton);
    EXPECT_EQ(marker->getPosition(), engine::Vec2(70, 80));
    EXPECT_TRUE(marker->isVisible());
    player()->BookNewMarks = {};
    // The same node is hidden, not removed, which is why the pointer taken above can still be
    // asked for its visibility.
    menu->refreshBookRedSpot();
    EXPECT_FALSE(marker->isVisible());
}

// Entry: a touch-enabled blocker the size of the view at z 1000 takes every tap until the camera's
// 1-s flight to the reached region has ended.
TEST_F(MainMenuSceneTest, TheEntryBlockerTakesEveryTapUntilTheCameraHasFlown) {
    MainMenuScene* menu = openMenu();
    engine::ui::Widget* blocker = menu->m_ptrEntryBlocker.get();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getParent(), menu);
    EXPECT_EQ(blocker->getLocalZOrder(), 1000);
    EXPECT_EQ(blocker->getContentSize(), engine::Size(1136, 640));
    EXPECT_TRUE(blocker->isTouchEnabled());
    // 54 frames are 0.9 s, just short of the 1-s flight; the 7 further frames below make 61, just
    // past its end. Frames added to either wait can move a tap to the other side of that moment.
    runFrames(54);
    tapWidget(menu->m_vStageButtons[0][0]);
    EXPECT_TRUE(screensOn<BattlePrepare>(menu).empty()) << "0.9 s in, the map takes no tap";
    runFrames(7);
    EXPECT_EQ(menu->m_ptrEntryBlocker.get(), nullptr);
    // The same button as before, open at the default 1-1, so the blocker's going is what makes the
    // difference.
    tapWidget(menu->m_vStageButtons[0][0]);
    EXPECT_EQ(screensOn<BattlePrepare>(menu).size(), 1u);
}

TEST_F(MainMenuSceneTest, TheCameraFliesToTheReachedRegion) {
    struct Case {
        int32_t chapter, stage;
        engine::Vec2 target;
    };
    // Chapters 1 to 4 are sampled with one target each, while chapters 5 and 6 change target
    // between their first and second stage. The rows on either side of those changes catch a
    // region border that is off by one; 6-2 and 6-10 share the last target.
    const Case cases[] = {
        {1, 1, {150, -660}},   {1, 7, {150, -660}},   {2, 3, {-450, -1150}}, {3, 10, {-1200, -980}},
        {4, 1, {-1250, -330}}, {5, 1, {-650, -60}},   {5, 2, {-295, -100}},  {6, 1, {-290, -400}},
        {6, 2, {-710, -670}},  {6, 10, {-710, -670}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.chapter << "-" << c.stage);
        MainMenuScene* menu = openMenu(c.chapter, c.stage);
        PanZoomLayer* map = menu->m_ptrPanZoomLayer.get();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getParent(), menu);
        // A negative order places the map behind the menu panel and the screens, which are added
        // at 0 or above.
        EXPECT_EQ(map->getLocalZOrder(), -1);
        EXPECT_EQ(menu->m_ptrPanZoomLayerPanel->getParent(), map);
        EXPECT_FLOAT_EQ(map->getScale(), 0.28f) << "before the flight";
        runPastMenuEntry();
        EXPECT_FLOAT_EQ(map->getScale(), 0.8f);
        EXPECT_FLOAT_EQ(map->getPositionX(), c.target.x);
        EXPECT_FLOAT_EQ(map->getPositionY(), c.target.y);
        // the map holds the target when panned from it: it lies inside the bounds at that scale
        map->setPosition(map->getPosition());
        // Unchanged values here mean that the map's limits did not pull the target back. A target
        // outside them would jump as soon as the player touched the map.
        EXPECT_FLOAT_EQ(map->getPositionX(), c.target.x);
        EXPECT_FLOAT_EQ(map->getPositionY(), c.target.y);
        menu->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, OnANewDayTheCameraWaitsAndTheBlockerStays) {
    player()->m_bNewDay = true;
    MainMenuScene* menu = openMenu();
    // The same wait that completes the flight on an ordinary day. The start scale and the
    // remaining blocker show that no flight began.
    runPastMenuEntry();
    EXPECT_FLOAT_EQ(menu->m_ptrPanZoomLayer->getScale(), 0.28f);
    EXPECT_NE(menu->m_ptrEntryBlocker.get(), nullptr);
    // This call starts the delayed flight, and the second wait then ends as a normal entry does:
    // zoomed in and without the blocker.
    menu->moveCloud2RightPos(); // what the daily sign-in does when it closes
    runPastMenuEntry();
    EXPECT_FLOAT_EQ(menu->m_ptrPanZoomLayer->getScale(), 0.8f);
    EXPECT_EQ(menu->m_ptrEntryBlocker.get(), nullptr);
}

TEST_F(MainMenuSceneTest, TheEquipmentButtonIsMarkedWhenABagItemCanGainAStar) {
    struct Case {
        int32_t star;
        int fragments;
        size_t markers;
    };
    // A star 1 item needs 10 fragments and a star 2 item 20, each tried at the limit and one below
    // it. A star 3 item gets no marker even with 50, more than either limit.
    const Case cases[] = {{1, 10, 1}, {1, 9, 0}, {2, 19, 0}, {2, 20, 1}, {3, 50, 0}};
    using E = Equipment;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "star " << c.star << " with " << c.fragments);
        player()->m_vInventory = {{E(E::MossHermit, E::Weapon, false, 0, c.star, 0, 0)}};
        // The fragments carry the same first two values as the bag item, MossHermit and Weapon, so
        // that they count toward it; assign replaces those of the previous row.
        player()->m_vFragments.assign(c.fragments, E(E::MossHermit, E::Weapon, true, 0, 1, 0, 0));
        MainMenuScene* menu = openMenu();
        EXPECT_EQ(redSpots(menu->m_ptrMainMenu_EquipmentButton), c.markers);
        if (c.markers) {
            EXPECT_EQ(menu->m_ptrMainMenu_EquipmentButton->getChildByName(MainMenuScene::RED_SPOT_NAME)
                          ->getPosition(),
                      engine::Vec2(80, 80));
        }
        menu->removeFromParent();
    }
}

TEST_F(MainMenuSceneTest, TheResultScreensBeStrongerOpensTheEquipmentScreenOverTheMap) {
    player()->m_bBeStronger = true;
    MainMenuScene* menu = openMenu();
    const std::vector<EquipmentLayer*> screens = screensOn<EquipmentLayer>(menu);
    ASSERT_EQ(screens.size(), 1u);
    // One above the entry blocker's 1000, so the screen takes taps although the blocker is still
    // there. It is opened by the entry itself, without a tap or a frame.
    EXPECT_EQ(screens.front()->getLocalZOrder(), 1001);
}

TEST_F(MainMenuSceneTest, EveryKeyReleaseAsksTheActivityToExitAlsoUnderAnOpenScreen) {
    player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
    MainMenuScene* menu = openMenu();
    runPastMenuEntry();
    tapWidget(menu->m_ptrMainMenu_ShopButton);
    ASSERT_EQ(screensOn<ShopLayer>(menu).size(), 1u);
    // Discards the calls recorded while the menu and the shop opened, leaving the final comparison
    // with those of the two key releases alone.
    takeJavaCalls();
    director->getOpenGLView()->handleBackKey();
    director->getOpenGLView()->handleKeyReleased(engine::EventKeyboard::KeyCode::KEY_MENU);
    // One call for each release, from the back key and the menu key alike, with the shop still
    // open.
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"exitGame", "exitGame"}));
}

TEST_F(MainMenuSceneTest, LeavingClearsTheLiveMenuPointer) {
    MainMenuScene* menu = openMenu();
    EXPECT_EQ(MainMenuScene::s_ptrMainMenuScene.get(), menu);
    director->replaceScene(engine::Scene::create());
    // The director swaps scenes at the next frame, so the old menu leaves only after this. From
    // then on the menu pointer must not be used; the static one has to read null instead of
    // pointing at a menu that is gone.
    runFrames(1);
    EXPECT_EQ(MainMenuScene::s_ptrMainMenuScene.get(), nullptr);
}

} // namespace
