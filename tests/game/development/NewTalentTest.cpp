// The hero screen's talent page: its layout bound to the page, the trees shown from the working list,
// the selected talents and the tree tabs.
#include "game/development/NewTalent.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "engine/scene/ParticleSystem.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "host/SceneDump.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using T = TalentPoint;
using engine::ui::ImageView;
using engine::ui::Widget;

// The fixture puts a level 10 hero behind a running main menu, opens the hero screen on it and
// hands tests its talent page. Tests set the profile's talents through openPage, drive the page by
// taps or by calling its callbacks, and then read the page's widgets and its two lists: the
// working talents and the points added in the present edit. The page belongs to the hero screen,
// so a page pointer is good only while that screen lives. Tests that open several pages take the
// screen off before asking for the next one.
class NewTalentTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        // The base comes first because the lines below already use the player and the scene it
        // provides.
        MenuFixture::SetUp();
        player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
        hero.level = 10;
        // The static pointer is aimed at the fixture's own member. A test can therefore change
        // hero.level directly and the page reads the new value, provided the change comes before
        // the page is opened or refreshed.
        Hero::s_ptrHero = &hero;
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
    }
    void TearDown() override {
        // The hero is a member of the fixture and dies with it, so the static pointer is cleared
        // here. Left set, it would dangle into whichever test runs next in the same process.
        Hero::s_ptrHero = nullptr;
        MenuFixture::TearDown();
    }

    // The hero screen opened with `saved` as the profile's talents; its talent page.
    NewTalent* openPage(std::vector<T> saved = {}) {
        // The list goes into the profile before the screen is built, since the page takes its
        // working copy from there when it opens. Called without an argument, openPage empties the
        // profile, which also wipes what an earlier case left behind.
        player()->m_vTalentPoints = std::move(saved);
        // the hero screen's own lessons are behind this player
        for (int step : {2, 10, 11}) {
            // Step n is kept as bit n, so these three set the masks 4, 1024 and 2048. They are
            // or-ed in, which leaves the bit set in SetUp alone.
            player()->m_nGuideStep2 |= 1u << step;
        }
        heroScreen = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
        mainMenu->addChild(heroScreen);
        // The tab's callback is called directly with the event that ends a touch, so no frames
        // pass here. Time-dependent tests therefore start counting from a freshly opened page.
        heroScreen->tabButtonCallback(heroScreen->m_ptrCharacterTab_TalentNoChosen, Widget::TouchEventType::ENDED);
        return heroScreen->talentPage.get();
    }

    // The shown frames (1..6) of the talent at `place` of `tree`.
    static std::vector<int> shownFrames(const NewTalent* page, int tree, int place) {
        std::vector<int> shown;
        // Marks are stored from 0 but named from 1, hence the added one. The result is in
        // ascending order, so it can be compared with a plain list such as {1, 6}.
        for (int frame = 0; frame < NewTalent::FRAME_COUNT; ++frame) {
            if (page->m_ptrFrameImages[tree][place][frame]->isVisible()) {
                shown.push_back(frame + 1);
            }
        }
        return shown;
    }
    // The lit circles (1..7) and lines of `tree`.
    static std::vector<int> litCircles(const NewTalent* page, int tree) {
        std::vector<int> lit;
        for (int k = 0; k < NewTalent::CONNECTOR_COUNT; ++k) {
            // Lit means full opacity. A dim connector is still visible, at opacity 80, so
            // isVisible would not tell the two apart.
            if (page->m_ptrCircleImages[tree][k]->getOpacity() == 255) {
                lit.push_back(k + 1);
            }
        }
        return lit;
    }
    // A count is enough for the lines because the cases expect either none or all seven of a
    // tree's lines to be lit, whereas circles light one by one and need their numbers.
    static int litLines(const NewTalent* page, int tree) {
        int lit = 0;
        for (const ImageView* line : page->m_ptrLightImages[tree]) {
            lit += line->getOpacity() == 255 ? 1 : 0;
        }
        return lit;
    }
    // The grey state is the presence of a child with this name, not a flag or a colour on the icon
    // itself. An icon that is freed must therefore lose the child, as hiding it would still read
    // as grey here.
    static bool greyed(const ImageView* icon) { return icon->getChildByName("GreyEffect") != nullptr; }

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
    // The null check is an ASSERT because the next line dereferences the widget; a missing one
    // ends the test with its name in the message instead of a crash.
    for (const auto& [widget, name] : named) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getName(), name);
    }

    const char* const colours[] = {"Red", "Blue", "Yellow"};
    for (int tree = 0; tree < NewTalent::TREE_COUNT; ++tree) {
        const ImageView* root = page->m_ptrTalentIcons[tree][0];
        // Places number a whole tree in one run: 0 is the tier 0 root, 1 to 6 are tier 1 indexes 0
        // to 5, and 7 is the single tier 2 talent. Tier 1 index 2 is thus place 3. The other tests
        // rely on this mapping when they pair a talent with its icon.
        for (int place = 0; place < NewTalent::TREE_ICON_COUNT; ++place) {
            const ImageView* icon = page->m_ptrTalentIcons[tree][place];
            ASSERT_NE(icon, nullptr) << NewTalent::iconName(tree, place);
            // Positions are relative to the parent. The glow and the effects are placed by copying
            // an icon's position, which works across a tree only if its icons share a coordinate
            // space.
            EXPECT_EQ(icon->getParent(), root->getParent()) << "a tree's icons share one parent";
            // Two facts are held at once: the root has no child, so it carries neither lock nor
            // grey copy, and the other places have at least one. Later tests read the lock picture
            // as the first child, so code that adds children must keep it in front.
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
    // This icon's name lacks the Image ending the other sampled icons have, while its marks still
    // follow the common pattern of talent name plus Frame and a number. A name builder that simply
    // cuts or appends Image has to treat it apart.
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
    // The page edits its own copy of the profile's list. The pending list holds just what this
    // edit adds, so saved points do not show up in it.
    EXPECT_EQ(page->m_vTalentPoints, saved);
    EXPECT_TRUE(page->m_vAddedTalentPoints.empty());
    EXPECT_EQ(page->getHero(), &hero);
    EXPECT_EQ(page->getOwner(), heroScreen);
}

TEST_F(NewTalentTest, ThePageIsNoLongerNamedOnceTheHeroScreenHasGone) {
    NewTalent* page = openPage();
    EXPECT_EQ(NewTalent::s_ptrNewTalent, page);
    heroScreen->removeFromParent();
    // The check waits one frame after the removal, so the screen, and the page it owns, may be
    // released during that frame rather than inside removeFromParent.
    runFrames(1);
    EXPECT_EQ(NewTalent::s_ptrNewTalent, nullptr);
}

TEST_F(NewTalentTest, WithoutTalentsEverythingIsDimAndTheAttackRootCanTakeAPoint) {
    NewTalent* page = openPage();
    for (int tree = 0; tree < NewTalent::TREE_COUNT; ++tree) {
        for (int k = 0; k < NewTalent::CONNECTOR_COUNT; ++k) {
            // Connectors without points stay on screen at 80 of 255, so the shape of the tree can
            // be seen before anything is learned.
            EXPECT_EQ(page->m_ptrLightImages[tree][k]->getOpacity(), 80);
            EXPECT_EQ(page->m_ptrCircleImages[tree][k]->getOpacity(), 80);
        }
        for (int place = 0; place < NewTalent::TREE_ICON_COUNT; ++place) {
            EXPECT_TRUE(shownFrames(page, tree, place).empty()) << NewTalent::iconName(tree, place);
        }
    }
    EXPECT_EQ(page->m_ptrTalent_AttackPointAtlasLabel->getString(), "0");
    EXPECT_EQ(page->m_ptrTalent_DefencePointAtlasLabel->getString(), "0");
    EXPECT_EQ(page->m_ptrTalent_MentorPointAtlasLabel->getString(), "0");
    // Usable points are the hero's level less the points already spent, here 10 - 0.
    EXPECT_EQ(page->m_ptrTalent_UsablePointAtlasLabel->getString(), "10") << "the hero level";
    EXPECT_EQ(page->m_ptrTalent_UsablePointAtlasLabel->getCharacterOffset(), -9.f);
    EXPECT_EQ(page->m_ptrTalent_CurrentPointAtlasLabel->getString(), "0");
    // The root is the selected talent and holds 0 of its 6 points, so 6 remain to be added. This
    // number follows the talent's own maximum, not the hero's usable points.
    EXPECT_EQ(page->m_ptrTalent_ToAddPointAtlasLabel->getString(), "6");
    EXPECT_TRUE(page->m_ptrTalent_PlusSignButton->isVisible());
    EXPECT_FALSE(page->m_ptrTalent_MinusSignButton->isVisible());
    for (int t = 0; t < NewTalent::TREE_COUNT; ++t) {
        const char* tree = NewTalent::TREE_WORDS[t];
        const ImageView* tier2 = page->m_ptrTalentIcons[t][7];
        // The cast yields null both when the child is missing and when it is not a particle
        // system, so the ASSERTs below cover both cases before the pointers are used.
        auto* running = dynamic_cast<engine::ParticleSystem*>(
            tier2->getParent()->getChildByName(std::string("Talent") + tree + "IconEffect"));
        auto* click = dynamic_cast<engine::ParticleSystem*>(
            tier2->getParent()->getChildByName(std::string("Talent") + tree + "ClickedIconEffect"));
        ASSERT_NE(running, nullptr) << tree;
        ASSERT_NE(click, nullptr) << tree;
        // The tier 2 talent has two effects: one that runs from the moment the page opens and one
        // that waits for a selection. Confusing the two names would make the click burst play on
        // opening.
        EXPECT_TRUE(running->isActive()) << tree;
        EXPECT_FALSE(click->isActive()) << tree;
        EXPECT_EQ(running->getPosition(), tier2->getPosition());
    }
    // the first tier-1 talents wait for the root
    EXPECT_TRUE(greyed(page->m_ptrTalentIcons[T::Attack][1]));
    // The first child is the lock picture. It shows together with the grey copy, and the root
    // holds 0 of the 6 points that would free this talent.
    EXPECT_TRUE(page->m_ptrTalentIcons[T::Attack][1]->getChildren().front()->isVisible());
}

TEST_F(NewTalentTest, TheDumpShowsTheFramesAndTheGreyCopies) {
    NewTalent* page = openPage({T(T::Attack, T::Tier1, 0, 1)});
    // The first line of a dump describes the widget it was asked for, and the lines after it
    // describe what lies below. Taking the front keeps a child's state from being mistaken for the
    // widget's own.
    auto lineOf = [&](const Widget* widget) { return host::dumpTree(widget).front(); };
    // One point of three shows the first of the six marks but not yet the third, so a single
    // talent gives both a visible and a hidden line.
    EXPECT_NE(lineOf(page->m_ptrFrameImages[T::Attack][1][0]).find("visible"), std::string::npos);
    EXPECT_NE(lineOf(page->m_ptrFrameImages[T::Attack][1][2]).find("hidden"), std::string::npos);
    bool greyCopy = false;
    // The grey copy is a child of the icon, so the whole dump is searched here and not just its
    // first line.
    for (const std::string& line : host::dumpTree(page->m_ptrTalentIcons[T::Attack][2])) {
        greyCopy = greyCopy || line.find("name=\"GreyEffect\"") != std::string::npos;
    }
    EXPECT_TRUE(greyCopy) << "tier 1 index 1 waits for index 0";
}

TEST_F(NewTalentTest, TheLevelZeroHeroHasNoPlus) {
    // With level 0 there is no point to spend. The root still has room for 6, so the missing plus
    // has to come from the level and not from the talent being full.
    hero.level = 0;
    NewTalent* page = openPage();
    EXPECT_FALSE(page->m_ptrTalent_PlusSignButton->isVisible());
}

TEST_F(NewTalentTest, PointMarksAndConnectorsFollowTheSavedPoints) {
    struct Case {
        const char* what;
        std::vector<T> saved;
        int tree;
        int place;
        // The number of marks is points x 6 / maximum: 2 of 6 gives two marks, 2 of 3 gives four,
        // 1 of 2 gives three. They do not simply fill from 1 upwards, since two marks are 1 and 6
        // and three are 1, 5 and 6, so the expected lists name them one by one.
        std::vector<int> frames;
        // A tier 1 talent with points lights the circle numbered index + 1. Index 5 at 2 points
        // lights circle 7 as well as its own circle 6.
        std::vector<int> circles;
        int lines;
    };
    // The last two cases feed saved data outside the limits. Nine points on a talent with a
    // maximum of three show no marks, yet its circle still lights, while an index that does not
    // exist in its tier leaves marks, circles and lines untouched. Neither may index past the
    // widget arrays.
    const std::vector<Case> cases = {
        {"root at 2", {T(T::Attack, T::Tier0, 0, 2)}, T::Attack, 0, {1, 6}, {}, 0},
        {"root full", {T(T::Defence, T::Tier0, 0, 6)}, T::Defence, 0, {1, 2, 3, 4, 5, 6}, {}, 0},
        {"maximum 3 at 2", {T(T::Attack, T::Tier1, 0, 2)}, T::Attack, 1, {1, 2, 3, 6}, {1}, 0},
        {"maximum 2 at 1", {T(T::Mentor, T::Tier1, 2, 1)}, T::Mentor, 3, {1, 5, 6}, {3}, 0},
        {"index 2 at 1 with 5 at 2", {T(T::Attack, T::Tier1, 2, 1), T(T::Attack, T::Tier1, 5, 2)}, T::Attack, 3,
         {1, 5, 6}, {3, 6, 7}, 0},
        {"index 2 at 2 with 5 at 0", {T(T::Attack, T::Tier1, 2, 2)}, T::Attack, 3, {1, 2, 3, 4, 5, 6}, {3}, 0},
        {"tier 2", {T(T::Defence, T::Tier2, 0, 1)}, T::Defence, 7, {1, 2, 3, 4, 5, 6}, {}, 7},
        {"points above the maximum", {T(T::Attack, T::Tier1, 1, 9)}, T::Attack, 2, {}, {2}, 0},
        {"an index outside its tier", {T(T::Attack, T::Tier1, 6, 1), T(T::Attack, T::Tier2, 1, 1)}, T::Attack, 7,
         {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewTalent* page = openPage(c.saved);
        EXPECT_EQ(shownFrames(page, c.tree, c.place), c.frames);
        EXPECT_EQ(litCircles(page, c.tree), c.circles);
        EXPECT_EQ(litLines(page, c.tree), c.lines);
        // The old screen is taken off before the loop opens the next one, so a case does not read
        // or tap widgets left from the case before.
        heroScreen->removeFromParent();
    }
}

TEST_F(NewTalentTest, TheEffectLineWritesTheValueWithItsSign) {
    struct Case {
        T talent;
        std::string text; // empty: the label is hidden
        // The signs are separate pictures beside the number, so the label's text holds digits
        // without a unit and the pictures have to be switched along with it.
        bool percent;
        bool seconds;
        bool dot;
        // True where the number stands to the left of the instruction picture. Among the cases
        // that holds for defence tier 1 indexes 3 and 5; elsewhere the number must not be left of
        // it.
        bool leads;
    };
    // The value is points times a step per talent: the attack root gives 2 percent a point, so 3
    // points read 6, and the mentor root gives half a second, so 3 read 1.5 and 2 read 1. The dot
    // picture goes with the fraction, so it is absent for the 1. Seven points on a talent with a
    // maximum of three read as 0 instead of reaching past its values.
    const std::vector<Case> cases = {
        {T(T::Attack, T::Tier0, 0, 3), "6", true, false, false, false},
        {T(T::Mentor, T::Tier0, 0, 3), "1.5", false, true, true, false},
        {T(T::Mentor, T::Tier0, 0, 2), "1", false, true, false, false},
        {T(T::Attack, T::Tier1, 2, 2), "5", false, false, false, false},
        {T(T::Mentor, T::Tier1, 2, 1), "1", false, true, false, false},
        {T(T::Defence, T::Tier1, 3, 1), "5", true, false, false, true},
        {T(T::Defence, T::Tier1, 5, 0), "0", true, false, false, true},
        {T(T::Attack, T::Tier1, 0, 0), "0", true, false, false, false},
        {T(T::Attack, T::Tier1, 0, 7), "0", true, false, false, false},
        {T(T::Defence, T::Tier2, 0, 1), "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.talent.m_eType << " tier " << c.talent.m_eHierarchy
                                        << " index " << c.talent.m_nIndex << " points " << c.talent.m_nPoint);
        NewTalent* page = openPage({c.talent});
        ImageView* icon = page->getImageViewByTalent(c.talent);
        ASSERT_NE(icon, nullptr);
        // The icon is passed in directly, so a defence or mentor talent can be tried without
        // switching to its tree or selecting it first.
        page->adjustInstructionTextPostion(icon);
        const engine::ui::TextAtlas* label = page->m_ptrTalent_ChosenAtlasLabel;
        EXPECT_EQ(label->isVisible(), !c.text.empty());
        // A hidden label's text is not compared, as it may still hold the value of the talent
        // shown before.
        if (!c.text.empty()) {
            EXPECT_EQ(label->getString(), c.text);
        }
        EXPECT_EQ(page->m_ptrTalent_PercentSymbol->isVisible(), c.percent);
        EXPECT_EQ(page->m_ptrTalent_SecondSymbol->isVisible(), c.seconds);
        EXPECT_EQ(page->m_ptrTalent_DotImage->isVisible(), c.dot);
        const float picture = page->m_ptrTalent_ChosenTalentInstructionImage->getPositionX();
        EXPECT_EQ(label->getPositionX() < picture, c.leads);
        heroScreen->removeFromParent();
    }
}

TEST_F(NewTalentTest, PlusMinusAndGreyLockFollowTheTreeAndTheEdit) {
    struct Case {
        const char* what;
        int level;
        std::vector<T> saved;
        // The points on the page that were added in this edit. Minus depends on them: the two
        // cases with a talent at 2 of 3 have the same level, saved list and selection, and minus
        // appears only in the one with pending entries.
        std::vector<T> pending;
        T selected;
        bool plus;
        bool minus;
        // With the root full, places 1 and 4 are freed first. They are the heads of the two
        // branches, tier 1 indexes 0 and 3; the talents behind them stay grey until their own
        // predecessor is full.
        std::vector<int> greyPlaces; // of the attack tree
    };
    const T root0(T::Attack, T::Tier0, 0, 0);
    const T rootFull(T::Attack, T::Tier0, 0, 6);
    const T branchA[] = {T(T::Attack, T::Tier1, 0, 3), T(T::Attack, T::Tier1, 1, 3), T(T::Attack, T::Tier1, 2, 2)};
    // In the branch A case the points add up to 6 + 8 + 7 = 21 against level 20. Nothing is grey,
    // so the tier 2 talent is unlocked, but there is no point left and plus stays hidden. The last
    // case shows the same for 6 points at level 3: overspending must count as nothing left, not as
    // a negative number that passes a test for nonzero.
    const std::vector<Case> cases = {
        {"level 1, no talents", 1, {}, {}, root0, true, false, {1, 2, 3, 4, 5, 6, 7}},
        {"the root saved full", 10, {rootFull}, {}, rootFull, false, false, {2, 3, 5, 6, 7}},
        {"branch A full and index 5 at 1", 20,
         {rootFull, branchA[0], branchA[1], branchA[2], T(T::Attack, T::Tier1, 3, 3), T(T::Attack, T::Tier1, 4, 3),
          T(T::Attack, T::Tier1, 5, 1)},
         {}, T(T::Attack, T::Tier2, 0, 0), false, false, {}},
        {"a talent saved at 2 of 3", 20, {rootFull, T(T::Attack, T::Tier1, 0, 2)}, {},
         T(T::Attack, T::Tier1, 0, 2), true, false, {2, 3, 5, 6, 7}},
        {"the same talent raised in this edit", 20, {rootFull, T(T::Attack, T::Tier1, 0, 2)},
         {T(T::Attack, T::Tier1, 0, 1), T(T::Attack, T::Tier1, 0, 2)}, T(T::Attack, T::Tier1, 0, 2), true, true,
         {2, 3, 5, 6, 7}},
        {"more points spent than the level", 3, {rootFull}, {}, T(T::Attack, T::Tier1, 0, 0), false, false,
         {2, 3, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level has to be set before the page opens, since opening already works out the
        // usable points from it.
        hero.level = c.level;
        NewTalent* page = openPage(c.saved);
        // Writing the list straight into the page skips the button callbacks that would normally
        // redraw, so the grey locks and both buttons are refreshed by hand before anything is
        // read.
        page->m_vAddedTalentPoints = c.pending;
        page->refreshGreyLock();
        ImageView* icon = page->getImageViewByTalent(c.selected);
        page->refreshTalent_PlusSignButton(icon);
        page->refreshTalent_MinusSignButton(icon);
        EXPECT_EQ(page->m_ptrTalent_PlusSignButton->isVisible(), c.plus);
        EXPECT_EQ(page->m_ptrTalent_MinusSignButton->isVisible(), c.minus);
        std::vector<int> grey;
        // The loop starts after the root, which has no children; calling front on its empty list
        // would be undefined.
        for (int place = 1; place < NewTalent::TREE_ICON_COUNT; ++place) {
            const ImageView* each = page->m_ptrTalentIcons[T::Attack][place];
            if (greyed(each)) {
                grey.push_back(place);
            }
            EXPECT_EQ(each->getChildren().front()->isVisible(), greyed(each)) << "the lock picture of " << place;
        }
        EXPECT_EQ(grey, c.greyPlaces);
        heroScreen->removeFromParent();
    }
}

TEST_F(NewTalentTest, TheRootFullWithAPendingCopyAndNothingBuiltOnItCanBeTakenBack) {
    const T rootFull(T::Attack, T::Tier0, 0, 6);
    NewTalent* page = openPage({rootFull});
    // The same entry stands in both lists, as it does when the points were placed during this
    // edit. That makes minus available even though the talent is full.
    page->m_vAddedTalentPoints = {rootFull};
    page->refreshTalent_MinusSignButton(page->m_ptrAttackChosenIcon);
    EXPECT_TRUE(page->m_ptrTalent_MinusSignButton->isVisible());
    // Tier 1 index 3 heads the second branch. One point there is enough to pin the root, because
    // taking a root point back would leave it standing on a root that is no longer full.
    page->m_vTalentPoints.push_back(T(T::Attack, T::Tier1, 3, 1));
    page->refreshTalent_MinusSignButton(page->m_ptrAttackChosenIcon);
    EXPECT_FALSE(page->m_ptrTalent_MinusSignButton->isVisible()) << "a follower holds a point";
}

TEST_F(NewTalentTest, TheTreeIconDoesWhatTheNotChosenTabDoes) {
    const std::vector<T> saved = {T(T::Defence, T::Tier1, 1, 1)};
    // Runs one switch on a fresh page and returns what can be seen as a flat list, so the two ways
    // of switching can be compared as a whole. A fresh page per call keeps the first switch from
    // influencing the second.
    auto viewAfter = [&](bool byIcon, int tree) {
        NewTalent* page = openPage(saved);
        Widget* icons[] = {page->m_ptrTalent_AttackIcon, page->m_ptrTalent_DefenceIcon, page->m_ptrTalent_MentorIcon};
        Widget* tabs[] = {page->m_ptrTalent_AttackNoChosenImage, page->m_ptrTalent_DefenceNoChosenImage,
                          page->m_ptrTalent_MentorNoChosenImage};
        if (tree == T::Attack) { // its tab picture is hidden while the attack tree shows: go away first
            // The mentor tab serves as the detour. The frames after it let the page accept the
            // next tap, which would otherwise fall within the click guard.
            tapWidget(tabs[T::Mentor]);
            runFrames(5);
        }
        tapWidget(byIcon ? icons[tree] : tabs[tree]);
        runFrames(5);
        std::vector<bool> view;
        // The order fixes the indexes used below: 0 to 2 are the panels, 3 to 5 the chosen
        // pictures and 6 to 8 the not-chosen ones, each in tree order. The highlight follows at 9
        // and the grey state of place 2 at 10, so new entries belong at the end.
        for (const Widget* w : std::initializer_list<const Widget*>{page->m_ptrTalent_AttackPanel, page->m_ptrTalent_DefencePanel,
                                page->m_ptrTalent_MentorPanel, page->m_ptrTalent_AttackChosenImage,
                                page->m_ptrTalent_DefenceChosenImage, page->m_ptrTalent_MentorChosenImage,
                                page->m_ptrTalent_AttackNoChosenImage, page->m_ptrTalent_DefenceNoChosenImage,
                                page->m_ptrTalent_MentorNoChosenImage}) {
            view.push_back(w->isVisible());
        }
        view.push_back(page->m_ptrTalent_IconChosenLight->getPosition() == icons[tree]->getPosition());
        view.push_back(greyed(page->m_ptrTalentIcons[tree][2]));
        heroScreen->removeFromParent();
        return view;
    };
    for (int tree = 0; tree < NewTalent::TREE_COUNT; ++tree) {
        SCOPED_TRACE(NewTalent::TREE_WORDS[tree]);
        const std::vector<bool> byTab = viewAfter(false, tree);
        // Equality alone would also hold if neither tap did anything, which is why the
        // expectations below pin the actual state for the tab as well.
        EXPECT_EQ(viewAfter(true, tree), byTab);
        EXPECT_TRUE(byTab[tree]) << "the tree's panel shows";
        EXPECT_TRUE(byTab[3 + tree]) << "its chosen tab picture shows";
        EXPECT_FALSE(byTab[6 + tree]) << "its not-chosen picture hides";
        EXPECT_TRUE(byTab[9]) << "the tab highlight is on the tree icon";
    }
}

TEST_F(NewTalentTest, SelectingATalentMovesTheGlowAndPlaysTheClickForAMoment) {
    NewTalent* page = openPage();
    ImageView* tier2 = page->m_ptrTalentIcons[T::Attack][7];
    ImageView* second = page->m_ptrTalentIcons[T::Attack][2];
    auto* click = dynamic_cast<engine::ParticleSystem*>(tier2->getParent()->getChildByName(
        "TalentAttackClickedIconEffect"));
    ASSERT_NE(click, nullptr);

    page->Talent_IconCallback(tier2, Widget::TouchEventType::ENDED);
    EXPECT_EQ(page->m_ptrAttackChosenIcon, tier2);
    EXPECT_EQ(page->m_ptrTalent_AttackChosenLightImage->getPosition(), tier2->getPosition());
    // The glow is enlarged for the tier 2 icon and has to return to 1 for an ordinary talent, as
    // checked further down. Setting the scale for just the large icon would leave the next one
    // with an oversized glow.
    EXPECT_FLOAT_EQ(page->m_ptrTalent_AttackChosenLightImage->getScaleX(), 1.6f);
    EXPECT_EQ(page->m_ptrTalent_ChosenTalentInstructionImage->getTextureFile(), "Attack_FuryKillTimeAddedText.png");
    EXPECT_TRUE(click->isActive());
    EXPECT_EQ(click->getPosition(), tier2->getPosition());
    // At 60 frames a second, 50 frames are 0.83 s and the next 10 bring it to 1.0 s, so the two
    // checks bracket the stop at 0.9 s. A change to that delay has to move these counts too.
    runFrames(50); // 0.83 s
    EXPECT_TRUE(click->isActive());
    runFrames(10);
    EXPECT_FALSE(click->isActive()) << "stopped 0.9 s later";

    runFrames(5);
    page->Talent_IconCallback(second, Widget::TouchEventType::ENDED);
    EXPECT_FLOAT_EQ(page->m_ptrTalent_AttackChosenLightImage->getScaleX(), 1.f);
    EXPECT_TRUE(click->isActive()) << "restarted on the next talent";

    page->Talent_DefenceNoChosenCallback(page->m_ptrTalent_DefenceNoChosenImage, Widget::TouchEventType::ENDED);
    // Coming to a tree for the first time selects its root, and the instruction picture changes
    // with it, although the attack tree had another place selected.
    EXPECT_EQ(page->m_ptrDefenceChosenIcon, page->m_ptrTalentIcons[T::Defence][0]);
    EXPECT_EQ(page->m_ptrTalent_ChosenTalentInstructionImage->getTextureFile(), "Defence_HpAddedText.png");
    runFrames(5);
    page->Talent_AttackNoChosenCallback(page->m_ptrTalent_AttackNoChosenImage, Widget::TouchEventType::ENDED);
    EXPECT_EQ(page->m_ptrAttackChosenIcon, second) << "each tree keeps its talent";
    EXPECT_EQ(page->m_ptrTalent_ChosenTalentInstructionImage->getTextureFile(), "Attack_CriticalHitAddedText.png");
}

TEST_F(NewTalentTest, ATapOnATalentThatLeavesWithThePageStopsNothingLater) {
    NewTalent* page = openPage();
    page->Talent_IconCallback(page->m_ptrTalentIcons[T::Mentor][3], Widget::TouchEventType::ENDED);
    heroScreen->removeFromParent();
    // Sixty frames are one second, past the 0.9 s at which the click effect would be stopped. The
    // page has gone by then, so a pending stop must not reach for it or its particles.
    runFrames(60);
    EXPECT_EQ(NewTalent::s_ptrNewTalent, nullptr);
}

} // namespace

// --- the edit

class NewTalentEditTest : public NewTalentTest {
protected:
    // Selects the talent at `place` of the tree on show, then presses plus (+1) or minus (-1).
    void press(NewTalent* page, int tree, int place, int step) {
        // The tap goes through the screen, so the icon has to be on the tree that is showing;
        // callers switch trees beforehand. Selecting comes first because plus and minus act on the
        // selected talent.
        tapWidget(page->m_ptrTalentIcons[tree][place]);
        runFrames(4); // past the click guards
        // The button must be visible for the tap to count, so a press beyond what the rules allow
        // changes nothing and shows up in the lists compared afterwards.
        tapWidget(step > 0 ? page->m_ptrTalent_PlusSignButton : page->m_ptrTalent_MinusSignButton);
        runFrames(4);
    }
};

TEST_F(NewTalentEditTest, PointsGoOnAndComeOffTheWorkingAndPendingLists) {
    struct Press {
        int place;
        int step;
    };
    struct Case {
        const char* what;
        int level;
        std::vector<T> saved;
        std::vector<Press> presses; // on the attack tree
        // The whole list is compared in order, because entries are expected to keep their places:
        // a new talent is appended, and one whose count falls to 0 is removed rather than kept
        // with 0 points.
        std::vector<T> working;
        std::vector<T> pending;
        // At level 1 the first press uses the sole point, so plus goes while minus comes. At level
        // 10 both stay after one point, and taking the last pending point back hides minus again.
        bool plus;  // with the last pressed talent selected
        bool minus;
    };
    const std::vector<Case> cases = {
        {"level 1: one point on the root", 1, {}, {{0, +1}}, {T(T::Attack, T::Tier0, 0, 1)},
         {T(T::Attack, T::Tier0, 0, 1)}, false, true},
        {"two on, one back", 10, {}, {{0, +1}, {0, +1}, {0, -1}}, {T(T::Attack, T::Tier0, 0, 1)},
         {T(T::Attack, T::Tier0, 0, 1)}, true, true},
        {"the last point back drops the entry, the others keep their order", 10,
         {T(T::Defence, T::Tier0, 0, 1), T(T::Mentor, T::Tier0, 0, 1)}, {{0, +1}, {0, -1}},
         {T(T::Defence, T::Tier0, 0, 1), T(T::Mentor, T::Tier0, 0, 1)}, {}, true, false},
        {"a new entry goes last", 10, {T(T::Defence, T::Tier0, 0, 1)}, {{0, +1}},
         {T(T::Defence, T::Tier0, 0, 1), T(T::Attack, T::Tier0, 0, 1)}, {T(T::Attack, T::Tier0, 0, 1)}, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero.level = c.level;
        NewTalent* page = openPage(c.saved);
        for (const Press& p : c.presses) {
            press(page, T::Attack, p.place, p.step);
        }
        EXPECT_EQ(page->m_vTalentPoints, c.working);
        EXPECT_EQ(page->m_vAddedTalentPoints, c.pending);
        EXPECT_EQ(page->m_ptrTalent_PlusSignButton->isVisible(), c.plus);
        EXPECT_EQ(page->m_ptrTalent_MinusSignButton->isVisible(), c.minus);
        EXPECT_EQ(player()->m_vTalentPoints, c.saved) << "the profile waits for the save";
        heroScreen->removeFromParent();
    }
}

TEST_F(NewTalentEditTest, ARootFilledInThisEditCannotBeTakenBackOnceItsHeadHasAPoint) {
    hero.level = 10;
    NewTalent* page = openPage();
    for (int point = 0; point < 6; ++point) {
        press(page, T::Attack, 0, +1);
    }
    // The head takes a point only because the six presses filled the root, 7 of the 10 points in
    // total. Three are left over, so the missing plus on the root below comes from its maximum and
    // not from the level.
    press(page, T::Attack, 1, +1);
    EXPECT_TRUE(page->m_ptrTalent_MinusSignButton->isVisible()) << "the head's own point";
    tapWidget(page->m_ptrTalentIcons[T::Attack][0]);
    runFrames(4);
    EXPECT_FALSE(page->m_ptrTalent_MinusSignButton->isVisible()) << "the head stands on the root";
    EXPECT_FALSE(page->m_ptrTalent_PlusSignButton->isVisible()) << "the root is full";
}

TEST_F(NewTalentEditTest, TheHeroTakesEachPointAtOnceAndGivesItBackExactly) {
    hero.level = 10;
    NewTalent* page = openPage();
    const int32_t attack = hero.getAttack();
    press(page, T::Attack, 0, +1);
    press(page, T::Attack, 0, +1);
    // Only the direction is checked on the way up. The way down is compared exactly, so a bonus
    // that is rounded when added must be undone to the same whole number.
    EXPECT_GT(hero.getAttack(), attack);
    press(page, T::Attack, 0, -1);
    press(page, T::Attack, 0, -1);
    // Both points are back by now, which matters for the rest of the test: the mentor part needs 6
    // + 3 + 1 = 10 points, exactly the hero's level.
    EXPECT_EQ(hero.getAttack(), attack);

    tapWidget(page->m_ptrTalent_MentorNoChosenImage);
    runFrames(4);
    const float agility = hero.talentMentorAgility;
    // MentorAgilityAdded (tier 1 index 4) stands behind the full root and the full head of its branch
    for (int point = 0; point < 6; ++point) {
        press(page, T::Mentor, 0, +1);
    }
    for (int point = 0; point < 3; ++point) {
        press(page, T::Mentor, 4, +1);
    }
    // The nine points on the way there must leave agility alone; checking it here ties the rise
    // below to the single press that follows.
    EXPECT_EQ(hero.talentMentorAgility, agility);
    press(page, T::Mentor, 5, +1);
    EXPECT_FLOAT_EQ(hero.talentMentorAgility, agility + 0.1f);
    // The cast cuts off the fraction, so a sum that came out slightly under 1.1 would give 109.
    // This guards the percentage after the float addition as well as the stored bonus.
    EXPECT_EQ(static_cast<int>((1.f + hero.talentMentorAgility) * 100.f), 110);
}

TEST_F(NewTalentEditTest, TheSavePanelKeepsTheEditAndTheRemindPanelSavesOrDiscardsIt) {
    hero.level = 10;
    NewTalent* page = openPage();
    DialogBoxLayer* host = heroScreen->dialogBox.get();
    // Taken before the first press, as the hero changes with the press itself and not with the
    // save. Discarding therefore has to undo it on the hero too.
    const int32_t attack = hero.getAttack();
    press(page, T::Attack, 0, +1);

    tapWidget(page->m_ptrSaveTalentPointButton);
    ASSERT_EQ(host->getParent(), heroScreen);
    EXPECT_EQ(host->getLocalZOrder(), 100);
    EXPECT_TRUE(host->m_ptrTalent_ConfirmSavePanel->isVisible());
    tapWidget(host->m_ptrTalent_ConfirmSaveNoButton);
    EXPECT_FALSE(page->m_vAddedTalentPoints.empty()) << "No keeps the edit pending";
    EXPECT_TRUE(player()->m_vTalentPoints.empty());

    // Leaving with points pending does not close the sheet but asks first. The edit kept by the No
    // above is what brings this panel up.
    heroScreen->getTitleLayer()->backButtonCallback(nullptr, Widget::TouchEventType::ENDED);
    EXPECT_TRUE(host->m_ptrTalent_RemindSavePanel->isVisible());
    EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, heroScreen) << "the sheet stays";
    const int savesBefore = saves;
    tapWidget(host->m_ptrTalent_RemindSaveNoButton);
    EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr) << "discarded and closed";
    EXPECT_EQ(saves, savesBefore);
    EXPECT_TRUE(player()->m_vTalentPoints.empty());
    EXPECT_EQ(hero.getAttack(), attack) << "the hero is back at the saved talents";

    // The earlier screen closed itself, so the page and the dialog pointers taken from it are
    // stale and both are fetched again.
    page = openPage();
    host = heroScreen->dialogBox.get();
    press(page, T::Attack, 0, +1);
    heroScreen->getTitleLayer()->backButtonCallback(nullptr, Widget::TouchEventType::ENDED);
    tapWidget(host->m_ptrTalent_RemindSaveYesButton);
    EXPECT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr);
    EXPECT_EQ(player()->m_vTalentPoints, (std::vector<T>{T(T::Attack, T::Tier0, 0, 1)}));
    // The count from before the discard still serves, since discarding saved nothing. One save in
    // total means that saving on the way out does not write the profile twice.
    EXPECT_EQ(saves, savesBefore + 1);
}

TEST_F(NewTalentEditTest, TheResetPanelComesOverEverythingOnTheSheet) {
    NewTalent* page = openPage({T(T::Attack, T::Tier0, 0, 1)});
    tapWidget(page->m_ptrResetTalentPointButton);
    DialogBoxLayer* host = heroScreen->dialogBox.get();
    ASSERT_EQ(host->getParent(), heroScreen);
    // The reset panel is placed at 999 where the save panel uses 100, so the order depends on the
    // panel being opened and must be set on each opening.
    EXPECT_EQ(host->getLocalZOrder(), 999);
    EXPECT_TRUE(host->m_ptrTalent_ConfirmResetPanel->isVisible());
    // Nine diamonds are short of the price, so Yes leads to the diamond tip instead of the reset.
    player()->m_nDiamond = 9;
    tapWidget(host->m_ptrTalent_ConfirmResetYesButton);
    EXPECT_TRUE(host->m_ptrDiamondTipPanel->isVisible());
    EXPECT_EQ(page->m_vTalentPoints.size(), 1u) << "nothing changes without the diamonds";
}

TEST_F(NewTalentEditTest, TheTalentLessonLeadsToThePlusAndEndsWithTheSavePressWhateverTheAnswer) {
    hero.level = 10;
    player()->m_vTalentPoints.clear();
    // The screen is built by hand here because openPage would mark step 2 as finished and the
    // lesson would not start. Steps 10 and 11 stay done so their lessons do not come up instead,
    // and bit 2 is cleared before the screen exists.
    player()->m_nGuideStep2 |= (1u << 10) | (1u << 11);
    player()->m_nGuideStep2 &= ~(1u << 2);
    heroScreen = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
    mainMenu->addChild(heroScreen);
    runFrames(1);
    tapWidget(heroScreen->m_ptrCharacterTab_TalentNoChosen);
    runFrames(1);
    GuideLayer* lesson = GuideLayer::overlayOf(heroScreen);
    ASSERT_NE(lesson, nullptr);
    EXPECT_TRUE(lesson->isPanelVisible(7));
    for (const char* background : {"GuideBGPanel_7", "GuideBGPanel_8"}) {
        engine::Node* target = nullptr;
        for (Widget* each : lesson->tapTargets) {
            // The list may hold null entries, so the pointer is tested before its name is read.
            target = each && each->getName() == background ? each : target;
        }
        ASSERT_NE(target, nullptr) << background;
        // Panels 7 and 8 move on by a tap on their background, and in this order. Panel 9 instead
        // waits for the plus button and panel 10 for the save button.
        lesson->BGCallback(target, Widget::TouchEventType::ENDED);
    }
    EXPECT_TRUE(lesson->isPanelVisible(9));
    NewTalent* page = heroScreen->talentPage.get();
    page->Talent_PlusSignButtonCallback(page->m_ptrTalent_PlusSignButton, Widget::TouchEventType::ENDED);
    EXPECT_FALSE(lesson->isPanelVisible(9));
    EXPECT_TRUE(lesson->isPanelVisible(10));

    // Calls collected so far are thrown away, so the comparison below sees just what the save
    // press sends.
    takeJavaCalls();
    const int savesBefore = saves;
    page->saveTalentPointButtonCallback(page->m_ptrSaveTalentPointButton, Widget::TouchEventType::ENDED);
    EXPECT_TRUE(GuideLayer::isStepFinished(2));
    // This save records the finished lesson. The talents are not part of it, as the profile's list
    // is still empty after the answer No.
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"eventLog \"GuideStep3\""}));
    EXPECT_EQ(GuideLayer::overlayOf(heroScreen), nullptr);
    DialogBoxLayer* host = heroScreen->dialogBox.get();
    tapWidget(host->m_ptrTalent_ConfirmSaveNoButton);
    EXPECT_TRUE(GuideLayer::isStepFinished(2)) << "the answer No keeps the lesson done";
    EXPECT_TRUE(player()->m_vTalentPoints.empty());
}
