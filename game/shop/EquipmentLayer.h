#pragma once

#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Layout;
}

// The equipment screen. For now: its shade, its header bar, the item detail window and the suit panel
// that other screens refresh after they changed the profile's items. Published in
// `s_ptrEquipmentLayer` while it exists. Main thread only.
class EquipmentLayer : public LayerInterface {
public:
    // The shown equipment screen, null when there is none.
    static EquipmentLayer* s_ptrEquipmentLayer;

    static EquipmentLayer* create();
    ~EquipmentLayer() override;
    bool init() override;

    // Shows the worn suit's state from the profile.
    void refreshSuitPanel();

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrEquipment_BGPanel = nullptr;
    engine::ui::Layout* m_ptrEquipment_SuitPanel = nullptr;
    // the item detail window, hidden until an item is tapped
    engine::ui::Layout* m_ptrEquipment_DetailPanel = nullptr;

private:
    EquipmentLayer() = default;
};
