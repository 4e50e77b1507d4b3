#include "game/shop/EquipmentLayer.h"

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>
#include <iterator>

EquipmentLayer* EquipmentLayer::s_ptrEquipmentLayer = nullptr;

namespace {

constexpr int PROPERTY_WINDOW_Z_ORDER = 99999;
const engine::Vec2 PROPERTY_WINDOW_POSITION(170.f, 190.f);

constexpr const char* EQUIP_SPRITE = "EquipSprite";
constexpr const char* FORGE_SPRITE = "ForgeSprite";
constexpr const char* WORN_SPRITE = "Equiped";
constexpr const char* PLUS_NAME = "Plus";
constexpr const char* LEVEL_LABEL_NAME = "EnpowerLabel";
constexpr const char* STAR_NAMES[] = {"StarSprite1", "StarSprite2", "StarSprite3"};
constexpr int LEVEL_MARK_Z_ORDER = 100;
const engine::Vec2 RED_SPOT_POSITION(80.f, 80.f);
const engine::Vec2 PLUS_POSITION(65.f, 75.f);
const engine::Vec2 LEVEL_LABEL_POSITION(71.f, 75.f);
constexpr const char* LEVEL_DIGITS = "UI/MainMenu/Enpower/EquipEnpower_YellowNumbers.png";
constexpr int LEVEL_DIGIT_SIZE = 25;
constexpr float LEVEL_DIGIT_OFFSET = -9.f;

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

void addLevelMark(engine::Node* cell, int32_t level) {
    if (engine::Sprite* plus = engine::Sprite::createWithSpriteFrameName("EquipEnpower_YellowPlus.png")) {
        plus->setName(PLUS_NAME);
        plus->setPosition(PLUS_POSITION);
        plus->setVisible(level > 0);
        cell->addChild(plus, LEVEL_MARK_Z_ORDER);
    }
    engine::ui::TextAtlas* label =
        engine::ui::TextAtlas::create("00", LEVEL_DIGITS, LEVEL_DIGIT_SIZE, LEVEL_DIGIT_SIZE, "0");
    label->setName(LEVEL_LABEL_NAME);
    label->setCharacterOffset(LEVEL_DIGIT_OFFSET);
    label->setString(Util::TtoS(level));
    label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(LEVEL_LABEL_POSITION);
    label->setVisible(level > 0);
    cell->addChild(label, LEVEL_MARK_Z_ORDER);
}

void addPicture(engine::Node* cell, engine::Sprite* picture, const char* name) {
    if (picture) {
        picture->setName(name);
        picture->setAnchorPoint({0.f, 0.f});
        cell->addChild(picture, 1);
    }
}

void removeChildrenNamed(engine::Node* node, const std::vector<const char*>& names) {
    for (const char* name : names) {
        while (engine::Node* child = node->getChildByName(name)) {
            child->removeFromParent();
        }
    }
}

bool isCommonSuit(int32_t serial) {
    return serial >= Equipment::MonkeyKing && serial <= Equipment::RazorSaint;
}

// The panel of a common suit's serial.
int32_t serialPanel(int32_t serial) {
    return Equipment::RazorSaint - serial;
}

} // namespace

EquipmentLayer* EquipmentLayer::create() {
    return engine::initAndAutorelease(new EquipmentLayer());
}

EquipmentLayer::~EquipmentLayer() {
    if (s_ptrEquipmentLayer == this) {
        s_ptrEquipmentLayer = nullptr;
    }
}

bool EquipmentLayer::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    s_ptrEquipmentLayer = this;
    return initWidgets();
}

LayerInterface::WidgetBindingTable EquipmentLayer::bindingRows() {
    const TouchCallback superSuitTab = touchHandler(&EquipmentLayer::superSuitNochosenCallback);
    WidgetBindingTable rows = {
        {&m_ptrShade, "Equipment_BGPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_Panel, "Equipment_Panel", m_emptyTouchCallback},
        {&m_ptrEquipment_PeoplePanel, "Equipment_PeoplePanel", m_emptyTouchCallback},
        {&m_ptrEquipment_SuitPanel, "Equipment_SuitPanel", m_emptyTouchCallback},
        {&m_ptrBag_PeoplePanel, "Bag_PeoplePanel", m_emptyTouchCallback},
        {&m_ptrBag_EquipmentChosenImage, "Bag_EquipmentChosenImage", m_emptyTouchCallback},
        {&m_ptrBag_AnimationBGImage, "Bag_AnimationBGImage", m_emptyTouchCallback},
        {&m_ptrBag_GroundImage, "Bag_GroundImage", m_emptyTouchCallback},
        {&m_ptrBag_BGClickButton, "Bag_BGClickButton", m_emptyTouchCallback},
        {&m_ptrBag_BGClickButton1, "Bag_BGClickButton1", m_emptyTouchCallback},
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
        {&m_ptrEquipment_SuperSuitUseImageButton, "Equipment_SuperSuitUseImageButton", m_emptyTouchCallback},
        {&m_ptrEquipment_WantSuperSuitButton, "Equipment_WantSuperSuitButton", superSuitTab},
        {&m_ptrEquipment_WantSuperSuitBG, "Equipment_WantSuperSuitBG", superSuitTab},
    };
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        const std::string number = Util::TtoS(panel + 1);
        rows.push_back({&m_vSuitGrounds[panel], "Equipment_CommonSuitGround" + number, m_emptyTouchCallback});
        rows.push_back(
            {&m_vSuit2EffectOpens[panel], "Equipment_CommonSuit2EffectOpen" + number, m_emptyTouchCallback});
        rows.push_back(
            {&m_vSuit4EffectOpens[panel], "Equipment_CommonSuit4EffectOpen" + number, m_emptyTouchCallback});
        rows.push_back({&m_vBuySuitButtons[panel], "Equipment_BuySuitButton" + number, m_emptyTouchCallback});
        rows.push_back({&m_vUseSuitButtons[panel], "Equipment_UseSuitButton" + number, m_emptyTouchCallback});
    }
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
            // the cell number comes first in the name, the panel number second
            rows.push_back({&m_vSuitCells[panel][part],
                            "Equipment_CommonSuitCellBG" + Util::TtoS(part + 1) + "_" + Util::TtoS(panel + 1),
                            m_emptyTouchCallback});
        }
    }
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        rows.push_back({&m_vSuperSuitCells[part], "Equipment_SuperSuitCellBG" + Util::TtoS(part + 1),
                        m_emptyTouchCallback});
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
    initPropertyWindow();
    setSwitchCellTab(false);
    setFigureTaps(false);
    return true;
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

void EquipmentLayer::initPropertyWindow() {
    if (!m_ptrEquipment_SuitPanel) {
        return;
    }
    m_ptrEquipment_DetailPanel = PlaceholderWidgets::panel("Equipment_DetailPanel");
    m_ptrEquipment_SuitPanel->addChild(m_ptrEquipment_DetailPanel, PROPERTY_WINDOW_Z_ORDER);
    m_ptrEquipment_DetailPanel->setPosition(PROPERTY_WINDOW_POSITION);
    m_ptrEquipment_DetailPanel->setVisible(false);
}

void EquipmentLayer::setSwitchCellTab(bool superSuit) {
    const std::pair<engine::ui::Widget*, bool> shown[] = {
        {m_ptrBag_EquipmentChosenImage, !superSuit},  {m_ptrBag_ConsumableNochosenImage, !superSuit},
        {m_ptrBag_EquipmentScrollView, !superSuit},   {m_ptrBag_PeoplePanel, !superSuit},
        {m_ptrBag_EquipmentNochosenImage, superSuit}, {m_ptrBag_ConsumableChosenImage, superSuit},
        {m_ptrEquipment_SuperSuitPanel, superSuit},   {m_ptrEquipment_PeoplePanel, true},
    };
    for (const auto& [widget, visible] : shown) {
        if (widget) {
            widget->setVisible(visible);
        }
    }
}

void EquipmentLayer::hidePropertyLayer() {
    if (m_ptrEquipment_DetailPanel) {
        m_ptrEquipment_DetailPanel->setVisible(false);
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

void EquipmentLayer::equipmentNochosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound("Audio/MainMenu/tab_click");
    setSwitchCellTab(false);
    hidePropertyLayer();
    setFigureTaps(false);
}

void EquipmentLayer::superSuitNochosenCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::playSound("Audio/MainMenu/tab_click");
    setSwitchCellTab(true);
    hidePropertyLayer();
    setFigureTaps(true);
}

void EquipmentLayer::touchScrollViewCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {
    hidePropertyLayer();
}

void EquipmentLayer::initEquipmentPanel() {
    m_vMissingSuitPieces.clear();
    m_vSuitCellPieces = {};
    const Player* player = Player::getInstance();
    for (const std::vector<Equipment>& column : player->m_vInventory) {
        for (const Equipment& piece : column) {
            if (!isCommonSuit(piece.m_eSerial) || piece.m_eType < 0 ||
                piece.m_eType >= Equipment::TYPE_COUNT) {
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
            const int needed = redSpotFragments(piece.m_nStar);
            // at most one spot a cell, however often the panel is filled
            if (needed > 0 && piece.getFragmentCount() >= needed &&
                !cell->getChildByName(MainMenuScene::RED_SPOT_NAME)) {
                if (engine::Sprite* spot =
                        engine::Sprite::createWithSpriteFrameName(MainMenuScene::RED_SPOT_FRAME)) {
                    spot->setName(MainMenuScene::RED_SPOT_NAME);
                    spot->setPosition(RED_SPOT_POSITION);
                    cell->addChild(spot, MainMenuScene::RED_SPOT_Z_ORDER);
                }
            }
            addStarMarks(cell, piece.m_nStar, 1);
            addLevelMark(cell, piece.m_nEnpowerLv);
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
        if (m_vUseSuitButtons[panel]) {
            m_vUseSuitButtons[panel]->setVisible(false);
        }
        if (m_vBuySuitButtons[panel]) {
            m_vBuySuitButtons[panel]->setVisible(true);
        }
    }
    for (const std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        if (column.size() != Equipment::TYPE_COUNT || !isCommonSuit(column.front().m_eSerial)) {
            continue;
        }
        const int32_t panel = serialPanel(column.front().m_eSerial);
        if (m_vUseSuitButtons[panel]) {
            m_vUseSuitButtons[panel]->setVisible(true);
        }
        if (m_vBuySuitButtons[panel]) {
            m_vBuySuitButtons[panel]->setVisible(false);
        }
    }
}

void EquipmentLayer::showSuitEffects() {
    std::array<int, SUIT_PANEL_COUNT> worn{};
    for (const Equipment& piece : Player::getInstance()->m_vEquipments) {
        if (isCommonSuit(piece.m_eSerial)) {
            ++worn[serialPanel(piece.m_eSerial)];
        }
    }
    for (int32_t panel = 0; panel < SUIT_PANEL_COUNT; ++panel) {
        if (worn[panel] < 2) {
            continue; // fewer than two worn pieces leave the marks as they are
        }
        if (m_vSuit2EffectOpens[panel]) {
            m_vSuit2EffectOpens[panel]->setVisible(true);
        }
        if (m_vSuit4EffectOpens[panel]) {
            m_vSuit4EffectOpens[panel]->setVisible(worn[panel] >= 4);
        }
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
        if (lock) {
            lock->setVisible(!open[each]);
        }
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
    if (panel < 0 || panel >= SUIT_PANEL_COUNT || part < 0 || part >= Equipment::TYPE_COUNT ||
        !m_vSuitCellPieces[panel][part].filled) {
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
}

engine::ui::ImageView* EquipmentLayer::slotOf(int32_t part) const {
    const std::array<engine::ui::ImageView*, Equipment::TYPE_COUNT> slots = {
        m_ptrBag_WeaponCellImage, m_ptrBag_UpperBodyCellImage, m_ptrBag_LowerBodyImage,
        m_ptrBag_FlagCellImage, m_ptrBag_DecorationCellImage};
    return part < 0 || part >= Equipment::TYPE_COUNT ? nullptr : slots[part];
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
        addLevelMark(slot, piece.m_nEnpowerLv);
    }
}

void EquipmentLayer::refreshHero() {
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        if (engine::ui::ImageView* slot = slotOf(part)) {
            removeChildrenNamed(slot, {WORN_SPRITE, STAR_NAMES[0], STAR_NAMES[1], STAR_NAMES[2], PLUS_NAME,
                                       LEVEL_LABEL_NAME});
        }
    }
    m_vSlotFilled = {};
    initEquiped();
}

Equipment* EquipmentLayer::slotPiece(int32_t part) {
    if (part < 0 || part >= Equipment::TYPE_COUNT || !m_vSlotFilled[part]) {
        return nullptr;
    }
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    const auto found = std::find_if(worn.begin(), worn.end(),
                                    [part](const Equipment& piece) { return piece.m_eType == part; });
    return found == worn.end() ? nullptr : &*found;
}

void EquipmentLayer::setupEquipPropertyLayer(Equipment* piece) {
    if (piece && m_ptrEquipment_DetailPanel) {
        m_ptrEquipment_DetailPanel->setVisible(true);
    }
}

void EquipmentLayer::showEquipedProperty(engine::ui::Widget* slot) {
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        if (slot && slot == slotOf(part)) {
            if (Equipment* piece = slotPiece(part)) {
                Util::playSound("Audio/MainMenu/item_select");
                setupEquipPropertyLayer(piece);
            }
            return;
        }
    }
}

void EquipmentLayer::slotTapped(engine::Ref* sender, engine::ui::Widget::TouchEventType type,
                                engine::ui::Widget* slot) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    showEquipedProperty(slot);
}

void EquipmentLayer::decorationCellImageCallback(engine::Ref* sender,
                                                 engine::ui::Widget::TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_DecorationCellImage);
}

void EquipmentLayer::flagCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_FlagCellImage);
}

void EquipmentLayer::weaponCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_WeaponCellImage);
}

void EquipmentLayer::upperBodyCellImageCallback(engine::Ref* sender,
                                                engine::ui::Widget::TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_UpperBodyCellImage);
}

void EquipmentLayer::lowerBodyImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    slotTapped(sender, type, m_ptrBag_LowerBodyImage);
}

void EquipmentLayer::refreshSuitPanel() {
    clearSuitCells();
    initEquipmentPanel();
}
