#pragma once

#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class ScrollView;
class Text;
} // namespace engine::ui

// The equipment screen, laid over the main menu: on the left the hero with the five worn slots and the
// six statistics, on the right the four common-suit panels (panels 1 to 4 show serials 7, 6, 5, 4) in a
// scroll view, or, on the second tab, the super-suit panel. For now: the layout with every widget bound,
// the wide-screen placement, the two tabs and the item detail window's place. Published in
// `s_ptrEquipmentLayer` while it exists. Main thread only.
class EquipmentLayer : public LayerInterface {
public:
    static constexpr int32_t SUIT_PANEL_COUNT = 4;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/EquipmentLayer/EquipmentLayer.ExportJson";

    // The shown equipment screen, null when there is none.
    static EquipmentLayer* s_ptrEquipmentLayer;

    static EquipmentLayer* create();
    ~EquipmentLayer() override;
    bool init() override;

    // Loads the layout, binds its widgets and places them; false when the layout is not there.
    bool initWidgets();
    // On a screen wider than 960: the suit half right and the hero half left by 3/16 of the extra half
    // width each; then centres the root panel and adds the header bar to it.
    void bagLayerOffsetAdjustment();
    // Fills the four common-suit panels from the bag: each owned piece's picture, star and level marks
    // and, when it has the fragments for its next star, one red spot; each missing piece's forge
    // picture; the buy or use button of each panel; the suit-effect marks from the worn pieces; the
    // chapter locks of panels 3 and 4. Runs again on cleared cells (refreshSuitPanel).
    void initEquipmentPanel();
    // Fills the five slots from the worn pieces: picture, star and level marks; adds to the slots
    // without clearing them (refreshHero clears them first).
    void initEquiped();
    // Clears the five slots and fills them again from the worn pieces.
    void refreshHero();
    // Puts the item detail window on the suit half, hidden.
    void initPropertyWindow();
    // false: the common-suit panels; true: the super-suit panel.
    void setSwitchCellTab(bool superSuit);
    // Shows the item detail window for `piece` (a record of the profile or a placeholder).
    void setupEquipPropertyLayer(Equipment* piece);
    // The detail window of the piece worn in `slot` (one of the five slot members); nothing for an
    // empty slot or another widget.
    void showEquipedProperty(engine::ui::Widget* slot);
    // Hides the item detail window.
    void hidePropertyLayer();
    // Clears the common-suit cells and fills them again from the profile.
    void refreshSuitPanel();
    // The record common cell [panel][part] shows now: the bag's piece, or the placeholder of a missing
    // one; null for a cell out of range or not filled. Valid until the bag or the placeholders change.
    Equipment* suitCellPiece(int32_t panel, int32_t part);
    // The worn record of that part the slot shows now; null for an empty slot. Valid until the worn
    // list changes.
    Equipment* slotPiece(int32_t part);
    // The slot of a part (0 weapon ... 4 decoration), null out of range.
    engine::ui::ImageView* slotOf(int32_t part) const;

    // touch handlers (act on the ended event)
    void equipmentNochosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superSuitNochosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchScrollViewCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void decorationCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void flagCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void weaponCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upperBodyCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void lowerBodyImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The rows initWidgets binds: each member with its widget name and its touch handler.
    WidgetBindingTable bindingRows();

    // The suit a common panel shows (panel 0 to 3).
    static int32_t panelSerial(int32_t panel) { return 7 - panel; }

    // widgets, owned by the layout
    engine::ui::Layout* m_ptrEquipment_Panel = nullptr;
    engine::ui::Layout* m_ptrEquipment_PeoplePanel = nullptr;
    engine::ui::Layout* m_ptrEquipment_SuitPanel = nullptr;
    engine::ui::Layout* m_ptrEquipment_SuperSuitPanel = nullptr;
    engine::ui::Button* m_ptrBag_BGClickButton = nullptr;
    engine::ui::Button* m_ptrBag_BGClickButton1 = nullptr;
    engine::ui::Button* m_ptrEquipment_WantSuperSuitButton = nullptr;
    engine::ui::Layout* m_ptrBag_PeoplePanel = nullptr;
    engine::ui::ImageView* m_ptrBag_AnimationBGImage = nullptr;
    engine::ui::ImageView* m_ptrBag_GroundImage = nullptr;
    engine::ui::ImageView* m_ptrBag_EquipmentChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBag_EquipmentNochosenImage = nullptr;
    engine::ui::ImageView* m_ptrBag_ConsumableChosenImage = nullptr;
    engine::ui::ImageView* m_ptrBag_ConsumableNochosenImage = nullptr;
    // the six statistics and their equipment bonuses
    engine::ui::Text* m_ptrBag_AttackNumLabel = nullptr;
    engine::ui::Text* m_ptrBag_AgilityLabel = nullptr;
    engine::ui::Text* m_ptrBag_DefenseNumLabel = nullptr;
    engine::ui::Text* m_ptrBag_CritHitLabel = nullptr;
    engine::ui::Text* m_ptrBag_HpNumLabel = nullptr;
    engine::ui::Text* m_ptrBag_CritRateNumLabel = nullptr;
    engine::ui::Text* m_ptrBag_AttackAddLabel = nullptr;
    engine::ui::Text* m_ptrBag_AgilityAddLabel = nullptr;
    engine::ui::Text* m_ptrBag_DefenceAddLabel = nullptr;
    engine::ui::Text* m_ptrBag_CritHitAddLabel = nullptr;
    engine::ui::Text* m_ptrBag_HpAddLabel = nullptr;
    engine::ui::Text* m_ptrBag_CritRateAddLabel = nullptr;
    engine::ui::ImageView* m_ptrBag_AgilityPerCentSymbol = nullptr;
    engine::ui::ImageView* m_ptrBag_CritRatePerCentSymbol = nullptr;
    engine::ui::ImageView* m_ptrBag_CritHitPerCentSymbol = nullptr;
    engine::ui::ImageView* m_ptrBag_AgilityRightBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_CritRateRightBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_CritHitRightBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_AttackRightBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_DefenceRightBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_HpRightBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_AttackLeftBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_AgilityLeftBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_DefenceLeftBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_CritHitLeftBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_HpLeftBracket = nullptr;
    engine::ui::ImageView* m_ptrBag_CritRateLeftBracket = nullptr;
    // the five slots
    engine::ui::ImageView* m_ptrBag_DecorationCellImage = nullptr;
    engine::ui::ImageView* m_ptrBag_FlagCellImage = nullptr;
    engine::ui::ImageView* m_ptrBag_WeaponCellImage = nullptr;
    engine::ui::ImageView* m_ptrBag_UpperBodyCellImage = nullptr;
    engine::ui::ImageView* m_ptrBag_LowerBodyImage = nullptr;
    engine::ui::ImageView* m_ptrEquipment_WantSuperSuitBG = nullptr;
    // lock marks over the buy buttons of panels 3 and 4
    engine::ui::ImageView* m_ptrEquipment_CommonLock3 = nullptr;
    engine::ui::ImageView* m_ptrEquipment_CommonLock4 = nullptr;
    engine::ui::ScrollView* m_ptrBag_EquipmentScrollView = nullptr;
    engine::ui::ImageView* m_ptrEquipment_SuperSuit2EffectOpen = nullptr;
    engine::ui::ImageView* m_ptrEquipment_SuperSuit4EffectOpen = nullptr;
    engine::ui::Button* m_ptrEquipment_SuperSuitUseImageButton = nullptr;
    // by suit panel (0 to 3)
    std::array<engine::ui::Widget*, SUIT_PANEL_COUNT> m_vSuitGrounds{};
    std::array<engine::ui::ImageView*, SUIT_PANEL_COUNT> m_vSuit2EffectOpens{};
    std::array<engine::ui::ImageView*, SUIT_PANEL_COUNT> m_vSuit4EffectOpens{};
    // [panel][part]
    std::array<std::array<engine::ui::Widget*, 5>, SUIT_PANEL_COUNT> m_vSuitCells{};
    std::array<engine::ui::Button*, SUIT_PANEL_COUNT> m_vBuySuitButtons{};
    std::array<engine::ui::Button*, SUIT_PANEL_COUNT> m_vUseSuitButtons{};
    // by part
    std::array<engine::ui::Widget*, 5> m_vSuperSuitCells{};
    // the item detail window's place on the suit half, hidden until an item is tapped; owned by it
    engine::ui::Layout* m_ptrEquipment_DetailPanel = nullptr;

    // one placeholder per common cell whose piece the player does not own, in panel and part order
    std::vector<Equipment> m_vMissingSuitPieces;

    // the suits chosen by the last buy and use buttons
    int32_t m_nBuySuitSerial = 7;
    int32_t m_nUseSuitSerial = 7;

private:
    EquipmentLayer() = default;
    // Which piece a common cell shows, kept by identity: the profile's lists move their records (a
    // strengthening moves the worn copy, a purchase sorts the bag), so no pointer into them is kept.
    struct CellPiece {
        bool filled = false;
        bool owned = false;
    };
    void clearSuitCells();
    void slotTapped(engine::Ref* sender, engine::ui::Widget::TouchEventType type, engine::ui::Widget* slot);
    void fillSuitButtons();
    void showSuitEffects();
    void lockSuitPanels();
    std::array<std::array<CellPiece, Equipment::TYPE_COUNT>, SUIT_PANEL_COUNT> m_vSuitCellPieces{};
    // by part: whether the slot shows a worn piece
    std::array<bool, Equipment::TYPE_COUNT> m_vSlotFilled{};

    // Only the shown tab's figure takes taps: the hero's on the first tab, the super suit's on the second.
    void setFigureTaps(bool superSuit);
};
