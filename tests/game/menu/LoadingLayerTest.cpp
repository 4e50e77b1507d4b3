/*
 * Creates loading panels for heroes, mentors, bosses and soldiers and checks which left panel,
 * rows and pictures show, how the dividing line and the taps behave, and where the parts sit at
 * two screen widths. The tests build panels through makePanel, which hangs them on the fixture's
 * scene, and mostly read widgets back by name through findWidget and frameOf. Random draws come
 * from a scripted list held outside the fixture, so it has to be set before a panel is created,
 * since a panel draws during its creation.
 */
#include "game/menu/LoadingLayer.h"

#include "engine/app/GLView.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/menu/MainMenuBook.h"
#include "game/services/RandomScript.h"
#include "support/MenuFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::ui::ImageView;
using engine::ui::Widget;

constexpr const char* LOADING_SHEET = "UI/Misc/Loading/Loading.plist";

class IntroductionPanel : public testsupport::MenuFixture {
protected:
    // The sheet's frames go into the shared cache after the base set-up and before a panel exists,
    // because EveryUnitsPicturesExist looks frames up there by name.
    void SetUp() override {
        MenuFixture::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(LOADING_SHEET);
    }
    void TearDown() override {
        // An empty script drops draws a test left unused, which would otherwise carry over into
        // the next test.
        Util::scriptRandom({});
        MenuFixture::TearDown();
    }

    // A failed creation comes back as null without touching the scene, so the caller can assert on
    // it. Otherwise the panel becomes a child of the scene, and tests that make one after another
    // remove each before the next.
    LoadingLayer* makePanel(bool loading, int kind, const std::string& name) {
        LoadingLayer* panel = LoadingLayer::createLoadingLayer(loading, kind, name);
        if (panel) {
            scene->addChild(panel);
        }
        return panel;
    }

    // Gives "(none)" when the widget is missing or is not an image view, which keeps that case
    // apart from the empty string of an image view that has no picture yet.
    static std::string frameOf(const LoadingLayer* panel, const std::string& widget) {
        const auto* picture = dynamic_cast<const ImageView*>(findWidget(panel, widget));
        return picture ? picture->getTextureFile() : "(none)";
    }
    // The search starts at the panel's root widget rather than at the layer, so a name outside
    // that tree is not found.
    static const Widget* findWidget(const LoadingLayer* panel, const std::string& name) {
        return Widget::seekWidgetByName(panel->m_ptrLoadingLayerPanel, name);
    }
};

// What one unit puts on the panel: which left panel shows, which rows of the three-row panel show, and
// the pictures of its widgets.
struct ShownUnit {
    const char* name;
    int kind;
    std::vector<int> draws; // the hero's window draws
    // The other two left panels must be hidden.
    const char* leftPanel;
    // Left empty for units on another panel, which skips the row checks.
    std::vector<bool> rows; // rows 1..3 of the three-row panel (when it shows)
    // Widget name to picture name. Widgets not listed here are not compared.
    std::map<std::string, std::string> frames;
};

// Each unit gets a fresh panel, so nothing shown for one unit can satisfy the checks of the next.
TEST_F(IntroductionPanel, EachUnitShowsItsPanelRowsAndPictures) {
    // On the four-skill panel the widgets numbered 3 and 4 are crossed: the widget numbered 4
    // shows the third picture and the one numbered 3 the fourth. The hero's window is four skills
    // in a row from the drawn start. Start 0 gives WhirlWind, MirrorMaster, HpTotem, RushKill;
    // start 2 gives HpTotem, RushKill, VORNASKE, HillMash. File names follow the kind: a soldier's
    // icon has no number (SkillIcon_Grunt), a boss's has it before the name (SkillIcon2_Gorvash),
    // a mentor's at the end (Orvenko_Skill2).
    const ShownUnit units[] = {
        {"Grunt", LoadingLayer::SOLDIER, {}, "Loading_LeftSkillPanel", {true, false, false},
         {{"Loading_1WordDes", "1WordDes_Grunt.png"},
          {"SkillIcon1", "SkillIcon_Grunt.png"},
          {"Loading_Skill1Name", "SkillName_Grunt.png"},
          {"Loading_Skill1Des", "SkillDes_Grunt.png"},
          {"Loading_RightPic", "UI/Misc/Loading/PicDes_Grunt.jpg"}}},
        {"DarkSteelSage", LoadingLayer::BOSS, {}, "Loading_LeftSkillPanel", {true, false, false},
         {{"Loading_1WordDes", "1WordDes_DarkSteelSage.png"},
          {"Loading_Skill1Name", "Skill1Name_DarkSteelSage.png"},
          {"SkillIcon1", "SkillIcon1_DarkSteelSage.png"},
          {"Loading_Skill1Des", "Skill1Des_DarkSteelSage.png"}}},
        {"Emberion", LoadingLayer::BOSS, {}, "Loading_LeftSkillPanel1", {},
         {{"Loading_1WordDes1", "1WordDes_Emberion.png"},
          {"Loading_Skill1Name1", "Skill1Name_Emberion.png"},
          {"Loading_Skill2Name1", "Skill2Name_Emberion.png"},
          {"Loading_Skill4Name1", "Skill3Name_Emberion.png"},
          {"Loading_Skill3Name1", "Skill4Name_Emberion.png"},
          {"Loading_Skill4Des1", "Skill3Des_Emberion.png"},
          {"Loading_Skill3Des1", "Skill4Des_Emberion.png"},
          {"SkillIcon41", "SkillIcon3_Emberion.png"},
          {"SkillIcon31", "SkillIcon4_Emberion.png"}}},
        {"Gorvash", LoadingLayer::BOSS, {}, "Loading_LeftSkillPanel", {true, true, false},
         {{"Loading_Skill2Name", "Skill2Name_Gorvash.png"},
          {"Loading_Skill2Des", "Skill2Des_Gorvash.png"},
          {"SkillIcon2", "SkillIcon2_Gorvash.png"}}},
        {"TeddyBear", LoadingLayer::MENTOR, {}, "Loading_LeftSkillPanel", {true, false, false},
         {{"Loading_Skill1Name", "Skill1Name_TeddyBear.png"}, {"SkillIcon1", "TeddyBear_Skill1.png"}}},
        {"Orvenko", LoadingLayer::MENTOR, {}, "Loading_LeftSkillPanel", {true, true, false},
         {{"SkillIcon2", "Orvenko_Skill2.png"}, {"Loading_Skill2Des", "Skill2Des_Orvenko.png"}}},
        {"Aldren", LoadingLayer::MENTOR, {}, "Loading_LeftSkillPanel", {true, true, true},
         {{"Loading_Skill3Name", "Skill3Name_Aldren.png"},
          {"Loading_Skill3Des", "Skill3Des_Aldren.png"},
          {"SkillIcon3", "Aldren_Skill3.png"}}},
        // Start 0 at once; start 2 after two draws above 4.
        {"SteelSage", LoadingLayer::HERO, {0}, "Loading_LeftSkillPanel1", {},
         {{"Loading_1WordDes1", "1WordDes_SteelSage.png"},
          {"Loading_Skill1Name1", "SkillName_WhirlWind.png"},
          {"Loading_Skill2Name1", "SkillName_MirrorMaster.png"},
          {"Loading_Skill4Name1", "SkillName_HpTotem.png"},
          {"Loading_Skill3Name1", "SkillName_RushKill.png"},
          {"SkillIcon11", "Skill_WhirlWind.png"}}},
        {"SteelSage", LoadingLayer::HERO, {7, 5, 2}, "Loading_LeftSkillPanel1", {},
         {{"Loading_Skill1Name1", "SkillName_HpTotem.png"},
          {"Loading_Skill2Name1", "SkillName_RushKill.png"},
          {"Loading_Skill4Name1", "SkillName_VORNASKE.png"},
          {"Loading_Skill3Name1", "SkillName_HillMash.png"},
          {"Loading_Skill3Des1", "SkillDes_HillMash.png"},
          {"SkillIcon31", "Skill_HillMash.png"}}},
        {"RazorSaint", LoadingLayer::HERO, {}, "Loading_LeftSuitPanel", {},
         {{"Loading_Suit1WordDes", "1WordDes_RazorSaint.png"},
          {"Loading_Suit2Effect1Des", "RazorSaintLoading_Suit2Effect1Des.png"},
          {"Loading_Suit4Effect1Des", "RazorSaintLoading_Suit4Effect1Des.png"},
          {"Loading_SuitEquip1", "RazorSaint_Weapon.png"},
          {"Loading_SuitEquip2", "RazorSaint_UpperBody.png"},
          {"Loading_SuitEquip3", "RazorSaint_Flag.png"},
          {"Loading_SuitEquip4", "RazorSaint_LowerBody.png"},
          {"Loading_SuitEquip5", "RazorSaint_Decoration.png"}}},
    };
    const char* const LEFT_PANELS[] = {"Loading_LeftSkillPanel", "Loading_LeftSkillPanel1", "Loading_LeftSuitPanel"};
    for (const ShownUnit& unit : units) {
        SCOPED_TRACE(unit.name);
        Util::scriptRandom(unit.draws);
        LoadingLayer* panel = makePanel(true, unit.kind, unit.name);
        ASSERT_NE(panel, nullptr);
        // With {7, 5, 2} the panel has to draw three times: 7 and 5 are rejected and 2 is taken.
        // Stopping earlier would leave draws in the script.
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u) << "every draw above 4 is drawn again";
        for (const char* left : LEFT_PANELS) {
            // Comparing visibility with the name match checks both directions: the expected panel
            // shows and the other two do not.
            EXPECT_EQ(findWidget(panel, left)->isVisible(), std::string(left) == unit.leftPanel) << left;
        }
        // Widgets are numbered from 1, so index 0 stands for Loading_Skill1Name, Loading_Skill1Des
        // and SkillIcon1. The three parts of a row must show or hide together.
        for (size_t row = 0; row < unit.rows.size(); ++row) {
            const std::string number = std::to_string(row + 1);
            for (const std::string& widget :
                 {"Loading_Skill" + number + "Name", "Loading_Skill" + number + "Des", "SkillIcon" + number}) {
                EXPECT_EQ(findWidget(panel, widget)->isVisible(), unit.rows[row]) << widget;
            }
        }
        for (const auto& [widget, frame] : unit.frames) {
            EXPECT_EQ(frameOf(panel, widget), frame) << widget;
        }
        panel->removeFromParent();
    }
}

// Every picture any unit of the four lists shows is in the stand-in sheet, or a picture file.
TEST_F(IntroductionPanel, EveryUnitsPicturesExist) {
    // The order has to match the kind numbers, because kind 1 reads lists[0] (heroes) and kind 4
    // reads lists[3] (soldiers).
    const std::vector<std::string>* const lists[] = {&MainMenuBook::s_vHeroName, &MainMenuBook::s_vMentorName,
                                                     &MainMenuBook::s_vBossName, &MainMenuBook::s_vSoldierName};
    for (int kind = 1; kind <= 4; ++kind) {
        for (const std::string& name : *lists[kind - 1]) {
            // SteelSage is built five times, with window starts 0 to 4, so that the pictures of
            // each possible window are visited. Other units need one pass.
            for (int start = 0; start < (name == "SteelSage" ? 5 : 1); ++start) {
                SCOPED_TRACE(name + " " + std::to_string(start));
                Util::scriptRandom({start});
                LoadingLayer* panel = makePanel(true, kind, name);
                // Units that draw nothing leave the start in the script, so it is emptied before
                // the next panel.
                Util::scriptRandom({});
                // Walks the whole widget tree with an explicit stack, hidden branches included, so
                // pictures on panels that do not show are checked too.
                std::vector<const engine::Node*> open = {panel->m_ptrLoadingLayerPanel};
                while (!open.empty()) {
                    const engine::Node* node = open.back();
                    open.pop_back();
                    for (const engine::Node* child : node->getChildren()) {
                        open.push_back(child);
                    }
                    const auto* picture = dynamic_cast<const ImageView*>(node);
                    // An image view without a picture is normal here, since a unit fills just some
                    // of the widgets.
                    if (!picture || picture->getTextureFile().empty()) {
                        continue;
                    }
                    // The picture's type decides what its name means: a frame in the sprite frame
                    // cache, or the path of a separate file.
                    if (picture->getTextureResType() == engine::ui::TextureResType::PLIST) {
                        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                      picture->getTextureFile()),
                                  nullptr)
                            << picture->getTextureFile();
                    } else {
                        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(picture->getTextureFile()))
                            << picture->getTextureFile();
                    }
                }
                panel->removeFromParent();
            }
        }
    }
}

// The line's place depends on what was shown before, so the order of the show calls below matters.
TEST_F(IntroductionPanel, OnlyTheThreeSkillAssistingHeroesMoveTheDividingLineAndNothingMovesItBack) {
    LoadingLayer* panel = makePanel(false, 0, "");
    ImageView* line = panel->m_ptrLoading_PartitionLine2;
    const Widget* third = panel->m_ptrLoading_Skill3Des;
    ASSERT_NE(line, nullptr);
    const float laidOut = line->getPositionY();
    // The line belongs 15 below the bottom of the third description. With a description at y 200
    // and a height of 60, for example, it would go to 125.
    const float belowThird = third->getPositionY() - third->getContentSize().height - 15;
    // If the layout already had the line at that height, the checks below could not tell a moved
    // line from an untouched one.
    ASSERT_NE(laidOut, belowThird);

    // Both of these units fill two rows, one as a mentor and one as a boss, and neither may move
    // the line.
    panel->showMentor("Orvenko");
    panel->showBoss("Gorvash");
    EXPECT_EQ(line->getPositionY(), laidOut);
    panel->showMentor("Luminar");
    EXPECT_EQ(line->getPositionY(), belowThird);
    panel->showMentor("Orvenko");
    EXPECT_EQ(line->getPositionY(), belowThird) << "stays where the three-skill hero put it";
    EXPECT_FALSE(panel->m_ptrLoading_Skill3Name->isVisible()) << "but the third row goes";
    // A second three-skill hero gives the same height, so the line is placed from the third
    // description and not shifted by a step each time.
    panel->showMentor("Aldren");
    EXPECT_EQ(line->getPositionY(), belowThird);
}

// The first argument of makePanel picks the mode: true gives a loading screen, false a handbook
// page. Touches are passed straight to hideSelf instead of going through the event system.
TEST_F(IntroductionPanel, LoadingModeHasItsBarAndIgnoresTapsTheHandbooksHasNoBarAndHides) {
    LoadingLayer* loading = makePanel(true, 5, "Grunt");
    ASSERT_NE(loading->progressBar, nullptr) << "an unknown kind shows nothing but keeps the bar";
    EXPECT_EQ(loading->progressBar->getPercent(), 0);
    EXPECT_FALSE(loading->m_ptrLoading_LeftSkillPanel->isVisible());
    EXPECT_EQ(frameOf(loading, "Loading_RightPic"), "");
    loading->hideSelf(loading->m_ptrLoadingLayerPanel, Widget::TouchEventType::ENDED);
    EXPECT_TRUE(loading->isVisible());

    // A valid boss is passed on purpose: outside loading mode the picture stays empty until one of
    // the show methods is called.
    LoadingLayer* book = makePanel(false, 3, "Emberion");
    EXPECT_EQ(book->progressBar, nullptr);
    EXPECT_EQ(frameOf(book, "Loading_RightPic"), "") << "kind and name unused";
    EXPECT_FALSE(book->m_ptrLoading_LeftSkillPanel1->isVisible());
    for (Widget* tapped : {book->m_ptrLoadingLayerPanel, book->m_ptrLoading_LeftSkillPanel,
                           book->m_ptrLoading_LeftSkillPanel1, book->m_ptrLoading_LeftSuitPanel}) {
        EXPECT_TRUE(tapped->isTouchEnabled()) << tapped->getName();
        // The previous round hid the page, so it is shown again before the next widget is tapped.
        book->setVisible(true);
        book->hideSelf(tapped, Widget::TouchEventType::BEGAN);
        EXPECT_TRUE(book->isVisible()) << "the end of the touch only";
        book->hideSelf(tapped, Widget::TouchEventType::ENDED);
        EXPECT_FALSE(book->isVisible()) << tapped->getName();
    }
    // Hiding changes visibility alone, so the owner can show the same page again without building
    // a new one.
    EXPECT_EQ(book->getParent(), scene) << "stays its owner's child";
}

// At width 1136 the bar is 1142 wide and centred at 568, the right panel is at 656, the skill
// panels at 338 and the suit panel at 328. At 960 the same values are 966, 480, 480, 250 and 240.
TEST_F(IntroductionPanel, TheBarSpansTheScreenAndThePanelsFollowTheVisibleWidth) {
    for (const float width : {960.f, 1136.f}) {
        SCOPED_TRACE(width);
        // The view has to be in place before the panel is made, because the positions are worked
        // out from the visible width during creation.
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, width, 640)));
        LoadingLayer* panel = makePanel(true, 4, "Grunt");
        ASSERT_NE(panel->progressBar, nullptr);
        // The extra 6 lets the centred bar reach 3 past each side of the screen. With a height of
        // 13 and its centre at y 3, it also reaches 3.5 below the bottom edge.
        EXPECT_EQ(panel->progressBar->getContentSize(), engine::Size(width + 6, 13));
        EXPECT_EQ(panel->progressBar->getPosition(), engine::Vec2(width / 2, 3));
        EXPECT_EQ(panel->progressBar->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_TRUE(panel->m_ptrLoading_RightPicPanel->isVisible());
        EXPECT_EQ(panel->m_ptrLoading_RightPicPanel->getPositionX(), 480 + width - 960);
        EXPECT_EQ(panel->m_ptrLoading_LeftSkillPanel->getPositionX(), (width - 480) / 2 + 10);
        EXPECT_EQ(panel->m_ptrLoading_LeftSkillPanel1->getPositionX(), (width - 480) / 2 + 10);
        EXPECT_EQ(panel->m_ptrLoading_LeftSuitPanel->getPositionX(), (width - 480) / 2);
        EXPECT_EQ(panel->m_ptrLoading_LeftSuitPanel->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        panel->removeFromParent();
    }
}

// Without its layout the panel still shows (nothing) and the loading screen still gets its bar.
TEST_F(IntroductionPanel, APanelWithoutItsLayoutSkipsItsWidgetsAndKeepsItsBar) {
    const std::filesystem::path empty = std::filesystem::path(testsupport::dataDir()) / "no-assets";
    std::filesystem::create_directories(empty);
    // The root moves to an empty folder after SetUp has loaded the sheet and before any panel is
    // created, so it is the layout that the panels fail to find.
    engine::FileUtils::getInstance()->setResourceRoot(empty.string());
    for (int kind = 1; kind <= 4; ++kind) {
        // SteelSage needs a start for the window; 1 is within the accepted range, so one draw is
        // enough.
        Util::scriptRandom({1});
        LoadingLayer* panel = makePanel(true, kind, kind == 1 ? "SteelSage" : "Aldren");
        ASSERT_NE(panel, nullptr);
        // The widget fields stay null without a layout, so code that fills them in has to check
        // first. The bar does not come from the layout and must still be there.
        EXPECT_EQ(panel->m_ptrLoading_RightPic, nullptr);
        EXPECT_NE(panel->progressBar, nullptr) << kind;
    }
}

} // namespace
