// The assisting-hero level-up screen: its cells and detail area, the preview of one more drug and the
// press that writes it, the tips, the bag's preset, the refresh of the hero sheet's roster page, the
// lesson's panel and the return.
#include "game/development/MentorUpgradeLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "game/development/MentorLayer.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Achievement.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ui::TextAtlas;
using engine::ui::Widget;
// The tests hand this event straight to the screen's callbacks, so such a call does not go through
// the touch dispatch and a disabled button does not stop it.
constexpr auto ENDED = Widget::TouchEventType::ENDED;
constexpr const char* HERO_SKELETON = "Hero/SteelSage/Qzk";
constexpr const char* UPGRADE_SOUND = "Audio/MainMenu/hero_skill_upgrade.ogg";
// The step is a bit number in m_nGuideStep2. A set bit counts the lesson as done, a cleared one
// brings it back.
constexpr Player::GuideStep MENTOR_TAB_STEP = 10;

// Two ways lead to the screen: openScreen puts it over the bare scene, and openFromRoster goes
// through the main menu and the hero sheet. The tests then drive the screen by its callbacks and
// read back its labels, the profile's records and bag, and the fixture's counts of saves and
// sounds.
class MentorUpgradeTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Hero::SPINE_RES = HERO_SKELETON;
        // All bits set means that every lesson is done, so no lesson panel shows unless a test
        // clears a bit afterwards.
        player()->m_nGuideStep2 = ~0u;
    }
    void TearDown() override {
        // The figures' references are dropped first, while the skeleton cache and the fixture
        // still exist. The base's TearDown comes last because the members used here rest on what
        // it set up.
        figures.clear();
        UnitInterface::s_skeleRendererCache.clear();
        MenuFixture::TearDown();
    }

    // The result is a reference into the profile itself, so a test can write through it before a
    // press and read the outcome after it, and can compare its address with the screen's selected
    // record.
    static Mentor::BasicInfo& record(int kind) { return player()->m_vMentorInfos[static_cast<size_t>(kind)]; }
    static void setRecord(int kind, int level, int experience, bool locked = false) {
        Mentor::BasicInfo& own = record(kind);
        own.m_nLv = level;
        own.m_nExp = experience;
        own.m_bLock = locked;
    }
    // The given kinds replace the whole bag and keep their order, which matters where a test
    // checks which of two equal drugs was taken.
    static void setSupplies(const std::vector<Supply::Type>& kinds) {
        player()->m_vSupplies.clear();
        for (const Supply::Type kind : kinds) {
            player()->m_vSupplies.emplace_back(kind);
        }
    }
    static std::vector<Supply::Type> supplies() {
        std::vector<Supply::Type> kinds;
        for (const Supply& supply : player()->m_vSupplies) {
            kinds.push_back(supply.m_eType);
        }
        return kinds;
    }

    // What the main menu's loading screen caches (a map that left has released the locked kinds').
    static void cacheSkeletons() {
        UnitInterface::addSpine2Cache(HERO_SKELETON, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        for (int kind = 0; kind < Mentor::MENTOR_TYPE_COUNT; ++kind) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
    }

    // The screen of `kind` over the running scene, without a main menu: the hero level is the profile's.
    MentorUpgradeLayer* openScreen(int kind) {
        // The skeletons have to be cached before the figure is made, as no loading screen has run
        // in this scene. A test sets the hero level, the records and the bag before it calls this,
        // because the screen fills its labels from them when it opens.
        cacheSkeletons();
        Mentor* made =
            Mentor::createMentor(static_cast<Mentor::MentorType>(kind), 1, 0, false, nullptr, false, false);
        EXPECT_NE(made, nullptr);
        // Nothing here adds the figure to a node, so the fixture holds a counted reference to it
        // until TearDown.
        figures.emplace_back(made);
        MentorUpgradeLayer* screen = MentorUpgradeLayer::createMentorUpgradeLayer(made);
        scene->addChild(screen);
        runFrames(1);
        return screen;
    }

    // The map, the hero sheet over it on its roster tab, and the roster's Upgrade pressed.
    MentorUpgradeLayer* openFromRoster() {
        // The real path is followed in order: the map creates the hero, the sheet takes that hero,
        // the roster tab creates the page, and the page's Upgrade creates the screen. The screen
        // is then found through its static pointer, which can be null, so the callers assert on
        // the result.
        cacheSkeletons();
        mainMenu = MainMenuScene::create();
        scene->addChild(mainMenu);
        runPastMenuEntry();
        sheet = engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero));
        mainMenu->addChild(sheet);
        sheet->tabButtonCallback(sheet->m_ptrCharacterTab_MentorNoChosen, ENDED);
        runFrames(1);
        page = sheet->mentorPage.get();
        EXPECT_NE(page, nullptr);
        // An EXPECT records the failure but lets the function go on, and an ASSERT cannot be used
        // in a function that returns a value. The explicit return keeps the next line from reading
        // a null page.
        if (!page) {
            return nullptr;
        }
        page->upgradeCallback(page->m_ptrCharacter_UpgradeButton, ENDED);
        runFrames(1);
        return MentorUpgradeLayer::s_ptrMentorUpgradeLayer;
    }

    // The callback is called directly, so a greyed button still reaches the handler. The cases
    // with a dead button depend on this: they show that the handler itself refuses, not merely
    // that the touch was blocked.
    static void press(MentorUpgradeLayer* screen) {
        screen->upgradeCallback(screen->m_ptrMentorUpgrade_Button, ENDED);
    }
    static std::string text(const TextAtlas* label) { return label ? label->getString() : "<none>"; }
    // A button counts as live when both signs agree: it takes touches and it has no grey cover. If
    // either one is wrong, the result is false.
    static bool live(const MentorUpgradeLayer* screen) {
        const engine::ui::Button* button = screen->m_ptrMentorUpgrade_Button;
        return button->isTouchEnabled() && button->getChildByName("GreyEffect") == nullptr;
    }
    // A lookup by name would find one cover and hide a second, so the children are counted
    // instead.
    static size_t greyCovers(const engine::Node* node) {
        size_t covers = 0;
        for (const engine::Node* child : node->getChildren()) {
            covers += child->getName() == "GreyEffect" ? 1 : 0;
        }
        return covers;
    }
    // The dialog host's panel shown over the screen, "" when none.
    static std::string tipShown(MentorUpgradeLayer* screen) {
        // The dialog host may exist without being shown, so its parent is checked first. A host
        // that is attached with none of the three known panels visible gives "<other>", which no
        // test expects, so an unforeseen dialog fails the comparison instead of passing as no tip.
        DialogBoxLayer* host = screen->dialogBox.get();
        if (!host || host->getParent() != screen) {
            return "";
        }
        for (engine::ui::Layout* panel :
             {host->m_ptrMentorUpGradePanel, host->m_ptrDrugNonePanel, host->m_ptrSuperDrugNonePanel}) {
            if (panel && panel->isVisible()) {
                return panel->getName();
            }
        }
        return "<other>";
    }

    // These three stay null unless openFromRoster ran. They are plain pointers owned by the node
    // tree, so a test that removes the main menu and goes on must clear mainMenu itself.
    MainMenuScene* mainMenu = nullptr;
    NewCharacterLayer* sheet = nullptr;
    MentorLayer* page = nullptr;
    std::vector<engine::RefPtr<Mentor>> figures;
};

// The hero level is left at the profile's own 1 while the record stands at 6. The screen therefore
// opens in a state where the current side shows the record and the preview side is held down by
// the hero level.
TEST_F(MentorUpgradeTest, TheScreenOpensOnTheRecordsCellWithTheSuperDrugChosen) {
    setRecord(3, 6, 1500);
    // Three drugs and one super drug, mixed in order, give the two counters different values, so a
    // swap of the two labels would show.
    setSupplies({Supply::Drug, Supply::SuperDrug, Supply::Drug, Supply::Drug});
    MentorUpgradeLayer* screen = openScreen(3);
    ASSERT_EQ(MentorUpgradeLayer::s_ptrMentorUpgradeLayer, screen);
    ASSERT_EQ(screen->m_ptrSelectedRecord, &record(3));

    // Every bound widget is checked before its properties are read. The row number in the failure
    // text is the position in this list, which names the missing one.
    const std::vector<const Widget*> bound = {screen->getShade(),
                                              screen->m_ptrMentorUpgrade_Panel,
                                              screen->m_ptrMentorUpgrade_ScrollView,
                                              screen->m_ptrMentorUpgrade_DrugTick,
                                              screen->m_ptrMentorUpgrade_DrugCircle,
                                              screen->m_ptrMentorUpgrade_SuperDrugTick,
                                              screen->m_ptrMentorUpgrade_SuperDrugCircle,
                                              screen->m_ptrMentorUpgrade_DrugCellFrame,
                                              screen->m_ptrMentorUpgrade_SuperDrugCellFrame,
                                              screen->m_ptrMentorUpgrade_MentorImage,
                                              screen->m_ptrMentorUpgrade_MentorNameImage,
                                              screen->m_ptrMentorUpgrade_CurrentLvLabel,
                                              screen->m_ptrMentorUpgrade_NextLvLabel,
                                              screen->m_ptrMentorUpgrade_CurrentLvLabel1,
                                              screen->m_ptrMentorUpgrade_CurrentExpLabel,
                                              screen->m_ptrMentorUpgrade_CurrentExpLabel1,
                                              screen->m_ptrMentorUpgrade_NextExpLabel,
                                              screen->m_ptrMentorUpgrade_NextExpLabel1,
                                              screen->m_ptrMentorUpgrade_BigExpNum,
                                              screen->m_ptrMentorUpgrade_SmallExpNum,
                                              screen->m_ptrMentorUpgrade_CurrentExpBar,
                                              screen->m_ptrMentorUpgrade_NextExpBar,
                                              screen->m_ptrMentorUpgrade_Button,
                                              screen->m_ptrMentorUpgrade_ReturnButton};
    for (size_t k = 0; k < bound.size(); ++k) {
        EXPECT_NE(bound[k], nullptr) << "row " << k;
    }
    EXPECT_EQ(screen->getShade()->getName(), "MentorUpgrade_BGPanel");
    EXPECT_FLOAT_EQ(screen->m_ptrMentorUpgrade_Panel->getPositionX(), (1136.f - 960.f) / 2);

    for (size_t k = 0; k < MentorUpgradeLayer::KIND_COUNT; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(screen->m_ptrMentorBGs[k], nullptr);
        // A cell carries the address of its record within the profile, not a copy of it. The
        // address holds only while the container keeps its elements in place, so the records must
        // not be added to or removed while the screen is open.
        EXPECT_EQ(screen->m_ptrMentorBGs[k]->getUserData(), &player()->m_vMentorInfos[k]);
        EXPECT_TRUE(screen->m_ptrMentorBGs[k]->isTouchEnabled());
        EXPECT_EQ(screen->m_ptrMentorImages[k]->getTextureFile(), Mentor::s_vMentorAvatar4MainMenu[k]);
        EXPECT_EQ(screen->m_ptrMentorNames[k]->getTextureFile(), MentorUpgradeLayer::s_vMentorName[k]);
        EXPECT_EQ(text(screen->m_ptrMentorLvLabels[k]), std::to_string(player()->m_vMentorInfos[k].m_nLv));
        EXPECT_FLOAT_EQ(screen->m_ptrMentorLvLabels[k]->getCharacterOffset(), -9.f);
    }
    // The selection is shown by one frame that is a child of the chosen cell. Choosing another
    // hero moves this same frame to another parent.
    EXPECT_EQ(screen->chosenFrame->getParent(), screen->m_ptrMentorBGs[3]);
    EXPECT_EQ(screen->chosenFrame->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(screen->m_ptrMentorUpgrade_MentorImage->getTextureFile(), "Avatar_Vessaran.png");
    EXPECT_EQ(screen->m_ptrMentorUpgrade_MentorNameImage->getTextureFile(), "MentorUpgrade_VessaranName.png");

    // The super drug is chosen on opening even though the bag holds more of the other kind, so the
    // default does not depend on the stock.
    EXPECT_EQ(screen->m_nChosenDrug, Supply::SuperDrug);
    EXPECT_FALSE(screen->m_ptrMentorUpgrade_DrugTick->isVisible());
    EXPECT_TRUE(screen->m_ptrMentorUpgrade_SuperDrugTick->isVisible());
    EXPECT_TRUE(screen->m_ptrMentorUpgrade_DrugCellFrame->isTouchEnabled());
    EXPECT_TRUE(screen->m_ptrMentorUpgrade_SuperDrugCellFrame->isTouchEnabled());
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_SmallExpNum), "3");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_BigExpNum), "1");
    EXPECT_FLOAT_EQ(screen->m_ptrMentorUpgrade_BigExpNum->getCharacterOffset(), -8.f);
    EXPECT_FLOAT_EQ(screen->m_ptrMentorUpgrade_CurrentExpLabel->getCharacterOffset(), -6.f);
    EXPECT_FLOAT_EQ(screen->m_ptrMentorUpgrade_NextLvLabel->getCharacterOffset(), -9.f);
    // kind 3 at level 6 (1470..2319) with 1500: 30 of 849; the super drug reaches 6500 (6390..8315)
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_CurrentLvLabel), "6");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_CurrentLvLabel1), "6");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_CurrentExpLabel), "30");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_CurrentExpLabel1), "849");
    // The bar takes whole percents, rounded down: 30 of 849 is 3.53, which gives 3.
    EXPECT_FLOAT_EQ(screen->m_ptrMentorUpgrade_CurrentExpBar->getPercent(), 3.f);
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextLvLabel), "1") << "hero level 1 caps the preview";
    EXPECT_FALSE(live(screen)) << "a record above the hero's level";
}

// Kind 0's thresholds: 0, 11, 59, 164, 337, 588, 927, 1364, 1904, 2556, 3326, 5247 ... 853895, 974685.
TEST_F(MentorUpgradeTest, ThePreviewAndThePressFollowTheThresholdsAndTheHeroLevel) {
    // A row holds the starting record, the hero level and the drug, then what the preview must
    // show, then what one press must leave behind. The preview and the press are checked against
    // separate values because they can differ.
    struct Case {
        const char* what;
        int kind, level, experience;
        bool locked;
        int heroLevel;
        Supply::Type drug;
        // the preview: level, experience in level, span, bar; the button
        const char *nextLevel, *nextExperience, *nextSpan;
        float nextBar;
        bool liveBefore;
        // after a press: the record, the tip, the button, the drugs taken
        int levelAfter, experienceAfter;
        const char* tip;
        bool liveAfter;
        size_t taken;
    };
    // A drug adds 1000 and a super drug 5000. In the first row 0 + 1000 lies between 927 and 1364,
    // so the level is 7 with 73 of 437, and 16.7 percent shows as 16. In the second, 5000 would
    // pass 3326 into level 11, but the hero's level 10 holds it at 3326, the end of level 10,
    // which shows as 770 of 770.
    const Case cases[] = {
        {"a drug passes six levels", 0, 1, 0, false, 7, Supply::Drug, "7", "73", "437", 16, true, 7, 1000, "",
         true, 1},
        {"a super drug stops at the hero's level", 0, 1, 0, false, 10, Supply::SuperDrug, "10", "770", "770",
         100, true, 10, 3326, "", false, 1},
        {"the last level with the hero at 40", 0, 39, 970000, false, 40, Supply::SuperDrug, "40", "974685",
         "974685", 100, true, 40, 974685, "", false, 1},
        {"the last level with the hero at 39", 0, 39, 970000, false, 39, Supply::SuperDrug, "40", "974685",
         "974685", 100, true, 39, 974685, "MentorUpGradePanel", false, 1},
        {"within one level", 0, 11, 4000, false, 20, Supply::Drug, "11", "1674", "1921", 87, true, 11, 5000,
         "", true, 1},
        {"locked", 0, 1, 0, true, 10, Supply::SuperDrug, "10", "770", "770", 100, false, 1, 0, "", false, 0},
        {"at the cap already", 0, 10, 3326, false, 10, Supply::Drug, "10", "770", "770", 100, false, 10, 3326,
         "", false, 0},
        {"above the hero's level", 1, 12, 8000, false, 10, Supply::SuperDrug, "10", "1155", "1155", 100,
         false, 12, 8000, "", false, 0},
        {"at the hero's level past its threshold", 0, 10, 4000, false, 10, Supply::Drug, "10", "770", "770",
         100, false, 10, 4000, "", false, 0},
        {"level 40", 0, 40, 974685, false, 40, Supply::SuperDrug, "40", "974685", "974685", 100, false, 40,
         974685, "", false, 0},
    };
    // The button stays live at the hero's own level as long as the experience is below that
    // level's end: 1000 is below 1364 in the first row. In the row with the hero at 39 the preview
    // reads 40, yet the press writes level 39 with 974685, spends the drug and shows the tip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRecord(c.kind, c.level, c.experience, c.locked);
        player()->m_nHeroLv = c.heroLevel;
        // One of each kind is in the bag in every row, so a refusal in this table never comes from
        // a missing drug.
        setSupplies({Supply::Drug, Supply::SuperDrug});
        // The fixture's save counter runs on through all rows, so a row compares with its own
        // starting value.
        const int savesBefore = saves;
        MentorUpgradeLayer* screen = openScreen(c.kind);
        // The screen has already previewed the super drug on opening. Rows that choose it again
        // repeat the same preview, and this is what could put a second grey cover on the button.
        screen->selectDrugType(c.drug);
        EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextLvLabel), c.nextLevel);
        EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextExpLabel), c.nextExperience);
        EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextExpLabel1), c.nextSpan);
        EXPECT_FLOAT_EQ(screen->m_ptrMentorUpgrade_NextExpBar->getPercent(), c.nextBar);
        EXPECT_EQ(live(screen), c.liveBefore);
        EXPECT_LE(greyCovers(screen->m_ptrMentorUpgrade_Button), 1u) << "one cover however often it is shown";

        // The press is made in the rows with a dead button too. There the record, the bag and the
        // save count must stay as they were.
        press(screen);
        EXPECT_EQ(record(c.kind).m_nLv, c.levelAfter);
        EXPECT_EQ(record(c.kind).m_nExp, c.experienceAfter);
        EXPECT_EQ(tipShown(screen), c.tip);
        EXPECT_EQ(live(screen), c.liveAfter);
        EXPECT_EQ(player()->m_vSupplies.size(), 2u - c.taken);
        // A drug taken and a save belong together: one press that feeds writes the profile once,
        // and a refused one does not write it.
        EXPECT_EQ(saves - savesBefore, c.taken > 0 ? 1 : 0);
        // The upgrade animation is the picture's only child, so the child count equals the number
        // of drugs fed.
        EXPECT_EQ(screen->m_ptrMentorUpgrade_MentorImage->getChildrenCount(), c.taken);
        // The level in the hero's list cell is a separate label from the one in the detail area,
        // and it has to follow the press as well.
        EXPECT_EQ(text(screen->m_ptrMentorLvLabels[static_cast<size_t>(c.kind)]),
                  std::to_string(c.levelAfter));
        // The screen goes before the next row opens its own, because the static pointer holds a
        // single screen and the next row must be built from the new record and hero level.
        screen->removeFromParent();
        runFrames(1);
    }
}

TEST_F(MentorUpgradeTest, APressTakesTheFirstDrugOfItsKindAndWithoutOneOnlyShowsItsTip) {
    setRecord(0, 1, 0);
    player()->m_nHeroLv = 20;
    // With a drug at both ends the result tells which one was taken. Removing the first leaves
    // super drug, drug. Removing the last would leave drug, super drug.
    setSupplies({Supply::Drug, Supply::SuperDrug, Supply::Drug});
    MentorUpgradeLayer* screen = openScreen(0);
    screen->selectDrugType(Supply::Drug);
    press(screen);
    EXPECT_EQ(supplies(), (std::vector<Supply::Type>{Supply::SuperDrug, Supply::Drug}));
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_SmallExpNum), "1");
    EXPECT_EQ(audio()->countEffectPlays(UPGRADE_SOUND), 1u);
    screen->removeFromParent();
    runFrames(1);

    const std::pair<Supply::Type, const char*> missing[] = {{Supply::Drug, "DrugNonePanel"},
                                                            {Supply::SuperDrug, "SuperDrugNonePanel"}};
    for (const auto& [drug, tip] : missing) {
        SCOPED_TRACE(tip);
        setRecord(0, 1, 0);
        // The bag holds the other drug and an unrelated supply, not nothing at all. The tip must
        // therefore follow from the chosen kind being absent, and neither of the two others may be
        // used in its place.
        setSupplies({drug == Supply::Drug ? Supply::SuperDrug : Supply::Drug, Supply::Coal});
        const int savesBefore = saves;
        // The first part of the test has already played the sound once, so the count is compared
        // with its value before this press and not with zero.
        const size_t soundsBefore = audio()->countEffectPlays(UPGRADE_SOUND);
        MentorUpgradeLayer* other = openScreen(0);
        other->selectDrugType(drug);
        press(other);
        EXPECT_EQ(tipShown(other), tip);
        EXPECT_EQ(record(0).m_nLv, 1);
        EXPECT_EQ(player()->m_vSupplies.size(), 2u);
        EXPECT_EQ(saves, savesBefore);
        EXPECT_EQ(audio()->countEffectPlays(UPGRADE_SOUND), soundsBefore);
        // A refused press must not start the animation on the picture.
        EXPECT_EQ(other->m_ptrMentorUpgrade_MentorImage->getChildrenCount(), 0u);
        other->removeFromParent();
        runFrames(1);
    }
}

TEST_F(MentorUpgradeTest, TheUpgradeAnimationPlaysOverThePictureAndGoes) {
    setRecord(0, 1, 0);
    player()->m_nHeroLv = 20;
    // The bag is not set here, so the test depends on the fixture's profile holding at least one
    // drug.
    MentorUpgradeLayer* screen = openScreen(0);
    screen->selectDrugType(Supply::Drug);
    press(screen);
    engine::ui::ImageView* picture = screen->m_ptrMentorUpgrade_MentorImage;
    ASSERT_EQ(picture->getChildrenCount(), 1u);
    // This plain pointer is read again after sixty frames. That is allowed because the child count
    // is asserted just before, which shows that the animation is still on the picture.
    const engine::Node* effect = picture->getChildren().front();
    const engine::Size size = picture->getContentSize();
    EXPECT_EQ(effect->getPosition(), engine::Vec2(size.width * 0.5f, size.height * 0.5f + 5));
    EXPECT_FLOAT_EQ(effect->getScale(), 1.43f);
    // At sixty frames a second this is 1.0 s. Divided by 0.075 s it gives 13.3, so the fourteenth
    // picture is showing.
    runFrames(60);
    ASSERT_EQ(picture->getChildrenCount(), 1u) << "16 frames of 0.075 s";
    EXPECT_EQ(static_cast<const engine::Sprite*>(effect)->getSpriteFrameName(),
              "MentorUpGrade_Animation14.png");
    // The total is now about 1.33 s, past the 1.2 s that the sixteen pictures last, so the
    // animation must have removed itself.
    runFrames(20);
    EXPECT_EQ(picture->getChildrenCount(), 0u);
}

// The bag opens the screen on kind 0 and presets the drug it used: the preview is that drug's from the
// start, and the press writes what it showed.
TEST_F(MentorUpgradeTest, TheBagsPresetShowsAndFeedsItsDrug) {
    setRecord(0, 1, 0);
    setRecord(2, 3, 200);
    // Hero level 20 is well above the levels reached below, so the numbers come from the
    // thresholds alone and not from the cap.
    player()->m_nHeroLv = 20;
    setSupplies({Supply::SuperDrug, Supply::Drug});
    MentorUpgradeLayer* screen = openScreen(0);
    screen->selectDrugType(Supply::Drug);
    EXPECT_TRUE(screen->m_ptrMentorUpgrade_DrugTick->isVisible());
    EXPECT_FALSE(screen->m_ptrMentorUpgrade_SuperDrugTick->isVisible());
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextLvLabel), "7");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextExpLabel), "73");
    // The preview keeps the experience it arrived at, 0 + 1000, and the record must hold the same
    // value after the press.
    EXPECT_EQ(screen->previewExperience, 1000);
    press(screen);
    EXPECT_EQ(record(0).m_nExp, 1000);
    EXPECT_EQ(supplies(), (std::vector<Supply::Type>{Supply::SuperDrug}));

    // kind 2 at level 3 (119..328) with 200: a drug reaches 1200 (673..1176..1855), level 6
    screen->mentorCallback(screen->m_ptrMentorBGs[2], ENDED);
    // Going to the super drug and back makes the preview change kind on the newly chosen hero. The
    // bag has no plain drug left by now, so the level 6 below also shows that the preview does not
    // depend on the stock.
    screen->selectDrugType(Supply::SuperDrug);
    screen->selectDrugType(Supply::Drug);
    EXPECT_EQ(screen->chosenFrame->getParent(), screen->m_ptrMentorBGs[2]);
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_CurrentLvLabel), "3");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextLvLabel), "6");
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_NextExpLabel), "24");
    EXPECT_EQ(screen->m_ptrMentorUpgrade_MentorImage->getTextureFile(), "Avatar_Theldrin.png");
    // Supply has more kinds than the two that can be fed. Any other value must leave the choice as
    // it was, or a later press would look for a supply this screen cannot use.
    screen->selectDrugType(Supply::Coal);
    EXPECT_EQ(screen->m_nChosenDrug, Supply::Drug) << "no other kind is fed";
}

// The drug ticks' old writer: ticks and kind written straight onto the screen still feed that kind.
TEST_F(MentorUpgradeTest, APressFeedsTheChosenDrugEvenWhenOnlyItsKindWasWritten) {
    setRecord(0, 1, 0);
    player()->m_nHeroLv = 20;
    setSupplies({Supply::SuperDrug, Supply::Drug});
    MentorUpgradeLayer* screen = openScreen(0);
    // The field is written without selectDrugType, so the preview still holds the super drug's
    // result. The press must work out its gain from the chosen kind at that moment and not reuse
    // the previewed number.
    screen->m_nChosenDrug = Supply::Drug;
    press(screen);
    EXPECT_EQ(record(0).m_nExp, 1000) << "the preview showed the super drug's 5000";
    EXPECT_EQ(supplies(), (std::vector<Supply::Type>{Supply::SuperDrug}));
}

TEST_F(MentorUpgradeTest, WithTheSheetOpenThePressRefreshesTheRosterOfThatHero) {
    setRecord(0, 1, 0);
    setRecord(1, 1, 0);
    // The hero level is set before the sheet opens. At 7 it lets one drug go from level 1 to level
    // 7, with 73 of 437 and a bar of 16.
    player()->m_nHeroLv = 7;
    MentorUpgradeLayer* screen = openFromRoster();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getParent(), sheet);
    // The talent is set after the page has been filled once, so the agility read below must come
    // from the refresh that the press causes.
    Hero::s_ptrHero->talentMentorAgility = 0.1f;
    // The screen opens with the super drug chosen, and the drug's cell switches it. With the super
    // drug the page would show the full end of level 7 and not 73 of 437.
    screen->drugCellCallback(screen->m_ptrMentorUpgrade_DrugCellFrame, ENDED);
    press(screen);
    EXPECT_EQ(text(page->m_ptrCharacter_LvNumLabel), "7");
    EXPECT_EQ(text(page->m_ptrCharacter_CurrentExpLabel), "73");
    EXPECT_EQ(text(page->m_ptrCharacter_NextExpLabel), "437");
    EXPECT_FLOAT_EQ(page->m_ptrCharacter_ExperienceBar->getPercent(), 16.f);
    EXPECT_EQ(text(page->m_ptrCharacter_AttackLabel), "177");
    EXPECT_EQ(text(page->m_ptrCharacter_HpLabel), "7022");
    EXPECT_EQ(text(page->m_ptrCharacter_AgilityLabel), "110");

    // Another hero levelled here leaves the page's numbers to the hero the page shows.
    screen->mentorCallback(screen->m_ptrMentorBGs[1], ENDED);
    press(screen);
    // This guards the two checks after it: if the second press had been refused, an unchanged page
    // would prove nothing.
    EXPECT_GT(record(1).m_nLv, 1);
    EXPECT_EQ(text(page->m_ptrCharacter_LvNumLabel), "7");
    EXPECT_EQ(text(page->m_ptrCharacter_AttackLabel), "177");
}

// Kind 5 (Elsmere) at level 40 counts achievement 37 once, stored by the press's own save; opened from
// the bag, without the hero sheet, as well.
TEST_F(MentorUpgradeTest, AnElsmereReachingFortyCountsItsAchievementInThePressesSave) {
    for (const bool withSheet : {true, false}) {
        SCOPED_TRACE(withSheet ? "with the sheet" : "from the bag");
        // The counter is set back to zero in both passes, as the profile lives on from the first
        // to the second.
        Achievement& achievement = player()->m_vAchievements[Achievement::ELSMERE_MAX_SLOT];
        achievement.m_nCount = 0;
        player()->m_nHeroLv = 40;
        // The record starts 5001 short of level 40. The first super drug adds 5000 and leaves it
        // one short at 39, the second carries it to 40, and the third must be refused.
        setRecord(5, 39, MentorData::EXP[5][39] - 5001);
        setSupplies({Supply::SuperDrug, Supply::SuperDrug, Supply::SuperDrug});
        // Both ways open the screen on another hero than kind 5, so that one is chosen from the
        // list before the presses.
        MentorUpgradeLayer* screen = withSheet ? openFromRoster() : openScreen(0);
        ASSERT_NE(screen, nullptr);
        screen->mentorCallback(screen->m_ptrMentorBGs[5], ENDED);
        std::vector<std::pair<int, int>> saved; // (level, count) as each save found them
        // The hook runs inside the save, so it sees what is actually stored. A count raised after
        // the save would appear here as {40, 0}.
        onSave = [&saved, &achievement] { saved.emplace_back(record(5).m_nLv, achievement.m_nCount); };
        press(screen);
        press(screen);
        press(screen);
        // The hook refers to locals of this pass and must be cleared before they go out of scope,
        // or a later save would write through dangling references.
        onSave = nullptr;
        EXPECT_EQ(saved, (std::vector<std::pair<int, int>>{{39, 0}, {40, 1}}));
        EXPECT_EQ(achievement.m_nCount, 1);
        EXPECT_EQ(player()->m_vSupplies.size(), 1u) << "level 40 takes no third drug";
        // In the first pass the screen hangs below the sheet and the main menu, so removing the
        // menu takes them all. The pointer is then cleared so that the second pass, which has no
        // menu, takes the other branch.
        if (mainMenu) {
            mainMenu->removeFromParent();
            mainMenu = nullptr;
        } else {
            screen->removeFromParent();
        }
        runFrames(1);
    }
}

TEST_F(MentorUpgradeTest, TheShopOfADrugTipRefreshesTheCountsWhenItsHeaderReturns) {
    setRecord(0, 1, 0);
    player()->m_nHeroLv = 7;
    setSupplies({});
    MentorUpgradeLayer* screen = openFromRoster();
    ASSERT_NE(screen, nullptr);
    // The super drug is the choice on opening and the bag is empty, so this press brings up the
    // tip whose button leads to the shop.
    press(screen);
    ASSERT_EQ(tipShown(screen), "SuperDrugNonePanel");
    DialogBoxLayer* host = screen->dialogBox.get();
    host->superDrugBuyButtonCallback(host->m_ptrSuperDrugBuyButton, ENDED);
    ShopLayer* shop = ShopLayer::s_ptrShopLayer;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), screen);
    runFrames(1);
    // The drug is put into the bag directly, not bought. No purchase can have told the screen
    // about it, so the new count must come from the return of the shop.
    player()->m_vSupplies.emplace_back(Supply::SuperDrug);
    tapWidget(shop->getTitleLayer()->m_ptrReturnButton);
    runFrames(1);
    EXPECT_EQ(ShopLayer::s_ptrShopLayer, nullptr);
    EXPECT_EQ(text(screen->m_ptrMentorUpgrade_BigExpNum), "1");
}

// Tutorial step 10: the roster's Upgrade showed panel 5; a drug cell moves on to panel 6, only while the
// hero sheet is open and the lesson is not done.
TEST_F(MentorUpgradeTest, TheDrugCellMovesTheMentorLessonOnOnlyOnTheSheet) {
    // This clears bit 10 alone, so the roster's lesson is the one that can show. It has to happen
    // before the sheet opens.
    player()->m_nGuideStep2 = ~(1u << MENTOR_TAB_STEP);
    setRecord(0, 1, 0);
    MentorUpgradeLayer* screen = openFromRoster();
    ASSERT_NE(screen, nullptr);
    GuideLayer* lesson = GuideLayer::s_ptrGuideLayer.get();
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(lesson->isPanelVisible(5));
    screen->superdrugCellCallback(screen->m_ptrMentorUpgrade_SuperDrugCellFrame, ENDED);
    EXPECT_TRUE(lesson->isPanelVisible(5)) << "only the drug's cell";
    screen->drugCellCallback(screen->m_ptrMentorUpgrade_DrugCellFrame, ENDED);
    EXPECT_FALSE(lesson->isPanelVisible(5));
    EXPECT_TRUE(lesson->isPanelVisible(6));

    // The lesson is put back to panel 5 and the sheet is then taken away, to repeat the press of
    // the drug's cell without a sheet.
    lesson->hidePanel(6);
    lesson->showPanel(5);
    sheet->removeFromParent();
    runFrames(1);
    ASSERT_EQ(NewCharacterLayer::s_ptrNewCharacterLayer, nullptr);
    MentorUpgradeLayer* fromBag = openScreen(0);
    // The cell must still choose its drug when there is no sheet. The lesson pointer is not read
    // again, since the sheet it was shown with is gone.
    fromBag->drugCellCallback(fromBag->m_ptrMentorUpgrade_DrugCellFrame, ENDED);
    EXPECT_TRUE(fromBag->m_ptrMentorUpgrade_DrugTick->isVisible());
}

TEST_F(MentorUpgradeTest, ReturnRemovesTheScreenAndSavesNothing) {
    setRecord(0, 1, 0);
    player()->m_nHeroLv = 7;
    setSupplies({});
    MentorUpgradeLayer* screen = openScreen(0);
    press(screen); // a tip over the screen when it goes; it covers the return button, so no tap
    // The count is taken after the press, so it covers the return alone.
    const int savesBefore = saves;
    screen->returnCallback(screen->m_ptrMentorUpgrade_ReturnButton, ENDED);
    runFrames(1);
    EXPECT_EQ(MentorUpgradeLayer::s_ptrMentorUpgradeLayer, nullptr);
    // An empty scene shows that the tip, a child of the screen, went with it and was not left
    // behind.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(saves, savesBefore);
    EXPECT_EQ(audio()->countEffectPlays("Audio/MainMenu/back_button_click.ogg"), 1u);
}

} // namespace
