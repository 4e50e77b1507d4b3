// The strengthening panel: its build and lifecycle, tabs, the level-up tab's prices, values and rate
// pictures, and level-up attempts with their payment, results and save.

#include "game/shop/Enpower.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/EquipmentData.h"
#include "game/services/RandomScript.h"
#include "game/shop/EquipmentLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/EnpowerPanel.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using E = Equipment;
using D = DialogBoxLayer;
// For handlers that the tests call directly, in place of a tap.
constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;
// frames past the result panel, which shows 1.7 s after the press, and past the refresh at 1.8 s
constexpr int kResultFrames = 104;
// The tests run 60 frames a second, so 1.8 s is 108 frames and 1.7 s is 102. Both constants add
// two frames of slack, and the result constant stays below 108, so a test can look at the panel
// between the two events.
constexpr int kRefreshFrames = 110;

using EnpowerTest = testsupport::EnpowerFixture;

TEST_F(EnpowerTest, TheLayoutHoldsEveryBoundNameAsTheKindItsMemberTakes) {
    // A second copy of the layout is read, held by this reference for the length of the test, so
    // that the names are looked up in the file and not in the panel the fixture has already built.
    engine::RefPtr<engine::ui::Widget> file(
        engine::ui::LayoutReader::widgetFromJsonFile(Enpower::LAYOUT_FILE));
    ASSERT_NE(file.get(), nullptr);
    for (const LayerInterface::WidgetBinding& row : panel->bindingRows()) {
        SCOPED_TRACE(row.getName());
        engine::ui::Widget* found = engine::ui::Widget::seekWidgetByName(file.get(), row.getName());
        // Stops the test before a missing widget reaches store().
        ASSERT_NE(found, nullptr);
        // store() hands back the widget it was given when the member's type fits, so another
        // result points to a layout whose widget changed its kind.
        EXPECT_EQ(row.store(found), found) << "the member takes another kind of widget";
    }
    // These two boxes have to be hidden by the layout file itself; checking the built panel would
    // not tell who hid them.
    for (const char* hiddenAtStart : {"FragmentTipBG", "CoalTipBG"}) {
        EXPECT_FALSE(engine::ui::Widget::seekWidgetByName(file.get(), hiddenAtStart)->isVisible())
            << hiddenAtStart;
    }
}

TEST_F(EnpowerTest, ANewPanelShowsTheStarUpTabWithNothingToBuyAndLeavesItsSharedStateBehindOnExit) {
    EXPECT_EQ(Enpower::s_ptrEnpower, panel);
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpStarPanel->isVisible());
    EXPECT_FALSE(panel->m_ptrEquipEnpower_UpLevelPanel->isVisible());
    // A button is off when it takes no touches and carries a child called GreyEffect. Both are
    // checked, because the look and the behaviour are set separately.
    for (engine::ui::Widget* button : std::initializer_list<engine::ui::Widget*>{
             panel->m_ptrEquipUpStarOKButton, panel->m_ptrUpLevelCoinButton,
             panel->m_ptrUpLevelDiamondButton}) {
        SCOPED_TRACE(button->getName());
        EXPECT_FALSE(button->isTouchEnabled());
        EXPECT_NE(button->getChildByName("GreyEffect"), nullptr);
    }
    for (engine::Node* hidden : std::initializer_list<engine::Node*>{
             panel->m_ptrUpLevelBefore_propertyName2, panel->m_ptrUpLevelAfter_propertyName2,
             panel->m_ptrAttackNumBeforeUpLevelAtlasLabel, panel->m_ptrAttackNumAfterUpLevelAtlasLabel,
             panel->m_ptrUpLevel_PlusIcon2, panel->m_ptrUpLevel_PlusIcon4, panel->m_ptrFragmentTipBG,
             panel->m_ptrCoalTipBG}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->getName();
    }
    for (const auto* list : {&panel->m_vUpLevelImages, &panel->m_vUpStarImages}) {
        for (const engine::ui::Widget* image : *list) {
            EXPECT_FALSE(image->isVisible()) << image->getName();
        }
    }
    // Label 1 is the coal owned and label 2 the coal needed, which is 0 while no piece is chosen.
    EXPECT_EQ(panel->m_ptrCommmonCarbonLabel1->getString(), "5") << "the first-start coal";
    EXPECT_EQ(panel->m_ptrCommmonCarbonLabel2->getString(), "0");
    EXPECT_EQ(panel->m_ptrCommmonCarbonLabel1->getCharacterOffset(), -9.f);

    ASSERT_NE(panel->m_ptrHammerArmature, nullptr);
    EXPECT_EQ(panel->m_ptrHammerArmature->getParent(), panel);
    EXPECT_EQ(panel->m_ptrHammerArmature->getLocalZOrder(), Enpower::HAMMER_Z_ORDER);
    EXPECT_TRUE(panel->m_ptrHammerArmature->isVisible());
    const std::pair<engine::ui::ImageView*, float> fires[] = {{panel->m_ptrUpSar_HammerUnderImage, 0.f},
                                                              {panel->m_ptrUpLevel_StoveUnderImage, 25.f}};
    for (const auto& [under, y] : fires) {
        // Asserted because front() on an empty child list is undefined.
        ASSERT_EQ(under->getChildrenCount(), 1u) << under->getName();
        const engine::Node* fire = under->getChildren().front();
        EXPECT_NE(dynamic_cast<const engine::ParticleSystem*>(fire), nullptr);
        EXPECT_FLOAT_EQ(fire->getScale(), 0.77f);
        EXPECT_FLOAT_EQ(fire->getPositionY(), y);
    }
    // The data packs are placed by an offset from their tab's background picture, so the
    // expectation is built from that picture's position and follows it if the layout moves.
    const engine::Vec2 upStarImage = panel->m_ptrUpStar_AnimationBGImage->getPosition();
    EXPECT_EQ(panel->m_ptrUpStarDataPackSprites[1]->getPosition(), upStarImage + engine::Vec2(-211, -163));
    const engine::Vec2 upLevelImage = panel->m_ptrUpLevel_AnimationBGImage->getPosition();
    EXPECT_EQ(panel->m_ptrUpLevelDataPackSprites[0]->getPosition(), upLevelImage + engine::Vec2(-185, -25));

    // The panel goes with its screen, so from here on the test reads static state and no longer
    // touches the panel.
    screen->removeFromParent();
    runFrames(1);
    EXPECT_EQ(Enpower::s_ptrEnpower, nullptr);
    // The armature file is registered in a shared manager, so a panel that did not unload it would
    // leave it loaded for whatever runs next.
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Enpower::HAMMER_FILE));
}

TEST_F(EnpowerTest, TabsSwitchPanelsAndPicturesAndOnlyATappedTabSounds) {
    const char* kTabSound = "Audio/MainMenu/tab_click.ogg";
    // Showing both boxes beforehand makes it visible which one a tab switch closes. Left hidden,
    // the checks on them would prove nothing.
    panel->setVisible(true);
    panel->m_ptrCoalTipBG->setVisible(true);
    panel->m_ptrFragmentTipBG->setVisible(true);

    tapWidget(panel->m_ptrEquipEnpower_UpLevelNoChosenImage);
    EXPECT_EQ(audio()->countEffectPlays(kTabSound), 1u);
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpLevelPanel->isVisible());
    EXPECT_FALSE(panel->m_ptrEquipEnpower_UpStarPanel->isVisible());
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpLevelChosenImage->isVisible());
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpStarNoChosenImage->isVisible());
    EXPECT_FALSE(panel->m_ptrEquipEnpower_UpLevelNoChosenImage->isVisible());
    EXPECT_FALSE(panel->m_ptrEquipEnpower_UpStarChosenImage->isVisible());
    EXPECT_FALSE(panel->m_ptrFragmentTipBG->isVisible());
    EXPECT_TRUE(panel->m_ptrCoalTipBG->isVisible()) << "the coal box goes with the star-up tab";
    // The flag drops on the first visit to this tab.
    EXPECT_FALSE(panel->m_bFirstUpLevelTab);

    // A null sender marks a switch made by code. The handler does the same work as for a tap but
    // plays no sound.
    panel->upStarNoChosenCallback(nullptr, ENDED);
    EXPECT_EQ(audio()->countEffectPlays(kTabSound), 1u) << "switched by another screen: silent";
    EXPECT_TRUE(panel->m_ptrEquipEnpower_UpStarPanel->isVisible());
    EXPECT_FALSE(panel->m_ptrEquipEnpower_UpLevelPanel->isVisible());
    EXPECT_FALSE(panel->m_ptrCoalTipBG->isVisible());

    // Back to the level-up tab without a sound, so that the star-up tab's unchosen picture is
    // visible again and can be tapped.
    panel->upLevelNoChosenCallback(nullptr, ENDED);
    EXPECT_EQ(audio()->countEffectPlays(kTabSound), 1u);
    tapWidget(panel->m_ptrEquipEnpower_UpStarNoChosenImage);
    EXPECT_EQ(audio()->countEffectPlays(kTabSound), 2u);
}

// The level enters by thirds, rounded down. For RazorSaint, level 2 costs 300 coins and 5
// diamonds, level 3 costs 600 and 6, and level 18 costs 300 × (18 / 3 + 1) = 2100 and 5 + 6 = 11.
// Levels 19 and 20 fall in the same step. Its coal stays at 4 throughout; the other two suits show
// that the base prices come from the suit.
TEST_F(EnpowerTest, PricesFollowTheLevelFromTheSuitsRow) {
    struct Case {
        E::Serial serial;
        int level;
        int coins, diamonds, coal;
    };
    const Case cases[] = {
        {E::RazorSaint, 0, 300, 5, 4},        {E::RazorSaint, 2, 300, 5, 4},
        {E::RazorSaint, 3, 600, 6, 4},        {E::RazorSaint, 18, 2100, 11, 4},
        {E::RazorSaint, 19, 2100, 11, 4},     {E::RazorSaint, 20, 2100, 11, 4},
        {E::BrassKnight, 19, 35000, 226, 90}, {E::MossHermit, 1, 600, 12, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suit " << c.serial << " level " << c.level);
        const E piece(c.serial, E::Flag, false, c.level, 1, 0, 0);
        const Enpower::UpLevelPrices prices = Enpower::upLevelPrices(piece);
        EXPECT_EQ(prices.m_nCoin, c.coins);
        EXPECT_EQ(prices.m_nDiamond, c.diamonds);
        EXPECT_EQ(prices.m_nCoal, c.coal);
    }
}

TEST_F(EnpowerTest, RatePicturesPickTheirBandAndPulseForEver) {
    // The pictures follow steps of 0.2, so 0.2 already takes picture 2 and 0.99 still takes
    // picture 5. A rate of exactly 1 has picture 6 to itself, and values outside 0 to 1 fall back
    // to picture 1.
    const std::pair<float, int> bands[] = {{0.f, 1},   {0.2f, 2},  {0.8f, 5}, {1.f, 6},
                                           {0.99f, 5}, {-0.1f, 1}, {1.5f, 1}};
    for (const auto& [rate, picture] : bands) {
        EXPECT_EQ(Enpower::rateTipPicture(rate), picture) << rate;
    }

    E piece(E::RazorSaint, E::Weapon, false, 12, 1, 0, 0); // coins 0.12, diamonds 0.5
    panel->refreshUpLevelRateTip(&piece);
    EXPECT_EQ(panel->m_ptrUpLevel_CoinRateTip->getTextureFile(), "UpLevel_RateTip1.png");
    EXPECT_EQ(panel->m_ptrUpLevel_DiamondRateTip->getTextureFile(), "UpLevel_RateTip3.png");
    piece.m_nEnpowerLv = 25; // read as level 20: coins 0.01, diamonds 0.05
    panel->refreshUpLevelRateTip(&piece);
    // Level 12 left picture 3 here, so picture 1 proves the refresh. The coin picture would be 1
    // at both levels and could not show it.
    EXPECT_EQ(panel->m_ptrUpLevel_DiamondRateTip->getTextureFile(), "UpLevel_RateTip1.png");
    piece.m_nEnpowerLv = 8; // coins 0.3, diamonds 0.8
    panel->refreshUpLevelRateTip(&piece);
    EXPECT_EQ(panel->m_ptrUpLevel_CoinRateTip->getTextureFile(), "UpLevel_RateTip2.png");
    EXPECT_EQ(panel->m_ptrUpLevel_DiamondRateTip->getTextureFile(), "UpLevel_RateTip5.png");

    // One sample every 9 frames, 0.15 s apart. The scale goes from 1 to 1.1 in 0.3 s and back in
    // another 0.3 s, and the sixth sample shows the next round beginning. The three refreshes
    // above must not stack their pulses, or these values would be off.
    const float scales[] = {1.f, 1.05f, 1.1f, 1.05f, 1.f, 1.05f};
    for (const float scale : scales) {
        runFrames(1);
        EXPECT_FLOAT_EQ(panel->m_ptrUpLevel_CoinRateTip->getScale(), scale);
        runFrames(8); // 0.15 s
    }
}

// One piece of each part, strengthened once: the line before at its level, after at the next.
TEST_F(EnpowerTest, EachPartShowsItsStatLineBeforeAndAfterOneMoreLevel) {
    struct Case {
        E::Serial serial;
        E::Type type;
        E::AddOn first;
        const char* firstPicture;
        E::AddOn second;
        // Rates are stored as fractions and shown as whole percents, hence 100; health is shown as
        // it is, hence 1.
        float factor;
        const char* secondPicture;
    };
    const Case cases[] = {
        {E::RazorSaint, E::Weapon, E::Attack, "EquipEnpower_AttackNum.png", E::CriticalRate, 100.f,
         "EquipEnpower_CriticalRate.png"},
        {E::MossHermit, E::Weapon, E::Attack, "EquipEnpower_AttackNum.png", E::Agility, 100.f,
         "EquipEnpower_MoveSpeed.png"},
        {E::RazorSaint, E::UpperBody, E::Defence, "EquipEnpower_DefenseNum.png", E::Hp, 1.f,
         "EquipEnpower_HP.png"},
        {E::RazorSaint, E::LowerBody, E::Defence, "EquipEnpower_DefenseNum.png", E::Agility, 100.f,
         "EquipEnpower_MoveSpeed.png"},
        {E::RazorSaint, E::Flag, E::Hp, "EquipEnpower_HP.png", E::CriticalHit, 100.f,
         "EquipEnpower_CriticalHit.png"},
        {E::RazorSaint, E::Decoration, E::Attack, "EquipEnpower_AttackNum.png", E::CriticalRate, 100.f,
         "EquipEnpower_CriticalRate.png"},
    };
    constexpr int kLevel = 7;
    // The table is indexed by level, so the line after reads the next entry. Level 7 leaves room
    // for that on either side.
    const float before = EquipmentData::EN_POWER_VALUE[kLevel];
    const float after = EquipmentData::EN_POWER_VALUE[kLevel + 1];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suit " << c.serial << " part " << c.type);
        const E piece(c.serial, c.type, false, kLevel, 2, 0, 0);
        panel->setUpLevelPanelInfor(&piece);
        // The order is first stat before, second before, first after, second after. The factor is
        // applied before the cut to an integer; cutting first would turn a rate such as 0.12 into
        // 0.
        const std::array<int32_t, 4> expected = {int32_t(piece.getBonusValue(c.first) * before),
                                                 int32_t(piece.getBonusValue(c.second) * c.factor * before),
                                                 int32_t(piece.getBonusValue(c.first) * after),
                                                 int32_t(piece.getBonusValue(c.second) * c.factor * after)};
        // Guards the comparison below, which would also pass if both sides were all zeros.
        EXPECT_GT(expected[0], 0);
        EXPECT_EQ(panel->m_nUpLevelValues, expected);
        // The next level is worked out for display, and the piece itself must not be raised by it.
        EXPECT_EQ(piece.m_nEnpowerLv, kLevel);
        // Going by the code, the labels named CriticalRate carry the first stat and those named
        // AttackNum the second, whichever stats the part has.
        EXPECT_EQ(panel->m_ptrCriticalRateBeforeUpLevelAtlasLabel->getString(), std::to_string(expected[0]));
        EXPECT_EQ(panel->m_ptrCriticalRateAfterUpLevelAtlasLabel->getString(), std::to_string(expected[2]));
        EXPECT_EQ(panel->m_ptrAttackNumAfterUpLevelAtlasLabel->getString(), std::to_string(expected[3]));
        EXPECT_EQ(panel->m_ptrUpLevelBefore_propertyName1->getTextureFile(), c.firstPicture);
        EXPECT_EQ(panel->m_ptrUpLevelAfter_propertyName1->getTextureFile(), c.firstPicture);
        EXPECT_EQ(panel->m_ptrUpLevelAfter_propertyName2->getTextureFile(), c.secondPicture);
        EXPECT_FALSE(panel->m_ptrAttackNumAfterUpLevelAtlasLabel->isVisible())
            << "the second line stays hidden";
    }
}

TEST_F(EnpowerTest, ChoosingAPieceShowsItsLevelPricesAndCoalAndLaysTheLabelsOut) {
    E* weapon = bagRecord(E::RazorSaint, E::Weapon);
    // The level is written straight into the player's record before the panel opens on it, since
    // the panel reads prices and values when a piece is chosen.
    weapon->m_nEnpowerLv = 4;
    openLevelUp(weapon);
    EXPECT_TRUE(panel->m_ptrUpLevelCoinButton->isTouchEnabled());
    EXPECT_EQ(panel->m_ptrUpLevelCoinButton->getChildByName("GreyEffect"), nullptr);
    // Level 4 is in the second price step: 300 × (4 / 3 + 1) = 600 coins, and 5 + 1 = 6 diamonds.
    EXPECT_EQ(panel->m_ptrUpLevelNeedCoinLabel->getString(), "600");
    EXPECT_EQ(panel->m_ptrUpLevelNeedDiamondLabel->getString(), "6");
    EXPECT_EQ(panel->m_ptrCommmonCarbonLabel2->getString(), "4");
    EXPECT_EQ(panel->m_ptrCommmonCarbonLabel1->getString(), "5");
    EXPECT_TRUE(panel->m_ptrEquipLevelBeforeUpLevelPlusImage->isVisible());
    EXPECT_EQ(panel->m_ptrEquipLevelBeforeUpLevelIAtlasLabel->getString(), "4");
    for (const engine::ui::Widget* shown : panel->m_vUpLevelImages) {
        EXPECT_TRUE(shown->isVisible()) << shown->getName();
    }
    ASSERT_EQ(panel->m_ptrUpLevel_EquipBackgroundImage->getChildrenCount(), 1u);
    EXPECT_EQ(panel->m_ptrUpLevel_EquipBackgroundImage->getChildren().front()->getAnchorPoint(),
              engine::Vec2(0, 0));

    // The position wanted for something placed to the left of a reference: its x less its full
    // width, then the gap. A negative gap moves it further left.
    const auto leftOf = [](const engine::Node* reference, float gap) {
        return reference->getPositionX() - reference->getContentSize().width + gap;
    };
    EXPECT_FLOAT_EQ(panel->m_ptrUpLevel_PlusIcon1->getPositionX(),
                    leftOf(panel->m_ptrCriticalRateBeforeUpLevelAtlasLabel, -3));
    EXPECT_FLOAT_EQ(panel->m_ptrCommmonCarbonLabel1->getPositionX(),
                    leftOf(panel->m_ptrUpLevel_YellowSlashImage, -5));
    EXPECT_FLOAT_EQ(panel->m_ptrCommmonCarbonLabel2->getPositionX(),
                    panel->m_ptrUpLevel_YellowSlashImage->getPositionX() - 1);

    // A second choice on the same panel, so the badge shown for the weapon has to be taken away
    // again.
    E* upperBody = bagRecord(E::RazorSaint, E::UpperBody);
    openLevelUp(upperBody);
    EXPECT_FALSE(panel->m_ptrEquipLevelBeforeUpLevelPlusImage->isVisible()) << "level 0 shows no badge";
    EXPECT_FALSE(panel->m_ptrEquipLevelBeforeUpLevelIAtlasLabel->isVisible());
    // For a piece that is not worn, the panel hands back the bag's own record.
    EXPECT_EQ(panel->upLevelEquipment(), upperBody);
}

// A piece at level 20 greys both buttons and leaves the piece chosen before; nothing is paid for it
// however the handler is reached, nor for a piece the player does not own.
TEST_F(EnpowerTest, APieceAtTheTopLevelOrNotOwnedIsNeverPaidFor) {
    // Plenty of both currencies, so a refusal can't be put down to a lack of money.
    player()->m_nCoin = 100000;
    player()->m_nDiamond = 1000;
    E* weapon = bagRecord(E::RazorSaint, E::Weapon);
    weapon->m_nEnpowerLv = 3;
    openLevelUp(weapon);
    E* flag = bagRecord(E::RazorSaint, E::Flag);
    flag->m_nEnpowerLv = 20;
    panel->upLevelCellClicked(flag);
    EXPECT_FALSE(panel->m_ptrUpLevelCoinButton->isTouchEnabled());
    EXPECT_FALSE(panel->m_ptrUpLevelDiamondButton->isTouchEnabled());
    EXPECT_NE(panel->m_ptrUpLevelDiamondButton->getChildByName("GreyEffect"), nullptr);
    // This is the weapon's price at level 3. The flag was refused before the panel took it over,
    // so labels and chosen piece still agree with each other.
    EXPECT_EQ(panel->m_ptrUpLevelNeedCoinLabel->getString(), "600") << "the weapon's labels stay";
    EXPECT_EQ(panel->m_ptrEquipLevelBeforeUpLevelIAtlasLabel->getString(), "3");
    EXPECT_EQ(panel->upLevelEquipment(), weapon);

    E missing(E::MonkeyKing, E::Weapon, false, 0, 1, 0, 0); // the equipment screen's placeholder
    // Calls the handler directly, because greyed buttons take no taps and the handler has to
    // refuse by itself.
    const auto pressBoth = [this] {
        panel->upLevelOKButtonCallback(panel->m_ptrUpLevelCoinButton, ENDED);
        panel->upLevelOKButtonCallback(panel->m_ptrUpLevelDiamondButton, ENDED);
    };
    // Run in this order on the same panel. The first raises the chosen weapon behind the panel's
    // back, so its buttons are still drawn for level 3; the second chooses a record that is in
    // none of the player's lists.
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"the chosen piece reached 20 meanwhile", [&] { weapon->m_nEnpowerLv = 20; }},
        {"a piece not owned", [&] { panel->upLevelCellClicked(&missing); }},
    };
    for (const auto& [name, arrange] : refusals) {
        SCOPED_TRACE(name);
        arrange();
        // Reset for each refusal, so a save is counted against the press that made it.
        saves = 0;
        pressBoth();
        EXPECT_EQ(player()->m_nCoin, 100000);
        EXPECT_EQ(player()->m_nDiamond, 1000);
        EXPECT_EQ(coalHeld(), 5);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(host()->getParent(), nullptr) << "no tip, no result";
        EXPECT_EQ(panel->getTouchBlocker(), nullptr);
    }
    // A paid attempt would have taken it to 21, past the top level.
    EXPECT_EQ(weapon->m_nEnpowerLv, 20);
}

// One attempt: what the player holds, which button is pressed, the scripted rolls, and then the
// expected panel and stored profile.
struct Attempt {
    const char* name;
    int coins, diamonds, coal, level;
    bool coinButton;
    // Empty for the tips: an attempt refused for lack of means must not roll at all.
    std::vector<int> draws;
    // A pointer to member, so a row can name its panel before any dialog box exists; the test
    // applies it to the host.
    engine::ui::Layout* D::*panel; // shown at once for a tip, after 1.7 s for a result
    bool tip;
    int levelAfter, coinsAfter, diamondsAfter, coalAfter;
    // Expected achievement counters. They follow what was really paid, so the tips leave them at 0
    // and a failed roll still adds its 600 coins.
    int spentCoins, spentDiamonds, maxLevelCount;
};

// GoogleTest finds this by the argument's namespace and prints the row's name in a failure
// message, where it would otherwise print raw bytes.
void PrintTo(const Attempt& attempt, std::ostream* out) {
    *out << attempt.name;
}

// Adds the row parameter to the strengthening fixture, so each row runs on a new panel and
// profile.
class EnpowerAttempt : public EnpowerTest, public testing::WithParamInterface<Attempt> {};

// RazorSaint weapon: coins 300 × (level / 3 + 1), 4 coal; diamonds 5 at 0 and 11 at 19.
const Attempt kAttempts[] = {
    {"CoinsAndCoalShortShowOnlyTheCoinTip",
     299,
     0,
     3,
     0,
     true,
     {},
     &D::m_ptrCoinTipPanel,
     true,
     0,
     299,
     0,
     3,
     0,
     0,
     0},
    {"DiamondsShort", 10000, 4, 5, 0, false, {}, &D::m_ptrDiamondTipPanel, true, 0, 10000, 4, 5, 0, 0, 0},
    {"CoalShort", 300, 0, 3, 0, true, {}, &D::m_ptrCoalTipPanel, true, 0, 300, 0, 3, 0, 0, 0},
    {"ExactlyEnoughCoinsSucceed",
     300,
     7,
     4,
     0,
     true,
     {100},
     &D::m_ptrUpLevelSuccessPanel,
     false,
     1,
     0,
     7,
     0,
     300,
     0,
     0},
    {"DiamondsToTheTopLevel",
     0,
     11,
     9,
     19,
     false,
     {10},
     &D::m_ptrUpLevelSuccessPanel,
     false,
     20,
     0,
     0,
     5,
     0,
     11,
     1},
    {"AFailedRollIsPaidAndKeepsTheLevel",
     1000,
     0,
     5,
     5,
     true,
     {51},
     &D::m_ptrUpLevelFailPanel,
     false,
     5,
     400,
     0,
     1,
     600,
     0,
     0},
};

TEST_P(EnpowerAttempt, PaysRollsShowsAndSavesAsItsRowSays) {
    const Attempt& a = GetParam();
    player()->m_nCoin = a.coins;
    player()->m_nDiamond = a.diamonds;
    setCoal(a.coal);
    E* weapon = bagRecord(E::RazorSaint, E::Weapon);
    weapon->m_nEnpowerLv = a.level;
    // Opened after money, coal and level are set, because the panel takes them over when the piece
    // is chosen.
    openLevelUp(weapon);
    // Scripted right before the tap, so that nothing in the set-up uses up a draw. The check after
    // the tap then shows that the attempt rolled exactly as often as its row says.
    Util::scriptRandom(a.draws);
    saves = 0;
    // A starting value, so that the later check counts what this attempt plays and nothing from
    // before.
    const int tipSounds = int(audio()->countEffectPlays("Audio/MainMenu/equip_lv_upgrade.ogg"));

    tapWidget(a.coinButton ? panel->m_ptrUpLevelCoinButton : panel->m_ptrUpLevelDiamondButton);
    EXPECT_EQ(saves, 1) << "a tip is saved too";
    EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
    EXPECT_EQ(panel->m_bUseCoin, a.coinButton);
    // A tip attaches the dialog box at once. For a roll it is still detached here and comes with
    // the result.
    EXPECT_EQ(host()->getParent() != nullptr, a.tip);
    if (a.tip) {
        EXPECT_TRUE((host()->*a.panel)->isVisible());
        // Applies the row's member pointer to the dialog box. In the row with 299 coins and 3 coal
        // both are short, and the line after makes sure that the coal panel does not show along
        // with the coin panel.
        EXPECT_FALSE(host()->m_ptrCoalTipPanel->isVisible() && a.panel != &D::m_ptrCoalTipPanel)
            << "money comes before coal";
        EXPECT_EQ(panel->getTouchBlocker(), nullptr);
    } else {
        EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/equip_lv_upgrade.ogg"), size_t(tipSounds + 1));
        // Payment and roll are done by now, but the result is not on screen yet. The blocker
        // covers that gap, and it has to be gone once the panel shows.
        EXPECT_NE(panel->getTouchBlocker(), nullptr);
        runFrames(kResultFrames);
        EXPECT_EQ(host()->getParent(), screen);
        EXPECT_EQ(host()->getLocalZOrder(), 100);
        EXPECT_TRUE((host()->*a.panel)->isVisible());
        EXPECT_EQ(panel->getTouchBlocker(), nullptr);
        EXPECT_EQ(panel->m_ptrEquipLevelBeforeUpLevelIAtlasLabel->getString(), std::to_string(a.levelAfter))
            << "the tab shows the new level";
    }
    // The record changes in place, so the pointer taken before the attempt still reads the right
    // piece.
    EXPECT_EQ(weapon->m_nEnpowerLv, a.levelAfter);
    EXPECT_EQ(panel->m_nCoalOwned, a.coalAfter);

    // A second player is read back from storage, so the checks below cover what was written and
    // not just what is in memory. For the failed roll that is 1000 - 600 = 400 coins, 1 coal and
    // an unchanged level 5.
    Player stored;
    stored.Deserialize();
    EXPECT_EQ(stored.m_nCoin, a.coinsAfter);
    EXPECT_EQ(stored.m_nDiamond, a.diamondsAfter);
    EXPECT_EQ(Supply::countOf(stored.m_vSupplies, Supply::Coal), a.coalAfter);
    // Suit 0, part 0 is the RazorSaint weapon; its type is checked first so that a shifted
    // inventory doesn't pass for a wrong level.
    EXPECT_EQ(stored.m_vInventory[0][0].m_eType, E::Weapon);
    EXPECT_EQ(stored.m_vInventory[0][0].m_nEnpowerLv, a.levelAfter);
    EXPECT_EQ(stored.m_vAchievements[Achievement::SPEND_COIN_SLOT].m_nCount, a.spentCoins);
    EXPECT_EQ(stored.m_vAchievements[Achievement::SPEND_DIAMOND_SLOT].m_nCount, a.spentDiamonds);
    // Counts pieces brought to the top, so it is 1 for the step from 19 to 20 and 0 in the other
    // rows.
    EXPECT_EQ(stored.m_vAchievements[Achievement::ENPOWER_MAX_SLOT].m_nCount, a.maxLevelCount);
}

INSTANTIATE_TEST_SUITE_P(EachCase, EnpowerAttempt, testing::ValuesIn(kAttempts),
                         [](const testing::TestParamInfo<Attempt>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(EnpowerTest, AnAttemptBlocksTouchesUntilItsResultAndRefreshesTheScreenAfter) {
    player()->m_nCoin = 1000;
    player()->m_nDiamond = 100;
    E* weapon = bagRecord(E::RazorSaint, E::Weapon);
    openLevelUp(weapon);
    // One draw more than the first press needs. If the second press got through it would find a
    // roll waiting, and the diamonds and level would give it away.
    Util::scriptRandom({1, 1});
    tapWidget(panel->m_ptrUpLevelCoinButton);
    ASSERT_NE(panel->getTouchBlocker(), nullptr);
    // Above the dialog box, which is attached at 100.
    EXPECT_EQ(panel->getTouchBlocker()->getLocalZOrder(), 1000);
    // One second in, well before the result at 1.7 s.
    runFrames(60);
    tapWidget(panel->m_ptrUpLevelDiamondButton);
    EXPECT_EQ(player()->m_nDiamond, 100) << "the blocker took the tap";
    // The level is already up, because the roll is settled at the press and just its showing is
    // delayed. A second roll would have made it 2.
    EXPECT_EQ(weapon->m_nEnpowerLv, 1);

    runFrames(kResultFrames - 60);
    EXPECT_EQ(panel->getTouchBlocker(), nullptr);
    // Looks the label up anew on each call, since the refresh may replace the cell's children, and
    // returns "none" for a missing one so that the comparison fails cleanly.
    const auto levelMark = [this] {
        const auto* mark = dynamic_cast<engine::ui::TextAtlas*>(
            screen->m_vSuitCells[0][E::Weapon]->getChildByName("EnpowerLabel"));
        return mark ? mark->getString() : std::string("none");
    };
    EXPECT_EQ(levelMark(), "0") << "the cell changes with the refresh, 0.1 s later";
    // Six more frames bring the total to 110, past the refresh.
    runFrames(kRefreshFrames - kResultFrames);
    EXPECT_EQ(levelMark(), "1");
    EXPECT_EQ(screen->getTitleLayer()->m_ptrCoinLabel->getString(), "700");
}

// The hammer strikes where the tab and the currency put it.
TEST_F(EnpowerTest, TheHammerStandsByTabAndCurrency) {
    // Both tabs measure from this one picture, which belongs to the star-up tab.
    const engine::Vec2 frame = panel->m_ptrEquipBeforeUpStarImage->getPosition();
    struct Case {
        bool upLevelTab, coin;
        engine::Vec2 offset;
        float skewY;
    };
    // On the level-up tab the currency decides: coins put the hammer 54 further left and turn it
    // by 180 degrees, so that it strikes from the other side.
    const Case cases[] = {
        {false, true, {178, 108}, 0.f}, {true, true, {128, 114}, 180.f}, {true, false, {182, 114}, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level-up tab " << c.upLevelTab << " coin " << c.coin);
        if (c.upLevelTab) {
            panel->upLevelNoChosenCallback(nullptr, ENDED);
        } else {
            panel->upStarNoChosenCallback(nullptr, ENDED);
        }
        panel->m_bUseCoin = c.coin;
        // Hidden first, so that finding it visible afterwards is the work of playEnpowerEffects()
        // and not left over from the panel's start.
        panel->m_ptrHammerArmature->setVisible(false);
        panel->playEnpowerEffects();
        EXPECT_EQ(panel->m_ptrHammerArmature->getPosition(), frame + c.offset);
        EXPECT_FLOAT_EQ(panel->m_ptrHammerArmature->getRotationSkewY(), c.skewY);
        EXPECT_TRUE(panel->m_ptrHammerArmature->isVisible());
        // the stand-in's movement 0 is "upStar", movement 1 "upLevel"
        EXPECT_EQ(panel->m_ptrHammerArmature->getAnimation()->getCurrentMovementID(),
                  c.upLevelTab ? "upLevel" : "upStar");
    }
}

// The worn copy is the one strengthened: it leaves the worn list, comes off the hero, goes back on at its
// new level at the end of the list, and the bag copy follows.
TEST_F(EnpowerTest, AWornPieceIsStrengthenedOnTheHeroAndItsBagCopyFollows) {
    player()->m_nCoin = 1000;
    for (E::Type part : {E::Weapon, E::UpperBody}) {
        // The worn list holds copies, so the bag record and the worn piece are separate objects
        // that the panel must keep in step. back() is read again for equip(), since push_back may
        // move the elements.
        player()->m_vEquipments.push_back(*bagRecord(E::RazorSaint, part));
        player()->m_vEquipments.back().equip(&hero);
    }
    screen->refreshHero();
    // The bag's record is passed in, and the panel has to find the worn copy by itself.
    openLevelUp(bagRecord(E::RazorSaint, E::Weapon));
    Util::scriptRandom({1});
    tapWidget(panel->m_ptrUpLevelCoinButton);

    const std::vector<E>& worn = player()->m_vEquipments;
    ASSERT_EQ(worn.size(), 2u);
    // The weapon was first in the list. Taken off and put back, it now follows the upper body.
    EXPECT_EQ(worn[0].m_eType, E::UpperBody);
    EXPECT_EQ(worn[1].m_eType, E::Weapon);
    EXPECT_EQ(worn[1].m_nEnpowerLv, 1);
    EXPECT_EQ(bagRecord(E::RazorSaint, E::Weapon)->m_nEnpowerLv, 1);
    // Taking the piece out and adding it again moves it within the list, so the panel has to point
    // at the new place; an old pointer would now read the upper body.
    EXPECT_EQ(panel->upLevelEquipment(), &player()->m_vEquipments[1]);

    // A second hero of the same level puts on the resulting pieces from scratch. If the old bonus
    // had stayed on the real hero, or the new one had been added twice, the two would differ.
    Hero wearingTheNewLevel;
    wearingTheNewLevel.level = hero.level;
    // A copy is needed because worn refers to the player's own list, which is emptied next. The
    // list is then filled piece by piece, each added before it is put on, in the same order as at
    // the start of the test.
    std::vector<E> copies = worn;
    player()->m_vEquipments.clear();
    for (E& piece : copies) {
        player()->m_vEquipments.push_back(piece);
        piece.equip(&wearingTheNewLevel);
    }
    EXPECT_EQ(hero.getAttack(), wearingTheNewLevel.getAttack());
    EXPECT_EQ(hero.getDefence(), wearingTheNewLevel.getDefence());
    EXPECT_EQ(hero.getHP(), wearingTheNewLevel.getHP());
    EXPECT_FLOAT_EQ(hero.getCriticalRate(), wearingTheNewLevel.getCriticalRate());

    runFrames(kRefreshFrames);
    // The worn order is now upper body, weapon, so slots filled by list position would show the
    // wrong pieces.
    for (E::Type part : {E::Weapon, E::UpperBody}) {
        ASSERT_NE(screen->slotPiece(part), nullptr);
        EXPECT_EQ(screen->slotPiece(part)->m_eType, part) << "each slot shows its own piece";
    }
}

TEST_F(EnpowerTest, AgainAfterADiamondSuccessPaysWithDiamondsAgain) {
    // Coins for another level are there too, so a repeat that fell back to coins would succeed and
    // be noticed. Eight coal is enough for exactly two attempts of 4.
    player()->m_nCoin = 1000;
    player()->m_nDiamond = 20;
    setCoal(8);
    openLevelUp(bagRecord(E::RazorSaint, E::Weapon));
    Util::scriptRandom({1, 1});
    tapWidget(panel->m_ptrUpLevelDiamondButton);
    // The Again button sits on the success panel, which appears with the result.
    runFrames(kResultFrames);
    ASSERT_TRUE(host()->m_ptrUpLevelSuccessPanel->isVisible());
    tapWidget(host()->m_ptrUpLevelSuccessPanel_AgainButton);
    // Levels 0 and 1 both cost 5 diamonds: 20 - 5 - 5 = 10. The payment is made at the press, so
    // there is no wait for a second result.
    EXPECT_EQ(player()->m_nDiamond, 10);
    EXPECT_EQ(player()->m_nCoin, 1000);
    EXPECT_EQ(bagRecord(E::RazorSaint, E::Weapon)->m_nEnpowerLv, 2);
}

TEST_F(EnpowerTest, TheCoalBoxTheCloseButtonAndTheMainMenusCoalRecount) {
    panel->setVisible(true);
    panel->upLevelNoChosenCallback(nullptr, ENDED);
    tapWidget(panel->m_ptrCommmonCarbonFrameImage);
    EXPECT_TRUE(panel->m_ptrCoalTipBG->isVisible());

    // Hidden by hand, the state in which the strengthening panel is used, so that the close button
    // has something to bring back.
    screen->m_ptrEquipment_PeoplePanel->setVisible(false);
    tapWidget(panel->m_ptrEquipEnpower_CloseButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(screen->m_ptrEquipment_PeoplePanel->isVisible());
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/dialog_button.ogg"), 1u);

    MainMenuScene* mainMenu = MainMenuScene::create();
    ASSERT_NE(mainMenu, nullptr);
    // Placed behind the equipment screen, which stays on top.
    scene->addChild(mainMenu, -1);
    // Changes the player's coal without telling the panel. The menu's refresh then has to reach
    // the open panel and make it count again, for the number it keeps as well as for the label.
    setCoal(12);
    mainMenu->refreshEnpowerLayer();
    EXPECT_EQ(panel->m_nCoalOwned, 12);
    EXPECT_EQ(panel->m_ptrCommmonCarbonLabel1->getString(), "12");
}

} // namespace
