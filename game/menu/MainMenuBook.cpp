/*
 * Builds the handbook's four pages once, when the layer is initialised, then only switches between
 * them. Each page goes through the same path: addCells makes a button per name and records it in
 * m_mapButtonName, then the page's add method locks or opens the cells from the player's profile.
 * Tab taps all end in choosePage, cell taps in showCell, which looks the button up in that map to
 * learn which unit to show. The name lists, the threshold tables and the button vectors are
 * matched by index, so they must stay in the same order and length.
 */
#include "game/menu/MainMenuBook.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "game/menu/LoadingLayer.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

namespace {

// The grid's numbers, in the page widget's coordinates. Cells hang from their top left corner, so
// LEFT and TOP are edges rather than centres. The last column starts at 43 + 147 × 5 = 778.
constexpr float CELL_SCALE = 1.15f;
constexpr int CELLS_PER_ROW = 6;
constexpr float CELL_LEFT = 43.f;
constexpr float CELL_STEP = 147.f;
constexpr float FIRST_ROW_TOP = 482.f;
constexpr float SECOND_ROW_TOP = 330.f;
constexpr size_t SUIT_PIECES = 5;
// The assisting heroes drawn in their "normal" look in the handbook: "Luminar" and "Aldren".
constexpr size_t FIRST_NORMAL_LOOK_MENTOR = 6;
constexpr size_t LAST_NORMAL_LOOK_MENTOR = 7;
// The assisting hero whose record also opens the first soldier ("SmallPig").
constexpr size_t PIG_KEEPER_RECORD = 5;

const char* const BOOK_TITLE = "Book_Title.png";
const char* const SLOT_PICTURE = "Title_Slot.png";

// Indexed by Page, in the coordinates of the tab bar the spots are added to. A new page needs its
// own entry here.
const engine::Vec2 RED_SPOT_POSITIONS[MainMenuBook::PAGE_COUNT] = {{166, 42}, {344, 42}, {523, 42}, {700, 42}};

// Thresholds as chapter × 100 + stage.
constexpr int MENTOR_THRESHOLDS[] = {102, 109, 204, 209, 301, 202, 406, 401, 204};
// One entry per boss name, in the same order. The last value, 505, repeats the fifth one, so the
// fifth and the ninth boss open together; the table need not ascend.
constexpr int BOSS_THRESHOLDS[] = {304, 310, 405, 410, 505, 509, 605, 610, 505};
// The soldiers but "SmallPig" (entry 0, its own rule) and "Grunt" (entry 1, always open).
constexpr int SOLDIER_THRESHOLDS[] = {0, 0, 102, 103, 102, 202, 205, 301, 402, 402, 306, 501};
constexpr int PIG_THRESHOLD = 202;

// Splits the threshold and compares chapter first, stage second. For 204 a player at 2-3 is
// refused, one at 2-4 passes, and one at 3-1 passes although stage 1 is below 4, because a later
// chapter outweighs any stage.
bool reached(int threshold) {
    const Player* player = Player::getInstance();
    const int chapter = threshold / 100;
    const int stage = threshold % 100;
    return player->m_nChapter > chapter || (player->m_nChapter == chapter && player->m_nStage >= stage);
}

// Locking is the cover and the disabled touch together. The cover is found again by its name, so
// lockCell and openCell must use the same one.
void lockCell(engine::ui::Button* cell) {
    // One grey cover is enough, whichever rule locks the cell again.
    if (!cell->getChildByName(Util::GREY_EFFECT_NAME)) {
        Util::createGreyEffectOnWidget(cell, MainMenuBook::LOCK_PICTURE);
    }
    cell->setTouchEnabled(false);
}

// Undoes both halves of lockCell. It also runs on cells that were never locked, as when a page
// opens a fresh button.
void openCell(engine::ui::Button* cell) {
    cell->removeChildByName(Util::GREY_EFFECT_NAME);
    cell->setTouchEnabled(true);
}

void setCellOpen(engine::ui::Button* cell, bool open) {
    if (open) {
        openCell(cell);
    } else {
        lockCell(cell);
    }
}

// The frame name is the page's prefix plus the unit's name, so renaming a list entry also changes
// the picture it asks for. On the mentor page entry 6 gives "Avatar_Luminar_normal.png", while
// entry 5 gives "Avatar_Elsmere.png".
std::string cellFrame(MainMenuBook::Page page, size_t entry, const std::string& name) {
    switch (page) {
    case MainMenuBook::MENTOR_PAGE:
        if (entry >= FIRST_NORMAL_LOOK_MENTOR && entry <= LAST_NORMAL_LOOK_MENTOR) {
            return "Avatar_" + name + "_normal.png";
        }
        return "Avatar_" + name + ".png";
    case MainMenuBook::BOSS_PAGE:
        return "BookBoss_" + name + ".png";
    case MainMenuBook::SOLDIER_PAGE:
        return "Soldier_" + name + ".png";
    default:
        return "Avatar_" + name + ".png";
    }
}

} // namespace

// The first name is the cell that addHero2Panel leaves open without any suit. The other names have
// to equal what Equipment::serialName returns for their suit, or the suit cannot open them.
const std::vector<std::string> MainMenuBook::s_vHeroName = {
    "SteelSage", "RazorSaint", "MossHermit", "VORNASKE", "MonkeyKing", "BrassKnight",
};
// The position of a name is also its index in MENTOR_THRESHOLDS and in the profile's mentor
// records, and positions 6 and 7 select the "_normal" pictures. Inserting a name anywhere but at
// the end shifts all of these.
const std::vector<std::string> MainMenuBook::s_vMentorName = {
    "BovrakChieftain", "Orvenko", "Theldrin", "Vessaran",  "Selvyne",
    "Elsmere",         "Luminar", "Aldren",   "TeddyBear",
};
const std::vector<std::string> MainMenuBook::s_vBossName = {
    "Gorvash",  "Morzekh", "Skarrith", "Zorvuntar",     "Nyxarch",
    "Xalthuun", "Pyrelle", "Emberion", "DarkSteelSage",
};
// Positions 0 and 1 have rules of their own in addSoidier2Panel; from position 2 on, the entry at
// the same index of SOLDIER_THRESHOLDS decides.
const std::vector<std::string> MainMenuBook::s_vSoldierName = {
    "SmallPig", "Grunt", "Raider",    "Shaman",         "Archer",   "CragTitan",
    "Treant",   "Ghost", "Mordenvyl", "SommonSkeleton", "Infernal", "Wrathward",
};

MainMenuBook* MainMenuBook::create() {
    return engine::initAndAutorelease(new MainMenuBook());
}

// Compiled here, where Sprite and LoadingLayer, only forward declared in the header, are complete
// types.
MainMenuBook::~MainMenuBook() = default;

bool MainMenuBook::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    // The member is a weak reference, so this layer has no hold on the panel until initWidgets
    // adds it as a child. It has to be made before initWidgets runs.
    m_ptrLoadingLayer = LoadingLayer::createLoadingLayer(false, 0, "");
    return initWidgets();
}

bool MainMenuBook::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Each row pairs the address of a member with a widget name and a touch handler. Only the
    // unselected tab looks get a real handler, so tapping the tab that is already chosen does not
    // switch pages.
    const WidgetBindingTable rows = {
        {&m_ptrShade, "MainMenuBookPanel", m_emptyTouchCallback},
        {&m_ptrMainMenuBookBGPanel, "MainMenuBookBGPanel", m_emptyTouchCallback},
        {&m_ptrBook_TabChosePanel, "Book_TabChosePanel", m_emptyTouchCallback},
        {&m_ptrBook_HeroPanel, "Book_HeroPanel", m_emptyTouchCallback},
        {&m_ptrBook_MentorPanel, "Book_MentorPanel", m_emptyTouchCallback},
        {&m_ptrBook_BossPanel, "Book_BossPanel", m_emptyTouchCallback},
        {&m_ptrBook_SoldierPanel, "Book_SoldierPanel", m_emptyTouchCallback},
        {&m_ptrBook_HeroChosenImage, "Book_HeroChosenImage", m_emptyTouchCallback},
        {&m_ptrBook_HeroNoChosenImage, "Book_HeroNoChosenImage",
         touchHandler(&MainMenuBook::Tab_HeroNoChosenCallback)},
        {&m_ptrBook_MentorChosenImage, "Book_MentorChosenImage", m_emptyTouchCallback},
        {&m_ptrBook_MentorNoChosenImage, "Book_MentorNoChosenImage",
         touchHandler(&MainMenuBook::Tab_MentorNoChosenCallback)},
        {&m_ptrBook_BossChosenImage, "Book_BossChosenImage", m_emptyTouchCallback},
        {&m_ptrBook_BossNoChosenImage, "Book_BossNoChosenImage",
         touchHandler(&MainMenuBook::Tab_BossNoChosenCallback)},
        {&m_ptrBook_SoldierChosenImage, "Book_SoldierChosenImage", m_emptyTouchCallback},
        {&m_ptrBook_SoldierNoChosenImage, "Book_SoldierNoChosenImage",
         touchHandler(&MainMenuBook::Tab_SoldierNoChosenCallback)},
    };
    // A layout that cannot be read has been logged by the reader: no handbook is made.
    if (!initLayout(layout, rows)) {
        return false;
    }
    layerOffsetAdjustment(m_ptrMainMenuBookBGPanel, BOOK_TITLE, SLOT_PICTURE);
    // Added hidden, above the pages; showCell makes it visible on the first tap of an open cell.
    if (LoadingLayer* panel = m_ptrLoadingLayer.get()) {
        addChild(panel, PANEL_Z_ORDER);
        panel->setVisible(false);
    }
    // From here on the order matters: the spots need the bound tab bar, and the cells need the
    // bound page panels as parents.
    createRedSpot();
    addHero2Panel();
    addMentor2Panel();
    addBoss2Panel();
    addSoidier2Panel();
    return true;
}

void MainMenuBook::createRedSpot() {
    // A reference into the profile, not a copy, so the fill at the end clears the player's own
    // marks.
    std::array<bool, PAGE_COUNT>& marks = Player::getInstance()->BookNewMarks;
    for (size_t page = 0; page < PAGE_COUNT; ++page) {
        engine::Sprite* spot = Util::createFrameSprite(RED_SPOT_FRAME);
        // Without a frame or a tab bar the page just gets no spot; its weak reference stays empty
        // and hideRedSpot passes over it.
        if (!spot || !m_ptrBook_TabChosePanel) {
            continue;
        }
        spot->setPosition(RED_SPOT_POSITIONS[page]);
        spot->setVisible(marks[page]);
        m_ptrBook_TabChosePanel->addChild(spot, RED_SPOT_Z_ORDER);
        m_ptrRedSpots[page] = spot;
    }
    // The marks live until the handbook shows them once; they are not saved.
    marks.fill(false);
}

// pages

void MainMenuBook::addCells(Page page, const std::vector<std::string>& names,
                            std::vector<engine::ui::Button*>& cells,
                            void (MainMenuBook::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType)) {
    // The cells are created even when the page widget is missing, because the calling methods
    // index the button vector by entry and expect one cell per name.
    engine::ui::Widget* const pageWidget = pageWidgets(page).page;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string frame = cellFrame(page, i, names[i]);
        // The same frame serves as normal and pressed picture, and the disabled picture is left
        // empty; the locked look comes from lockCell's cover instead.
        engine::ui::Button* cell = engine::ui::Button::create(frame, frame, "", engine::ui::TextureResType::PLIST);
        cells.push_back(cell);
        cell->setScale(CELL_SCALE);
        cell->setAnchorPoint(engine::Vec2(0.f, 1.f));
        if (pageWidget) {
            pageWidget->addChild(cell);
        }
        cell->addTouchEventListener(touchHandler(handler));
        // The link from a tapped button back to its unit. The key is the bare pointer and is only
        // compared, so the map does not keep the cell alive.
        m_mapButtonName[cell] = names[i];
        // Entry 7 falls in column 7 % 6 = 1 and, not being below 6, in the second row: x = 43 +
        // 147 = 190, y = 330. There are only two rows, so a list of more than 12 names would lay
        // entry 12 over entry 6.
        const float column = static_cast<float>(i % CELLS_PER_ROW);
        cell->setPosition(CELL_LEFT + CELL_STEP * column, i < CELLS_PER_ROW ? FIRST_ROW_TOP : SECOND_ROW_TOP);
    }
}

void MainMenuBook::addHero2Panel() {
    addCells(HERO_PAGE, s_vHeroName, m_vHeroButtons, &MainMenuBook::HeroButtonCallback);
    // Starts at 1, so the first hero stays open. The others are all locked first, and the suits
    // then open their own.
    for (size_t i = 1; i < m_vHeroButtons.size(); ++i) {
        lockCell(m_vHeroButtons[i]);
    }
    // A complete suit (a bag column of five pieces) opens the hero entry of its name, if it has one.
    for (const std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        // Checking the size first also guarantees that front() has an element to read.
        if (column.size() != SUIT_PIECES) {
            continue;
        }
        const std::string suit = Equipment::serialName(column.front().m_eSerial);
        const auto entry = std::find(s_vHeroName.begin(), s_vHeroName.end(), suit);
        if (entry != s_vHeroName.end()) {
            // The offset of the name in the list is the index of its cell. A complete "RazorSaint"
            // suit opens cell 1; a second one changes nothing more.
            openCell(m_vHeroButtons[static_cast<size_t>(entry - s_vHeroName.begin())]);
        }
    }
}

void MainMenuBook::addMentor2Panel() {
    addCells(MENTOR_PAGE, s_vMentorName, m_vMentorButtons, &MainMenuBook::MentorButtonCallback);
    // Record i is cell i; a longer list than the page has no cells for the rest.
    const std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    // The smaller of the two sizes bounds the loop, so a profile with fewer records than cells is
    // fine too. Cells without a record are not locked here and stay as they were created.
    for (size_t i = 0; i < std::min(records.size(), m_vMentorButtons.size()); ++i) {
        setCellOpen(m_vMentorButtons[i], !records[i].m_bLock);
    }
    // A second pass that only opens: a hero still locked in the records shows as open once its
    // stage is reached, and an owned one is not locked again for want of progress. This pass has
    // to follow the records, or they would close what it opened.
    for (size_t i = 0; i < m_vMentorButtons.size(); ++i) {
        if (reached(MENTOR_THRESHOLDS[i])) {
            openCell(m_vMentorButtons[i]);
        }
    }
}

void MainMenuBook::addBoss2Panel() {
    addCells(BOSS_PAGE, s_vBossName, m_vBossButtons, &MainMenuBook::BossButtonCallback);
    for (size_t i = 0; i < m_vBossButtons.size(); ++i) {
        // Progress alone decides here. The first boss, with 304, is locked at 3-3 and open from
        // 3-4 on.
        setCellOpen(m_vBossButtons[i], reached(BOSS_THRESHOLDS[i]));
    }
}

void MainMenuBook::addSoidier2Panel() {
    addCells(SOLDIER_PAGE, s_vSoldierName, m_vSoldierButtons, &MainMenuBook::SoldierButtonCallback);
    // The pig comes with its keeper: open once that assisting hero is owned, or from 2-2 on.
    const std::vector<Mentor::BasicInfo>& records = Player::getInstance()->m_vMentorInfos;
    // The size is tested before the index, so a profile with five records or fewer counts as not
    // owning the keeper, and the threshold alone decides.
    const bool keeperOwned = records.size() > PIG_KEEPER_RECORD && !records[PIG_KEEPER_RECORD].m_bLock;
    setCellOpen(m_vSoldierButtons[0], keeperOwned || reached(PIG_THRESHOLD));
    // Entry 0 was settled above and entry 1 gets no lock at all, so their zeros in the table are
    // not read.
    for (size_t i = 2; i < m_vSoldierButtons.size(); ++i) {
        setCellOpen(m_vSoldierButtons[i], reached(SOLDIER_THRESHOLDS[i]));
    }
}

// tabs

MainMenuBook::PageWidgets MainMenuBook::pageWidgets(Page page) const {
    // The one place that ties a page to its widgets; adding cells and switching tabs both go
    // through it. An unlisted value falls back to the hero page.
    switch (page) {
    case MENTOR_PAGE:
        return {m_ptrBook_MentorPanel, m_ptrBook_MentorChosenImage, m_ptrBook_MentorNoChosenImage};
    case BOSS_PAGE:
        return {m_ptrBook_BossPanel, m_ptrBook_BossChosenImage, m_ptrBook_BossNoChosenImage};
    case SOLDIER_PAGE:
        return {m_ptrBook_SoldierPanel, m_ptrBook_SoldierChosenImage, m_ptrBook_SoldierNoChosenImage};
    default:
        return {m_ptrBook_HeroPanel, m_ptrBook_HeroChosenImage, m_ptrBook_HeroNoChosenImage};
    }
}

// Leaves no page showing and no tab selected, so the caller has to show one afterwards, as
// choosePage does.
void MainMenuBook::setPanelAndTab() {
    for (int page = HERO_PAGE; page < PAGE_COUNT; ++page) {
        const PageWidgets widgets = pageWidgets(static_cast<Page>(page));
        Util::setShown({widgets.page}, false);
        Util::setShown({widgets.chosen}, false);
        Util::setShown({widgets.notChosen}, true);
    }
}

void MainMenuBook::hideRedSpot(Page page) {
    // The weak reference is empty when no spot was made for this page or the spot has since gone.
    if (engine::Sprite* spot = m_ptrRedSpots[page].get()) {
        spot->setVisible(false);
    }
}

void MainMenuBook::choosePage(engine::Ref* sender, Page page) {
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/tab_click");
    // Everything is reset first, so choosePage need not know which page was showing before.
    setPanelAndTab();
    const PageWidgets widgets = pageWidgets(page);
    Util::setShown({widgets.chosen}, true);
    Util::setShown({widgets.notChosen}, false);
    Util::setShown({widgets.page}, true);
    hideRedSpot(HERO_PAGE);
    hideRedSpot(page);
    if (page != HERO_PAGE) {
        // createRedSpot already cleared the marks when the handbook opened; this also drops one
        // set for this page since then.
        Player::getInstance()->BookNewMarks[page] = false;
    }
}

void MainMenuBook::Tab_HeroNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Only the lifted finger counts; the press, moves and a cancelled touch pass through here
    // without effect. The other tab and cell handlers filter in the same way.
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        choosePage(sender, HERO_PAGE);
    }
}

void MainMenuBook::Tab_MentorNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        choosePage(sender, MENTOR_PAGE);
    }
}

void MainMenuBook::Tab_BossNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        choosePage(sender, BOSS_PAGE);
    }
}

void MainMenuBook::Tab_SoldierNoChosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        choosePage(sender, SOLDIER_PAGE);
    }
}

// cells

void MainMenuBook::showCell(engine::Ref* sender, void (LoadingLayer::*show)(std::string)) {
    auto* cell = dynamic_cast<engine::ui::Button*>(sender);
    // A sender that is not a button casts to null, which is not a key in the map, so this one
    // lookup turns away both foreign senders and unknown buttons.
    const auto entry = m_mapButtonName.find(cell);
    if (entry == m_mapButtonName.end()) {
        return;
    }
    Util::handleButtonCallBack(cell);
    Util::playSound("Audio/MainMenu/main_button_click");
    m_ptrLastButton = cell;
    if (LoadingLayer* panel = m_ptrLoadingLayer.get()) {
        // The panel is reused for every tap: it is made visible, and the page's own show method
        // then fills it with the name stored for the cell.
        panel->setVisible(true);
        (panel->*show)(entry->second);
    }
}

void MainMenuBook::HeroButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        // The cell handlers differ only in the LoadingLayer method they pass on, so a name is
        // always shown as the kind of unit its page lists.
        showCell(sender, &LoadingLayer::showHero);
    }
}

void MainMenuBook::MentorButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        showCell(sender, &LoadingLayer::showMentor);
    }
}

void MainMenuBook::BossButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        showCell(sender, &LoadingLayer::showBoss);
    }
}

void MainMenuBook::SoldierButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        showCell(sender, &LoadingLayer::showSoldier);
    }
}
