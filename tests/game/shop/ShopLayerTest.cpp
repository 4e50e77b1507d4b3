// The shop's frame: its layout, the openers, the tab switch, the header refresh, the success tip, its
// touch handling and its leaving.
#include "game/shop/ShopLayer.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/menu/MainMenuScene.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click.ogg";

// Puts a main menu on the scene before each test. Shops are then added to it, or to a screen lying
// on it, because the parent decides how a shop sounds and whose money labels it refreshes.
class ShopLayerTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
    }

    // Adds the shop the plain way, without any opener, so it stays on the tab it opens with. The
    // result is null when creation fails, and nothing is added then.
    static ShopLayer* addShop(engine::Node* parent) {
        ShopLayer* shop = ShopLayer::create();
        if (shop) {
            parent->addChild(shop);
        }
        return shop;
    }

    // Looks at direct children only: a shop stacked on another shop counts for the lower shop, not
    // for the lower shop's parent. The cast's result is added as 0 or 1.
    static size_t shopsOn(const engine::Node* parent) {
        size_t shops = 0;
        for (const engine::Node* child : parent->getChildren()) {
            shops += dynamic_cast<const ShopLayer*>(child) != nullptr;
        }
        return shops;
    }

    // A running total, so a test that wants the sounds of one switch takes the difference of two
    // readings.
    size_t tabSounds() const { return audio()->countEffectPlays(TAB_SOUND); }

    // Not an owning pointer: the scene's child list keeps the menu alive, so this must be set
    // again whenever the scene's children are removed.
    MainMenuScene* mainMenu = nullptr;
};

TEST_F(ShopLayerTest, TheLayoutsHoldEveryBoundNameAsTheKindItsMemberTakes) {
    ShopLayer* shop = addShop(mainMenu);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->m_ptrEquipProperty.get(), nullptr);
    struct Screen {
        const char* file;
        LayerInterface::WidgetBindingTable rows;
    };
    // The detail panel is loaded from a layout of its own, so its names are looked up in that file
    // and not in the shop's.
    const Screen screens[] = {
        {ShopLayer::LAYOUT_FILE, shop->bindingRows()},
        {BagEquipedProperty::LAYOUT_FILE, shop->m_ptrEquipProperty->bindingRows()},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.file);
        engine::RefPtr<engine::ui::Widget> file(engine::ui::LayoutReader::widgetFromJsonFile(screen.file));
        ASSERT_NE(file.get(), nullptr);
        for (const LayerInterface::WidgetBinding& row : screen.rows) {
            SCOPED_TRACE(row.getName());
            engine::ui::Widget* found = engine::ui::Widget::seekWidgetByName(file.get(), row.getName());
            ASSERT_NE(found, nullptr);
            // The name alone is not enough: store() gives back the widget only if the member's
            // type accepts it, so a button bound to a label member fails here.
            EXPECT_EQ(row.store(found), found) << "the member takes another kind of widget";
        }
    }
    EXPECT_EQ(shop->getShade()->getName(), "Shop_BGPanel");
    // The array index and the number in the name differ. Mentor cells are named from 3, so index 4
    // is bar 7, while suit cells are named from 1, so [6][4] is cell 7_5.
    EXPECT_EQ(shop->m_vMentorHPBars[4]->getName(), "Shop_MentorHPBar7");
    EXPECT_EQ(shop->m_vSuitCells[6][4]->getName(), "Shop_SuitCell7_5");
    EXPECT_EQ(shop->m_vPropPriceLabels[ShopLayer::SuperCoalCell]->getName(), "Shop_SuperCoalCoinLabel");
}

TEST_F(ShopLayerTest, BuildsTheFrameOpenOnTheSuitTabWithTheHeaderBarAndTheDetailPanelAside) {
    ShopLayer* shop = addShop(mainMenu);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, shop);
    EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::SuitTab);
    EXPECT_EQ(shop->m_nTurnedSuitCard, ShopLayer::NO_TURNED_CARD);
    // Opening on the suit tab does not use up the silent first switch, which is kept for the first
    // change of tab in a shop that is not on the main menu.
    EXPECT_TRUE(shop->m_bFirstTabSwitchSilent);
    EXPECT_EQ(tabSounds(), 0u);
    TitleLayer* bar = shop->getTitleLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), shop->m_ptrShop_ShopLayerPanel);
    EXPECT_EQ(bar->m_ptrTitleName->getTextureFile(), "Shop_NameImage.png");
    // The 960-wide panel is centred on a 1136-wide screen, which puts its left edge at 88.
    EXPECT_EQ(shop->m_ptrShop_ShopLayerPanel->getPositionX(), (1136.f - 960.f) / 2);
    // the dialog host and the detail panel are held, neither is on the tree yet
    ASSERT_NE(shop->m_ptrDialog.get(), nullptr);
    EXPECT_EQ(shop->m_ptrDialog->getParent(), nullptr);
    // the suit tab keeps the detail panel hidden on its cards, on the page its owners fill
    runFrames(2);
    BagEquipedProperty* panel = shop->m_ptrEquipProperty.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), shop->m_ptrShop_SuitScrollView->getInnerContainer());
    // The panel shares its container with the suit cards, so it needs an order far above theirs to
    // be drawn over them.
    EXPECT_EQ(panel->getLocalZOrder(), 99999);
    EXPECT_FALSE(panel->isVisible());
    // isVisible() tells a widget's own flag and ignores its parents, which is why the second image
    // can be visible inside a hidden panel.
    EXPECT_FALSE(panel->m_ptrBag_EquipedPropertyImage->isVisible());
    EXPECT_TRUE(panel->m_ptrBag_EquipedPropertyImage1->isVisible());
}

// Who opens the shop, on which layer and tab, and whether the switch the opener makes sounds: off the
// main menu the first switch is silent.
TEST_F(ShopLayerTest, EachOpenerChoosesItsShopParentAndTab) {
    struct Case {
        const char* label;
        // opens and returns the layer the shop must lie on and the shop that existed before (if any)
        std::function<std::pair<engine::Node*, ShopLayer*>()> open;
        int32_t tab;
        size_t sounds;
    };
    // The sound column follows from the parent. The fourth row switches a shop already open on the
    // main menu, so it sounds once; the last switches one over the equipment screen for the first
    // time, so it stays silent.
    const Case cases[] = {
        {"the main menu's shop button",
         [this] {
             tapWidget(mainMenu->m_ptrMainMenu_ShopButton);
             return std::pair<engine::Node*, ShopLayer*>(mainMenu, nullptr);
         },
         ShopLayer::SuitTab, 0},
        {"the equipment screen's coin slot",
         [this] {
             EquipmentLayer* screen = EquipmentLayer::create();
             mainMenu->addChild(screen);
             tapWidget(screen->getTitleLayer()->m_ptrCoinSlot);
             return std::pair<engine::Node*, ShopLayer*>(screen, nullptr);
         },
         ShopLayer::RechargeTab, 0},
        {"battle preparation's diamond slot",
         [this] {
             BattlePrepare* prepare = BattlePrepare::create();
             mainMenu->addChild(prepare);
             tapWidget(prepare->getTitleLayer()->m_ptrDiamondSlot);
             return std::pair<engine::Node*, ShopLayer*>(prepare, nullptr);
         },
         ShopLayer::RechargeTab, 0},
        {"the shop's own diamond slot on the main menu",
         [this] {
             ShopLayer* shop = addShop(mainMenu);
             tapWidget(shop->getTitleLayer()->m_ptrDiamondSlot);
             return std::pair<engine::Node*, ShopLayer*>(mainMenu, shop);
         },
         ShopLayer::RechargeTab, 1},
        {"the coin tip of a shop over the equipment screen",
         [this] {
             EquipmentLayer* screen = EquipmentLayer::create();
             mainMenu->addChild(screen);
             ShopLayer* shop = addShop(screen);
             // The shop holds its dialog host off the tree, so the test attaches it and shows the
             // coin tip by hand before the buy button can be tapped.
             shop->addChild(shop->m_ptrDialog.get());
             shop->m_ptrDialog->m_ptrCoinTipPanel->setVisible(true);
             tapWidget(shop->m_ptrDialog->m_ptrCoinTipPanel_BuyButton);
             return std::pair<engine::Node*, ShopLayer*>(screen, shop);
         },
         ShopLayer::RechargeTab, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each opener starts from a fresh menu with no shop left over. The old menu pointer is no
        // longer valid after this, and the lambdas read the member only when called, so they use
        // the new menu.
        scene->removeAllChildrenWithCleanup(true);
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
        // Read after the menu's entry has run, so that only the opener's own sounds are counted.
        const size_t soundsBefore = tabSounds();
        const auto [parent, before] = c.open();
        // The openers do not return the shop they make, so it is found through the static pointer.
        ShopLayer* shop = ShopLayer::s_ptrShopLayer;
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getParent(), parent);
        // A shop that was already open must be the one that changes tab. A second shop could have
        // landed on the same parent or on the shop itself, so both places are counted.
        if (before) {
            EXPECT_EQ(shop, before) << "the shown shop switches, no second one is made";
            EXPECT_EQ(shopsOn(shop), 0u);
        }
        EXPECT_EQ(shopsOn(parent), 1u);
        EXPECT_EQ(testsupport::shownShopTab(shop), c.tab);
        EXPECT_EQ(tabSounds() - soundsBefore, c.sounds);
        EXPECT_EQ(shop->getLocalZOrder(), 0);
    }
}

TEST_F(ShopLayerTest, TabSwitchesSoundOnTheMainMenuAndOffItFromTheSecondOn) {
    struct Case {
        const char* label;
        bool onMainMenu;
        size_t firstSwitchSounds;
    };
    for (const Case& c : {Case{"on the main menu", true, 1}, Case{"on the equipment screen", false, 0}}) {
        SCOPED_TRACE(c.label);
        engine::Node* parent = mainMenu;
        if (!c.onMainMenu) {
            parent = EquipmentLayer::create();
            mainMenu->addChild(parent);
        }
        ShopLayer* shop = addShop(parent);
        const size_t before = tabSounds();
        shop->shopTabCallback(shop->m_ptrShop_MentorNoChosenButton, ENDED);
        // Counting from the reading before the first switch, the total goes 1 then 2 on the main
        // menu, and 0 then 1 on the equipment screen.
        EXPECT_EQ(tabSounds() - before, c.firstSwitchSounds);
        EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::MentorTab);
        shop->shopTabCallback(shop->m_ptrShop_EquipNoChosenButton, engine::ui::Widget::TouchEventType::BEGAN);
        EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::MentorTab) << "only the touch's end switches";
        shop->shopTabCallback(shop->m_ptrShop_EquipNoChosenButton, ENDED);
        EXPECT_EQ(tabSounds() - before, c.firstSwitchSounds + 1);
        EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::EquipTab);
        // Takes this case's shop away, so the next case opens its own with a new first switch.
        shop->removeFromParent();
    }
}

TEST_F(ShopLayerTest, ThePropTabSelectsItsFirstGoodSilentlyAndASenderThatIsNoTabHidesEveryPanel) {
    ShopLayer* shop = addShop(mainMenu);
    // Read before the switch, since the automatic choice of the first good must add nothing,
    // unlike a player's tap on a cell.
    const size_t selections = audio()->countEffectPlays("Audio/MainMenu/item_select.ogg");
    tapWidget(shop->m_ptrShop_PropNoChosenButton);
    EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::PropTab);
    EXPECT_EQ(shop->m_ptrChosenPropCell, static_cast<engine::Ref*>(shop->m_vPropCells[ShopLayer::CoalCell]));
    EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), shop->m_vPropCells[ShopLayer::CoalCell]);
    EXPECT_EQ(shop->m_ptrShop_PropDes->getTextureFile(), "Shop_PropCoalDes.png");
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"), selections);

    // a frame left on an exchange cell goes with the switch
    shop->shopRechargeBGCallback(shop->m_vRechargeCells[0], ENDED);
    tapWidget(shop->m_ptrShop_RechargeNoChosenButton);
    EXPECT_EQ(testsupport::shownShopTab(shop), ShopLayer::RechargeTab);
    EXPECT_EQ(shop->m_ptrRechargeFrame->getParent(), nullptr);
    EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), nullptr);
    // Leaving the prop tab also puts the general description back in place of the coal one seen
    // above.
    EXPECT_EQ(shop->m_ptrShop_PropDes->getTextureFile(), "Shop_PropDes.png");

    // The highlighted button is not among the senders the handler knows as tabs. No panel is
    // chosen, so all five stay hidden and the recharge button falls back to its unchosen look.
    shop->shopTabCallback(shop->m_ptrShop_RechargeChosenButton, ENDED);
    for (const engine::ui::Layout* panel :
         {shop->m_ptrShop_EquipPanel, shop->m_ptrShop_MentorPanel, shop->m_ptrShop_SuitPanel,
          shop->m_ptrShop_PropPanel, shop->m_ptrShop_AndroidRechargePanel}) {
        EXPECT_FALSE(panel->isVisible()) << panel->getName();
    }
    EXPECT_TRUE(shop->m_ptrShop_RechargeNoChosenButton->isVisible());
    EXPECT_FALSE(shop->m_ptrShop_RechargeChosenButton->isVisible());
}

TEST_F(ShopLayerTest, ALeavingShopClearsThePointerSoTheOtherShopsCoinTipStacksANewOne) {
    ShopLayer* lower = addShop(mainMenu);
    ShopLayer* upper = addShop(lower);
    // The pointer holds the shop created last, even though the lower one is still on the tree
    // beneath it.
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, upper);
    tapWidget(upper->getTitleLayer()->m_ptrReturnButton);
    runFrames(1);
    // Leaving clears the pointer and does not hand it back to the lower shop.
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, nullptr) << "even with the lower shop still open";

    lower->addChild(lower->m_ptrDialog.get());
    lower->m_ptrDialog->m_ptrCoinTipPanel->setVisible(true);
    // With the pointer null, the coin tip finds no shop to switch and opens a new one on the lower
    // shop, although that one is itself a shop.
    tapWidget(lower->m_ptrDialog->m_ptrCoinTipPanel_BuyButton);
    ShopLayer* added = ShopLayer::s_ptrShopLayer;
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, lower);
    EXPECT_EQ(added->getParent(), lower);
    EXPECT_EQ(testsupport::shownShopTab(added), ShopLayer::RechargeTab);
}

TEST_F(ShopLayerTest, AShopDestroyedWithoutEverBeingShownClearsThePointer) {
    {
        // The reference keeps the shop alive through the frame, so the end of this block is what
        // destroys it. As it never entered the tree, its destruction has to clear the pointer, not
        // its leaving.
        engine::RefPtr<ShopLayer> unshown(ShopLayer::create());
        ASSERT_EQ(ShopLayer::s_ptrShopLayer, unshown.get());
        runFrames(1);
    }
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, nullptr);
}

TEST_F(ShopLayerTest, EverySuccessTipStartsAtTheSamePointRisesFor0_4SecondsAndHides) {
    ShopLayer* shop = addShop(mainMenu);
    engine::ui::ImageView* tip = shop->m_ptrShop_BuySuccessTip;
    const engine::Vec2 start = tip->getPosition();
    EXPECT_FALSE(tip->isVisible());
    // The second round is the one that matters: the first leaves the tip 150 higher, so without a
    // reset the next one would start from there.
    for (int purchase = 0; purchase < 2; ++purchase) {
        SCOPED_TRACE(purchase);
        shop->showBuyingSuccessTip();
        EXPECT_EQ(tip->getPosition(), start);
        runFrames(12); // 0.2 s
        EXPECT_TRUE(tip->isVisible());
        // Twelve frames are half of the 0.4 seconds, hence half of the 150 rise. One frame moves
        // the tip by about 6, so the tolerance of 8 allows for a frame more or less.
        EXPECT_NEAR(tip->getPositionY(), start.y + 75.f, 8.f);
        EXPECT_EQ(tip->getPositionX(), start.x);
        // Makes 25 frames in all, one more than the 24 that 0.4 seconds take, so the hiding that
        // follows the rise has also run.
        runFrames(13);
        EXPECT_FALSE(tip->isVisible());
        EXPECT_NEAR(tip->getPositionY(), start.y + 150.f, 0.01f);
    }
    // another shop's tip starts from the point the first one found
    ShopLayer* other = addShop(mainMenu);
    // Moves the second shop's tip off its place on purpose. It must still start at the first
    // shop's point, which shows that the point is shared by the shops and not read again.
    other->m_ptrShop_BuySuccessTip->setPosition(start + engine::Vec2(40, 40));
    other->showBuyingSuccessTip();
    EXPECT_EQ(other->m_ptrShop_BuySuccessTip->getPosition(), start);
}

TEST_F(ShopLayerTest, TheMoneyRefreshReachesTheShopsBarTheMainMenusAndBattlePreparationsOnly) {
    BattlePrepare* prepare = BattlePrepare::create();
    mainMenu->addChild(prepare);
    EquipmentLayer* equipment = EquipmentLayer::create();
    mainMenu->addChild(equipment);
    ShopLayer* overPrepare = addShop(prepare);
    // A number no label is likely to show already, so finding it in a bar means that the refresh
    // reached that bar.
    player()->m_nCoin = 4321;
    overPrepare->refreshTitleLayerMoney();
    EXPECT_EQ(overPrepare->getTitleLayer()->m_ptrCoinLabel->getString(), "4321");
    EXPECT_EQ(mainMenu->getTitleLayer()->m_ptrCoinLabel->getString(), "4321");
    EXPECT_EQ(prepare->getTitleLayer()->m_ptrCoinLabel->getString(), "4321");
    // The equipment screen's bar is not refreshed, neither here, where it is only another child of
    // the menu, nor below, where it is the shop's own parent.
    EXPECT_NE(equipment->getTitleLayer()->m_ptrCoinLabel->getString(), "4321");

    ShopLayer* overEquipment = addShop(equipment);
    player()->m_nDiamond = 77;
    overEquipment->refreshTitleLayerMoney();
    EXPECT_EQ(overEquipment->getTitleLayer()->m_ptrDiamondLabel->getString(), "77");
    // Battle preparation still lies on the menu, but it gets the new amount only when the
    // refreshing shop lies directly on it.
    EXPECT_NE(prepare->getTitleLayer()->m_ptrDiamondLabel->getString(), "77") << "not this shop's parent";
    EXPECT_NE(equipment->getTitleLayer()->m_ptrDiamondLabel->getString(), "77");
}

TEST_F(ShopLayerTest, ATouchNoWidgetTakesIsSwallowedAndHidesTheDetailPanel) {
    ShopLayer* shop = addShop(mainMenu);
    // Shown by hand, so that finding it hidden after the tap proves the touch hid it.
    shop->m_ptrEquipProperty->setVisible(true);
    ASSERT_FALSE(mainMenu->m_bFirstClick);
    // beside the shop's 960-wide panel on a 1136-wide screen: no widget of the shop, the map beneath
    tap(1110, 300);
    EXPECT_FALSE(shop->m_ptrEquipProperty->isVisible());
    EXPECT_FALSE(mainMenu->m_bFirstClick) << "the map beneath heard nothing";
}

TEST_F(ShopLayerTest, LeavingReleasesTheFramesAndLeavesTheDialogHostAndPointerBehind) {
    ShopLayer* shop = addShop(mainMenu);
    engine::WeakRef<engine::Sprite> frames[4];
    // The members are replaced by new sprites the test can watch through weak references. These
    // expire only if the shop held the last strong reference to each.
    engine::RefPtr<engine::Sprite>* members[] = {&shop->m_ptrRechargeFrame, &shop->m_ptrPropEquipFrame,
                                                 &shop->m_ptrMentorFrame, &shop->m_ptrSuitFrame};
    for (int each = 0; each < 4; ++each) {
        *members[each] = engine::Sprite::create();
        frames[each] = members[each]->get();
    }
    engine::WeakRef<DialogBoxLayer> dialog(shop->m_ptrDialog.get());
    shop->removeFromParent();
    runFrames(1);
    for (const engine::WeakRef<engine::Sprite>& frame : frames) {
        EXPECT_TRUE(frame.expired());
    }
    // The dialog host was never put on the tree here, so the shop's member is what kept it alive
    // and it goes together with the shop.
    EXPECT_TRUE(dialog.expired());
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, nullptr);
}

// The main menu forgets itself first when its scene goes: a shop open on it leaves after that.
TEST_F(ShopLayerTest, AShopStillOpenWhenTheMapSceneGoesLeavesWithoutTheMenu) {
    ShopLayer* shop = addShop(mainMenu);
    engine::WeakRef<ShopLayer> watched(shop);
    director->replaceScene(engine::Scene::create());
    // The scene is exchanged while frames run, not inside the call, so the results can be checked
    // only afterwards.
    runFrames(2);
    // By the time the shop leaves, the menu's pointer may already be null, so the shop's leaving
    // must not count on a menu being there.
    EXPECT_EQ(MainMenuScene::s_ptrMainMenuScene.get(), nullptr);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, nullptr);
}

} // namespace
