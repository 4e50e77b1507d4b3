// The main menu's widgets: the binding table, the header bar and menu buttons, the stage states, the
// handbook marker, and the handlers of the menu and stage buttons.
#include "game/menu/MainMenuScene.h"

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/development/BattlePrepare.h"
#include "game/development/NewCharacterLayer.h"
#include "game/heroes/Hero.h"
#include "game/menu/LuckyWheel.h"
#include "game/menu/MainMenuBook.h"
#include "game/menu/MissionAchievementLayer.h"
#include "game/menu/SignLayer.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagLayer.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/SettingLayer.h"
#include "game/ui/TitleLayer.h"

namespace {

using Member = engine::ui::Button* MainMenuScene::*;

// The menu buttons in binding order, with their widget names.
struct MenuButtonRow {
    // A pointer to member, so this constant table can name buttons of a scene that does not exist
    // yet. It is applied with this->* once there is one.
    Member button;
    const char* name;
};
const MenuButtonRow MENU_BUTTONS[MainMenuScene::MENU_BUTTON_COUNT] = {
    {&MainMenuScene::m_ptrMainMenu_CharacterButton, "MainMenu_CharacterButton"},
    {&MainMenuScene::m_ptrMainMenu_BagButton, "MainMenu_BagButton"},
    {&MainMenuScene::m_ptrMainMenu_EquipmentButton, "MainMenu_EquipmentButton"},
    {&MainMenuScene::m_ptrMainMenu_MissionButton, "MainMenu_MissionButton"},
    {&MainMenuScene::m_ptrMainMenu_BookButton, "MainMenu_BookButton"},
    {&MainMenuScene::m_ptrMainMenu_ShopButton, "MainMenu_ShopButton"},
    {&MainMenuScene::m_ptrMainMenu_SettingButton, "MainMenu_SettingButton"},
    {&MainMenuScene::m_ptrMainMenu_AwardButton, "MainMenu_AwardButton"},
    {&MainMenuScene::m_ptrMainMenu_LuckyDiskButton, "MainMenu_LuckyDiskButton"},
    {&MainMenuScene::m_ptrMainMenu_FreeDiamondButton, "MainMenu_FreeDiamondButton"},
};

// The screen each menu button opens over the map (made, initialised and autoreleased; null when its
// init fails). The handbook and the missions screen also take their button's marker off
// (buttonCallback); the lucky wheel comes with its screen.
struct ScreenRow {
    Member button;
    // Runs when the button is tapped, not when the table is built, so the character screen gets
    // the Hero::s_ptrHero of that moment.
    LayerInterface* (*open)();
};
// buttonCallback searches this table first. A button whose tap needs more than opening a screen is
// left out here and handled there by its own branch.
const ScreenRow SCREENS[] = {
    {&MainMenuScene::m_ptrMainMenu_CharacterButton,
     []() -> LayerInterface* { return engine::initAndAutorelease(new NewCharacterLayer(Hero::s_ptrHero)); }},
    {&MainMenuScene::m_ptrMainMenu_BagButton, []() -> LayerInterface* { return BagLayer::create(); }},
    {&MainMenuScene::m_ptrMainMenu_EquipmentButton,
     []() -> LayerInterface* { return EquipmentLayer::create(); }},
    {&MainMenuScene::m_ptrMainMenu_ShopButton, []() -> LayerInterface* { return ShopLayer::create(); }},
    {&MainMenuScene::m_ptrMainMenu_SettingButton,
     []() -> LayerInterface* { return engine::initAndAutorelease(new SettingLayer()); }},
    {&MainMenuScene::m_ptrMainMenu_LuckyDiskButton, []() -> LayerInterface* { return LuckyWheel::create(); }},
};

// The position in this list is also the cloud's position in m_vCloudImages, so reordering the
// names reorders the bound images.
const char* const CLOUD_NAMES[MainMenuScene::CLOUD_COUNT] = {
    "CZ_Cloud",    "TOVEK_Cloud1", "TOVEK_Cloud2", "AYSL_Cloud1", "AYSL_Cloud2", "MNRA_Cloud1",
    "MNRA_Cloud2", "XD_Cloud1",    "XD_Cloud2",    "Cqz_Cloud1",  "Cqz_Cloud2",
};

constexpr const char* OPEN_STAGE_FRAME = "MainMenuScene_Button.png";
constexpr const char* LOCKED_STAGE_FRAME = "MainMenuScene_Button2.png";
constexpr const char* BOSS_STAGE_FRAME = "MainMenuScene_BossButton.png";

// Gives the layout's widget name for a stage, both numbers counted from 1: chapter 3, stage 7 is
// "Button_3_7". A boss icon takes the same name with "_1" added.
std::string stageName(int32_t chapter, int32_t stage) {
    return "Button_" + Util::TtoS(chapter) + "_" + Util::TtoS(stage);
}

} // namespace

// The result follows the order of MENU_BUTTONS. A button that was not bound stays null in its
// place, so callers have to expect nulls.
std::array<engine::ui::Button*, MainMenuScene::MENU_BUTTON_COUNT> MainMenuScene::menuButtons() const {
    std::array<engine::ui::Button*, MENU_BUTTON_COUNT> buttons{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = this->*MENU_BUTTONS[i].button;
    }
    return buttons;
}

// Compares progress chapter first, then stage, and counts the reached stage itself as open. With
// chapter 3, stage 4 reached, 2-9 and 3-4 are open while 3-5 and 4-1 are locked.
bool MainMenuScene::isStageOpen(int32_t chapter, int32_t stage, int32_t reachedChapter,
                                int32_t reachedStage) {
    return chapter < reachedChapter || (chapter == reachedChapter && stage <= reachedStage);
}

// Pairs the address of each widget pointer with a widget name and a touch handler; initLayout then
// works from these rows. The lists must not grow or be reassigned between this call and the
// binding, or the rows would point into freed storage.
LayerInterface::WidgetBindingTable MainMenuScene::bindingTable() {
    const int32_t stageCount = CHAPTER_COUNT * STAGE_COUNT;
    // The rows keep addresses into these lists: they are sized once, before the first row is made.
    m_vStageNumLabels.assign(stageCount, nullptr);
    m_vAllStageButtons.assign(stageCount, nullptr);
    m_vBossIconButtons.assign(BOSS_STAGE_COUNT, nullptr);
    m_vBoxImages.assign(BOX_COUNT, nullptr);
    m_vCloudImages.assign(CLOUD_COUNT, nullptr);
    // filled from the stage buttons once bound; empty places until then
    m_vStageButtons.assign(CHAPTER_COUNT, std::vector<engine::ui::Button*>(STAGE_COUNT, nullptr));

    WidgetBindingTable rows = {
        {&m_ptrPanel_MainMenu, "Panel_MainMenu", m_emptyTouchCallback},
        {&m_ptrPanZoomLayerPanel, "PanZoomLayerPanel", m_emptyTouchCallback},
    };
    for (const MenuButtonRow& row : MENU_BUTTONS) {
        rows.push_back({&(this->*row.button), row.name, touchHandler(&MainMenuScene::buttonCallback)});
    }
    // The number labels are named by one count that runs through the chapters, unlike the buttons,
    // which are named by chapter and stage. Both end at the same index: chapter 2, stage 1 has
    // index STAGE_COUNT, and its label is StageNum_ followed by STAGE_COUNT + 1.
    for (int32_t k = 1; k <= stageCount; ++k) {
        rows.push_back({&m_vStageNumLabels[k - 1], "StageNum_" + Util::TtoS(k), m_emptyTouchCallback});
    }
    for (int32_t chapter = 1; chapter <= CHAPTER_COUNT; ++chapter) {
        for (int32_t stage = 1; stage <= STAGE_COUNT; ++stage) {
            rows.push_back({&m_vAllStageButtons[(chapter - 1) * STAGE_COUNT + stage - 1],
                            stageName(chapter, stage), touchHandler(&MainMenuScene::stageButtonCallback)});
        }
    }
    for (int32_t i = 0; i < BOSS_STAGE_COUNT; ++i) {
        // A boss code packs chapter and stage as chapter * 100 + stage, so 310 would split into
        // chapter 3 and stage 10.
        const int32_t code = BOSS_STAGE_CODES[i];
        rows.push_back({&m_vBossIconButtons[i], stageName(code / 100, code % 100) + "_1",
                        touchHandler(&MainMenuScene::stageButtonCallback)});
    }
    // Box names count from 1 and the list from 0, hence the shift by one.
    for (int32_t box = 1; box <= BOX_COUNT; ++box) {
        rows.push_back({&m_vBoxImages[box - 1], "MainMenu_Box" + Util::TtoS(box),
                        touchHandler(&MainMenuScene::boxCallback)});
    }
    for (int32_t i = 0; i < CLOUD_COUNT; ++i) {
        rows.push_back({&m_vCloudImages[i], CLOUD_NAMES[i], m_emptyTouchCallback});
    }
    return rows;
}

// Binding comes first because the later steps work on the bound widgets. The stage buttons are
// sorted into chapters only after initLayout, when m_vAllStageButtons holds real pointers.
void MainMenuScene::initWidgets() {
    Player* player = Player::getInstance();
    // Both layouts are bound with the same table, so a widget renamed in one file has to be
    // renamed in the other too.
    engine::ui::Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(
        player->m_bLowDeviceMemory ? LOW_MEMORY_LAYOUT_FILE : LAYOUT_FILE);
    m_bFirstClick = false;
    if (!initLayout(layout, bindingTable())) {
        return; // the reader has logged the path; the menu stays without its map
    }
    initTitleLayer();
    placeMenuButtons();
    setUpMap();
    for (int32_t chapter = 0; chapter < CHAPTER_COUNT; ++chapter) {
        // The chapter counts from 0 here, so chapter c takes the STAGE_COUNT buttons that start at
        // c * STAGE_COUNT. With c = 1 that is the second chapter's block.
        const auto first = m_vAllStageButtons.begin() + chapter * STAGE_COUNT;
        m_vStageButtons[chapter].assign(first, first + STAGE_COUNT);
    }
    initCloud();
    addParticleEffect();
    addBookRedSpot();
    addBossIcon2Button();
}

void MainMenuScene::initTitleLayer() {
    if (!m_ptrPanel_MainMenu) {
        return;
    }
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Shares the difference between the screen and the design width equally between both sides: on
    // a screen 200 units wider than the design the panel moves 100 to the right. On a narrower
    // screen the offset is negative.
    m_ptrPanel_MainMenu->setPosition((visibleWidth - DESIGN_WIDTH) * 0.5f, 0.f);
    TitleLayer* title = m_ptrTitleLayer.get();
    if (!title) {
        return;
    }
    // The high z order draws the bar over siblings in the panel that have a lower one.
    m_ptrPanel_MainMenu->addChild(title, 9999);
    title->setPositionY(DESIGN_HEIGHT - title->getContentSize().height);
    // The map shows only the money part of the bar.
    for (engine::Node* part :
         std::initializer_list<engine::Node*>{title->m_ptrReturnButton, title->m_ptrTitleName,
                                              title->m_ptrLeftBackGround, title->m_ptrRightBackGround}) {
        if (part) {
            part->setVisible(false);
        }
    }
}

void MainMenuScene::placeMenuButtons() {
    EdgeNodes edges;
    for (engine::ui::Button* button : menuButtons()) {
        // The flag is true for the settings button and false for the other bound buttons, so
        // configWidgetsPositionX can tell it apart.
        edges.emplace_back(button, button == m_ptrMainMenu_SettingButton);
    }
    // Has to run before the award button takes over the free-diamond button's place, so that the
    // copied position is the adjusted one.
    configWidgetsPositionX(edges);
    if (m_ptrMainMenu_FreeDiamondButton) {
        // The button is hidden but stays bound, because its position is still needed for the award
        // button.
        m_ptrMainMenu_FreeDiamondButton->setVisible(false);
        if (m_ptrMainMenu_AwardButton) {
            m_ptrMainMenu_AwardButton->setPosition(m_ptrMainMenu_FreeDiamondButton->getPosition());
        }
    }
    if (m_ptrMainMenu_LuckyDiskButton) {
        m_ptrMainMenu_LuckyDiskButton->setVisible(Player::getInstance()->m_bGdtAd);
    }
}

// Brings pictures, touch and number labels in line with the player's progress. The button lists
// must have been sized by bindingTable, since they are indexed without a size check; a null entry
// in them is skipped.
void MainMenuScene::applyStageStates() {
    const Player* player = Player::getInstance();
    const auto open = [player](int32_t chapter, int32_t stage) {
        return isStageOpen(chapter, stage, player->m_nChapter, player->m_nStage);
    };
    for (int32_t chapter = 1; chapter <= CHAPTER_COUNT; ++chapter) {
        for (int32_t stage = 1; stage <= STAGE_COUNT; ++stage) {
            const bool isOpen = open(chapter, stage);
            if (engine::ui::Button* button = m_vStageButtons[chapter - 1][stage - 1]) {
                button->loadTextureNormal(isOpen ? OPEN_STAGE_FRAME : LOCKED_STAGE_FRAME,
                                          engine::ui::TextureResType::PLIST);
                // A locked button stays visible but takes no touches, so stageButtonCallback
                // itself does not test whether a stage is open.
                button->setTouchEnabled(isOpen);
            }
            if (engine::ui::Widget* label = m_vStageNumLabels[(chapter - 1) * STAGE_COUNT + stage - 1]) {
                label->setVisible(isOpen);
            }
        }
    }
    // Runs after the general pass because it replaces the open or locked picture that pass put on
    // the boss stages. A locked boss stage therefore keeps the boss picture and differs from an
    // open one by its hidden number and its disabled touch.
    for (int32_t i = 0; i < BOSS_STAGE_COUNT; ++i) {
        const int32_t chapter = BOSS_STAGE_CODES[i] / 100;
        const int32_t stage = BOSS_STAGE_CODES[i] % 100;
        const bool isOpen = open(chapter, stage);
        if (engine::ui::Button* button = m_vStageButtons[chapter - 1][stage - 1]) {
            button->loadTextureNormal(BOSS_STAGE_FRAME, engine::ui::TextureResType::PLIST);
            button->setTouchEnabled(isOpen);
        }
        if (engine::ui::Button* icon = m_vBossIconButtons[i]) {
            icon->setTouchEnabled(isOpen);
        }
    }
}

void MainMenuScene::addBookRedSpot() {
    if (!m_ptrMainMenu_BookButton) {
        return;
    }
    engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(RED_SPOT_FRAME);
    if (!marker) {
        // An empty sprite stands in when the frame cannot be found, so the lines below and later
        // refreshes still have a node to work on.
        marker = engine::Sprite::create();
    }
    marker->setPosition(70, 80);
    // The marker starts hidden, and refreshBookRedSpot decides at the end whether it shows. It
    // needs m_ptrBookRedSpot to be set before that call.
    marker->setVisible(false);
    m_ptrMainMenu_BookButton->addChild(marker);
    m_ptrBookRedSpot = marker;
    refreshBookRedSpot();
}

// handlers

void MainMenuScene::buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // A press reports several event types; acting on ENDED alone opens a screen once per tap, when
    // the finger is lifted on the button.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/main_button_click");
    // An unbound button member is null too, so a null sender would match it in the comparisons
    // below and open its screen. The missions screen can pass such a null when it forwards a go-to
    // tap.
    if (!sender) {
        return;
    }
    for (const ScreenRow& row : SCREENS) {
        if (this->*row.button == sender) {
            openScreen(row.open());
            return;
        }
    }
    // The award view's day follows today's, so today's cell is marked as signed too.
    if (sender == m_ptrMainMenu_AwardButton) {
        // The day passed is one above the login counter, so a counter of 4 asks for day 5.
        openSignLayer(SignLayer::AWARD_VIEW, Player::getInstance()->m_nLoginCounter + 1, SignLayer::NAME);
        return;
    }
    // The missions screen shows where each reward waits: the button's markers go (its own pictures,
    // children of it too, stay).
    if (sender == m_ptrMainMenu_MissionButton) {
        openScreen(MissionAchievementLayer::create());
        // removeChildByName takes off one child per call, so the loop goes on until no marker of
        // that name is left.
        while (m_ptrMainMenu_MissionButton->getChildByName(RED_SPOT_NAME)) {
            m_ptrMainMenu_MissionButton->removeChildByName(RED_SPOT_NAME);
        }
        return;
    }
    // The handbook shows and clears every new-entry mark: the marker has said its piece.
    if (sender == m_ptrMainMenu_BookButton) {
        openScreen(MainMenuBook::create());
        if (engine::Node* marker = m_ptrBookRedSpot.get()) {
            marker->setVisible(false);
        }
    }
}

void MainMenuScene::stageButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !sender) {
        return;
    }
    // Chapters count from 1, so 0 can stand for "not found"; it also ends both searches as soon as
    // one has set a chapter.
    int32_t chosenChapter = 0;
    int32_t chosenStage = 0;
    for (int32_t chapter = 1; chapter <= CHAPTER_COUNT && chosenChapter == 0; ++chapter) {
        for (int32_t stage = 1; stage <= STAGE_COUNT; ++stage) {
            if (m_vStageButtons[chapter - 1][stage - 1] == sender) {
                chosenChapter = chapter;
                chosenStage = stage;
                break;
            }
        }
    }
    // A boss stage can be tapped on its stage button or on its separate icon. The icons are
    // searched only when no stage button matched, and both lead to the same chapter and stage.
    for (int32_t i = 0; i < BOSS_STAGE_COUNT && chosenChapter == 0; ++i) {
        if (m_vBossIconButtons[i] == sender) {
            chosenChapter = BOSS_STAGE_CODES[i] / 100;
            chosenStage = BOSS_STAGE_CODES[i] % 100;
        }
    }
    if (chosenChapter == 0) {
        return;
    }
    Util::playSound("Audio/MainMenu/dialog_button");
    Player* player = Player::getInstance();
    // BattlePrepare::create takes no stage, so the choice is stored in the player before the
    // screen is made. These fields hold the chosen stage; m_nChapter and m_nStage hold the
    // progress and are left alone.
    player->m_nCurChapter = chosenChapter;
    player->m_nCurStage = chosenStage;
    openScreen(BattlePrepare::create());
}
