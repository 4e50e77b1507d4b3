/*
 * Opens the handbook on profiles with a chosen stage, hero records and bag, and checks which unit
 * cells open and how the tabs, their red spots and the unit panel react. The profile has to be set
 * up before the book is created, because creation decides the open cells and takes the new marks
 * over from the profile into its spots. Cells and names are parallel lists joined by index. A tap
 * on an open cell fills one shared panel, which the following taps reuse. The last test takes the
 * player's way in through the menu and out through the title bar.
 */
#include "game/menu/MainMenuBook.h"

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/menu/LoadingLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/services/Util.h"
#include "game/ui/TitleLayer.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::ui::Button;
using engine::ui::Widget;

// Starts with the assisting heroes locked and the bag empty, so that a cell opens for the reason a
// test sets up and no other. Progress is left to the tests, which call reach() where it matters.
class UnitHandbook : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Both picture sheets are loaded up front, since a test may open the book without making
        // the menu first.
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("UI/MainMenu/MainMenuScene/MainMenuScene.plist");
        frames->addSpriteFramesWithFile("UI/Misc/Loading/Loading.plist");
        lockEveryAssistingHero();
        player()->m_vInventory.clear();
    }

    // A profile at chapter-stage whose assisting heroes are all locked and whose bag is empty.
    static void reach(int32_t chapter, int32_t stage) {
        player()->m_nChapter = chapter;
        player()->m_nStage = stage;
    }
    static void lockEveryAssistingHero() {
        for (Mentor::BasicInfo& record : player()->m_vMentorInfos) {
            record.m_bLock = true;
        }
    }
    // A bag column of `pieces` whole items of one suit.
    static void addSuitColumn(Equipment::Serial serial, int pieces) {
        std::vector<Equipment> column;
        for (int part = 0; part < pieces; ++part) {
            column.emplace_back(serial, static_cast<Equipment::Type>(part), false, 1, 1, 0, part);
        }
        player()->m_vInventory.push_back(column);
    }

    // A failed creation is handed back as null, so the caller's assertion reports it; otherwise
    // the scene holds the book until the test removes it.
    MainMenuBook* openBook() {
        MainMenuBook* book = MainMenuBook::create();
        if (book) {
            scene->addChild(book);
        }
        return book;
    }

    // Judges by the grey cover and reports a failure if the touch flag does not say the opposite.
    static bool isOpen(const Button* cell) {
        const bool grey = cell->getChildByName(Util::GREY_EFFECT_NAME) != nullptr;
        EXPECT_EQ(grey, !cell->isTouchEnabled()) << "a grey cell takes no tap, an open one does";
        return !grey;
    }
    // The open state of each named cell of a page.
    static std::map<std::string, bool> openCells(const std::vector<Button*>& cells,
                                                 const std::vector<std::string>& names) {
        // Relies on the two lists having the same order and on a name for each cell, as names[i]
        // is read without a check.
        std::map<std::string, bool> open;
        for (size_t i = 0; i < cells.size(); ++i) {
            open[names[i]] = isOpen(cells[i]);
        }
        return open;
    }
    static const LoadingLayer* panelOf(const MainMenuBook* book) { return book->m_ptrLoadingLayer.get(); }
    static std::string shownPicture(const MainMenuBook* book) {
        return panelOf(book)->m_ptrLoading_RightPic->getTextureFile();
    }
};

TEST_F(UnitHandbook, CellsOpenByProgressRecordsAndCompleteSuits) {
    // The expected map names the cells a case is about; the state of the others is not checked.
    struct Case {
        const char* label;
        int32_t chapter, stage;
        std::vector<size_t> unlockedRecords;
        std::vector<std::pair<Equipment::Serial, int>> bagColumns;
        std::map<std::string, bool> expected; // name → open, over all four pages
    };
    // Neighbouring stages close in on a threshold: Luminar is shut at 4-5 and open at 4-6. The
    // case 4-1 shows that the chapter counts before the stage, as Morzekh, opened at 3-10, stays
    // open at stage 1. Record numbers match the cells of the assisting heroes' page, so 8 is
    // TeddyBear.
    const Case cases[] = {
        {"a new player at 1-1", 1, 1, {}, {},
         {{"SteelSage", true}, {"RazorSaint", false}, {"BrassKnight", false}, {"Grunt", true},
          {"Raider", false}, {"Shaman", false}, {"Archer", false}, {"SmallPig", false},
          {"BovrakChieftain", false}, {"Gorvash", false}, {"DarkSteelSage", false}}},
        {"1-2", 1, 2, {}, {},
         {{"BovrakChieftain", true}, {"Raider", true}, {"Archer", true}, {"Shaman", false}}},
        {"1-3", 1, 3, {}, {}, {{"Shaman", true}, {"Orvenko", false}}},
        {"3-9", 3, 9, {}, {}, {{"Gorvash", true}, {"Morzekh", false}, {"Infernal", true}}},
        {"3-10", 3, 10, {}, {}, {{"Morzekh", true}, {"Skarrith", false}}},
        {"4-1", 4, 1, {}, {}, {{"Morzekh", true}, {"Aldren", true}, {"Luminar", false}}},
        {"4-5", 4, 5, {}, {}, {{"Luminar", false}, {"Skarrith", true}}},
        {"4-6", 4, 6, {}, {}, {{"Luminar", true}}},
        {"5-4", 5, 4, {}, {}, {{"Nyxarch", false}, {"DarkSteelSage", false}}},
        {"5-5", 5, 5, {}, {}, {{"Nyxarch", true}, {"DarkSteelSage", true}, {"Xalthuun", false}}},
        {"6-10", 6, 10, {}, {},
         {{"Emberion", true}, {"Wrathward", true}, {"SteelSage", true}, {"RazorSaint", false}}},
        {"owned assisting heroes open before their stage", 1, 1, {3, 8}, {},
         {{"Vessaran", true}, {"TeddyBear", true}, {"Theldrin", false}}},
        {"the pig comes with its keeper before 2-2", 1, 1, {5}, {}, {{"Elsmere", true}, {"SmallPig", true}}},
        {"the pig at 2-2 without its keeper", 2, 2, {}, {}, {{"SmallPig", true}, {"CragTitan", true}}},
        {"not at 2-1", 2, 1, {}, {}, {{"SmallPig", false}, {"CragTitan", false}}},
        {"complete suits open their heroes", 1, 1, {},
         {{Equipment::RazorSaint, 5}, {Equipment::BrassKnight, 5}},
         {{"RazorSaint", true}, {"BrassKnight", true}, {"MossHermit", false}}},
        {"four pieces open nothing, a suit without an entry neither", 1, 1, {},
         {{Equipment::MossHermit, 4}, {Equipment::ShellStriders, 5}},
         {{"MossHermit", false}, {"RazorSaint", false}, {"VORNASKE", false}, {"MonkeyKing", false},
          {"BrassKnight", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one profile, so records and bag are reset first; an unlocked hero or a
        // suit from the case before would open cells here.
        lockEveryAssistingHero();
        player()->m_vInventory.clear();
        reach(c.chapter, c.stage);
        for (size_t record : c.unlockedRecords) {
            player()->m_vMentorInfos[record].m_bLock = false;
        }
        for (const auto& [serial, pieces] : c.bagColumns) {
            addSuitColumn(serial, pieces);
        }
        MainMenuBook* book = openBook();
        ASSERT_NE(book, nullptr);
        std::map<std::string, bool> open = openCells(book->m_vHeroButtons, MainMenuBook::s_vHeroName);
        // merge() leaves out a name that is already in the map, so the four pages need distinct
        // names for each cell's state to be seen.
        open.merge(openCells(book->m_vMentorButtons, MainMenuBook::s_vMentorName));
        open.merge(openCells(book->m_vBossButtons, MainMenuBook::s_vBossName));
        open.merge(openCells(book->m_vSoldierButtons, MainMenuBook::s_vSoldierName));
        for (const auto& [name, expected] : c.expected) {
            // at() throws on a name that no page has, where the index operator would add it as
            // closed and let a misspelled name pass.
            EXPECT_EQ(open.at(name), expected) << name;
        }
        book->removeFromParent();
    }
}

TEST_F(UnitHandbook, CellsStandInTheTwoRowGridWithTheirPagesPictures) {
    reach(1, 1);
    MainMenuBook* book = openBook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->m_vSoldierButtons.size(), 12u);
    // A row holds six cells, so index 6 opens the second row: x is back at 43 and y is 152 lower,
    // at 330. Index 5 ends the first row at 43 + 147 x 5 = 778.
    const Button* seventh = book->m_vSoldierButtons[6];
    EXPECT_EQ(seventh->getParent(), book->m_ptrBook_SoldierPanel);
    EXPECT_EQ(seventh->getPosition(), engine::Vec2(43, 330));
    EXPECT_EQ(book->m_vSoldierButtons[5]->getPosition(), engine::Vec2(43 + 147 * 5, 482));
    EXPECT_EQ(seventh->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_FLOAT_EQ(seventh->getScale(), 1.15f);
    EXPECT_EQ(seventh->getNormalFile(), "Soldier_Treant.png");
    // The picture names follow no single pattern: the cells 6 and 7 carry a suffix that cell 8
    // does not have, so they are checked one by one.
    EXPECT_EQ(book->m_vMentorButtons[6]->getNormalFile(), "Avatar_Luminar_normal.png");
    EXPECT_EQ(book->m_vMentorButtons[7]->getNormalFile(), "Avatar_Aldren_normal.png");
    EXPECT_EQ(book->m_vMentorButtons[8]->getNormalFile(), "Avatar_TeddyBear.png");
    EXPECT_EQ(book->m_vBossButtons[0]->getNormalFile(), "BookBoss_Gorvash.png");
    EXPECT_EQ(book->m_vHeroButtons[0]->getNormalFile(), "Avatar_SteelSage.png");
    // The names of the four pages are kept in one map, 36 in total, 12 of them the soldiers'.
    EXPECT_EQ(book->m_mapButtonName.size(), 36u);
    // The panel exists from the start and stays hidden until a cell is tapped.
    EXPECT_FALSE(panelOf(book)->isVisible());
    EXPECT_EQ(panelOf(book)->getLocalZOrder(), MainMenuBook::PANEL_Z_ORDER);
}

// Records beyond the page's nine cells are not read into cells that do not exist.
TEST_F(UnitHandbook, AProfileWithMoreRecordsThanCellsOpensOnlyThoseWithACell) {
    reach(1, 1);
    Mentor::BasicInfo extra;
    extra.m_bLock = false;
    // The added record is unlocked, so reading past the last cell would try to open something.
    // Record 0 is unlocked as well, to show that the records with a cell are still read.
    player()->m_vMentorInfos.push_back(extra);
    player()->m_vMentorInfos[0].m_bLock = false;
    MainMenuBook* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(isOpen(book->m_vMentorButtons[0]));
    // The last cell keeps to its own locked record and does not take the state of the extra one
    // behind it.
    EXPECT_FALSE(isOpen(book->m_vMentorButtons[8]));
}

TEST_F(UnitHandbook, TabSpotsShowTheMarksOnceAndTheTabsHideThem) {
    // The marks stand in the order of the page constants, hero, assisting hero, boss and soldier,
    // which also index the spots.
    player()->BookNewMarks = {true, true, true, false};
    MainMenuBook* book = openBook();
    ASSERT_NE(book, nullptr);
    const auto spotShown = [book](int page) { return book->m_ptrRedSpots[page].get()->isVisible(); };
    EXPECT_TRUE(spotShown(MainMenuBook::HERO_PAGE));
    EXPECT_TRUE(spotShown(MainMenuBook::MENTOR_PAGE));
    EXPECT_TRUE(spotShown(MainMenuBook::BOSS_PAGE));
    EXPECT_FALSE(spotShown(MainMenuBook::SOLDIER_PAGE));
    EXPECT_EQ(book->m_ptrRedSpots[MainMenuBook::BOSS_PAGE].get()->getPosition(), engine::Vec2(523, 42));
    EXPECT_EQ(book->m_ptrRedSpots[MainMenuBook::BOSS_PAGE].get()->getParent(), book->m_ptrBook_TabChosePanel);
    // Opening the book uses the marks up: from here on the spots alone carry them, for as long as
    // this book is open.
    EXPECT_EQ(player()->BookNewMarks, (std::array<bool, 4>{false, false, false, false})) << "cleared";

    // the boss tab: its page, its selected look, the hero's and its own spots go
    EXPECT_TRUE(book->m_ptrBook_HeroPanel->isVisible()) << "the layout's first page";
    // The hero page was on view until this tap, so its spot counts as seen and goes together with
    // the boss page's.
    tapWidget(book->m_ptrBook_BossNoChosenImage);
    EXPECT_TRUE(book->m_ptrBook_BossPanel->isVisible());
    EXPECT_FALSE(book->m_ptrBook_HeroPanel->isVisible());
    EXPECT_TRUE(book->m_ptrBook_BossChosenImage->isVisible());
    // Each tab is a pair of pictures, chosen and not chosen, of which one shows at a time; the tap
    // has to swap the pair here and swap the hero's back.
    EXPECT_FALSE(book->m_ptrBook_BossNoChosenImage->isVisible());
    EXPECT_TRUE(book->m_ptrBook_HeroNoChosenImage->isVisible());
    EXPECT_FALSE(spotShown(MainMenuBook::HERO_PAGE));
    EXPECT_FALSE(spotShown(MainMenuBook::BOSS_PAGE));
    EXPECT_TRUE(spotShown(MainMenuBook::MENTOR_PAGE)) << "another tab's spot stays";

    // A mark raised while the book is already open is cleared by the tab as well, not just by the
    // opening.
    player()->BookNewMarks[MainMenuBook::SOLDIER_PAGE] = true;
    runFrames(5);
    tapWidget(book->m_ptrBook_SoldierNoChosenImage);
    EXPECT_TRUE(book->m_ptrBook_SoldierPanel->isVisible());
    EXPECT_FALSE(book->m_ptrBook_BossPanel->isVisible());
    EXPECT_FALSE(player()->BookNewMarks[MainMenuBook::SOLDIER_PAGE]) << "a tab clears its page's mark";

    book->removeFromParent();
    MainMenuBook* again = openBook();
    // With the marks used up, a second book has nothing to show on any tab.
    for (int page = 0; page < MainMenuBook::PAGE_COUNT; ++page) {
        EXPECT_FALSE(again->m_ptrRedSpots[page].get()->isVisible()) << page;
    }
}

TEST_F(UnitHandbook, AnOpenCellShowsItsUnitALockedOneTakesNoTap) {
    // At 1-2 the soldiers' page has both kinds of cell: Raider is open and Shaman, which needs
    // 1-3, is not.
    reach(1, 2);
    MainMenuBook* book = openBook();
    ASSERT_NE(book, nullptr);
    tapWidget(book->m_ptrBook_SoldierNoChosenImage);
    tapWidget(book->m_vSoldierButtons[3]); // "Shaman", locked at 1-2
    EXPECT_FALSE(panelOf(book)->isVisible());
    // The tap must leave no trace: no panel, and no button remembered as the last one.
    EXPECT_EQ(book->m_ptrLastButton, nullptr);

    tapWidget(book->m_vSoldierButtons[2]); // "Raider"
    EXPECT_TRUE(panelOf(book)->isVisible());
    EXPECT_EQ(shownPicture(book), "UI/Misc/Loading/PicDes_Raider.jpg");
    // The skill's name comes with the picture, and which fields are filled depends on the page:
    // here a soldier's, further down an assisting hero's skill icon.
    EXPECT_EQ(panelOf(book)->m_ptrLoading_Skill1Name->getTextureFile(), "SkillName_Raider.png")
        << "the soldier's show";
    EXPECT_EQ(book->m_ptrLastButton, book->m_vSoldierButtons[2]);

    // A tap on the panel itself closes it and gives the cells below free for the next tap.
    tapWidget(panelOf(book)->m_ptrLoadingLayerPanel);
    EXPECT_FALSE(panelOf(book)->isVisible());
    runFrames(5);
    tapWidget(book->m_vSoldierButtons[1]); // "Grunt"
    EXPECT_TRUE(panelOf(book)->isVisible());
    // The same panel is shown again, so the picture of the unit before has to be replaced.
    EXPECT_EQ(shownPicture(book), "UI/Misc/Loading/PicDes_Grunt.jpg");

    tapWidget(panelOf(book)->m_ptrLoadingLayerPanel);
    tapWidget(book->m_ptrBook_MentorNoChosenImage);
    // This cell is open through progress alone, as 1-2 is reached while its record is still
    // locked.
    tapWidget(book->m_vMentorButtons[0]); // "BovrakChieftain"
    EXPECT_EQ(panelOf(book)->m_ptrSkillIcon1->getTextureFile(), "BovrakChieftain_Skill1.png")
        << "the assisting hero's show";
}

TEST_F(UnitHandbook, TheMenusHandbookButtonOpensItAndHidesTheMarker) {
    reach(1, 1);
    // Raised before the menu is made, so that the menu finds the mark and shows its marker from
    // the start.
    player()->BookNewMarks[MainMenuBook::BOSS_PAGE] = true;
    player()->m_nGuideStep2 |= 1u; // past the first lesson, whose mask covers the map
    MainMenuScene* menu = MainMenuScene::create();
    scene->addChild(menu);
    runPastMenuEntry();
    const engine::Node* marker = menu->m_ptrBookRedSpot.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    tapWidget(menu->m_ptrMainMenu_BookButton);
    MainMenuBook* book = nullptr;
    for (engine::Node* child : menu->getChildren()) {
        if (auto* found = dynamic_cast<MainMenuBook*>(child)) {
            // The search goes on after the first match, so a tap that opened two handbooks fails
            // here.
            EXPECT_EQ(book, nullptr) << "one handbook";
            book = found;
        }
    }
    ASSERT_NE(book, nullptr);
    // The hint moves inward: the menu's marker goes, and the spot on the boss tab now shows where
    // the new entry is.
    EXPECT_FALSE(marker->isVisible());
    EXPECT_TRUE(book->m_ptrRedSpots[MainMenuBook::BOSS_PAGE].get()->isVisible());

    // Closing may free the book, so it is watched through a weak reference; the check below
    // accepts a book that is freed or one that is merely taken off the menu.
    const engine::WeakRef<MainMenuBook> open(book);
    tapWidget(book->getTitleLayer()->m_ptrReturnButton);
    runFrames(1);
    EXPECT_TRUE(open.get() == nullptr || open.get()->getParent() == nullptr) << "the title bar's return closes it";
}

} // namespace
