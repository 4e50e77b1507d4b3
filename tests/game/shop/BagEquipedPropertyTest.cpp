// The piece detail panel: its start state, the fan of action buttons, and the fill of its second page.
#include "game/shop/BagEquipedProperty.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

using E = Equipment;
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

class BagEquipedPropertyTest : public testsupport::MenuFixture {
protected:
    // The base class goes first because it provides the scene. The assertion stops a panel whose
    // setup failed from being added to it.
    void SetUp() override {
        MenuFixture::SetUp();
        auto* made = new BagEquipedProperty();
        panel = engine::initAndAutorelease(made);
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel);
    }

    // The profile's bag holds `parts` pieces of `serial` in one column (the first `parts` parts).
    static void ownParts(E::Serial serial, int parts) {
        std::vector<E> column;
        for (int part = 0; part < parts; ++part) {
            column.emplace_back(serial, static_cast<E::Type>(part), false, 0, 1, 0, 0);
        }
        player()->m_vInventory = {column};
    }

    // The fan's five buttons, visible or not, in a fixed order: to more, to more 1, quick equip,
    // strengthen, advance.
    std::vector<bool> fan() const {
        // Tests compare the whole list and also index it, as in c.fan[3] for strengthening, so the
        // order must not change.
        return {panel->m_ptrBag_ToMoreButton->isVisible(), panel->m_ptrBag_ToMoreButton1->isVisible(),
                panel->m_ptrBag_Property_QuickEquip->isVisible(),
                panel->m_ptrBag_Property_Enpower->isVisible(), panel->m_ptrBag_Property_Advance->isVisible()};
    }

    BagEquipedProperty* panel = nullptr;
};

TEST_F(BagEquipedPropertyTest, StartsOnTheFirstPageWithOnlyTheToMoreButtonOfTheFan) {
    EXPECT_TRUE(panel->m_ptrBag_EquipedPropertyImage->isVisible());
    EXPECT_FALSE(panel->m_ptrBag_EquipedPropertyImage1->isVisible());
    EXPECT_EQ(fan(), (std::vector<bool>{true, false, false, false, false}));
    // The list mixes buttons and pictures, and a braced list needs one element type, hence the
    // casts to Node.
    for (const engine::Node* hidden :
         {static_cast<engine::Node*>(panel->m_ptrBagEquiped_EquipmentTakeDownButton1),
          static_cast<engine::Node*>(panel->m_ptrBag_Property_BeEquiped),
          static_cast<engine::Node*>(panel->m_ptrBag_Property_Up),
          static_cast<engine::Node*>(panel->m_ptrBag_Property_Up1),
          static_cast<engine::Node*>(panel->m_ptrBag_Property_Down),
          static_cast<engine::Node*>(panel->m_ptrBag_Property_Down1)}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->getName();
    }
    EXPECT_EQ(panel->m_ptrBagEquiped_Suit2Effect->getTextureFile(), "Suit2EffectImage.png");
    EXPECT_EQ(panel->m_ptrBagEquiped_Suit4Effect->getTextureFile(), "Suit4EffectImage.png");
    // The home position is taken from the layout before any button moves; the fan later slides out
    // from it.
    EXPECT_EQ(panel->m_posToMoreHome, panel->m_ptrBag_ToMoreButton->getPosition());
    // Stays empty until show() is called, which is how the panel knows that it has no piece to
    // offer actions for.
    EXPECT_FALSE(panel->shownEquipment().has_value());
}

// Quick equip only for a whole suit (in the advance button's place at three stars), advance only below
// three stars; each button slides from the to-more button's place to its own in 0.15 s.
TEST_F(BagEquipedPropertyTest, TheFanOutOffersWhatTheShownPieceAllows) {
    struct Case {
        const char* label;
        int ownedParts;
        int32_t star;
        std::vector<bool> fan;
        // A pointer to member lets the table name a position without a panel; panel->* reads it
        // later.
        engine::Vec2 BagEquipedProperty::*quickEquipTarget; // null: not shown
        bool advanceShown;
    };
    // Two rules are combined here: five owned parts allow quick equip, and fewer than three stars
    // allow advancing. At five parts and three stars the advance place is free and quick equip
    // moves there; at one star both are shown, each in its own place.
    const Case cases[] = {
        {"whole suit, three stars",
         5,
         3,
         {false, true, true, true, false},
         &BagEquipedProperty::m_posAdvanceHome,
         false},
        {"whole suit, one star",
         5,
         1,
         {false, true, true, true, true},
         &BagEquipedProperty::m_posQuickEquipHome,
         true},
        {"four parts, two stars", 4, 2, {false, true, false, true, true}, nullptr, true},
        {"four parts, three stars", 4, 3, {false, true, false, false, false}, nullptr, false},
        {"no column at all, one star", 0, 1, {false, true, false, true, true}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The bag has to be filled before show(), which already uses it to decide how the fan
        // starts.
        ownParts(E::Panda, c.ownedParts);
        panel->show(E(E::Panda, E::Weapon, false, 0, c.star, 0, 0));
        // For this case show() has left strengthening visible and the to-more button hidden. Both
        // are set by hand to the folded state the other cases start from. The callback then shows
        // just the second to-more button and leaves strengthening hidden, as the expected fan
        // says.
        if (c.ownedParts != 5 && c.star == 3) {
            // only strengthening: it stands in the to-more button's place already
            panel->m_ptrBag_Property_Enpower->setVisible(false);
            panel->m_ptrBag_ToMoreButton->setVisible(true);
        }
        panel->toMoreCallback(panel->m_ptrBag_ToMoreButton, ENDED);
        // Visibility changes at once, while the positions are still on their way.
        EXPECT_EQ(fan(), c.fan);
        // Ten frames are 0.167 s, just over the 0.15 s slide, so the buttons must stand exactly at
        // their targets.
        runFrames(10);
        if (c.fan[3]) {
            EXPECT_EQ(panel->m_ptrBag_Property_Enpower->getPosition(), panel->m_posEnpowerHome);
        }
        if (c.quickEquipTarget) {
            EXPECT_EQ(panel->m_ptrBag_Property_QuickEquip->getPosition(), panel->*c.quickEquipTarget);
        }
        if (c.advanceShown) {
            EXPECT_EQ(panel->m_ptrBag_Property_Advance->getPosition(), panel->m_posAdvanceHome);
        }

        // Folding hides the buttons at once too; the test runs no frames before it looks.
        panel->toMoreCallback1(panel->m_ptrBag_ToMoreButton1, ENDED);
        EXPECT_EQ(fan(), (std::vector<bool>{true, false, false, false, false})) << "folded";
        runFrames(5); // the click guard lets the buttons take touches again
    }
}

TEST_F(BagEquipedPropertyTest, TheToMoreButtonDoesNothingBeforeAPieceWasShown) {
    // With no piece there are no stars and no suit to decide by, so the callback leaves the fan
    // folded.
    panel->toMoreCallback(panel->m_ptrBag_ToMoreButton, ENDED);
    EXPECT_EQ(fan(), (std::vector<bool>{true, false, false, false, false}));
}

// The rates are floats just under their percent (0.02 is 0.0199999996): times 100 in double precision
// they would truncate a percent too low.
TEST(BagEquipedPropertyShownValue, RatesShowTheirWholePercentAndOtherKindsTheirValue) {
    struct Case {
        const char* label;
        E piece;
        E::AddOn kind;
        int32_t shown;
    };
    const Case cases[] = {
        {"a 2% critical rate", E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0), E::CriticalRate, 2},
        {"a 1% critical rate", E(E::RazorSaint, E::Decoration, false, 0, 1, 0, 0), E::CriticalRate, 1},
        {"a 12% critical hit", E(E::ShellStriders, E::Flag, false, 0, 2, 0, 0), E::CriticalHit, 12},
        {"attack as it is", E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0), E::Attack, 23},
        {"hit points as they are", E(E::ShellStriders, E::Flag, false, 0, 2, 0, 0), E::Hp, 5499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The product must stay a float: a rate of 0.01 is stored as 0.00999999978, and times 100
        // rounds to exactly 1 as a float, while in double it stays 0.999999978 and truncates to 0.
        EXPECT_EQ(BagEquipedProperty::shownValue(c.piece, c.kind), c.shown);
    }
}

TEST_F(BagEquipedPropertyTest, ShowFillsTheSecondPageWithStrengtheningIncludedAndTheWornButtons) {
    struct Case {
        const char* label;
        E piece;
        bool worn;
        bool per1, per2;
    };
    // The fourth argument is the strengthening level and the fifth the number of stars. The three
    // pieces cover a rate in second place, a rate in first place and no rate at all.
    const Case cases[] = {
        {"a strengthened weapon, not worn", E(E::Panda, E::Weapon, false, 5, 2, 0, 0), false, false, true},
        {"a worn flag", E(E::MonkeyKing, E::Flag, false, 3, 1, 0, 0), true, true, false},
        {"an upper body", E(E::RazorSaint, E::UpperBody, false, 0, 3, 0, 0), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A whole suit keeps the fan in its usual start state. With fewer parts the three-star
        // upper body would start on strengthening alone and miss the fan expected at the end.
        ownParts(c.piece.m_eSerial, 5);
        // The player is shared by the cases, so a piece worn in one must not count as worn in the
        // next.
        player()->m_vEquipments.clear();
        if (c.worn) {
            player()->m_vEquipments.push_back(c.piece);
        }
        panel->show(c.piece);
        const E& piece = c.piece;
        const std::string stem = piece.getSpriteResName();
        EXPECT_EQ(panel->m_ptrBag_Property_Icon1->getTextureFile(), stem + ".png");
        EXPECT_EQ(panel->m_ptrBagEquiped_NameImage1->getTextureFile(), stem + "Name.png");
        // Serials count from 0 but the suit pictures from 1, so serial 0 uses
        // "Suit2EffectDes1.png".
        const std::string suit = std::to_string(piece.m_eSerial + 1);
        EXPECT_EQ(panel->m_ptrBagEquiped_Suit2EffectDes->getTextureFile(), "Suit2EffectDes" + suit + ".png");
        EXPECT_EQ(panel->m_ptrBagEquiped_Suit4EffectDes->getTextureFile(), "Suit4EffectDes" + suit + ".png");

        // the strengthened value counts its level; the other keeps its plain value (rates times 100)
        const float boosted = piece.getBonusValue(piece.m_eEnpowerAddOn);
        // The fraction is cut after multiplying, not before. With a value of 23 and a factor of
        // 1.1, 25.3 would show as 25.
        const auto strengthened = static_cast<int32_t>(boosted * piece.getEnPowerValue());
        const bool flag = piece.m_eType == E::Flag;
        // A flag strengthens its second property and the other pieces here their first, so the
        // plain value is read from the opposite place.
        const E::AddOn plainKind = piece.m_vAddOns[flag ? 0 : 1];
        const float plain = piece.getBonusValue(plainKind);
        const auto plainShown =
            static_cast<int32_t>(BagEquipedProperty::isRateKind(plainKind) ? plain * 100.f : plain);
        EXPECT_EQ(flag ? panel->m_nPropertyValue2 : panel->m_nPropertyValue1, strengthened);
        EXPECT_EQ(flag ? panel->m_nPropertyValue1 : panel->m_nPropertyValue2, plainShown);
        // The bonus is the difference of two whole numbers, so the value shown less the bonus
        // gives the unstrengthened whole number. In the example, 25 - 23 = 2; cutting the
        // product's own gain could differ by one.
        EXPECT_EQ(panel->m_nEnpowerBonus, strengthened - static_cast<int32_t>(boosted));
        EXPECT_EQ(panel->m_ptrBag_Property1Label1->getString(), std::to_string(panel->m_nPropertyValue1));
        EXPECT_EQ(panel->m_ptrBag_Property2Label1->getString(), std::to_string(panel->m_nPropertyValue2));
        EXPECT_EQ(panel->m_ptrBag_EnpowerLevelLabel1->getString(), std::to_string(piece.m_nEnpowerLv));
        EXPECT_EQ(panel->m_ptrBagEquiped_EnpowerPlusLabel->getString(),
                  std::to_string(panel->m_nEnpowerBonus));
        EXPECT_EQ(panel->m_ptrBag_Property1Label1->getCharacterOffset(), -9.f);
        EXPECT_EQ(panel->m_ptrBag_EnpowerLevelLabel1->getCharacterOffset(), -7.f);
        EXPECT_EQ(panel->m_ptrBagEquiped_EnpowerPlusLabel->getCharacterOffset(), -6.f);
        EXPECT_EQ(panel->m_ptrBag_Equipment_Property1_1->getTextureFile(),
                  BagEquipedProperty::propertyPicture(piece.m_vAddOns[0]));
        EXPECT_EQ(panel->m_ptrBagEquiped_EnpowerProperty->getTextureFile(),
                  BagEquipedProperty::enpowerPropertyPicture(piece.m_eEnpowerAddOn));
        // The percent sign goes with the kind of property, not with its place: the weapon has its
        // rate second, the flag first.
        EXPECT_EQ(panel->m_ptrBagEquiped_Per1->isVisible(), c.per1);
        EXPECT_EQ(panel->m_ptrBagEquiped_Per2->isVisible(), c.per2);

        // star rows: one star the middle one, two the first two, three all
        const bool stars[3][3] = {{false, true, false}, {true, true, false}, {true, true, true}};
        // The panel has two sets of stars, and both must show the same pattern.
        const engine::Node* rows[2][3] = {
            {panel->m_ptrBagEquiped_Star1, panel->m_ptrBagEquiped_Star2, panel->m_ptrBagEquiped_Star3},
            {panel->m_ptrBagEquiped_Star1_1, panel->m_ptrBagEquiped_Star2_1, panel->m_ptrBagEquiped_Star3_1}};
        for (const auto& row : rows) {
            for (int each = 0; each < 3; ++each) {
                // The star count selects the row less one, so a piece in this table needs 1 to 3
                // stars; another number would read outside the array.
                EXPECT_EQ(row[each]->isVisible(), stars[piece.m_nStar - 1][each]) << row[each]->getName();
            }
        }
        // the row reads icon, plus, value, percent from left to right
        EXPECT_GT(panel->m_ptrBag_Property1Label1->getPositionX(),
                  panel->m_ptrBagEquiped_Property1PlusImage1->getPositionX());
        EXPECT_GT(panel->m_ptrBagEquiped_Per2->getPositionX(),
                  panel->m_ptrBag_Property2Label1->getPositionX());

        // The equip button and the take-off button exclude each other. Which one shows depends on
        // whether the piece is among the player's m_vEquipments.
        EXPECT_EQ(panel->m_ptrBag_EquipButton->isVisible(), !c.worn);
        EXPECT_EQ(panel->m_ptrBagEquiped_EquipmentTakeDownButton1->isVisible(), c.worn);
        EXPECT_EQ(panel->m_ptrBag_Property_BeEquiped->isVisible(), c.worn);
        // Each show() folds the fan again, whatever the piece before it left open.
        EXPECT_EQ(fan(), (std::vector<bool>{true, false, false, false, false}));
    }
}

// Three of five parts rule out quick equip and three stars rule out advancing. With one action
// left there is nothing to fan out, so strengthening replaces the to-more button at once, without
// a tap.
TEST_F(BagEquipedPropertyTest, AThreeStarPieceOfAnIncompleteSuitOffersOnlyStrengtheningInTheToMorePlace) {
    ownParts(E::VORNASKE, 3);
    panel->show(E(E::VORNASKE, E::LowerBody, false, 0, 3, 0, 0));
    EXPECT_EQ(fan(), (std::vector<bool>{false, false, false, true, false}));
    // Checked without running frames: the button is placed there directly and does not slide.
    EXPECT_EQ(panel->m_ptrBag_Property_Enpower->getPosition(), panel->m_posToMoreHome);
}

TEST_F(BagEquipedPropertyTest, TheEquipTakeOffStrengthenAdvanceAndQuickEquipButtonsDoNothing) {
    ownParts(E::Panda, 5);
    panel->show(E(E::Panda, E::Decoration, false, 0, 1, 0, 0));
    // A whole suit at one star opens the full fan, so the quick equip and advance buttons are on
    // screen when their callbacks are called.
    panel->toMoreCallback(panel->m_ptrBag_ToMoreButton, ENDED);
    const std::vector<bool> before = fan();
    // front() needs a column in the bag, which ownParts has put there.
    const size_t owned = player()->m_vInventory.front().size();
    const size_t worn = player()->m_vEquipments.size();
    // Taken after show() and the opened fan, so that only saves made by the five callbacks would
    // count.
    const int savesBefore = saves;
    panel->equipCallback(panel->m_ptrBag_EquipButton, ENDED);
    panel->unEquipCallback(panel->m_ptrBagEquiped_EquipmentTakeDownButton1, ENDED);
    panel->equipEnpowerCallback(panel->m_ptrBag_Property_Enpower, ENDED);
    panel->advancedCallback(panel->m_ptrBag_Property_Advance, ENDED);
    panel->quickEquipButtonCallback(panel->m_ptrBag_Property_QuickEquip, ENDED);
    // Compares everything a callback could have touched: the fan, the bag, the worn pieces and the
    // number of saves.
    EXPECT_EQ(fan(), before);
    EXPECT_EQ(player()->m_vInventory.front().size(), owned);
    EXPECT_EQ(player()->m_vEquipments.size(), worn);
    EXPECT_EQ(saves, savesBefore);
    // The panel must still hang in the scene, so none of the callbacks closes it.
    EXPECT_EQ(panel->getParent(), scene);
}

} // namespace
