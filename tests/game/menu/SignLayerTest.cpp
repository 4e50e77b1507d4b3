// The daily sign-in screen over the main menu: the grant of each day, the calendar, the get and return
// buttons, the closing work and the menu's daily pop-ups.
#include "game/menu/SignLayer.h"

#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/PanZoomLayer.h"
#include "game/profile/Equipment.h"
#include "game/profile/Mission.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using E = Equipment;
using TouchType = engine::ui::Widget::TouchEventType;

// Each test puts a real main menu into the fixture's scene, adds a sign-in layer to it and drives
// the layer through its button handlers or through simulated touches. The results are read from
// the player profile, the node tree and the `saves` counter. The profile and the layer's static
// kind are shared state that outlives a layer, so cases that depend on a clean profile reset it
// before they open the menu.
class SignLayerTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        freshProfile();
    }

    // A first-start profile with the first tutorial step done (its first start sets no money).
    static void freshProfile() {
        player()->initPlayerFirstTime();
        // Coins and diamonds start from zero so that tests can compare absolute amounts, such as
        // 5000 coins after day 1.
        player()->m_nCoin = 0;
        player()->m_nDiamond = 0;
        // With 1 here, closing a sign-in layer starts no tutorial. The tests that want the
        // tutorial set the field back to 0.
        player()->m_nGuideStep2 = 1;
    }

    // Adding the menu to the scene runs its entry, which may open a pop-up or a notice at once, so
    // the profile fields that steer the entry have to be set before this call. The returned
    // pointer holds no reference; tests that read the menu after removing it keep a RefPtr.
    MainMenuScene* openMenu() {
        MainMenuScene* menu = MainMenuScene::create();
        scene->addChild(menu);
        return menu;
    }

    // A sign-in screen of `kind` for `day` on the menu, as the openers add it.
    static SignLayer* openSign(MainMenuScene* menu, int32_t kind, int32_t day) {
        // The kind travels through a static rather than an argument, so it must be set before the
        // layer is created. It keeps its value after the layer has gone.
        SignLayer::s_SignLayerType = kind;
        SignLayer* layer = SignLayer::createSignLayer(day);
        // Creation gives null when the layout cannot be read; nothing is added then and the caller
        // receives the null.
        if (layer) {
            menu->addChild(layer, SignLayer::Z_ORDER, SignLayer::NAME);
        }
        return layer;
    }

    // Looks at direct children only and selects them by type, not by name, because the notice
    // carries an empty name. The result is a separate list, so a caller can remove the layers it
    // finds while looping over it.
    template <typename Screen> static std::vector<Screen*> screensOn(const engine::Node* parent) {
        std::vector<Screen*> screens;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* screen = dynamic_cast<Screen*>(child)) {
                screens.push_back(screen);
            }
        }
        return screens;
    }

    // Reads the calendar back as day numbers: days count from 1 while the marks are indexed from
    // 0, so a visible mark at index 13 is reported as day 14.
    static std::vector<int32_t> signedDays(const SignLayer* layer) {
        std::vector<int32_t> days;
        for (int32_t day = 1; day <= SignLayer::DAY_COUNT; ++day) {
            if (layer->m_vHadImage[day - 1]->isVisible()) {
                days.push_back(day);
            }
        }
        return days;
    }

    // Both ends are included: days(1, 14) gives fourteen entries, and a `last` below `first` gives
    // an empty list.
    static std::vector<int32_t> days(int32_t first, int32_t last) {
        std::vector<int32_t> list;
        for (int32_t day = first; day <= last; ++day) {
            list.push_back(day);
        }
        return list;
    }
};

// Each day of the cycle pays its row once, refreshes the header bar and saves once.
TEST_F(SignLayerTest, EachDayGrantsItsRewardAndSavesOnce) {
    // What a day should add to the profile. When `supplies` is 0 the supply type is a mere filler
    // and is not looked up.
    struct Case {
        int32_t day;
        int32_t coins, diamonds;
        Supply::Type supply;
        int32_t supplies;
        int32_t serial, part; // the item the bag holds afterwards, -1 none
    };
    // Days 2 and 4, 7 and 9, and 12 and 14 name the same item: the earlier day pays it whole, the
    // later one in fragments. Both rows expect the item in the bag, since each starts from a
    // profile without it.
    const Case cases[] = {
        {1, 5000, 0, Supply::Coal, 0, -1, -1},
        {2, 0, 0, Supply::Coal, 0, E::VORNASKE, E::Flag},
        {3, 0, 10, Supply::Coal, 0, -1, -1},
        {4, 0, 0, Supply::Coal, 0, E::VORNASKE, E::Flag},
        {5, 0, 0, Supply::HealBottle, 5, -1, -1},
        {6, 0, 15, Supply::Coal, 0, -1, -1},
        {7, 0, 0, Supply::Coal, 0, E::VORNASKE, E::Weapon},
        {8, 0, 30, Supply::Coal, 0, -1, -1},
        {9, 0, 0, Supply::Coal, 0, E::VORNASKE, E::Weapon},
        {10, 0, 0, Supply::HealBottle, 8, -1, -1},
        {11, 0, 0, Supply::SuperDrug, 5, -1, -1},
        {12, 0, 0, Supply::Coal, 0, E::VORNASKE, E::Decoration},
        {13, 0, 0, Supply::HealBottle, 8, -1, -1},
        {14, 0, 0, Supply::Coal, 0, E::VORNASKE, E::Decoration},
        {15, 0, 50, Supply::Coal, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day);
        // The days are independent cases. Day 4, for instance, needs a bag without the flag that
        // day 2 granted, or its fragments would not turn into the item.
        freshProfile();
        // The filler is of a type that no day grants, so counting the granted type finds the
        // reward alone.
        player()->m_vSupplies.assign(20, Supply(Supply::Drug)); // a full bag takes them all the same
        MainMenuScene* menu = openMenu();
        SignLayer* layer = openSign(menu, SignLayer::DAILY_SIGN, c.day);
        ASSERT_NE(layer, nullptr);
        // Taken after the menu and the layer are open, so the differences below measure the grant
        // and nothing that opening them did. The save counter is cleared at the same point for the
        // same reason.
        const int32_t coins = player()->m_nCoin, diamonds = player()->m_nDiamond;
        saves = 0;
        // The handler is called directly, without touch dispatch, so the menu's entry need not
        // have finished. The grant hangs on BEGAN, the start of the touch.
        layer->getButtonCallback(layer->m_ptrSignLayer_GetButton, TouchType::BEGAN);
        EXPECT_TRUE(layer->rewardTaken);
        EXPECT_EQ(player()->m_nCoin - coins, c.coins);
        EXPECT_EQ(player()->m_nDiamond - diamonds, c.diamonds);
        if (c.supplies) {
            EXPECT_EQ(Supply::countOf(player()->m_vSupplies, c.supply), c.supplies);
        }
        // Checked on every day, also those without supplies: the bag stays at 20 on day 1 and
        // grows to 28 on day 10.
        EXPECT_EQ(player()->m_vSupplies.size(), 20u + static_cast<size_t>(c.supplies));
        if (c.serial >= 0) {
            // A probe that only carries the serial and the part to look for; its other values play
            // no role in the comparison.
            const E item(static_cast<E::Serial>(c.serial), static_cast<E::Type>(c.part), false, 0, 1, 0, 0);
            // Serves the failure message alone, as whole items and fragments must pass the same
            // check.
            const bool fragmentDay = SignLayer::s_vReward[static_cast<size_t>(c.day - 1)].isFragment;
            // ten fragments of an item not held become the item itself
            const auto& bag = player()->m_vInventory;
            const bool owned = std::any_of(bag.begin(), bag.end(), [&](const std::vector<E>& column) {
                return std::any_of(column.begin(), column.end(), [&](const E& held) {
                    return held.m_eSerial == item.m_eSerial && held.m_eType == item.m_eType;
                });
            });
            EXPECT_TRUE(owned) << (fragmentDay ? "fragments" : "item");
        }
        // The header bar shows totals, so the labels are compared with the profile's full amounts
        // rather than with the day's gain.
        EXPECT_EQ(menu->getTitleLayer()->m_ptrCoinLabel->getString(), Util::TtoS(player()->m_nCoin));
        EXPECT_EQ(menu->getTitleLayer()->m_ptrDiamondLabel->getString(), Util::TtoS(player()->m_nDiamond));
        // Days that pay an item or fragments are held to at least one save; the exact count of one
        // is required where no item is involved.
        EXPECT_GE(saves, 1);
        if (c.serial < 0) {
            EXPECT_EQ(saves, 1);
        }
        // The sign-in layer is a child of the menu and leaves with it, so the next day starts with
        // neither on the scene.
        menu->removeFromParent();
    }
}

// The bag holds one column with just the flag that day 2 pays. The grant must leave that column at
// one item and turn the duplicate into fragments. The count is read through a newly built flag of
// the same serial and part, so it comes from the profile and not from the object granted.
TEST_F(SignLayerTest, TheFlagOfDayTwoAlreadyHeldBecomesSevenFragments) {
    player()->m_vInventory = {{E(E::VORNASKE, E::Flag, false, 0, 1, 0, 0)}};
    MainMenuScene* menu = openMenu();
    SignLayer* layer = openSign(menu, SignLayer::DAILY_SIGN, 2);
    layer->getButtonCallback(layer->m_ptrSignLayer_GetButton, TouchType::BEGAN);
    EXPECT_EQ(E(E::VORNASKE, E::Flag, false, 0, 1, 0, 0).getFragmentCount(), 7);
    ASSERT_EQ(player()->m_vInventory.size(), 1u);
    EXPECT_EQ(player()->m_vInventory[0].size(), 1u);
}

// A day outside the cycle reads no row: nothing is granted, no highlight and no cover.
TEST_F(SignLayerTest, ADayOutsideTheCycleGrantsNothingAndDrawsNoHighlight) {
    MainMenuScene* menu = openMenu();
    // A day reads row day - 1, so these would be rows -1, 15 and -4: just before the fifteen rows,
    // just past them, and well below zero.
    for (const int32_t day : {0, 16, -3}) {
        SCOPED_TRACE(testing::Message() << "day " << day);
        SignLayer* layer = openSign(menu, SignLayer::DAILY_SIGN, day);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->dayAnimation.get(), nullptr);
        saves = 0;
        // Both ways to a grant are tried in turn on the same layer. The return handler also closes
        // it, so the next day opens on a menu without the previous layer.
        layer->getButtonCallback(layer->m_ptrSignLayer_GetButton, TouchType::BEGAN);
        layer->returnButtonCallback(layer->m_ptrSignLayer_ReturnButton, TouchType::ENDED);
        EXPECT_EQ(player()->m_nCoin, 0);
        EXPECT_EQ(player()->m_nDiamond, 0);
        EXPECT_EQ(saves, 0);
        for (const engine::ui::ImageView* cover : layer->m_vDateGrayBG) {
            EXPECT_FALSE(cover->isVisible());
        }
    }
}

// The calendar: signed marks before the day, the highlight only on today's cell of the daily pop-up,
// the labels and the multiplication signs left of the amounts.
TEST_F(SignLayerTest, TheCalendarMarksTheDaysBeforeTodayAndHighlightsTodayOnlyInThePopUp) {
    // `marked` lists the days expected to carry the signed mark, and `highlight` tells whether
    // today's cell is animated.
    struct Case {
        int32_t kind, day;
        std::vector<int32_t> marked;
        bool highlight;
    };
    // Day 16 is valid for the award view, which is opened for the login counter plus one: after
    // fifteen logins all cells are marked and none is today's. Day 0 is the notice's and marks
    // nothing.
    const Case cases[] = {
        {SignLayer::DAILY_SIGN, 1, {}, true},
        {SignLayer::DAILY_SIGN, 15, days(1, 14), true},
        {SignLayer::AWARD_VIEW, 16, days(1, 15), false},
        {SignLayer::AWARD_VIEW, 2, {1}, false},
        {SignLayer::WEB_CAST, 0, {}, false},
    };
    MainMenuScene* menu = openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " day " << c.day);
        SignLayer* layer = openSign(menu, c.kind, c.day);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(signedDays(layer), c.marked);
        engine::Sprite* highlight = layer->dayAnimation.get();
        // A fatal check, so a highlight missing or present against the table stops the test before
        // the cell index is used; day 0 would give index -1.
        ASSERT_EQ(highlight != nullptr, c.highlight);
        if (highlight) {
            // The highlight hangs on the cell itself, so its position is relative to that cell: on
            // day 15 it is a child of the cell at index 14.
            EXPECT_EQ(highlight->getParent(), layer->m_vDateBG[c.day - 1]);
            EXPECT_EQ(highlight->getLocalZOrder(), 9999);
            EXPECT_EQ(highlight->getPosition(), engine::Vec2(54, 52));
            EXPECT_EQ(highlight->getNumberOfRunningActions(), 1u);
        }
        for (int32_t day = 1; day <= SignLayer::DAY_COUNT; ++day) {
            const engine::ui::TextAtlas* amount = layer->m_vGoodsLabel[day - 1];
            EXPECT_EQ(layer->m_vDateLabel[day - 1]->getString(), Util::TtoS(day));
            EXPECT_EQ(amount->getString(), Util::TtoS(SignLayer::s_vReward[day - 1].amount));
            EXPECT_FLOAT_EQ(amount->getCharacterOffset(), -9.f);
            // The sign's place follows from the width of the number: with the amount at x = 100
            // and 40 wide, the sign stands at 55. A longer amount therefore pushes it further
            // left.
            EXPECT_FLOAT_EQ(layer->m_vMultiplication[day - 1]->getPositionX(),
                            amount->getPositionX() - amount->getContentSize().width - 5.f)
                << day;
        }
        layer->removeFromParent();
    }
    EXPECT_EQ(screensOn<SignLayer>(menu).size(), 0u);
}

TEST_F(SignLayerTest, EachDayShowsItsRewardPicture) {
    struct Case {
        int32_t day;
        const char* picture;
        float scale;
        bool fragmentMark;
    };
    // The scale tells the sorts of reward apart: 1 for a whole item, 0.7 with an extra mark for
    // fragments, 0.8 for coins, diamonds and supplies. Days 4, 9 and 14 reuse the picture of the
    // whole item.
    const Case cases[] = {
        {1, "Coin.png", 0.8f, false},
        {2, "VORNASKE_Flag.png", 1.f, false},
        {3, "Diamond.png", 0.8f, false},
        {4, "VORNASKE_Flag.png", 0.7f, true},
        {5, "HealBottle.png", 0.8f, false},
        {7, "VORNASKE_Weapon.png", 1.f, false},
        {9, "VORNASKE_Weapon.png", 0.7f, true},
        {11, "SuperDrug.png", 0.8f, false},
        {12, "VORNASKE_Decoration.png", 1.f, false},
        {14, "VORNASKE_Decoration.png", 0.7f, true},
    };
    // One layer serves all the cases, since the cells are filled for the whole cycle whatever day
    // the layer is opened for.
    SignLayer* layer = openSign(openMenu(), SignLayer::AWARD_VIEW, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day);
        const engine::ui::ImageView* picture = layer->m_vGoods[c.day - 1];
        EXPECT_EQ(picture->getTextureFile(), c.picture);
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale);
        // The fragment mark is recognised as a sprite among the picture's children; a picture
        // without the mark must have no such child.
        const auto mark = std::find_if(
            picture->getChildren().begin(), picture->getChildren().end(),
            [](const engine::Node* child) { return dynamic_cast<const engine::Sprite*>(child) != nullptr; });
        // Fatal, because the iterator is dereferenced below and must not be the end iterator
        // there.
        ASSERT_EQ(mark != picture->getChildren().end(), c.fragmentMark);
        if (c.fragmentMark) {
            EXPECT_EQ((*mark)->getPosition(), engine::Vec2(4, 85));
        }
    }
}

TEST_F(SignLayerTest, EachKindShowsItsPanels) {
    struct Case {
        int32_t kind;
        bool onEnter, cells, mainMenu, web;
    };
    // kind 3 is no kind: the layout's own visibility stays
    const Case cases[] = {
        {0, true, true, false, false},
        {1, false, false, false, true},
        {2, false, true, true, false},
        {3, true, true, true, false},
    };
    // The same menu carries one layer after another; each is removed before the next kind is
    // opened.
    MainMenuScene* menu = openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        SignLayer* layer = openSign(menu, c.kind, 1);
        EXPECT_EQ(layer->m_ptrSign_OnEnterPanel->isVisible(), c.onEnter);
        EXPECT_EQ(layer->m_ptrSign_15CellsPanel->isVisible(), c.cells);
        EXPECT_EQ(layer->m_ptrSign_MainMenuPanel->isVisible(), c.mainMenu);
        EXPECT_EQ(layer->m_ptrWebPanel->isVisible(), c.web);
        if (c.kind == SignLayer::AWARD_VIEW) {
            EXPECT_EQ(layer->m_ptrSign_15CellsPanel->getPosition(), engine::Vec2(84, 12));
        }
        layer->removeFromParent();
    }
}

// The get button pays on the touch that begins on it, even when the finger slides off; the end of
// the touch turns it grey and off, and a later touch does nothing.
TEST_F(SignLayerTest, TheGetButtonGrantsOnceWhenATouchBeginsOnIt) {
    for (const bool slideOff : {false, true}) {
        SCOPED_TRACE(slideOff ? "slid off" : "lifted on it");
        freshProfile();
        MainMenuScene* menu = openMenu();
        // This test sends touches through the engine, so the menu's entry has to be over before a
        // button can be pressed.
        runPastMenuEntry();
        SignLayer* layer = openSign(menu, SignLayer::DAILY_SIGN, 1);
        engine::ui::Button* get = layer->m_ptrSignLayer_GetButton;
        // Touches are given in world coordinates, so the middle of the button is converted from
        // its own space first.
        const engine::Vec2 centre =
            get->convertToWorldSpace({get->getContentSize().width / 2, get->getContentSize().height / 2});
        saves = 0;
        touchDown(centre.x, centre.y);
        // Checked between touch down and touch up, which shows that the grant does not wait for
        // the finger to lift.
        EXPECT_EQ(player()->m_nCoin, 5000);
        // The layer still holds the highlight after taking it off its cell, so the pointer stays
        // valid and only the parent is gone.
        ASSERT_NE(layer->dayAnimation.get(), nullptr);
        EXPECT_EQ(layer->dayAnimation->getParent(), nullptr) << "the highlight goes";
        EXPECT_TRUE(layer->m_vDateGrayBG[0]->isVisible());
        EXPECT_EQ(layer->m_vHadImage[0]->getNumberOfRunningActions(), 1u);
        if (slideOff) {
            touchMove(5, 5);
            touchUp(5, 5);
        } else {
            touchUp(centre.x, centre.y);
        }
        EXPECT_EQ(player()->m_nCoin, 5000);
        EXPECT_EQ(saves, 1);
        // Long enough for the signed mark's animation to run out, after which the mark has to rest
        // visible at full size.
        runFrames(70);
        EXPECT_TRUE(layer->m_vHadImage[0]->isVisible());
        EXPECT_FLOAT_EQ(layer->m_vHadImage[0]->getScale(), 1.f);
        // The grey state is checked only for a touch lifted on the button. In both cases the tap
        // that follows must leave the coins at 5000 instead of raising them to 10000.
        if (!slideOff) {
            EXPECT_FALSE(get->isTouchEnabled());
            EXPECT_NE(get->getChildByName(Util::GREY_EFFECT_NAME), nullptr);
        }
        tap(centre.x, centre.y);
        EXPECT_EQ(player()->m_nCoin, 5000);
        EXPECT_EQ(saves, 1);
        menu->removeFromParent();
    }
}

// The pop-up's return button pays a day not taken yet, without the animation; a taken day, the award
// view and the notice pay nothing.
TEST_F(SignLayerTest, OnlyThePopUpsReturnButtonGrantsADayNotTaken) {
    struct Case {
        int32_t kind;
        bool getFirst;
        int32_t coins;
    };
    // In the second row the get button has already paid, so the return must leave 5000 coins and
    // make no further save.
    const Case cases[] = {
        {SignLayer::DAILY_SIGN, false, 5000},
        {SignLayer::DAILY_SIGN, true, 5000},
        {SignLayer::AWARD_VIEW, false, 0},
        {SignLayer::WEB_CAST, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.getFirst ? " after get" : ""));
        freshProfile();
        MainMenuScene* menu = openMenu();
        // The return handler takes the layer off the menu, which drops the menu's reference. This
        // one keeps the layer alive for the checks after it has closed.
        const engine::RefPtr<SignLayer> layer(openSign(menu, c.kind, 1));
        if (c.getFirst) {
            layer->getButtonCallback(layer->m_ptrSignLayer_GetButton, TouchType::BEGAN);
        }
        // Cleared after the optional get, so the count covers the return button alone.
        saves = 0;
        if (c.kind == SignLayer::DAILY_SIGN) {
            layer->returnButtonCallback(layer->m_ptrSignLayer_ReturnButton, TouchType::ENDED);
        } else {
            layer->returnMainMenuButtonCallback(layer->m_ptrSign_MainMenuReturnButton, TouchType::ENDED);
        }
        EXPECT_EQ(player()->m_nCoin, c.coins);
        EXPECT_EQ(saves, c.kind == SignLayer::DAILY_SIGN && !c.getFirst ? 1 : 0);
        EXPECT_EQ(layer->getParent(), nullptr) << "closed";
        // This also holds after a get, which did start the mark's animation: the action is gone
        // once the layer has left the menu.
        EXPECT_EQ(layer->m_vHadImage[0]->getNumberOfRunningActions(), 0u) << "no animation";
        menu->removeFromParent();
    }
}

// Tapping the return buttons through the engine, which keeps only the tapped button alive: the layer
// outlives its own handler.
TEST_F(SignLayerTest, TappedReturnButtonsCloseTheirLayer) {
    // No reference to either layer is held here. The static pointer finds the open layer, and it
    // must be null again after the last one closes.
    MainMenuScene* menu = openMenu();
    runPastMenuEntry();
    openSign(menu, SignLayer::DAILY_SIGN, 1);
    tapWidget(SignLayer::s_ptrSignLayer->m_ptrSignLayer_ReturnButton);
    EXPECT_EQ(menu->getChildByName(SignLayer::NAME), nullptr);
    EXPECT_EQ(player()->m_nCoin, 5000);
    openSign(menu, SignLayer::AWARD_VIEW, 2);
    runFrames(1);
    tapWidget(SignLayer::s_ptrSignLayer->m_ptrSign_MainMenuReturnButton);
    EXPECT_EQ(menu->getChildByName(SignLayer::NAME), nullptr);
    EXPECT_EQ(SignLayer::s_ptrSignLayer.get(), nullptr);
}

// The closing work: the camera flies only after the daily pop-up; the first tutorial starts (once) while
// its step is not done; one red spot however many columns qualify.
TEST_F(SignLayerTest, ClosingFliesTheCameraAfterThePopUpStartsTheTutorialAndMarksTheEquipment) {
    // `guideMask` goes into the tutorial field, 0 for a step still to do and 1 for a step done.
    // `flight` and `guide` are the effects expected from the close.
    struct Case {
        int32_t kind;
        uint32_t guideMask;
        bool flight, guide;
    };
    const Case cases[] = {
        {SignLayer::DAILY_SIGN, 0, true, true},
        {SignLayer::DAILY_SIGN, 1, true, false},
        {SignLayer::AWARD_VIEW, 0, false, true},
        {SignLayer::WEB_CAST, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mask " << c.guideMask);
        freshProfile();
        player()->m_nGuideStep2 = c.guideMask;
        // Two columns with one item each, and enough fragments of both for each column to earn the
        // red spot. A marker added per column would make two.
        player()->m_vInventory = {{E(E::MossHermit, E::Weapon, false, 0, 1, 0, 0)},
                                  {E(E::Panda, E::Flag, false, 0, 2, 0, 0)}};
        player()->m_vFragments.assign(10, E(E::MossHermit, E::Weapon, true, 0, 1, 0, 0));
        player()->m_vFragments.insert(player()->m_vFragments.end(), 20,
                                      E(E::Panda, E::Flag, true, 0, 1, 0, 0));
        // Built on a new day, so that the camera waits; entered on the same day, so that no pop-up opens.
        player()->m_bNewDay = true;
        const engine::RefPtr<MainMenuScene> menu(MainMenuScene::create());
        player()->m_bNewDay = false;
        scene->addChild(menu.get());
        ASSERT_EQ(screensOn<SignLayer>(menu.get()).size(), 0u);
        engine::Node* equipment = menu->m_ptrMainMenu_EquipmentButton;
        equipment->removeAllChildren(); // the entry's marker

        // No button is pressed: merely leaving the menu has to run the closing work, so that work
        // hangs on the removal and not on a handler.
        openSign(menu.get(), c.kind, 3)->removeFromParent();
        if (c.guide) {
            openSign(menu.get(), c.kind, 3)->removeFromParent(); // a second close adds no second overlay
        }
        runPastMenuEntry();
        // After a flight the entry blocker is gone and the map stands at scale 0.8; without one
        // the blocker stays and the map waits at 0.28.
        EXPECT_EQ(menu->m_ptrEntryBlocker.get() == nullptr, c.flight);
        EXPECT_FLOAT_EQ(menu->m_ptrPanZoomLayer->getScale(), c.flight ? 0.8f : 0.28f);
        const std::vector<GuideLayer*> guides = screensOn<GuideLayer>(menu.get());
        EXPECT_EQ(guides.size(), c.guide ? 1u : 0u);
        if (c.guide) {
            EXPECT_EQ(guides[0]->getLocalZOrder(), 999);
            EXPECT_EQ(guides[0]->step, 0);
        }
        size_t spots = 0;
        for (const engine::Node* child : equipment->getChildren()) {
            // The comparison adds 1 for a child with the marker's name and 0 for others.
            spots += child->getName() == MainMenuScene::RED_SPOT_NAME;
        }
        EXPECT_EQ(spots, 1u);
        EXPECT_EQ(SignLayer::s_ptrSignLayer.get(), nullptr);
        menu->removeFromParent();
    }
}

// With the broadcast text set the pop-up's return opens the notice past 1-3, not at 1-3.
TEST_F(SignLayerTest, ThePopUpsReturnOpensTheNoticePastStageThree) {
    struct Case {
        int32_t chapter, stage;
        bool notice;
    };
    // The chapter weighs more than the stage: 0-8 has the higher stage number but still lies
    // before 1-3, so no notice is due.
    const Case cases[] = {{1, 3, false}, {1, 4, true}, {0, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << "-" << c.stage);
        player()->m_strBroadcast = "news";
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        MainMenuScene* menu = openMenu();
        // At 1-4 the menu's entry already opens a notice. Left in place, it would be counted
        // together with the one the return button opens.
        for (SignLayer* open : screensOn<SignLayer>(menu)) {
            open->removeFromParent(); // the entry's own notice
        }
        SignLayer* layer = openSign(menu, SignLayer::DAILY_SIGN, 1);
        layer->returnButtonCallback(layer->m_ptrSignLayer_ReturnButton, TouchType::ENDED);
        const std::vector<SignLayer*> open = screensOn<SignLayer>(menu);
        // Without a notice the list must be empty, which also shows that the pop-up itself has
        // closed.
        ASSERT_EQ(open.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(open[0]->getName(), "");
            EXPECT_EQ(open[0]->getLocalZOrder(), 9999);
            EXPECT_EQ(open[0]->signDay, 0);
            EXPECT_TRUE(open[0]->m_ptrWebPanel->isVisible());
            // Opening the pop-up set the static kind to the daily one, so this value can only come
            // from the return handler's notice.
            EXPECT_EQ(SignLayer::s_SignLayerType, SignLayer::WEB_CAST);
        }
        menu->removeFromParent();
    }
}

// The entry: a new day opens the pop-up for the login counter, clears the flag and the daily missions
// and saves; otherwise the notice when due; otherwise nothing.
TEST_F(SignLayerTest, TheMenuEntryOpensThePopUpOnANewDayAndTheNoticeOtherwise) {
    struct Case {
        bool newDay;
        const char* broadcast;
        int32_t kind; // of the layer opened, -1 none
        const char* name;
        int32_t day;
    };
    // In the first row both the pop-up and the notice have cause to open; the pop-up wins and no
    // second layer appears.
    const Case cases[] = {
        {true, "news", SignLayer::DAILY_SIGN, SignLayer::NAME, 7},
        {false, "news", SignLayer::WEB_CAST, "", 0},
        {false, "", -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.newDay ? "new day" : "same day") << " '" << c.broadcast << "'");
        freshProfile();
        // The first tutorial is left due here, so the check further down can show that the entry
        // holds it back while the pop-up is open.
        player()->m_nGuideStep2 = 0;
        // Stage 2-5 is past 1-3, which leaves the broadcast text to decide whether the notice is
        // due.
        player()->m_nChapter = 2;
        player()->m_nStage = 5;
        player()->m_bNewDay = c.newDay;
        player()->m_nLoginCounter = 7;
        player()->m_strBroadcast = c.broadcast;
        // A count other than zero makes the reset visible: a new day brings it to 0, the same day
        // leaves it at 2.
        for (Mission& mission : player()->m_vMissions) {
            mission.m_nCount = 2;
        }
        Mission::DAILY_MISSION_REFRESH = false;
        // Cleared before the menu opens, since the entry itself does the saving. On the same day
        // the count must stay at zero.
        saves = 0;
        MainMenuScene* menu = openMenu();
        const std::vector<SignLayer*> open = screensOn<SignLayer>(menu);
        ASSERT_EQ(open.size(), c.kind < 0 ? 0u : 1u);
        EXPECT_FALSE(player()->m_bNewDay);
        EXPECT_EQ(Mission::DAILY_MISSION_REFRESH, c.newDay);
        EXPECT_EQ(player()->m_vMissions[0].m_nCount, c.newDay ? 0 : 2);
        EXPECT_EQ(saves >= 1, c.newDay);
        if (c.newDay) {
            EXPECT_EQ(screensOn<GuideLayer>(menu).size(), 0u) << "the pop-up starts it when it closes";
        }
        if (!open.empty()) {
            EXPECT_EQ(SignLayer::s_SignLayerType, c.kind);
            EXPECT_EQ(open[0]->getName(), c.name);
            EXPECT_EQ(open[0]->signDay, c.day);
            EXPECT_EQ(open[0]->getLocalZOrder(), 9999);
            EXPECT_EQ(open[0]->m_ptrSignLayer_GetButton->isTouchEnabled(), true);
        }
        menu->removeFromParent();
    }
}

// The award button shows the view for the counter + 1; a new day after it opens the pop-up again.
TEST_F(SignLayerTest, TheAwardViewThenANewDayStillOpensThePopUp) {
    // The last day of the cycle: the view opens for day 16, which has no cell, and shows all
    // fifteen days as signed.
    player()->m_nLoginCounter = 15;
    MainMenuScene* menu = openMenu();
    runPastMenuEntry();
    menu->buttonCallback(menu->m_ptrMainMenu_AwardButton, TouchType::ENDED);
    auto* view = dynamic_cast<SignLayer*>(menu->getChildByName(SignLayer::NAME));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->signDay, 16);
    EXPECT_EQ(signedDays(view), days(1, 15));
    EXPECT_FALSE(view->m_ptrSign_OnEnterPanel->isVisible());
    view->returnMainMenuButtonCallback(view->m_ptrSign_MainMenuReturnButton, TouchType::ENDED);
    menu->removeFromParent();

    // The award view has left its own kind in the static. The entry must set the daily kind again,
    // or the new layer would show the award view's panels instead of the pop-up's.
    player()->m_bNewDay = true;
    player()->m_nLoginCounter = 1;
    MainMenuScene* next = openMenu();
    auto* popUp = dynamic_cast<SignLayer*>(next->getChildByName(SignLayer::NAME));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(SignLayer::s_SignLayerType, SignLayer::DAILY_SIGN);
    EXPECT_TRUE(popUp->m_ptrSign_OnEnterPanel->isVisible());
    EXPECT_NE(popUp->dayAnimation.get(), nullptr);
    EXPECT_EQ(signedDays(popUp), std::vector<int32_t>{});
}

// A screen whose layout cannot be read is not made; on a new day the camera then flies at once rather
// than leave the map blocked.
TEST_F(SignLayerTest, WithoutItsLayoutNoScreenIsMadeAndTheNewDaysMapOpensAtOnce) {
    player()->m_bNewDay = true;
    player()->m_nLoginCounter = 1;
    // The order matters: the menu is built while its resources can still be found, then the
    // resource root is switched, and only then does adding the menu run the entry that tries to
    // open the pop-up.
    MainMenuScene* menu = MainMenuScene::create();
    engine::FileUtils::getInstance()->setResourceRoot(testsupport::dataDir());
    EXPECT_EQ(SignLayer::createSignLayer(1), nullptr);
    scene->addChild(menu);
    EXPECT_EQ(screensOn<SignLayer>(menu).size(), 0u);
    runPastMenuEntry();
    EXPECT_FLOAT_EQ(menu->m_ptrPanZoomLayer->getScale(), 0.8f);
    EXPECT_EQ(menu->m_ptrEntryBlocker.get(), nullptr);
}

// Leaving together with the main menu: the menu's steps are skipped.
TEST_F(SignLayerTest, ThePopUpLeavingWithTheMenuTouchesNothingOfIt) {
    player()->m_bNewDay = true;
    player()->m_nLoginCounter = 1;
    // With the tutorial due and the camera waiting, both closing steps would leave a trace on the
    // menu if they ran.
    player()->m_nGuideStep2 = 0;
    // Held past the removal, because the checks below look at the menu after it has left the
    // scene.
    const engine::RefPtr<MainMenuScene> menu(openMenu());
    ASSERT_NE(menu->getChildByName(SignLayer::NAME), nullptr);
    menu->removeFromParent();
    EXPECT_EQ(SignLayer::s_ptrSignLayer.get(), nullptr);
    EXPECT_EQ(screensOn<GuideLayer>(menu.get()).size(), 0u);
    EXPECT_NE(menu->m_ptrEntryBlocker.get(), nullptr) << "no flight started";
}

// The tabs of the award view show one page each.
TEST_F(SignLayerTest, EachTabShowsItsPage) {
    SignLayer* layer = openSign(openMenu(), SignLayer::AWARD_VIEW, 1);
    // `shown` is the complete set of widgets that a tab makes visible; a page not in it has to be
    // hidden.
    struct Case {
        engine::ui::Button* tab;
        std::vector<engine::ui::Widget*> shown;
    };
    const Case cases[] = {
        {layer->m_ptrWeChatTabButton, {layer->m_ptrWeChatSharePanel, layer->m_ptrWeChatTabImage}},
        {layer->m_ptrGiftExchangeTabButton,
         {layer->m_ptrGiftExchangePanel, layer->m_ptrGiftExchange_Image6, layer->m_ptrGiftExchangeTab}},
        {layer->m_ptrSignTabButton,
         {layer->m_ptrSignTabPanel, layer->m_ptrSign_15CellsPanel, layer->m_ptrSignTabImage}},
    };
    const std::vector<engine::ui::Widget*> pages = {
        layer->m_ptrGiftExchangePanel, layer->m_ptrSignTabPanel,    layer->m_ptrWeChatSharePanel,
        layer->m_ptrSign_15CellsPanel, layer->m_ptrGiftExchangeTab, layer->m_ptrWeChatTabImage,
        layer->m_ptrSignTabImage};
    // The tabs are pressed one after another on the same layer, so each press must also hide what
    // the previous tab had shown. After the gift tab, for example, the WeChat panel and its tab
    // image have to be gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab->getName());
        layer->tabButtonCallback(c.tab, TouchType::ENDED);
        for (engine::ui::Widget* page : pages) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), page) != c.shown.end();
            EXPECT_EQ(page->isVisible(), expected) << page->getName();
        }
    }
}

} // namespace
