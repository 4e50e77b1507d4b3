#include "game/shop/EquipmentLayer.h"

#include "engine/director/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/profile/Equipment.h"
#include "game/services/Util.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

EquipmentLayer* EquipmentLayer::s_ptrEquipmentLayer = nullptr;

namespace {

constexpr int PROPERTY_WINDOW_Z_ORDER = 99999;
const engine::Vec2 PROPERTY_WINDOW_POSITION(170.f, 190.f);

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
        {&m_ptrBag_DecorationCellImage, "Bag_DecorationCellImage", m_emptyTouchCallback},
        {&m_ptrBag_FlagCellImage, "Bag_FlagCellImage", m_emptyTouchCallback},
        {&m_ptrBag_WeaponCellImage, "Bag_WeaponCellImage", m_emptyTouchCallback},
        {&m_ptrBag_UpperBodyCellImage, "Bag_UpperBodyCellImage", m_emptyTouchCallback},
        {&m_ptrBag_LowerBodyImage, "Bag_LowerBodyImage", m_emptyTouchCallback},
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

// The suit panel's cells arrive with the piece pictures.
void EquipmentLayer::refreshSuitPanel() {}
