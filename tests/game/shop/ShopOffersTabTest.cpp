// The shop's equipment offers: the run's draws, the piece the strengthening panel lacks, the detail of
// an offer, its purchase and the refresh.
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Achievement.h"
#include "game/services/RandomScript.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/EnpowerPanel.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

namespace {

using E = Equipment;
// The tests hand this touch type straight to the shop's callbacks, so each call stands for a
// finished touch without going through touch dispatch.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// the draws' candidates: suits MossHermit, RazorSaint, MonkeyKing, VORNASKE; parts upper body, lower
// body, flag, decoration, weapon
constexpr int MOSS_HERMIT = 0, RAZOR_SAINT = 1, MONKEY_KING = 2, VORNASKE = 3;
// These numbers are positions in the lists the draws pick from, not Equipment enumerators. They
// belong in scripted draws alone; what a shop then holds is compared with E:: values.
constexpr int UPPER = 0, LOWER = 1, FLAG = 2, DECORATION = 3, WEAPON = 4;

// Fixture for the equipment offers. A test scripts the random draws before it opens its first
// shop, because that build uses them up; shops opened later take over the same offers. The helpers
// then read the offers back from a shop and the achievement counts from the profile.
class ShopOffersTabTest : public testsupport::ShopFixture {
protected:
    // The first build's draws: the eight suits, then the eight parts; the map is up first, so only the
    // shop draws them.
    void scriptFirstOffers(const std::vector<int>& suits, const std::vector<int>& parts) {
        openMap();
        // The two lists go in as one sequence, all suits before all parts, since the first build
        // reads them in that order. Cell 3 therefore takes the 4th value as its suit and the 12th
        // as its part. A refresh reads its draws in another order.
        std::vector<int> draws = suits;
        draws.insert(draws.end(), parts.begin(), parts.end());
        Util::scriptRandom(draws);
    }
    // Reduces each offer to its suit and part, in cell order. The pairs are copies, so a result
    // can still be compared after its shop has been removed, and two shops compare equal whatever
    // the other fields of their pieces hold.
    static std::vector<std::pair<E::Serial, E::Type>> offersOf(const ShopLayer* shop) {
        std::vector<std::pair<E::Serial, E::Type>> offers;
        for (const E& offer : shop->m_vEquipOffers) {
            offers.emplace_back(offer.m_eSerial, offer.m_eType);
        }
        return offers;
    }
    // Reads the running count of one achievement slot. The tests use it for the amounts spent and
    // also for the number of first purchases, so the unit depends on the slot.
    static int32_t spent(int32_t slot) { return Achievement::ofProfile(slot)->m_nCount; }
};

// Follows one set of offers through three shops: the first draws it, the second takes it over, is
// refused a refresh and then pays for one, and the third must show the renewed set. This proves
// that a refresh changes the run's offers and not just those of the open layer.
TEST_F(ShopOffersTabTest, TheRunsOffersStayFromShopToShopUntilARefreshForTenDiamonds) {
    scriptFirstOffers(
        {MOSS_HERMIT, RAZOR_SAINT, MONKEY_KING, VORNASKE, MOSS_HERMIT, RAZOR_SAINT, MONKEY_KING, VORNASKE},
        {WEAPON, DECORATION, FLAG, LOWER, UPPER, WEAPON, DECORATION, FLAG});
    ShopLayer* first = openShop();
    const auto offers = offersOf(first);
    ASSERT_EQ(offers.size(), 8u);
    // Cell 0 pairs the first suit with the first part, cell 3 VORNASKE with LOWER and cell 7
    // VORNASKE with FLAG. Checking a middle and a last cell would reveal lists read in the wrong
    // order or shifted.
    EXPECT_EQ(offers[0], std::make_pair(E::MossHermit, E::Weapon));
    EXPECT_EQ(offers[3], std::make_pair(E::VORNASKE, E::LowerBody));
    EXPECT_EQ(offers[7], std::make_pair(E::VORNASKE, E::Flag));
    EXPECT_EQ(first->m_vEquipImages[0]->getTextureFile(),
              E(E::MossHermit, E::Weapon, false, 0, 1, 0, 0).getSpriteResName() + ".png");
    // The cell's name picture ends in "Name1.png", while the detail panel shows the same piece's
    // picture ending in "Name.png".
    EXPECT_EQ(first->m_vEquipNames[0]->getTextureFile(),
              E(E::MossHermit, E::Weapon, false, 0, 1, 0, 0).getSpriteResName() + "Name1.png");
    first->removeFromParent();
    ShopLayer* second = openShop();
    EXPECT_EQ(offersOf(second), offers);

    // nine diamonds: the tip, the same offers, the frame gone
    player()->m_nDiamond = 9;
    // Opening the tab frames the first cell. Without this step the frame would have no parent to
    // begin with, and the later check that the refused refresh detaches it would prove nothing.
    second->shopTabCallback(second->m_ptrShop_EquipNoChosenButton, ENDED);
    ASSERT_EQ(second->m_ptrPropEquipFrame->getParent(), second->m_vEquipCells[0]);
    second->shopEquipRefreshCallback(second->m_ptrShop_EquipRefreshButton, ENDED);
    EXPECT_TRUE(second->m_ptrDialog->m_ptrDiamondTipPanel->isVisible());
    EXPECT_EQ(second->m_ptrDialog->getParent(), second);
    EXPECT_EQ(second->m_ptrPropEquipFrame->getParent(), nullptr);
    EXPECT_EQ(offersOf(second), offers);
    EXPECT_EQ(player()->m_nDiamond, 9);

    // ten diamonds: new draws, a suit and a part for each cell in turn; no spending counted
    player()->m_nDiamond = 10;
    const int32_t spentBefore = spent(Achievement::SPEND_DIAMOND_SLOT);
    const int savesBefore = saves;
    std::vector<int> draws;
    // A refresh draws cell by cell, unlike the first build. The script therefore alternates suit
    // and part: 2, 1 for cell 0 (MonkeyKing, lower body), then 1, 0 for cell 1 (RazorSaint, upper
    // body), and so on for 16 values.
    for (int cell = 0; cell < 8; ++cell) {
        draws.push_back(cell % 2 ? RAZOR_SAINT : MONKEY_KING);
        draws.push_back(cell % 2 ? UPPER : LOWER);
    }
    Util::scriptRandom(draws);
    second->shopEquipRefreshCallback(second->m_ptrShop_EquipRefreshButton, ENDED);
    EXPECT_EQ(player()->m_nDiamond, 0);
    // The ten diamonds leave the purse, but the spending achievement must not move. Buying a good
    // for diamonds does raise that count.
    EXPECT_EQ(spent(Achievement::SPEND_DIAMOND_SLOT), spentBefore);
    EXPECT_GT(saves, savesBefore);
    const auto renewed = offersOf(second);
    EXPECT_EQ(renewed[0], std::make_pair(E::MonkeyKing, E::LowerBody));
    EXPECT_EQ(renewed[1], std::make_pair(E::RazorSaint, E::UpperBody));
    // The title's label has to be updated by the refresh itself: 10 less 10 leaves "0", with no
    // frame run in between.
    EXPECT_EQ(second->getTitleLayer()->m_ptrDiamondLabel->getString(), "0");
    // the first new offer is the one chosen and shown
    EXPECT_EQ(second->m_ptrChosenEquipCell, static_cast<engine::Ref*>(second->m_vEquipCells[0]));
    EXPECT_EQ(second->m_ptrPropEquipFrame->getParent(), second->m_vEquipCells[0]);
    EXPECT_TRUE(second->m_ptrShop_EquipDesPanel->isVisible());
    second->removeFromParent();
    EXPECT_EQ(offersOf(openShop()), renewed);
}

// Whole-suit price times 0.5 for a weapon and 0.25 for another part, truncated; the lacking piece is
// priced by its own suit and part.
TEST_F(ShopOffersTabTest, OffersArePricedByTheirSuitAndPartAndTheLackingPieceComesFirst) {
    // One price case: the piece the strengthening panel lacks, if there is one, and the suit,
    // part, currency and amount expected in the first cell.
    struct Case {
        const char* label;
        int lackingSerial; // -1: no lacking piece
        int lackingPart;
        E::Serial firstSerial;
        E::Type firstPart;
        int32_t currency, amount;
    };
    // The amounts follow from the whole-suit prices: MossHermit costs 100000 coins, so its weapon
    // costs 100000 x 0.5 = 50000. BrassKnight costs 800 diamonds, so its weapon costs 400 and its
    // flag 800 x 0.25 = 200. BrassKnight is not among the draws' candidates and can reach the
    // first cell only as the lacking piece.
    const Case cases[] = {
        {"a MossHermit weapon", -1, 0, E::MossHermit, E::Weapon, ShopLayer::Coins, 50000},
        {"a lacking BrassKnight weapon", E::BrassKnight, E::Weapon, E::BrassKnight, E::Weapon,
         ShopLayer::Diamonds, 400},
        {"a lacking BrassKnight flag", E::BrassKnight, E::Flag, E::BrassKnight, E::Flag, ShopLayer::Diamonds,
         200},
    };
    // Only the first two cells matter here. The zeros are valid draws too and stand for MossHermit
    // and the upper body.
    scriptFirstOffers({MOSS_HERMIT, VORNASKE, 0, 0, 0, 0, 0, 0}, {WEAPON, FLAG, 0, 0, 0, 0, 0, 0});
    EquipmentLayer* screen = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!screen) {
            screen = EquipmentLayer::create();
            mainMenu->addChild(screen);
        }
        // The panel and its three fields must be ready before the shop is created, because the
        // first offer and its price are checked right after the shop joins the screen. A serial of
        // -1 goes with a cleared flag.
        Enpower* enpower = testsupport::addEnpowerPanel(screen);
        enpower->m_bHasLackingPiece = c.lackingSerial >= 0;
        enpower->m_nLackingPieceSerial = c.lackingSerial;
        enpower->m_nLackingPieceType = c.lackingPart;
        ShopLayer* shop = ShopLayer::create();
        screen->addChild(shop);
        EXPECT_EQ(offersOf(shop)[0], std::make_pair(c.firstSerial, c.firstPart));
        EXPECT_EQ(shop->m_vEquipPrices[0].m_nCurrency, c.currency);
        EXPECT_EQ(shop->m_vEquipPrices[0].m_nAmount, c.amount);
        EXPECT_EQ(shop->m_vEquipCoinLabels[0]->getString(), std::to_string(c.amount));
        EXPECT_EQ(shop->m_vEquipCoinIcons[0]->getTextureFile(),
                  c.currency == ShopLayer::Coins ? "Shop_CoinIcon.png" : "Shop_DiamondIcon.png");
        EXPECT_EQ(offersOf(shop)[1], std::make_pair(E::VORNASKE, E::Flag)) << "the other offers stay";
        // A flag takes a quarter of the suit's price: 130 x 0.25 = 32.5, and the fraction is
        // dropped. Rounding up would give 33.
        EXPECT_EQ(shop->m_vEquipPrices[1].m_nAmount, 32) << "130 x 0.25, truncated";
        EXPECT_EQ(shop->m_vEquipPrices[1].m_nCurrency, ShopLayer::Diamonds);
        // Shop and panel are made anew for each case while the screen stays. The drawn offers
        // outlive the shop, so the single script serves all the cases.
        shop->removeFromParent();
        enpower->removeFromParent();
    }
}

// Three shops in turn: the first draws a RazorSaint upper body for cell 0, the second opens beside
// a panel that lacks a MonkeyKing decoration, and the third opens with no panel left. The third
// must still offer the decoration, so the lacking piece has replaced the drawn one in the run's
// offers.
TEST_F(ShopOffersTabTest, ALackingPieceOfACandidateSuitStaysTheFirstOfferAfterThePanelHasGone) {
    scriptFirstOffers({RAZOR_SAINT, 0, 0, 0, 0, 0, 0, 0}, {UPPER, 0, 0, 0, 0, 0, 0, 0});
    // This shop is opened only to have the offers drawn, so that the lacking piece later meets an
    // existing first offer.
    openShop()->removeFromParent();
    EquipmentLayer* screen = EquipmentLayer::create();
    mainMenu->addChild(screen);
    Enpower* enpower = testsupport::addEnpowerPanel(screen);
    enpower->m_bHasLackingPiece = true;
    enpower->m_nLackingPieceSerial = E::MonkeyKing;
    enpower->m_nLackingPieceType = E::Decoration;
    ShopLayer* shop = ShopLayer::create();
    screen->addChild(shop);
    shop->removeFromParent();
    screen->removeFromParent();
    runFrames(1);
    // If the panel were still registered, the last shop could take the lacking piece from it again
    // and the final check would pass for the wrong reason. The frame run before lets the removed
    // screen go.
    ASSERT_EQ(Enpower::s_ptrEnpower, nullptr);
    EXPECT_EQ(offersOf(openShop())[0], std::make_pair(E::MonkeyKing, E::Decoration));
}

// Per part: the two icons, and which value is a percentage (rates), laid out from the right.
TEST_F(ShopOffersTabTest, AnOffersDetailShowsItsIconsAndValuesByPart) {
    // One tapped cell with the pictures expected for its two bonuses, and whether each value is
    // followed by a percent sign.
    struct Case {
        const char* label;
        int offer;
        const char* firstIcon;
        const char* secondIcon;
        bool firstPercent, secondPercent;
    };
    // Cells 0 and 1 are both weapons because a weapon's second bonus depends on its suit: agility
    // for MossHermit, critical rate for VORNASKE. Cells 2 to 5 take one other part each.
    scriptFirstOffers({MOSS_HERMIT, VORNASKE, RAZOR_SAINT, MONKEY_KING, MOSS_HERMIT, 0, 0, 0},
                      {WEAPON, WEAPON, UPPER, LOWER, FLAG, DECORATION, 0, 0});
    const Case cases[] = {
        {"an agility weapon", 0, "Shop_EquipAttack.png", "Shop_EquipAgility.png", false, true},
        {"a critical-rate weapon", 1, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png", false, true},
        {"an upper body", 2, "Shop_EquipDefense.png", "Shop_EquipHp.png", false, false},
        {"a lower body", 3, "Shop_EquipDefense.png", "Shop_EquipAgility.png", false, true},
        {"a flag", 4, "Shop_EquipCritAttacked.png", "Shop_EquipHp.png", true, false},
        {"a decoration", 5, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png", false, true},
    };
    ShopLayer* shop = openShop();
    // The tab chooses its first offer by itself, and that must play no sound. The total at the end
    // of the test can then count one sound for each tap.
    shop->shopTabCallback(shop->m_ptrShop_EquipNoChosenButton, ENDED);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"), 0u)
        << "the tab's selection is silent";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first case taps the cell the tab has already chosen. It must still play its sound,
        // or the final total would be one short.
        shop->shopEquipBGCallback(shop->m_vEquipCells[c.offer], ENDED);
        const E& piece = shop->m_vEquipOffers[static_cast<size_t>(c.offer)];
        EXPECT_EQ(shop->m_ptrPropEquipFrame->getParent(), shop->m_vEquipCells[c.offer]);
        EXPECT_TRUE(shop->m_ptrShop_EquipDesPanel->isVisible());
        EXPECT_FALSE(shop->m_ptrShop_EquipDes->isVisible());
        EXPECT_EQ(shop->m_ptrShop_EquipName->getTextureFile(), piece.getSpriteResName() + "Name.png");
        EXPECT_EQ(shop->m_ptrShop_EquipProperty1->getTextureFile(), c.firstIcon);
        EXPECT_EQ(shop->m_ptrShop_EquipProperty2->getTextureFile(), c.secondIcon);
        EXPECT_EQ(shop->m_ptrShop_EquipPer1->isVisible(), c.firstPercent);
        EXPECT_EQ(shop->m_ptrShop_EquipPer2->isVisible(), c.secondPercent);
        // A rate is held as a fraction: 0.25 is shown as 25 beside the percent sign, and other
        // values are shown as they are. Both are cut to whole numbers, and the expected text uses
        // the same cast so that it agrees to the digit.
        const float first = piece.getBonusValue(piece.m_vAddOns[0]);
        const float second = piece.getBonusValue(piece.m_vAddOns[1]);
        EXPECT_EQ(shop->m_ptrShop_EquipPropertyLabel1->getString(),
                  std::to_string(static_cast<int>(c.firstPercent ? first * 100.f : first)));
        EXPECT_EQ(shop->m_ptrShop_EquipPropertyLabel2->getString(),
                  std::to_string(static_cast<int>(c.secondPercent ? second * 100.f : second)));
        // right to left: [icon][plus][value][percent]
        EXPECT_LT(shop->m_ptrShop_EquipProperty2->getPositionX(), shop->m_ptrShop_EquipPlus2->getPositionX());
        EXPECT_LT(shop->m_ptrShop_EquipPlus2->getPositionX(),
                  shop->m_ptrShop_EquipPropertyLabel2->getPositionX());
        if (c.secondPercent) {
            EXPECT_LT(shop->m_ptrShop_EquipPropertyLabel2->getPositionX(),
                      shop->m_ptrShop_EquipPer2->getPositionX());
        } else {
            // Without a percent sign the value sits at its stored position. The upper body comes
            // after two weapons with percentages, so this also shows that an earlier shift does
            // not stick.
            EXPECT_EQ(shop->m_ptrShop_EquipPropertyLabel2->getPosition(), shop->m_posEquipPropertyLabel2);
        }
    }
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"), std::size(cases));
}

TEST_F(ShopOffersTabTest, BuyingAnOfferPaysOnceAndGivesThePieceOrItsFragments) {
    // One purchase attempt: what the player owns and holds, whether an offer is chosen first, and
    // whether the piece is expected to be sold.
    struct Case {
        const char* label;
        bool owned;
        int32_t coins;
        bool chosen;
        bool bought;
    };
    const Case cases[] = {
        {"a new piece for exactly its coins", false, 50000, true, true},
        {"a piece owned already", true, 50000, true, true},
        {"one coin short", false, 49999, true, false},
        {"nothing chosen", false, 50000, false, false},
    };
    // Scripted once for all the cases: the MossHermit weapon stays in cell 0 for each new shop,
    // even though the player is reset in between.
    scriptFirstOffers({MOSS_HERMIT, 0, 0, 0, 0, 0, 0, 0}, {WEAPON, 0, 0, 0, 0, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The reset comes first, since the lines after it override parts of the new profile. It
        // also restarts the achievement counts, which is why both successful cases can expect
        // exactly one first purchase and 50000 coins spent.
        player()->initPlayerFirstTime();
        player()->m_vInventory.clear();
        player()->m_vFragments.clear();
        player()->m_nCoin = c.coins;
        if (c.owned) {
            player()->m_vInventory.push_back({E(E::MossHermit, E::Weapon, false, 0, 1, 0, 0)});
        }
        ShopLayer* shop = openShop();
        // A newly opened shop has no offer chosen as long as the tab's button is not used, so
        // skipping this tap is enough for the last case.
        if (c.chosen) {
            shop->shopEquipBGCallback(shop->m_vEquipCells[0], ENDED);
        }
        // The result is dropped on purpose: calls made while the shop opened must not be mixed up
        // with those of the purchase.
        takeJavaCalls();
        const int savesBefore = saves;
        shop->shopEquipBuyCallback(shop->m_ptrShop_EquipBuyButton, ENDED);
        EXPECT_GT(saves, savesBefore) << "saved in every case";
        DialogBoxLayer* dialog = shop->m_ptrDialog.get();
        // The missing choice is reported before the price is looked at, so the two tips exclude
        // each other. One coin short with an offer chosen gives the coin tip.
        EXPECT_EQ(dialog->m_ptrShopBuyTipPanel->isVisible(), !c.chosen);
        EXPECT_EQ(dialog->m_ptrCoinTipPanel->isVisible(), c.chosen && !c.bought);
        const std::vector<std::string> calls = takeJavaCalls();
        const bool logged =
            std::find(calls.begin(), calls.end(), "buyLog \"MossHermit_Weapon\" 1") != calls.end();
        EXPECT_EQ(logged, c.bought);
        if (!c.bought) {
            EXPECT_EQ(player()->m_nCoin, c.coins);
            EXPECT_TRUE(player()->m_vInventory.empty());
            shop->removeFromParent();
            continue;
        }
        EXPECT_EQ(player()->m_nCoin, 0);
        // The inventory holds one column with one piece in both cases. A piece owned already is
        // not added a second time but turns into 7 fragments.
        ASSERT_EQ(player()->m_vInventory.size(), 1u);
        EXPECT_EQ(player()->m_vInventory[0].size(), 1u);
        EXPECT_EQ(player()->m_vFragments.size(), c.owned ? 7u : 0u);
        EXPECT_EQ(spent(Achievement::FIRST_BUY_SLOT), 1);
        EXPECT_EQ(spent(Achievement::SPEND_COIN_SLOT), 50000);
        runFrames(2);
        EXPECT_TRUE(shop->m_ptrShop_BuySuccessTip->isVisible());
        EXPECT_EQ(shop->m_vEquipOffers[0].m_eSerial, E::MossHermit) << "the offer stays on sale";
        shop->removeFromParent();
    }
}

} // namespace
