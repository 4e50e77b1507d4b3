/*
 * Fills and drives the panel that shows one piece of equipment, with two further pages for buying
 * that piece or its whole suit. A call to show notes which piece is meant and fills the details
 * page and the piece's buying page together, so the later taps mostly switch pages or act on
 * values already stored. Since the player's lists can change between taps, the handlers look the
 * record up again by suit and part instead of keeping a pointer. Wearing and taking off edit the
 * player's worn list, then refresh the hero, save and update the suit marks. The buying buttons
 * all end in purchase, which checks the price, charges, adds the pieces and saves. Much of this
 * leans on the equipment screen's static pointer, which the code tests before using its members.
 */
#include "game/shop/EquipmentProperty.h"
#include "game/shop/ShopWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/MainMenuScene.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"
#include "game/shop/BagEquipedProperty.h"
#include "game/shop/EquipmentLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/DialogBoxLayer.h"
#include "game/ui/TitleLayer.h"

#include <algorithm>

// The MonkeyKing decoration first drops at 5-9: the stage records hold it there, and 5-10 drops nothing.
const std::array<std::array<int32_t, Equipment::TYPE_COUNT>, EquipmentProperty::DROP_SUIT_COUNT>
    EquipmentProperty::DROP_STAGES = {{
        {101, 105, 110, 202, 108}, // 7 RazorSaint
        {204, 207, 302, 303, 210}, // 6 MossHermit
        {304, 308, 405, 410, 310}, // 5 VORNASKE
        {505, 508, 601, 603, 509}, // 4 MonkeyKing
    }};

namespace {

using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;
using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr const char* DIALOG_SOUND = "Audio/MainMenu/dialog_button";
constexpr const char* CLICK_SOUND = "Audio/MainMenu/main_button_click";
constexpr const char* COIN_PICTURE = "EquipmentProperty_Coin.png";
constexpr const char* DIAMOND_PICTURE = "EquipmentProperty_DiamondImage.png";
// Both buying pages are set to this x each time they are filled.
constexpr float PAGE_X = 250.f;
constexpr float BUY_SUIT_FIGURE_SCALE = 0.65f;
constexpr int BUY_SUIT_FIGURE_Z_ORDER = 1;
// initBuySuit finds the earlier figure by this name, so adding and looking up must use the same
// one.
constexpr const char* BUY_SUIT_FIGURE_NAME = "Hero";
// the pre-discount price a whole suit shows beside its price
constexpr float SUIT_DISCOUNT = 0.8f;

// The two properties a part shows (a rate kind is shown x 100) and which of them strengthening raises.
struct PartProperties {
    Equipment::AddOn first;
    Equipment::AddOn second; // the weapon's second kind is the piece's own (agility or critical rate)
    // True only for the fourth row of the table, whose first property is a rate; its strengthening
    // goes to Hp instead.
    bool secondStrengthened;
};

// by part
const std::array<PartProperties, Equipment::TYPE_COUNT> PART_PROPERTIES = {{
    {Equipment::Attack, Equipment::CriticalRate, false},
    {Equipment::Defence, Equipment::Hp, false},
    {Equipment::Defence, Equipment::Agility, false},
    {Equipment::CriticalHit, Equipment::Hp, true},
    {Equipment::Attack, Equipment::CriticalRate, false},
}};

// the take-off and put-on sounds by part
const std::array<const char*, Equipment::TYPE_COUNT> EQUIP_SOUNDS = {
    "Audio/MainMenu/equip_weapon", "Audio/MainMenu/equip_upper", "Audio/MainMenu/equip_lower",
    "Audio/MainMenu/equip_flag", "Audio/MainMenu/equip_decoration"};

// Takes the table row of the part and swaps in Agility when a weapon's own second add-on is that.
// The size test has to come before the index, as a piece may carry fewer than two add-ons. The
// part is used as an index without a check here, so it must be in range; show turns away other
// parts.
PartProperties propertiesOf(const Equipment& oneStar) {
    PartProperties properties = PART_PROPERTIES[oneStar.m_eType];
    if (oneStar.m_eType == Equipment::Weapon && oneStar.m_vAddOns.size() > 1 &&
        oneStar.m_vAddOns[1] == Equipment::Agility) {
        properties.second = Equipment::Agility;
    }
    return properties;
}

// Guards the tables that are indexed by part: property rows, sounds and drop stages.
bool isPart(int32_t part) {
    return part >= 0 && part < Equipment::TYPE_COUNT;
}

void setUsable(engine::ui::Button* button, bool usable) {
    if (usable) {
        ShopWidgets::ungrey(button);
    } else {
        ShopWidgets::grey(button);
    }
}

// Gives the first record that matches both suit and part, or null. The pointer goes into the
// vector itself, so it holds only until records are added to or erased from that vector; use it at
// once and don't store it.
Equipment* findIn(std::vector<Equipment>& records, int32_t serial, int32_t part) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const Equipment& record) {
        return record.m_eSerial == serial && record.m_eType == part;
    });
    return found == records.end() ? nullptr : &*found;
}

// The bag record of that suit and part: in the column whose first record is of the suit.
Equipment* bagRecord(int32_t serial, int32_t part) {
    // A suit without a column gives null, the same answer as a column that lacks the part, so
    // callers need one test for "not owned".
    std::vector<Equipment>* column = BagEquipedProperty::suitColumn(serial);
    return column ? findIn(*column, serial, part) : nullptr;
}

// Counts the worn records of the suit. It doesn't compare their parts, and relies on equipCallback
// keeping one worn record per part.
int32_t wornCount(int32_t serial) {
    const std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    return static_cast<int32_t>(std::count_if(
        worn.begin(), worn.end(), [serial](const Equipment& piece) { return piece.m_eSerial == serial; }));
}

// The serial is the index into the price list. A serial outside it gives null, which the pages
// turn into a price of 0 and purchase turns into a refusal.
const ShopLayer::Price* suitPrice(int32_t serial) {
    if (serial < 0 || serial >= static_cast<int32_t>(ShopLayer::s_vSuitTypePrice.size())) {
        return nullptr;
    }
    return &ShopLayer::s_vSuitTypePrice[serial].second;
}

// Any currency other than coins gets the diamond picture.
const char* currencyPicture(int32_t currency) {
    return currency == ShopLayer::Coins ? COIN_PICTURE : DIAMOND_PICTURE;
}

} // namespace

// The tip dialog is made here but joins no parent yet; purchase adds it to the scene the first
// time the player can't pay.
bool EquipmentProperty::init() {
    if (!LayerInterface::init()) {
        return false;
    }
    m_ptrDialog = DialogBoxLayer::createDialogBoxLayer(this);
    return initWidgets();
}

// Lets go of the dialog as the layer leaves. From then on purchase skips the tip, as it tests the
// pointer first.
void EquipmentProperty::onExitTransitionDidStart() {
    m_ptrDialog.reset();
    LayerInterface::onExitTransitionDidStart();
}

// Each row ties a member to the layout widget of that name and to its touch handler. A widget
// without an action gets the empty callback. The close handler serves three widgets: the backdrop,
// the close button of the piece page and the "no" button of the suit page.
LayerInterface::WidgetBindingTable EquipmentProperty::bindingRows() {
    const TouchCallback close = touchHandler(&EquipmentProperty::closeCallback);
    WidgetBindingTable rows = {
        {&m_ptrBag_EquipedPropertyImage, "Bag_EquipedPropertyImage", m_emptyTouchCallback},
        {&m_ptrBag_EquipButton, "Bag_EquipButton", touchHandler(&EquipmentProperty::equipCallback)},
        {&m_ptrBagEquiped_EquipmentTakeDownButton1, "BagEquiped_EquipmentTakeDownButton1",
         touchHandler(&EquipmentProperty::unEquipCallback)},
        {&m_ptrBagEquiped_GetButton, "BagEquiped_GetButton", touchHandler(&EquipmentProperty::getCallback)},
        {&m_ptrBag_Property_Enpower, "Bag_Property_Enpower",
         touchHandler(&EquipmentProperty::equipEnpowerCallback)},
        {&m_ptrBag_Equipment_Property1, "Bag_Equipment_Property1", m_emptyTouchCallback},
        {&m_ptrBag_Equipment_Property2, "Bag_Equipment_Property2", m_emptyTouchCallback},
        {&m_ptrBag_Property_Icon, "Bag_Property_Icon", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Star1_1, "BagEquiped_Star1_1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Star2_1, "BagEquiped_Star2_1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Star3_1, "BagEquiped_Star3_1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_NameImage1, "BagEquiped_NameImage1", m_emptyTouchCallback},
        {&m_ptrBag_EnpowerLevelLabel1, "Bag_EnpowerLevelLabel1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Property1PlusImage1, "BagEquiped_Property1PlusImage1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Property2PlusImage1, "BagEquiped_Property2PlusImage1", m_emptyTouchCallback},
        {&m_ptrBag_Property1Label1, "Bag_Property1Label1", m_emptyTouchCallback},
        {&m_ptrBag_Property2Label1, "Bag_Property2Label1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_UpStarPlusLabel1, "BagEquiped_UpStarPlusLabel1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_UpStarPlusLabel2, "BagEquiped_UpStarPlusLabel2", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Per1, "BagEquiped_Per1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_Per2, "BagEquiped_Per2", m_emptyTouchCallback},
        {&m_ptrBagEquiped_UpStarPer1, "BagEquiped_UpStarPer1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_UpStarPer2, "BagEquiped_UpStarPer2", m_emptyTouchCallback},
        {&m_ptrBag_Equipment_Property1_1, "Bag_Equipment_Property1_1", m_emptyTouchCallback},
        {&m_ptrBag_Equipment_Property2_1, "Bag_Equipment_Property2_1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_UpStarProperty1, "BagEquiped_UpStarProperty1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_UpStarProperty2, "BagEquiped_UpStarProperty2", m_emptyTouchCallback},
        {&m_ptrBag_Property_Icon1, "Bag_Property_Icon1", m_emptyTouchCallback},
        {&m_ptrBagEquiped_EnpowerProperty, "BagEquiped_EnpowerProperty", m_emptyTouchCallback},
        {&m_ptrBagEquiped_EnpowerPlusLabel, "BagEquiped_EnpowerPlusLabel", m_emptyTouchCallback},
        {&m_ptrBag_PropertyCellFrame, "Bag_PropertyCellFrame", m_emptyTouchCallback},
        {&m_ptrBag_EquipDisplayBackgroundImage1, "Bag_EquipDisplayBackgroundImage1", m_emptyTouchCallback},
        {&m_ptrEquipment_BuyEquipBG, "Equipment_BuyEquipBG", m_emptyTouchCallback},
        {&m_ptrBuyEquip_EquipIcon, "BuyEquip_EquipIcon", m_emptyTouchCallback},
        {&m_ptrBuyEquip_DiamondImage1, "BuyEquip_DiamondImage1", m_emptyTouchCallback},
        {&m_ptrBuyEquip_DiamondImage2, "BuyEquip_DiamondImage2", m_emptyTouchCallback},
        {&m_ptrBuyEquip_CloseButton, "BuyEquip_CloseButton", close},
        {&m_ptrBuyEquip_EquipName, "BuyEquip_EquipName", m_emptyTouchCallback},
        {&m_ptrBuyEquip_StageLabel, "BuyEquip_StageLabel", m_emptyTouchCallback},
        {&m_ptrBuyEquip_ChapterLabel, "BuyEquip_ChapterLabel", m_emptyTouchCallback},
        {&m_ptrBuyEquip_BuySuitLabel, "BuyEquip_BuySuitLabel", m_emptyTouchCallback},
        {&m_ptrBuyEquip_BuyOneLabel, "BuyEquip_BuyOneLabel", m_emptyTouchCallback},
        {&m_ptrBuyEquip_BuySuitButton, "BuyEquip_BuySuitButton",
         touchHandler(&EquipmentProperty::buyEquipBuySuitCallback)},
        {&m_ptrBuyEquip_BuyOneButton, "BuyEquip_BuyOneButton",
         touchHandler(&EquipmentProperty::buyEquipBuyOneCallback)},
        {&m_ptrBuyEquip_GotoStageButton, "BuyEquip_GotoStageButton",
         touchHandler(&EquipmentProperty::buyEquipGotoStageCallback)},
        {&m_ptrEquipmentProperty_BG, "EquipmentProperty_BG", close},
        {&m_ptrEquipment_BuySuitBG, "Equipment_BuySuitBG", m_emptyTouchCallback},
        {&m_ptrBuySuit_Diamond1, "BuySuit_Diamond1", m_emptyTouchCallback},
        {&m_ptrBuySuit_Diamond2, "BuySuit_Diamond2", m_emptyTouchCallback},
        {&m_ptrBuySuit_BuyNoButton, "BuySuit_BuyNoButton", close},
        {&m_ptrBuySuit_BuyButton, "BuySuit_BuyButton", touchHandler(&EquipmentProperty::buySuitBuySuitCallback)},
        {&m_ptrBuySuit_Ground, "BuySuit_Ground", m_emptyTouchCallback},
        {&m_ptrBuySuit_SuitName, "BuySuit_SuitName", m_emptyTouchCallback},
        {&m_ptrBuySuit_OriginalPriceLabel, "BuySuit_OriginalPriceLabel", m_emptyTouchCallback},
        {&m_ptrBuySuit_CurrentPricelabel, "BuySuit_CurrentPricelabel", m_emptyTouchCallback},
    };
    // Parts count from 0 but the layout names count from 1, so part 0 is bound to
    // BuySuit_EquipIcon1.
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        rows.push_back(
            {&m_vBuySuitEquipIcons[part], "BuySuit_EquipIcon" + Util::TtoS(part + 1), m_emptyTouchCallback});
    }
    return rows;
}

bool EquipmentProperty::initWidgets() {
    return initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows());
}

// showing a piece

bool EquipmentProperty::isSuitLocked(int32_t serial) {
    // Compares the player's progress with the point where the suit opens. VORNASKE opens with
    // chapter 3. MonkeyKing opens later in the same chapter: at 3-6 it is still locked, at 3-7 it
    // is not. Other suits are not locked.
    const Player* player = Player::getInstance();
    if (serial == Equipment::VORNASKE) {
        return player->m_nChapter <= 2;
    }
    if (serial == Equipment::MonkeyKing) {
        return player->m_nChapter <= 2 || (player->m_nChapter == 3 && player->m_nStage <= 6);
    }
    return false;
}

// Entry point for a piece to display. The item may be a worn record, a bag record or a loose one,
// and where it lies decides how it is found again later. A null item or a part out of range leaves
// the panel as it was.
void EquipmentProperty::show(Equipment* item) {
    if (!item || !isPart(item->m_eType)) {
        return;
    }
    Player* player = Player::getInstance();
    ShownSource source = ShownSource::Copy;
    // Tests whether the pointer lies inside the vector's own storage, not whether an equal record
    // exists. A loose record equal to an owned one is therefore still noted as a copy.
    const auto holds = [item](const std::vector<Equipment>& records) {
        return !records.empty() && item >= records.data() && item < records.data() + records.size();
    };
    if (holds(player->m_vEquipments)) {
        source = ShownSource::Worn;
    } else if (std::any_of(player->m_vInventory.begin(), player->m_vInventory.end(), holds)) {
        source = ShownSource::Bag;
    }
    // Suit and part are the key for finding the record again; the copy is what shownEquipment
    // falls back on when that search fails.
    m_shown = {source, item->m_eSerial, item->m_eType, *item};

    // The steps below read this local copy, so they depend neither on the caller's pointer nor on
    // m_shown staying unchanged.
    const Equipment shown = *item;
    lockGetButton(shown.m_eSerial);
    loadFrame(m_ptrBagEquiped_NameImage1, shown.getSpriteResName() + "Name.png");
    // Fills the piece's buying page ahead of time, while it is hidden, so getCallback only has to
    // reveal it. It also stores the prices and the drop stage that the buttons there use.
    initBuyEquip(shown);
    // Must run before setEquipmentPropertyNum, which prints the values worked out here.
    showBasicProperty(shown);
    showEquipmentStar(shown.m_nStar);
    setEquipmentPropertyNum(shown);
    setShown(m_ptrBag_EquipedPropertyImage, true);
    setShown(m_ptrEquipment_BuySuitBG, false);
    setShown(m_ptrEquipment_BuyEquipBG, false);
    // Comes after the digits are written, because it places marks and labels relative to one
    // another.
    layOutRows();
    showOwnership(shown);
}

// Finds the live record again in the list the piece came from. Null is returned only while nothing
// has been shown. If the record has since left its list, the stored copy is returned instead.
Equipment* EquipmentProperty::shownEquipment() {
    Player* player = Player::getInstance();
    switch (m_shown.source) {
    case ShownSource::None:
        return nullptr;
    case ShownSource::Worn:
        if (Equipment* worn = findIn(player->m_vEquipments, m_shown.serial, m_shown.type)) {
            return worn;
        }
        break;
    case ShownSource::Bag:
        if (Equipment* owned = bagRecord(m_shown.serial, m_shown.type)) {
            return owned;
        }
        break;
    case ShownSource::Copy:
        break;
    }
    // Changes made through this pointer stay in the panel's copy and don't reach the player's
    // records.
    return &m_shown.copy;
}

// Looks in the bag whatever the source was, so a loose sample of a piece the player has counts as
// owned.
bool EquipmentProperty::isShownOwned() const {
    return m_shown.source != ShownSource::None && bagRecord(m_shown.serial, m_shown.type) != nullptr;
}

bool EquipmentProperty::isShownWorn() const {
    return m_shown.source != ShownSource::None &&
           findIn(Player::getInstance()->m_vEquipments, m_shown.serial, m_shown.type) != nullptr;
}

// Only the get button is greyed for a locked suit; the rest of the details page is still filled.
void EquipmentProperty::lockGetButton(int32_t serial) {
    setUsable(m_ptrBagEquiped_GetButton, !isSuitLocked(serial));
}

// Splits each shown value into what the piece has at one star and what its stars add, then works
// out the strengthening bonus. With 100 at one star, 130 now and a strengthening factor of 1.5,
// the page gets base 100, star bonus 30 and strengthening bonus 195 - 130 = 65. The results go
// into members for setEquipmentPropertyNum.
void EquipmentProperty::showBasicProperty(const Equipment& item) {
    // A fresh record of the same suit and part gives the base values. Its add-ons, not those of
    // the item, also decide the weapon's second property.
    const Equipment oneStar(item.m_eSerial, item.m_eType, false, 0, 1, 0, 0);
    const PartProperties properties = propertiesOf(oneStar);
    m_nBaseValue1 = BagEquipedProperty::shownValue(oneStar, properties.first);
    m_nBaseValue2 = BagEquipedProperty::shownValue(oneStar, properties.second);
    m_nCurrentValue1 = BagEquipedProperty::shownValue(item, properties.first);
    m_nCurrentValue2 = BagEquipedProperty::shownValue(item, properties.second);
    const Equipment::AddOn strengthened = properties.secondStrengthened ? properties.second
                                                                        : properties.first;
    // The raw bonus can be compared with the shown value only because the strengthened kinds
    // (Attack, Defence, Hp) are not rates; a rate would need the x 100 here too. The cast below
    // drops any fraction.
    const float strengthenedValue = item.getBonusValue(strengthened) * item.getEnPowerValue();
    m_nEnpowerBonus = static_cast<int32_t>(strengthenedValue) -
                      (properties.secondStrengthened ? m_nCurrentValue2 : m_nCurrentValue1);
    m_nStarBonus1 = m_nCurrentValue1 - m_nBaseValue1;
    m_nStarBonus2 = m_nCurrentValue2 - m_nBaseValue2;

    loadFrame(m_ptrBag_Equipment_Property1_1, BagEquipedProperty::propertyPicture(properties.first));
    loadFrame(m_ptrBag_Equipment_Property2_1, BagEquipedProperty::propertyPicture(properties.second));
    loadFrame(m_ptrBagEquiped_UpStarProperty1, BagEquipedProperty::enpowerPropertyPicture(properties.first));
    loadFrame(m_ptrBagEquiped_UpStarProperty2, BagEquipedProperty::enpowerPropertyPicture(properties.second));
    loadFrame(m_ptrBagEquiped_EnpowerProperty, BagEquipedProperty::enpowerPropertyPicture(strengthened));
}

// One star lights the second node alone, two light the first and second, three light all. Any
// other count returns early and leaves the nodes as they were.
void EquipmentProperty::showEquipmentStar(int32_t star) {
    if (star < 1 || star > 3) {
        return;
    }
    setShown(m_ptrBagEquiped_Star1_1, star >= 2);
    setShown(m_ptrBagEquiped_Star2_1, true);
    setShown(m_ptrBagEquiped_Star3_1, star == 3);
}

// Prints the numbers stored by showBasicProperty; only the strengthening level is read from the
// item itself.
void EquipmentProperty::setEquipmentPropertyNum(const Equipment& item) {
    setDigits(m_ptrBag_Property1Label1, -9.f, m_nBaseValue1);
    setDigits(m_ptrBag_Property2Label1, -9.f, m_nBaseValue2);
    setDigits(m_ptrBag_EnpowerLevelLabel1, -7.f, item.m_nEnpowerLv);
    setDigits(m_ptrBagEquiped_EnpowerPlusLabel, -6.f, m_nEnpowerBonus);
    setDigits(m_ptrBagEquiped_UpStarPlusLabel1, -6.f, m_nStarBonus1);
    setDigits(m_ptrBagEquiped_UpStarPlusLabel2, -6.f, m_nStarBonus2);
    // These two tests must agree with PART_PROPERTIES: the first property is a rate for the flag
    // alone, the second for the weapon, lower body and decoration. The upper body has no rate, so
    // its marks are all hidden. A rate of 0.25 appears as 25 with the mark beside it.
    const bool firstIsRate = item.m_eType == Equipment::Flag;
    const bool secondIsRate = item.m_eType == Equipment::Weapon || item.m_eType == Equipment::LowerBody ||
                              item.m_eType == Equipment::Decoration;
    setShown(m_ptrBagEquiped_Per1, firstIsRate);
    setShown(m_ptrBagEquiped_UpStarPer1, firstIsRate);
    setShown(m_ptrBagEquiped_Per2, secondIsRate);
    setShown(m_ptrBagEquiped_UpStarPer2, secondIsRate);
}

void EquipmentProperty::layOutRows() {
    // Keep this order: each value label is paired with its plus image first, and only then is the
    // rate mark paired with that label. Swapped, the mark would be lined up before the label's own
    // row is settled.
    resetWidgetPositionAccording2LeftRight(m_ptrBag_Property1Label1, m_ptrBagEquiped_Property1PlusImage1, true,
                                           -5);
    resetWidgetPositionAccording2LeftRight(m_ptrBag_Property2Label1, m_ptrBagEquiped_Property2PlusImage1, true,
                                           -5);
    resetWidgetPositionAccording2LeftRight(m_ptrBagEquiped_Per1, m_ptrBag_Property1Label1, true, 15);
    resetWidgetPositionAccording2LeftRight(m_ptrBagEquiped_Per2, m_ptrBag_Property2Label1, true, 15);
    resetWidgetPositionAccording2LeftRight(m_ptrBagEquiped_UpStarPer1, m_ptrBagEquiped_UpStarPlusLabel1, true,
                                           15);
    resetWidgetPositionAccording2LeftRight(m_ptrBagEquiped_UpStarPer2, m_ptrBagEquiped_UpStarPlusLabel2, true,
                                           15);
}

// Chooses exactly one of three buttons: get for a piece not owned, equip for one owned but not
// worn, take down for one worn. Since worn also asks for owned, no two can show together. A piece
// not owned gets its "_Forge" picture and a greyed strengthen button.
void EquipmentProperty::showOwnership(const Equipment& item) {
    const bool owned = isShownOwned();
    const bool worn = owned && isShownWorn();
    loadFrame(m_ptrBag_Property_Icon1, item.getSpriteResName() + (owned ? ".png" : "_Forge.png"));
    setUsable(m_ptrBag_Property_Enpower, owned);
    setShown(m_ptrBagEquiped_GetButton, !owned);
    setShown(m_ptrBag_EquipButton, owned && !worn);
    setShown(m_ptrBagEquiped_EquipmentTakeDownButton1, worn);
}

void EquipmentProperty::initBuyEquip(const Equipment& item) {
    // Without a price entry the suit price becomes 0, and purchase refuses any price of 0 or less.
    const ShopLayer::Price* suit = suitPrice(item.m_eSerial);
    m_nSuitPrice = suit ? suit->m_nAmount : 0;
    m_nPiecePrice = ShopLayer::piecePrice(item.m_eSerial, item.m_eType).m_nAmount;
    // One currency picture serves both prices, because purchase charges a single piece in the
    // suit's currency as well.
    const char* currency = currencyPicture(suit ? suit->m_nCurrency : ShopLayer::Coins);
    loadFrame(m_ptrBuyEquip_DiamondImage1, currency);
    loadFrame(m_ptrBuyEquip_DiamondImage2, currency);
    loadFrame(m_ptrBuyEquip_EquipName, item.getSpriteResName() + "Name.png");
    loadFrame(m_ptrBuyEquip_EquipIcon, item.getSpriteResName() + ".png");
    if (m_ptrEquipment_BuyEquipBG) {
        m_ptrEquipment_BuyEquipBG->setPositionX(PAGE_X);
    }
    setDigits(m_ptrBuyEquip_BuySuitLabel, -8.f, m_nSuitPrice);
    setDigits(m_ptrBuyEquip_BuyOneLabel, -8.f, m_nPiecePrice);
    // The drop table runs from the highest serial down: RazorSaint (7) is row 0 and MonkeyKing (4)
    // is row 3. Any other serial falls outside and has no drop stage.
    const int32_t row = Equipment::RazorSaint - item.m_eSerial;
    if (row < 0 || row >= DROP_SUIT_COUNT) {
        // no drop stage: going there opens nothing (the labels keep what they showed)
        m_nDropChapter = 0;
        m_nDropStage = 0;
        return;
    }
    // Chapter and stage are packed as chapter x 100 + stage: 310 gives chapter 3 and stage 310 -
    // 300 = 10.
    const int32_t stage = DROP_STAGES[row][item.m_eType];
    m_nDropChapter = stage / 100;
    m_nDropStage = stage - 100 * m_nDropChapter;
    setDigits(m_ptrBuyEquip_StageLabel, -7.f, m_nDropStage);
    setDigits(m_ptrBuyEquip_ChapterLabel, -7.f, m_nDropChapter);
}

// Fills and opens the page for a whole suit. The suit is read from the equipment screen, so
// m_nBuySuitSerial must be set before this is called; without a screen nothing changes.
void EquipmentProperty::initBuySuit() {
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!screen) {
        return;
    }
    const int32_t serial = screen->m_nBuySuitSerial;
    const ShopLayer::Price* suit = suitPrice(serial);
    m_nBuySuitPrice = suit ? suit->m_nAmount : 0;
    // Works back from the price to the one before the discount: 400 / 0.8 shows 500. It is only
    // displayed; the charge is m_nBuySuitPrice.
    const auto original = static_cast<int32_t>(static_cast<float>(m_nBuySuitPrice) / SUIT_DISCOUNT);

    if (m_ptrBuySuit_Ground && m_ptrBuySuit_Ground->getParent()) {
        engine::Node* stand = m_ptrBuySuit_Ground->getParent();
        // Removes the figure of the last opening first; otherwise each opening would leave another
        // hero on the stand.
        if (engine::Node* earlier = stand->getChildByName(BUY_SUIT_FIGURE_NAME)) {
            earlier->removeFromParent();
        }
        // If no figure can be made, the page still opens, just without one.
        if (Hero* figure = engine::initAndAutorelease(new Hero())) {
            stand->addChild(figure, BUY_SUIT_FIGURE_Z_ORDER, BUY_SUIT_FIGURE_NAME);
            // The figure is a sibling of the ground widget, so the ground's position can be used
            // as it is, in the same parent's coordinates.
            figure->setPosition(m_ptrBuySuit_Ground->getPosition());
            figure->setSkin(static_cast<Equipment::Serial>(serial), false);
            figure->setScale(BUY_SUIT_FIGURE_SCALE);
        }
    }
    const char* currency = currencyPicture(suit ? suit->m_nCurrency : ShopLayer::Coins);
    loadFrame(m_ptrBuySuit_Diamond1, currency);
    loadFrame(m_ptrBuySuit_Diamond2, currency);
    for (int32_t part = 0; part < Equipment::TYPE_COUNT; ++part) {
        // A throwaway record, built only to learn the picture name of this part of the suit.
        const Equipment piece(static_cast<Equipment::Serial>(serial), static_cast<Equipment::Type>(part), false, 0,
                              1, 0, 0);
        loadFrame(m_vBuySuitEquipIcons[part], piece.getSpriteResName() + ".png");
    }
    // Raises the backdrop and leaves the suit page as the only page showing.
    setShown(m_ptrEquipmentProperty_BG, true);
    setShown(m_ptrBag_EquipedPropertyImage, false);
    setShown(m_ptrEquipment_BuySuitBG, true);
    setShown(m_ptrEquipment_BuyEquipBG, false);
    if (m_ptrEquipment_BuySuitBG) {
        m_ptrEquipment_BuySuitBG->setPositionX(PAGE_X);
    }
    // The picture numbers run against the serials: RazorSaint (7) takes Equipment_SuitName1.png
    // and MonkeyKing (4) takes number 4.
    loadFrame(m_ptrBuySuit_SuitName, "Equipment_SuitName" + Util::TtoS(8 - serial) + ".png");
    setDigits(m_ptrBuySuit_OriginalPriceLabel, -8.f, original);
    setDigits(m_ptrBuySuit_CurrentPricelabel, -8.f, m_nBuySuitPrice);
}

// handlers

void EquipmentProperty::getCallback(engine::Ref* sender, TouchEventType type) {
    // Like the other handlers here, it acts only when the touch ends on the widget, so one tap
    // doesn't run it several times.
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    Util::playSound(DIALOG_SOUND);
    setShown(m_ptrEquipment_BuyEquipBG, true);
    setShown(m_ptrBag_EquipedPropertyImage, false);
    setShown(m_ptrEquipment_BuySuitBG, false);
}

void EquipmentProperty::closeCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // Hides the two buying pages and the backdrop. Unlike hidePages it doesn't touch the details
    // image.
    setShown(m_ptrEquipment_BuyEquipBG, false);
    setShown(m_ptrEquipment_BuySuitBG, false);
    setShown(m_ptrEquipmentProperty_BG, false);
    Util::playSound(DIALOG_SOUND);
}

void EquipmentProperty::equipCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    // The bag record is looked up now, as the lists may have changed since the piece was shown.
    Equipment* owned = bagRecord(m_shown.serial, m_shown.type);
    // the button shows only for an owned piece not worn
    if (!screen || !owned || isShownWorn()) {
        return;
    }
    // The worn list holds its own copy of the record; the bag keeps the original.
    const Equipment piece = *owned;
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    Util::playSound(EQUIP_SOUNDS[piece.m_eType]);
    // Only one piece per part may be worn, so whatever occupies this part is taken off first,
    // whichever suit it belongs to.
    const auto replaced = std::find_if(worn.begin(), worn.end(),
                                       [&](const Equipment& record) { return record.m_eType == piece.m_eType; });
    if (replaced != worn.end()) {
        // Copied before the erase, which would leave the iterator pointing at nothing valid. The
        // effect is then undone on the copy, once the piece is out of the list.
        Equipment off = *replaced;
        worn.erase(replaced);
        off.unEquip(Hero::s_ptrHero);
    }
    worn.push_back(piece);
    owned->equip(Hero::s_ptrHero);
    screen->hidePropertyLayer();
    screen->refreshHero();
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        mainMenu->runDataPackAnimation(screen->m_ptrDataPackSprite1.get(), screen->m_ptrDataPackSprite2.get());
    }
    // Saved after the worn list has its final content, so the swap is stored as a whole.
    Player::getInstance()->save2Flash();
    showSuitMarks();
}

void EquipmentProperty::unEquipCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    // The part alone is enough to find the piece, since no two worn pieces share one.
    const auto wornPiece = std::find_if(worn.begin(), worn.end(),
                                        [this](const Equipment& record) { return record.m_eType == m_shown.type; });
    // the button shows only for a worn piece
    if (!screen || wornPiece == worn.end()) {
        return;
    }
    Util::playSound("Audio/MainMenu/unequip");
    // As in equipCallback, the copy outlives the erase and is what unEquip works on.
    Equipment off = *wornPiece;
    worn.erase(wornPiece);
    off.unEquip(Hero::s_ptrHero);
    screen->refreshHero();
    screen->hidePropertyLayer();
    if (MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get()) {
        mainMenu->runDataPackAnimation(screen->m_ptrDataPackSprite1.get(), screen->m_ptrDataPackSprite2.get());
    }
    Player::getInstance()->save2Flash();
    showSuitMarks();
}

void EquipmentProperty::showSuitMarks() {
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!screen) {
        return;
    }
    // The two marks are independent tests on one count: three worn pieces light only the first,
    // four or five light both. Falling below a limit hides the mark again, so this must run after
    // each change to the worn list.
    const auto mark = [](int32_t serial, engine::Node* twoPiece, engine::Node* fourPiece) {
        const int32_t count = wornCount(serial);
        setShown(twoPiece, count >= 2);
        setShown(fourPiece, count >= 4);
    };
    for (int32_t serial = Equipment::MonkeyKing; serial <= Equipment::RazorSaint; ++serial) {
        // Panels run against the serials: RazorSaint is panel 0 and MonkeyKing panel 3.
        const int32_t panel = Equipment::RazorSaint - serial;
        mark(serial, screen->m_vSuit2EffectOpens[panel], screen->m_vSuit4EffectOpens[panel]);
    }
    // This suit has its own pair of nodes outside the panel arrays, so the loop can't cover it.
    mark(Equipment::BrassKnight, screen->m_ptrEquipment_SuperSuit2EffectOpen,
         screen->m_ptrEquipment_SuperSuit4EffectOpen);
}

void EquipmentProperty::equipEnpowerCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!screen) {
        return;
    }
    Util::playSound(CLICK_SOUND);
    screen->hidePropertyLayer();
    // Passes the record found afresh, so strengthening works on the player's own piece and not on
    // the stored copy, as long as the piece is still in its list.
    screen->openEnpowerOnLevelUp(shownEquipment());
    // The guide step is finished only while the guide layer is open on this screen, so ordinary
    // use doesn't touch the guide's progress.
    if (screen->getChildByName(EquipmentLayer::GUIDE_LAYER_NAME)) {
        if (GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get()) {
            guide->hidePanel(4);
        }
        GuideLayer::finishStep(EquipmentLayer::GUIDE_ENPOWER_STEP);
    }
}

// purchases

void EquipmentProperty::buyEquipBuySuitCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // The price is the one stored when the piece was shown, so the player pays the amount on the
    // label. For a whole suit the part only has to pass the range check.
    purchase(m_shown.serial, true, m_shown.type, m_nSuitPrice);
}

void EquipmentProperty::buyEquipBuyOneCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    purchase(m_shown.serial, false, m_shown.type, m_nPiecePrice);
}

void EquipmentProperty::buySuitBuySuitCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    if (EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer) {
        // Weapon merely stands for a valid part here; a whole-suit purchase adds every part
        // anyway.
        purchase(screen->m_nBuySuitSerial, true, Equipment::Weapon, m_nBuySuitPrice);
    }
}

// Common end of the three buying buttons. It goes through refusal, the tip for too little money,
// or payment and delivery. The price comes from the caller, while the currency is looked up from
// the suit.
void EquipmentProperty::purchase(int32_t serial, bool wholeSuit, int32_t part, int32_t price) {
    const ShopLayer::Price* suit = suitPrice(serial);
    // A single piece can't be bought before one has been shown. The suit page needs no shown
    // piece, so whole suits pass.
    if (m_shown.source == ShownSource::None && !wholeSuit) {
        return;
    }
    // A suit without a price entry, a price of 0 or a bad part closes the pages before any money
    // is taken.
    if (!suit || price <= 0 || !isPart(part)) {
        hidePages();
        return;
    }
    Player* player = Player::getInstance();
    const bool coins = suit->m_nCurrency == ShopLayer::Coins;
    const ShopLayer::Price cost{suit->m_nCurrency, price};
    EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer;
    if (!ShopLayer::canPay(cost)) {
        if (m_ptrDialog) {
            // The tip is hung three levels up when that ancestor exists, otherwise on the
            // equipment screen.
            engine::Node* host = getParent() && getParent()->getParent() ? getParent()->getParent()->getParent()
                                                                          : nullptr;
            if (!host) {
                host = screen;
            }
            // A node can have only one parent, so a dialog still attached from an earlier attempt
            // is not added again; only its panel is shown.
            if (host && !m_ptrDialog->getParent()) {
                host->addChild(m_ptrDialog.get());
            }
            setShown(coins ? m_ptrDialog->m_ptrCoinTipPanel : m_ptrDialog->m_ptrDiamondTipPanel, true);
        }
        Util::playSound(DIALOG_SOUND);
        hidePages();
        return;
    }
    // Nothing has been charged or added before this point, so the returns above leave the player's
    // money and bag unchanged.
    ShopLayer::pay(cost);
    TitleLayer::refreshLabelOf(screen);
    const auto suitSerial = static_cast<Equipment::Serial>(serial);
    if (wholeSuit) {
        // Goes through every part without asking here which ones the player already has.
        for (int32_t each = 0; each < Equipment::TYPE_COUNT; ++each) {
            Equipment::insertEquipment(suitSerial, static_cast<Equipment::Type>(each));
        }
    } else {
        Equipment::insertEquipment(suitSerial, static_cast<Equipment::Type>(part));
    }
    if (screen) {
        // Runs after the inserts, so the panel is rebuilt with the new pieces counted.
        screen->refreshSuitPanel();
    }
    refreshTitleLayerMoney();
    Util::playSound(CLICK_SOUND);
    if (Achievement* first = Achievement::ofProfile(Achievement::FIRST_BUY_SLOT)) {
        first->firstBuyEquipAchievement();
    }
    // Must come before the save below, or the spending would be missing from it.
    ShopLayer::countSpending(cost);
    // the pieces were saved as they came; the counts join them now
    player->save2Flash();
    hidePages();
}

void EquipmentProperty::refreshTitleLayerMoney() {
    TitleLayer::refreshLabelOf(MainMenuScene::s_ptrMainMenuScene.get());
    // The equipment screen's money label is refreshed only when this panel is its direct child;
    // the main menu's is refreshed either way.
    if (EquipmentLayer* screen = EquipmentLayer::s_ptrEquipmentLayer; screen && getParent() == screen) {
        TitleLayer::refreshLabelOf(screen);
    }
}

// Hides the details, both buying pages and the backdrop, which closes the panel entirely.
void EquipmentProperty::hidePages() {
    setShown(m_ptrBag_EquipedPropertyImage, false);
    setShown(m_ptrEquipment_BuySuitBG, false);
    setShown(m_ptrEquipment_BuyEquipBG, false);
    setShown(m_ptrEquipmentProperty_BG, false);
}

void EquipmentProperty::buyEquipGotoStageCallback(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    const Player* player = Player::getInstance();
    // Both numbers are 0 for a suit without a drop stage, which also keeps the index below from
    // becoming -1.
    const bool known = m_nDropChapter > 0 && m_nDropStage > 0;
    // Chapter x 10 + stage keeps the order because stages run from 1 to 10: 2-10 gives 30, still
    // below 3-1 with 31. A player at 3-6 (36) may go to 3-4 (34) but not to 4-5 (45).
    const bool reached = m_nDropChapter * 10 + m_nDropStage <= player->m_nChapter * 10 + player->m_nStage;
    MainMenuScene* mainMenu = MainMenuScene::s_ptrMainMenuScene.get();
    if (known && reached && mainMenu && m_nDropChapter <= static_cast<int32_t>(mainMenu->m_vStageButtons.size())) {
        // Chapters and stages count from 1 and the button lists from 0. Both sizes are checked, as
        // is the button pointer, before it is used.
        const std::vector<engine::ui::Button*>& stages = mainMenu->m_vStageButtons[m_nDropChapter - 1];
        if (m_nDropStage <= static_cast<int32_t>(stages.size()) && stages[m_nDropStage - 1]) {
            // Calls the menu's own handler as if the stage button had been tapped, so the stage
            // opens the same way as from the map.
            mainMenu->stageButtonCallback(stages[m_nDropStage - 1], TouchEventType::ENDED);
        }
    }
    // The pages close even when the stage is unknown or not yet reached.
    hidePages();
    Util::playSound(DIALOG_SOUND);
}
