// The first tutorial step: the map's overlay, revealed a second after the menu's entry, at most one on
// the menu; battle preparation moves it on from the chosen slot to the skill picture to the begin
// button, which finishes the step.
#include "game/development/BattlePrepare.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/menu/SignLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

namespace {

using Touch = engine::ui::Widget::TouchEventType;

// Opens menus in the fixture's scene and inspects their overlays. Menus opened earlier in a test
// stay in the scene, so overlays are counted for one parent at a time.
class FirstEnterGuide : public testsupport::MenuFixture {
protected:
    // A node passed as `before` is attached before the menu joins the scene, so the menu already
    // has it as a child when it enters and decides about the overlay.
    MainMenuScene* openMenu(engine::Node* before = nullptr) {
        MainMenuScene* menu = MainMenuScene::create();
        if (before) {
            menu->addChild(before);
        }
        scene->addChild(menu);
        return menu;
    }
    // Looks at direct children only; each cast result adds 0 or 1 to the count.
    static size_t overlaysOn(const engine::Node* parent) {
        size_t count = 0;
        for (const engine::Node* child : parent->getChildren()) {
            count += dynamic_cast<const GuideLayer*>(child) != nullptr;
        }
        return count;
    }
    // Panels are numbered from 1 and the arrays from 0, so panel 1 reads index 0. A panel counts
    // as revealed only if it is visible and has its arrow, circle and guide pictures set.
    static bool showsRevealedPictures(const GuideLayer* guide, int panel) {
        const size_t i = static_cast<size_t>(panel - 1);
        return guide->isPanelVisible(panel) &&
               guide->arrows[i]->getTextureFile() == GuideLayer::ARROW_PICTURE &&
               guide->circles[i]->getTextureFile() == GuideLayer::CIRCLE_PICTURE &&
               guide->guidePictures[i]->getTextureFile() == GuideLayer::GUIDE_PICTURE;
    }
};

TEST_F(FirstEnterGuide, ANewPlayersMapShowsItsPanelOneSecondAfterEntry) {
    MainMenuScene* menu = openMenu();
    GuideLayer* guide = GuideLayer::overlayOf(menu);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), 999);
    EXPECT_EQ(guide->layoutKind, GuideLayer::FIRST_ENTER_LAYOUT);
    EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), guide);
    // 58 frames are about 0.97 s and the 3 after them make about 1.02 s, so the two checks enclose
    // the one-second mark.
    runFrames(58);
    EXPECT_FALSE(guide->isPanelVisible(1)) << "hidden for the first second";
    runFrames(3);
    EXPECT_TRUE(showsRevealedPictures(guide, 1));
    for (int panel = 2; panel <= 4; ++panel) {
        EXPECT_FALSE(guide->isPanelVisible(panel)) << panel;
    }
}

TEST_F(FirstEnterGuide, NoOverlayOnceTheStepIsDoneWhileTheSignInIsUpOrWhenOneIsThere) {
    // Bit 0 of the mask stands for step 0, the first-entry step.
    player()->m_nGuideStep2 = 1u;
    EXPECT_EQ(overlaysOn(openMenu()), 0u) << "step done";
    EXPECT_EQ(openMenu()->addFirstEnterGuide(), nullptr);

    player()->m_nGuideStep2 = 0;
    engine::Node* signIn = engine::Node::create();
    // A plain node carrying the sign-in layer's name is enough to hold the overlay back, so the
    // menu goes by the name and not by the type.
    signIn->setName(SignLayer::NAME);
    EXPECT_EQ(overlaysOn(openMenu(signIn)), 0u) << "the sign-in layer starts it when it closes";

    MainMenuScene* menu = openMenu();
    ASSERT_EQ(overlaysOn(menu), 1u);
    EXPECT_EQ(menu->addFirstEnterGuide(), nullptr) << "a second adder";
    EXPECT_EQ(overlaysOn(menu), 1u);
}

TEST_F(FirstEnterGuide, TheRevealBelongsToItsOwnOverlay) {
    MainMenuScene* menu = openMenu();
    // The overlay goes at frame 30, half-way to its reveal. The 40 frames after the newer one is
    // added bring the total to 70, past the moment at which the old reveal was due. By then the
    // newer overlay is the live one, so a reveal that looked up the live overlay would wrongly
    // show its panel.
    runFrames(30);
    GuideLayer::overlayOf(menu)->removeFromParent();
    GuideLayer* newer = GuideLayer::createGuideLayer(GuideLayer::FIRST_ENTER_STEP);
    scene->addChild(newer);
    runFrames(40);
    EXPECT_FALSE(newer->isPanelVisible(1)) << "the gone overlay's reveal shows no other";
}

TEST_F(FirstEnterGuide, BattlePreparationLeadsFromTheSlotToTheSkillToTheBeginButton) {
    MainMenuScene* menu = openMenu();
    runPastMenuEntry();
    GuideLayer* guide = GuideLayer::overlayOf(menu);
    ASSERT_NE(guide, nullptr);
    // Entering battle preparation moves the menu's existing overlay from panel 1 to panel 2; the
    // screen finds that overlay and adds none itself.
    BattlePrepare* prepare = BattlePrepare::create();
    menu->addChild(prepare);
    EXPECT_FALSE(guide->isPanelVisible(1));
    EXPECT_TRUE(showsRevealedPictures(guide, 2)) << "on entering";
    EXPECT_EQ(overlaysOn(prepare), 0u) << "no overlay of its own";

    // The callbacks are called directly with a finished touch, in the order a player would use
    // them: chosen slot, skill picture, begin button. Each hides the panel of its own step and
    // reveals the next.
    prepare->selectedSkillImageCallback(prepare->m_vSelectedSkillImages[0], Touch::ENDED);
    EXPECT_FALSE(guide->isPanelVisible(2));
    EXPECT_TRUE(showsRevealedPictures(guide, 3));
    prepare->skillImageCallback(prepare->m_vSkillImages[0], Touch::ENDED);
    EXPECT_FALSE(guide->isPanelVisible(3));
    EXPECT_TRUE(showsRevealedPictures(guide, 4));

    // Cleared so that the first recorded call belongs to the begin button. Only that first call is
    // compared, which leaves room for others made by starting the battle.
    vm.clearCalls();
    const int savesBefore = saves;
    prepare->battleBeginButtonCallback(prepare->m_ptrBattlePrepare_BeginBattleButton, Touch::ENDED);
    EXPECT_EQ(player()->m_nGuideStep2 & 1u, 1u);
    EXPECT_GT(saves, savesBefore);
    const std::vector<std::string> calls = takeJavaCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "eventLog \"GuideStep1\"");
    EXPECT_EQ(overlaysOn(menu), 0u);
    EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), nullptr);
}

// The least of the skill choice: a picture's tap puts its skill on the first free chosen slot (the
// second only once unlocked) or takes a chosen one off; a slot's tap empties it.
TEST_F(FirstEnterGuide, SkillPicturesFillTheFirstFreeSlotAndSlotsEmpty) {
    // With the first step marked as done, the tutorial stays out of this test.
    player()->m_nGuideStep2 = 1u;
    Hero hero; // level 20: the skills tapped below are unlocked
    hero.level = 20;
    Hero::s_ptrHero = &hero;
    // The profile's slots are cleared before the screen is created, so that the choice starts
    // empty.
    for (Skill& skill : player()->m_vSkills) {
        skill.dashBoardIndex = -1;
    }
    BattlePrepare* prepare = BattlePrepare::create();
    scene->addChild(prepare);
    // Reads the screen's own copy of the skills, not the profile's. Position i holds the slot
    // number of skill i, or -1 if it isn't chosen; the list is fitted to four entries to compare
    // with the literals.
    const auto slots = [prepare] {
        std::vector<int32_t> chosen;
        for (const Skill& skill : prepare->m_vSkills) {
            chosen.push_back(skill.dashBoardIndex);
        }
        chosen.resize(4);
        return chosen;
    };
    const auto tapSkill = [prepare](size_t i) {
        prepare->skillImageCallback(prepare->m_vSkillImages[i], Touch::ENDED);
    };
    const auto tapSlot = [prepare](size_t k) {
        prepare->selectedSkillImageCallback(prepare->m_vSelectedSkillImages[k], Touch::ENDED);
    };
    tapSkill(1);
    tapSkill(2);
    EXPECT_EQ(slots(), (std::vector<int32_t>{-1, 1, -1, -1})) << "the second slot is locked";
    // Set after the screen was created, and the next tap already respects it, so the lock is read
    // at tap time.
    player()->m_bSkillSlot2Unlock = true;
    tapSkill(2);
    EXPECT_EQ(slots(), (std::vector<int32_t>{-1, 1, 2, -1}));
    tapSkill(3);
    EXPECT_EQ(slots(), (std::vector<int32_t>{-1, 1, 2, -1})) << "both slots taken";
    // Slot index 0 is slot number 1, held by skill 1. Emptying it doesn't move skill 2 up from
    // slot 2, and the next skill tapped fills the gap.
    tapSlot(0);
    EXPECT_EQ(slots(), (std::vector<int32_t>{-1, -1, 2, -1}));
    tapSkill(0);
    EXPECT_EQ(slots(), (std::vector<int32_t>{1, -1, 2, -1}));
    // Skill 2 leaves slot 2, so a slot is free when the began touch on skill 1 arrives; had that
    // touch counted, skill 1 would now show 2.
    tapSkill(2);
    prepare->skillImageCallback(prepare->m_vSkillImages[1], Touch::BEGAN);
    prepare->skillImageCallback(engine::ui::Widget::create(), Touch::ENDED);
    EXPECT_EQ(slots(), (std::vector<int32_t>{1, -1, -1, -1}))
        << "a chosen skill leaves; began and strangers do nothing";
    EXPECT_EQ(player()->m_vSkills[1].dashBoardIndex, -1) << "the profile changes only when the battle begins";
}

} // namespace
