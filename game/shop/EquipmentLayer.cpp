#include "game/shop/EquipmentLayer.h"

#include "engine/ui/Layout.h"
#include "game/ui/PlaceholderWidgets.h"
#include "game/ui/TitleLayer.h"

EquipmentLayer* EquipmentLayer::s_ptrEquipmentLayer = nullptr;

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
    s_ptrEquipmentLayer = this;
    m_ptrTitleLayer = TitleLayer::createTitle(this);
    engine::ui::Layout* layout = PlaceholderWidgets::panel("Equipment_BGPanel", nullptr, true);
    PlaceholderWidgets::panel("Equipment_SuitPanel", layout);
    PlaceholderWidgets::panel("Equipment_DetailPanel", layout)->setVisible(false);
    const WidgetBindingTable rows = {
        {&m_ptrShade, "Equipment_BGPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_BGPanel, "Equipment_BGPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_SuitPanel, "Equipment_SuitPanel", m_emptyTouchCallback},
        {&m_ptrEquipment_DetailPanel, "Equipment_DetailPanel", m_emptyTouchCallback},
    };
    initLayout(layout, rows);
    layerOffsetAdjustment(layout, "Equipment_Title.png", "Title_Slot.png");
    return true;
}

// The suit panel's cards arrive with the equipment screen's own layout.
void EquipmentLayer::refreshSuitPanel() {}
