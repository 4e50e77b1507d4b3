// The hero sheet's roster page: the avatar grid and the chosen hero's figure, numbers and buttons, the
// tap area, the Upgrade and Unlock buttons, and the skill showcase's panels.
#include "game/development/MentorLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/MentorUpgradeLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/menu/MainMenuScene.h"
#include "game/services/RandomScript.h"
#include "game/shop/ShopLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ui::TextAtlas;
using engine::ui::Widget;
constexpr auto ENDED = Widget::TouchEventType::ENDED;
// Serves twice: SetUp installs it as the hero's skeleton path and openPage caches the same path,
// so the two have to stay the same string.
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";

// Each test first edits the player's records, then calls openPage, because the map makes its
// figures from the profile as it stands at that moment. The tests then call the page's callbacks
// directly instead of sending touches, so whether a button would accept a touch is checked
// separately through isTouchEnabled.
class MentorLayerTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Hero::SPINE_RES = HERO_SKELETON;
        player()->m_nGuideStep2 = ~0u;
    }
    // The test's own figures go first, then the shared renderer cache, then the base fixture. The
    // vector is a member, so without the explicit clear its references would last until the
    // fixture object is destroyed, which is after the base TearDown has run.
    void TearDown() override {
        figures.clear();
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // Returns a reference into the player's profile, so a write through it changes what the next
    // openPage builds from.
    static Mentor::BasicInfo& record(Mentor::MentorType kind) {
        for (Mentor::BasicInfo& each : player()->m_vMentorInfos) {
            if (each.m_eType == kind) {
                return each;
            }
        }
        // FAIL() returns from the function and so only compiles in void ones; ADD_FAILURE marks
        // the test failed and carries on. The first record is then handed back just to have
        // something valid to refer to, which needs a list that is not empty.
        ADD_FAILURE() << "no record of kind " << kind;
        return player()->m_vMentorInfos.front();
    }

    // The map (its figures made from the profile as it stands), the hero sheet over it, its roster page.
    MentorLayer* openPage() {
        // What the main menu's loading screen caches (a map that left has released the locked kinds').
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        for (int kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
        sheet = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
        mainMenu->addChild(sheet);
        // The page comes from switching tabs, done here by calling the sheet's own tab callback.
        // One frame runs before the page is read. The returned pointer is a plain one, so it is
        // good only while the sheet is up.
        sheet->tabButtonCallback(sheet->m_ptrCharacterTab_MentorNoChosen, ENDED);
        runFrames(1);
        return sheet->mentorPage.get();
    }

    // A figure of `kind` at `level` of the test's own, kept until the test ends.
    Mentor* figure(Mentor::MentorType kind, int level) {
        Mentor* made = Mentor::createMentor(kind, level, 0, false, nullptr, false, false);
        EXPECT_NE(made, nullptr);
        figures.emplace_back(made);
        return made;
    }

    // A missing label turns into a text that no case expects, so the comparison fails with a
    // readable message instead of a null access.
    static std::string text(const TextAtlas* label) { return label ? label->getString() : "<none>"; }
    // Greying is recognised by a child node's name and is independent of the touch flag, which is
    // why the tests check both.
    static bool greyed(const engine::Node* node) { return node->getChildByName("GreyEffect") != nullptr; }

    // Both plain pointers are set by openPage and belong to the scene tree. Once a test removes
    // the map they must not be used until openPage has run again.
    MainMenuScene* mainMenu = nullptr;
    NewCharacterLayer* sheet = nullptr;
    std::vector<engine::RefPtr<Mentor>> figures;
};

TEST_F(MentorLayerTest, TheFirstHeroStandsFramedWithUnlockInertAndTheLastTwoAvatarsNeverAnswer) {
    MentorLayer* page = openPage();
    ASSERT_NE(page, nullptr);
    Mentor* first = mainMenu->mentorPreviews.front().get();
    ASSERT_EQ(page->selectedMentor(), first);
    // The chosen figure is the map's own preview, not a copy: it now hangs beside the ground
    // image, under the same parent and at the same position.
    EXPECT_EQ(first->getParent(), page->m_ptrCharacter_GroundImage->getParent());
    EXPECT_EQ(first->getPosition(), page->m_ptrCharacter_GroundImage->getPosition());
    EXPECT_EQ(page->chosenFrame->getParent(), page->avatarButtons[0]);
    EXPECT_EQ(page->avatarButtons[4]->getPosition(), engine::Vec2(223, 311));
    EXPECT_FALSE(page->m_ptrCharacter_UnlockButton->isTouchEnabled());
    EXPECT_TRUE(greyed(page->m_ptrCharacter_UnlockButton));
    EXPECT_FALSE(page->m_ptrCharacter_UpgradeButton->isTouchEnabled()) << "a new player's first hero is locked";

    const char* avatars[] = {"Avatar_Luminar.png", "Avatar_Aldren.png"};
    // The name table starts at position 6, so position 6 reads avatars[0] and position 7 reads
    // avatars[1].
    for (int position : {6, 7}) {
        engine::ui::Button* button = page->avatarButtons[static_cast<size_t>(position)];
        EXPECT_EQ(button->getNormalFile(), avatars[position - 6]);
        EXPECT_FALSE(button->isTouchEnabled());
        EXPECT_TRUE(greyed(button)) << "kinds 8 and 9 are locked";
        page->characterButtonCallback(button, ENDED); // even a call reaches no other hero for kind 9
    }
}

TEST_F(MentorLayerTest, TheButtonsFollowThePositionAndTheLock) {
    struct Case {
        const char* what;
        int position;
        bool locked;
        bool upgrade;
        bool unlock;
    };
    // Upgrade is live exactly when the hero is unlocked. Unlock is live only when the hero is
    // locked and not in the first position, so the first row has both buttons dead.
    const Case cases[] = {
        {"first, locked", 0, true, false, false},
        {"first, unlocked", 0, false, true, false},
        {"another, locked", 2, true, false, true},
        {"another, unlocked", 2, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before openPage; a change made afterwards would not be in the figures
        // already created.
        record(MainMenuScene::PREVIEW_MENTOR_KINDS[static_cast<size_t>(c.position)]).m_bLock = c.locked;
        MentorLayer* page = openPage();
        // The page opens on position 0, so for that position the single call below chooses the
        // hero already shown, while position 2 is reached from a different one.
        if (c.position != 0) {
            page->characterButtonCallback(page->avatarButtons[0], ENDED); // from another hero
            runFrames(4);
        }
        page->characterButtonCallback(page->avatarButtons[static_cast<size_t>(c.position)], ENDED);
        EXPECT_EQ(page->m_ptrCharacter_UpgradeButton->isTouchEnabled(), c.upgrade);
        EXPECT_EQ(greyed(page->m_ptrCharacter_UpgradeButton), !c.upgrade);
        EXPECT_EQ(page->m_ptrCharacter_UnlockButton->isTouchEnabled(), c.unlock);
        EXPECT_EQ(greyed(page->m_ptrCharacter_UnlockButton), !c.unlock);
        EXPECT_EQ(page->chosenFrame->getParent(), page->avatarButtons[static_cast<size_t>(c.position)]);
        mainMenu->removeFromParent();
        // Locks the record again for the rows that follow. Otherwise the second row would leave
        // the first hero unlocked while the cases for position 2 run.
        record(MainMenuScene::PREVIEW_MENTOR_KINDS[static_cast<size_t>(c.position)]).m_bLock = true;
    }
}

TEST_F(MentorLayerTest, TheChosenHerosNumbersComeFromItsRecord) {
    struct Case {
        const char* what;
        int level;
        int experience;
        int bonus;
        bool locked;
        float agilityTalent;
        // An empty list here, or an empty string in needed, means the row does not check that
        // value.
        std::vector<std::string> stats; // attack, hp, agility, defence, critical hit, critical rate
        std::string gained;
        std::string needed;
        float bar;
        bool bonusShown;
    };
    // In the level 5 row 462 experience shows as 125 gained, so 337 of it does not count towards
    // this level. 125 of 251 is 49.8 percent, and the bar holds 49: the fraction is cut, not
    // rounded. A talent of 0.1 lifts agility from 100 to 110. At level 40 the needed amount reads
    // 0 and the bar stays at 0. The bonus marks need both a bonus and an unlocked hero, so the
    // last row hides them despite its 3.
    const Case cases[] = {
        {"level 1", 1, 0, 0, false, 0.f, {"69", "2750", "100", "0", "0", "0"}, "0", "", 0.f, false},
        {"the agility talent", 1, 0, 0, false, 0.1f, {"69", "2750", "110", "0", "0", "0"}, "0", "", 0.f, false},
        {"level 5 with 462", 5, 462, 2, false, 0.f, {"141", "5598", "100", "0", "0", "0"}, "125", "251", 49.f,
         true},
        {"level 40", 40, 0, 0, false, 0.f, {}, "0", "0", 0.f, false},
        {"locked with a bonus", 1, 0, 3, true, 0.f, {}, "0", "", 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mentor::BasicInfo& first = record(Mentor::BovrakChieftain2);
        // All four fields are written for every row, so nothing carries over from the row before.
        first.m_nLv = c.level;
        first.m_nExp = c.experience;
        first.m_nBonusLv = c.bonus;
        first.m_bLock = c.locked;
        MentorLayer* page = openPage();
        ASSERT_NE(Hero::s_ptrHero, nullptr);
        // The talent sits on the live hero, not in the record, and the page has already been
        // opened by now. Hence the second showMentorProperty call, which works the numbers out
        // again.
        Hero::s_ptrHero->talentMentorAgility = c.agilityTalent;
        page->showMentorProperty(page->selectedMentor());
        if (!c.stats.empty()) {
            const std::vector<std::string> shown = {
                text(page->m_ptrCharacter_AttackLabel),  text(page->m_ptrCharacter_HpLabel),
                text(page->m_ptrCharacter_AgilityLabel), text(page->m_ptrCharacter_DefenseLabel),
                text(page->m_ptrCharacter_CritHitLabel), text(page->m_ptrCharacter_CritRateLabel)};
            EXPECT_EQ(shown, c.stats);
        }
        EXPECT_EQ(text(page->m_ptrCharacter_CurrentExpLabel), c.gained);
        if (!c.needed.empty()) {
            EXPECT_EQ(text(page->m_ptrCharacter_NextExpLabel), c.needed);
        }
        EXPECT_EQ(page->m_ptrCharacter_ExperienceBar->getPercent(), c.bar);
        EXPECT_EQ(page->m_ptrCharacter_MentorLvAdded->isVisible(), c.bonusShown);
        EXPECT_EQ(page->m_ptrCharacter_MentorPlus->isVisible(), c.bonusShown);
        std::vector<bool> stars;
        for (const Widget* star : page->m_ptrMentorStars) {
            stars.push_back(star->isVisible());
        }
        // The same three of six stars are expected in every row: neither level, bonus nor lock
        // changes them.
        EXPECT_EQ(stars, (std::vector<bool>{true, true, true, false, false, false}));
        EXPECT_EQ(page->m_ptrCharacter_Skills[1]->getTextureFile(), "BovrakChieftain_Skill2.png");
        EXPECT_TRUE(page->m_ptrCharacter_Skills[1]->isTouchEnabled());
        // This hero fills only the first two slots. The remaining ones must show the blank
        // background, refuse touches and carry no user data.
        for (size_t k = 2; k < page->m_ptrCharacter_Skills.size(); ++k) {
            EXPECT_EQ(page->m_ptrCharacter_Skills[k]->getTextureFile(), "Character_SkillBG.png");
            EXPECT_FALSE(page->m_ptrCharacter_Skills[k]->isTouchEnabled());
            EXPECT_EQ(page->m_ptrCharacter_Skills[k]->getUserData(), nullptr);
        }
        mainMenu->removeFromParent();
    }
}

TEST_F(MentorLayerTest, TheTapAreaPicksTheFiguresNextAnimation) {
    MentorLayer* page = openPage();
    Mentor* mentor = page->selectedMentor();
    ASSERT_NE(mentor, nullptr);
    struct Case {
        const char* what;
        int state;
        int draw;
        int expected;
    };
    // The draw chooses between the two states the figure is not in, taken in the order idle,
    // attack, run. From attack, 0 gives idle and 1 gives run. A playing skill leads to idle with
    // no draw scripted, which the -1 stands for.
    const Case cases[] = {
        {"a skill goes back to idle", Mentor::MentorStateSkill1, -1, UnitInterface::UnitStateIdle},
        {"idle, first pick: attack", UnitInterface::UnitStateIdle, 0, UnitInterface::UnitStateAttack},
        {"idle, second pick: run", UnitInterface::UnitStateIdle, 1, UnitInterface::UnitStateRun},
        {"attack, first pick: idle", UnitInterface::UnitStateAttack, 0, UnitInterface::UnitStateIdle},
        {"attack, second pick: run", UnitInterface::UnitStateAttack, 1, UnitInterface::UnitStateRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state number also indexes the table of animation names, so the two arguments always
        // match.
        mentor->setState(c.state, Mentor::ARMATURE_STATE[static_cast<size_t>(c.state)], true);
        Util::scriptRandom(c.draw < 0 ? std::vector<int>{} : std::vector<int>{c.draw});
        page->clickCharacterButtonCallback(page->m_ptrCharacter_ClickButton, ENDED);
        EXPECT_EQ(mentor->state, c.expected);
        runFrames(4);
    }
}

TEST_F(MentorLayerTest, UpgradeOpensTheLevelUpScreenAtTheHeroAndUnlockTheShopAtItsCell) {
    // Locks are set before the page opens: the two heroes to be upgraded must be unlocked, and the
    // one used for the shop locked.
    record(Mentor::Vessaran2).m_bLock = false;
    record(Mentor::Elsmere).m_bLock = false;
    record(Mentor::Theldrin2).m_bLock = true;
    MentorLayer* page = openPage();
    struct Case {
        int position;
        float percent; // of the level-up list; -1: its end
    };
    for (const Case& c : {Case{3, 75.f}, Case{5, -1.f}}) {
        SCOPED_TRACE(c.position);
        page->characterButtonCallback(page->avatarButtons[static_cast<size_t>(c.position)], ENDED);
        runFrames(4);
        page->upgradeCallback(page->m_ptrCharacter_UpgradeButton, ENDED);
        MentorUpgradeLayer* levelUp = MentorUpgradeLayer::s_ptrMentorUpgradeLayer;
        ASSERT_NE(levelUp, nullptr);
        // The level-up screen hangs on the hero sheet, not on the roster page; the shop below does
        // the same.
        EXPECT_EQ(levelUp->getParent(), sheet);
        ASSERT_NE(levelUp->m_ptrMentorUpgrade_ScrollView, nullptr);
        const float expected = c.percent < 0 ? 100.f : c.percent;
        EXPECT_FLOAT_EQ(levelUp->m_ptrMentorUpgrade_ScrollView->getScrolledPercentVertical(), expected);
        // Taken down so that the next pass opens its own screen and does not measure this one's
        // scroll position.
        levelUp->removeFromParent();
        runFrames(4);
    }

    page->characterButtonCallback(page->avatarButtons[2], ENDED); // Theldrin, locked
    runFrames(4);
    // The callback is called directly and would run even with the button disabled, so the button's
    // state is asserted first.
    ASSERT_TRUE(page->m_ptrCharacter_UnlockButton->isTouchEnabled());
    page->unlockCallback(page->m_ptrCharacter_UnlockButton, ENDED);
    ShopLayer* shop = ShopLayer::s_ptrShopLayer;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), sheet);
    ASSERT_NE(shop->m_ptrShop_MentorScrollView, nullptr);
    EXPECT_TRUE(shop->m_ptrShop_MentorScrollView->isVisible()) << "the assisting-hero tab";
    EXPECT_FLOAT_EQ(shop->m_ptrShop_MentorScrollView->getScrolledPercentHorizontal(), 60.f);
}

TEST_F(MentorLayerTest, TheShowcaseShowsEachSkillsNumbersAtItsSkillLevelAndTheNext) {
    struct Case {
        const char* what;
        Mentor::MentorType kind;
        int skill; // 0..2
        int level;
        int panel; // 0..2
        std::string levels; // current and next level labels
        std::vector<std::string> current;
        std::vector<std::string> next;
        std::vector<int> percents; // shown, among the page's eight
    };
    // The skill level is half the hero's level, rounded up: levels 1 and 2 give 1, level 3 gives
    // 2, level 40 gives 20. That is why the current 60 at level 3 equals the next 60 at level 1.
    // At level 40 the next label still counts on to 21, though the numbers beside it no longer
    // change.
    const Case cases[] = {
        {"kind 0 skill 2 at level 1", Mentor::BovrakChieftain2, 1, 1, 0, "1 2", {"50"}, {"60"}, {0, 1}},
        {"level 2 reads the same entries", Mentor::BovrakChieftain2, 1, 2, 0, "1 2", {"50"}, {"60"}, {0, 1}},
        {"level 3 reads the next ones", Mentor::BovrakChieftain2, 1, 3, 0, "2 3", {"60"}, {}, {0, 1}},
        {"kind 5 skill 1", Mentor::Elsmere, 0, 1, 0, "1 2", {"3360"}, {"3736"}, {}},
        {"kind 5 skill 2 in single precision", Mentor::Elsmere, 1, 1, 0, "1 2", {"100"}, {"95"}, {0, 1}},
        {"kind 2 skill 2, the float cut", Mentor::Theldrin2, 1, 3, 1, "2 3", {"1", "2"}, {"2", "2"}, {}},
        {"kind 6 skill 1", Mentor::Luminar, 0, 1, 1, "1 2", {"533", "40"}, {}, {4, 5}},
        {"kind 1 skill 2 on the third panel", Mentor::Orvenko2, 1, 1, 2, "1 2", {}, {}, {}},
        {"level 40: the next numbers are the current ones", Mentor::Elsmere, 1, 40, 0, "20 21", {}, {}, {0, 1}},
    };
    MentorLayer* page = openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A figure of the test's own can have any kind and level without touching the profile or
        // reopening the page.
        Mentor* mentor = figure(c.kind, c.level);
        // Must precede the icon's callback, which acts on the hero shown here: the state check
        // further down expects this very figure to play the skill.
        page->showMentorProperty(mentor);
        engine::ui::ImageView* icon = page->m_ptrCharacter_Skills[static_cast<size_t>(c.skill)];
        page->skillIconCallback(icon, ENDED);
        runFrames(4);
        for (int k = 0; k < MentorLayer::SKILL_PANEL_COUNT; ++k) {
            EXPECT_EQ(page->m_ptrSkillPropertyBackGrounds[static_cast<size_t>(k)]->isVisible(), k == c.panel);
        }
        const size_t p = static_cast<size_t>(c.panel);
        EXPECT_EQ(text(page->m_ptrSkillCurrentLvLabels[p]) + " " + text(page->m_ptrSkillNextLvLabels[p]), c.levels);
        // The effect labels of all panels share one array: panel 0 has entry 0, panel 1 has
        // entries 1 and 2, and panel 2 starts at 3.
        const size_t first = p == 0 ? 0 : (p == 1 ? 1 : 3);
        for (size_t k = 0; k < c.current.size(); ++k) {
            EXPECT_EQ(text(page->m_ptrSkillCurrentEffectLabels[first + k]), c.current[k]) << "current " << k;
        }
        for (size_t k = 0; k < c.next.size(); ++k) {
            EXPECT_EQ(text(page->m_ptrSkillNextEffectLabels[first + k]), c.next[k]) << "next " << k;
        }
        // The row lists no numbers for this level, so the two labels are compared with each other
        // instead.
        if (c.level == 40) {
            EXPECT_EQ(text(page->m_ptrSkillNextEffectLabels[first]), text(page->m_ptrSkillCurrentEffectLabels[first]));
        }
        if (c.panel != 2) {
            // Percent signs come in pairs, one for the current and one for the next number. Panel
            // 0 uses 0 and 1; panel 1 uses 2 and 3 for its first value, 4 and 5 for its second. In
            // the kind 6 row only the second value, 40, is a percentage, hence 4 and 5. The signs
            // are gathered in ascending order, so a row must list them that way.
            const std::vector<int> panelSigns = c.panel == 0 ? std::vector<int>{0, 1} : std::vector<int>{2, 3, 4, 5};
            std::vector<int> shown;
            for (int sign : panelSigns) {
                if (page->m_ptrSkillPers[static_cast<size_t>(sign)]->isVisible()) {
                    shown.push_back(sign);
                }
            }
            EXPECT_EQ(shown, c.percents);
        }
        // Relies on the three skill states being consecutive: skill index 2 is MentorStateSkill1 +
        // 2.
        EXPECT_EQ(mentor->state, Mentor::MentorStateSkill1 + c.skill);
        page->skillPropertyBGCallback(page->m_ptrSkillPropertyBackGrounds[p], ENDED);
        EXPECT_FALSE(page->m_ptrSkillPropertyBackGrounds[p]->isVisible());
        EXPECT_EQ(mentor->state, Mentor::MentorStateSkill1 + c.skill) << "the figure keeps playing the skill";
    }
}

TEST_F(MentorLayerTest, AFigureTheMapHasReleasedIsNoLongerReached) {
    MentorLayer* page = openPage();
    // Shows that the figure can be reached while the map holds it, so the null further down is due
    // to the clear alone.
    ASSERT_NE(page->figureOf(page->avatarButtons[1]), nullptr);
    mainMenu->mentorPreviews.clear(); // the figures not on the page's ground go with the map's hold
    EXPECT_EQ(page->figureOf(page->avatarButtons[1]), nullptr);
    page->characterButtonCallback(page->avatarButtons[1], ENDED);
    EXPECT_EQ(page->selectedAvatarButton, page->avatarButtons[0]) << "nothing to choose";
    // The first hero's figure stands on the page and outlives the clear, so this tap still has one
    // to act on. Nothing is asserted afterwards; the call only has to complete.
    page->clickCharacterButtonCallback(page->m_ptrCharacter_ClickButton, ENDED);
}

// The sheet is a child of the map, so one removal takes down the map, the sheet and the page
// together. The test passes if that teardown completes and the map's static pointer reads null
// afterwards.
TEST_F(MentorLayerTest, TheMapLeavingFirstLeavesThePageNothingToEmpty) {
    openPage();
    ASSERT_NE(sheet->mentorPage.get(), nullptr);
    // The whole scene goes: the map's exit runs before the page's, which must not reach for the map.
    scene->removeAllChildren();
    EXPECT_EQ(MainMenuScene::s_ptrMainMenuScene.get(), nullptr);
}

} // namespace
