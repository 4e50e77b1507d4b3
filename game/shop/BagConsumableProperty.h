#pragma once

#include "engine/base/RefPtr.h"
#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Button;
class ImageView;
} // namespace engine::ui

// The detail panel of one consumable: its picture, name, description and kind, and a use button that
// leads to where it is spent: coal to the equipment screen's strengthening panel on its level-up tab,
// a drug or a super drug to the assisting-hero level-up screen with that drug chosen. The bag makes one
// and fills it for the tapped cell; battle preparation makes one with the use button hidden for its
// reward tips. No header bar, no shade. Main thread only.
class BagConsumableProperty : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE =
        "UI/MainMenu/Bag_ConsumableProperty/Bag_ConsumableProperty_1.ExportJson";
    // the strengthening screen's place over the main menu
    static constexpr int EQUIPMENT_Z_ORDER = 1;

    // A new panel for `owner` (kept weakly, read by nobody), initialised and autoreleased; null when its
    // init fails. The caller adds and places it.
    static BagConsumableProperty* createBagConsumableProperty(LayerInterface* owner);
    ~BagConsumableProperty() override;
    // The base's init, then the widgets. False when the base fails or the layout cannot be loaded.
    bool init() override;
    bool initWidgets();

    // Ended: the click guard and sound, the panel hides; then, for the open bag's chosen kind, coal opens
    // the equipment screen at z 1 on the main menu on its strengthening panel's level-up tab with the
    // hero's half hidden, a drug or super drug the level-up screen of the main menu's kind-0 figure with
    // that drug chosen, and in both cases the bag goes. Without an open bag, a chosen kind, a main menu
    // or its kind-0 figure, nothing more happens; nor when the equipment screen cannot be made.
    void consumableUseCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // widgets, owned by the layout, in this order
    engine::ui::ImageView* m_ptrBag_ConsumableBackground = nullptr;
    engine::ui::ImageView* m_ptrBag_ConsumableBackground1 = nullptr;
    engine::ui::ImageView* m_ptrBagConsumable_Image = nullptr;
    engine::ui::ImageView* m_ptrBagConsumable_NameImage = nullptr;
    engine::ui::ImageView* m_ptrBagConsumable_DesImage = nullptr;
    engine::ui::ImageView* m_ptrBagConsumable_TypeImage = nullptr;
    engine::ui::ImageView* m_ptrBag_CellBackgroundImage = nullptr;
    engine::ui::ImageView* m_ptrBag_CellFrameImage = nullptr;
    engine::ui::Button* m_ptrBag_ConsumableUseButton = nullptr;
    // the screen the panel was made for
    engine::WeakRef<LayerInterface> m_ptrOwner;

private:
    BagConsumableProperty() = default;
    // Coal: the equipment screen on its strengthening panel's level-up tab. False when it cannot be made.
    bool openStrengthening();
    // A drug: the level-up screen of the main menu's kind-0 figure with that drug chosen. False without
    // the figure.
    bool openMentorUpgrade(int32_t drugType);
};
