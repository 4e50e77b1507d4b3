#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/profile/Equipment.h"
#include "game/ui/LayerInterface.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
} // namespace engine::ui
class Hero;

// The piece detail panel: two pages of a piece's pictures and numbers and a row of action buttons behind
// a "to more" button that fans them out. Its owners (the shop's suit tab, battle preparation's reward
// tip) build it with `new` and `init`, switch it to its second page, place it and fill the first page's
// widgets themselves; `show` fills the second page with a piece. The equip, take-off, strengthen,
// advance and quick-equip buttons do nothing. Main thread only.
class BagEquipedProperty : public LayerInterface {
public:
    static constexpr const char* LAYOUT_FILE =
        "UI/MainMenu/Bag_Equipedproperty/Bag_Equipedproperty.ExportJson";
    static constexpr float BUTTON_MOVE_SECONDS = 0.15f;

    // The pictures of a bonus kind: its icon ("BagEquiped_Attack.png") and the icon of its
    // strengthened or star-raised value ("BagEquiped_EnpowerAttack.png"), by Equipment::AddOn.
    static std::string propertyPicture(Equipment::AddOn kind);
    static std::string enpowerPropertyPicture(Equipment::AddOn kind);
    // Critical rate, critical hit and agility are fractions, shown times 100.
    static bool isRateKind(Equipment::AddOn kind);
    // The whole number the panels show for `item`'s bonus of `kind`: a rate kind times 100, truncated.
    // In single precision, as the statistics: a rate of 0.03 shows 3, not the 2 a wider product gives.
    static int32_t shownValue(const Equipment& item, Equipment::AddOn kind);
    // The profile's bag column of that suit: the first whose first record has the suit; null when there is
    // none. Valid until the profile's bag changes.
    static std::vector<Equipment>* suitColumn(int32_t serial);
    // Whether that column holds all five parts; a suit without a column is not complete.
    static bool isSuitComplete(Equipment::Serial serial);

    BagEquipedProperty() = default;
    // The layout bound, the start state, the first page shown. False when the base or the layout fails.
    bool init() override;
    bool initWidgets();
    // The rows initWidgets binds: each member with its widget name and its touch handler.
    WidgetBindingTable bindingRows();

    // Writes a copy of `item` into the second page, both star rows and the suit-effect descriptions,
    // and sets the buttons: take-off and worn mark for a worn piece, else equip; folded, or only
    // strengthen in the to-more button's place for a three-star piece of an incomplete suit.
    void show(const Equipment& item);
    // The four buttons back at their places; only the to-more button of the fan shown.
    void initPropertyButton();
    // Puts `button` at the to-more button's place and moves it to `target` in 0.15 s.
    void buttonAction(engine::ui::Button* button, const engine::Vec2& target);

    // touch handlers (act on the ended event)
    // Fans the action buttons out for the shown piece; nothing before a piece was shown.
    void toMoreCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Folds them back.
    void toMoreCallback1(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void equipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void unEquipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void equipEnpowerCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void advancedCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void quickEquipButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // the piece `show` was given last, none before
    const std::optional<Equipment>& shownEquipment() const { return m_shownEquipment; }

    // members, in this order
    // the shown piece's strengthening bonus and its two values, the strengthened one strengthened
    int32_t m_nEnpowerBonus = 0;
    int32_t m_nPropertyValue1 = 0;
    int32_t m_nPropertyValue2 = 0;
    // the layout places of the quick-equip, advance, strengthen and to-more buttons
    engine::Vec2 m_posQuickEquipHome;
    engine::Vec2 m_posAdvanceHome;
    engine::Vec2 m_posEnpowerHome;
    engine::Vec2 m_posToMoreHome;
    // widgets, owned by the layout; the first page's set is the owners', the second's (ending in 1) show's
    engine::ui::ImageView* m_ptrBag_EquipedPropertyImage = nullptr;
    engine::ui::ImageView* m_ptrBag_EquipedPropertyImage1 = nullptr;
    engine::ui::Button* m_ptrBag_EquipButton = nullptr;
    engine::ui::Button* m_ptrBag_ToMoreButton1 = nullptr;
    engine::ui::Button* m_ptrBagEquiped_EquipmentTakeDownButton1 = nullptr;
    engine::ui::Button* m_ptrBag_ToMoreButton = nullptr;
    engine::ui::Button* m_ptrBag_Property_Enpower = nullptr;
    engine::ui::Button* m_ptrBag_Property_Advance = nullptr;
    engine::ui::Button* m_ptrBag_Property_QuickEquip = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Up = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Up1 = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Down = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Down1 = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_BeEquiped = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Suit2Effect = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Suit4Effect = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Suit2EffectDes = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Suit4EffectDes = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Star1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Star2 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Star3 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_NameImage = nullptr;
    engine::ui::TextAtlas* m_ptrBag_EnpowerLevelLabel = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Property1PlusImage = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Property2PlusImage = nullptr;
    engine::ui::TextAtlas* m_ptrBag_Property1Label = nullptr;
    engine::ui::TextAtlas* m_ptrBag_Property2Label = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Per1_1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Per1_2 = nullptr;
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
    engine::ui::ImageView* m_ptrBagEquiped_Per1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_Per2 = nullptr;
    engine::ui::ImageView* m_ptrBag_Equipment_Property1_1 = nullptr;
    engine::ui::ImageView* m_ptrBag_Equipment_Property2_1 = nullptr;
    engine::ui::ImageView* m_ptrBag_Property_Icon1 = nullptr;
    engine::ui::ImageView* m_ptrBagEquiped_EnpowerProperty = nullptr;
    engine::ui::TextAtlas* m_ptrBagEquiped_EnpowerPlusLabel = nullptr;
    engine::ui::ImageView* m_ptrBag_PropertyCellFrame = nullptr;
    engine::ui::ImageView* m_ptrBag_EquipDisplayBackgroundImage = nullptr;
    // a copy of the piece given to show: the profile's lists move their records, so none is pointed into
    std::optional<Equipment> m_shownEquipment;
    // the hero of the moment when the owner made the panel; the panel does not read it
    engine::WeakRef<Hero> m_ptrHero;

private:
    void initPropertyWindow();
    void showBasicProperty(const Equipment& item);
    void showEquipmentStar(const Equipment& item);
    void setEquipmentPropertyNum(const Equipment& item);
};
