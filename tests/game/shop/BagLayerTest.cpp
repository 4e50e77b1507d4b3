// The bag: its grid of consumables and fragments over small profiles, the taps on its cells and around
// them, and the detail panel's use button.
#include "game/shop/BagLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/heroes/Hero.h"
#include "game/heroes/Mentor.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/shop/BagConsumableProperty.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentLayer.h"
#include "game/units/UnitInterface.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::ui::Button;
using engine::ui::Widget;

constexpr const char* kSelectSound = "Audio/MainMenu/item_select.ogg";
constexpr const char* kTabSound = "Audio/MainMenu/tab_click.ogg";
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// Tests set the profile with fill(), open the bag through the menu's own button with openBag(),
// then read the bag's widgets through the static helpers below. The profile has to be filled
// before the bag opens, because the tests expect the grid to show what the player held at that
// moment.
class BagTest : public testsupport::MenuFixture {
protected:
    // The base set-up runs first, since the lines after it already use the player.
    void SetUp() override {
        MenuFixture::SetUp();
        player()->m_nGuideStep2 |= 1u; // past the first tutorial step: the menu carries no overlay
        // What the main menu's loading screen caches: the figures need their skeletons.
        Hero::SPINE_RES = HERO_SKELETON;
        // Skeletons are cached under the same path and scale that the figures use. The loop below
        // does the same for the mentor kinds the menu previews, because these tests create the
        // menu without going through its loading screen.
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        for (Mentor::MentorType kind : MainMenuScene::PREVIEW_MENTOR_KINDS) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
    }
    // The renderer cache is static and outlives the fixture, so it is emptied here, before the
    // base class takes its own state down. Otherwise the next test would start with this test's
    // skeletons.
    void TearDown() override {
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // A bag of `supplies` pieces of each kind 0..3 and the fragments, one record each.
    static void fill(const std::array<int, Supply::TYPE_COUNT>& supplies,
                     const std::vector<Equipment>& fragments, bool extended) {
        // Emptying the list first lets one test call fill() several times, as the grid test does
        // for its rows, without pieces adding up.
        player()->m_vSupplies.clear();
        for (int type = 0; type < Supply::TYPE_COUNT; ++type) {
            for (int i = 0; i < supplies[type]; ++i) {
                // One record stands for one piece, so {120, 3, 0, 0} makes 123 records, and the
                // bag has to count them by type to show "120" and "3".
                player()->m_vSupplies.emplace_back(static_cast<Supply::Type>(type));
            }
        }
        player()->m_vFragments = fragments;
        player()->m_bSupplyBagUnLock = extended;
    }
    // The third argument marks the record as a fragment, where whole pieces pass false. The fourth
    // is the strengthening level.
    static Equipment fragment(Equipment::Serial serial, Equipment::Type part) {
        return Equipment(serial, part, true, 1, 1, 0, 0);
    }
    // `count` distinct fragments, in serial-then-part order, listed back to front.
    static std::vector<Equipment> distinctFragments(int count) {
        std::vector<Equipment> fragments;
        // Counting down puts the last suit and part at the front of the list, so a grid in
        // ascending order proves that the bag sorts and does not just keep the profile's order.
        // Quotient and remainder by TYPE_COUNT give a different suit and part pair for each i.
        for (int i = count - 1; i >= 0; --i) {
            fragments.push_back(fragment(static_cast<Equipment::Serial>(i / Equipment::TYPE_COUNT),
                                         static_cast<Equipment::Type>(i % Equipment::TYPE_COUNT)));
        }
        return fragments;
    }

    // The main menu (made on first use, past its entry), then its bag button tapped.
    BagLayer* openBag() {
        // The menu is made once per test and kept, so a test can close the bag and call openBag()
        // again for another profile.
        if (!menu) {
            menu = MainMenuScene::create();
            scene->addChild(menu);
            runPastMenuEntry();
        }
        tapWidget(menu->m_ptrMainMenu_BagButton);
        runFrames(1); // from now on only its parent holds the bag
        // The pointer is borrowed: it dangles once the bag leaves the menu. It is null if the tap
        // opened nothing, which is why most callers assert on it first.
        return BagLayer::s_ptrBag;
    }
    // Counts the menu's direct children of type T, adding 1 for each cast that succeeds. The menu
    // must exist already, so openBag() has to come first.
    template <typename T> size_t childrenOf() const {
        size_t count = 0;
        for (engine::Node* child : menu->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }

    // Hidden buttons are included, so the index in the result is the cell index. Tests rely on
    // this when they tap cells[1] or buttons[6].
    static std::vector<Button*> cellButtons(const BagLayer* bag) {
        std::vector<Button*> buttons;
        for (engine::Node* child : bag->m_ptrBag_ScrollView->getChildren()) {
            if (auto* button = dynamic_cast<Button*>(child)) {
                buttons.push_back(button);
            }
        }
        return buttons;
    }
    // The pictures of the fragments' pieces, in cell order.
    static std::vector<std::string> shownPieces(const BagLayer* bag) {
        std::vector<std::string> pieces;
        for (engine::Node* child : bag->m_ptrBag_ScrollView->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // A fragment's piece is told from the other sprites in the grid by its scale. The
            // exact float comparison holds as long as the bag sets this same literal; a new scale
            // there would make this list come back empty.
            if (sprite && sprite->getScale() == 0.7f) {
                pieces.push_back(sprite->getSpriteFrameName());
            }
        }
        return pieces;
    }
    // Takes for granted that a count label's parent is its badge sprite; the cast is not checked.
    static std::string badgeOf(const engine::ui::TextAtlas* label) {
        return static_cast<engine::Sprite*>(label->getParent())->getSpriteFrameName();
    }
    // The label and its badge have separate visibility flags, so both are needed before the count
    // can be said to show.
    static bool shows(const engine::ui::TextAtlas* label, const std::string& count) {
        return label->isVisible() && label->getParent()->isVisible() && label->getString() == count;
    }

    // Null until the first openBag(). The scene keeps the menu alive, so the fixture does not
    // release it.
    MainMenuScene* menu = nullptr;
};

// The grid over small profiles: the cell count, the sizes, what each counted cell shows and on which
// badge, which cells take taps.
TEST_F(BagTest, TheGridShowsConsumablesThenFragmentsWhileCellsAreLeft) {
    struct Case {
        const char* label;
        std::array<int, Supply::TYPE_COUNT> supplies;
        std::vector<Equipment> fragments;
        bool extended;
        // Expected cells, in rows of five: 20 for four rows, 25 once an extended bag holds more
        // than 20 things.
        int32_t cells;
        float innerHeight, viewHeight;                           // 0: the layout's
        std::vector<std::pair<std::string, std::string>> counts; // by cell: count, badge frame
        // Buttons left visible. Fragment cells hide theirs while empty cells keep them, so 22
        // things with 18 fragments in 25 cells leave 7: four consumables and three empty cells.
        size_t tappable;
        size_t shownPieces;
    };
    // The rows sit around the 20-cell limit. 4 kinds and 18 fragments make 22 things, so the
    // extended bag grows to 25 cells, with an inner height of 5.1 × 97 = 494.7 and a view of 4 ×
    // 97 = 388. The same bag with 19 things stays at 20, and without the extension 3 kinds leave
    // room for 17 of 20 fragments. Equal fragments share one cell and a count, and a count of 120
    // uses another badge than 12 or 3.
    const Case cases[] = {
        {"120 coal and 3 drugs",
         {120, 3, 0, 0},
         {},
         false,
         20,
         0,
         0,
         {{"120", "Bag_NumBG1.png"}, {"3", "Bag_NumBG.png"}},
         20,
         0},
        {"an extended bag of 22 things",
         {1, 1, 1, 1},
         distinctFragments(18),
         true,
         25,
         5.1f * 97,
         388,
         {},
         25 - 18,
         18},
        {"a bag not extended with 23 things leaves 3 fragments out",
         {1, 1, 1, 0},
         distinctFragments(20),
         false,
         20,
         0,
         0,
         {},
         20 - 17,
         17},
        {"an extended bag of 19 things keeps the layout",
         {1, 1, 1, 1},
         distinctFragments(15),
         true,
         20,
         0,
         0,
         {},
         20 - 15,
         15},
        {"12 fragments of one piece make one untouchable cell",
         {0, 0, 0, 0},
         std::vector<Equipment>(12, fragment(Equipment::VORNASKE, Equipment::Flag)),
         false,
         20,
         0,
         0,
         {{"12", "Bag_NumBG.png"}},
         19,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fill(c.supplies, c.fragments, c.extended);
        BagLayer* bag = openBag();
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->m_nCellCount, c.cells);
        // Asserted, not just expected, because the loop below indexes the labels by cell.
        ASSERT_EQ(bag->m_vCountLabels.size(), size_t(c.cells));
        const engine::ui::ScrollView* view = bag->m_ptrBag_ScrollView;
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, c.innerHeight ? c.innerHeight : 400.f);
        EXPECT_FLOAT_EQ(view->getContentSize().height, c.viewHeight ? c.viewHeight : 390.f);
        for (size_t cell = 0; cell < c.counts.size(); ++cell) {
            EXPECT_TRUE(shows(bag->m_vCountLabels[cell], c.counts[cell].first)) << cell;
            EXPECT_EQ(badgeOf(bag->m_vCountLabels[cell]), c.counts[cell].second) << cell;
        }
        size_t counted = 0;
        for (const engine::ui::TextAtlas* label : bag->m_vCountLabels) {
            counted += label->isVisible();
        }
        // Things shown are the kinds held plus the fragment cells, not the pieces: 120 coal and 3
        // drugs make 2. With 3 kinds and 17 fragments it is 20, a full grid.
        const int32_t things = static_cast<int32_t>(std::count_if(c.supplies.begin(), c.supplies.end(),
                                                                  [](int n) { return n > 0; })) +
                               static_cast<int32_t>(c.shownPieces);
        EXPECT_EQ(counted, size_t(things)) << "every other cell is empty";
        const std::vector<Button*> buttons = cellButtons(bag);
        ASSERT_EQ(buttons.size(), size_t(c.cells));
        EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](Button* b) { return b->isVisible(); }),
                  long(c.tappable));
        EXPECT_EQ(shownPieces(bag).size(), c.shownPieces);
        // cell i stands at column i mod 5, row i div 5 from the inner container's top-left corner
        const float top = view->getInnerContainerSize().height;
        // Cell 6 is the first one with both a column and a row other than zero, so it checks both
        // steps at once. With an inner height of 400 it stands at (92, 298).
        EXPECT_EQ(buttons[6]->getPosition(), engine::Vec2(1 * 87 + 5, top - 1 * 97 - 5));
        // The open bag has to go before the next row fills the profile and taps the menu's bag
        // button again. Pointers taken from this bag are dead afterwards.
        bag->removeFromParent();
        runFrames(1);
    }
}

TEST_F(BagTest, FragmentsLeftOutAreTheLastInSuitThenPartOrder) {
    // Three consumable kinds leave 17 of the 20 cells. The fragments left out, numbers 17 to 19,
    // come first in the profile's list, so cutting the list before sorting it would drop the wrong
    // ones and fail here.
    fill({1, 1, 1, 0}, distinctFragments(20), false);
    BagLayer* bag = openBag();
    ASSERT_NE(bag, nullptr);
    std::vector<std::string> expected;
    for (int i = 0; i < 17; ++i) {
        const Equipment piece = fragment(static_cast<Equipment::Serial>(i / Equipment::TYPE_COUNT),
                                         static_cast<Equipment::Type>(i % Equipment::TYPE_COUNT));
        expected.push_back(piece.getSpriteResName() + ".png");
    }
    EXPECT_EQ(shownPieces(bag), expected);
}

// An empty cell hides the panel without a sound; a heal bottle shows its four pictures without the use
// button; a touch that no widget takes takes the frame off and hides the panel.
TEST_F(BagTest, TapsShowTheTappedConsumableAndAnythingElseHidesIt) {
    // Kinds with no pieces take no cell, so the heal bottle, the last kind, lands in cell 1 right
    // after the coal.
    fill({2, 0, 0, 4}, {}, false);
    BagLayer* bag = openBag();
    ASSERT_NE(bag, nullptr);
    BagConsumableProperty* panel = bag->m_ptrConsumableProperty.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), bag->m_ptrPanel_Bag);
    EXPECT_EQ(panel->getLocalZOrder(), BagLayer::PROPERTY_Z_ORDER);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(700, 200));
    EXPECT_FALSE(panel->isVisible());
    const std::vector<Button*> cells = cellButtons(bag);

    tapWidget(cells[1]); // the heal bottle
    EXPECT_TRUE(panel->isVisible());
    // The chosen type is held by pointer, and null means nothing is chosen, as the empty cell
    // shows at the end.
    EXPECT_EQ(*bag->m_ptrChosenType, Supply::HealBottle);
    EXPECT_EQ(panel->m_ptrBagConsumable_Image->getTextureFile(), "HealBottle.png");
    EXPECT_EQ(panel->m_ptrBagConsumable_NameImage->getTextureFile(), "Bag_HealBottleName.png");
    EXPECT_EQ(panel->m_ptrBagConsumable_DesImage->getTextureFile(), "Bag_HealBottleDes.png");
    EXPECT_EQ(panel->m_ptrBagConsumable_TypeImage->getTextureFile(), "Bag_HealBottleType.png");
    EXPECT_FALSE(panel->m_ptrBag_ConsumableUseButton->isVisible());
    // The panel has two backgrounds and swaps them: this one goes with the use button, the other
    // stands in when there is no button.
    EXPECT_FALSE(panel->m_ptrBag_ConsumableBackground->isVisible());
    EXPECT_TRUE(panel->m_ptrBag_ConsumableBackground1->isVisible());
    // A single frame moves from button to button, so its parent tells which cell is marked.
    EXPECT_EQ(bag->m_ptrShineFrame->getParent(), cells[1]);
    EXPECT_EQ(audio()->countEffectPlays(kSelectSound), 1u);

    tapWidget(cells[0]); // coal: the use button comes back
    EXPECT_EQ(panel->m_ptrBagConsumable_Image->getTextureFile(), "Coal.png");
    EXPECT_TRUE(panel->m_ptrBag_ConsumableUseButton->isVisible());
    EXPECT_TRUE(panel->m_ptrBag_ConsumableBackground->isVisible());
    EXPECT_FALSE(panel->m_ptrBag_ConsumableBackground1->isVisible());
    EXPECT_EQ(bag->m_ptrShineFrame->getParent(), cells[0]);

    tap(20, 20); // the bag's shade, which no widget takes
    EXPECT_FALSE(panel->isVisible());
    // The frame has no parent now but can still be read, so it does not depend on a cell to stay
    // alive. The next tap attaches it again.
    EXPECT_EQ(bag->m_ptrShineFrame->getParent(), nullptr);

    tapWidget(cells[0]);
    tapWidget(cells[7]); // an empty cell
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(bag->m_ptrChosenType, nullptr);
    // Three sounds come from the bottle and the two taps on coal.
    EXPECT_EQ(audio()->countEffectPlays(kSelectSound), 3u) << "the empty cell plays nothing";
}

TEST_F(BagTest, TheReturnButtonClosesTheBagAndUnpublishesIt) {
    BagLayer* bag = openBag();
    ASSERT_NE(bag, nullptr);
    tapWidget(bag->m_ptrBag_ReturnButton);
    // The static pointer must be cleared along with the layer, since openBag() and the panel's use
    // button go by it. The local bag pointer must not be used after this tap.
    EXPECT_EQ(BagLayer::s_ptrBag, nullptr);
    EXPECT_EQ(childrenOf<BagLayer>(), 0u);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/back_button_click.ogg"), 1u);
}

// The use button by kind: coal opens the strengthening screen over the map, a drug or a super drug the
// level-up screen of kind 0 with that drug chosen; either way the bag goes.
TEST_F(BagTest, TheUseButtonLeadsToWhereTheConsumableIsSpent) {
    // With all four kinds held, a kind's value is also its cell index, which is what lets the code
    // below index cellButtons() by Supply::Type.
    fill({3, 3, 3, 3}, {}, false);
    {
        SCOPED_TRACE("coal");
        BagLayer* bag = openBag();
        ASSERT_NE(bag, nullptr);
        tapWidget(cellButtons(bag)[Supply::Coal]);
        BagConsumableProperty* panel = bag->m_ptrConsumableProperty.get();
        // This tap closes the bag that owns the panel, so neither pointer is used again.
        tapWidget(panel->m_ptrBag_ConsumableUseButton);
        EXPECT_EQ(BagLayer::s_ptrBag, nullptr);
        EXPECT_EQ(childrenOf<BagLayer>(), 0u);
        EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getParent(), menu);
        EXPECT_EQ(screen->getLocalZOrder(), 1);
        EXPECT_FALSE(screen->m_ptrEquipment_PeoplePanel->isVisible());
        Enpower* enpower = screen->m_ptrEnpower.get();
        ASSERT_NE(enpower, nullptr);
        EXPECT_TRUE(enpower->isVisible());
        // A new strengthening panel starts on the star-up tab, so this shows that the use button
        // switched it.
        EXPECT_TRUE(enpower->m_ptrEquipEnpower_UpLevelPanel->isVisible()) << "the level-up tab";
        EXPECT_FALSE(enpower->m_ptrEquipEnpower_UpStarPanel->isVisible());
        // The switch is made by code and not by a tap on the tab, so it stays silent.
        EXPECT_EQ(audio()->countEffectPlays(kTabSound), 0u);
        // The screen lies over the menu and has to go before openBag() can tap the bag button for
        // the next kind.
        screen->removeFromParent();
        runFrames(1);
    }
    const std::pair<Supply::Type, const char*> drugs[] = {{Supply::SuperDrug, "super drug"},
                                                          {Supply::Drug, "drug"}};
    for (const auto& [kind, label] : drugs) {
        SCOPED_TRACE(label);
        BagLayer* bag = openBag();
        ASSERT_NE(bag, nullptr);
        tapWidget(cellButtons(bag)[kind]);
        tapWidget(bag->m_ptrConsumableProperty->m_ptrBag_ConsumableUseButton);
        EXPECT_EQ(BagLayer::s_ptrBag, nullptr);
        EXPECT_EQ(childrenOf<BagLayer>(), 0u);
        MentorUpgradeLayer* screen = MentorUpgradeLayer::s_ptrMentorUpgradeLayer;
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getParent(), menu);
        ASSERT_NE(screen->m_ptrSelectedRecord, nullptr);
        // Compares addresses: the screen must work on the player's own record, not on a copy whose
        // changes would be lost.
        EXPECT_EQ(screen->m_ptrSelectedRecord, &player()->m_vMentorInfos[0]) << "kind 0";
        EXPECT_EQ(screen->m_nChosenDrug, kind);
        // The ticks exclude each other, so both are checked for either drug.
        EXPECT_EQ(screen->m_ptrMentorUpgrade_SuperDrugTick->isVisible(), kind == Supply::SuperDrug);
        EXPECT_EQ(screen->m_ptrMentorUpgrade_DrugTick->isVisible(), kind == Supply::Drug);
        screen->removeFromParent();
        runFrames(1);
    }
}

// A panel without an open bag behind it (battle preparation's, or one whose bag has gone), or a drug
// without the main menu's kind-0 figure, only hides the panel.
TEST_F(BagTest, AUseWithNothingToUseOnlyHidesThePanel) {
    fill({0, 3, 0, 0}, {}, false);
    // Opening and closing a bag makes the menu, which the lone panel needs, and leaves no bag
    // published.
    openBag()->removeFromParent();
    BagConsumableProperty* lone = BagConsumableProperty::createBagConsumableProperty(menu);
    ASSERT_NE(lone, nullptr);
    menu->addChild(lone);
    // Counted after the panel was added, so a later change could come from nothing but a newly
    // opened screen.
    const size_t children = menu->getChildrenCount();
    lone->consumableUseCallback(lone->m_ptrBag_ConsumableUseButton, Widget::TouchEventType::ENDED);
    EXPECT_FALSE(lone->isVisible());
    EXPECT_EQ(menu->getChildrenCount(), children);
    EXPECT_EQ(MentorUpgradeLayer::s_ptrMentorUpgradeLayer, nullptr);
    lone->removeFromParent();

    BagLayer* bag = openBag();
    ASSERT_NE(bag, nullptr);
    // A drug is spent on the kind-0 figure; with the previews gone there is nobody to give it to,
    // though a bag is open and a drug is chosen. The drug is in cell 0, being the one kind held.
    menu->mentorPreviews.clear();
    tapWidget(cellButtons(bag)[0]);
    tapWidget(bag->m_ptrConsumableProperty->m_ptrBag_ConsumableUseButton);
    // Where the use succeeds the bag closes. Here it must stay open and published, so the player
    // can pick something else.
    EXPECT_EQ(BagLayer::s_ptrBag, bag) << "the bag stays";
    EXPECT_FALSE(bag->m_ptrConsumableProperty->isVisible());
    EXPECT_EQ(MentorUpgradeLayer::s_ptrMentorUpgradeLayer, nullptr);
}

} // namespace
