#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Equipment.h"
#include "game/profile/Player.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class ScrollView;
class TextAtlas;
} // namespace engine::ui
namespace engine {
class Event;
class Sprite;
class Touch;
} // namespace engine
class DialogBoxLayer;
class Enpower;
class EquipmentProperty;
class GuideLayer;
class Hero;

// The equipment screen, laid over the main menu: on the left the hero figure with the five worn slots
// and the six statistics, on the right the four common-suit panels (panels 1 to 4 show serials 7, 6,
// 5, 4) in a scroll view, or, on the second tab, the super-suit panel (serial 0). It owns the piece
// detail window (on the suit half), the strengthening panel (in the hero half's place when shown),
// a dialog host and the header bar, and it shows the tutorial's equipment steps 3, 9 and 14.
// Published in `s_ptrEquipmentLayer` from init to exit. Main thread only.
class EquipmentLayer : public LayerInterface {
public:
    static constexpr int32_t SUIT_PANEL_COUNT = 4;
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/EquipmentLayer/EquipmentLayer.ExportJson";
    // the super-suit panel's pedestal
    static constexpr const char* PEDESTAL_FILE = "UI/MainMenu/EquipmentLayer/shen_donghua.ExportJson";
    static constexpr const char* PEDESTAL_NAME = "shen_donghua";
    // the tutorial overlay on this screen, and the steps it shows here
    static constexpr const char* GUIDE_LAYER_NAME = "GuideLayer";
    static constexpr int GUIDE_Z_ORDER = 9999;
    static constexpr Player::GuideStep GUIDE_SPECIAL_ATTACK_STEP = 1;
    static constexpr Player::GuideStep GUIDE_ENPOWER_STEP = 3;
    static constexpr Player::GuideStep GUIDE_FLASH_KILL_STEP = 6;
    static constexpr Player::GuideStep GUIDE_CELL_STEP = 9;
    static constexpr Player::GuideStep GUIDE_SUPER_SUIT_STEP = 14;

    // The shown equipment screen, null when there is none.
    static EquipmentLayer* s_ptrEquipmentLayer;

    static EquipmentLayer* create();
    ~EquipmentLayer() override;
    // The base's init, the retained dialog host, the detail window, the header bar, the widgets and
    // the screen's own touch listener. False when the base or the layout fails.
    bool init() override;
    // The base's entry, then the data-pack animation and at most one tutorial overlay (steps 3, 9,
    // 14), or the strengthening panel on its level-up tab when the battle result asked for it; the
    // open-strengthening flag is cleared either way (not saved).
    void onEnterTransitionDidFinish() override;
    // Forgets `s_ptrEquipmentLayer` and gives up the selection frame, then the node's exit.
    void onExit() override;
    // A touch no widget took: closes the detail window. Always takes the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Loads the layout, binds its widgets and builds the screen; false when the layout is not there.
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
    // The super-suit panel: the missing pieces' pictures, the owned pieces of the serial-0 column with
    // their marks, the use button for a whole column, the effect marks, and once per screen the
    // pedestal with its figure.
    void initSuperSuitPanel();
    // The hero figure on the ground, the six statistics (plain value and the add-ons' share) and the
    // five slots again.
    void refreshHero();
    // Clears the common and super-suit cells and fills them again, then the hero.
    void refreshSuitPanel();
    // Builds the strengthening panel, hidden, as a child of the screen.
    void initEnpower();
    // Puts the detail window on the suit half, hidden.
    void initPropertyWindow();
    // false: the common-suit panels; true: the super-suit panel. The strengthening panel hides.
    void setSwitchCellTab(bool superSuit);
    // Shows the detail window for `piece` (a record of the profile or a placeholder).
    void setupEquipPropertyLayer(Equipment* piece);
    // The detail window of the piece worn in `slot` (one of the five slot members), with its take-off
    // button; nothing for an empty slot or another widget.
    void showEquipedProperty(engine::ui::Widget* slot);
    // Takes the selection frame off, hides the detail window and the strengthening panel's tips.
    void hidePropertyLayer();
    // The strengthening panel shown on its level-up tab for `piece` (none: the tab alone), in the hero
    // half's place.
    void openEnpowerOnLevelUp(Equipment* piece);
    // The screen's swallowing one-by-one touch listener.
    void setTouchListener();

    // The record common cell [panel][part] shows now: the bag's piece, or the placeholder of a missing
    // one; null for a cell out of range or not filled. Valid until the bag or the placeholders change.
    Equipment* suitCellPiece(int32_t panel, int32_t part);
    // The same for the super-suit cell of a part.
    Equipment* superSuitCellPiece(int32_t part);
    // The worn record of that part the slot shows now; null for an empty slot. Valid until the worn
    // list changes.
    Equipment* slotPiece(int32_t part);
    // The slot of a part (0 weapon ... 4 decoration), null out of range.
    engine::ui::ImageView* slotOf(int32_t part) const;
    // The hero whose figure and statistics the screen shows; null once it is gone.
    Hero* getHero() const { return m_ptrHero.get(); }
    Hero* getSuperSuitHero() const { return m_ptrSuperSuitHero.get(); }

    // touch handlers (act on the ended event)
    void equipmentNochosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void superSuitNochosenCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchScrollViewCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void decorationCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void flagCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void weaponCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void upperBodyCellImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void lowerBodyImageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A tap on any common or super-suit cell: selects it and, by the strengthening panel and the
    // cell's red spot, opens the detail window or the strengthening panel; moves the tutorial on.
    void equipCellButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A tap on the hero figure, on the super-suit figure: another of its three looks.
    void BGClickButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void BGClickButtonCallback1(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The buy buttons: the whole-suit purchase page of that panel's suit.
    void buySuitCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The use buttons: everything worn comes off, the panel's whole suit goes on and is saved.
    void quickEquipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The same with the super suit.
    void superSuitQuickEquipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The rows initWidgets binds: each member with its widget name and its touch handler.
    WidgetBindingTable bindingRows();

    // The suit a common panel shows (panel 0 to 3).
    static int32_t panelSerial(int32_t panel) { return 7 - panel; }

    // the screen's dialog host, made by init with the screen as owner, retained for the screen's life
    engine::RefPtr<DialogBoxLayer> m_ptrDialog;
    // the strengthening panel, a child of the screen, hidden at start
    engine::WeakRef<Enpower> m_ptrEnpower;
    // one placeholder per common cell whose piece the player does not own, in panel and part order
    std::vector<Equipment> m_vMissingSuitPieces;
    // the five super-suit placeholders, by part
    std::vector<Equipment> m_vMissingSuperSuitPieces;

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
    engine::ui::TextAtlas* m_ptrBag_AttackNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_AgilityLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_DefenseNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_CritHitLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_HpNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_CritRateNumLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_AttackAddLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_AgilityAddLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_DefenceAddLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_CritHitAddLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_HpAddLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBag_CritRateAddLabel = nullptr;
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
    // the cell tapped last
    engine::ui::Widget* m_ptrChosenCell = nullptr;
    // the detail window, a child of the suit half
    engine::RefPtr<EquipmentProperty> m_ptrPropertyWindow;
    // the frame that marks the tapped cell, held from the layout to the exit
    engine::RefPtr<engine::Sprite> m_ptrShineFrame;
    // the data-pack animation's two sprites, children of "Bag_AnimationBGImage"
    engine::WeakRef<engine::Sprite> m_ptrDataPackSprite1;
    engine::WeakRef<engine::Sprite> m_ptrDataPackSprite2;

    // the suits chosen by the last buy and use buttons
    int32_t m_nBuySuitSerial = 7;
    int32_t m_nUseSuitSerial = 7;

private:
    EquipmentLayer();
    // Which piece a common cell shows, kept by identity: the profile's lists move their records (a
    // strengthening moves the worn copy, a purchase sorts the bag), so no pointer into them is kept.
    struct CellPiece {
        bool filled = false;
        bool owned = false;
    };
    void clearSuitCells();
    void clearSuperSuitCells();
    void clearSlots();
    void addSuperSuitPedestal();
    void showStatistics();
    void takeEverythingOff();
    void wearSuit(int32_t serial);
    void figureTapped(engine::Ref* sender, engine::ui::Widget::TouchEventType type, Hero* figure,
                      bool heroFigure);
    void addSuitFigures();
    void runDataPackAnimation();
    // The tutorial's overlay on this screen, null when none is shown.
    GuideLayer* guideOverlay() const;
    GuideLayer* addGuideOverlay(Player::GuideStep step, int panel);
    void enterTutorial();
    // The strengthening panel's piece: `piece` becomes its level-up and star-up piece (an open tip
    // follows it when `followTips`); the star-up tab on `piece`, with the tab sound.
    void enpowerItemChosen(Equipment* piece, bool followTips);
    void enpowerStarUp(Equipment* piece);
    void slotTapped(engine::Ref* sender, engine::ui::Widget::TouchEventType type, engine::ui::Widget* slot);
    void fillSuitButtons();
    void showSuitEffects();
    void lockSuitPanels();
    std::array<std::array<CellPiece, Equipment::TYPE_COUNT>, SUIT_PANEL_COUNT> m_vSuitCellPieces{};
    std::array<CellPiece, Equipment::TYPE_COUNT> m_vSuperSuitCellPieces{};
    // the hero the screen shows (the main menu's, which holds it) and the super-suit panel's figure
    engine::WeakRef<Hero> m_ptrHero;
    engine::WeakRef<Hero> m_ptrSuperSuitHero;
    // the pedestal and its figure are made once per screen, whether or not the pedestal's file loads
    bool m_bSuperSuitStageMade = false;
    // by part: whether the slot shows a worn piece
    std::array<bool, Equipment::TYPE_COUNT> m_vSlotFilled{};

    // Only the shown tab's figure takes taps: the hero's on the first tab, the super suit's on the second.
    void setFigureTaps(bool superSuit);
};
