// The shop's assisting-hero tab: its cells, locks, selection and the unlock it sells.
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Achievement.h"
#include "game/units/Projectile.h"
#include "game/ui/DialogBoxLayer.h"
#include "support/ShopChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// Adds access to the profile that the tab reads. The tests set progress, locks and money before
// openShop(), because the cells' locks and buttons are already settled when it returns.
class ShopMentorTabTest : public testsupport::ShopFixture {
protected:
    // The kind must have a record, since the search result is used without a check for the end.
    // The reference points into the profile's vector, so it must not be kept across a change of
    // that vector.
    static Mentor::BasicInfo& record(int32_t kind) {
        auto& records = player()->m_vMentorInfos;
        return *std::find_if(records.begin(), records.end(),
                             [kind](const Mentor::BasicInfo& each) { return each.m_eType == kind; });
    }
    static void reach(int32_t chapter, int32_t stage) {
        player()->m_nChapter = chapter;
        player()->m_nStage = stage;
    }
};

TEST_F(ShopMentorTabTest, EachCellShowsItsKindsFigurePriceAndPropertiesFromCell3ToCell7) {
    // Far enough that none of the cells is locked, as a locked cell hides its price.
    reach(6, 10);
    ShopLayer* shop = openShop();
    // attack, hit points, assist per cell
    const int32_t properties[5][3] = {
        {100, 100, 100}, {90, 90, 100}, {70, 80, 90}, {60, 70, 80}, {60, 60, 60}};
    const char* const prices[] = {"400", "300", "200", "150000", "70000"};
    for (int32_t cell = 0; cell < ShopLayer::MENTOR_CELL_COUNT; ++cell) {
        SCOPED_TRACE(cell + 3);
        // Cells run against kinds: the first cell, named 3, holds kind 5, and the last, named 7,
        // holds kind 1.
        const int32_t kind = 5 - cell;
        // Figures are stored by kind and not by cell, so the first cell's figure is at index 4.
        const Mentor* figure = shop->m_vMentorFigures[static_cast<size_t>(kind - 1)].get();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->mentorType, kind);
        EXPECT_EQ(figure->getParent(), shop->m_vMentorCells[cell]);
        EXPECT_EQ(figure->getPosition(), engine::Vec2(120, 190));
        EXPECT_FLOAT_EQ(figure->getScale(), 0.9f);
        EXPECT_EQ(shop->m_vMentorPriceLabels[cell]->getString(), prices[cell]);
        EXPECT_EQ(shop->m_vMentorCoinIcons[cell]->getTextureFile(),
                  cell < 3 ? "Shop_DiamondIcon.png" : "Shop_CoinIcon.png");
        EXPECT_FLOAT_EQ(shop->m_vMentorAttackBars[cell]->getPercent(), properties[cell][0]);
        EXPECT_FLOAT_EQ(shop->m_vMentorHPBars[cell]->getPercent(), properties[cell][1]);
        EXPECT_FLOAT_EQ(shop->m_vMentorAssistBars[cell]->getPercent(), properties[cell][2]);
        // The numbers beside the bars are reached through the panel's children instead of members.
        // Their order, attack, hit points, assist, is therefore part of the check, and another
        // atlas label in the panel would break it.
        std::vector<std::string> numbers;
        for (const engine::Node* child : shop->m_vMentorPanels[cell]->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::ui::TextAtlas*>(child)) {
                numbers.push_back(label->getString());
            }
        }
        EXPECT_EQ(numbers, (std::vector<std::string>{std::to_string(properties[cell][0]),
                                                     std::to_string(properties[cell][1]),
                                                     std::to_string(properties[cell][2])}));
    }
}

// Cell 7 (kind 1) opens at 1-10, cell 4 (kind 4) at 3-2, cell 3 (kind 5) at 2-5; an open cell shows buy
// or have by the record's lock flag, a locked one neither.
TEST_F(ShopMentorTabTest, ProgressLocksAndTheLockFlagsChooseBuyOrHave) {
    struct Case {
        const char* label;
        int32_t chapter, stage;
        int32_t cell;
        bool locked;
    };
    // Each lock is tried one stage before it opens and on the stage that opens it. Cell 5 has no
    // lock, so it is open from the very first stage.
    const Case cases[] = {
        {"cell 7 at 1-9", 1, 9, 4, true},  {"cell 7 at 1-10", 1, 10, 4, false},
        {"cell 4 at 3-1", 3, 1, 1, true},  {"cell 4 at 3-2", 3, 2, 1, false},
        {"cell 3 at 2-4", 2, 4, 0, true},  {"cell 3 at 2-5", 2, 5, 0, false},
        {"cell 5 at 1-1", 1, 1, 2, false},
    };
    // Pointers to members, indexed by cell like the other arrays. A null entry marks a cell
    // without a lock image.
    engine::ui::ImageView* ShopLayer::*locks[] = {&ShopLayer::m_ptrShop_MentorLock3,
                                                  &ShopLayer::m_ptrShop_MentorLock4, nullptr, nullptr,
                                                  &ShopLayer::m_ptrShop_MentorLock7};
    for (const Case& c : cases) {
        for (const bool unlockedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (unlockedBefore ? ", unlocked before" : ", still locked"));
            reach(c.chapter, c.stage);
            // m_bLock set means the hero has still to be bought, which is separate from the
            // progress lock drawn over the cell.
            record(5 - c.cell).m_bLock = !unlockedBefore;
            ShopLayer* shop = openShop();
            if (locks[c.cell]) {
                EXPECT_EQ((shop->*locks[c.cell])->isVisible(), c.locked);
            }
            EXPECT_EQ(shop->m_vMentorPriceLabels[c.cell]->isVisible(), !c.locked);
            EXPECT_EQ(shop->m_vMentorCoinIcons[c.cell]->isVisible(), !c.locked);
            // The progress lock comes first: cell 7 at 1-9 shows neither button even when its
            // record says it is unlocked. On an open cell exactly one of the two shows.
            EXPECT_EQ(shop->m_vMentorBuyButtons[c.cell]->isVisible(), !c.locked && !unlockedBefore);
            EXPECT_EQ(shop->m_vMentorHaveButtons[c.cell]->isVisible(), !c.locked && unlockedBefore);
            shop->removeFromParent();
        }
    }
}

TEST_F(ShopMentorTabTest, ACellWithoutARecordSellsItsKind) {
    reach(6, 10);
    auto& records = player()->m_vMentorInfos;
    // Removes kind 3 from the profile, so its cell at index 2 has no lock flag to read. A missing
    // record has to count as not yet bought.
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [](const Mentor::BasicInfo& each) { return each.m_eType == Mentor::Vessaran2; }),
        records.end());
    ShopLayer* shop = openShop();
    EXPECT_TRUE(shop->m_vMentorBuyButtons[2]->isVisible());
    EXPECT_FALSE(shop->m_vMentorHaveButtons[2]->isVisible());
}

TEST_F(ShopMentorTabTest, SelectingACellFramesItAndOnlyItsFigureAttacks) {
    ShopLayer* shop = openShop();
    shop->shopMentorBGCallback(shop->m_vMentorCells[2], ENDED);
    EXPECT_EQ(shop->m_ptrMentorFrame->getParent(), shop->m_vMentorCells[2]);
    // Goes over all five figures, because choosing one must also leave the others idle.
    for (int32_t kind = 1; kind <= 5; ++kind) {
        EXPECT_EQ(shop->m_vMentorFigures[static_cast<size_t>(kind - 1)]->state,
                  kind == Mentor::Vessaran2 ? Mentor::UnitStateAttack : Mentor::UnitStateIdle)
            << kind;
    }
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"), 1u);
}

TEST_F(ShopMentorTabTest, AnUnlockPaysExactlyTheStoresTheRecordAndItsCountTogetherAndMarksTheHandbook) {
    struct Case {
        const char* label;
        int32_t kind;
        int32_t chapter, stage;
        int32_t coins, diamonds;
        bool bought;
        bool marked;
    };
    // Each row gives just one currency, and the exact price or one less, so paying is tried right
    // at its limit. The stages 2-3 and 2-8 are the ones where the purchase also marks the
    // handbook; one stage later it does not.
    const Case cases[] = {
        {"kind 2 at 2-3 for exactly its coins", Mentor::Theldrin2, 2, 3, 150000, 0, true, true},
        {"kind 2 at 2-4", Mentor::Theldrin2, 2, 4, 150000, 0, true, false},
        {"kind 3 at 2-8 for exactly its diamonds", Mentor::Vessaran2, 2, 8, 0, 200, true, true},
        {"kind 3 at 2-9", Mentor::Vessaran2, 2, 9, 0, 200, true, false},
        {"kind 3 one diamond short", Mentor::Vessaran2, 2, 8, 0, 199, false, false},
        {"kind 2 one coin short", Mentor::Theldrin2, 2, 3, 149999, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case from a new profile, so earlier spending does not add to the count
        // compared below.
        player()->initPlayerFirstTime();
        reach(c.chapter, c.stage);
        player()->m_nCoin = c.coins;
        player()->m_nDiamond = c.diamonds;
        record(c.kind).m_bLock = true;
        // Locks the bear form as well, so that its unlocking together with kind 2 can be seen, and
        // its staying locked with kind 3.
        record(Mentor::TheldrinBear2).m_bLock = true;
        ShopLayer* shop = openShop();
        const int32_t cell = 5 - c.kind;
        const bool diamonds = c.diamonds > 0;
        const int32_t spendSlot = diamonds ? Achievement::SPEND_DIAMOND_SLOT : Achievement::SPEND_COIN_SLOT;
        // what each save wrote: the unlock and the spend count
        std::vector<std::pair<bool, int32_t>> stored;
        // Records the lock flag and the spend count at the moment of each save. Looking at the
        // profile afterwards would not show whether both had been set before it was written.
        onSave = [&] {
            stored.emplace_back(record(c.kind).m_bLock, Achievement::ofProfile(spendSlot)->m_nCount);
        };
        // Drops the calls made while the shop opened, so the log check further down sees only this
        // purchase.
        takeJavaCalls();

        shop->shopMentorBuyCallback(shop->m_vMentorBuyButtons[cell], ENDED);
        // The callback refers to locals of this round, so it has to be removed before they go out
        // of scope.
        onSave = nullptr;
        // Pressing buy also selects the cell, and does so even when the money falls short.
        EXPECT_EQ(shop->m_ptrMentorFrame->getParent(), shop->m_vMentorCells[cell]);
        if (!c.bought) {
            DialogBoxLayer* dialog = shop->m_ptrDialog.get();
            EXPECT_EQ(dialog->getParent(), shop);
            EXPECT_TRUE((diamonds ? dialog->m_ptrDiamondTipPanel : dialog->m_ptrCoinTipPanel)->isVisible());
            EXPECT_TRUE(record(c.kind).m_bLock);
            EXPECT_EQ(player()->m_nCoin, c.coins);
            EXPECT_EQ(player()->m_nDiamond, c.diamonds);
            EXPECT_TRUE(stored.empty()) << "nothing is saved";
            shop->removeFromParent();
            continue;
        }
        EXPECT_FALSE(shop->m_vMentorBuyButtons[cell]->isVisible());
        EXPECT_TRUE(shop->m_vMentorHaveButtons[cell]->isVisible());
        // The unused currency started at 0 and the other at exactly the price, so a sum of 0 means
        // the full price was taken once.
        EXPECT_EQ(player()->m_nCoin + player()->m_nDiamond, 0);
        EXPECT_FALSE(record(c.kind).m_bLock);
        EXPECT_EQ(record(Mentor::TheldrinBear2).m_bLock, c.kind != Mentor::Theldrin2)
            << "kind 2's second form comes with it";
        ASSERT_FALSE(stored.empty());
        // Only the last save counts, since it is what the store keeps. For kind 2 it must hold the
        // cleared lock together with a count of 150000.
        EXPECT_EQ(stored.back(), std::make_pair(false, diamonds ? c.diamonds : c.coins));
        EXPECT_EQ(player()->BookNewMarks[1], c.marked);
        EXPECT_FALSE(player()->BookNewMarks[3]) << "only kind 5 marks the soldier tab";
        expectPurchaseLogged(Mentor::MENTOR_EN_NAMES[static_cast<size_t>(c.kind)]);
        runFrames(2);
        EXPECT_TRUE(shop->m_ptrShop_BuySuccessTip->isVisible());
        // the map's figure of that kind shows it unlocked
        for (const engine::RefPtr<Mentor>& preview : mainMenu->mentorPreviews) {
            if (preview && preview->mentorType == c.kind) {
                EXPECT_FALSE(preview->display);
            }
        }
        // Clears the marks by hand, so that a mark set in this case cannot pass for one set in the
        // next.
        player()->BookNewMarks = {};
        shop->removeFromParent();
    }
}

TEST_F(ShopMentorTabTest, LeavingTakesEveryFigureOffItsCardOrCell) {
    ShopLayer* shop = openShop();
    // These references keep both figures alive after the shop has gone, so their parents can still
    // be read.
    engine::RefPtr<Mentor> mentor(shop->m_vMentorFigures[0].get());
    engine::RefPtr<Hero> suit(shop->m_vSuitHeroes[0].get());
    ASSERT_NE(mentor->getParent(), nullptr);
    ASSERT_NE(suit->getParent(), nullptr);
    shop->removeFromParent();
    EXPECT_EQ(mentor->getParent(), nullptr);
    EXPECT_EQ(suit->getParent(), nullptr);
}

// The figures' shots fly on the main menu's list: the open shop sweeps the used ones every frame, and its
// leaving empties the list (the shots stay where they are).
TEST_F(ShopMentorTabTest, TheShopSweepsTheMenusUsedShotsAndEmptiesTheListWhenItLeaves) {
    ShopLayer* shop = openShop();
    Mentor* shooter = shop->m_vMentorFigures[0].get();
    ASSERT_NE(shooter, nullptr);
    Projectile* used = Projectile::create(shooter);
    Projectile* flying = Projectile::create(shooter);
    ASSERT_TRUE(used && flying);
    for (Projectile* shot : {used, flying}) {
        // A shot has two places, as a child that is drawn and as an entry in the menu's list. The
        // two are handled separately, which the rest of this test relies on.
        shop->addChild(shot);
        mainMenu->addProjectile(shot);
    }
    used->used = true;
    // Keeps the shot alive while it has no parent, and after the list has let go of it.
    engine::RefPtr<Projectile> heldFlying(flying);
    runFrames(1);
    ASSERT_EQ(mainMenu->projectiles.size(), 1u);
    EXPECT_EQ(mainMenu->projectiles[0].get(), flying);
    flying->removeFromParent();
    // Moved from the shop to the menu before the shop leaves. Its parent at the end then shows
    // that emptying the list does not take a shot off the tree.
    mainMenu->addChild(flying);
    shop->removeFromParent();
    EXPECT_TRUE(mainMenu->projectiles.empty());
    EXPECT_EQ(flying->getParent(), mainMenu);
}

TEST_F(ShopMentorTabTest, TheSpendCountReachesTheStoreWithTheUnlock) {
    reach(2, 8);
    player()->m_nDiamond = 200;
    record(Mentor::Vessaran2).m_bLock = true;
    ShopLayer* shop = openShop();
    shop->shopMentorBuyCallback(shop->m_vMentorBuyButtons[2], ENDED);
    // A second player filled from the store, independent of the live one. It can show only what
    // was really saved, so an unlock or count changed after the last save would be missing here.
    Player stored;
    stored.Deserialize();
    const auto kind3 =
        std::find_if(stored.m_vMentorInfos.begin(), stored.m_vMentorInfos.end(),
                     [](const Mentor::BasicInfo& each) { return each.m_eType == Mentor::Vessaran2; });
    ASSERT_NE(kind3, stored.m_vMentorInfos.end());
    EXPECT_FALSE(kind3->m_bLock);
    // The purchase used up all 200 diamonds, so the store must hold 0 left and 200 spent, from the
    // same save as the unlock.
    EXPECT_EQ(stored.m_nDiamond, 0);
    EXPECT_EQ(stored.m_vAchievements[Achievement::SPEND_DIAMOND_SLOT].m_nCount, 200);
}

} // namespace
