#pragma once

#include "engine/base/RefPtr.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui
class DialogBoxLayer;
class Hero;

// The equipment screen's detail window of one piece, on the screen's suit half. Its property page
// shows the piece's picture, name, stars, its two properties with the share its stars add, and its
// strengthening level with the bonus that level gives, with the buttons that put it on, take it off,
// open the strengthening panel or, for a piece the player lacks, open the piece purchase page (the
// piece alone or its whole suit, and the stage that drops it). A third page sells a whole suit from
// the screen's buy buttons. Made with `new` and `init`; it reaches its screen through
// `EquipmentLayer::s_ptrEquipmentLayer`. Main thread only.
class EquipmentProperty : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE = "UI/MainMenu/EquipmentProperty/EquipmentProperty.ExportJson";
    static constexpr int32_t DROP_SUIT_COUNT = 4;
    // Where the pieces of suits 7, 6, 5 and 4 (rows 0 to 3) first drop, by part: chapter x 100 + stage.
    static const std::array<std::array<int32_t, Equipment::TYPE_COUNT>, DROP_SUIT_COUNT> DROP_STAGES;

    // Every member zero; `init` builds the window.
    EquipmentProperty() = default;
    // The base's init, the retained dialog host, the widgets.
    bool init() override;
    // Drops the dialog host, then the base's step.
    void onExitTransitionDidStart() override;

    // Binds the layout; false when it is not there.
    bool initWidgets();
    // Fills the property page for `item` (a record of the profile or a placeholder) and shows it, with
    // the buttons its state calls for: owned (equip or take off, strengthen) or missing (get, grey
    // while its suit is locked). The window keeps which piece it shows, never the pointer.
    void show(Equipment* item);
    // Fills and shows the whole-suit purchase page for the equipment screen's buy serial.
    void initBuySuit();

    // The record shown now: the worn or bag record of the shown suit and part, or the window's copy of
    // a piece the profile does not hold. Null before the first show. Valid until the profile changes.
    Equipment* shownEquipment();
    // Whether the shown piece is in the bag, and whether it is worn (suit and part only).
    bool isShownOwned() const;
    bool isShownWorn() const;
    // Whether a suit's pieces cannot be got yet: suit 5 before chapter 3, suit 4 before stage 3-7.
    static bool isSuitLocked(int32_t serial);

    // touch handlers (act on the ended event, behind the click guard)
    void getCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void equipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void unEquipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void equipEnpowerCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buyEquipBuySuitCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buyEquipBuyOneCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buyEquipGotoStageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void buySuitBuySuitCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The rows initWidgets binds.
    WidgetBindingTable bindingRows();

    // the shown piece's values: strengthening bonus, one-star values, values with its stars, stars' share
    int32_t m_nEnpowerBonus = 0;
    int32_t m_nBaseValue1 = 0;
    int32_t m_nBaseValue2 = 0;
    int32_t m_nCurrentValue1 = 0;
    int32_t m_nCurrentValue2 = 0;
    int32_t m_nStarBonus1 = 0;
    int32_t m_nStarBonus2 = 0;
    // where it drops; 0 for a piece without a drop stage
    int32_t m_nDropStage = 0;
    int32_t m_nDropChapter = 0;
    // the window's dialog host, retained from init until the exit transition starts
    engine::RefPtr<DialogBoxLayer> m_ptrDialog;

    // widgets, owned by the layout
    // property page
    engine::ui::ImageView* m_ptrBag_EquipedPropertyImage = nullptr;
    engine::ui::Button* m_ptrBag_EquipButton = nullptr;
    engine::ui::Button* m_ptrBagEquiped_EquipmentTakeDownButton1 = nullptr;
    engine::ui::Button* m_ptrBagEquiped_GetButton = nullptr;
    engine::ui::Button* m_ptrBag_Property_Enpower = nullptr;
    engine::ui::ImageView* m_ptrBag_Equipment_Property1 = nullptr;
    engine::ui::ImageView* m_ptrBag_Equipment_Property2 = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Icon = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Star1_1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Star2_1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Star3_1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_NameImage1 = nullptr;
    engine::ui::TextAtlas* m_ptrBag_EnpowerLevelLabel1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Property1PlusImage1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Property2PlusImage1 = nullptr;
    engine::ui::TextAtlas* m_ptrBag_Property1Label1 = nullptr;
    engine::ui::TextAtlas* m_ptrBag_Property2Label1 = nullptr;
    engine::ui::TextAtlas* m_ptrBagEquiped_UpStarPlusLabel1 = nullptr;
    engine::ui::TextAtlas* m_ptrBagEquiped_UpStarPlusLabel2 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Per1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Per2 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_UpStarPer1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_UpStarPer2 = nullptr;
    engine::ui::ImageView* m_ptrBag_Equipment_Property1_1 = nullptr;
    engine::ui::ImageView* m_ptrBag_Equipment_Property2_1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_UpStarProperty1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_UpStarProperty2 = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Icon1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_EnpowerProperty = nullptr;
    engine::ui::TextAtlas* m_ptrBagEquiped_EnpowerPlusLabel = nullptr;
    engine::ui::ImageView* m_ptrBag_PropertyCellFrame = nullptr;
    engine::ui::ImageView* m_ptrBag_EquipDisplayBackgroundImage1 = nullptr;
    // piece purchase page
    engine::ui::ImageView* m_ptrEquipment_BuyEquipBG = nullptr;
    engine::ui::ImageView* m_ptrBuyEquip_EquipIcon = nullptr;
    engine::ui::ImageView* m_ptrBuyEquip_DiamondImage1 = nullptr;
    engine::ui::ImageView* m_ptrBuyEquip_DiamondImage2 = nullptr;
    engine::ui::Button* m_ptrBuyEquip_CloseButton = nullptr;
    engine::ui::ImageView* m_ptrBuyEquip_EquipName = nullptr;
    engine::ui::TextAtlas* m_ptrBuyEquip_StageLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBuyEquip_ChapterLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBuyEquip_BuySuitLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBuyEquip_BuyOneLabel = nullptr;
    engine::ui::Button* m_ptrBuyEquip_BuySuitButton = nullptr;
    engine::ui::Button* m_ptrBuyEquip_BuyOneButton = nullptr;
    engine::ui::Button* m_ptrBuyEquip_GotoStageButton = nullptr;
    // the shade of the whole-suit page, and that page
    engine::ui::Layout* m_ptrEquipmentProperty_BG = nullptr;
    engine::ui::ImageView* m_ptrEquipment_BuySuitBG = nullptr;
    engine::ui::ImageView* m_ptrBuySuit_Diamond1 = nullptr;
    engine::ui::ImageView* m_ptrBuySuit_Diamond2 = nullptr;
    engine::ui::Button* m_ptrBuySuit_BuyNoButton = nullptr;
    engine::ui::Button* m_ptrBuySuit_BuyButton = nullptr;
    engine::ui::ImageView* m_ptrBuySuit_Ground = nullptr;
    engine::ui::ImageView* m_ptrBuySuit_SuitName = nullptr;
    engine::ui::TextAtlas* m_ptrBuySuit_OriginalPriceLabel = nullptr;
    engine::ui::TextAtlas* m_ptrBuySuit_CurrentPricelabel = nullptr;
    std::array<engine::ui::ImageView*, Equipment::TYPE_COUNT> m_vBuySuitEquipIcons{};

    // the hero of the moment when the screen made the window; the handlers use Hero::s_ptrHero
    engine::WeakRef<Hero> m_ptrHero;
    // the shown piece's whole-suit and single price, and the whole-suit page's price
    int32_t m_nSuitPrice = 0;
    int32_t m_nPiecePrice = 0;
    int32_t m_nBuySuitPrice = 0;

private:
    // Which piece the window shows: its suit and part, where its record was, and a copy for one the
    // profile does not hold (a placeholder or a fragment record). Purchases sort the bag and upgrades
    // move the worn copies, so no pointer into the profile is kept.
    enum class ShownSource { None, Bag, Worn, Copy };
    struct ShownPiece {
        ShownSource source = ShownSource::None;
        Equipment::Serial serial = Equipment::RazorSaint;
        Equipment::Type type = Equipment::Weapon;
        Equipment copy;
    };

    void lockGetButton(int32_t serial);
    void initBuyEquip(const Equipment& item);
    void showBasicProperty(const Equipment& item);
    void showEquipmentStar(int32_t star);
    void setEquipmentPropertyNum(const Equipment& item);
    void layOutRows();
    void showOwnership(const Equipment& item);
    // Pays and gives the goods (the whole suit or the one piece) or shows the money tip, then hides
    // every page.
    void purchase(int32_t serial, bool wholeSuit, int32_t part, int32_t price);
    void refreshTitleLayerMoney();
    void showSuitMarks();
    void hidePages();

    ShownPiece m_shown;
};
