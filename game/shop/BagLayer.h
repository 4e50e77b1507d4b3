#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Supply.h"
#include "game/ui/LayerInterface.h"

#include <cstdint>
#include <vector>

namespace engine {
class Event;
class Sprite;
class Touch;
} // namespace engine
namespace engine::ui {
class Button;
class Layout;
class ScrollView;
class TextAtlas;
} // namespace engine::ui
class BagConsumableProperty;

// The bag over the world map: a grid of rows of five cells in a scroll view, one cell per kind of
// consumable held (coal, drug, super drug, heal bottle, in that order) and then one per distinct
// equipment fragment (suit, then part), each with its count on a badge. An extended bag grows to as
// many rows as it needs; otherwise it shows 20 cells and leaves out what does not fit. Tapping a
// consumable shows its detail panel, whose use button leads on to where it is spent; any other touch
// hides the panel. Built once per opening, it never refreshes itself and has no header bar. Published
// in `s_ptrBag` from its init until it leaves. Main thread only.
class BagLayer : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/BagLayer/BagLayer_1.ExportJson";
    // grid cells of a bag that was not extended, and what it holds before it may grow
    static constexpr int32_t DEFAULT_CELL_COUNT = 20;
    static constexpr int32_t COLUMN_COUNT = 5;
    // cell spacing and the gap to the inner container's top-left corner
    static constexpr int CELL_WIDTH = 87;
    static constexpr int CELL_HEIGHT = 97;
    static constexpr int CELL_MARGIN = 5;
    // an extended bag's scroll view height
    static constexpr float EXTENDED_VIEW_HEIGHT = 388.f;
    // the detail panel's place on the bag's panel
    static constexpr int PROPERTY_Z_ORDER = 99999;
    static constexpr float PROPERTY_X = 700.f;
    static constexpr float PROPERTY_Y = 200.f;

    // The open bag, null when there is none.
    static BagLayer* s_ptrBag;

    // A new bag, initialised and autoreleased; null when its init fails.
    static BagLayer* create();
    BagLayer() = default;
    ~BagLayer() override;
    // Clears `s_ptrBag` and lets the selection frame go, then the base's exit.
    void onExit() override;
    // The base's init, the detail panel, the bag published, the widgets and the touch listener. False
    // when the base fails or the layout cannot be loaded.
    bool init() override;
    // The bag's own touch listener, below its widgets: a touch that no widget took hides the panel.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Loads and binds the layout, builds the grid and the detail panel's place, makes the selection
    // frame and centres the bag's panel. False when the layout cannot be loaded.
    bool initWidgets();
    // The grid of the profile's consumables and fragments.
    void initBagConsumableCell();
    // The detail panel on the bag's panel, hidden.
    void initPropertyWindow();
    // The top-left corner of the cell in `column`, `row` inside the scroll view's inner container.
    static engine::Vec2 getCellPosition(int column, int row, const engine::ui::ScrollView* scrollView);
    // Swallows every touch that reaches the bag itself, at the bag's place among the scene's listeners.
    void setTouchListener();
    // Takes the selection frame off its cell and hides the detail panel.
    void hidePropertyLayer();

    // touch handlers (sender, touch event type); each acts on the ended event (2) only
    // A consumable cell shows its kind's pictures on the detail panel (a heal bottle without the use
    // button) and takes the selection frame; an empty cell hides the panel.
    void consumableCellButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchScrollViewCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Plays the back click and removes the bag from its parent.
    void returnButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // members, in this order
    int32_t m_nCellCount = DEFAULT_CELL_COUNT;
    engine::ui::Layout* m_ptrPanel_Bag = nullptr;
    // the detail panel, a child of the bag's panel
    engine::WeakRef<BagConsumableProperty> m_ptrConsumableProperty;
    engine::ui::ScrollView* m_ptrBag_ScrollView = nullptr;
    engine::ui::Button* m_ptrBag_ReturnButton = nullptr;
    // the frame on the tapped consumable cell, held until the bag leaves
    engine::RefPtr<engine::Sprite> m_ptrShineFrame;
    // the kind of the tapped consumable cell, an element of m_vShownTypes; null before a tap
    Supply::Type* m_ptrChosenType = nullptr;
    // the consumable kinds held, in type order; cell k carries the address of element k
    std::vector<Supply::Type> m_vShownTypes;
    // one count label per cell, in cell order; owned by the cells' badges
    std::vector<engine::ui::TextAtlas*> m_vCountLabels;
    // the cell button last tapped; owned by the scroll view
    engine::ui::Widget* m_ptrChosenCell = nullptr;
};
