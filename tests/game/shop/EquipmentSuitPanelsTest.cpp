// The equipment screen's hero figure with its statistics, the super-suit panel, the refresh of the suit
// panels and the quick equip of a whole suit.

#include "game/shop/EquipmentLayer.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/resources/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/GuideLayer.h"
#include "game/profile/TalentPoint.h"
#include "support/EquipmentScreenFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using E = Equipment;
constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;

class EquipmentSuitPanelsTest : public testsupport::EquipmentScreenFixture {
public:
    struct Row {
        std::string plain, added;
        bool green;
    };

protected:
    // attack, defence, hit points, critical rate, agility, critical hit
    static std::vector<Row> statistics(const EquipmentLayer* screen) {
        const std::pair<engine::ui::TextAtlas*, engine::ui::TextAtlas*> labels[] = {
            {screen->m_ptrBag_AttackNumLabel, screen->m_ptrBag_AttackAddLabel},
            {screen->m_ptrBag_DefenseNumLabel, screen->m_ptrBag_DefenceAddLabel},
            {screen->m_ptrBag_HpNumLabel, screen->m_ptrBag_HpAddLabel},
            {screen->m_ptrBag_CritRateNumLabel, screen->m_ptrBag_CritRateAddLabel},
            {screen->m_ptrBag_AgilityLabel, screen->m_ptrBag_AgilityAddLabel},
            {screen->m_ptrBag_CritHitLabel, screen->m_ptrBag_CritHitAddLabel},
        };
        std::vector<Row> rows;
        for (const auto& [number, added] : labels) {
            rows.push_back({number->getString(), added->getString(), added->getColor() == engine::Color3B::GREEN});
        }
        return rows;
    }
    static size_t pieceCount() {
        size_t pieces = 0;
        for (const auto& column : player()->m_vInventory) {
            pieces += column.size();
        }
        return pieces;
    }
};

bool operator==(const EquipmentSuitPanelsTest::Row& a, const EquipmentSuitPanelsTest::Row& b) {
    return a.plain == b.plain && a.added == b.added && a.green == b.green;
}
std::ostream& operator<<(std::ostream& out, const EquipmentSuitPanelsTest::Row& row) {
    return out << row.plain << " (" << row.added << (row.green ? " green" : " white") << ")";
}

// The number labels show the level's values with the worn pieces as plain pieces (level 0, star 1);
// the add labels what the rest of the hero's total comes from: suit effects, strengthening, talents.
// Hero level 1: attack 66, defence 100, hit points 2497, critical rate 0.01; the razor saint pieces: weapon
// 23 attack and 0.02 critical rate, upper body 78 defence and 1500 hit points, lower body 52 defence and
// 0.02 agility, flag 0.03 critical hit and 500 hit points; the suit's two-piece effect adds 20 % of the
// hit points with the pieces', rounded.
TEST_F(EquipmentSuitPanelsTest, TheStatisticsSplitThePlainValueFromWhatTheSuitsStrengtheningAndTalentsAdd) {
    using R = Row;
    struct Case {
        const char* label;
        std::vector<E> worn;
        std::vector<TalentPoint> talents;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"nothing worn, no talents",
         {},
         {},
         {R{"66", "0", false}, R{"100", "0", false}, R{"2497", "0", false}, R{"1", "0", false},
          R{"100", "0", false}, R{"200", "0", false}}},
        {"one razor saint weapon",
         {E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0)},
         {},
         {R{"89", "0", false}, R{"100", "0", false}, R{"2497", "0", false}, R{"3", "0", false},
          R{"100", "0", false}, R{"200", "0", false}}},
        // hit points 2497 + 1500 + 500 = 4497; its two-piece share round(4497 x 0.2) = 899
        {"four razor saint pieces",
         {E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0), E(E::RazorSaint, E::UpperBody, false, 0, 1, 0, 0),
          E(E::RazorSaint, E::LowerBody, false, 0, 1, 0, 0), E(E::RazorSaint, E::Flag, false, 0, 1, 0, 0)},
         {},
         {R{"89", "0", false}, R{"230", "0", false}, R{"4497", "899", true}, R{"3", "0", false},
          R{"102", "0", false}, R{"203", "0", false}}},
        // round(23 x 3.0) = 69: the strengthening's 46 is not the plain piece's
        {"a weapon at level 12",
         {E(E::RazorSaint, E::Weapon, false, 12, 1, 0, 0)},
         {},
         {R{"89", "46", true}, R{"100", "0", false}, R{"2497", "0", false}, R{"3", "0", false},
          R{"100", "0", false}, R{"200", "0", false}}},
        // the defence tree's root at one point: 2 % of the hit points, truncated
        {"one talent point",
         {},
         {TalentPoint(TalentPoint::Defence, TalentPoint::Tier0, 0, 1)},
         {R{"66", "0", false}, R{"100", "0", false}, R{"2497", "49", true}, R{"1", "0", false},
          R{"100", "0", false}, R{"200", "0", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player()->m_nHeroLv = 1;
        player()->m_vEquipments = c.worn;
        player()->m_vTalentPoints = c.talents;
        makeHero();
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(statistics(screen), c.rows);
        EXPECT_EQ(hero->getParent(), screen->m_ptrBag_GroundImage->getParent()) << "the figure stands on the ground";
        EXPECT_EQ(hero->getPosition(), screen->m_ptrBag_GroundImage->getPosition());
        EXPECT_EQ(hero->getLocalZOrder(), 999);
        // the bracket's sign takes the add label's colour; the labels stand right to left from the bracket
        const engine::Node* sign = screen->m_ptrBag_HpLeftBracket->getChildren().front();
        EXPECT_EQ(sign->getColor(), screen->m_ptrBag_HpAddLabel->getColor());
        EXPECT_EQ(screen->m_ptrBag_HpAddLabel->getPositionX(),
                  screen->m_ptrBag_HpRightBracket->getPositionX() -
                      screen->m_ptrBag_HpRightBracket->getContentSize().width - 1);
        screen->removeFromParent();
        hero.reset();
        runFrames(1);
    }
}

// Quick equip: everything worn comes off from the last to the first, the panel's suit goes on in column
// order, the hero wears its skin and the profile is saved with it; only that panel's marks show. The
// super suit's quick equip shows its own marks and hides the four pairs; a common one hides them again.
TEST_F(EquipmentSuitPanelsTest, QuickEquipWearsTheWholeSuitAndShowsOnlyItsMarks) {
    player()->m_vInventory = {wholeSuit(E::RazorSaint), wholeSuit(E::MossHermit), wholeSuit(E::BrassKnight)};
    player()->m_vEquipments = wholeSuit(E::RazorSaint);
    player()->m_eHeroSuit = E::RazorSaint;
    makeHero();
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    ASSERT_EQ(hero->suitBonusSerialA, E::RazorSaint);
    const auto marks = [screen](int panel) {
        return std::make_pair(screen->m_vSuit2EffectOpens[panel]->isVisible(),
                              screen->m_vSuit4EffectOpens[panel]->isVisible());
    };
    const auto superMarks = [screen] {
        return std::make_pair(screen->m_ptrEquipment_SuperSuit2EffectOpen->isVisible(),
                              screen->m_ptrEquipment_SuperSuit4EffectOpen->isVisible());
    };
    const int savesBefore = saves;
    const size_t sounds = plays("Audio/MainMenu/equip_all");
    screen->quickEquipCallback(screen->m_vUseSuitButtons[1], ENDED);
    EXPECT_EQ(plays("Audio/MainMenu/equip_all"), sounds + 1);
    EXPECT_EQ(screen->m_nUseSuitSerial, E::MossHermit);
    ASSERT_EQ(player()->m_vEquipments.size(), 5u);
    for (int32_t part = 0; part < E::TYPE_COUNT; ++part) {
        EXPECT_EQ(player()->m_vEquipments[part].m_eSerial, E::MossHermit);
        EXPECT_EQ(player()->m_vEquipments[part].m_eType, part);
        EXPECT_NE(screen->slotPiece(part), nullptr);
    }
    EXPECT_EQ(hero->suitBonusSerialA, E::MossHermit) << "the razor saint's slot was freed before the moss hermit took one";
    EXPECT_EQ(hero->suitBonusSerialB, -1);
    EXPECT_EQ(player()->m_eHeroSuit, E::MossHermit);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(marks(0), std::make_pair(false, false));
    EXPECT_EQ(marks(1), std::make_pair(true, true));
    EXPECT_EQ(marks(2), std::make_pair(false, false));
    EXPECT_EQ(superMarks(), std::make_pair(false, false));

    ASSERT_TRUE(screen->m_ptrEquipment_SuperSuitUseImageButton->isVisible()) << "the super suit is whole";
    screen->superSuitQuickEquipCallback(screen->m_ptrEquipment_SuperSuitUseImageButton, ENDED);
    EXPECT_EQ(player()->m_eHeroSuit, E::BrassKnight);
    EXPECT_EQ(screen->m_nUseSuitSerial, E::MossHermit) << "the super suit keeps the last common choice";
    EXPECT_EQ(player()->m_vEquipments.front().m_eSerial, E::BrassKnight);
    EXPECT_EQ(superMarks(), std::make_pair(true, true));
    for (int panel = 0; panel < EquipmentLayer::SUIT_PANEL_COUNT; ++panel) {
        EXPECT_EQ(marks(panel), std::make_pair(false, false)) << panel;
    }

    screen->quickEquipCallback(screen->m_vUseSuitButtons[0], ENDED);
    EXPECT_EQ(player()->m_eHeroSuit, E::RazorSaint);
    EXPECT_EQ(superMarks(), std::make_pair(false, false));
    EXPECT_EQ(marks(0), std::make_pair(true, true));
}

// Under the step-3 overlay the quick equip moves the overlay from its first panel to its second.
TEST_F(EquipmentSuitPanelsTest, UnderTheStepThreeOverlayQuickEquipMovesItToItsSecondPanel) {
    player()->m_nGuideStep2 = 1u << 1;
    makeHero();
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->isPanelVisible(1));
    screen->quickEquipCallback(screen->m_vUseSuitButtons[0], ENDED);
    EXPECT_FALSE(guide->isPanelVisible(1));
    EXPECT_TRUE(guide->isPanelVisible(2));
    EXPECT_EQ(player()->m_eHeroSuit, E::RazorSaint);
}

// The super-suit panel: owned pieces with their marks, the missing ones' pictures, the use button only
// for a whole column; the pedestal and its figure are made once, also without the pedestal's file.
TEST_F(EquipmentSuitPanelsTest, TheSuperSuitPanelShowsTheColumnAndMakesItsPedestalAndFigureOnce) {
    struct Case {
        const char* label;
        size_t owned;
        bool pedestalFile;
    };
    const Case cases[] = {{"four pieces", 4, true}, {"five pieces", 5, true}, {"four, no pedestal file", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<E> column = wholeSuit(E::BrassKnight);
        column.resize(c.owned);
        column.front().m_nEnpowerLv = 5;
        player()->m_vInventory = {wholeSuit(E::RazorSaint), column};
        player()->m_vFragments.assign(10, E(E::BrassKnight, E::Weapon, true, 0, 1, 0, 0));
        if (!c.pedestalFile) {
            // a resource root of the screen's own files, the pedestal's left out
            const std::filesystem::path root = std::filesystem::path(testsupport::dataDir()) / "root";
            for (const char* folder : {"UI/MainMenu/EquipmentLayer", "UI/MainMenu/EquipmentProperty",
                                       "UI/MainMenu/TitleLayer", "UI/MainMenu/DialogBoxLayer", "UI/MainMenu/Enpower",
                                       "Hero"}) {
                std::filesystem::create_directories(root / folder);
                std::filesystem::copy(std::filesystem::path(testsupport::assetsDir()) / folder, root / folder,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing);
            }
            std::filesystem::remove(root / EquipmentLayer::PEDESTAL_FILE);
            engine::FileUtils::getInstance()->setResourceRoot(root.string());
            engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(EquipmentLayer::PEDESTAL_FILE);
        }
        EquipmentLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        for (int refresh = 0; refresh < 3; ++refresh) {
            screen->refreshSuitPanel();
        }
        size_t owned = 0, missing = 0;
        for (engine::ui::Widget* cell : screen->m_vSuperSuitCells) {
            owned += childrenNamed(cell, "EquipSprite");
            missing += childrenNamed(cell, "Anvilhold");
        }
        EXPECT_EQ(owned, c.owned);
        EXPECT_EQ(missing, E::TYPE_COUNT - c.owned);
        EXPECT_EQ(screen->m_ptrEquipment_SuperSuitUseImageButton->isVisible(), c.owned == 5);
        engine::ui::Widget* weaponCell = screen->m_vSuperSuitCells[E::Weapon];
        EXPECT_EQ(childrenNamed(weaponCell, "RedSpot"), 1u);
        EXPECT_TRUE(weaponCell->getChildByName("EnpowerLabel")->isVisible());
        EXPECT_EQ(weaponCell->getChildByName("Plus")->getPosition(), engine::Vec2(60, 75));
        const Equipment* weapon = screen->superSuitCellPiece(E::Weapon);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->m_nEnpowerLv, 5);
        const Equipment* decoration = screen->superSuitCellPiece(E::Decoration);
        ASSERT_NE(decoration, nullptr);
        EXPECT_EQ(decoration == &player()->m_vInventory[1].back(), c.owned == 5);

        size_t pedestals = 0, figures = 0;
        for (const engine::Node* child : screen->m_ptrEquipment_SuperSuitPanel->getChildren()) {
            pedestals += child->getName() == "Armature";
            figures += dynamic_cast<const Hero*>(child) != nullptr;
        }
        EXPECT_EQ(pedestals, c.pedestalFile ? 1u : 0u);
        EXPECT_EQ(figures, 1u);
        ASSERT_NE(screen->getSuperSuitHero(), nullptr);
        EXPECT_EQ(screen->getSuperSuitHero()->getPositionY(), 352.f - 97.f);
        screen->removeFromParent();
        runFrames(1);
    }
}

// A refresh leaves every cell with the children it had after the first fill.
TEST_F(EquipmentSuitPanelsTest, RefreshingTheSuitPanelsTwiceLeavesEveryCellAsAfterOnce) {
    player()->m_vInventory = {wholeSuit(E::RazorSaint), {E(E::MossHermit, E::Flag, false, 4, 2, 0, 0)},
                              {E(E::BrassKnight, E::Weapon, false, 0, 1, 0, 0)}};
    player()->m_vFragments.assign(20, E(E::MossHermit, E::Flag, true, 0, 1, 0, 0));
    player()->m_vEquipments = {E(E::RazorSaint, E::Weapon, false, 0, 1, 0, 0)};
    makeHero();
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const auto everyCell = [screen] {
        std::vector<std::vector<std::string>> names;
        for (const auto& panel : screen->m_vSuitCells) {
            for (const engine::ui::Widget* cell : panel) {
                names.push_back(childNames(cell));
            }
        }
        for (const engine::ui::Widget* cell : screen->m_vSuperSuitCells) {
            names.push_back(childNames(cell));
        }
        for (int32_t part = 0; part < E::TYPE_COUNT; ++part) {
            names.push_back(childNames(screen->slotOf(part)));
        }
        return names;
    };
    const auto once = everyCell();
    screen->refreshSuitPanel();
    screen->refreshSuitPanel();
    EXPECT_EQ(everyCell(), once);
    EXPECT_EQ(childrenNamed(screen->m_vSuitCells[1][E::Flag], "RedSpot"), 1u);
    EXPECT_EQ(screen->m_vMissingSuitPieces.size(), 14u);
    EXPECT_EQ(screen->m_vMissingSuperSuitPieces.size(), 5u);
}

// The super-suit tab finishes step 14 once (saved, not reported) when its overlay panel shows.
TEST_F(EquipmentSuitPanelsTest, TheSuperSuitTabFinishesStepFourteenOnce) {
    player()->m_nGuideStep2 = (1u << 1) | (1u << 3) | (1u << 9);
    EquipmentLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    runFrames(1);
    GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->isPanelVisible(6));
    takeJavaCalls();
    const int savesBefore = saves;
    screen->superSuitNochosenCallback(screen->m_ptrBag_ConsumableNochosenImage, ENDED);
    EXPECT_FALSE(guide->isPanelVisible(6));
    EXPECT_EQ(player()->m_nGuideStep2, (1u << 1) | (1u << 3) | (1u << 9) | (1u << 14));
    EXPECT_EQ(saves, savesBefore + 1);
    screen->equipmentNochosenCallback(screen->m_ptrBag_EquipmentNochosenImage, ENDED);
    screen->superSuitNochosenCallback(screen->m_ptrBag_ConsumableNochosenImage, ENDED);
    EXPECT_EQ(saves, savesBefore + 1) << "the second tap changes nothing";
    EXPECT_TRUE(takeJavaCalls().empty());
}

} // namespace
