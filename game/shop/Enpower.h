#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

namespace engine::ui {
class Button;
class Layout;
class TextAtlas;
} // namespace engine::ui
class DialogBoxLayer;

// The strengthening panel of the equipment screen. For now: the selected item, the two level-up
// buttons and the level-up itself, the labels with the item's fragments and the coal held, the piece
// it marked as lacking fragments, and the dialog host it shows its results in (added to the equipment
// screen at z-order 100). Published in `s_ptrEnpower` while it exists. Main thread only.
class Enpower : public LayerInterface {
public:
    static constexpr int32_t MAX_ENPOWER_LEVEL = 20;

    // The shown strengthening panel, null when there is none.
    static Enpower* s_ptrEnpower;

    // The panel for the profile's item of that serial and part.
    static Enpower* create(Equipment::Serial serial, Equipment::Type type);
    ~Enpower() override;
    bool init() override;

    // With event 2 and the item below level 20: one strengthening attempt on the selected item, paid with
    // coins when the sender is the coin level-up button and with diamonds otherwise. Short of the price or of
    // coal it shows the coin, diamond or coal tip and stops; else it takes the coal and the price (counted in
    // the achievements), strengthens (a worn item between unEquip and equip on the hero), counts the
    // max-level achievement, shows the success or failure panel and saves.
    void upLevelOKButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Shows the selected item's fragment count and the number of coal supplies held.
    void refreshFragmentAndCoalLabels();

    // The bag's record of the selected item (a worn item is a copy of it); null when the bag lacks it.
    Equipment* getSelectedEquipment() const;

    // the selected item
    Equipment::Serial m_eSerial = Equipment::RazorSaint;
    Equipment::Type m_eType = Equipment::UpperBody;
    // whether the last level-up was paid with coins (true) or diamonds (false)
    bool m_bUpLevelByCoin = true;
    // a piece the star-up found short of fragments; the shop then offers it first
    bool m_bLackFragment = false;
    Equipment::Serial m_eLackFragmentSerial = Equipment::RazorSaint;
    Equipment::Type m_eLackFragmentType = Equipment::UpperBody;
    // the panel's dialog host, made in init with this panel as owner; retained for the panel's life
    engine::RefPtr<DialogBoxLayer> m_ptrDialogBoxLayer;
    // widgets, owned by the layout
    engine::ui::Layout* m_ptrEnpower_Panel = nullptr;
    engine::ui::Button* m_ptrUpLevelCoinButton = nullptr;
    engine::ui::Button* m_ptrUpLevelDiamondButton = nullptr;
    engine::ui::TextAtlas* m_ptrEnpower_FragmentNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrEnpower_CoalNumLabel = nullptr;

private:
    Enpower() = default;
    // Adds the dialog host to the equipment screen (to this panel when no equipment screen is shown)
    // and shows the panel.
    void showDialogPanel(engine::ui::Widget* panel);
};
