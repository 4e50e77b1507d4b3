// The shop's suit tab: its cards, their turns, the figures' attacks, the part details and the purchase.
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Achievement.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using E = Equipment;
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// Fixture for the suit tab. Some tests call the shop's callbacks directly, which skips touch
// dispatch; those about the blocker tap widgets, because only a real tap can land on a node lying
// above. Animations are stepped with runFrames at 60 frames a second.
class ShopSuitTabTest : public testsupport::ShopFixture {
protected:
    // Full turns count as square on, so 0, 360 and -720 degrees pass, while 180 degrees, a card
    // seen from behind, does not. The small tolerance absorbs float error from the stepped
    // rotation.
    static bool squareOn(const engine::Node* node) {
        return std::fmod(std::fabs(node->getRotation3D().y), 360.f) < 0.01f;
    }
    // A running total of the selection sound. Tests take the value before a step and compare the
    // difference.
    size_t selections() const { return audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"); }
};

TEST_F(ShopSuitTabTest, TheCardsShowPricesCurrenciesFiguresAndTheLocksOfTheReachedStage) {
    // One reached stage and whether cards 5 and 6, MonkeyKing and VORNASKE, are still locked
    // there.
    struct Case {
        const char* label;
        int32_t chapter, stage;
        bool card5Locked, card6Locked;
    };
    // The stages lie around the unlocking points. At 3-6 VORNASKE is open and MonkeyKing is not,
    // and one stage later both are, so a comparison that is off by one stage for MonkeyKing would
    // fail.
    const Case cases[] = {
        {"2-10", 2, 10, true, true},
        {"3-6", 3, 6, true, false},
        {"3-7", 3, 7, false, false},
    };
    // Indexed by suit serial, which is also the card's index. The single coin price is
    // MossHermit's 100000; the other suits cost diamonds.
    const char* const prices[] = {"800", "750", "700", "320", "200", "130", "100000"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The progress must be set before the shop is opened, since the locks are checked without
        // another call.
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        const E::Serial worn = player()->m_eHeroSuit;
        ShopLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        for (int32_t card = 0; card < ShopLayer::SUIT_CARD_COUNT; ++card) {
            SCOPED_TRACE(card + 1);
            EXPECT_EQ(shop->m_vSuitPriceLabels[card]->getString(), prices[card]);
            EXPECT_EQ(shop->m_vSuitPriceLabels[card]->getCharacterOffset(), -9.f);
            EXPECT_EQ(shop->m_vSuitCoinIcons[card]->getTextureFile(),
                      card == E::MossHermit ? "Shop_CoinIcon.png" : "Shop_DiamondIcon.png");
            // The index counts from zero and the picture names from one, so card 0 uses
            // "Suit2EffectDes1.png".
            EXPECT_EQ(shop->m_vSuit2EffectDescriptions[card]->getTextureFile(),
                      "Suit2EffectDes" + std::to_string(card + 1) + ".png");
            EXPECT_FALSE(shop->m_vSuitCardBacks[card]->isVisible());
            // The shop refers to its figures weakly while the cards hold them as children. The
            // pointer is therefore checked before it is used.
            Hero* figure = shop->m_vSuitHeroes[card].get();
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->getParent(), shop->m_vSuitCards[card]);
            EXPECT_EQ(figure->getPosition(), engine::Vec2(120, 190));
            EXPECT_EQ(figure->getLocalZOrder(), 2);
            // a new piece's picture in each part cell
            EXPECT_EQ(shop->m_vSuitCells[card][0]->getChildrenCount(), 1u);
        }
        const std::pair<int32_t, bool> locks[] = {{E::MonkeyKing, c.card5Locked},
                                                  {E::VORNASKE, c.card6Locked}};
        // This list must keep the order of the serials above it, because both are read with the
        // same index.
        const engine::ui::ImageView* lockPictures[] = {shop->m_ptrShop_SuitLock5, shop->m_ptrShop_SuitLock6};
        for (int each = 0; each < 2; ++each) {
            const auto [serial, locked] = locks[each];
            // A lock replaces the means of buying: while its picture shows, price, currency icon
            // and buy button are hidden, and the other way round.
            EXPECT_EQ(lockPictures[each]->isVisible(), locked);
            EXPECT_EQ(shop->m_vSuitPriceLabels[serial]->isVisible(), !locked);
            EXPECT_EQ(shop->m_vSuitCoinIcons[serial]->isVisible(), !locked);
            EXPECT_EQ(shop->m_vSuitBuyButtons[serial]->isVisible(), !locked);
        }
        EXPECT_EQ(player()->m_eHeroSuit, worn) << "the figures leave the worn suit alone";
        shop->removeFromParent();
    }
}

// The change button puts the default suit SteelSage on and is offered while another suit is worn.
// The wear button takes its place once SteelSage is worn. The check runs on the open shop and
// again on a new one.
TEST_F(ShopSuitTabTest, TheChangeAndWearButtonsFollowTheWornSuitAndTheChangeStoresItUnsaved) {
    player()->m_eHeroSuit = E::Panda;
    ShopLayer* shop = openShop();
    EXPECT_TRUE(shop->m_ptrShop_SuitChangeButton->isVisible());
    EXPECT_FALSE(shop->m_ptrShop_SuitWearButton->isVisible());
    const int before = saves;
    shop->shopSuitChangeCallback(shop->m_ptrShop_SuitChangeButton, ENDED);
    EXPECT_EQ(player()->m_eHeroSuit, E::SteelSage);
    // The new suit is set in the live player without a save, so storing it is left to a later one.
    EXPECT_EQ(saves, before);
    EXPECT_FALSE(shop->m_ptrShop_SuitChangeButton->isVisible());
    EXPECT_TRUE(shop->m_ptrShop_SuitWearButton->isVisible());
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/equip_all.ogg"), 1u);

    shop->removeFromParent();
    // The second shop has seen no tap, so its buttons can follow only from the suit kept in the
    // player.
    ShopLayer* again = openShop();
    EXPECT_FALSE(again->m_ptrShop_SuitChangeButton->isVisible());
    EXPECT_TRUE(again->m_ptrShop_SuitWearButton->isVisible());
}

// A mark turns its card over in 0.6 s (front gone at 0.3 s, back shown at 0.301 s and touchable at
// 0.601 s); a mark on another card turns that one over and the first back (front shown at 0.201 s,
// square at 0.601 s).
TEST_F(ShopSuitTabTest, CardsTurnFrameByFrameAndOneAtATime) {
    // The frame counts place each check just before or just after a step of the turn. After 17
    // frames, 0.283 s, the front is still there; after 19, 0.317 s, the back has replaced it;
    // after 37, 0.617 s, the turn is complete.
    ShopLayer* shop = openShop();
    engine::ui::ImageView* front1 = shop->m_vSuitCards[0];
    engine::ui::ImageView* back1 = shop->m_vSuitCardBacks[0];
    // The panel is shown by hand so that its disappearance can be credited to the mark.
    shop->m_ptrEquipProperty->setVisible(true);
    shop->shopSuitMarkCallback(shop->m_vSuitMarkButtons[0], ENDED);
    // The turned card is recorded at once, before any frame has run. The field tells which card is
    // turned, not that its animation has finished.
    EXPECT_EQ(shop->m_nTurnedSuitCard, 0);
    EXPECT_FALSE(shop->m_ptrEquipProperty->isVisible());
    EXPECT_EQ(shop->m_ptrSuitFrame->getParent(), front1);
    runFrames(1);
    EXPECT_FALSE(front1->isTouchEnabled());
    runFrames(16); // 0.283 s
    EXPECT_TRUE(front1->isVisible());
    EXPECT_FALSE(back1->isVisible());
    runFrames(2); // 0.317 s
    EXPECT_FALSE(front1->isVisible());
    EXPECT_TRUE(back1->isVisible());
    // The back appears halfway through the turn, so at this moment it must still stand at an
    // angle.
    EXPECT_FALSE(squareOn(back1));
    runFrames(18); // 0.617 s
    EXPECT_TRUE(back1->isTouchEnabled());
    EXPECT_TRUE(squareOn(back1));
    EXPECT_FALSE(front1->isTouchEnabled());

    engine::ui::ImageView* front2 = shop->m_vSuitCards[1];
    engine::ui::ImageView* back2 = shop->m_vSuitCardBacks[1];
    // Two animations now run side by side, and they swap their sides at different times: the
    // returning card shows its front from 0.201 s, while the newly turned one changes at about 0.3
    // s.
    shop->shopSuitMarkCallback(shop->m_vSuitMarkButtons[1], ENDED);
    EXPECT_EQ(shop->m_nTurnedSuitCard, 1);
    // Twelve frames make 0.2 s, just short of 0.201 s. The next frame, at 0.217 s, has to bring
    // the front back.
    runFrames(12); // 0.2 s
    EXPECT_FALSE(front1->isVisible());
    runFrames(1);
    EXPECT_TRUE(front1->isVisible());
    runFrames(6); // 0.317 s
    EXPECT_FALSE(back1->isVisible());
    EXPECT_FALSE(front2->isVisible());
    EXPECT_TRUE(back2->isVisible());
    runFrames(18); // 0.617 s
    EXPECT_TRUE(squareOn(front1));
    EXPECT_TRUE(front1->isTouchEnabled());
    // The hidden back must come to rest square as well, so that the card's next turn starts from a
    // clean angle.
    EXPECT_TRUE(squareOn(back1));
    EXPECT_TRUE(back2->isTouchEnabled());

    // the shop's own area turns the card back and hides the panel
    shop->m_ptrEquipProperty->setVisible(true);
    // This is a tap at a screen position, not a callback, so it also checks that the area beside
    // the cards receives touches. The record is reset at once, while the sides need the 37 frames
    // to swap.
    tap(1110, 300);
    EXPECT_EQ(shop->m_nTurnedSuitCard, ShopLayer::NO_TURNED_CARD);
    EXPECT_FALSE(shop->m_ptrEquipProperty->isVisible());
    runFrames(37);
    EXPECT_TRUE(front2->isVisible());
    EXPECT_FALSE(back2->isVisible());
}

// A turn puts a blocker over the shop for its duration. The same tap on card 2 is made at 0.5 s,
// where it must be swallowed, and again at about 0.67 s, where it must get through.
TEST_F(ShopSuitTabTest, TouchesWithinTheTurnLandOnTheBlocker) {
    ShopLayer* shop = openShop();
    tapWidget(shop->m_vSuitMarkButtons[0]);
    ASSERT_EQ(shop->m_nTurnedSuitCard, 0);
    // Taken after the tap on the mark, so the comparison is not affected by any sound that tap may
    // have made.
    const size_t before = selections();
    runFrames(30); // 0.5 s
    tapWidget(shop->m_vSuitCards[1]);
    EXPECT_EQ(selections(), before) << "the blocker took the tap";
    EXPECT_EQ(shop->m_nTurnedSuitCard, 0);
    runFrames(10);
    // The same tap as before now reaches the card: one more sound, and the turned card is
    // released.
    tapWidget(shop->m_vSuitCards[1]);
    EXPECT_EQ(selections(), before + 1);
    EXPECT_EQ(shop->m_nTurnedSuitCard, ShopLayer::NO_TURNED_CARD) << "a front turns the turned card back";

    // a tap on the back turns it back too, behind a new blocker
    runFrames(40);
    tapWidget(shop->m_vSuitMarkButtons[0]);
    runFrames(40);
    tapWidget(shop->m_vSuitCardBacks[0]);
    EXPECT_EQ(shop->m_nTurnedSuitCard, ShopLayer::NO_TURNED_CARD);
    // The front tap accounted for one sound. The mark and the back tapped since then add just one
    // more between them.
    EXPECT_EQ(selections(), before + 2);
}

TEST_F(ShopSuitTabTest, AFrontTapPlaysItsSuitsAttackAndIdlesTheOthers) {
    // One tapped card, the suit worn at the time and the state its figure must enter.
    struct Case {
        const char* label;
        int32_t card; // 0 to 6, 7 the default suit's card
        E::Serial worn;
        int state;
    };
    // The default card's figure attacks in the style of the worn suit: the same tap gives state 2
    // with SteelSage and state 10 with BrassKnight. The other cards attack by their own suit
    // whatever is worn.
    const Case cases[] = {
        {"Panda's card", E::Panda, E::SteelSage, 12},
        {"ShellStriders' card", E::ShellStriders, E::SteelSage, 2},
        {"the default card with the default suit worn", 7, E::SteelSage, 2},
        {"the default card with BrassKnight worn", 7, E::BrassKnight, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->m_eHeroSuit = c.worn;
        ShopLayer* shop = openShop();
        for (const engine::WeakRef<Hero>& figure : shop->m_vSuitHeroes) {
            // Each figure is first put into an attack. Without this the figures might be idle
            // already, and the check that the tap idles the others would prove nothing.
            figure->setState(Hero::UnitStateAttack, "", true);
        }
        shop->shopSuitBGCallback(shop->m_vSuitCards[c.card], ENDED);
        EXPECT_EQ(shop->m_ptrSuitFrame->getParent(), shop->m_vSuitCards[c.card]);
        // Index 7 exists among the cards but has no entry among the suit figures; its figure is
        // kept in a field of its own. Reading the list with 7 would run past its end.
        const Hero* tapped = c.card == 7 ? shop->m_ptrWornSuitHero.get() : shop->m_vSuitHeroes[c.card].get();
        EXPECT_EQ(tapped->state, c.state);
        for (int32_t other = 0; other < ShopLayer::SUIT_CARD_COUNT; ++other) {
            // With the default card tapped no index is left out, so all the suit figures must be
            // idle.
            if (other != c.card) {
                EXPECT_EQ(shop->m_vSuitHeroes[other]->state, Hero::UnitStateIdle) << other;
            }
        }
        shop->removeFromParent();
    }
}

// Columns 1 to 5 hold the upper body, lower body, flag, decoration and weapon; rates are percentages.
TEST_F(ShopSuitTabTest, APartCellShowsANewPieceBesideItsCard) {
    // One part cell, given by suit and column, with the icons and percent signs expected. The
    // serial is a plain number because it also indexes the cells and cards. The column counts from
    // zero, so 4 is the weapon.
    struct Case {
        const char* label;
        int32_t serial;
        int32_t column;
        const char* firstIcon;
        const char* secondIcon;
        bool firstPercent, secondPercent;
    };
    // The weapons are listed suit by suit because their second bonus differs: agility for Panda,
    // ShellStriders, MonkeyKing and MossHermit, critical rate for BrassKnight, StarColossus and
    // VORNASKE. For the other parts a single suit stands as the example.
    const Case cases[] = {
        {"Panda weapon", E::Panda, 4, "Shop_EquipAttack.png", "Shop_EquipAgility.png", false, true},
        {"ShellStriders weapon", E::ShellStriders, 4, "Shop_EquipAttack.png", "Shop_EquipAgility.png", false,
         true},
        {"MonkeyKing weapon", E::MonkeyKing, 4, "Shop_EquipAttack.png", "Shop_EquipAgility.png", false, true},
        {"MossHermit weapon", E::MossHermit, 4, "Shop_EquipAttack.png", "Shop_EquipAgility.png", false, true},
        {"BrassKnight weapon", E::BrassKnight, 4, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png",
         false, true},
        {"StarColossus weapon", E::StarColossus, 4, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png",
         false, true},
        {"VORNASKE weapon", E::VORNASKE, 4, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png", false,
         true},
        {"upper body", E::Panda, 0, "Shop_EquipDefense.png", "Shop_EquipHp.png", false, false},
        {"lower body", E::Panda, 1, "Shop_EquipDefense.png", "Shop_EquipAgility.png", false, true},
        {"flag", E::VORNASKE, 2, "Shop_EquipCritAttacked.png", "Shop_EquipHp.png", true, false},
        {"decoration", E::MossHermit, 3, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png", false,
         true},
    };
    // Translates a column into its part, so the expected piece can be built apart from the shop.
    const E::Type columnParts[] = {E::UpperBody, E::LowerBody, E::Flag, E::Decoration, E::Weapon};
    ShopLayer* shop = openShop();
    BagEquipedProperty* panel = shop->m_ptrEquipProperty.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One panel serves all cells and would still be open from the case before. Hiding it makes
        // the next check depend on this tap.
        panel->setVisible(false);
        shop->suitCellButtonCallback(shop->m_vSuitCells[c.serial][c.column], ENDED);
        EXPECT_TRUE(panel->isVisible());
        const E piece(static_cast<E::Serial>(c.serial), columnParts[c.column], false, 0, 1, 0, 0);
        EXPECT_EQ(panel->m_ptrBag_Property_Icon->getTextureFile(), piece.getSpriteResName() + ".png");
        EXPECT_EQ(panel->m_ptrBagEquiped_NameImage->getTextureFile(), piece.getSpriteResName() + "Name.png");
        EXPECT_EQ(panel->m_ptrBag_Equipment_Property1->getTextureFile(), c.firstIcon);
        EXPECT_EQ(panel->m_ptrBag_Equipment_Property2->getTextureFile(), c.secondIcon);
        EXPECT_EQ(panel->m_ptrBagEquiped_Per1_1->isVisible(), c.firstPercent);
        EXPECT_EQ(panel->m_ptrBagEquiped_Per1_2->isVisible(), c.secondPercent);
        const float first = piece.getBonusValue(piece.m_vAddOns[0]);
        const float second = piece.getBonusValue(piece.m_vAddOns[1]);
        // Rates are fractions and are shown times 100, so 0.25 reads 25. The cast drops the rest,
        // as the panel must.
        EXPECT_EQ(panel->m_ptrBag_Property1Label->getString(),
                  std::to_string(static_cast<int>(c.firstPercent ? first * 100.f : first)));
        EXPECT_EQ(panel->m_ptrBag_Property2Label->getString(),
                  std::to_string(static_cast<int>(c.secondPercent ? second * 100.f : second)));
        EXPECT_EQ(panel->m_ptrBag_EnpowerLevelLabel->getString(), "0");
        EXPECT_EQ(panel->m_ptrBag_EnpowerLevelLabel->getCharacterOffset(), -6.f);
        // Of the three star pictures only the middle one shows for a new piece.
        EXPECT_FALSE(panel->m_ptrBagEquiped_Star1->isVisible());
        EXPECT_TRUE(panel->m_ptrBagEquiped_Star2->isVisible());
        EXPECT_FALSE(panel->m_ptrBagEquiped_Star3->isVisible());
        // beside the card: to its right, to its left for the last card
        const engine::ui::ImageView* card = shop->m_vSuitCards[c.serial];
        // The panel opens 120 to the right of its card. The last card would leave it no room
        // there, so it goes 390 to the left instead. In both cases it sits 250 lower than the
        // card.
        const float dx = c.serial == ShopLayer::SUIT_CARD_COUNT - 1 ? -390.f : 120.f;
        EXPECT_EQ(panel->getPosition(), card->getPosition() + engine::Vec2(dx, -250));
    }
}

TEST_F(ShopSuitTabTest, BuyingASuitPaysOnceGivesItsFivePartsAndCountsTheAchievements) {
    // One purchase attempt with its purse, whether the five parts are owned beforehand, and the
    // expected outcome.
    struct Case {
        const char* label;
        int32_t serial;
        int32_t coins, diamonds;
        bool ownsTheSuit;
        bool bought;
    };
    // The purses stand at the price or one unit below it: 800 diamonds buy BrassKnight and 799 do
    // not, 100000 coins buy MossHermit and 99999 do not. The last case pays the full 700 for Panda
    // although it brings no new part.
    const Case cases[] = {
        {"exactly the diamonds", E::BrassKnight, 0, 800, false, true},
        {"one diamond short", E::BrassKnight, 0, 799, false, false},
        {"exactly the coins", E::MossHermit, 100000, 0, false, true},
        {"one coin short", E::MossHermit, 99999, 0, false, false},
        {"every part owned already", E::Panda, 0, 700, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->initPlayerFirstTime();
        // Chapter 6 lies beyond 3-7, so no card is locked in these cases.
        player()->m_nChapter = 6;
        player()->m_nCoin = c.coins;
        player()->m_nDiamond = c.diamonds;
        const auto suit = static_cast<E::Serial>(c.serial);
        // An owned suit is one inventory column with its five parts, the shape a purchase is
        // expected to produce.
        if (c.ownsTheSuit) {
            std::vector<E> column;
            for (int part = 0; part < 5; ++part) {
                column.emplace_back(suit, static_cast<E::Type>(part), false, 0, 1, 0, 0);
            }
            player()->m_vInventory.push_back(column);
        }
        // Counted after the owned column has been added. A new profile may already hold columns,
        // so a refusal is checked against this number and not against zero.
        const size_t columns = player()->m_vInventory.size();
        const E::Serial worn = player()->m_eHeroSuit;
        ShopLayer* shop = openShop();
        takeJavaCalls();
        const int before = saves;
        // The currency is read from the purse: a case with diamonds is checked against the diamond
        // count and the diamond tip, the others against those for coins.
        const bool diamonds = c.diamonds > 0;
        const int32_t spendSlot = diamonds ? Achievement::SPEND_DIAMOND_SLOT : Achievement::SPEND_COIN_SLOT;
        const int32_t spentBefore = Achievement::ofProfile(spendSlot)->m_nCount;

        shop->shopSuitBuyCallback(shop->m_vSuitBuyButtons[c.serial], ENDED);
        EXPECT_GT(saves, before) << "saved in every case";
        DialogBoxLayer* dialog = shop->m_ptrDialog.get();
        const engine::ui::Layout* tip = diamonds ? dialog->m_ptrDiamondTipPanel : dialog->m_ptrCoinTipPanel;
        const int32_t fragments = E(suit, E::Weapon, false, 0, 1, 0, 0).getFragmentCount();
        if (!c.bought) {
            EXPECT_EQ(dialog->getParent(), shop);
            EXPECT_TRUE(tip->isVisible());
            EXPECT_EQ(player()->m_nCoin, c.coins);
            EXPECT_EQ(player()->m_nDiamond, c.diamonds);
            EXPECT_EQ(player()->m_vInventory.size(), columns);
            EXPECT_FALSE(shop->m_ptrShop_BuySuccessTip->isVisible());
            shop->removeFromParent();
            continue;
        }
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(player()->m_nCoin + player()->m_nDiamond, 0);
        // The column is searched by the suit of its first piece, which relies on no column being
        // empty and on each holding a single suit. The assertion after it keeps the end iterator
        // from being read.
        const auto column =
            std::find_if(player()->m_vInventory.begin(), player()->m_vInventory.end(),
                         [suit](const std::vector<E>& col) { return col.front().m_eSerial == suit; });
        ASSERT_NE(column, player()->m_vInventory.end());
        EXPECT_EQ(column->size(), 5u);
        EXPECT_EQ(fragments, c.ownsTheSuit ? 7 : 0) << "an owned part becomes 7 fragments";
        // Five owned parts at 7 fragments each make 35. The column keeps its five pieces, so no
        // duplicate has been added to it.
        EXPECT_EQ(player()->m_vFragments.size(), c.ownsTheSuit ? 35u : 0u);
        // The whole suit counts as one purchase, not as five.
        EXPECT_EQ(Achievement::ofProfile(Achievement::FIRST_BUY_SLOT)->m_nCount, 1);
        EXPECT_EQ(Achievement::ofProfile(spendSlot)->m_nCount - spentBefore, diamonds ? c.diamonds : c.coins);
        expectPurchaseLogged(E::serialName(c.serial));
        runFrames(2);
        EXPECT_TRUE(shop->m_ptrShop_BuySuccessTip->isVisible());
        EXPECT_EQ(player()->m_eHeroSuit, worn) << "a purchase dresses no one";
        EXPECT_EQ(shop->getTitleLayer()->m_ptrDiamondLabel->getString(), "0");
        shop->removeFromParent();
    }
}

} // namespace
