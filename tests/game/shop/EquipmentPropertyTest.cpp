// The equipment detail window: a piece's values, stars and buttons, its prices, putting on and taking
// off, the purchases and the way to a piece's drop stage.

#include "game/shop/EquipmentProperty.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/BattlePrepare.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Achievement.h"
#include "game/services/Util.h"
#include "game/shop/EquipmentLayer.h"
#include "game/stage/StageConfig.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/ui/DialogBoxLayer.h"
#include "support/EquipmentScreenFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using E = Equipment;
using nlohmann::json;
// The tests call the window's callbacks directly with this touch phase. That bypasses the button's
// own visibility and touch state, so those have to be checked separately through isVisible and
// isTouchEnabled.
constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;

class EquipmentPropertyTest : public testsupport::EquipmentScreenFixture {
protected:
    // Uses EXPECT and a null return because ASSERT cannot be used in a function that returns a
    // value, so each caller asserts on the result before using it. The pointer belongs to the
    // screen's own reference and must not be used after that screen is removed. Calling this again
    // replaces screen.
    EquipmentProperty* openWindow() {
        screen = openScreen();
        EXPECT_NE(screen, nullptr);
        runFrames(1);
        return screen ? screen->m_ptrPropertyWindow.get() : nullptr;
    }

    // A missing label gives "?", which equals no expected number, so an unbound member shows up as
    // a failed comparison instead of a null access.
    static std::string text(const engine::ui::TextAtlas* label) { return label ? label->getString() : "?"; }

    // Opens the store anew on the test data directory, so the result is what was written out and
    // not what the player object holds in memory. A missing key gives an empty object, while
    // malformed text makes parse throw.
    static json storedProfile() {
        return json::parse(engine::KeyValueStore(testsupport::dataDir()).getStringForKey("_0", "{}"));
    }
    // The lookups run on a const json, where a missing key or slot is undefined instead of being
    // created. Call it only on a profile that has been saved with its achievement list.
    static int storedAchievement(const json& stored, int32_t slot) {
        return stored[Util::TAG(Player::KEY_Achievement)][slot][Util::TAG(Player::KEY_AchievementCount)];
    }

    // The screen of the latest opening. The loops that remove it from its parent assign a new one
    // before they use it again.
    EquipmentLayer* screen = nullptr;
};

TEST_F(EquipmentPropertyTest, TheLayoutHoldsEveryBoundNameAsTheKindItsMemberTakes) {
    // A second copy of the layout, loaded apart from the window's own. The RefPtr holds it across
    // the frame that openWindow runs.
    engine::RefPtr<engine::ui::Widget> file(
        engine::ui::LayoutReader::widgetFromJsonFile(EquipmentProperty::LAYOUT_FILE));
    ASSERT_NE(file.get(), nullptr);
    EquipmentProperty* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Goes through the window's own binding table, so a binding added there is covered without a
    // change here. The name must exist in the layout before store is tried, and store must hand
    // back the same widget, which is how a member of another widget kind is detected.
    for (const LayerInterface::WidgetBinding& row : window->bindingRows()) {
        SCOPED_TRACE(row.getName());
        engine::ui::Widget* found = engine::ui::Widget::seekWidgetByName(file.get(), row.getName());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(row.store(found), found) << "the member takes another kind of widget";
    }
    // After opening, the window already hangs in the suit panel but stays hidden until a piece is
    // shown.
    EXPECT_EQ(window->getParent(), screen->m_ptrEquipment_SuitPanel);
    EXPECT_FALSE(window->isVisible());
}

// The property page: one-star values, the stars' share, the strengthening bonus and the percent signs.
TEST_F(EquipmentPropertyTest, ThePropertyPageShowsOneStarValuesTheStarsShareAndTheStrengtheningBonus) {
    struct Case {
        const char* label;
        E piece;
        std::string value1, value2, starBonus1, starBonus2, level, enpowerBonus;
        bool star1, star3, percent1, percent2;
        const char* picture2;
    };
    // Values stay those of one star whatever the piece's stars are; the stars' share is listed
    // apart. At star 2 the share is half the value, 78 giving 39 and 1500 giving 750, and at star
    // 3 it is one and a half times, 32 giving 48. Level 12 multiplies by 3.0 and shows only the
    // gain, so 23 becomes 69 and the label reads 46.
    const Case cases[] = {
        {"upper body, star 1", E(E::RazorSaint, E::UpperBody, false, 0, 1, 0, 0), "78", "1500", "0", "0", "0", "0",
         false, false, false, false, "BagEquiped_Hp.png"},
        {"upper body, star 2: the share of the second star", E(E::RazorSaint, E::UpperBody, false, 0, 2, 0, 0), "78",
         "1500", "39", "750", "0", "0", true, false, false, false, "BagEquiped_Hp.png"},
        // critical hit 0.03 x 100 with its percent; the strengthening goes to hit points: 500 x 3.0 - 500
        {"flag at level 12", E(E::RazorSaint, E::Flag, false, 12, 1, 0, 0), "3", "500", "0", "0", "12", "1000",
         false, false, true, false, "BagEquiped_Hp.png"},
        // trunc(23 x 3.0) - 23; its second property is the critical rate, 0.02 x 100
        {"suit-7 weapon at level 12", E(E::RazorSaint, E::Weapon, false, 12, 1, 0, 0), "23", "2", "0", "0", "12",
         "46", false, false, false, true, "BagEquiped_CritProbability.png"},
        {"moss hermit weapon at star 3: agility", E(E::MossHermit, E::Weapon, false, 0, 3, 0, 0), "32", "2", "48",
         "4", "0", "0", true, true, false, true, "BagEquiped_Agility.png"},
    };
    EquipmentProperty* window = openWindow();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        E piece = c.piece;
        // The same window shows all the cases in turn, so each call must also reset what the
        // previous piece left behind: stars, percent signs, bonuses and the second picture.
        window->show(&piece);
        EXPECT_TRUE(window->m_ptrBag_EquipedPropertyImage->isVisible());
        EXPECT_FALSE(window->m_ptrEquipment_BuyEquipBG->isVisible());
        EXPECT_FALSE(window->m_ptrEquipment_BuySuitBG->isVisible());
        EXPECT_EQ(text(window->m_ptrBag_Property1Label1), c.value1);
        EXPECT_EQ(text(window->m_ptrBag_Property2Label1), c.value2);
        EXPECT_EQ(text(window->m_ptrBagEquiped_UpStarPlusLabel1), c.starBonus1);
        EXPECT_EQ(text(window->m_ptrBagEquiped_UpStarPlusLabel2), c.starBonus2);
        EXPECT_EQ(text(window->m_ptrBag_EnpowerLevelLabel1), c.level);
        EXPECT_EQ(text(window->m_ptrBagEquiped_EnpowerPlusLabel), c.enpowerBonus);
        EXPECT_EQ(window->m_ptrBagEquiped_Star1_1->isVisible(), c.star1);
        // The middle star is lit for every star count. One star lights it alone, two add Star1_1
        // and three add Star3_1, which is why only the outer two have columns in the table.
        EXPECT_TRUE(window->m_ptrBagEquiped_Star2_1->isVisible());
        EXPECT_EQ(window->m_ptrBagEquiped_Star3_1->isVisible(), c.star3);
        EXPECT_EQ(window->m_ptrBagEquiped_Per1->isVisible(), c.percent1);
        EXPECT_EQ(window->m_ptrBagEquiped_UpStarPer1->isVisible(), c.percent1);
        EXPECT_EQ(window->m_ptrBagEquiped_Per2->isVisible(), c.percent2);
        EXPECT_EQ(window->m_ptrBagEquiped_UpStarPer2->isVisible(), c.percent2);
        EXPECT_EQ(window->m_ptrBag_Equipment_Property2_1->getTextureFile(), c.picture2);
        // the numbers stand right of their marks, the percent signs right of the numbers
        EXPECT_EQ(window->m_ptrBag_Property1Label1->getPositionX(),
                  window->m_ptrBagEquiped_Property1PlusImage1->getPositionX() +
                      window->m_ptrBagEquiped_Property1PlusImage1->getContentSize().width - 5);
        // The sign's place depends on the width of the number just set, so it has to be laid out
        // again after every text change. Going from "1500" to "2" would otherwise leave it far to
        // the right.
        EXPECT_EQ(window->m_ptrBagEquiped_Per2->getPositionX(),
                  window->m_ptrBag_Property2Label1->getPositionX() +
                      window->m_ptrBag_Property2Label1->getContentSize().width + 15);
    }
}

// The piece purchase page's prices (the suit's row, half of it for a weapon, a quarter for another
// part, truncated) and the whole-suit page's pre-discount price.
TEST_F(EquipmentPropertyTest, PurchasePagesPriceTheSuitThePieceAndTheSuitBeforeItsDiscount) {
    struct Case {
        E::Serial serial;
        std::string suit, weapon, other, original;
        const char* currency;
    };
    // The last suit price is the current one times 1.25. VORNASKE covers the rounding in both
    // directions of the calculation: a quarter of 130 is 32.5 and shows as 32, and 130 x 1.25 is
    // 162.5 and shows as 162.
    const Case cases[] = {
        {E::RazorSaint, "50000", "25000", "12500", "62500", "EquipmentProperty_Coin.png"},
        {E::MossHermit, "100000", "50000", "25000", "125000", "EquipmentProperty_Coin.png"},
        {E::VORNASKE, "130", "65", "32", "162", "EquipmentProperty_DiamondImage.png"},
        {E::MonkeyKing, "200", "100", "50", "250", "EquipmentProperty_DiamondImage.png"},
    };
    EquipmentProperty* window = openWindow();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        E weapon(c.serial, E::Weapon, false, 0, 1, 0, 0);
        window->show(&weapon);
        EXPECT_EQ(text(window->m_ptrBuyEquip_BuySuitLabel), c.suit);
        EXPECT_EQ(text(window->m_ptrBuyEquip_BuyOneLabel), c.weapon);
        EXPECT_EQ(window->m_ptrBuyEquip_DiamondImage1->getTextureFile(), c.currency);
        // A flag stands for the parts that are not weapons. Showing it in the same window must
        // replace the weapon's price, for example 25000 by 12500.
        E flag(c.serial, E::Flag, false, 0, 1, 0, 0);
        window->show(&flag);
        EXPECT_EQ(text(window->m_ptrBuyEquip_BuyOneLabel), c.other);

        // The whole-suit page takes its suit from the screen and not from the piece shown last, so
        // the serial has to be set before initBuySuit fills the labels.
        screen->m_nBuySuitSerial = c.serial;
        window->initBuySuit();
        EXPECT_EQ(text(window->m_ptrBuySuit_OriginalPriceLabel), c.original);
        EXPECT_EQ(text(window->m_ptrBuySuit_CurrentPricelabel), c.suit);
        // Picture numbers run against the serials: serial 7 uses picture 1 and serial 4 uses
        // picture 4.
        EXPECT_EQ(window->m_ptrBuySuit_SuitName->getTextureFile(),
                  "Equipment_SuitName" + std::to_string(8 - c.serial) + ".png");
        EXPECT_TRUE(window->m_ptrEquipment_BuySuitBG->isVisible());
        // The suit page needs the common background as well as its own panel, while the property
        // page left open by the earlier show has to go.
        EXPECT_TRUE(window->m_ptrEquipmentProperty_BG->isVisible());
        EXPECT_FALSE(window->m_ptrBag_EquipedPropertyImage->isVisible());
    }
}

// Owned, worn or missing by suit and part alone (a fragment record too); the get button of a missing
// piece is grey and untouchable while its suit is locked.
TEST_F(EquipmentPropertyTest, TheButtonsFollowOwnershipAndTheSuitsLock) {
    struct Case {
        const char* label;
        E piece;
        int32_t chapter, stage;
        bool equip, takeOff, get, getUsable, enpowerUsable;
        const char* icon;
    };
    // The locked suits are tested on both sides of their limit: suit 4 is still locked at 3-6 and
    // opens at 3-7, suit 5 is locked at 2-10 and opens at 3-1. The second pair crosses a chapter,
    // where the stage number falls although progress rises. An owned or worn piece keeps a usable
    // get button, but it is hidden.
    const Case cases[] = {
        {"owned", E(E::MossHermit, E::Flag, false, 0, 1, 0, 0), 1, 1, true, false, false, true, true,
         "MossHermit_Flag.png"},
        {"a fragment record of an owned piece", E(E::MossHermit, E::Flag, true, 0, 1, 0, 0), 1, 1, true, false, false,
         true, true, "MossHermit_Flag.png"},
        {"worn", E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0), 1, 1, false, true, false, true, true,
         "RazorSaint_Weapon.png"},
        {"missing", E(E::RazorSaint, E::Flag, false, 0, 1, 0, 0), 1, 1, false, false, true, true, false,
         "RazorSaint_Flag_Forge.png"},
        {"suit 4 at 3-6", E(E::MonkeyKing, E::Flag, false, 0, 1, 0, 0), 3, 6, false, false, true, false, false,
         "MonkeyKing_Flag_Forge.png"},
        {"suit 4 at 3-7", E(E::MonkeyKing, E::Flag, false, 0, 1, 0, 0), 3, 7, false, false, true, true, false,
         "MonkeyKing_Flag_Forge.png"},
        {"suit 5 at 2-10", E(E::VORNASKE, E::Flag, false, 0, 1, 0, 0), 2, 10, false, false, true, false, false,
         "VORNASKE_Flag_Forge.png"},
        {"suit 5 at 3-1", E(E::VORNASKE, E::Flag, false, 0, 1, 0, 0), 3, 1, false, false, true, true, false,
         "VORNASKE_Flag_Forge.png"},
    };
    // A worn piece stands in both lists: its record stays in the bag and the worn list holds a
    // copy. The razor saint weapon therefore counts as worn, while the moss hermit flag is only
    // owned.
    player()->m_vInventory = {{E(E::MossHermit, E::Flag, false, 0, 1, 0, 0)},
                              {E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0)}};
    player()->m_vEquipments = {E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0)};
    EquipmentProperty* window = openWindow();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Progress is set before show, because the lock state is worked out while the piece is
        // being shown.
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        E piece = c.piece;
        window->show(&piece);
        EXPECT_EQ(window->m_ptrBag_EquipButton->isVisible(), c.equip);
        EXPECT_EQ(window->m_ptrBagEquiped_EquipmentTakeDownButton1->isVisible(), c.takeOff);
        EXPECT_EQ(window->m_ptrBagEquiped_GetButton->isVisible(), c.get);
        EXPECT_EQ(window->m_ptrBagEquiped_GetButton->isTouchEnabled(), c.getUsable);
        // The grey effect must be there exactly when the button is unusable. As the window is
        // reused, the step from 3-6 to 3-7 also proves that the effect is taken off again and does
        // not stay from the locked case.
        EXPECT_EQ(window->m_ptrBagEquiped_GetButton->getChildByName("GreyEffect") == nullptr, c.getUsable);
        EXPECT_EQ(window->m_ptrBag_Property_Enpower->isTouchEnabled(), c.enpowerUsable);
        EXPECT_EQ(window->m_ptrBag_Property_Icon1->getTextureFile(), c.icon);
    }
}

// Putting on and taking off through the window leave the hero as a hero made from the saved worn list,
// switch the suit effects and show the marks of the panel.
TEST_F(EquipmentPropertyTest, EquipAndTakeOffKeepTheHeroAsTheWornListMakesIt) {
    std::vector<E> mossHermit = wholeSuit(E::MossHermit);
    // The bag's columns are in another order than the suit panels: moss hermit is column 0 here
    // but panel 1 below, and the razor saint weapon in column 1 is reached through panel 0.
    player()->m_vInventory = {mossHermit, {E(E::RazorSaint, E::Weapon, false, 3, 1, 0, 0)}};
    player()->m_vEquipments.clear();
    Hero* figure = makeHero();
    EquipmentProperty* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Goes the way a player does: a suit cell selects the piece for the window, then the equip
    // handler acts on the shown piece. Calling the handler without the first step would act on
    // whatever was shown before.
    const auto equip = [&](int32_t panel, E::Type part) {
        screen->setupEquipPropertyLayer(screen->suitCellPiece(panel, part));
        window->equipCallback(window->m_ptrBag_EquipButton, ENDED);
    };
    const auto takeOff = [&](E::Type part) {
        screen->showEquipedProperty(screen->slotOf(part));
        window->unEquipCallback(window->m_ptrBagEquiped_EquipmentTakeDownButton1, ENDED);
    };
    // Compares the hero changed step by step with one newly built from the present worn list, so a
    // bonus added twice or not removed shows up at the step that caused it. The rates use a float
    // comparison because repeated adding and subtracting can round differently from one fresh sum.
    const auto expectHeroAsMade = [&](const char* step) {
        SCOPED_TRACE(step);
        engine::RefPtr<Hero> fresh(engine::initAndAutorelease(new Hero()));
        ASSERT_NE(fresh.get(), nullptr);
        EXPECT_EQ(figure->getAttack(), fresh->getAttack());
        EXPECT_EQ(figure->getDefence(), fresh->getDefence());
        EXPECT_EQ(figure->getHP(), fresh->getHP());
        EXPECT_FLOAT_EQ(figure->getAgility(), fresh->getAgility());
        EXPECT_FLOAT_EQ(figure->getCriticalRate(), fresh->getCriticalRate());
        EXPECT_EQ(figure->suitBonusSerialA, fresh->suitBonusSerialA);
        // Puts the shared hero pointer back to the hero under test after the temporary one was
        // made, so that the next step does not work on an object that ends with this scope.
        Hero::s_ptrHero = figure;
    };
    // The two-piece and four-piece marks of panel 1, the moss hermit suit, in that order.
    const auto marks = [&] {
        return std::make_pair(screen->m_vSuit2EffectOpens[1]->isVisible(), screen->m_vSuit4EffectOpens[1]->isVisible());
    };

    // Sound plays and saves are running totals, so the counts from before the action are kept and
    // only the difference is checked.
    const size_t weaponSounds = plays("Audio/MainMenu/equip_weapon");
    const int savesBefore = saves;
    equip(1, E::Weapon);
    EXPECT_EQ(plays("Audio/MainMenu/equip_weapon"), weaponSounds + 1);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(figure->suitBonusSerialA, -1) << "one piece: no two-piece effect";
    expectHeroAsMade("one moss hermit piece");

    equip(1, E::UpperBody);
    EXPECT_EQ(figure->suitBonusSerialA, E::MossHermit) << "the second piece switches the two-piece effect on";
    EXPECT_FLOAT_EQ(figure->equipAgility, 0.025f + 0.05f);
    EXPECT_EQ(marks(), std::make_pair(true, false));
    expectHeroAsMade("two moss hermit pieces");

    // the razor saint weapon takes the moss hermit's slot: that one comes off first
    equip(0, E::Weapon);
    // The list keeps two entries: the moss hermit weapon is removed, the upper body moves to the
    // front and the razor saint weapon is appended. Level 3 shows that the worn copy takes the
    // strengthening of the bag record.
    ASSERT_EQ(player()->m_vEquipments.size(), 2u);
    EXPECT_EQ(player()->m_vEquipments[0].m_eSerial, E::MossHermit);
    EXPECT_EQ(player()->m_vEquipments[1].m_eSerial, E::RazorSaint);
    EXPECT_EQ(player()->m_vEquipments[1].m_nEnpowerLv, 3);
    EXPECT_EQ(figure->suitBonusSerialA, -1) << "one moss hermit piece left";
    EXPECT_EQ(marks(), std::make_pair(false, false));
    expectHeroAsMade("the weapon replaced");

    // The upper body is still on, so these three make four pieces. The weapon among them replaces
    // the razor saint one.
    for (E::Type part : {E::Weapon, E::LowerBody, E::Flag}) {
        equip(1, part);
    }
    EXPECT_EQ(marks(), std::make_pair(true, true)) << "four moss hermit pieces";
    expectHeroAsMade("four moss hermit pieces");

    const size_t offSounds = plays("Audio/MainMenu/unequip");
    takeOff(E::Flag);
    takeOff(E::LowerBody);
    EXPECT_EQ(plays("Audio/MainMenu/unequip"), offSounds + 2);
    // Four pieces less two leave the weapon and the upper body, which is still enough for the
    // two-piece mark but not for the four-piece one.
    EXPECT_EQ(marks(), std::make_pair(true, false));
    takeOff(E::Weapon);
    EXPECT_EQ(marks(), std::make_pair(false, false));
    EXPECT_EQ(figure->suitBonusSerialA, -1) << "taking one of two off switches the effect off";
    expectHeroAsMade("one left");
    EXPECT_EQ(screen->slotPiece(E::Weapon), nullptr);
    EXPECT_NE(screen->slotPiece(E::UpperBody), nullptr);
}

// The window keeps which piece it shows, not where its record stood: a purchase sorts the bag and an
// upgrade moves the worn copies, and the handlers still act on that piece.
TEST_F(EquipmentPropertyTest, TheShownPieceIsFoundAgainAfterTheProfilesListsMoved) {
    player()->m_vInventory = {{E(E::RazorSaint, E::Flag, false, 0, 1, 0, 0)},
                              {E(E::MossHermit, E::Weapon, false, 6, 2, 0, 0)}};
    player()->m_vEquipments = {E(E::RazorSaint, E::Flag, false, 0, 1, 0, 0)};
    makeHero();
    EquipmentProperty* window = openWindow();
    ASSERT_NE(window, nullptr);

    window->show(&player()->m_vInventory[1][0]);
    // The shown weapon moves from column 1 to column 0, so a window that remembered the position
    // would now find the razor saint flag. The reserve after it moves the list of columns to new
    // storage.
    std::swap(player()->m_vInventory[0], player()->m_vInventory[1]);
    player()->m_vInventory.reserve(64);
    ASSERT_EQ(window->shownEquipment(), &player()->m_vInventory[0][0]);
    window->equipCallback(window->m_ptrBag_EquipButton, ENDED);
    ASSERT_EQ(player()->m_vEquipments.size(), 2u);
    EXPECT_EQ(player()->m_vEquipments[1].m_eSerial, E::MossHermit);
    EXPECT_EQ(player()->m_vEquipments[1].m_nEnpowerLv, 6);

    // the worn flag shown from its slot, then the worn list turned round: the flag comes off
    screen->showEquipedProperty(screen->slotOf(E::Flag));
    // The worn list turns from flag, weapon to weapon, flag. Taking off by the old index 0 would
    // remove the moss hermit weapon instead of the flag.
    std::rotate(player()->m_vEquipments.begin(), player()->m_vEquipments.begin() + 1,
                player()->m_vEquipments.end());
    window->unEquipCallback(window->m_ptrBagEquiped_EquipmentTakeDownButton1, ENDED);
    ASSERT_EQ(player()->m_vEquipments.size(), 1u);
    EXPECT_EQ(player()->m_vEquipments[0].m_eSerial, E::MossHermit);
}

// A purchase pays exactly the price or shows the money tip and takes nothing; what it gives and counts is
// in the store right after.
TEST_F(EquipmentPropertyTest, PurchasesPayOnceAndTheStoreHoldsThePaymentThePiecesAndTheCounts) {
    // One and Suit are the two buttons on a missing piece's purchase page; WholeSuitPage is the
    // separate page opened from a suit's buy button on the screen.
    enum Page { One, Suit, WholeSuitPage };
    struct Case {
        const char* label;
        Page page;
        E::Serial serial;
        int32_t coins, diamonds;
        bool bought;
        int32_t coinsAfter, diamondsAfter;
        size_t pieces, fragments;
        int spendSlot, spent;
    };
    // A suit has five parts. With two razor saint parts owned, buying the suit adds the three
    // missing ones and turns the two duplicates into seven fragments each, 14 in all. The diamond
    // suit shares no part with the bag, so it gives 2 + 5 = 7 pieces and no fragment. Its purse of
    // 131 leaves 1, and the count of spent diamonds is the price, 130.
    const Case cases[] = {
        {"exactly the price of a weapon", One, E::RazorSaint, 25000, 0, true, 0, 0, 3, 0,
         Achievement::SPEND_COIN_SLOT, 25000},
        {"one coin short", One, E::RazorSaint, 24999, 0, false, 24999, 0, 2, 0, Achievement::SPEND_COIN_SLOT, 0},
        {"a whole suit with two pieces owned", Suit, E::RazorSaint, 50000, 0, true, 0, 0, 5, 14,
         Achievement::SPEND_COIN_SLOT, 50000},
        {"the suit page in diamonds", WholeSuitPage, E::VORNASKE, 0, 131, true, 0, 1, 7, 0,
         Achievement::SPEND_DIAMOND_SLOT, 130},
        {"one diamond short", WholeSuitPage, E::VORNASKE, 0, 129, false, 0, 129, 2, 0,
         Achievement::SPEND_DIAMOND_SLOT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case with fresh achievement counts, so the 25000 coins of the first case are
        // not added to the 50000 of the third. It has to come before the lists and the money are
        // set, since those replace its starting values.
        player()->initPlayerFirstTime();
        player()->m_vInventory = {{E(E::RazorSaint, E::UpperBody, false, 0, 1, 0, 0),
                                   E(E::RazorSaint, E::LowerBody, false, 0, 1, 0, 0)}};
        player()->m_vFragments.clear();
        player()->m_nCoin = c.coins;
        player()->m_nDiamond = c.diamonds;
        EquipmentProperty* window = openWindow();
        ASSERT_NE(window, nullptr);
        // Taken after the window is open, so that only saves made by the purchase steps are
        // counted.
        const int savesBefore = saves;
        if (c.page == WholeSuitPage) {
            // Button 2 belongs to the third suit from the top, VORNASKE. Its callback stores the
            // serial on the screen, and the purchase handler then works from that.
            screen->buySuitCallback(screen->m_vBuySuitButtons[2], ENDED);
            EXPECT_EQ(screen->m_nBuySuitSerial, c.serial);
            window->buySuitBuySuitCallback(window->m_ptrBuySuit_BuyButton, ENDED);
        } else {
            // The order matters: the cell selects the missing weapon, the get button opens the
            // purchase page for it, and only then is one of that page's two buttons used.
            screen->setupEquipPropertyLayer(screen->suitCellPiece(0, E::Weapon));
            window->getCallback(window->m_ptrBagEquiped_GetButton, ENDED);
            EXPECT_TRUE(window->m_ptrEquipment_BuyEquipBG->isVisible());
            if (c.page == One) {
                window->buyEquipBuyOneCallback(window->m_ptrBuyEquip_BuyOneButton, ENDED);
            } else {
                window->buyEquipBuySuitCallback(window->m_ptrBuyEquip_BuySuitButton, ENDED);
            }
        }
        EXPECT_EQ(player()->m_nCoin, c.coinsAfter);
        EXPECT_EQ(player()->m_nDiamond, c.diamondsAfter);
        size_t pieces = 0;
        for (const auto& column : player()->m_vInventory) {
            pieces += column.size();
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(player()->m_vFragments.size(), c.fragments);
        const bool coinTip = window->m_ptrDialog->m_ptrCoinTipPanel->isVisible();
        const bool diamondTip = window->m_ptrDialog->m_ptrDiamondTipPanel->isVisible();
        // A tip shows exactly when the purchase is refused. Either currency's tip is accepted
        // here; the unchanged totals above show that nothing was taken.
        EXPECT_EQ(coinTip || diamondTip, !c.bought);
        if (!c.bought) {
            EXPECT_EQ(saves, savesBefore) << "nothing bought, nothing saved";
            EXPECT_NE(window->m_ptrDialog->getParent(), nullptr);
        } else {
            // The store is read only after a successful purchase. A refused one saves nothing, so
            // the store could still hold the profile of an earlier case.
            const json stored = storedProfile();
            EXPECT_EQ(stored[Util::TAG(Player::KEY_Coin)], c.coinsAfter);
            EXPECT_EQ(stored[Util::TAG(Player::KEY_Diamond)], c.diamondsAfter);
            EXPECT_EQ(storedAchievement(stored, Achievement::FIRST_BUY_SLOT), 1);
            EXPECT_EQ(storedAchievement(stored, c.spendSlot), c.spent);
            EXPECT_EQ(stored[Util::TAG(Player::KEY_Fragments)].size(), c.fragments);
        }
        // The window closes after a refusal as well as after a purchase, and only the dialog with
        // the tip stays. The casts give the widgets one common type for the list.
        for (engine::Node* page : {static_cast<engine::Node*>(window->m_ptrBag_EquipedPropertyImage),
                                   static_cast<engine::Node*>(window->m_ptrEquipment_BuyEquipBG),
                                   static_cast<engine::Node*>(window->m_ptrEquipment_BuySuitBG),
                                   static_cast<engine::Node*>(window->m_ptrEquipmentProperty_BG)}) {
            EXPECT_FALSE(page->isVisible()) << page->getName();
        }
        // Removes the screen and lets a frame pass, so that the next case opens a new window
        // without this one's dialog or page state.
        screen->removeFromParent();
        runFrames(1);
    }
}

// Each entry of the drop-stage table is the first stage whose drop list names that piece.
TEST_F(EquipmentPropertyTest, EveryDropStageIsTheFirstStageThatDropsThePiece) {
    const auto& chapters = StageConfig::getInstance()->vChapterConfigs;
    for (int32_t row = 0; row < EquipmentProperty::DROP_SUIT_COUNT; ++row) {
        for (int32_t part = 0; part < E::TYPE_COUNT; ++part) {
            // Rows run down from the razor saint serial, so row 0 is serial 7 and row 1 the suit
            // below it.
            const int32_t serial = E::RazorSaint - row;
            SCOPED_TRACE(std::to_string(serial) + "/" + std::to_string(part));
            // Zero means that no stage drops the piece, and it also keeps both search loops going:
            // the first hit makes it non-zero and ends them. A piece that drops nowhere must
            // therefore have 0 in the table.
            int32_t first = 0;
            for (size_t chapter = 0; chapter < chapters.size() && first == 0; ++chapter) {
                const auto& drops = chapters[chapter]->vDropLists;
                for (size_t stage = 0; stage < drops.size() && first == 0; ++stage) {
                    if (drops[stage].equipSerial == serial && drops[stage].equipType == part) {
                        // A stage is written as chapter x 100 + stage, both counted from 1:
                        // chapter index 2 with stage index 1 gives 302, which is stage 3-2.
                        first = static_cast<int32_t>((chapter + 1) * 100 + stage + 1);
                    }
                }
            }
            EXPECT_EQ(EquipmentProperty::DROP_STAGES[row][part], first);
        }
    }
}

// Going to the drop stage opens its battle preparation once the stage is reached; otherwise, and for a
// piece without a drop stage, nothing opens and nothing is stored.
class EquipmentDropStageTest : public EquipmentPropertyTest {
protected:
    // The base set-up has to run first because it provides the scene that the main menu is added
    // to. The entry of the menu is then played through before a test puts its screen on top.
    void SetUp() override {
        EquipmentPropertyTest::SetUp();
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
    }
    MainMenuScene* mainMenu = nullptr;
};

TEST_F(EquipmentDropStageTest, GoToStageOpensTheDropStageOnlyWhenItIsReached) {
    struct Case {
        const char* label;
        E piece;
        int32_t chapter, stage;
        bool opens;
    };
    // The moss hermit lower body drops at 3-2. Reaching exactly that stage is enough, 4-1 passes
    // although its stage number is lower, and 2-5 fails although its stage number is higher, so
    // the chapter has to be compared first. The brass knight flag has no drop stage, and even 6-10
    // opens nothing.
    const Case cases[] = {
        {"moss hermit lower body at 4-1", E(E::MossHermit, E::LowerBody, false, 0, 1, 0, 0), 4, 1, true},
        {"the same at 3-5", E(E::MossHermit, E::LowerBody, false, 0, 1, 0, 0), 3, 5, true},
        {"the same at 3-2", E(E::MossHermit, E::LowerBody, false, 0, 1, 0, 0), 3, 2, true},
        {"the same at 2-5", E(E::MossHermit, E::LowerBody, false, 0, 1, 0, 0), 2, 5, false},
        {"a super-suit piece", E(E::BrassKnight, E::Flag, false, 0, 1, 0, 0), 6, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        // The current stage starts at 1-1, which differs from 3-2, so the checks below can tell a
        // stored choice from an untouched one.
        player()->m_nCurChapter = 1;
        player()->m_nCurStage = 1;
        screen = EquipmentLayer::create();
        ASSERT_NE(screen, nullptr);
        mainMenu->addChild(screen);
        runFrames(1);
        EquipmentProperty* window = screen->m_ptrPropertyWindow.get();
        E piece = c.piece;
        screen->setupEquipPropertyLayer(&piece);
        window->getCallback(window->m_ptrBagEquiped_GetButton, ENDED);
        // Counted after the get button was handled, so a sound from that step cannot pass for the
        // sound of the go-to-stage button.
        const size_t sounds = plays("Audio/MainMenu/dialog_button");
        window->buyEquipGotoStageCallback(window->m_ptrBuyEquip_GotoStageButton, ENDED);
        EXPECT_GE(plays("Audio/MainMenu/dialog_button"), sounds + 1);
        EXPECT_FALSE(window->m_ptrEquipment_BuyEquipBG->isVisible());
        EXPECT_EQ(BattlePrepare::s_ptrBattlePrepareLayer != nullptr, c.opens);
        EXPECT_EQ(player()->m_nCurChapter, c.opens ? 3 : 1);
        EXPECT_EQ(player()->m_nCurStage, c.opens ? 2 : 1);
        screen->removeFromParent();
        // An open preparation is removed and a frame is run before the next case. If its shared
        // pointer stayed set, the cases that expect nothing to open would fail on the earlier
        // layer.
        if (BattlePrepare* prepare = BattlePrepare::s_ptrBattlePrepareLayer) {
            prepare->removeFromParent();
        }
        runFrames(1);
    }
}

} // namespace
