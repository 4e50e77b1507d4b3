#include "game/shop/EquipmentLayer.h"

#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/heroes/HeroData.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/Enpower.h"
#include "game/shop/EquipmentProperty.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>
#include <iterator>

EquipmentLayer* EquipmentLayer::s_ptrEquipmentLayer = nullptr;

namespace {

using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr int PROPERTY_WINDOW_Z_ORDER = 99999;
const engine::Vec2 PROPERTY_WINDOW_POSITION(170.f, 190.f);

constexpr const char* EQUIP_SPRITE = "EquipSprite";
constexpr const char* FORGE_SPRITE = "ForgeSprite";
constexpr const char* MISSING_SUPER_SUIT_SPRITE = "Anvilhold";
constexpr const char* WORN_SPRITE = "Equiped";
constexpr const char* PLUS_NAME = "Plus";
constexpr const char* LEVEL_LABEL_NAME = "EnpowerLabel";
constexpr const char* STAR_NAMES[] = {"StarSprite1", "StarSprite2", "StarSprite3"};
constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";
constexpr const char* TAB_SOUND = "Audio/MainMenu/tab_click";
const engine::Vec2 RED_SPOT_POSITION(80.f, 80.f);
constexpr const char* LEVEL_DIGITS = "UI/MainMenu/Enpower/EquipEnpower_YellowNumbers.png";
constexpr int LEVEL_DIGIT_SIZE = 25;
constexpr float LEVEL_DIGIT_OFFSET = -9.f;
constexpr float STAT_DIGIT_OFFSET = -7.f;

// Where a cell's or slot's level mark stands: the common cells and the slots, the super-suit cells.
struct LevelMark {
    int z;
    engine::Vec2 plus;
    engine::Vec2 label;
};
const LevelMark COMMON_LEVEL_MARK{100, {65.f, 75.f}, {71.f, 75.f}};
const LevelMark SUPER_SUIT_LEVEL_MARK{2, {60.f, 75.f}, {66.f, 75.f}};

// star marks by star (1 to 3): which of the three sprites, at which x; all at y 18
struct StarMark {
    int sprite;
    float x;
};
const std::vector<StarMark> STAR_MARKS[] = {
    {{0, 45.f}},
    {{1, 35.f}, {2, 55.f}},
    {{0, 45.f}, {1, 25.f}, {2, 65.f}},
};

// the screen's figures: the suit panels' small ones, the hero on its ground, the super suit's
constexpr float SUIT_FIGURE_SCALE = 0.6f;
constexpr int SUIT_FIGURE_Z_ORDER = 2;
constexpr int HERO_FIGURE_Z_ORDER = 999;
const engine::Vec2 PEDESTAL_POSITION(222.f, 352.f);
constexpr float PEDESTAL_SCALE = 0.96f;
constexpr float SUPER_SUIT_FIGURE_DROP = 97.f;
constexpr int PEDESTAL_Z_ORDER = 1;
constexpr int SUPER_SUIT_FIGURE_Z_ORDER = 2;
constexpr const char* PEDESTAL_CHILD_NAME = "Armature";

// the data-pack sprites' places against "Bag_AnimationBGImage"
const engine::Vec2 DATA_PACK_OFFSET1(-190.f, -42.f);
const engine::Vec2 DATA_PACK_OFFSET2(-210.f, -50.f);
constexpr int DATA_PACK_Z_ORDER = 9999;
const engine::Vec2 SHINE_FRAME_ANCHOR(0.04f, 0.03f);

// the fragments a piece of that star needs before it can gain the next
int redSpotFragments(int32_t star) {
    return star == 1 ? 10 : star == 2 ? 20 : 0;
}

void addStarMarks(engine::Node* cell, int32_t star, int z) {
    if (star < 1 || star > 3) {
        return;
    }
    for (const StarMark& mark : STAR_MARKS[star - 1]) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("Equipment_Stars.png")) {
            sprite->setName(STAR_NAMES[mark.sprite]);
            sprite->setPosition(mark.x, 18.f);
            cell->addChild(sprite, z);
        }
    }
}

void addLevelMark(engine::Node* cell, int32_t level, const LevelMark& where) {
    if (engine::Sprite* plus = engine::Sprite::createWithSpriteFrameName("EquipEnpower_YellowPlus.png")) {
        plus->setName(PLUS_NAME);
        plus->setPosition(where.plus);
        plus->setVisible(level > 0);
        cell->addChild(plus, where.z);
    }
    engine::ui::TextAtlas* label =
        engine::ui::TextAtlas::create("00", LEVEL_DIGITS, LEVEL_DIGIT_SIZE, LEVEL_DIGIT_SIZE, "0");
    label->setName(LEVEL_LABEL_NAME);
    label->setCharacterOffset(LEVEL_DIGIT_OFFSET);
    label->setString(Util::TtoS(level));
    label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(where.label);
    label->setVisible(level > 0);
    cell->addChild(label, where.z);
}

void addPicture(engine::Node* cell, engine::Sprite* picture, const char* name) {
    if (picture) {
        picture->setName(name);
        picture->setAnchorPoint({0.f, 0.f});
        cell->addChild(picture, 1);
    }
}

// One red spot on a cell whose piece has the fragments for its next star; at most one a cell,
// however often the panel is filled.
void addRedSpotWhenDue(engine::Node* cell, const Equipment& piece) {
    const int needed = redSpotFragments(piece.m_nStar);
    if (needed == 0 || piece.getFragmentCount() < needed || cell->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
        return;
    }
    if (engine::Sprite* spot = engine::Sprite::createWithSpriteFrameName(MainMenuScene::RED_SPOT_FRAME)) {
        spot->setName(MainMenuScene::RED_SPOT_NAME);
        spot->setPosition(RED_SPOT_POSITION);
        cell->addChild(spot, MainMenuScene::RED_SPOT_Z_ORDER);
    }
}

void removeChildrenNamed(engine::Node* node, const std::vector<const char*>& names) {
    for (const char* name : names) {
        while (engine::Node* child = node->getChildByName(name)) {
            child->removeFromParent();
        }
    }
}

const std::vector<const char*> SLOT_DECORATION = {WORN_SPRITE,   STAR_NAMES[0], STAR_NAMES[1],
                                                  STAR_NAMES[2], PLUS_NAME,     LEVEL_LABEL_NAME};

bool isCommonSuit(int32_t serial) {
    return serial >= Equipment::MonkeyKing && serial <= Equipment::RazorSaint;
}

// The panel of a common suit's serial.
int32_t serialPanel(int32_t serial) {
    return Equipment::RazorSaint - serial;
}

bool isPart(int32_t part) {
    return part >= 0 && part < Equipment::TYPE_COUNT;
}

void showNode(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

int32_t wornCount(int32_t serial) {
    const std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    return static_cast<int32_t>(std::count_if(
        worn.begin(), worn.end(), [serial](const Equipment& piece) { return piece.m_eSerial == serial; }));
}

// The first bag column whose first record is of `serial`; null when there is none.
std::vector<Equipment>* columnOf(int32_t serial) {
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        if (!column.empty() && column.front().m_eSerial == serial) {
            return &column;
        }
    }
    return nullptr;
}

// A new menu figure of the hero (two-phase), autoreleased; null when it cannot be made.
Hero* makeHeroFigure() {
    return engine::initAndAutorelease(new Hero());
}

bool isShown(const engine::Node* node) {
    return node && node->isVisible();
}

} // namespace

EquipmentLayer* EquipmentLayer::create() {
    return engine::initAndAutorelease(new EquipmentLayer());
}

EquipmentLayer::EquipmentLayer() : m_ptrHero(Hero::s_ptrHero) {}

EquipmentLayer::~EquipmentLayer() {
    if (s_ptrEquipmentLayer == this) {
        s_ptrEquipmentLayer = nullptr;
    }
}

bool EquipmentLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrDialog = DialogBoxLayer::createDialogBoxLayer(this);
    auto* window = new EquipmentProperty();
    window->m_ptrHero = Hero::s_ptrHero;
    if (window->init()) {
        m_ptrPropertyWindow = window;
    }
    window->release();
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    s_ptrEquipmentLayer = this;
    if (!initWidgets()) {
        return false;
    }
    setTouchListener();
    return true;
}

void EquipmentLayer::setTouchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool EquipmentLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    hidePropertyLayer();
    return true;
}

LayerInterface::WidgetBindingTable EquipmentLayer::bindingRows() {
    const TouchCallback superSuitTab = touchHandler(&EquipmentLayer::superSuitNochosenCallback);
    const TouchCallback cellTap = touchHandler(&EquipmentLayer::equipCellButtonCallback);
    WidgetBindingTable rows = {
        {&m_ptrShade, "Equipment_BGPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_Panel, "Equipment_Panel", m_emptyTouchCallback},
        {&m_ptrEquipment_PeoplePanel, "Equipment_PeoplePanel", m_emptyTouchCallback},
        {&m_ptrEquipment_SuitPanel, "Equipment_SuitPanel", m_emptyTouchCallback},
        {&m_ptrBag_PeoplePanel, "Bag_PeoplePanel", m_emptyTouchCallback},
        {&m_ptrBag_EquipmentChosenImage, "Bag_EquipmentChosenImage", m_emptyTouchCallback},
        {&m_ptrBag_AnimationBGImage, "Bag_AnimationBGImage", m_emptyTouchCallback},
        {&m_ptrBag_GroundImage, "Bag_GroundImage", m_emptyTouchCallback},
        {&m_ptrBag_BGClickButton, "Bag_BGClickButton", touchHandler(&EquipmentLayer::BGClickButtonCallback)},
        {&m_ptrBag_BGClickButton1, "Bag_BGClickButton1", touchHandler(&EquipmentLayer::BGClickButtonCallback1)},
        {&m_ptrBag_EquipmentNochosenImage, "Bag_EquipmentNochosenImage",
         touchHandler(&EquipmentLayer::equipmentNochosenCallback)},
        {&m_ptrBag_ConsumableChosenImage, "Bag_ConsumableChosenImage", m_emptyTouchCallback},
        {&m_ptrBag_ConsumableNochosenImage, "Bag_ConsumableNochosenImage", superSuitTab},
        {&m_ptrBag_EquipmentScrollView, "Bag_EquipmentScrollView",
         touchHandler(&EquipmentLayer::touchScrollViewCallback)},
        {&m_ptrBag_AttackNumLabel, "Bag_AttackNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_AgilityLabel, "Bag_AgilityLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritHitLabel, "Bag_CritHitLabel", m_emptyTouchCallback},
        {&m_ptrBag_HpNumLabel, "Bag_HpNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_DefenseNumLabel, "Bag_DefenseNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritRateNumLabel, "Bag_CritRateNumLabel", m_emptyTouchCallback},
        {&m_ptrBag_AttackAddLabel, "Bag_AttackAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_AgilityAddLabel, "Bag_AgilityAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritHitAddLabel, "Bag_CritHitAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_HpAddLabel, "Bag_HpAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_DefenceAddLabel, "Bag_DefenceAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_CritRateAddLabel, "Bag_CritRateAddLabel", m_emptyTouchCallback},
        {&m_ptrBag_AttackLeftBracket, "Bag_AttackLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_AgilityLeftBracket, "Bag_AgilityLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritHitLeftBracket, "Bag_CritHitLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_HpLeftBracket, "Bag_HpLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_DefenceLeftBracket, "Bag_DefenceLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritRateLeftBracket, "Bag_CritRateLeftBracket", m_emptyTouchCallback},
        {&m_ptrBag_AttackRightBracket, "Bag_AttackRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_DefenceRightBracket, "Bag_DefenceRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_HpRightBracket, "Bag_HpRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_AgilityPerCentSymbol, "Bag_AgilityPerCentSymbol", m_emptyTouchCallback},
        {&m_ptrBag_CritHitPerCentSymbol, "Bag_CritHitPerCentSymbol", m_emptyTouchCallback},
        {&m_ptrBag_CritRatePerCentSymbol, "Bag_CritRatePerCentSymbol", m_emptyTouchCallback},
        {&m_ptrBag_AgilityRightBracket, "Bag_AgilityRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritHitRightBracket, "Bag_CritHitRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_CritRateRightBracket, "Bag_CritRateRightBracket", m_emptyTouchCallback},
        {&m_ptrBag_DecorationCellImage, "Bag_DecorationCellImage",
         touchHandler(&EquipmentLayer::decorationCellImageCallback)},
        {&m_ptrBag_FlagCellImage, "Bag_FlagCellImage", touchHandler(&EquipmentLayer::flagCellImageCallback)},
        {&m_ptrBag_WeaponCellImage, "Bag_WeaponCellImage",
         touchHandler(&EquipmentLayer::weaponCellImageCallback)},
        {&m_ptrBag_UpperBodyCellImage, "Bag_UpperBodyCellImage",
         touchHandler(&EquipmentLayer::upperBodyCellImageCallback)},
        {&m_ptrBag_LowerBodyImage, "Bag_LowerBodyImage",
         touchHandler(&EquipmentLayer::lowerBodyImageCallback)},
        {&m_ptrEquipment_SuperSuitPanel, "Equipment_SuperSuitPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_SuperSuit2EffectOpen, "Equipment_SuperSuit2EffectOpen", m_emptyTouchCallback},
        {&m_ptrEquipment_SuperSuit4EffectOpen, "Equipment_SuperSuit4EffectOpen", m_emptyTouchCallback},
        {&m_ptrEquipment_CommonLock3, "Equipment_CommonLock3", m_emptyTouchCallback},
        {&m_ptrEquipment_CommonLock4, "Equipment_CommonLock4", m_emptyTouchCallback},
        {&m_ptrEquipment_SuperSuitUseImageButton, "Equipment_SuperSuitUseImageButton",
         touchHandler(&EquipmentLayer::superSuitQuickEquipCallback)},
        {&m_ptrEquipment_WantSuperSuitButton, "Equipment_WantSuperSuitButton", superSuitTab},
        {&m_ptrEquipment_WantSuperSuitBG, "Equipment_WantSuperSuitBG", superSuitTab},
    };
    const TouchCallback buySuit = touchHandler(&EquipmentLayer::buySuitCallback);
    const TouchCallback useSuit = touchHandler(&EquipmentLayer::quickEquipCallback);
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        const std::string number = Util::TtoS(panel + 1);
        rows.push_back({&m_vSuitGrounds[panel], "Equipment_CommonSuitGround" + number, m_emptyTouchCallback});
        rows.push_back(
            {&m_vSuit2EffectOpens[panel], "Equipment_CommonSuit2EffectOpen" + number, m_emptyTouchCallback});
        rows.push_back(
            {&m_vSuit4EffectOpens[panel], "Equipment_CommonSuit4EffectOpen" + number, m_emptyTouchCallback});
        rows.push_back({&m_vBuySuitButtons[panel], "Equipment_BuySuitButton" + number, buySuit});
        rows.push_back({&m_vUseSuitButtons[panel], "Equipment_UseSuitButton" + number, useSuit});
    }
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
            // the cell number comes first in the name, the panel number second
            rows.push_back({&m_vSuitCells[panel][part],
                            "Equipment_CommonSuitCellBG" + Util::TtoS(part + 1) + "_" + Util::TtoS(panel + 1),
                            cellTap});
        }
    }
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        rows.push_back({&m_vSuperSuitCells[part], "Equipment_SuperSuitCellBG" + Util::TtoS(part + 1), cellTap});
    }
    return rows;
}

bool EquipmentLayer::initWidgets() {
    if (!initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows())) {
        return false; // the reader has logged the path; no screen is made
    }
    bagLayerOffsetAdjustment();
    initEquipmentPanel();
    initEquiped();
    initSuperSuitPanel();
    initEnpower();
    refreshHero();
    initPropertyWindow();
    setSwitchCellTab(false);

    m_ptrShineFrame = engine::Sprite::createWithSpriteFrameName("Bag_ShineFrame.png");
    if (m_ptrShineFrame) {
        m_ptrShineFrame->setAnchorPoint(SHINE_FRAME_ANCHOR);
    }
    if (m_ptrBag_AnimationBGImage) {
        const engine::Vec2 place = m_ptrBag_AnimationBGImage->getPosition();
        engine::Sprite* first = engine::Sprite::create();
        engine::Sprite* second = engine::Sprite::create();
        m_ptrBag_AnimationBGImage->addChild(first, DATA_PACK_Z_ORDER);
        m_ptrBag_AnimationBGImage->addChild(second, DATA_PACK_Z_ORDER);
        first->setPosition(place + DATA_PACK_OFFSET1);
        second->setPosition(place + DATA_PACK_OFFSET2);
        m_ptrDataPackSprite1 = first;
        m_ptrDataPackSprite2 = second;
    }
    setFigureTaps(false);
    addSuitFigures();
    return true;
}

void EquipmentLayer::addSuitFigures() {
    for (int32_t serial = Equipment::RazorSaint; serial >= Equipment::MonkeyKing; --serial) {
        engine::ui::Widget* ground = m_vSuitGrounds[serialPanel(serial)];
        if (!ground || !ground->getParent()) {
            continue;
        }
        if (Hero* figure = makeHeroFigure()) {
            figure->setSkin(static_cast<Equipment::Serial>(serial), false);
            ground->getParent()->addChild(figure, SUIT_FIGURE_Z_ORDER);
            figure->setPosition(ground->getPosition());
            figure->setScale(SUIT_FIGURE_SCALE);
        }
    }
}

void EquipmentLayer::bagLayerOffsetAdjustment() {
    const float half = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f;
    const float shift = half * 3.f / 16.f;
    if (m_ptrEquipment_SuitPanel) {
        m_ptrEquipment_SuitPanel->setPositionX(m_ptrEquipment_SuitPanel->getPositionX() + shift);
    }
    if (m_ptrEquipment_PeoplePanel) {
        m_ptrEquipment_PeoplePanel->setPositionX(m_ptrEquipment_PeoplePanel->getPositionX() - shift);
    }
    if (m_ptrEquipment_Panel) {
        layerOffsetAdjustment(m_ptrEquipment_Panel, "Equipment_Title.png", "Title_Slot.png");
    }
}

void EquipmentLayer::initEnpower() {
    auto* panel = new Enpower();
    if (panel->init()) {
        addChild(panel);
        panel->setVisible(false);
        const float half = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f;
        panel->setPositionX(panel->getPositionX() + half * 11.f / 16.f);
        m_ptrEnpower = panel;
    }
    panel->release();
}

void EquipmentLayer::initPropertyWindow() {
    if (!m_ptrPropertyWindow || !m_ptrEquipment_SuitPanel) {
        return;
    }
    m_ptrEquipment_SuitPanel->addChild(m_ptrPropertyWindow.get(), PROPERTY_WINDOW_Z_ORDER);
    m_ptrPropertyWindow->setPosition(PROPERTY_WINDOW_POSITION);
    m_ptrPropertyWindow->setVisible(false);
}

void EquipmentLayer::setSwitchCellTab(bool superSuit) {
    const std::pair<engine::Node*, bool> shown[] = {
        {m_ptrBag_EquipmentChosenImage, !superSuit},  {m_ptrBag_ConsumableNochosenImage, !superSuit},
        {m_ptrBag_EquipmentScrollView, !superSuit},   {m_ptrBag_PeoplePanel, !superSuit},
        {m_ptrBag_EquipmentNochosenImage, superSuit}, {m_ptrBag_ConsumableChosenImage, superSuit},
        {m_ptrEquipment_SuperSuitPanel, superSuit},   {m_ptrEquipment_PeoplePanel, true},
        {m_ptrEnpower.get(), false},
    };
    for (const auto& [node, visible] : shown) {
        showNode(node, visible);
    }
}

void EquipmentLayer::hidePropertyLayer() {
    if (m_ptrShineFrame) {
        m_ptrShineFrame->removeFromParent();
    }
    showNode(m_ptrPropertyWindow.get(), false);
    if (Enpower* panel = m_ptrEnpower.get(); isShown(panel)) {
        showNode(panel->m_ptrCoalTipBG, false);
        showNode(panel->m_ptrFragmentTipBG, false);
    }
}

void EquipmentLayer::setFigureTaps(bool superSuit) {
    if (m_ptrBag_BGClickButton) {
        m_ptrBag_BGClickButton->setTouchEnabled(!superSuit);
    }
    if (m_ptrBag_BGClickButton1) {
        m_ptrBag_BGClickButton1->setTouchEnabled(superSuit);
    }
}

// tabs

void EquipmentLayer::equipmentNochosenCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(TAB_SOUND);
    setSwitchCellTab(false);
    hidePropertyLayer();
    setFigureTaps(false);
}

void EquipmentLayer::superSuitNochosenCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(TAB_SOUND);
    setSwitchCellTab(true);
    hidePropertyLayer();
    setFigureTaps(true);
    GuideLayer* guide = guideOverlay();
    if (GuideLayer::isStepFinished(GUIDE_ENPOWER_STEP) && GuideLayer::isStepFinished(GUIDE_CELL_STEP) &&
        !GuideLayer::isStepFinished(GUIDE_SUPER_SUIT_STEP) && guide && guide->isPanelVisible(6)) {
        guide->hidePanel(6);
        GuideLayer::finishStep(GUIDE_SUPER_SUIT_STEP); // saved, not reported
    }
}

void EquipmentLayer::touchScrollViewCallback(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        hidePropertyLayer();
    }
}

// the common-suit panels

void EquipmentLayer::initEquipmentPanel() {
    m_vMissingSuitPieces.clear();
    m_vSuitCellPieces = {};
    const Player* player = Player::getInstance();
    for (const std::vector<Equipment>& column : player->m_vInventory) {
        for (const Equipment& piece : column) {
            if (!isCommonSuit(piece.m_eSerial) || !isPart(piece.m_eType)) {
                continue;
            }
            const int32_t panel = serialPanel(piece.m_eSerial);
            engine::ui::Widget* cell = m_vSuitCells[panel][piece.m_eType];
            if (!cell) {
                continue;
            }
            m_vSuitCellPieces[panel][piece.m_eType] = {true, true};
            cell->setTouchEnabled(true);
            addPicture(cell, piece.getSprite(), EQUIP_SPRITE);
            addRedSpotWhenDue(cell, piece);
            addStarMarks(cell, piece.m_nStar, 1);
            addLevelMark(cell, piece.m_nEnpowerLv, COMMON_LEVEL_MARK);
        }
    }
    fillSuitButtons();
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
            engine::ui::Widget* cell = m_vSuitCells[panel][part];
            if (!cell || m_vSuitCellPieces[panel][part].owned) {
                continue;
            }
            m_vMissingSuitPieces.push_back(Equipment(static_cast<Equipment::Serial>(panelSerial(panel)),
                                                     static_cast<Equipment::Type>(part), false, 0, 1, 0, 0));
            m_vSuitCellPieces[panel][part] = {true, false};
            addPicture(cell, m_vMissingSuitPieces.back().getForgeSprite(), FORGE_SPRITE);
            cell->setTouchEnabled(true);
        }
    }
    showSuitEffects();
    lockSuitPanels();
}

void EquipmentLayer::fillSuitButtons() {
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        showNode(m_vUseSuitButtons[panel], false);
        showNode(m_vBuySuitButtons[panel], true);
    }
    for (const std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        if (column.size() != Equipment::TYPE_COUNT || !isCommonSuit(column.front().m_eSerial)) {
            continue;
        }
        const int32_t panel = serialPanel(column.front().m_eSerial);
        showNode(m_vUseSuitButtons[panel], true);
        showNode(m_vBuySuitButtons[panel], false);
    }
}

void EquipmentLayer::showSuitEffects() {
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        const int32_t worn = wornCount(panelSerial(panel));
        if (worn < 2) {
            continue; // fewer than two worn pieces leave the marks as they are
        }
        showNode(m_vSuit2EffectOpens[panel], true);
        showNode(m_vSuit4EffectOpens[panel], worn >= 4);
    }
}

void EquipmentLayer::lockSuitPanels() {
    const Player* player = Player::getInstance();
    const bool panel3Open = player->m_nChapter >= 3;
    const bool panel4Open = player->m_nChapter >= 4 || (player->m_nChapter == 3 && player->m_nStage >= 7);
    const std::pair<engine::ui::ImageView*, engine::ui::Button*> locks[] = {
        {m_ptrEquipment_CommonLock3, m_vBuySuitButtons[2]},
        {m_ptrEquipment_CommonLock4, m_vBuySuitButtons[3]},
    };
    const bool open[] = {panel3Open, panel4Open};
    for (size_t each = 0; each < std::size(locks); ++each) {
        const auto& [lock, button] = locks[each];
        showNode(lock, !open[each]);
        if (!button) {
            continue;
        }
        removeChildrenNamed(button, {Util::GREY_EFFECT_NAME});
        if (!open[each]) {
            Util::createGreyEffectOnWidget(button, "");
        }
        button->setTouchEnabled(open[each]);
    }
}

Equipment* EquipmentLayer::suitCellPiece(int32_t panel, int32_t part) {
    if (panel < 0 || panel >= SUIT_PANEL_COUNT || !isPart(part) || !m_vSuitCellPieces[panel][part].filled) {
        return nullptr;
    }
    const int32_t serial = panelSerial(panel);
    if (!m_vSuitCellPieces[panel][part].owned) {
        const auto found = std::find_if(
            m_vMissingSuitPieces.begin(), m_vMissingSuitPieces.end(),
            [&](const Equipment& piece) { return piece.m_eSerial == serial && piece.m_eType == part; });
        return found == m_vMissingSuitPieces.end() ? nullptr : &*found;
    }
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        for (Equipment& piece : column) {
            if (piece.m_eSerial == serial && piece.m_eType == part) {
                return &piece;
            }
        }
    }
    return nullptr;
}

Equipment* EquipmentLayer::superSuitCellPiece(int32_t part) {
    if (!isPart(part) || !m_vSuperSuitCellPieces[part].filled) {
        return nullptr;
    }
    std::vector<Equipment>* column = columnOf(Equipment::BrassKnight);
    if (m_vSuperSuitCellPieces[part].owned && !column) {
        return nullptr;
    }
    std::vector<Equipment>& records = m_vSuperSuitCellPieces[part].owned ? *column : m_vMissingSuperSuitPieces;
    const auto found = std::find_if(records.begin(), records.end(), [part](const Equipment& piece) {
        return piece.m_eSerial == Equipment::BrassKnight && piece.m_eType == part;
    });
    return found == records.end() ? nullptr : &*found;
}

void EquipmentLayer::clearSuitCells() {
    for (const auto& panel : m_vSuitCells) {
        for (engine::ui::Widget* cell : panel) {
            if (cell) {
                removeChildrenNamed(cell,
                                    {EQUIP_SPRITE, FORGE_SPRITE, STAR_NAMES[0], STAR_NAMES[1], STAR_NAMES[2],
                                     PLUS_NAME, LEVEL_LABEL_NAME, MainMenuScene::RED_SPOT_NAME});
            }
        }
    }
    m_vSuitCellPieces = {};
}

void EquipmentLayer::clearSuperSuitCells() {
    for (engine::ui::Widget* cell : m_vSuperSuitCells) {
        if (cell) {
            removeChildrenNamed(cell, {EQUIP_SPRITE, MISSING_SUPER_SUIT_SPRITE, STAR_NAMES[0], STAR_NAMES[1],
                                       STAR_NAMES[2], PLUS_NAME, LEVEL_LABEL_NAME, MainMenuScene::RED_SPOT_NAME});
        }
    }
    m_vSuperSuitCellPieces = {};
}

void EquipmentLayer::refreshSuitPanel() {
    clearSuitCells();
    clearSuperSuitCells();
    initEquipmentPanel();
    initSuperSuitPanel();
    refreshHero();
}

// the super suit

void EquipmentLayer::initSuperSuitPanel() {
    const std::vector<Equipment>* column = columnOf(Equipment::BrassKnight);
    m_vMissingSuperSuitPieces.clear();
    showNode(m_ptrEquipment_SuperSuitUseImageButton, false);
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        m_vMissingSuperSuitPieces.push_back(
            Equipment(Equipment::BrassKnight, static_cast<Equipment::Type>(part), false, 0, 1, 0, 0));
        if (engine::ui::Widget* cell = m_vSuperSuitCells[part]) {
            addPicture(cell, m_vMissingSuperSuitPieces.back().getForgeSprite(), MISSING_SUPER_SUIT_SPRITE);
            cell->setTouchEnabled(true);
            m_vSuperSuitCellPieces[part] = {true, false};
        }
    }
    if (column) {
        showNode(m_ptrEquipment_SuperSuitUseImageButton, column->size() == Equipment::TYPE_COUNT);
        for (const Equipment& piece : *column) {
            engine::ui::Widget* cell = isPart(piece.m_eType) ? m_vSuperSuitCells[piece.m_eType] : nullptr;
            if (!cell || piece.m_eSerial != Equipment::BrassKnight) {
                continue;
            }
            removeChildrenNamed(cell, {MISSING_SUPER_SUIT_SPRITE});
            addPicture(cell, piece.getSprite(), EQUIP_SPRITE);
            cell->setVisible(true);
            cell->setTouchEnabled(true);
            m_vSuperSuitCellPieces[piece.m_eType] = {true, true};
            addRedSpotWhenDue(cell, piece);
            addStarMarks(cell, piece.m_nStar, 1);
            addLevelMark(cell, piece.m_nEnpowerLv, SUPER_SUIT_LEVEL_MARK);
        }
    }
    addSuperSuitPedestal();
    const int32_t worn = wornCount(Equipment::BrassKnight);
    if (worn >= 2) {
        showNode(m_ptrEquipment_SuperSuit2EffectOpen, true);
        showNode(m_ptrEquipment_SuperSuit4EffectOpen, worn >= 4);
    }
    for (engine::ui::Widget* cell : m_vSuperSuitCells) {
        showNode(cell, true);
    }
}

void EquipmentLayer::addSuperSuitPedestal() {
    if (m_bSuperSuitStageMade || !m_ptrEquipment_SuperSuitPanel) {
        return;
    }
    m_bSuperSuitStageMade = true;
    const float shift = (engine::Director::getInstance()->getVisibleSize().width - DESIGN_WIDTH) * 0.5f * 3.f *
                        0.125f;
    engine::Vec2 place = PEDESTAL_POSITION;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(PEDESTAL_FILE);
    if (engine::Armature* pedestal = engine::Armature::create(PEDESTAL_NAME)) {
        pedestal->setAnchorPoint({0.5f, 0.5f});
        m_ptrEquipment_SuperSuitPanel->addChild(pedestal, PEDESTAL_Z_ORDER, PEDESTAL_CHILD_NAME);
        pedestal->setScale(PEDESTAL_SCALE);
        pedestal->setPosition(place);
        pedestal->getAnimation()->playWithIndex(0);
        pedestal->setPositionX(pedestal->getPositionX() - shift);
        place = pedestal->getPosition();
    } else {
        place.x -= shift; // the figure stands where the pedestal would
    }
    if (Hero* figure = makeHeroFigure()) {
        figure->setSkin(Equipment::BrassKnight, false);
        m_ptrEquipment_SuperSuitPanel->addChild(figure, SUPER_SUIT_FIGURE_Z_ORDER);
        figure->setPosition(place.x, place.y - SUPER_SUIT_FIGURE_DROP);
        figure->setScale(PEDESTAL_SCALE);
        m_ptrSuperSuitHero = figure;
    }
}

// the hero, its statistics and the slots

engine::ui::ImageView* EquipmentLayer::slotOf(int32_t part) const {
    const std::array<engine::ui::ImageView*, Equipment::TYPE_COUNT> slots = {
        m_ptrBag_WeaponCellImage, m_ptrBag_UpperBodyCellImage, m_ptrBag_LowerBodyImage,
        m_ptrBag_FlagCellImage, m_ptrBag_DecorationCellImage};
    return isPart(part) ? slots[part] : nullptr;
}

void EquipmentLayer::initEquiped() {
    for (const Equipment& piece : Player::getInstance()->m_vEquipments) {
        engine::ui::ImageView* slot = slotOf(piece.m_eType);
        if (!slot) {
            continue;
        }
        addStarMarks(slot, piece.m_nStar, 2);
        addPicture(slot, piece.getSprite(), WORN_SPRITE);
        m_vSlotFilled[piece.m_eType] = true;
        addLevelMark(slot, piece.m_nEnpowerLv, COMMON_LEVEL_MARK);
    }
}

void EquipmentLayer::refreshHero() {
    showStatistics();
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        if (engine::ui::ImageView* slot = slotOf(part)) {
            removeChildrenNamed(slot, SLOT_DECORATION);
        }
    }
    m_vSlotFilled = {};
    initEquiped();
}

void EquipmentLayer::showStatistics() {
    struct StatRow {
        engine::ui::TextAtlas* number;
        engine::ui::TextAtlas* add;
        engine::ui::ImageView* leftBracket;
        engine::ui::ImageView* rightBracket;
        int32_t plain;
        int32_t total;
    };
    // in placement order: attack, defence, hit points, agility, critical hit, critical rate
    std::array<StatRow, 6> rows = {{
        {m_ptrBag_AttackNumLabel, m_ptrBag_AttackAddLabel, m_ptrBag_AttackLeftBracket, m_ptrBag_AttackRightBracket, 0, 0},
        {m_ptrBag_DefenseNumLabel, m_ptrBag_DefenceAddLabel, m_ptrBag_DefenceLeftBracket,
         m_ptrBag_DefenceRightBracket, 0, 0},
        {m_ptrBag_HpNumLabel, m_ptrBag_HpAddLabel, m_ptrBag_HpLeftBracket, m_ptrBag_HpRightBracket, 0, 0},
        {m_ptrBag_AgilityLabel, m_ptrBag_AgilityAddLabel, m_ptrBag_AgilityLeftBracket,
         m_ptrBag_AgilityRightBracket, 0, 0},
        {m_ptrBag_CritHitLabel, m_ptrBag_CritHitAddLabel, m_ptrBag_CritHitLeftBracket,
         m_ptrBag_CritHitRightBracket, 0, 0},
        {m_ptrBag_CritRateNumLabel, m_ptrBag_CritRateAddLabel, m_ptrBag_CritRateLeftBracket,
         m_ptrBag_CritRateRightBracket, 0, 0},
    }};
    for (const StatRow& row : rows) {
        for (engine::ui::TextAtlas* label : {row.number, row.add}) {
            if (label) {
                label->setString("00");
                label->setCharacterOffset(STAT_DIGIT_OFFSET);
            }
        }
    }
    Hero* hero = m_ptrHero.get();
    if (!hero) {
        return;
    }
    enum { Attack, Defence, Hp, Agility, CriticalHit, CriticalRate };
    // the level's values without any add-on; the rates as the totals' hundredths less the add-ons'
    const int32_t level = HeroData::levelIndex(hero->level);
    rows[Attack].plain = HeroData::ATTACK[level];
    rows[Defence].plain = HeroData::Defence[level];
    rows[Hp].plain = HeroData::HP[level];
    const auto hundredths = [](float value) { return static_cast<int32_t>(value * 100.f); };
    rows[CriticalRate].plain = hundredths(hero->getCriticalRate()) -
                               hundredths(hero->equipCriticalRate + hero->talentCriticalRate);
    rows[CriticalHit].plain =
        hundredths(hero->getCriticalHit()) - hundredths(hero->equipCriticalHit + hero->talentCriticalHit);
    rows[Agility].plain = hundredths(hero->getAgility()) - hundredths(hero->equipAgility);
    // the worn pieces as plain pieces (level 0, star 1), truncated after every addition
    const auto add = [&rows](int row, float bonus) {
        rows[row].plain = static_cast<int32_t>(static_cast<float>(rows[row].plain) + bonus);
    };
    for (const Equipment& worn : Player::getInstance()->m_vEquipments) {
        const Equipment plain(worn.m_eSerial, worn.m_eType, false, 0, 1, 0, 0);
        switch (plain.m_eType) {
        case Equipment::Weapon:
            if (plain.m_vAddOns.size() > 1 && plain.m_vAddOns[1] == Equipment::Agility) {
                add(Agility, plain.getBonusValue(Equipment::Agility) * 100.f);
            } else if (plain.m_vAddOns.size() > 1 && plain.m_vAddOns[1] == Equipment::CriticalRate) {
                add(CriticalRate, plain.getBonusValue(Equipment::CriticalRate) * 100.f);
            }
            add(Attack, plain.getBonusValue(Equipment::Attack));
            break;
        case Equipment::UpperBody:
            add(Hp, plain.getBonusValue(Equipment::Hp));
            add(Defence, plain.getBonusValue(Equipment::Defence));
            break;
        case Equipment::LowerBody:
            add(Defence, plain.getBonusValue(Equipment::Defence));
            add(Agility, plain.getBonusValue(Equipment::Agility) * 100.f);
            break;
        case Equipment::Flag:
            add(CriticalHit, plain.getBonusValue(Equipment::CriticalHit) * 100.f);
            add(Hp, plain.getBonusValue(Equipment::Hp));
            break;
        case Equipment::Decoration:
            add(Attack, plain.getBonusValue(Equipment::Attack));
            add(CriticalRate, plain.getBonusValue(Equipment::CriticalRate) * 100.f);
            break;
        }
    }
    if (engine::Node* stand = m_ptrBag_GroundImage ? m_ptrBag_GroundImage->getParent() : nullptr) {
        const engine::RefPtr<Hero> moving(hero); // the main menu holds it; nothing frees it on the way
        hero->setScale(1.f);
        hero->removeFromParentAndCleanup(false);
        stand->addChild(hero, HERO_FIGURE_Z_ORDER);
        hero->setPosition(m_ptrBag_GroundImage->getPosition());
    }
    rows[Attack].total = hero->getAttack();
    rows[Defence].total = hero->getDefence();
    rows[Hp].total = hero->getHP();
    rows[Agility].total = hundredths(hero->getAgility());
    rows[CriticalHit].total = hundredths(hero->getCriticalHit());
    rows[CriticalRate].total = hundredths(hero->getCriticalRate());
    for (const StatRow& row : rows) {
        const int32_t added = row.total - row.plain;
        if (row.number) {
            row.number->setString(Util::TtoS(row.plain));
        }
        if (row.add) {
            row.add->setString(Util::TtoS(added));
        }
        const engine::Color3B& colour = added < 1 ? engine::Color3B::WHITE : engine::Color3B::GREEN;
        if (row.add) {
            row.add->setColor(colour);
        }
        if (row.leftBracket && !row.leftBracket->getChildren().empty()) {
            row.leftBracket->getChildren().front()->setColor(colour);
        }
    }
    // right to left: each add label against its right bracket, each left bracket against its add label,
    // each number against its left bracket
    for (const StatRow& row : rows) {
        resetWidgetPositionAccording2LeftRight(row.add, row.rightBracket, false, -1);
    }
    for (const StatRow& row : rows) {
        resetWidgetPositionAccording2LeftRight(row.leftBracket, row.add, false, -8);
    }
    for (const StatRow& row : rows) {
        resetWidgetPositionAccording2LeftRight(row.number, row.leftBracket, false, -10);
    }
}

Equipment* EquipmentLayer::slotPiece(int32_t part) {
    if (!isPart(part) || !m_vSlotFilled[part]) {
        return nullptr;
    }
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    const auto found = std::find_if(worn.begin(), worn.end(),
                                    [part](const Equipment& piece) { return piece.m_eType == part; });
    return found == worn.end() ? nullptr : &*found;
}

// the detail window

void EquipmentLayer::setupEquipPropertyLayer(Equipment* piece) {
    if (!piece || !m_ptrPropertyWindow) {
        return;
    }
    m_ptrPropertyWindow->setVisible(true);
    m_ptrPropertyWindow->show(piece);
}

void EquipmentLayer::showEquipedProperty(engine::ui::Widget* slot) {
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        if (!slot || slot != slotOf(part)) {
            continue;
        }
        if (Equipment* piece = slotPiece(part)) {
            Util::playSound(SELECT_SOUND);
            setupEquipPropertyLayer(piece);
            if (m_ptrPropertyWindow) {
                showNode(m_ptrPropertyWindow->m_ptrBag_EquipButton, false);
                showNode(m_ptrPropertyWindow->m_ptrBagEquiped_EquipmentTakeDownButton1, true);
            }
        }
        return;
    }
}

void EquipmentLayer::slotTapped(engine::Ref* sender, TouchEventType type, engine::ui::Widget* slot) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    showEquipedProperty(slot);
}

void EquipmentLayer::decorationCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_DecorationCellImage);
}

void EquipmentLayer::flagCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_FlagCellImage);
}

void EquipmentLayer::weaponCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_WeaponCellImage);
}

void EquipmentLayer::upperBodyCellImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_UpperBodyCellImage);
}

void EquipmentLayer::lowerBodyImageCallback(engine::Ref* sender, TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_LowerBodyImage);
}

// cell taps

void EquipmentLayer::equipCellButtonCallback(engine::Ref* sender, TouchEventType type) {
    auto* cell = dynamic_cast<engine::ui::Widget*>(sender);
    if (type != TouchEventType::ENDED || !cell) {
        return;
    }
    Equipment* piece = nullptr;
    bool missing = false;
    for (int32_t part = 0; part < Equipment::TYPE_COUNT && !piece; ++part) {
        for (int32_t panel = 0; panel < SUIT_PANEL_COUNT && !piece; ++panel) {
            if (m_vSuitCells[panel][part] == cell) {
                piece = suitCellPiece(panel, part);
                missing = !m_vSuitCellPieces[panel][part].owned;
            }
        }
        if (!piece && m_vSuperSuitCells[part] == cell) {
            piece = superSuitCellPiece(part);
            missing = !m_vSuperSuitCellPieces[part].owned;
        }
    }
    if (!piece) {
        return;
    }
    Util::handleButtonCallBack(sender);
    m_ptrChosenCell = cell;
    Util::playSound(SELECT_SOUND);
    if (m_ptrShineFrame) {
        m_ptrShineFrame->removeFromParent();
        cell->addChild(m_ptrShineFrame.get());
        m_ptrShineFrame->setPosition(0.f, 0.f);
    }
    GuideLayer* guide = guideOverlay();
    const bool enpowerStepDue = guide && !GuideLayer::isStepFinished(GUIDE_ENPOWER_STEP);
    Enpower* panel = m_ptrEnpower.get();
    if (isShown(panel)) {
        // a missing piece of either suit half is bought in the detail window, never strengthened
        if (missing) {
            panel->setVisible(false);
            showNode(m_ptrEquipment_PeoplePanel, true);
            setupEquipPropertyLayer(piece);
        } else {
            enpowerItemChosen(piece, true);
        }
    } else if (cell->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
        if (enpowerStepDue || !panel) {
            setupEquipPropertyLayer(piece);
        } else {
            showNode(m_ptrEquipment_PeoplePanel, false);
            panel->setVisible(true);
            enpowerStarUp(piece);
            hidePropertyLayer();
        }
        if (guide && guide->isPanelVisible(5)) {
            guide->hidePanel(5);
            GuideLayer::finishStep(GUIDE_CELL_STEP);
        }
    } else {
        setupEquipPropertyLayer(piece);
    }
    if (enpowerStepDue) {
        guide->hidePanel(3);
        guide->revealPanel(4);
    }
}

// figure taps

void EquipmentLayer::BGClickButtonCallback(engine::Ref* sender, TouchEventType type) {
    figureTapped(sender, type, m_ptrHero.get(), true);
}

void EquipmentLayer::BGClickButtonCallback1(engine::Ref* sender, TouchEventType type) {
    figureTapped(sender, type, m_ptrSuperSuitHero.get(), false);
}

void EquipmentLayer::figureTapped(engine::Ref* sender, TouchEventType type, Hero* figure, bool heroFigure) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    if (!figure) {
        return;
    }
    // attack (the super suit's own), idle, run: never the look the figure has now
    const int32_t attack = heroFigure ? int32_t{UnitInterface::UnitStateAttack} : int32_t{Hero::HeroStateBrassKnight};
    std::vector<int32_t> candidates = {attack, UnitInterface::UnitStateIdle, UnitInterface::UnitStateRun};
    candidates.erase(std::remove(candidates.begin(), candidates.end(), figure->state), candidates.end());
    int32_t state = candidates[Util::random(0, 1)];
    if (heroFigure && state == UnitInterface::UnitStateAttack) {
        state = figure->getSuitAttackState();
    }
    if (state >= 0 && state < static_cast<int32_t>(Hero::ARMATURE_STATE.size())) {
        figure->setState(state, Hero::ARMATURE_STATE[state], true);
    }
}

// suit panels' buttons

void EquipmentLayer::buySuitCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(DialogBoxLayer::DIALOG_SOUND);
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        if (sender && sender == m_vBuySuitButtons[panel]) {
            m_nBuySuitSerial = panelSerial(panel);
        }
    }
    if (m_ptrPropertyWindow) {
        m_ptrPropertyWindow->setVisible(true);
        showNode(m_ptrPropertyWindow->m_ptrBag_EquipedPropertyImage, false);
        showNode(m_ptrPropertyWindow->m_ptrEquipment_BuySuitBG, true);
        m_ptrPropertyWindow->initBuySuit();
    }
    showNode(m_ptrEnpower.get(), false);
    showNode(m_ptrEquipment_PeoplePanel, true);
}

void EquipmentLayer::takeEverythingOff() {
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    while (!worn.empty()) {
        // the last first; each leaves the list before its effects are withdrawn
        Equipment off = worn.back();
        worn.pop_back();
        off.unEquip(Hero::s_ptrHero);
    }
}

void EquipmentLayer::wearSuit(int32_t serial) {
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        for (Equipment& piece : column) {
            if (piece.m_eSerial == serial) {
                worn.push_back(piece);
                piece.equip(Hero::s_ptrHero);
            }
        }
    }
}

void EquipmentLayer::runDataPackAnimation() {
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        mainMenu->runDataPackAnimation(m_ptrDataPackSprite1.get(), m_ptrDataPackSprite2.get());
    }
}

void EquipmentLayer::quickEquipCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/equip_all");
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        if (sender && sender == m_vUseSuitButtons[panel]) {
            m_nUseSuitSerial = panelSerial(panel);
        }
    }
    takeEverythingOff();
    wearSuit(m_nUseSuitSerial);
    hidePropertyLayer();
    refreshHero();
    if (Hero* hero = m_ptrHero.get()) {
        hero->setSkin(static_cast<Equipment::Serial>(m_nUseSuitSerial), true);
    }
    runDataPackAnimation();
    Player::getInstance()->save2Flash();
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        const bool worn = panelSerial(panel) == m_nUseSuitSerial;
        showNode(m_vSuit2EffectOpens[panel], worn);
        showNode(m_vSuit4EffectOpens[panel], worn);
    }
    showNode(m_ptrEquipment_SuperSuit2EffectOpen, false);
    showNode(m_ptrEquipment_SuperSuit4EffectOpen, false);
    if (GuideLayer* guide = guideOverlay(); guide && !GuideLayer::isStepFinished(GUIDE_ENPOWER_STEP)) {
        guide->hidePanel(1);
        guide->revealPanel(2);
    }
}

void EquipmentLayer::superSuitQuickEquipCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/equip_all");
    takeEverythingOff();
    wearSuit(Equipment::BrassKnight);
    if (Hero* hero = m_ptrHero.get()) {
        hero->setSkin(Equipment::BrassKnight, true);
    }
    hidePropertyLayer();
    refreshHero();
    runDataPackAnimation();
    Player::getInstance()->save2Flash();
    showNode(m_ptrEquipment_SuperSuit2EffectOpen, true);
    showNode(m_ptrEquipment_SuperSuit4EffectOpen, true);
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        showNode(m_vSuit2EffectOpens[panel], false);
        showNode(m_vSuit4EffectOpens[panel], false);
    }
}

void EquipmentLayer::openEnpowerOnLevelUp(Equipment* piece) {
    Enpower* panel = m_ptrEnpower.get();
    if (!panel) {
        return;
    }
    panel->setVisible(true);
    showNode(m_ptrEquipment_PeoplePanel, false);
    panel->upLevelNoChosenCallback(nullptr, TouchEventType::ENDED);
    if (piece) {
        enpowerItemChosen(piece, false);
    }
}

// the strengthening panel's entry points

void EquipmentLayer::enpowerItemChosen(Equipment* piece, bool followTips) {
    Enpower* panel = m_ptrEnpower.get();
    if (!panel) {
        return;
    }
    panel->upLevelCellClicked(piece);
    panel->upStarCellClicked(piece);
    if (!followTips) {
        return;
    }
    if (isShown(panel->m_ptrFragmentTipBG)) {
        panel->fragmentBGCallback(nullptr, TouchEventType::ENDED);
    }
    if (isShown(panel->m_ptrCoalTipBG)) {
        panel->coalBGCallback(nullptr, TouchEventType::ENDED);
    }
}

void EquipmentLayer::enpowerStarUp(Equipment* piece) {
    Enpower* panel = m_ptrEnpower.get();
    if (!panel) {
        return;
    }
    panel->upStarNoChosenCallback(panel->m_ptrEquipEnpower_UpStarNoChosenImage, TouchEventType::ENDED);
    panel->upStarCellClicked(piece);
    if (isShown(panel->m_ptrFragmentTipBG)) {
        panel->fragmentBGCallback(nullptr, TouchEventType::ENDED);
    }
}

// entry and exit

GuideLayer* EquipmentLayer::guideOverlay() const {
    if (!getChildByName(GUIDE_LAYER_NAME)) {
        return nullptr;
    }
    return GuideLayer::s_ptrGuideLayer.get();
}

GuideLayer* EquipmentLayer::addGuideOverlay(Player::GuideStep step, int panel) {
    GuideLayer* guide = GuideLayer::createGuideLayer(step);
    if (guide) {
        addChild(guide, GUIDE_Z_ORDER, GUIDE_LAYER_NAME);
        guide->revealPanel(panel);
    }
    return guide;
}

void EquipmentLayer::onEnterTransitionDidFinish() {
    LayerInterface::onEnterTransitionDidFinish();
    runDataPackAnimation();
    enterTutorial();
    Player::getInstance()->m_bBeStronger = false; // not saved
}

void EquipmentLayer::enterTutorial() {
    Player* player = Player::getInstance();
    const auto done = [](Player::GuideStep step) { return GuideLayer::isStepFinished(step); };
    bool noOverlay = true;
    if (done(GUIDE_SPECIAL_ATTACK_STEP) && !done(GUIDE_ENPOWER_STEP)) {
        addGuideOverlay(GUIDE_ENPOWER_STEP, 1);
        noOverlay = false;
    }
    const auto superSuitDue = [&done] {
        return done(GUIDE_ENPOWER_STEP) && done(GUIDE_CELL_STEP) && !done(GUIDE_SUPER_SUIT_STEP);
    };
    if (done(GUIDE_ENPOWER_STEP) && done(GUIDE_FLASH_KILL_STEP) && !done(GUIDE_CELL_STEP)) {
        // the starting suit's weapon; a bag without one leaves the step not due
        const std::vector<Equipment>* column = columnOf(Equipment::RazorSaint);
        const Equipment* weapon = nullptr;
        if (column) {
            const auto found = std::find_if(column->begin(), column->end(),
                                            [](const Equipment& piece) { return piece.m_eType == Equipment::Weapon; });
            weapon = found == column->end() ? nullptr : &*found;
        }
        if (weapon && weapon->m_nStar == 1 && weapon->getFragmentCount() >= redSpotFragments(1)) {
            addGuideOverlay(GUIDE_CELL_STEP, 5);
        } else if (weapon && weapon->m_nStar >= 2) {
            player->m_nGuideStep2 |= 1u << GUIDE_CELL_STEP; // counts as done: no overlay, no report
            player->save2Flash();
        }
        if (superSuitDue()) {
            addGuideOverlay(GUIDE_SUPER_SUIT_STEP, 6);
        }
        return;
    }
    if (superSuitDue()) {
        addGuideOverlay(GUIDE_SUPER_SUIT_STEP, 6);
    } else if (noOverlay && player->m_bBeStronger) {
        openEnpowerOnLevelUp(nullptr);
    }
}

void EquipmentLayer::onExit() {
    if (s_ptrEquipmentLayer == this) {
        s_ptrEquipmentLayer = nullptr;
    }
    if (m_ptrShineFrame) {
        m_ptrShineFrame->removeFromParent();
    }
    m_ptrShineFrame.reset();
    LayerInterface::onExit();
}
