#pragma once

#include "game/ui/LayerInterface.h"

#include <cstdint>

namespace engine::ui {
class Button;
class Layout;
} // namespace engine::ui

// The bag. For now: its shade, its panel and its return button; the grid of consumables and fragments
// comes with the bag's own screen. It has no header bar. Made by constructing it and calling init
// (`create` does both), which publishes it in `s_ptrBag` until it leaves. Main thread only.
class BagLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/BagLayer/BagLayer_1.ExportJson";
    // grid cells of a bag that was not enlarged
    static constexpr int32_t DEFAULT_CELL_COUNT = 20;

    // The open bag, null when there is none.
    static BagLayer* s_ptrBag;

    // A new bag, initialised and autoreleased; null when its init fails.
    static BagLayer* create();
    BagLayer() = default;
    ~BagLayer() override;
    void onExit() override;
    // False when the layer base fails or the layout cannot be loaded.
    bool init() override;
    bool initWidgets();

    // With event 2: plays the back click and removes the bag from its parent.
    void returnButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    int32_t m_nCellCount = DEFAULT_CELL_COUNT;
    // widgets, owned by the layout
    engine::ui::Layout* m_ptrPanel_Bag = nullptr;
    engine::ui::Button* m_ptrBag_ReturnButton = nullptr;
};
