// The shop's prop tab and its diamond-to-coin exchange: the goods, their selection and purchase, the
// exchange offers.
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Achievement.h"
#include "game/profile/Supply.h"
#include "game/services/Util.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// Fixture for the prop tab and the exchange. Most of its tests choose a cell through one callback
// and buy through another, then compare the player, the dialog's panels and a second Player read
// back from storage.
class ShopPropTabTest : public testsupport::ShopFixture {
protected:
    // Both signs are required: the grey effect is attached and the button takes no touches. A
    // false result may mean that just one of them is missing, so a test that wants the button
    // fully restored also checks that the effect is gone.
    static bool greyed(const engine::ui::Button* button) {
        return button->getChildByName(Util::GREY_EFFECT_NAME) != nullptr && !button->isTouchEnabled();
    }
    static int32_t spent(int32_t slot) { return Achievement::ofProfile(slot)->m_nCount; }
};

// The double experience flag is set before the shop opens, because the owned markers are checked
// without any further call. One good is owned and two are not, so a marker tied to the wrong flag
// would show.
TEST_F(ShopPropTabTest, TheGoodsShowTheirPricesPackCountsAndOwnedMarkers) {
    player()->m_b2EXP = true;
    ShopLayer* shop = openShop();
    // The prices are in cell order. The two large ones are the coins for the coal and drug packs;
    // 200, 45 and 180 are the diamonds for the super drugs, the bag extension and double drops,
    // the amounts the purchase test pays or just misses.
    const char* const prices[] = {"100000", "150000", "200", "120", "45", "120", "140", "180"};
    for (int32_t good = 0; good < ShopLayer::PROP_CELL_COUNT; ++good) {
        EXPECT_EQ(shop->m_vPropPriceLabels[good]->getString(), prices[good]) << good;
        EXPECT_EQ(shop->m_vPropPriceLabels[good]->getCharacterOffset(), -9.f);
        // Owned goods and super coal stay touchable as well, since a tap shows their description.
        // What blocks a sale is the greyed buy button.
        EXPECT_TRUE(shop->m_vPropCells[good]->isTouchEnabled());
    }
    // The labels give the size of a pack, and a purchase must grant the same number: 30 drugs and
    // 15 heal bottles.
    const std::pair<const engine::ui::TextAtlas*, const char*> counts[] = {
        {shop->m_ptrShop_CoalNumLabel, "100"},     {shop->m_ptrShop_DrugNumLabel, "30"},
        {shop->m_ptrShop_SuperDrugNumLabel, "10"}, {shop->m_ptrShop_HealBottleNumLabel, "15"},
        {shop->m_ptrShop_SuperCoalNumLabel, "10"},
    };
    for (const auto& [label, count] : counts) {
        EXPECT_EQ(label->getString(), count) << label->getName();
        EXPECT_EQ(label->getCharacterOffset(), -9.f);
    }
    // the one-off goods carry no count, only their owned marker
    for (int32_t good : {ShopLayer::BagExpansionCell, ShopLayer::DoubleExpCell, ShopLayer::DoubleDropsCell}) {
        // The children are searched by name, so a count label added to one of these cells would be
        // noticed even if the shop had no field for it.
        for (const engine::Node* child : shop->m_vPropCells[good]->getChildren()) {
            EXPECT_EQ(child->getName().find("NumLabel"), std::string::npos) << child->getName();
        }
    }
    EXPECT_FALSE(shop->m_ptrShop_BagCellBuyed->isVisible());
    EXPECT_TRUE(shop->m_ptrShop_EXPBuyed->isVisible());
    EXPECT_FALSE(shop->m_ptrShop_DropBuyed->isVisible());
    // The frame hangs on no cell, so nothing is chosen when the shop opens.
    EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), nullptr);
}

// The taps alternate between goods that cannot be bought and goods that can, so the button has to
// turn grey, recover, turn grey again for another reason and recover once more.
TEST_F(ShopPropTabTest, SelectingAGoodFramesItShowsItsDescriptionAndGreysAGoodNotForSale) {
    player()->m_b2EXP = true;
    ShopLayer* shop = openShop();
    engine::ui::Button* buy = shop->m_ptrShop_PropBuyButton;
    shop->shopPropBGCallback(shop->m_vPropCells[ShopLayer::DoubleExpCell], ENDED);
    EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), shop->m_vPropCells[ShopLayer::DoubleExpCell]);
    EXPECT_EQ(shop->m_ptrShop_PropDes->getTextureFile(), "Shop_PropEXPDes.png");
    EXPECT_TRUE(greyed(buy)) << "owned already";
    shop->shopPropBGCallback(shop->m_vPropCells[ShopLayer::CoalCell], ENDED);
    EXPECT_FALSE(greyed(buy));
    // The check before it would also pass if only touching had been enabled again. This one makes
    // sure that the grey effect itself has been taken off.
    EXPECT_EQ(buy->getChildByName(Util::GREY_EFFECT_NAME), nullptr);
    shop->shopPropBGCallback(shop->m_vPropCells[ShopLayer::SuperCoalCell], ENDED);
    EXPECT_TRUE(greyed(buy)) << "super coal is shown, not sold";
    EXPECT_EQ(shop->m_ptrShop_PropDes->getTextureFile(), "Shop_PropSuperCoalDes.png");
    shop->shopPropBGCallback(shop->m_vPropCells[ShopLayer::DoubleDropsCell], ENDED);
    EXPECT_FALSE(greyed(buy));
    // Four taps give four sounds. A good that is not for sale sounds like the others.
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"), 4u);
}

TEST_F(ShopPropTabTest, APurchasePaysOnceGrantsItsGoodAndIsStored) {
    // One purchase attempt. The hook named before runs once the profile has been reset, and
    // granted runs only when the good is sold. An empty log means that no platform call at all is
    // expected.
    struct Case {
        const char* label;
        int32_t good;            // -1: nothing chosen
        int32_t coins, diamonds; // held before
        std::function<void()> before;
        bool bought;
        const char* tip; // "CoinTipPanel", "DiamondTipPanel", "ShopBuyTipPanel" or none
        std::string log;
        std::function<void(ShopLayer*)> granted;
    };
    // The successful cases hold exactly the price and the failing ones a single unit less, which
    // pins the comparison at its limit: 150000 coins buy the drugs, 99999 do not buy the coal. The
    // last three cases hold 1000 diamonds, so their refusal cannot come from the price.
    const Case cases[] = {
        {"the drug pack for exactly its coins", ShopLayer::DrugCell, 150000, 0, [] {}, true, nullptr,
         "buyLog \"Drug\" 30",
         [](ShopLayer*) { EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::Drug), 30); }},
        {"the coal pack one coin short", ShopLayer::CoalCell, 99999, 0, [] {}, false, "CoinTipPanel", "",
         [](ShopLayer*) {}},
        {"the heal bottles for exactly their diamonds", ShopLayer::HealBottleCell, 0, 120, [] {}, true,
         nullptr, "buyLog \"HP_Bottle\" 15",
         [](ShopLayer*) { EXPECT_EQ(Supply::countOf(player()->m_vSupplies, Supply::HealBottle), 15); }},
        {"the super drugs one diamond short", ShopLayer::SuperDrugCell, 0, 199, [] {}, false,
         "DiamondTipPanel", "", [](ShopLayer*) {}},
        {"the bag extension", ShopLayer::BagExpansionCell, 0, 45, [] {}, true, nullptr,
         "buyLog \"Bag_Space\" 1",
         [](ShopLayer* shop) {
             // The purchase has to refresh the open shop at once: the marker appears and the
             // button turns grey without the cell being tapped again.
             EXPECT_TRUE(player()->m_bSupplyBagUnLock);
             EXPECT_TRUE(shop->m_ptrShop_BagCellBuyed->isVisible());
             EXPECT_TRUE(greyed(shop->m_ptrShop_PropBuyButton));
         }},
        {"double drops", ShopLayer::DoubleDropsCell, 0, 180, [] {}, true, nullptr, "",
         [](ShopLayer* shop) {
             EXPECT_TRUE(player()->m_b2Droplist);
             EXPECT_TRUE(shop->m_ptrShop_DropBuyed->isVisible());
         }},
        {"double experience owned already", ShopLayer::DoubleExpCell, 0, 1000,
         [] { player()->m_b2EXP = true; }, false, nullptr, "", [](ShopLayer*) {}},
        {"super coal, which the profile cannot hold", ShopLayer::SuperCoalCell, 0, 1000, [] {}, false,
         nullptr, "", [](ShopLayer*) {}},
        {"nothing chosen", -1, 0, 1000, [] {}, false, "ShopBuyTipPanel", "", [](ShopLayer*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->initPlayerFirstTime();
        player()->m_vSupplies.clear();
        // The one-off goods are cleared along with the supplies, so what an earlier case bought
        // cannot block a later one. The case's own hook must come after this line, because it may
        // set one of these flags again.
        player()->m_bSupplyBagUnLock = player()->m_b2EXP = player()->m_b2Droplist = false;
        player()->m_nCoin = c.coins;
        player()->m_nDiamond = c.diamonds;
        c.before();
        ShopLayer* shop = openShop();
        if (c.good >= 0) {
            shop->shopPropBGCallback(shop->m_vPropCells[c.good], ENDED);
        }
        // The case's purse decides which spending count is watched: a case that holds diamonds
        // pays in diamonds.
        const bool diamonds = c.diamonds > 0;
        const int32_t spendSlot = diamonds ? Achievement::SPEND_DIAMOND_SLOT : Achievement::SPEND_COIN_SLOT;
        const int32_t spentBefore = spent(spendSlot);
        takeJavaCalls();
        const int savesBefore = saves;

        shop->shopPropBuyCallback(shop->m_ptrShop_PropBuyButton, ENDED);
        EXPECT_EQ(saves, savesBefore + 1) << "saved once, bought or not";
        const std::vector<std::string> calls = takeJavaCalls();
        DialogBoxLayer* dialog = shop->m_ptrDialog.get();
        for (const auto& [name, panel] :
             {std::pair<std::string, engine::ui::Layout*>{"CoinTipPanel", dialog->m_ptrCoinTipPanel},
              {"DiamondTipPanel", dialog->m_ptrDiamondTipPanel},
              {"ShopBuyTipPanel", dialog->m_ptrShopBuyTipPanel}}) {
            // The null test must come first, since comparing a std::string with a null pointer is
            // undefined. With no tip expected, all three panels have to be hidden.
            EXPECT_EQ(panel->isVisible(), c.tip && name == c.tip) << name;
        }
        // The dialog joins the shop only to show a tip. A good owned already and super coal are
        // refused without one.
        EXPECT_EQ(dialog->getParent(), c.tip ? shop : nullptr);
        if (!c.bought) {
            EXPECT_EQ(player()->m_nCoin, c.coins);
            EXPECT_EQ(player()->m_nDiamond, c.diamonds);
            EXPECT_TRUE(player()->m_vSupplies.empty());
            EXPECT_FALSE(player()->m_bSupplyBagUnLock);
            EXPECT_EQ(spent(spendSlot), spentBefore);
            // A refused purchase must not reach the purchase log either.
            EXPECT_TRUE(calls.empty());
            shop->removeFromParent();
            continue;
        }
        EXPECT_EQ(player()->m_nCoin + player()->m_nDiamond, 0);
        // The amount held was exactly the price, so the count has to rise by all of it, for
        // instance by 150000 for the drugs.
        EXPECT_EQ(spent(spendSlot) - spentBefore, diamonds ? c.diamonds : c.coins);
        if (!c.log.empty()) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.log), calls.end());
        } else {
            EXPECT_TRUE(calls.empty());
        }
        c.granted(shop);
        runFrames(2);
        EXPECT_TRUE(shop->m_ptrShop_BuySuccessTip->isVisible());

        // A second Player loads what was saved. Payment, good and achievement count must all be in
        // place when the save is made; a save placed before one of them would leave the stored
        // copy behind the live one.
        Player stored;
        stored.Deserialize();
        EXPECT_EQ(stored.m_nCoin, 0);
        EXPECT_EQ(stored.m_nDiamond, 0);
        EXPECT_EQ(stored.m_vSupplies.size(), player()->m_vSupplies.size());
        EXPECT_EQ(stored.m_bSupplyBagUnLock, player()->m_bSupplyBagUnLock);
        EXPECT_EQ(stored.m_b2Droplist, player()->m_b2Droplist);
        EXPECT_EQ(stored.m_vAchievements[static_cast<size_t>(spendSlot)].m_nCount, spent(spendSlot));
        shop->removeFromParent();
    }
}

// The exchange is tried with too few diamonds and then with exactly enough. The first try must
// change nothing but the frame, the second must add its coins to those already held.
TEST_F(ShopPropTabTest, TheExchangeMovesItsFrameFirstAndTradesDiamondsForCoinsStoredWithTheirCount) {
    player()->m_nDiamond = 39;
    player()->m_nCoin = 5;
    ShopLayer* shop = openShop();
    EXPECT_EQ(shop->m_vRechargeCoinLabels[0]->getString(), "100000");
    EXPECT_EQ(shop->m_vRechargeCoinLabels[0]->getCharacterOffset(), -8.f);
    EXPECT_EQ(shop->m_vRechargePriceLabels[1]->getString(), "100");
    EXPECT_FLOAT_EQ(shop->m_ptrRechargeFrame->getScaleX(), 0.9f);
    // The frame is first moved to cell 1. Otherwise its arrival at cell 0 with the refused
    // exchange could not be told from a frame that had been there before.
    shop->shopRechargeBGCallback(shop->m_vRechargeCells[1], ENDED);
    EXPECT_EQ(shop->m_ptrRechargeFrame->getParent(), shop->m_vRechargeCells[1]);

    shop->androidShopRechargeBuyCallback(shop->m_vRechargeBuyButtons[0], ENDED);
    EXPECT_EQ(shop->m_ptrRechargeFrame->getParent(), shop->m_vRechargeCells[0]) << "moved all the same";
    EXPECT_TRUE(shop->m_ptrDialog->m_ptrDiamondTipPanel->isVisible());
    EXPECT_EQ(player()->m_nDiamond, 39);
    EXPECT_EQ(player()->m_nCoin, 5);

    player()->m_nDiamond = 100;
    shop->androidShopRechargeBuyCallback(shop->m_vRechargeBuyButtons[1], ENDED);
    // The second offer gives 350000 coins for 100 diamonds. With the 5 coins held before, the sum
    // is 350005, which shows that the coins are added and not set.
    EXPECT_EQ(player()->m_nCoin, 350005);
    EXPECT_EQ(player()->m_nDiamond, 0);
    // The exchange counts as spending diamonds. The refused attempt added nothing, or the total
    // would be above 100.
    EXPECT_EQ(spent(Achievement::SPEND_DIAMOND_SLOT), 100);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/get_coin.ogg"), 1u);
    EXPECT_EQ(shop->getTitleLayer()->m_ptrCoinLabel->getString(), "350005");
    Player stored;
    stored.Deserialize();
    EXPECT_EQ(stored.m_nCoin, 350005);
    EXPECT_EQ(stored.m_nDiamond, 0);
    EXPECT_EQ(stored.m_vAchievements[Achievement::SPEND_DIAMOND_SLOT].m_nCount, 100);
    // In the purchase tests the success tip is visible after two frames. Waiting as long here
    // makes sure that its absence is not merely a matter of time.
    runFrames(2);
    EXPECT_FALSE(shop->m_ptrShop_BuySuccessTip->isVisible()) << "the exchange shows no success tip";
}

} // namespace
