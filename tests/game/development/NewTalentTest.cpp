// The hero screen's talent page: its layout bound to the page, the trees shown from the working list,
// the selected talents and the tree tabs.
#include "game/development/NewTalent.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using T = TalentPoint;
using engine::ui::ImageView;
using engine::ui::Widget;

class NewTalentTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        hero.level = 10;
        Hero::s_ptrHero = &hero;
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
    }
    void TearDown() override {
        Hero::s_ptrHero = nullptr;
        MenuFixture::TearDown();
    }

    // The hero screen opened with `saved` as the profile's talents; its talent page.
    NewTalent* openPage(std::vector<T> saved = {}) {
        player()->m_vTalentPoints = std::move(saved);
        heroScreen = NewCharacterLayer::create();
        mainMenu->addChild(heroScreen);
        return heroScreen->m_ptrNewTalent.get();
    }

    Hero hero;
    MainMenuScene* mainMenu = nullptr;
    NewCharacterLayer* heroScreen = nullptr;
};

TEST_F(NewTalentTest, EveryNamedWidgetOfTheLayoutIsBoundAndOfItsKind) {
    NewTalent* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(NewTalent::s_ptrNewTalent, page);

    const std::vector<std::pair<const Widget*, const char*>> named = {
        {page->m_ptrTalentPointDistributionPanel, "TalentPointDistributionPanel"},
        {page->m_ptrMainMenuTalentPanel1, "MainMenuTalentPanel1"},
        {page->m_ptrTalent_AttackPanel, "Talent_AttackPanel"},
        {page->m_ptrTalent_DefencePanel, "Talent_DefencePanel"},
        {page->m_ptrTalent_MentorPanel, "Talent_MentorPanel"},
        {page->m_ptrTalent_AttackPointAtlasLabel, "Talent_AttackPointAtlasLabel"},
        {page->m_ptrTalent_DefencePointAtlasLabel, "Talent_DefencePointAtlasLabel"},
        {page->m_ptrTalent_MentorPointAtlasLabel, "Talent_MentorPointAtlasLabel"},
        {page->m_ptrTalent_UsablePointAtlasLabel, "Talent_UsablePointAtlasLabel"},
        {page->m_ptrTalent_CurrentPointAtlasLabel, "Talent_CurrentPointAtlasLabel"},
        {page->m_ptrTalent_ToAddPointAtlasLabel, "Talent_ToAddPointAtlasLabel"},
        {page->m_ptrTalent_ChosenAtlasLabel, "Talent_ChosenAtlasLabel"},
        {page->m_ptrTalent_ChosenTalentInstructionImage, "Talent_ChosenTalentInstructionImage"},
        {page->m_ptrTalent_SecondSymbol, "Talent_SecondSymbol"},
        {page->m_ptrTalent_PercentSymbol, "Talent_PercentSymbol"},
        {page->m_ptrTalent_CurrentPointText, "Talent_CurrentPointText"},
        {page->m_ptrTalent_MinusSignButton, "Talent_MinusSignButton"},
        {page->m_ptrTalent_PlusSignButton, "Talent_PlusSignButton"},
        {page->m_ptrResetTalentPointButton, "ResetTalentPointButton"},
        {page->m_ptrSaveTalentPointButton, "SaveTalentPointButton"},
        {page->m_ptrMainMenuTalentBackgroundImage, "MainMenuTalentBackgroundImage"},
        {page->m_ptrTalent_AttackChosenImage, "Talent_AttackChosenImage"},
        {page->m_ptrTalent_DefenceChosenImage, "Talent_DefenceChosenImage"},
        {page->m_ptrTalent_MentorChosenImage, "Talent_MentorChosenImage"},
        {page->m_ptrTalent_AttackNoChosenImage, "Talent_AttackNoChosenImage"},
        {page->m_ptrTalent_DefenceNoChosenImage, "Talent_DefenceNoChosenImage"},
        {page->m_ptrTalent_MentorNoChosenImage, "Talent_MentorNoChosenImage"},
        {page->m_ptrTalent_AttackChosenLightImage, "Talent_AttackChosenLightImage"},
        {page->m_ptrTalent_DefChosenLightImage, "Talent_DefChosenLightImage"},
        {page->m_ptrTalent_MentorChosenLightImage, "Talent_MentorChosenLightImage"},
        {page->m_ptrTalent_AttackIcon, "Talent_AttackIcon"},
        {page->m_ptrTalent_DefenceIcon, "Talent_DefenceIcon"},
        {page->m_ptrTalent_MentorIcon, "Talent_MentorIcon"},
        {page->m_ptrTalent_IconChosenLight, "Talent_IconChosenLight"},
        {page->m_ptrTalent_DotImage, "Talent_DotImage"},
    };
    for (const auto& [widget, name] : named) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getName(), name);
    }

    const char* const colours[] = {"Red", "Blue", "Yellow"};
    for (int tree = 0; tree < NewTalent::TREE_COUNT; ++tree) {
        const ImageView* root = page->m_ptrTalentIcons[tree][0];
        for (int place = 0; place < NewTalent::TREE_ICON_COUNT; ++place) {
            const ImageView* icon = page->m_ptrTalentIcons[tree][place];
            ASSERT_NE(icon, nullptr) << NewTalent::iconName(tree, place);
            EXPECT_EQ(icon->getParent(), root->getParent()) << "a tree's icons share one parent";
            EXPECT_EQ(icon->getChildren().empty(), place == 0) << "non-root icons carry their lock picture";
            for (int frame = 0; frame < NewTalent::FRAME_COUNT; ++frame) {
                const ImageView* mark = page->m_ptrFrameImages[tree][place][frame];
                ASSERT_NE(mark, nullptr) << NewTalent::frameName(tree, place, frame + 1);
            }
        }
        for (int k = 0; k < NewTalent::CONNECTOR_COUNT; ++k) {
            const std::string number = std::to_string(k + 1);
            ASSERT_NE(page->m_ptrLightImages[tree][k], nullptr) << colours[tree] << " light " << number;
            EXPECT_EQ(page->m_ptrLightImages[tree][k]->getName(),
                      std::string("Talent_") + colours[tree] + "LightImage" + number);
            ASSERT_NE(page->m_ptrCircleImages[tree][k], nullptr) << colours[tree] << " circle " << number;
            EXPECT_EQ(page->m_ptrCircleImages[tree][k]->getName(),
                      std::string("Talent_") + colours[tree] + "CircleImage" + number);
        }
    }
    // The names built from the talent words, at the ends of the lists and at the odd one out.
    EXPECT_EQ(page->m_ptrTalentIcons[0][0]->getName(), "Talent_Attack_AttackAddedImage");
    EXPECT_EQ(page->m_ptrTalentIcons[0][5]->getName(), "Talent_Attack_90PerHpAttackAdded");
    EXPECT_EQ(page->m_ptrFrameImages[0][5][0]->getName(), "Talent_Attack_90PerHpAttackAddedFrame1");
    EXPECT_EQ(page->m_ptrTalentIcons[2][7]->getName(), "Talent_Mentor_MentorDismissBombAttackImage");
    EXPECT_EQ(page->m_ptrFrameImages[2][7][5]->getName(), "Talent_Mentor_MentorDismissBombAttackFrame6");

    EXPECT_EQ(page->m_ptrAttackChosenIcon, page->m_ptrTalentIcons[T::Attack][0]) << "the roots are selected";
    EXPECT_EQ(page->m_ptrDefenceChosenIcon, page->m_ptrTalentIcons[T::Defence][0]);
    EXPECT_EQ(page->m_ptrMentorChosenIcon, page->m_ptrTalentIcons[T::Mentor][0]);
}

TEST_F(NewTalentTest, TheSavedTalentsAreCopiedAndTheEditStartsEmpty) {
    const std::vector<T> saved = {T(T::Attack, T::Tier0, 0, 2), T(T::Defence, T::Tier1, 1, 1)};
    NewTalent* page = openPage(saved);
    EXPECT_EQ(page->m_vTalentPoints, saved);
    EXPECT_TRUE(page->m_vAddedTalentPoints.empty());
    EXPECT_EQ(page->getHero(), &hero);
    EXPECT_EQ(page->getOwner(), heroScreen);
}

TEST_F(NewTalentTest, ThePageIsNoLongerNamedOnceTheHeroScreenHasGone) {
    NewTalent* page = openPage();
    EXPECT_EQ(NewTalent::s_ptrNewTalent, page);
    heroScreen->removeFromParent();
    runFrames(1);
    EXPECT_EQ(NewTalent::s_ptrNewTalent, nullptr);
}

} // namespace
