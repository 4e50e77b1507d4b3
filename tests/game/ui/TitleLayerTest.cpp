// The header bar: its money labels, the shop it opens, and what its back button writes back and
// refreshes before it closes its screen.
#include "game/ui/TitleLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/development/NewTalent.h"
#include "game/menu/MainMenuScene.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/EquipmentProperty.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "support/MenuFixture.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

namespace {

using E = Equipment;

// Keeps a live main menu in the scene for each test. Screens are added under it, and most buttons
// are pressed by tapWidget(), so a press reaches the bar by the same route as a player's touch.
class TitleLayerTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        // Comes after addChild(), because the menu has to be in the running scene before frames
        // can carry it through its entry.
        runPastMenuEntry();
    }

    // Bag columns of one item each, of that star and with that many fragments.
    static void fillBag(std::initializer_list<std::pair<int32_t, int>> columns) {
        // Replaces the whole bag, so a table of cases can call this again and again without items
        // or fragments of an earlier case being counted.
        Player* profile = player();
        profile->m_vInventory.clear();
        profile->m_vFragments.clear();
        // Gives each column a kind of its own. Fragments of one column therefore can't count
        // towards the item of another: {{1, 3}, {2, 20}} is three of the first kind and twenty of
        // the second.
        int serial = 0;
        for (const auto& [star, fragments] : columns) {
            const auto kind = static_cast<E::Serial>(serial++);
            profile->m_vInventory.push_back({E(kind, E::Weapon, false, 0, star, 0, 0)});
            // Appends that many equal copies; {1, 10} adds ten. The fragments keep star 1 whatever
            // the star of their item, so only the kind ties them to it.
            profile->m_vFragments.insert(profile->m_vFragments.end(), fragments,
                                         E(kind, E::Weapon, true, 0, 1, 0, 0));
        }
    }

    // Counts every child of that name where a lookup by name would stop at one, so a marker added
    // twice shows up as 2.
    size_t equipmentRedSpots() const {
        size_t spots = 0;
        for (engine::Node* child : mainMenu->m_ptrMainMenu_EquipmentButton->getChildren()) {
            spots += child->getName() == MainMenuScene::RED_SPOT_NAME;
        }
        return spots;
    }

    // Not owned: the scene holds the menu after addChild().
    MainMenuScene* mainMenu = nullptr;
};

TEST_F(TitleLayerTest, ShowsTheProfileMoneyAtTheTopOfItsScreenAndAgainAfterEachRefresh) {
    // Set before the screen is made, so the bar has these amounts to show without a call to
    // refreshLabel().
    player()->m_nCoin = 1234;
    player()->m_nDiamond = 56;
    EquipmentLayer* screen = EquipmentLayer::create();
    mainMenu->addChild(screen);
    TitleLayer* bar = screen->getTitleLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getOwner(), screen);
    EXPECT_EQ(bar->m_ptrCoinLabel->getString(), "1234");
    EXPECT_EQ(bar->m_ptrDiamondLabel->getString(), "56");
    EXPECT_EQ(bar->m_ptrCoinLabel->getCharacterOffset(), -9.f);
    EXPECT_EQ(bar->getContentSize(), bar->m_ptrLeftBackGround->getContentSize());
    EXPECT_EQ(bar->getParent(), screen->m_ptrEquipment_Panel);
    // Puts the top edge of the bar at height 640: its position is its lower edge, one bar height
    // below that.
    EXPECT_EQ(bar->getPositionY(), 640.f - bar->getContentSize().height);
    EXPECT_FALSE(bar->m_ptrChapterLabel->isVisible()) << "the numbers are the battle preparation's";

    // a purchase elsewhere changes the money; the screen that made it refreshes its bar
    player()->m_nCoin -= 1000;
    // The bar doesn't watch the profile; the labels are read again only after refreshLabel(). 1234
    // - 1000 gives 234 and 56 + 100 gives 156.
    player()->m_nDiamond += 100;
    bar->refreshLabel();
    EXPECT_EQ(bar->m_ptrCoinLabel->getString(), "234");
    EXPECT_EQ(bar->m_ptrDiamondLabel->getString(), "156");
}

TEST_F(TitleLayerTest, TheBattlePreparationShowsItsChapterAndStageInItsBar) {
    // as the go-to buttons of other screens do: a locked stage takes no tap of its own
    mainMenu->stageButtonCallback(mainMenu->m_vStageButtons[2][6], engine::ui::Widget::TouchEventType::ENDED);
    BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer;
    ASSERT_NE(prepare, nullptr);
    TitleLayer* bar = prepare->getTitleLayer();
    EXPECT_TRUE(bar->m_ptrChapterLabel->isVisible());
    EXPECT_EQ(bar->m_ptrChapterLabel->getString(), "3");
    EXPECT_EQ(bar->m_ptrStageLabel->getString(), "7");
}

// What the back button of the battle preparation writes back: a single chosen record moves to slot 1,
// and the profile gets both lists and a save only when a kind or a slot differs.
TEST_F(TitleLayerTest, BackOnTheBattlePreparationWritesChangedChoicesBack) {
    // Position i in each list is record i, and its value is the slot that record sits on, with -1
    // for none. The profile lists are the state before the screen opens, the working lists the
    // state when back is pressed.
    struct Case {
        const char* label;
        std::vector<int32_t> profileSkillSlots;  // of skills 0, 1, 2
        std::vector<int32_t> workingSkillSlots;  // what the player left on the screen
        std::vector<int32_t> profileMentorSlots; // of assisting heroes 0, 1, 2
        std::vector<int32_t> workingMentorSlots;
        // Expected number of saves for the whole visit; both lists changing would still be one
        // visit.
        int saves;
        std::vector<int32_t> savedSkillSlots;
        std::vector<int32_t> savedMentorSlots;
    };
    // The move to slot 1 comes before the comparison. In the last case the player touches nothing,
    // but the lone skill goes from 2 to 1, differs from the profile's 2 and so costs a save. Two
    // chosen records stay where they are: swapping {1, 2} to {2, 1} is written back as it stands.
    const Case cases[] = {
        {"nothing changed", {1, 2, -1}, {1, 2, -1}, {1, -1, -1}, {1, -1, -1}, 0, {1, 2, -1}, {1, -1, -1}},
        {"the skill of slot 1 taken out",
         {1, 2, -1},
         {-1, 2, -1},
         {1, -1, -1},
         {1, -1, -1},
         1,
         {-1, 1, -1},
         {1, -1, -1}},
        {"the assisting hero of slot 1 taken out",
         {1, -1, -1},
         {1, -1, -1},
         {1, -1, 2},
         {-1, -1, 2},
         1,
         {1, -1, -1},
         {-1, -1, 1}},
        {"two skills swapped",
         {1, 2, -1},
         {2, 1, -1},
         {-1, -1, -1},
         {-1, -1, -1},
         1,
         {2, 1, -1},
         {-1, -1, -1}},
        {"a lone skill already in slot 2",
         {-1, 2, -1},
         {-1, 2, -1},
         {-1, -1, -1},
         {-1, -1, -1},
         1,
         {-1, 1, -1},
         {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (int i = 0; i < 3; ++i) {
            // Must be done before the tap that opens the screen, so that the preparation starts
            // from this case's profile and not from what the case before saved.
            player()->m_vSkills[i].dashBoardIndex = c.profileSkillSlots[i];
            player()->m_vMentorInfos[i].m_nDashBoardIndex = c.profileMentorSlots[i];
        }
        // Reset before the screen opens, so a save made on opening would be counted too.
        saves = 0;
        tapWidget(mainMenu->m_vStageButtons[0][0]);
        BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer;
        ASSERT_NE(prepare, nullptr);
        for (int i = 0; i < 3; ++i) {
            // Stands in for the player's choices by writing to the working lists directly. The
            // profile keeps its old slots until back is pressed, which is what gives the
            // comparison two sides.
            prepare->m_vSkills[i].dashBoardIndex = c.workingSkillSlots[i];
            prepare->m_vMentorInfos[i].m_nDashBoardIndex = c.workingMentorSlots[i];
        }
        tapWidget(prepare->getTitleLayer()->m_ptrReturnButton);
        // The static pointer has to be null again before the next case, or that case would read a
        // preparation left over from this one.
        runFrames(1);
        EXPECT_EQ(BattlePrepare::s_ptrBattlePrepareLayer, nullptr) << "the preparation closed";
        EXPECT_EQ(saves, c.saves);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(player()->m_vSkills[i].dashBoardIndex, c.savedSkillSlots[i]) << "skill " << i;
            EXPECT_EQ(player()->m_vMentorInfos[i].m_nDashBoardIndex, c.savedMentorSlots[i]) << "mentor " << i;
        }
    }
}

TEST_F(TitleLayerTest, BackOnTheHeroScreenWithUnsavedTalentsAsksToSaveAndStays) {
    NewCharacterLayer* heroScreen = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
    mainMenu->addChild(heroScreen);
    // One added point that has not been saved is enough to make back ask first.
    heroScreen->talentPage->m_vAddedTalentPoints.push_back(
        TalentPoint(TalentPoint::Attack, TalentPoint::Tier0, 0, 1));
    // Ten fragments for a star 1 item would earn the equipment button a marker if back went on to
    // its refresh. Finding no marker below thus proves that the question stops everything after
    // it.
    fillBag({{1, 10}});

    tapWidget(heroScreen->getTitleLayer()->m_ptrReturnButton);
    EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, heroScreen) << "the screen stays";
    DialogBoxLayer* host = heroScreen->dialogBox.get();
    EXPECT_EQ(host->getParent(), heroScreen);
    EXPECT_TRUE(host->m_ptrTalent_RemindSavePanel->isVisible());
    EXPECT_EQ(equipmentRedSpots(), 0u) << "nothing else happens";
    EXPECT_EQ(saves, 0);
}

// The counterpart of the test above: with no added points, the same button closes the screen at
// once and its sound plays a single time.
TEST_F(TitleLayerTest, BackOnTheHeroScreenWithoutUnsavedTalentsClosesIt) {
    NewCharacterLayer* heroScreen = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
    mainMenu->addChild(heroScreen);
    tapWidget(heroScreen->getTitleLayer()->m_ptrReturnButton);
    runFrames(1);
    EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/back_button_click.ogg"), 1u);
}

TEST_F(TitleLayerTest, BackRefreshesTheOpenScreensBelowTheOneItCloses) {
    EquipmentLayer* equipment = EquipmentLayer::create();
    mainMenu->addChild(equipment);
    // Opened by hand so that there is something to see: a refresh of the equipment screen hides
    // this window again.
    equipment->m_ptrPropertyWindow->setVisible(true);
    auto* shop = new ShopLayer();
    ASSERT_TRUE(shop->init());
    // Gives up the reference that new made; from addChild() on, the equipment screen keeps the
    // shop alive.
    shop->autorelease();
    equipment->addChild(shop);
    // Changed after both bars were built. The bar of the equipment screen can show 777 only if the
    // shop's back button refreshed the screen beneath it.
    player()->m_nCoin = 777;

    tapWidget(shop->getTitleLayer()->m_ptrReturnButton);
    runFrames(1);
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, nullptr);
    EXPECT_FALSE(equipment->m_ptrPropertyWindow->isVisible());
    EXPECT_EQ(equipment->getTitleLayer()->m_ptrCoinLabel->getString(), "777");
}

// An item can gain a star with more than 9 fragments at star 1 and more than 19 at star 2; the main
// menu's equipment button then carries one marker, however many items are ready and however often the
// back button is pressed.
TEST_F(TitleLayerTest, BackMarksTheEquipmentButtonOnceWhenAnItemCanGainAStar) {
    struct Case {
        const char* label;
        // Holds no copy of the pairs, only a view of an array that lives as long as the list first
        // initialised from it. Reading the cases by reference is fine; a Case copied out to
        // outlive the table would not be.
        std::initializer_list<std::pair<int32_t, int>> columns; // (star, fragments) per bag column
        size_t spots;
    };
    // Each limit is tried on both sides: 9 and 10 fragments at star 1, 19 and 20 at star 2. At
    // star 3 even 40 fragments bring no marker, so a larger pile doesn't help there.
    const Case cases[] = {
        {"star 1 with 9", {{1, 9}}, 0},
        {"star 1 with 10", {{1, 10}}, 1},
        {"star 2 with 19", {{2, 19}}, 0},
        {"star 2 with 20", {{2, 20}}, 1},
        {"star 3 with 40", {{3, 40}}, 0},
        {"two ready columns", {{1, 10}, {2, 25}}, 1},
        {"one of two columns ready", {{1, 3}, {2, 20}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The button outlives the cases. A marker from "star 1 with 10" could otherwise still hang
        // there when "star 2 with 19" expects none.
        mainMenu->m_ptrMainMenu_EquipmentButton->removeAllChildren();
        fillBag(c.columns);
        // The second press meets the marker of the first and must not add another. It needs a new
        // screen, as back closes the one it belongs to.
        for (int press = 0; press < 2; ++press) {
            EquipmentLayer* screen = EquipmentLayer::create();
            mainMenu->addChild(screen);
            tapWidget(screen->getTitleLayer()->m_ptrReturnButton);
        }
        EXPECT_EQ(equipmentRedSpots(), c.spots);
        if (c.spots > 0) {
            engine::Node* spot =
                mainMenu->m_ptrMainMenu_EquipmentButton->getChildByName(MainMenuScene::RED_SPOT_NAME);
            EXPECT_EQ(spot->getPosition(), engine::Vec2(80, 80));
            EXPECT_EQ(spot->getLocalZOrder(), 1000);
        }
    }
}

TEST_F(TitleLayerTest, BackMarksTheMissionButtonOnceWhileARewardWaits) {
    // Exactly the target, the smallest count for which a reward waits.
    player()->m_vMissions[Mission::KillSoldiers].m_nCount = Mission::targetOf(Mission::KillSoldiers);
    for (int press = 0; press < 2; ++press) {
        EquipmentLayer* screen = EquipmentLayer::create();
        mainMenu->addChild(screen);
        tapWidget(screen->getTitleLayer()->m_ptrReturnButton);
    }
    size_t spots = 0;
    for (engine::Node* child : mainMenu->m_ptrMainMenu_MissionButton->getChildren()) {
        spots += child->getName() == MainMenuScene::RED_SPOT_NAME;
    }
    EXPECT_EQ(spots, 1u);
    engine::Node* spot = mainMenu->m_ptrMainMenu_MissionButton->getChildByName(MainMenuScene::RED_SPOT_NAME);
    // Stops the test here when there is no marker, because the checks below read through the
    // pointer.
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->getPosition(), engine::Vec2(75, 80));
    EXPECT_EQ(spot->getLocalZOrder(), 1000);
}

TEST_F(TitleLayerTest, TheMoneySlotsOpenTheShopOnItsRechargeTabAndOnTheShopOnlySwitchTheTab) {
    EquipmentLayer* screen = EquipmentLayer::create();
    mainMenu->addChild(screen);
    tapWidget(screen->getTitleLayer()->m_ptrCoinSlot);
    ShopLayer* shop = ShopLayer::s_ptrShopLayer;
    ASSERT_NE(shop, nullptr);
    // The shop is hung on the screen that owns the tapped bar, not on the main menu, so closing it
    // returns the player to that screen.
    EXPECT_EQ(shop->getParent(), screen);
    EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::RechargeTab);
    EXPECT_TRUE(screen->getTitleLayer()->m_ptrCoinSlot->isTouchEnabled());

    // Leaves the recharge tab first; without this the last tab check would pass even if the slot
    // did nothing.
    shop->shopTabCallback(shop->m_ptrShop_PropNoChosenButton, engine::ui::Widget::TouchEventType::ENDED);
    runFrames(10);
    // The bar is now the shop's own, and the other money slot is used, so both slots are covered.
    tapWidget(shop->getTitleLayer()->m_ptrDiamondSlot);
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, shop) << "no second shop";
    EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::RechargeTab);
    size_t shops = 0;
    for (engine::Node* child : shop->getChildren()) {
        // Looks among the children for a nested shop, which the static pointer alone would miss if
        // it still named the first one.
        shops += dynamic_cast<ShopLayer*>(child) != nullptr;
    }
    EXPECT_EQ(shops, 0u);
}

} // namespace
