// The equipment screen: its layout and bindings, tabs, wide screens, cells, slots, taps, figures and its
// tutorial steps.

#include "game/shop/EquipmentLayer.h"
#include "game/shop/EquipmentProperty.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/GuideLayer.h"
#include "game/services/RandomScript.h"
#include "game/shop/Enpower.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/EquipmentScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using E = Equipment;

// Opens the equipment screen on a profile prepared by the test and then reads its widgets, worn
// slots, detail window and strengthening panel. The profile comes first, through fillBag() or the
// player's fields, because openScreen() builds the cells from it. Input arrives either as a tap on
// a widget or as a direct call of the widget's callback with ENDED. Tests that loop over cases
// take the screen down at the end of a round, so the next one is built from the changed profile.
class EquipmentLayerTest : public testsupport::EquipmentScreenFixture {
protected:
    // Puts in a new view with the height fixed at 640. It has to be called before openScreen(), as
    // the screen arranges its halves for the width it finds when it is opened.
    void useScreenWidth(float width) {
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, width, 640)));
    }
};

// Loads the layout a second time, apart from the screen, and offers each bound widget to its
// member. A name missing from the file and a widget of the wrong kind are thus told apart.
TEST_F(EquipmentLayerTest, TheLayoutHoldsEveryBoundNameAsTheKindItsMemberTakes) {
    engine::RefPtr<engine::ui::Widget> file(
        engine::ui::LayoutReader::widgetFromJsonFile(EquipmentLayer::LAYOUT_FILE));
    ASSERT_NE(file.get(), nullptr);
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    for (const LayerInterface::WidgetBinding& row : screen->bindingRows()) {
        SCOPED_TRACE(row.getName());
        engine::ui::Widget* found = engine::ui::Widget::seekWidgetByName(file.get(), row.getName());
        ASSERT_NE(found, nullptr);
        // store() returns the widget when the member can take it. It also points the member at the
        // second tree, so the screen is removed below while that tree is still held by file.
        EXPECT_EQ(row.store(found), found) << "the member takes another kind of widget";
    }
    screen->removeFromParent();
}

// The indexes count from 0 with the panel first, while the names count from 1 with the part first:
// [0][4] is BG5_1 and [3][0] is BG1_4. Swapping the indexes would still compile and give another
// cell.
TEST_F(EquipmentLayerTest, CellsAreAddressedByPanelThenPartAndPanelsShowSerialsSevenDownToFour) {
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_vSuitCells[0][4]->getName(), "Equipment_CommonSuitCellBG5_1");
    EXPECT_EQ(screen->m_vSuitCells[3][0]->getName(), "Equipment_CommonSuitCellBG1_4");
    EXPECT_EQ(screen->m_vSuperSuitCells[4]->getName(), "Equipment_SuperSuitCellBG5");
    // The serial falls as the panel index rises, 7 - 0 = 7 for the first panel and 7 - 3 = 4 for
    // the last.
    EXPECT_EQ(EquipmentLayer::panelSerial(0), Equipment::RazorSaint);
    EXPECT_EQ(EquipmentLayer::panelSerial(3), Equipment::MonkeyKing);
}

TEST_F(EquipmentLayerTest, TheTabsSwitchTheRightHalfAndWhichFigureTakesTaps) {
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    // What a tab must show. The two tap flags matter because the figures share the screen, and
    // just the figure of the open tab may take taps.
    struct Look {
        bool scrollView, superSuitPanel, bagPeople, equipmentChosen, consumableChosen, heroTaps,
            superFigureTaps;
    };
    // The chosen and not-chosen pictures of a tab are checked as opposites, so a tab showing both
    // or neither fails. The people panel stays visible on both tabs.
    const auto expectLook = [screen](const Look& look) {
        EXPECT_EQ(screen->m_ptrBag_EquipmentScrollView->isVisible(), look.scrollView);
        EXPECT_EQ(screen->m_ptrEquipment_SuperSuitPanel->isVisible(), look.superSuitPanel);
        EXPECT_EQ(screen->m_ptrBag_PeoplePanel->isVisible(), look.bagPeople);
        EXPECT_EQ(screen->m_ptrBag_EquipmentChosenImage->isVisible(), look.equipmentChosen);
        EXPECT_EQ(screen->m_ptrBag_EquipmentNochosenImage->isVisible(), !look.equipmentChosen);
        EXPECT_EQ(screen->m_ptrBag_ConsumableChosenImage->isVisible(), look.consumableChosen);
        EXPECT_EQ(screen->m_ptrBag_ConsumableNochosenImage->isVisible(), !look.consumableChosen);
        EXPECT_TRUE(screen->m_ptrEquipment_PeoplePanel->isVisible());
        EXPECT_EQ(screen->m_ptrBag_BGClickButton->isTouchEnabled(), look.heroTaps);
        EXPECT_EQ(screen->m_ptrBag_BGClickButton1->isTouchEnabled(), look.superFigureTaps);
    };
    // Taken after the screen has opened, so the final difference holds the clicks of the three
    // taps and nothing from the opening.
    const size_t clicksBefore = audio()->countEffectPlays("Audio/MainMenu/tab_click.ogg");
    const Look common{true, false, true, true, false, true, false};
    const Look superSuit{false, true, false, false, true, false, true};
    {
        SCOPED_TRACE("opened");
        expectLook(common);
    }
    // Opened by hand so that the tab switch has a window to close.
    screen->m_ptrPropertyWindow->setVisible(true);
    tapWidget(screen->m_ptrBag_ConsumableNochosenImage);
    {
        SCOPED_TRACE("super-suit tab");
        expectLook(superSuit);
        EXPECT_FALSE(screen->m_ptrPropertyWindow->isVisible())
            << "a tab switch closes the detail window";
    }
    tapWidget(screen->m_ptrBag_EquipmentNochosenImage);
    {
        SCOPED_TRACE("back on the first tab");
        expectLook(common);
    }
    // This button leads to the same look as the super-suit tab and plays the same click.
    tapWidget(screen->m_ptrEquipment_WantSuperSuitButton);
    {
        SCOPED_TRACE("the want-super-suit button");
        expectLook(superSuit);
    }
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/tab_click.ogg") - clicksBefore, 3u);
}

// At 960 wide nothing is shifted. At 1136 the root panel is centred at (1136 - 960) / 2 = 88, the
// suit half moves right to 480 + 16.5 = 496.5 and the people half left to -16.5.
TEST_F(EquipmentLayerTest, OnWideScreensTheHalvesMoveApartAndTheDetailWindowSitsOnTheSuitHalf) {
    struct Case {
        float width, shift;
    };
    for (const Case& c : {Case{960, 0.f}, Case{1136, 16.5f}}) {
        SCOPED_TRACE(c.width);
        useScreenWidth(c.width);
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->m_ptrEquipment_SuitPanel->getPositionX(), 480.f + c.shift);
        EXPECT_EQ(screen->m_ptrEquipment_PeoplePanel->getPositionX(), -c.shift);
        EXPECT_EQ(screen->m_ptrEquipment_Panel->getPositionX(), (c.width - 960.f) / 2);
        EXPECT_EQ(screen->getTitleLayer()->getParent(), screen->m_ptrEquipment_Panel);
        // The window is a child of the suit half, so its position is relative to that half. It
        // stays at (170, 190) for both widths and still moves with the half on the screen.
        EXPECT_EQ(screen->m_ptrPropertyWindow->getParent(), screen->m_ptrEquipment_SuitPanel);
        EXPECT_EQ(screen->m_ptrPropertyWindow->getPosition(), engine::Vec2(170, 190));
        EXPECT_FALSE(screen->m_ptrPropertyWindow->isVisible());
        // The next round replaces the view, so this screen has to be gone before then.
        screen->removeFromParent();
    }
}

// The cases sit on both sides of the two limits, 9 and 10 fragments at star 1, 19 and 20 at star
// 2. At star 3 there is no next star, so even 40 fragments give no spot.
TEST_F(EquipmentLayerTest, OwnedCellsShowTheirStarsLevelAndARedSpotOnlyWithTheFragmentsForTheNextStar) {
    struct Case {
        const char* label;
        int32_t star, level;
        int fragments;
        // The sprites are not numbered by count: one star uses StarSprite1, two stars use
        // StarSprite2 and StarSprite3, and three use them all.
        std::vector<const char*> stars;
        bool levelShown, redSpot;
    };
    const Case cases[] = {
        {"star 1, 9 fragments", 1, 0, 9, {"StarSprite1"}, false, false},
        {"star 1, 10 fragments", 1, 0, 10, {"StarSprite1"}, false, true},
        {"star 2, 19 fragments, level 12", 2, 12, 19, {"StarSprite2", "StarSprite3"}, true, false},
        {"star 2, 20 fragments", 2, 3, 20, {"StarSprite2", "StarSprite3"}, true, true},
        {"star 3 never", 3, 0, 40, {"StarSprite1", "StarSprite2", "StarSprite3"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The bag holds nothing but the flag, so the weapon cell of the same panel serves as the
        // missing piece below.
        fillBag({{E(E::MossHermit, E::Flag, false, c.level, c.star, 0, 0), c.fragments}});
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        engine::ui::Widget* cell = screen->m_vSuitCells[1][E::Flag];
        // A count is compared so that a doubled spot fails too.
        EXPECT_EQ(childrenNamed(cell, "RedSpot"), c.redSpot ? 1u : 0u);
        for (const char* star : {"StarSprite1", "StarSprite2", "StarSprite3"}) {
            const bool expected =
                std::find(c.stars.begin(), c.stars.end(), std::string(star)) != c.stars.end();
            EXPECT_EQ(childrenNamed(cell, star), expected ? 1u : 0u) << star;
        }
        auto* level = dynamic_cast<engine::ui::TextAtlas*>(cell->getChildByName("EnpowerLabel"));
        // The cast gives null both for a missing child and for one of another kind, and the label
        // is used right after.
        ASSERT_NE(level, nullptr);
        // At level 0 the label and its plus sign exist but are hidden; the label still holds the
        // text "0".
        EXPECT_EQ(level->isVisible(), c.levelShown);
        EXPECT_EQ(level->getString(), std::to_string(c.level));
        EXPECT_EQ(cell->getChildByName("Plus")->isVisible(), c.levelShown);
        // Compares addresses: the cell must lead to the bag's own record, since a copy would miss
        // later changes.
        EXPECT_EQ(screen->suitCellPiece(1, E::Flag), &player()->m_vInventory[0][0]);
        EXPECT_EQ(childrenNamed(cell, "EquipSprite"), 1u);
        EXPECT_EQ(childrenNamed(cell, "ForgeSprite"), 0u);
        EXPECT_EQ(childrenNamed(screen->m_vSuitCells[1][E::Weapon], "ForgeSprite"), 1u)
            << "the missing weapon";

        // Refreshed twice in a row, because a refresh that adds its marks without removing the old
        // ones would pile them up.
        screen->refreshSuitPanel();
        screen->refreshSuitPanel();
        EXPECT_EQ(childrenNamed(cell, "RedSpot"), c.redSpot ? 1u : 0u) << "refreshes add no second spot";
        EXPECT_EQ(childrenNamed(cell, "EnpowerLabel"), 1u);
        screen->removeFromParent();
    }
}

TEST_F(EquipmentLayerTest, MissingPiecesGetPlaceholdersAndCellsFindTheirPieceAfterTheBagMoved) {
    fillBag({{E(E::RazorSaint, E::Weapon, false, 4, 2, 0, 0), 0},
             {E(E::MonkeyKing, E::Decoration, false, 0, 1, 0, 0), 0}});
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Four panels of five parts make 20 cells, and the bag fills 2 of them.
    EXPECT_EQ(screen->m_vMissingSuitPieces.size(), 18u);
    const Equipment* missing = screen->suitCellPiece(0, E::UpperBody);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_eSerial, E::RazorSaint);
    EXPECT_EQ(missing->m_eType, E::UpperBody);
    // A placeholder stands in for the missing piece at star 1 and level 0, and its cell stays
    // tappable.
    EXPECT_EQ(missing->m_nStar, 1);
    EXPECT_EQ(missing->m_nEnpowerLv, 0);
    EXPECT_TRUE(screen->m_vSuitCells[0][E::UpperBody]->isTouchEnabled());

    // the bag's columns swap places and grow: the cells still show their own pieces
    std::swap(player()->m_vInventory[0], player()->m_vInventory[1]);
    // Reserving room reallocates the list of columns. Together with the swap this defeats a cell
    // that had kept a column's index or address; the piece has to be searched for by serial and
    // type.
    player()->m_vInventory.reserve(64);
    const Equipment* weapon = screen->suitCellPiece(0, E::Weapon);
    ASSERT_NE(weapon, nullptr);
    // The weapon began in column 0 and is now found in column 1, still at level 4.
    EXPECT_EQ(weapon, &player()->m_vInventory[1][0]);
    EXPECT_EQ(weapon->m_nEnpowerLv, 4);
    const Equipment* decoration = screen->suitCellPiece(3, E::Decoration);
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->m_eSerial, E::MonkeyKing);
}

// Two whole suits are in the bag, but just one belongs to a common panel, which shows that the
// super suit unlocks no use button there.
TEST_F(EquipmentLayerTest, BuyUseButtonsLocksAndSuitEffectMarksFollowTheProfile) {
    std::vector<Equipment> fullColumn;
    std::vector<Equipment> superSuit;
    for (int32_t part = 0; part < E::TYPE_COUNT; ++part) {
        fullColumn.push_back(E(E::MossHermit, static_cast<E::Type>(part), false, 0, 1, 0, 0));
        superSuit.push_back(E(E::BrassKnight, static_cast<E::Type>(part), false, 0, 1, 0, 0));
    }
    struct Case {
        const char* label;
        int32_t chapter, stage;
        int worn;
        bool lock3, lock4, effect2, effect4;
    };
    // The third lock is still closed at chapter 2 stage 9 and open at chapter 3 stage 6. The
    // fourth opens between stages 6 and 7 of chapter 3. The worn counts from 1 to 5 cover the
    // limits at 2 and 4 pieces.
    const Case cases[] = {
        {"chapter 2, one worn", 2, 9, 1, true, true, false, false},
        {"chapter 3 stage 6, two worn", 3, 6, 2, false, true, true, false},
        {"chapter 3 stage 7, three worn", 3, 7, 3, false, false, true, false},
        {"chapter 4, four worn", 4, 1, 4, false, false, true, true},
        {"chapter 4, five worn", 4, 1, 5, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The super suit is put in the first column, so a column's place in the bag can't be taken
        // for the number of its panel.
        player()->m_vInventory = {superSuit, fullColumn};
        // Wears the first one to five pieces of the moss hermit suit. One gives no effect mark,
        // two or three the first mark, four or five both.
        player()->m_vEquipments.assign(fullColumn.begin(), fullColumn.begin() + c.worn);
        player()->m_nChapter = c.chapter;
        player()->m_nStage = c.stage;
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        for (int32_t panel = 0; panel < EquipmentLayer::SUIT_PANEL_COUNT; ++panel) {
            SCOPED_TRACE(panel);
            const bool complete = panel == 1; // only the moss hermit column is a whole common suit
            EXPECT_EQ(screen->m_vUseSuitButtons[panel]->isVisible(), complete);
            EXPECT_EQ(screen->m_vBuySuitButtons[panel]->isVisible(), !complete);
        }
        EXPECT_EQ(screen->m_ptrEquipment_CommonLock3->isVisible(), c.lock3);
        // A locked suit can't be bought: its button is visible but takes no touches until the lock
        // is gone.
        EXPECT_EQ(screen->m_vBuySuitButtons[2]->isTouchEnabled(), !c.lock3);
        EXPECT_EQ(screen->m_ptrEquipment_CommonLock4->isVisible(), c.lock4);
        EXPECT_EQ(screen->m_vBuySuitButtons[3]->isTouchEnabled(), !c.lock4);
        // Index 1 is the moss hermit's panel, the suit being worn.
        EXPECT_EQ(screen->m_vSuit2EffectOpens[1]->isVisible(), c.effect2);
        EXPECT_EQ(screen->m_vSuit4EffectOpens[1]->isVisible(), c.effect4);
        screen->removeFromParent();
    }
}

TEST_F(EquipmentLayerTest, SlotsShowTheWornPiecesAndATapOpensTheDetailWindowOfThePieceWornThere) {
    // With an empty bag, whatever the slots show can come from the worn list alone.
    fillBag({});
    player()->m_vEquipments = {E(E::RazorSaint, E::Weapon, false, 3, 2, 0, 0),
                               E(E::MossHermit, E::Flag, false, 0, 1, 0, 0)};
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    engine::ui::Widget* weaponSlot = screen->m_ptrBag_WeaponCellImage;
    EXPECT_EQ(childrenNamed(weaponSlot, "Equiped"), 1u);
    // A star 2 piece uses the second and third star sprites, one of each.
    EXPECT_EQ(childrenNamed(weaponSlot, "StarSprite2") + childrenNamed(weaponSlot, "StarSprite3"), 2u);
    EXPECT_TRUE(weaponSlot->getChildByName("Plus")->isVisible());
    EXPECT_EQ(childrenNamed(weaponSlot, "RedSpot"), 0u);
    EXPECT_EQ(childrenNamed(screen->m_ptrBag_UpperBodyCellImage, "Equiped"), 0u);

    // A lambda, so the count is taken afresh at each check.
    const auto selects = [] { return audio()->countEffectPlays("Audio/MainMenu/item_select.ogg"); };
    const size_t before = selects();
    tapWidget(screen->m_ptrBag_UpperBodyCellImage);
    EXPECT_EQ(selects(), before) << "an empty slot plays no sound";
    EXPECT_FALSE(screen->m_ptrPropertyWindow->isVisible());
    tapWidget(weaponSlot);
    EXPECT_EQ(selects(), before + 1);
    EXPECT_TRUE(screen->m_ptrPropertyWindow->isVisible());

    // a strengthening moves the worn copy to the end and the hero's init refills the list: each slot
    // still finds its own piece
    std::vector<Equipment>& worn = player()->m_vEquipments;
    // Moves the weapon from index 0 to 1 and the flag to the front, as happens when the weapon is
    // strengthened.
    std::rotate(worn.begin(), worn.begin() + 1, worn.end());
    // The reallocation makes earlier addresses into the list invalid. The slots must look their
    // piece up by its part at each call instead of keeping a pointer.
    worn.reserve(32);
    ASSERT_NE(screen->slotPiece(E::Weapon), nullptr);
    EXPECT_EQ(screen->slotPiece(E::Weapon), &worn[1]);
    EXPECT_EQ(screen->slotPiece(E::Weapon)->m_nEnpowerLv, 3);
    EXPECT_EQ(screen->slotPiece(E::Flag), &worn[0]);
    EXPECT_EQ(screen->slotPiece(E::UpperBody), nullptr);

    // After the rotation the last entry is the weapon.
    worn.pop_back();
    // Two refreshes check both directions at once: the weapon's slot is cleared, and the flag's
    // slot carries its picture and label a single time.
    screen->refreshHero();
    screen->refreshHero();
    EXPECT_EQ(childrenNamed(weaponSlot, "Equiped"), 0u) << "the weapon was taken off";
    EXPECT_EQ(screen->slotPiece(E::Weapon), nullptr);
    EXPECT_EQ(childrenNamed(screen->m_ptrBag_FlagCellImage, "Equiped"), 1u);
    EXPECT_EQ(childrenNamed(screen->m_ptrBag_FlagCellImage, "EnpowerLabel"), 1u);
}

} // namespace

namespace {

// A tap on a cell: the sound, the frame on that cell and the detail window on its piece; a touch no
// widget takes closes the window and takes the frame off.
TEST_F(EquipmentLayerTest, ACellTapFramesTheCellAndShowsItsPieceAndATouchElsewhereUndoesBoth) {
    // One flag is all the bag has, so the other two cells tapped below show placeholders.
    fillBag({{E(E::RazorSaint, E::Flag, false, 7, 2, 0, 0), 0}});
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    EquipmentProperty* window = screen->m_ptrPropertyWindow.get();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* label;
        engine::ui::Widget* cell;
        E::Serial serial;
        E::Type part;
        int32_t level, star;
        bool owned;
    };
    // Built after the screen has opened, because the rows hold pointers to its cells.
    const Case cases[] = {
        {"owned flag", screen->m_vSuitCells[0][E::Flag], E::RazorSaint, E::Flag, 7, 2, true},
        {"missing moss hermit weapon", screen->m_vSuitCells[1][E::Weapon], E::MossHermit, E::Weapon, 0, 1, false},
        {"missing super-suit decoration", screen->m_vSuperSuitCells[E::Decoration], E::BrassKnight, E::Decoration,
         0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const size_t before = plays("Audio/MainMenu/item_select");
        // The callback is called directly with ENDED, the touch phase in which a tap is complete.
        screen->equipCellButtonCallback(c.cell, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(plays("Audio/MainMenu/item_select"), before + 1);
        EXPECT_EQ(screen->m_ptrChosenCell, c.cell);
        // There is a single frame, and tapping a cell makes it that cell's child.
        EXPECT_EQ(screen->m_ptrShineFrame->getParent(), c.cell);
        EXPECT_TRUE(window->isVisible());
        const Equipment* shown = window->shownEquipment();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->m_eSerial, c.serial);
        EXPECT_EQ(shown->m_eType, c.part);
        EXPECT_EQ(shown->m_nEnpowerLv, c.level);
        EXPECT_EQ(shown->m_nStar, c.star);
        // The two buttons exclude each other: a missing piece can be got and an owned one can be
        // worn.
        EXPECT_EQ(window->m_ptrBagEquiped_GetButton->isVisible(), !c.owned);
        EXPECT_EQ(window->m_ptrBag_EquipButton->isVisible(), c.owned);

        tap(5, 5); // beside every widget
        EXPECT_FALSE(window->isVisible());
        // The frame is detached but not given up, as the next round hangs the same frame on
        // another cell.
        EXPECT_EQ(screen->m_ptrShineFrame->getParent(), nullptr);
    }
}

// The tutorial's steps on entry: at most one overlay, the open-strengthening flag cleared either way.
TEST_F(EquipmentLayerTest, OnEntryTheDueTutorialStepShowsItsPanelAndTheStrengtheningFlagIsCleared) {
    // Bit n of the mask stands for step n being done.
    constexpr uint32_t STEP1 = 1u << 1, STEP3 = 1u << 3, STEP6 = 1u << 6, STEP9 = 1u << 9, STEP14 = 1u << 14;
    struct Case {
        const char* label;
        uint32_t mask;
        bool starterColumn;
        int32_t weaponStar;
        int fragments;
        int overlayStep; // 0: none
        int panel;
        uint32_t maskAfter;
        bool strengthening; // the flag opens the strengthening panel: no overlay was shown
    };
    const Case cases[] = {
        {"step 3 due", STEP1, true, 1, 0, 3, 1, STEP1, false},
        {"step 9 due, the weapon can gain its star", STEP1 | STEP3 | STEP6, true, 1, 10, 9, 5,
         STEP1 | STEP3 | STEP6, false},
        {"step 9 due, too few fragments", STEP1 | STEP3 | STEP6, true, 1, 9, 0, 0, STEP1 | STEP3 | STEP6, false},
        {"step 9 met by a weapon at star 2", STEP1 | STEP3 | STEP6, true, 2, 0, 14, 6,
         STEP1 | STEP3 | STEP6 | STEP9, false},
        {"step 9 due without a starting suit", STEP1 | STEP3 | STEP6, false, 1, 30, 0, 0, STEP1 | STEP3 | STEP6,
         false},
        {"step 14 due", STEP1 | STEP3 | STEP9, true, 1, 0, 14, 6, STEP1 | STEP3 | STEP9, false},
        {"all done", STEP1 | STEP3 | STEP6 | STEP9 | STEP14, true, 1, 10, 0, 0,
         STEP1 | STEP3 | STEP6 | STEP9 | STEP14, true},
    };
    // Sets mask, flag and bag anew for each case, since opening the screen clears the flag and may
    // add a step to the mask.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->m_nGuideStep2 = c.mask;
        // Raised in all cases, which shows both outcomes: with the tutorial finished it opens the
        // strengthening panel, otherwise it is cleared without effect.
        player()->m_bBeStronger = true;
        if (c.starterColumn) {
            fillBag({{E(E::RazorSaint, E::Weapon, false, 0, c.weaponStar, 0, 0), c.fragments}});
        } else {
            fillBag({{E(E::MossHermit, E::Weapon, false, 0, 1, 0, 0), c.fragments}});
        }
        // Calls collected before this point are thrown away, so the emptiness check below covers
        // the entry alone.
        takeJavaCalls();
        const int savesBefore = saves;
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        runFrames(1);
        const engine::Node* overlay = screen->getChildByName("GuideLayer");
        // A due step does not always bring an overlay. Step 9 waits while the starting weapon has
        // 9 fragments or there is no starting suit.
        EXPECT_EQ(overlay != nullptr, c.overlayStep != 0);
        if (overlay && c.overlayStep != 0) {
            ASSERT_NE(GuideLayer::s_ptrGuideLayer.get(), nullptr);
            EXPECT_EQ(GuideLayer::s_ptrGuideLayer->step, c.overlayStep);
            EXPECT_TRUE(GuideLayer::s_ptrGuideLayer->isPanelVisible(c.panel));
        }
        EXPECT_EQ(player()->m_nGuideStep2, c.maskAfter);
        // The mask changes in one case: a weapon already at star 2 has met step 9, so the entry
        // marks it, saves once and goes straight on to step 14.
        EXPECT_EQ(saves - savesBefore, c.maskAfter != c.mask ? 1 : 0);
        EXPECT_TRUE(takeJavaCalls().empty()) << "the entry reports no step";
        EXPECT_FALSE(player()->m_bBeStronger);
        ASSERT_NE(screen->m_ptrEnpower.get(), nullptr);
        // No overlay alone is not enough to open the panel: in the two cases where step 9 is
        // waiting it stays closed as well. The people panel is shown exactly when the
        // strengthening panel is not.
        EXPECT_EQ(screen->m_ptrEnpower->isVisible(), c.strengthening);
        EXPECT_EQ(screen->m_ptrEquipment_PeoplePanel->isVisible(), !c.strengthening);
        screen->removeFromParent();
        // Lets a frame pass after the removal before the next case opens its own screen.
        runFrames(1);
    }
}

// Under the step-3 overlay a red-spot cell opens the detail window, and every cell tap moves the overlay
// from its panel 3 to its panel 4; under the step-9 overlay the red-spot cell finishes step 9.
TEST_F(EquipmentLayerTest, UnderTheTutorialsOverlaysACellTapMovesTheStepOn) {
    // Ten fragments at star 1 give the weapon its red spot. Neither case spends them, so one bag
    // serves both.
    fillBag({{E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0), 10}});
    struct Case {
        const char* label;
        uint32_t mask;
        int shownPanel, nextPanel;
        bool detailWindow; // else the strengthening panel, the frame taken off again
        uint32_t maskAfter;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"step 3", 1u << 1, 3, 4, true, 1u << 1, {}},
        {"step 9", (1u << 1) | (1u << 3) | (1u << 6), 5, 0, false, (1u << 1) | (1u << 3) | (1u << 6) | (1u << 9),
         {"eventLog \"GuideStep10\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->m_nGuideStep2 = c.mask;
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        runFrames(1);
        GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
        ASSERT_NE(guide, nullptr);
        // Puts the overlay on the panel from which a cell tap moves it on. For step 3 this is
        // needed, as that overlay opens on its panel 1.
        guide->showPanel(c.shownPanel);
        takeJavaCalls();
        engine::ui::Widget* cell = screen->m_vSuitCells[0][E::Weapon];
        // The red spot decides what a tap does, so its presence is made sure of first.
        ASSERT_NE(cell->getChildByName("RedSpot"), nullptr);
        screen->equipCellButtonCallback(cell, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(screen->m_ptrPropertyWindow->isVisible(), c.detailWindow);
        ASSERT_NE(screen->m_ptrEnpower.get(), nullptr);
        EXPECT_EQ(screen->m_ptrEnpower->isVisible(), !c.detailWindow);
        EXPECT_EQ(screen->m_ptrEquipment_PeoplePanel->isVisible(), c.detailWindow);
        // The frame stays on the cell with the detail window and is taken off when the
        // strengthening panel opens.
        EXPECT_EQ(screen->m_ptrShineFrame->getParent() == cell, c.detailWindow);
        EXPECT_FALSE(guide->isPanelVisible(c.shownPanel));
        // A 0 means the step has no further panel, so there is nothing to look for.
        if (c.nextPanel != 0) {
            EXPECT_TRUE(guide->isPanelVisible(c.nextPanel));
        }
        EXPECT_EQ(player()->m_nGuideStep2, c.maskAfter);
        // The logged name is one ahead of the step: finishing step 9 sets bit 9 and reports
        // GuideStep10.
        EXPECT_EQ(takeJavaCalls(), c.calls);
        screen->removeFromParent();
        runFrames(1);
    }
}

// Each tap on a figure gives it another look than the one it has: attack (the worn suit's own for
// the hero, suit 0's for the super-suit figure), idle or run.
TEST_F(EquipmentLayerTest, FigureTapsNeverRepeatTheFiguresLook) {
    // Set before the hero is made, so that the figure is created in this suit.
    player()->m_eHeroSuit = E::Panda; // the panda's attack is its own state
    makeHero();
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getSuperSuitHero(), nullptr);
    struct Case {
        const char* label;
        Hero* figure;
        engine::ui::Button* button;
        bool superSuitTab;
        // One scripted draw for each tap, used as the index into the looks that remain once the
        // present one is left out.
        std::vector<int> draws;
        std::vector<int32_t> states;
    };
    const Case cases[] = {
        // idle -> [attack, run]: 0 attack (the panda's 12), then 12 is none of the three: [attack, idle]
        {"hero", screen->getHero(), screen->m_ptrBag_BGClickButton, false, {0, 1, 1, 0, 1},
         {Hero::HeroStatePanda2, UnitInterface::UnitStateIdle, UnitInterface::UnitStateRun,
          Hero::HeroStatePanda2, UnitInterface::UnitStateIdle}},
        {"super-suit figure", screen->getSuperSuitHero(), screen->m_ptrBag_BGClickButton1, true, {0, 0, 1, 1},
         {Hero::HeroStateBrassKnight, UnitInterface::UnitStateIdle, UnitInterface::UnitStateRun,
          UnitInterface::UnitStateIdle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.figure, nullptr);
        // The second figure takes taps on the super-suit tab, so that tab is opened first.
        if (c.superSuitTab) {
            tapWidget(screen->m_ptrBag_ConsumableNochosenImage);
        }
        runFrames(4);
        // For the super-suit figure: from idle 0 picks the attack, from the attack 0 picks idle,
        // from idle 1 picks run, and from run 1 picks idle. Were the attack still in its own list,
        // the second 0 would repeat it.
        Util::scriptRandom(c.draws);
        for (int32_t expected : c.states) {
            const int32_t before = c.figure->state;
            if (c.superSuitTab) {
                screen->BGClickButtonCallback1(c.button, engine::ui::Widget::TouchEventType::ENDED);
            } else {
                screen->BGClickButtonCallback(c.button, engine::ui::Widget::TouchEventType::ENDED);
            }
            EXPECT_EQ(c.figure->state, expected);
            // Compared with the state noted before the tap, this states the rule itself, whatever
            // the table expects.
            EXPECT_NE(c.figure->state, before);
        }
        // Nothing left over means that each tap drew exactly once. A tap that drew again after
        // hitting the present look would have shifted the script.
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    }
}

// The screen holds its dialog host from init on; leaving forgets the screen and gives up the frame.
TEST_F(EquipmentLayerTest, TheDialogHostIsHeldAndLeavingForgetsTheScreen) {
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    ASSERT_NE(screen->m_ptrDialog.get(), nullptr);
    // The host has no parent until a dialog is needed, so the screen's own reference is what keeps
    // it alive.
    EXPECT_EQ(screen->m_ptrDialog->getParent(), nullptr) << "held, not shown";
    EXPECT_EQ(EquipmentLayer::s_ptrEquipmentLayer, screen);
    screen->removeFromParent();
    // The static pointer is cleared on leaving, as later callers would otherwise reach a screen
    // that is gone. The local pointer is not used any more after the removal.
    EXPECT_EQ(EquipmentLayer::s_ptrEquipmentLayer, nullptr);
}

} // namespace

namespace {

// With the strengthening panel open a tap chooses its piece; a missing piece of either suit half goes to
// the detail window instead and can never be paid for as if owned.
TEST_F(EquipmentLayerTest, WithTheStrengtheningPanelOpenOwnedPiecesAreChosenAndMissingOnesOpenTheDetailWindow) {
    // The bag has the whole first suit and one super-suit weapon, which gives an owned and a
    // missing piece in each half.
    player()->m_vInventory = {wholeSuit(E::RazorSaint), {E(E::BrassKnight, E::Weapon, false, 2, 1, 0, 0)}};
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    Enpower* panel = screen->m_ptrEnpower.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_FALSE(panel->isVisible());
    struct Case {
        const char* label;
        engine::ui::Widget* cell;
        bool missing;
        E::Serial serial;
        E::Type part;
    };
    const Case cases[] = {
        {"owned common piece", screen->m_vSuitCells[0][E::Flag], false, E::RazorSaint, E::Flag},
        {"owned super-suit piece", screen->m_vSuperSuitCells[E::Weapon], false, E::BrassKnight, E::Weapon},
        {"missing common piece", screen->m_vSuitCells[1][E::Weapon], true, E::MossHermit, E::Weapon},
        {"missing super-suit piece", screen->m_vSuperSuitCells[E::Flag], true, E::BrassKnight, E::Flag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Opened again in each round, because a tap on a missing piece has closed the panel. The
        // null argument means that no piece is handed over.
        screen->openEnpowerOnLevelUp(nullptr);
        ASSERT_TRUE(panel->isVisible());
        EXPECT_FALSE(screen->m_ptrEquipment_PeoplePanel->isVisible());
        screen->equipCellButtonCallback(c.cell, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(panel->isVisible(), !c.missing);
        EXPECT_EQ(screen->m_ptrEquipment_PeoplePanel->isVisible(), c.missing);
        EXPECT_EQ(screen->m_ptrPropertyWindow->isVisible(), c.missing);
        // The piece is read from wherever the tap should have sent it: the detail window for a
        // missing one, the star-up tab for an owned one.
        const Equipment* chosen = c.missing ? screen->m_ptrPropertyWindow->shownEquipment() : panel->upStarEquipment();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->m_eSerial, c.serial);
        EXPECT_EQ(chosen->m_eType, c.part);
        if (c.missing) {
            EXPECT_EQ(chosen->m_nEnpowerLv, 0);
            EXPECT_EQ(chosen->m_nStar, 1);
            // The window must know that its piece is a placeholder, since level 0 and star 1 could
            // just as well belong to an owned piece.
            EXPECT_FALSE(screen->m_ptrPropertyWindow->isShownOwned());
        } else {
            // A single tap chooses the piece for both tabs, so switching tabs afterwards keeps it.
            ASSERT_NE(panel->upLevelEquipment(), nullptr);
            EXPECT_EQ(panel->upLevelEquipment()->m_eType, c.part);
        }
        // Closes the detail window, so its visibility in the next round is due to that round's
        // tap.
        screen->hidePropertyLayer();
    }
}

// A red-spot cell without the step-3 overlay opens the strengthening panel on its star-up tab for that
// piece and leaves no frame on any cell; the detail window's strengthen button opens the level-up tab.
TEST_F(EquipmentLayerTest, TheRedSpotOpensTheStarUpTabAndTheStrengthenButtonTheLevelUpTab) {
    fillBag({{E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0), 10}});
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    Enpower* panel = screen->m_ptrEnpower.get();
    ASSERT_NE(panel, nullptr);
    // Counted before the tap on the cell, whose way to the star-up tab must add exactly one click.
    const size_t tabSounds = plays("Audio/MainMenu/tab_click");
    screen->equipCellButtonCallback(screen->m_vSuitCells[0][E::Weapon], engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpStarPanel->isVisible());
    EXPECT_EQ(plays("Audio/MainMenu/tab_click"), tabSounds + 1) << "the tab is switched as by a tap";
    EXPECT_FALSE(screen->m_ptrEquipment_PeoplePanel->isVisible());
    EXPECT_FALSE(screen->m_ptrPropertyWindow->isVisible());
    EXPECT_EQ(screen->m_ptrShineFrame->getParent(), nullptr);
    ASSERT_NE(panel->upStarEquipment(), nullptr);
    // The address has to match, as the star-up is to change the bag's record and not a copy.
    EXPECT_EQ(panel->upStarEquipment(), &player()->m_vInventory[0][0]);
    // a touch elsewhere closes the panel's open tips
    panel->m_ptrFragmentTipBG->setVisible(true);
    panel->m_ptrCoalTipBG->setVisible(true);
    // The null touch is enough here: the handler closes the tips wherever the touch lies.
    screen->onTouchBegan(nullptr, nullptr);
    EXPECT_FALSE(panel->m_ptrFragmentTipBG->isVisible());
    EXPECT_FALSE(panel->m_ptrCoalTipBG->isVisible());

    // the strengthen button under the step-3 overlay: the level-up tab, and step 3 is finished
    panel->setVisible(false);
    // The panel was hidden by hand just before, so the half it had replaced is brought back by
    // hand too and the second part starts from the ordinary screen.
    screen->m_ptrEquipment_PeoplePanel->setVisible(true);
    // With step 1 alone done, step 3 is the due one.
    player()->m_nGuideStep2 = 1u << 1;
    // The tutorial starts its overlays when the screen is entered, which has already happened, so
    // this one is built by hand and added under the screen's own depth and name.
    GuideLayer* guide = GuideLayer::createGuideLayer(3);
    ASSERT_NE(guide, nullptr);
    screen->addChild(guide, EquipmentLayer::GUIDE_Z_ORDER, EquipmentLayer::GUIDE_LAYER_NAME);
    guide->showPanel(4);
    // Fills the detail window with the bag's weapon, the piece that its strengthen button then
    // hands to the panel.
    screen->setupEquipPropertyLayer(screen->suitCellPiece(0, E::Weapon));
    takeJavaCalls();
    const int savesBefore = saves;
    EquipmentProperty* window = screen->m_ptrPropertyWindow.get();
    window->equipEnpowerCallback(window->m_ptrBag_Property_Enpower, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpLevelPanel->isVisible());
    EXPECT_FALSE(window->isVisible());
    // The level-up tab has received the same record that the window was showing.
    EXPECT_EQ(panel->upLevelEquipment(), &player()->m_vInventory[0][0]);
    EXPECT_FALSE(guide->isPanelVisible(4));
    // Bit 3 joins bit 1 and the step is saved once. As with step 9, the reported name is one
    // higher, GuideStep4.
    EXPECT_EQ(player()->m_nGuideStep2, (1u << 1) | (1u << 3));
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"eventLog \"GuideStep4\""});
}

} // namespace
