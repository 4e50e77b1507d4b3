/*
 * Builds the picture panel that introduces one unit, and fills it by turning the unit's name into
 * picture names. Creation first binds the layout's widgets to members and spreads the panels over
 * the visible width, because the show steps work on those members. A show step then loads the
 * large picture from its own file, picks one of three left panels and loads sprite frames into it,
 * so the sheet with these frames has to be cached beforehand. In loading mode creation runs one
 * show step and adds the bar; in handbook mode it stops after the widgets.
 */
#include "game/menu/LoadingLayer.h"

#include "engine/director/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "game/services/Util.h"

#include <iterator>

namespace {

// Half of this hangs over each side, as the bar is centred: at a visible width of 1136 the bar is
// 1142 wide and runs from -3 to 1139.
constexpr float BAR_EXTRA_WIDTH = 6.f;
constexpr float BAR_HEIGHT = 13.f;
// The middle of the bar, not its lower edge: 13 high around 3, it spans -3.5 to 9.5, so its lowest
// part lies below the screen.
constexpr float BAR_Y = 3.f;
// The left panels stand centred on the left half of the screen; the skill panels 10 further right.
constexpr float LEFT_HALF_OFFSET = 480.f;
constexpr float SKILL_PANEL_SHIFT = 10.f;
constexpr float PARTITION_LINE_GAP = 15.f;
// The hero's skills come in five windows of four; the window's start is three random bits.
constexpr int HERO_SKILL_WINDOWS = 5;
// Neighbouring windows overlap and differ by one skill, so 5 windows of 4 need 5 + 4 - 1 = 8 names
// in s_vHeroSkillName. Changing one of these three numbers means changing another.
constexpr int HERO_SKILL_ROWS = 4;
constexpr int THREE_BITS = 7;

const char PNG[] = ".png";

// Asked for on each call rather than stored, because the width follows the resolution in force,
// which the loading scene sets before it creates the panel.
float visibleWidth() {
    return engine::Director::getInstance()->getVisibleSize().width;
}

// Changes x only, so the height given by the layout stays; a widget that was not bound comes in as
// null and is skipped.
void placeAt(engine::Node* node, float x) {
    if (node) {
        node->setPositionX(x);
    }
}

// As wide as the screen: the panel dims and takes every tap, also beside the 960-wide layout.
void spanWidth(engine::Node* node, float width) {
    if (node) {
        node->setContentSize(engine::Size(width, node->getContentSize().height));
    }
}

} // namespace

// The order decides which skills appear together: window 0 is WhirlWind to RushKill, window 4 is
// VORNASKE to HayCutter. The words become parts of frame names, so their spelling, capitals
// included, has to match the sheet.
const std::vector<std::string> LoadingLayer::s_vHeroSkillName = {
    "WhirlWind", "MirrorMaster", "HpTotem", "RushKill", "VORNASKE", "HillMash", "SoulSwallow", "HayCutter",
};

// Runs init before any show step, since the show steps load pictures into the widgets that init
// binds. The result of init is not tested, so the caller gets a panel in either case.
LoadingLayer* LoadingLayer::createLoadingLayer(bool loading, int kind, const std::string& name) {
    auto* panel = new LoadingLayer();
    // A panel whose layout could not be read still serves: its show steps skip the missing widgets and
    // the loading screen still gets its bar.
    panel->init();
    engine::autoreleased(panel);
    // Set after init without harm, because the tap handler bound there reads the flag only when a
    // tap arrives.
    panel->loading = loading;
    if (!loading) {
        return panel;
    }
    // The numbers must stay in step with the order of the name lists in
    // LoadingScene::initLoadingLayer, which passes list position plus one as the kind.
    switch (kind) {
    case HERO:
        panel->showHero(name);
        break;
    case MENTOR:
        panel->showMentor(name);
        break;
    case BOSS:
        panel->showBoss(name);
        break;
    case SOLDIER:
        panel->showSoldier(name);
        break;
    default:
        break;
    }
    panel->initLoadingBar();
    return panel;
}

bool LoadingLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    return initWidgets();
}

// Each table row ties a member's address to a widget name in the layout and to a touch callback,
// and initLayout works through the table. Placement comes after binding, as it reads the bound
// members; if the layout fails, nothing is placed.
bool LoadingLayer::initWidgets() {
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE);
    // Given to the full-width panel and the three left panels only; the other widgets get the
    // empty callback.
    const TouchCallback hide = touchHandler(&LoadingLayer::hideSelf);
    const WidgetBindingTable rows = {
        {&m_ptrLoadingLayerPanel, "LoadingLayerPanel", hide},
        {&m_ptrLoadingLayerBGPanel, "LoadingLayerBGPanel", m_emptyTouchCallback},
        {&m_ptrLoading_RightPicPanel, "Loading_RightPicPanel", m_emptyTouchCallback},
        {&m_ptrLoading_LeftSkillPanel, "Loading_LeftSkillPanel", hide},
        {&m_ptrLoading_LeftSkillPanel1, "Loading_LeftSkillPanel1", hide},
        {&m_ptrLoading_LeftSuitPanel, "Loading_LeftSuitPanel", hide},
        {&m_ptrLoading_PartitionLine2, "Loading_PartitionLine2", m_emptyTouchCallback},
        {&m_ptrLoading_RightPic, "Loading_RightPic", m_emptyTouchCallback},
        {&m_ptrLoading_1WordDes, "Loading_1WordDes", m_emptyTouchCallback},
        {&m_ptrLoading_Skill1Name, "Loading_Skill1Name", m_emptyTouchCallback},
        {&m_ptrLoading_Skill2Name, "Loading_Skill2Name", m_emptyTouchCallback},
        {&m_ptrLoading_Skill3Name, "Loading_Skill3Name", m_emptyTouchCallback},
        {&m_ptrLoading_Skill1Des, "Loading_Skill1Des", m_emptyTouchCallback},
        {&m_ptrLoading_Skill2Des, "Loading_Skill2Des", m_emptyTouchCallback},
        {&m_ptrLoading_Skill3Des, "Loading_Skill3Des", m_emptyTouchCallback},
        {&m_ptrSkillIcon1, "SkillIcon1", m_emptyTouchCallback},
        {&m_ptrSkillIcon2, "SkillIcon2", m_emptyTouchCallback},
        {&m_ptrSkillIcon3, "SkillIcon3", m_emptyTouchCallback},
        {&m_ptrLoading_1WordDes1, "Loading_1WordDes1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill1Name1, "Loading_Skill1Name1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill2Name1, "Loading_Skill2Name1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill3Name1, "Loading_Skill3Name1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill4Name1, "Loading_Skill4Name1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill1Des1, "Loading_Skill1Des1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill2Des1, "Loading_Skill2Des1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill3Des1, "Loading_Skill3Des1", m_emptyTouchCallback},
        {&m_ptrLoading_Skill4Des1, "Loading_Skill4Des1", m_emptyTouchCallback},
        {&m_ptrSkillIcon11, "SkillIcon11", m_emptyTouchCallback},
        {&m_ptrSkillIcon21, "SkillIcon21", m_emptyTouchCallback},
        {&m_ptrSkillIcon31, "SkillIcon31", m_emptyTouchCallback},
        {&m_ptrSkillIcon41, "SkillIcon41", m_emptyTouchCallback},
        {&m_ptrLoading_Suit1WordDes, "Loading_Suit1WordDes", m_emptyTouchCallback},
        {&m_ptrLoading_SuitPartitionLine1, "Loading_SuitPartitionLine1", m_emptyTouchCallback},
        {&m_ptrLoading_Suit2Effect1Des, "Loading_Suit2Effect1Des", m_emptyTouchCallback},
        {&m_ptrLoading_Suit4Effect1Des, "Loading_Suit4Effect1Des", m_emptyTouchCallback},
        {&m_ptrLoading_SuitEquip1, "Loading_SuitEquip1", m_emptyTouchCallback},
        {&m_ptrLoading_SuitEquip2, "Loading_SuitEquip2", m_emptyTouchCallback},
        {&m_ptrLoading_SuitEquip3, "Loading_SuitEquip3", m_emptyTouchCallback},
        {&m_ptrLoading_SuitEquip4, "Loading_SuitEquip4", m_emptyTouchCallback},
        {&m_ptrLoading_SuitEquip5, "Loading_SuitEquip5", m_emptyTouchCallback},
    };
    // A layout that cannot be read has been logged by the reader.
    if (!initLayout(layout, rows)) {
        return false;
    }
    // The layout is 960 wide; the panel spreads its parts over the visible width itself.
    const float width = visibleWidth();
    spanWidth(m_ptrLoadingLayerPanel, width);
    spanWidth(m_ptrLoadingLayerBGPanel, width);
    placeAt(m_ptrLoadingLayerBGPanel, 0.f);
    // Shifting by the extra width keeps the picture's distance from the right edge. With
    // DESIGN_WIDTH equal to the layout's 960, a visible width of 1136 moves it 176 to the right.
    if (m_ptrLoading_RightPicPanel) {
        m_ptrLoading_RightPicPanel->setVisible(true);
        m_ptrLoading_RightPicPanel->setPositionX(m_ptrLoading_RightPicPanel->getPositionX() + width -
                                                 DESIGN_WIDTH);
    }
    // The middle of what remains after taking 480 off the right side: 240 at a width of 960, and
    // 328 at 1136, which puts the skill panels at 338.
    const float leftCentre = (width - LEFT_HALF_OFFSET) * 0.5f;
    for (engine::ui::Widget* panel : {m_ptrLoading_LeftSkillPanel, m_ptrLoading_LeftSkillPanel1}) {
        if (panel) {
            // With the anchor at half the panel's width, the x set next is the panel's middle;
            // with the anchor's y at 0, its y is the bottom edge.
            panel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            panel->setPositionX(leftCentre + SKILL_PANEL_SHIFT);
        }
    }
    if (m_ptrLoading_LeftSuitPanel) {
        m_ptrLoading_LeftSuitPanel->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        m_ptrLoading_LeftSuitPanel->setPositionX(leftCentre);
    }
    return true;
}

// The bar's picture is a sprite frame looked up by name (PLIST), so its sheet must be loaded
// first. If creation fails, progressBar stays null, which LoadingScene::setProgress checks for.
void LoadingLayer::initLoadingBar() {
    progressBar = engine::ui::LoadingBar::create(PROGRESS_BAR_FRAME, engine::ui::TextureResType::PLIST, 0);
    if (!progressBar) {
        return;
    }
    const float width = visibleWidth();
    // Scale-nine drawing lets the picture be stretched to the content size set below instead of
    // keeping its own size.
    progressBar->setScale9Enabled(true);
    progressBar->setCapInsets(engine::Rect(0, 0, 0, 0));
    progressBar->setContentSize(engine::Size(width + BAR_EXTRA_WIDTH, BAR_HEIGHT));
    progressBar->setPosition(width * 0.5f, BAR_Y);
    addChild(progressBar);
    progressBar->setPercent(0);
}

// showing a unit

void LoadingLayer::showLeftPanel(LeftPanel panel) {
    // Each panel is compared with the wanted one, so exactly one ends up shown. A handbook panel
    // is filled again and again, and the left panel of the previous unit must not remain.
    Util::setShown({m_ptrLoading_LeftSkillPanel}, panel == LeftPanel::ThreeRows);
    Util::setShown({m_ptrLoading_LeftSkillPanel1}, panel == LeftPanel::FourRows);
    Util::setShown({m_ptrLoading_LeftSuitPanel}, panel == LeftPanel::Suit);
}

// Rows count from 1, hence the row - 1 below; a value outside 1 to 3 would read past the table.
// The table is built on each call because it copies the widget pointers, which are null until the
// layout is bound.
void LoadingLayer::showRow(int row, bool shown) {
    engine::ui::ImageView* const ROWS[3][3] = {
        {m_ptrLoading_Skill1Name, m_ptrLoading_Skill1Des, m_ptrSkillIcon1},
        {m_ptrLoading_Skill2Name, m_ptrLoading_Skill2Des, m_ptrSkillIcon2},
        {m_ptrLoading_Skill3Name, m_ptrLoading_Skill3Des, m_ptrSkillIcon3},
    };
    for (engine::ui::ImageView* widget : ROWS[row - 1]) {
        Util::setShown({widget}, shown);
    }
}

// Reads a picture file of its own, not a frame of the sheet: for Emberion it is
// UI/Misc/Loading/PicDes_Emberion.jpg.
void LoadingLayer::showRightPicture(const std::string& name) {
    if (m_ptrLoading_RightPic) {
        m_ptrLoading_RightPic->loadTexture(std::string(PICTURE_FOLDER) + "PicDes_" + name + ".jpg",
                                           engine::ui::TextureResType::LOCAL);
    }
}

// All three tables below must swap the last two places alike, or a description and icon would
// stand beside another skill's name. For example names[2], descriptions[2] and icons[2] all go to
// widgets numbered 4.
void LoadingLayer::fillFourRows(const std::vector<std::string>& names,
                                const std::vector<std::string>& descriptions,
                                const std::vector<std::string>& icons) {
    // Skill 3 goes into the widgets ending in 4, skill 4 into those ending in 3.
    engine::ui::ImageView* const NAME_WIDGETS[HERO_SKILL_ROWS] = {
        m_ptrLoading_Skill1Name1, m_ptrLoading_Skill2Name1, m_ptrLoading_Skill4Name1,
        m_ptrLoading_Skill3Name1};
    engine::ui::ImageView* const DESCRIPTION_WIDGETS[HERO_SKILL_ROWS] = {
        m_ptrLoading_Skill1Des1, m_ptrLoading_Skill2Des1, m_ptrLoading_Skill4Des1, m_ptrLoading_Skill3Des1};
    engine::ui::ImageView* const ICON_WIDGETS[HERO_SKILL_ROWS] = {m_ptrSkillIcon11, m_ptrSkillIcon21,
                                                                  m_ptrSkillIcon41, m_ptrSkillIcon31};
    // The lists are indexed without a check, so each must hold at least four entries.
    for (size_t i = 0; i < HERO_SKILL_ROWS; ++i) {
        Util::loadFrame(NAME_WIDGETS[i], names[i]);
        Util::loadFrame(DESCRIPTION_WIDGETS[i], descriptions[i]);
        Util::loadFrame(ICON_WIDGETS[i], icons[i]);
    }
}

// Numbers 5, 6 and 7 are thrown away and drawn again, which keeps the five starts equally likely;
// taking the remainder by 5 would give 0, 1 and 2 twice the chance of 3 and 4. With even draws it
// takes 8 / 5 = 1.6 tries on average.
int LoadingLayer::drawHeroSkillWindow() {
    int start = 0;
    do {
        start = Util::random(0, THREE_BITS);
    } while (start >= HERO_SKILL_WINDOWS);
    return start;
}

// A soldier has one skill, so the frame names carry no skill number, unlike those of bosses and
// mentors.
void LoadingLayer::showSoldier(std::string name) {
    showRightPicture(name);
    showLeftPanel(LeftPanel::ThreeRows);
    showRow(1, true);
    // Hidden explicitly, since an earlier unit on the same panel may have left these rows visible.
    showRow(2, false);
    showRow(3, false);
    Util::loadFrame(m_ptrLoading_1WordDes, "1WordDes_" + name + PNG);
    Util::loadFrame(m_ptrSkillIcon1, "SkillIcon_" + name + PNG);
    Util::loadFrame(m_ptrLoading_Skill1Name, "SkillName_" + name + PNG);
    Util::loadFrame(m_ptrLoading_Skill1Des, "SkillDes_" + name + PNG);
}

// Emberion takes the four-row panel and leaves early; other bosses share the three-row panel, with
// row 3 hidden.
void LoadingLayer::showBoss(std::string name) {
    showRightPicture(name);
    if (name == "Emberion") {
        showLeftPanel(LeftPanel::FourRows);
        Util::loadFrame(m_ptrLoading_1WordDes1, "1WordDes_" + name + PNG);
        std::vector<std::string> names, descriptions, icons;
        // Counts from 1 because the number is part of the frame name, while the lists count from
        // 0: Skill3Name_Emberion.png becomes names[2]. In icon names the number follows the word,
        // as in SkillIcon3_Emberion.png.
        for (int skill = 1; skill <= HERO_SKILL_ROWS; ++skill) {
            const std::string number = std::to_string(skill);
            names.push_back("Skill" + number + "Name_" + name + PNG);
            descriptions.push_back("Skill" + number + "Des_" + name + PNG);
            icons.push_back("SkillIcon" + number + "_" + name + PNG);
        }
        fillFourRows(names, descriptions, icons);
        return;
    }
    // The dark sage shows one skill, every other boss two.
    const bool twoSkills = name != "DarkSteelSage";
    showLeftPanel(LeftPanel::ThreeRows);
    showRow(1, true);
    // Uses the same flag as the loading further down, so row 2 is visible exactly when it is
    // filled; otherwise the previous unit's second skill would show.
    showRow(2, twoSkills);
    showRow(3, false);
    Util::loadFrame(m_ptrLoading_1WordDes, "1WordDes_" + name + PNG);
    Util::loadFrame(m_ptrLoading_Skill1Name, "Skill1Name_" + name + PNG);
    Util::loadFrame(m_ptrLoading_Skill1Des, "Skill1Des_" + name + PNG);
    Util::loadFrame(m_ptrSkillIcon1, "SkillIcon1_" + name + PNG);
    if (twoSkills) {
        Util::loadFrame(m_ptrLoading_Skill2Name, "Skill2Name_" + name + PNG);
        Util::loadFrame(m_ptrLoading_Skill2Des, "Skill2Des_" + name + PNG);
        Util::loadFrame(m_ptrSkillIcon2, "SkillIcon2_" + name + PNG);
    }
}

// Starts from two rows and corrects this by name: Vessaran and TeddyBear drop to one, Luminar and
// Aldren rise to three.
void LoadingLayer::showMentor(std::string name) {
    showRightPicture(name);
    showLeftPanel(LeftPanel::ThreeRows);
    showRow(1, true);
    showRow(2, true);
    showRow(3, false);
    Util::loadFrame(m_ptrLoading_1WordDes, "1WordDes_" + name + PNG);
    Util::loadFrame(m_ptrLoading_Skill1Name, "Skill1Name_" + name + PNG);
    // Mentor icons put the name first, for example Luminar_Skill1.png, whereas the name and
    // description frames end with it.
    Util::loadFrame(m_ptrSkillIcon1, name + "_Skill1.png");
    Util::loadFrame(m_ptrLoading_Skill1Des, "Skill1Des_" + name + PNG);
    if (name == "Vessaran" || name == "TeddyBear") {
        showRow(2, false);
    } else {
        Util::loadFrame(m_ptrLoading_Skill2Name, "Skill2Name_" + name + PNG);
        Util::loadFrame(m_ptrLoading_Skill2Des, "Skill2Des_" + name + PNG);
        Util::loadFrame(m_ptrSkillIcon2, name + "_Skill2.png");
    }
    // Leaves for every name except the two with a third skill.
    if (name != "Luminar" && name != "Aldren") {
        return;
    }
    showRow(3, true);
    Util::loadFrame(m_ptrLoading_Skill3Name, "Skill3Name_" + name + PNG);
    Util::loadFrame(m_ptrLoading_Skill3Des, "Skill3Des_" + name + PNG);
    Util::loadFrame(m_ptrSkillIcon3, name + "_Skill3.png");
    // The line moves below the third row and stays there for the units shown after.
    if (m_ptrLoading_PartitionLine2 && m_ptrLoading_Skill3Des) {
        // A third description at y 100 and 40 high puts the line at 100 - 40 - 15 = 45.
        m_ptrLoading_PartitionLine2->setPositionY(m_ptrLoading_Skill3Des->getPositionY() -
                                                  m_ptrLoading_Skill3Des->getContentSize().height -
                                                  PARTITION_LINE_GAP);
    }
}

// SteelSage is shown with four of his skills; any other name is treated as a suit, whose frames
// are built from that name.
void LoadingLayer::showHero(std::string name) {
    showRightPicture(name);
    if (name == "SteelSage") {
        showLeftPanel(LeftPanel::FourRows);
        Util::loadFrame(m_ptrLoading_1WordDes1, "1WordDes_" + name + PNG);
        // Drawn on each call, so showing this hero again can bring up other skills.
        const size_t start = static_cast<size_t>(drawHeroSkillWindow());
        std::vector<std::string> names, descriptions, icons;
        // The start is at most 4, so the last index reached is 7, the final one of the eight
        // names.
        for (size_t i = start; i < start + HERO_SKILL_ROWS; ++i) {
            const std::string& skill = s_vHeroSkillName[i];
            names.push_back("SkillName_" + skill + PNG);
            descriptions.push_back("SkillDes_" + skill + PNG);
            icons.push_back("Skill_" + skill + PNG);
        }
        fillFourRows(names, descriptions, icons);
        return;
    }
    // a hero suit
    showLeftPanel(LeftPanel::Suit);
    Util::loadFrame(m_ptrLoading_Suit1WordDes, "1WordDes_" + name + PNG);
    // The name is joined on directly here, with no underscore between it and the rest.
    Util::loadFrame(m_ptrLoading_Suit2Effect1Des, name + "Loading_Suit2Effect1Des.png");
    Util::loadFrame(m_ptrLoading_Suit4Effect1Des, name + "Loading_Suit4Effect1Des.png");
    // Widgets and suffixes are paired by position, and the loop runs over the length of this
    // table, so a sixth widget needs a sixth suffix.
    engine::ui::ImageView* const PIECES[] = {m_ptrLoading_SuitEquip1, m_ptrLoading_SuitEquip2,
                                             m_ptrLoading_SuitEquip3, m_ptrLoading_SuitEquip4,
                                             m_ptrLoading_SuitEquip5};
    static const char* const PIECE_SUFFIXES[] = {"_Weapon.png", "_UpperBody.png", "_Flag.png",
                                                 "_LowerBody.png", "_Decoration.png"};
    for (size_t i = 0; i < std::size(PIECES); ++i) {
        Util::loadFrame(PIECES[i], name + PIECE_SUFFIXES[i]);
    }
}

// Acts when the finger lifts, not on the earlier touch events. Only visibility changes, so the
// bound widgets remain ready for the next show step.
void LoadingLayer::hideSelf(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && !loading) {
        setVisible(false);
    }
}
