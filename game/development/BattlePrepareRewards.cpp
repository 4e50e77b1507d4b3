// Battle preparation's reward preview and its two detail panels (the consumables and the dropped piece).
#include "game/development/BattlePrepare.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagConsumableProperty.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/stage/StageConfig.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr auto ENDED = engine::ui::Widget::TouchEventType::ENDED;
constexpr auto PLIST = engine::ui::TextureResType::PLIST;
constexpr const char* SELECT_SOUND = "Audio/MainMenu/item_select";

// The row moves this far left when it shows no diamond.
constexpr float NO_DIAMOND_SHIFT = 104.f;
constexpr int TIP_Z_ORDER = 99;
const engine::Vec2 CONSUMABLE_TIP_POSITION(180.f, 155.f);
const engine::Vec2 EQUIPMENT_TIP_POSITION(180.f, -20.f);
constexpr float PIECE_ICON_SCALE = 0.75f;

// The consumable tip's four pictures for the diamond, potion and coal frames.
struct ConsumableTip {
    const char* image;
    const char* name;
    const char* description;
    const char* type;
};
// Rows follow the order of m_vPropFrames: rewardTipCallback passes on the touched frame's index
// and showConsumableTip uses it as the row, so a frame added or moved needs its row in the same
// place.
const ConsumableTip CONSUMABLE_TIPS[] = {
    {"BattlePrepare_Diamond.png", "Bag_DiamondName.png", "Bag_DiamondDes.png", "Bag_DiamondType.png"},
    {"BattlePrepare_ExperienceSyrup.png", "Bag_DrugName.png", "Bag_DrugDes.png", "Bag_DrugType.png"},
    {"BattlePrepare_CommonCarbon.png", "Bag_CoalName.png", "Bag_CoalDes.png", "Bag_CoalType.png"},
};

// The piece's two statistic icons by part; a null second icon is chosen by the weapon's second add-on.
struct PartIcons {
    Equipment::Type part;
    const char* first;
    const char* second;
};
// A part without a row here leaves both statistic pictures of the panel as they were.
const PartIcons PART_ICONS[] = {
    {Equipment::Weapon, "Shop_EquipAttack.png", nullptr},
    {Equipment::UpperBody, "Shop_EquipDefense.png", "Shop_EquipHp.png"},
    {Equipment::LowerBody, "Shop_EquipDefense.png", "Shop_EquipAgility.png"},
    {Equipment::Flag, "Shop_EquipCritAttacked.png", "Shop_EquipHp.png"},
    {Equipment::Decoration, "Shop_EquipAttack.png", "Shop_EquipCritProbability.png"},
};

// The piece's add-on value: in percent (single precision) where it is a rate, truncated.
int32_t shownValue(float value, bool percent) {
    return static_cast<int32_t>(percent ? value * 100.f : value);
}

} // namespace

// Appends to the caller's table and leaves the rows already in it. A row holds the address of the
// member to fill, so this object must stay in place until the table has been used. The four
// widgets given the tip handler are the four that rewardTipCallback can tell apart.
void BattlePrepare::addRewardRows(WidgetBindingTable& rows) {
    const TouchCallback none = m_emptyTouchCallback;
    const TouchCallback tip = touchHandler(&BattlePrepare::rewardTipCallback);
    const WidgetBindingTable reward = {
        {&m_ptrBattlePrepare_RewardPanel1, "BattlePrepare_RewardPanel1", none},
        {&m_ptrRewardCoinNumAtlasLabel, "RewardCoinNumAtlasLabel", none},
        {&m_ptrRewardXPAtlasLabel, "RewardXPAtlasLabel", none},
        {&m_ptrBattlePrepare_DiamondImage, "BattlePrepare_DiamondImage", none},
        {&m_vPropFrames[0], "BattlePrepare_PropFrame1", tip},
        {&m_vPropFrames[1], "BattlePrepare_PropFrame2", tip},
        {&m_vPropFrames[2], "BattlePrepare_PropFrame3", tip},
        {&m_ptrBattlePrepare_EquipFragmentImage, "BattlePrepare_EquipFragmentImage", none},
        {&m_ptrBattlePrepare_EquipFragmentMark, "BattlePrepare_EquipFragmentMark", none},
        {&m_ptrBattlePrepare_EquipFragmentBackground, "BattlePrepare_EquipFragmentBackground", tip},
        {&m_ptrBattlePrepare_EquipFragmentMark2, "BattlePrepare_EquipFragmentMark2", none},
        {&m_ptrBattlePrepare_LeftDisplayPanel, "BattlePrepare_LeftDisplayPanel",
         touchHandler(&BattlePrepare::hideRewardTipCallback)},
        {&m_ptrImage_SelectHero, "Image_SelectHero", none},
        {&m_ptrRewardBackground, "RewardBackground", none},
        {&m_ptrMyTeamBackground, "MyTeamBackground", none},
    };
    rows.insert(rows.end(), reward.begin(), reward.end());
}

// Fills the preview from the drop list of the stage being prepared. Without a drop list it returns
// before touching a widget, so the layout's own contents stay. Call it once per bound layout: the
// shift for a missing diamond starts from the panel's present position (x 300 becomes 196), so a
// second call would add to the first.
void BattlePrepare::showRewards() {
    const Player* player = Player::getInstance();
    const StageConfigBaseInfor::DropList* drop = StageConfig::getInstance()->nearestStage(
        &StageConfigBaseInfor::vDropLists, player->m_nCurChapter, player->m_nCurStage);
    if (!drop) {
        return;
    }
    // Both indexes are cast to enums below, so a negative one counts as no piece, just as a zero
    // count does.
    const bool fragment = drop->fragmentCount != 0 && drop->equipType >= 0 && drop->equipSerial >= 0;
    Util::setShown({m_ptrBattlePrepare_EquipFragmentImage, m_ptrBattlePrepare_EquipFragmentMark,
          m_ptrBattlePrepare_EquipFragmentBackground},
         fragment);
    if (fragment) {
        // Kept in a member because showEquipmentTip reads it later, when the piece's frame is
        // touched.
        m_previewEquipment = Equipment(static_cast<Equipment::Serial>(drop->equipSerial),
                                       static_cast<Equipment::Type>(drop->equipType), false, 0, 1, 0, 0);
        Util::loadFrame(m_ptrBattlePrepare_EquipFragmentImage, m_previewEquipment.getSpriteResName() + ".png");
    }
    // True when the chosen stage equals the player's reached progress: with progress at chapter 2
    // stage 5, stage 2-5 counts as a first clear and 2-4 as a replay.
    const bool firstClear = player->m_nCurChapter == player->m_nChapter && player->m_nCurStage == player->m_nStage;
    if (m_ptrRewardCoinNumAtlasLabel) {
        // A drop of 400 coins is shown as 200 on a first clear and as 100 on a replay.
        m_ptrRewardCoinNumAtlasLabel->setString(Util::TtoS(firstClear ? drop->coins / 2 : drop->coins / 4));
    }
    if (m_ptrRewardXPAtlasLabel) {
        // Experience follows another rule than coins: the full amount on a first clear and half on
        // a replay, so 80 shows as 80 or 40.
        m_ptrRewardXPAtlasLabel->setString(Util::TtoS(firstClear ? drop->heroExp : drop->heroExp / 2));
    }
    // A replay hides the diamond even when the drop list holds some, and a first clear hides it
    // when the count is zero.
    if (!(firstClear && drop->diamonds != 0)) {
        if (m_ptrBattlePrepare_RewardPanel1) {
            m_ptrBattlePrepare_RewardPanel1->setPositionX(m_ptrBattlePrepare_RewardPanel1->getPositionX() -
                                                           NO_DIAMOND_SHIFT);
        }
        // Frame 0 is the diamond's, the same index as its row in CONSUMABLE_TIPS.
        Util::setShown({m_vPropFrames[0], m_ptrBattlePrepare_DiamondImage}, false);
    }
}

// Hangs both detail panels, hidden, in the left display panel, whose own touch handler hides them
// again. The layout must be bound first, since without that panel nothing is attached. Either
// detail panel may be missing without affecting the other.
void BattlePrepare::placeRewardPanels() {
    if (!m_ptrBattlePrepare_LeftDisplayPanel) {
        return;
    }
    if (BagConsumableProperty* consumable = m_ptrConsumableProperty.get()) {
        m_ptrBattlePrepare_LeftDisplayPanel->addChild(consumable, TIP_Z_ORDER);
        consumable->setPosition(CONSUMABLE_TIP_POSITION);
        // The use button goes because a preview holds nothing to use yet; the panel's second
        // background stands in for its first.
        Util::setShown({consumable->m_ptrBag_ConsumableUseButton, consumable->m_ptrBag_ConsumableBackground}, false);
        Util::setShown({consumable->m_ptrBag_ConsumableBackground1}, true);
        consumable->setVisible(false);
    }
    if (BagEquipedProperty* equipment = m_ptrEquipedProperty.get()) {
        m_ptrBattlePrepare_LeftDisplayPanel->addChild(equipment, TIP_Z_ORDER);
        equipment->setPosition(EQUIPMENT_TIP_POSITION);
        Util::setShown({equipment->m_ptrBag_EquipedPropertyImage}, false);
        Util::setShown({equipment->m_ptrBag_EquipedPropertyImage1}, true);
        equipment->setVisible(false);
    }
}

// Serves the three consumable frames and the piece's background, telling them apart by the
// sender's address. It acts on the release, so one touch plays the sound and opens a tip once.
void BattlePrepare::rewardTipCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::playSound(SELECT_SOUND);
    const auto frame = std::find(m_vPropFrames.begin(), m_vPropFrames.end(), sender);
    // The null test matters because an unbound frame is a null entry, which a null sender would
    // match in the search above.
    if (sender && frame != m_vPropFrames.end()) {
        // The distance from the first frame is the table row: the second frame gives 1, the
        // potion's row.
        showConsumableTip(static_cast<size_t>(frame - m_vPropFrames.begin()));
    } else if (sender && sender == m_ptrBattlePrepare_EquipFragmentBackground) {
        showEquipmentTip();
    }
}

// The index must be within CONSUMABLE_TIPS; it is not checked here, and rewardTipCallback passes
// the position of a frame it has found.
void BattlePrepare::showConsumableTip(size_t frame) {
    BagConsumableProperty* panel = m_ptrConsumableProperty.get();
    // Runs before the null check, so the piece's tip and its mark go away even when there is no
    // consumable panel to show.
    Util::setShown({m_ptrEquipedProperty.get(), m_ptrBattlePrepare_EquipFragmentMark2}, false);
    if (!panel) {
        return;
    }
    panel->setVisible(true);
    const ConsumableTip& tip = CONSUMABLE_TIPS[frame];
    Util::loadFrame(panel->m_ptrBagConsumable_Image, tip.image);
    Util::loadFrame(panel->m_ptrBagConsumable_NameImage, tip.name);
    Util::loadFrame(panel->m_ptrBagConsumable_DesImage, tip.description);
    Util::loadFrame(panel->m_ptrBagConsumable_TypeImage, tip.type);
    Util::setShown({panel->m_ptrBag_CellFrameImage}, true);
    Util::loadFrame(panel->m_ptrBag_CellBackgroundImage, "BagConsumable_CellBackground.png");
}

// Shows the piece that showRewards stored in m_previewEquipment, so showRewards must have run with
// a piece in the drop list. The texts are set before the labels are placed, since a label's width
// depends on its digits.
void BattlePrepare::showEquipmentTip() {
    BagEquipedProperty* panel = m_ptrEquipedProperty.get();
    Util::setShown({m_ptrConsumableProperty.get()}, false);
    Util::setShown({m_ptrBattlePrepare_EquipFragmentMark2}, true);
    if (!panel) {
        return;
    }
    panel->setVisible(true);
    const Equipment& piece = m_previewEquipment;
    const std::string picture = piece.getSpriteResName();
    Util::setShown({panel->m_ptrBag_PropertyCellFrame}, false);
    Util::loadFrame(panel->m_ptrBag_EquipDisplayBackgroundImage, "BattlePrepare_EquipFragmentBackground.png");
    for (engine::ui::ImageView* icon : {panel->m_ptrBag_Property_Icon1, panel->m_ptrBag_Property_Icon}) {
        Util::loadFrame(icon, picture + ".png");
        // The scale is set on the icon directly, so it needs a null check of its own.
        if (icon) {
            icon->setScale(PIECE_ICON_SCALE);
        }
    }
    Util::loadFrame(panel->m_ptrBagEquiped_NameImage, picture + "Name.png");

    const auto icons = std::find_if(std::begin(PART_ICONS), std::end(PART_ICONS),
                                    [&piece](const PartIcons& row) { return row.part == piece.m_eType; });
    if (icons != std::end(PART_ICONS)) {
        Util::loadFrame(panel->m_ptrBag_Equipment_Property1, icons->first);
        const char* second = icons->second;
        // Only the weapon's row has a null second icon. Add-on 1 is read after the size check, and
        // a kind other than critical rate or agility leaves the second picture unchanged.
        if (!second && piece.m_vAddOns.size() > 1) {
            const Equipment::AddOn kind = piece.m_vAddOns[1];
            second = kind == Equipment::CriticalRate ? "Shop_EquipCritProbability.png"
                     : kind == Equipment::Agility    ? "Shop_EquipAgility.png"
                                                     : nullptr;
        }
        if (second) {
            Util::loadFrame(panel->m_ptrBag_Equipment_Property2, second);
        }
    }

    // The percent signs hidden here come back further down for the values that are rates; the two
    // stars stay hidden.
    Util::setShown({panel->m_ptrBagEquiped_Star1, panel->m_ptrBagEquiped_Star3, panel->m_ptrBagEquiped_Per1_1,
          panel->m_ptrBagEquiped_Per1_2},
         false);
    const std::pair<engine::ui::TextAtlas*, float> labels[] = {
        {panel->m_ptrBag_Property1Label, -9.f}, {panel->m_ptrBag_Property2Label, -9.f},
        {panel->m_ptrBag_EnpowerLevelLabel, -6.f}};
    for (const auto& [label, offset] : labels) {
        if (label) {
            // A placeholder: the three labels get their real text below.
            label->setString("00");
            label->setCharacterOffset(offset);
        }
    }
    // These flags must agree with PART_ICONS: a value is in percent where its icon stands for a
    // rate. An upper body piece has neither, so both its values are plain numbers.
    const bool firstInPercent = piece.m_eType == Equipment::Flag;
    const bool secondInPercent = piece.m_eType == Equipment::Weapon || piece.m_eType == Equipment::LowerBody ||
                                 piece.m_eType == Equipment::Decoration;
    // A piece with fewer than two bonus values shows 0 for the missing ones.
    const float firstValue = piece.m_vBonusValues.empty() ? 0.f : piece.m_vBonusValues[0];
    const float secondValue = piece.m_vBonusValues.size() > 1 ? piece.m_vBonusValues[1] : 0.f;
    if (panel->m_ptrBag_Property1Label) {
        panel->m_ptrBag_Property1Label->setString(Util::TtoS(shownValue(firstValue, firstInPercent)));
    }
    if (panel->m_ptrBag_Property2Label) {
        panel->m_ptrBag_Property2Label->setString(Util::TtoS(shownValue(secondValue, secondInPercent)));
    }
    Util::setShown({panel->m_ptrBagEquiped_Per1_1}, firstInPercent);
    Util::setShown({panel->m_ptrBagEquiped_Per1_2}, secondInPercent);
    if (panel->m_ptrBag_EnpowerLevelLabel) {
        panel->m_ptrBag_EnpowerLevelLabel->setString("0");
    }
    resetWidgetPositionAccording2LeftRight(panel->m_ptrBag_Property1Label, panel->m_ptrBagEquiped_Property1PlusImage,
                                           true, -5);
    resetWidgetPositionAccording2LeftRight(panel->m_ptrBag_Property2Label, panel->m_ptrBagEquiped_Property2PlusImage,
                                           true, -5);
    // The percent signs take the number labels as their reference, so they come after the labels
    // have their final text and place.
    resetWidgetPositionAccording2LeftRight(panel->m_ptrBagEquiped_Per1_1, panel->m_ptrBag_Property1Label, true, 15);
    resetWidgetPositionAccording2LeftRight(panel->m_ptrBagEquiped_Per1_2, panel->m_ptrBag_Property2Label, true, 15);
}

// The touch type is ignored, so the tips close as soon as the first touch event arrives, not on
// the release.
void BattlePrepare::hideRewardTipCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {
    Util::setShown({m_ptrConsumableProperty.get(), m_ptrEquipedProperty.get(), m_ptrBattlePrepare_EquipFragmentMark2}, false);
}
