/*
 * Fills and runs the detail window of one piece of equipment. show copies the piece, has its data
 * worked out, draws it and decides which buttons it offers; the stored copy is what a later tap on
 * the more button reads. showBasicProperty leaves the two values and the strengthening bonus in
 * fields that setEquipmentPropertyNum then prints, so they must run in that order. The folding
 * buttons move between home places that are read once from the layout, before anything moves them.
 * Suit and worn state come from the player's data at the moment they are asked for.
 */
#include "game/shop/BagEquipedProperty.h"
#include "game/shop/ShopWidgets.h"

#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/services/Util.h"

#include <algorithm>
#include <tuple>

namespace {

using ShopWidgets::loadFrame;
using ShopWidgets::setDigits;
using ShopWidgets::setShown;

constexpr engine::ui::Widget::TouchEventType ENDED = engine::ui::Widget::TouchEventType::ENDED;

// by Equipment::AddOn: defence, hit points, attack, critical rate, critical hit, agility
constexpr const char* PROPERTY_PICTURES[] = {
    "BagEquiped_Defense.png",         "BagEquiped_Hp.png",           "BagEquiped_Attack.png",
    "BagEquiped_CritProbability.png", "BagEquiped_CritAttacked.png", "BagEquiped_Agility.png",
};
// Same order as the table above. Both are indexed by the add-on's number, so a new kind needs a
// picture in each and a higher ADD_ON_COUNT.
constexpr const char* ENPOWER_PROPERTY_PICTURES[] = {
    "BagEquiped_EnpowerDefence.png",  "BagEquiped_EnpowerHP.png",      "BagEquiped_EnpowerAttack.png",
    "BagEquiped_EnpowerCritRate.png", "BagEquiped_EnpowerCritHit.png", "BagEquiped_EnpowerAgility.png",
};
constexpr int32_t ADD_ON_COUNT = 6;
// The size an inventory column must have for its suit to count as complete.
constexpr int32_t SUIT_PART_COUNT = 5;
constexpr int32_t DESCRIBED_SUITS = 8; // serials 0 to 7 have suit-effect descriptions

// A piece is matched by suit serial and part type alone; star and strengthening level play no
// role. With a weapon of serial 2 worn, every weapon of serial 2 counts as worn.
bool isWorn(const Equipment& item) {
    const std::vector<Equipment>& worn = Player::getInstance()->m_vEquipments;
    return std::any_of(worn.begin(), worn.end(), [&](const Equipment& piece) {
        return piece.m_eSerial == item.m_eSerial && piece.m_eType == item.m_eType;
    });
}

} // namespace

std::string BagEquipedProperty::propertyPicture(Equipment::AddOn kind) {
    // The range test keeps a kind outside 0 to 5 from reading past the table; such a kind gets an
    // empty name.
    return kind >= 0 && kind < ADD_ON_COUNT ? PROPERTY_PICTURES[kind] : "";
}

std::string BagEquipedProperty::enpowerPropertyPicture(Equipment::AddOn kind) {
    return kind >= 0 && kind < ADD_ON_COUNT ? ENPOWER_PROPERTY_PICTURES[kind] : "";
}

// The bonuses of these kinds are fractions, which shownValue turns into percent.
bool BagEquipedProperty::isRateKind(Equipment::AddOn kind) {
    return kind == Equipment::CriticalRate || kind == Equipment::CriticalHit || kind == Equipment::Agility;
}

int32_t BagEquipedProperty::shownValue(const Equipment& item, Equipment::AddOn kind) {
    const float value = item.getBonusValue(kind);
    // The cast cuts the decimals off and does not round: a critical rate of 0.25 shows 25 and one
    // of 0.125 shows 12, while 310.8 hit points show 310.
    return static_cast<int32_t>(isRateKind(kind) ? value * 100.f : value);
}

// The first piece stands for its whole column, which relies on a column holding pieces of a single
// suit. The result points into the player's inventory and is good only until the list of columns
// changes.
std::vector<Equipment>* BagEquipedProperty::suitColumn(int32_t serial) {
    for (std::vector<Equipment>& column : Player::getInstance()->m_vInventory) {
        // Empty columns are skipped first, since front() on an empty vector is undefined.
        if (!column.empty() && column.front().m_eSerial == serial) {
            return &column;
        }
    }
    return nullptr;
}

bool BagEquipedProperty::isSuitComplete(Equipment::Serial serial) {
    const std::vector<Equipment>* column = suitColumn(serial);
    // Only the number of pieces is compared, so this relies on a column holding no part twice. A
    // suit without a column is incomplete.
    return column && column->size() == SUIT_PART_COUNT;
}

bool BagEquipedProperty::init() {
    return LayerInterface::init() && initWidgets();
}

// Each row gives the member to fill, the layout name to look up and the touch handler. A widget
// missing from this table keeps a null member.
LayerInterface::WidgetBindingTable BagEquipedProperty::bindingRows() {
    const TouchCallback& none = m_emptyTouchCallback;
    return {
        {&m_ptrBag_EquipedPropertyImage, "Bag_EquipedPropertyImage", none},
        {&m_ptrBag_EquipedPropertyImage1, "Bag_EquipedPropertyImage1", none},
        {&m_ptrBag_EquipButton, "Bag_EquipButton", touchHandler(&BagEquipedProperty::equipCallback)},
        {&m_ptrBag_ToMoreButton1, "Bag_ToMoreButton1", touchHandler(&BagEquipedProperty::toMoreCallback1)},
        {&m_ptrBagEquiped_EquipmentTakeDownButton1, "BagEquiped_EquipmentTakeDownButton1",
         touchHandler(&BagEquipedProperty::unEquipCallback)},
        {&m_ptrBag_ToMoreButton, "Bag_ToMoreButton", touchHandler(&BagEquipedProperty::toMoreCallback)},
        {&m_ptrBag_Property_Enpower, "Bag_Property_Enpower",
         touchHandler(&BagEquipedProperty::equipEnpowerCallback)},
        {&m_ptrBag_Property_Advance, "Bag_Property_Advance",
         touchHandler(&BagEquipedProperty::advancedCallback)},
        {&m_ptrBag_Property_QuickEquip, "Bag_Property_QuickEquip",
         touchHandler(&BagEquipedProperty::quickEquipButtonCallback)},
        {&m_ptrBag_Property_Up, "Bag_Property_Up", none},
        {&m_ptrBag_Property_Up1, "Bag_Property_Up1", none},
        {&m_ptrBag_Property_Down, "Bag_Property_Down", none},
        {&m_ptrBag_Property_Down1, "Bag_Property_Down1", none},
        {&m_ptrBag_Property_BeEquiped, "Bag_Property_BeEquiped", none},
        {&m_ptrBagEquiped_Suit2Effect, "BagEquiped_Suit2Effect", none},
        {&m_ptrBagEquiped_Suit4Effect, "BagEquiped_Suit4Effect", none},
        {&m_ptrBagEquiped_Suit2EffectDes, "BagEquiped_Suit2EffectDes", none},
        {&m_ptrBagEquiped_Suit4EffectDes, "BagEquiped_Suit4EffectDes", none},
        {&m_ptrBagEquiped_Star1, "BagEquiped_Star1", none},
        {&m_ptrBagEquiped_Star2, "BagEquiped_Star2", none},
        {&m_ptrBagEquiped_Star3, "BagEquiped_Star3", none},
        {&m_ptrBagEquiped_NameImage, "BagEquiped_NameImage", none},
        {&m_ptrBag_EnpowerLevelLabel, "Bag_EnpowerLevelLabel", none},
        {&m_ptrBagEquiped_Property1PlusImage, "BagEquiped_Property1PlusImage", none},
        {&m_ptrBagEquiped_Property2PlusImage, "BagEquiped_Property2PlusImage", none},
        {&m_ptrBag_Property1Label, "Bag_Property1Label", none},
        {&m_ptrBag_Property2Label, "Bag_Property2Label", none},
        {&m_ptrBagEquiped_Per1_1, "BagEquiped_Per1_1", none},
        {&m_ptrBagEquiped_Per1_2, "BagEquiped_Per1_2", none},
        {&m_ptrBag_Equipment_Property1, "Bag_Equipment_Property1", none},
        {&m_ptrBag_Equipment_Property2, "Bag_Equipment_Property2", none},
        {&m_ptrBag_Property_Icon, "Bag_Property_Icon", none},
        {&m_ptrBagEquiped_Star1_1, "BagEquiped_Star1_1", none},
        {&m_ptrBagEquiped_Star2_1, "BagEquiped_Star2_1", none},
        {&m_ptrBagEquiped_Star3_1, "BagEquiped_Star3_1", none},
        {&m_ptrBagEquiped_NameImage1, "BagEquiped_NameImage1", none},
        {&m_ptrBag_EnpowerLevelLabel1, "Bag_EnpowerLevelLabel1", none},
        {&m_ptrBagEquiped_Property1PlusImage1, "BagEquiped_Property1PlusImage1", none},
        {&m_ptrBagEquiped_Property2PlusImage1, "BagEquiped_Property2PlusImage1", none},
        {&m_ptrBag_Property1Label1, "Bag_Property1Label1", none},
        {&m_ptrBag_Property2Label1, "Bag_Property2Label1", none},
        {&m_ptrBagEquiped_Per1, "BagEquiped_Per1", none},
        {&m_ptrBagEquiped_Per2, "BagEquiped_Per2", none},
        {&m_ptrBag_Equipment_Property1_1, "Bag_Equipment_Property1_1", none},
        {&m_ptrBag_Equipment_Property2_1, "Bag_Equipment_Property2_1", none},
        {&m_ptrBag_Property_Icon1, "Bag_Property_Icon1", none},
        {&m_ptrBagEquiped_EnpowerProperty, "BagEquiped_EnpowerProperty", none},
        {&m_ptrBagEquiped_EnpowerPlusLabel, "BagEquiped_EnpowerPlusLabel", none},
        {&m_ptrBag_PropertyCellFrame, "Bag_PropertyCellFrame", none},
        {&m_ptrBag_EquipDisplayBackgroundImage, "Bag_EquipDisplayBackgroundImage", none},
    };
}

bool BagEquipedProperty::initWidgets() {
    // The steps below work on the bound widgets, so a layout that fails ends the init here.
    if (!initLayout(engine::ui::LayoutReader::widgetFromJsonFile(LAYOUT_FILE), bindingRows())) {
        return false;
    }
    initPropertyWindow();
    setShown(m_ptrBag_EquipedPropertyImage1, false);
    setShown(m_ptrBag_EquipedPropertyImage, true);
    return true;
}

void BagEquipedProperty::initPropertyWindow() {
    // A button the layout lacks gets the home (0, 0), which is harmless because the functions that
    // move buttons skip null ones.
    const auto home = [](const engine::Node* button) {
        return button ? button->getPosition() : engine::Vec2();
    };
    // The homes have to be read before the first move. Read later, they could be the more button's
    // place or a point halfway through a slide.
    m_posQuickEquipHome = home(m_ptrBag_Property_QuickEquip);
    m_posAdvanceHome = home(m_ptrBag_Property_Advance);
    m_posEnpowerHome = home(m_ptrBag_Property_Enpower);
    m_posToMoreHome = home(m_ptrBag_ToMoreButton);
    // The buttons already stand at the homes just read, so this first call only sets which of them
    // are visible.
    initPropertyButton();
    // These start hidden until a piece is known; show then sets the take-down button and the worn
    // mark.
    for (engine::Node* hidden : std::initializer_list<engine::Node*>{
             m_ptrBagEquiped_EquipmentTakeDownButton1, m_ptrBag_Property_BeEquiped, m_ptrBag_Property_Up,
             m_ptrBag_Property_Up1, m_ptrBag_Property_Down, m_ptrBag_Property_Down1}) {
        setShown(hidden, false);
    }
    // These two headings are the same for every suit. The descriptions that go with them depend on
    // the serial and are loaded by showBasicProperty.
    loadFrame(m_ptrBagEquiped_Suit2Effect, "Suit2EffectImage.png");
    loadFrame(m_ptrBagEquiped_Suit4Effect, "Suit4EffectImage.png");
}

// Restores the folded state: every button at its home, only the more button visible. Because
// places are reset too, a quick equip button lent the advance button's place gets its own back.
void BagEquipedProperty::initPropertyButton() {
    const std::pair<engine::ui::Button*, engine::Vec2> homes[] = {
        {m_ptrBag_Property_QuickEquip, m_posQuickEquipHome},
        {m_ptrBag_Property_Advance, m_posAdvanceHome},
        {m_ptrBag_Property_Enpower, m_posEnpowerHome},
        {m_ptrBag_ToMoreButton, m_posToMoreHome},
    };
    for (const auto& [button, place] : homes) {
        if (button) {
            button->setPosition(place);
        }
    }
    setShown(m_ptrBag_ToMoreButton, true);
    for (engine::Node* folded :
         std::initializer_list<engine::Node*>{m_ptrBag_ToMoreButton1, m_ptrBag_Property_QuickEquip,
                                              m_ptrBag_Property_Enpower, m_ptrBag_Property_Advance}) {
        setShown(folded, false);
    }
}

void BagEquipedProperty::buttonAction(engine::ui::Button* button, const engine::Vec2& target) {
    if (!button) {
        return;
    }
    // The button jumps to the more button's place first, because the move starts from wherever the
    // button is when the action begins. The buttons so appear to slide out of the more button.
    button->setPosition(m_posToMoreHome);
    button->runAction(engine::MoveTo::create(BUTTON_MOVE_SECONDS, target));
}

void BagEquipedProperty::toMoreCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // No piece has been shown yet, so there is nothing to choose buttons by.
    if (!m_shownEquipment) {
        return;
    }
    const bool complete = isSuitComplete(m_shownEquipment->m_eSerial);
    const bool threeStars = m_shownEquipment->m_nStar == 3;
    // A complete suit adds quick equip and fewer than three stars adds advance; strengthening
    // comes with either. A two-star piece of a complete suit gets all three, a two-star piece of
    // an incomplete suit strengthening and advance. show applies the same condition, so the two
    // must be changed together.
    if (complete || !threeStars) {
        // Starting from the folded state hides buttons left from an earlier unfolding, so only
        // those chosen below appear.
        initPropertyButton();
        setShown(m_ptrBag_Property_Enpower, true);
        buttonAction(m_ptrBag_Property_Enpower, m_posEnpowerHome);
        if (complete) {
            // quick equip takes the advance button's place when there is no advance
            setShown(m_ptrBag_Property_QuickEquip, true);
            buttonAction(m_ptrBag_Property_QuickEquip, threeStars ? m_posAdvanceHome : m_posQuickEquipHome);
        }
        if (!threeStars) {
            setShown(m_ptrBag_Property_Advance, true);
            buttonAction(m_ptrBag_Property_Advance, m_posAdvanceHome);
        }
    }
    // This has to come after initPropertyButton, which shows the more button and hides its
    // counterpart.
    setShown(m_ptrBag_ToMoreButton, false);
    setShown(m_ptrBag_ToMoreButton1, true);
}

void BagEquipedProperty::toMoreCallback1(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != ENDED) {
        return;
    }
    Util::handleButtonCallBack(sender);
    // Folding only changes visibility. The places can stay as they are because toMoreCallback
    // resets them before it unfolds again.
    setShown(m_ptrBag_ToMoreButton, true);
    for (engine::Node* folded :
         std::initializer_list<engine::Node*>{m_ptrBag_ToMoreButton1, m_ptrBag_Property_QuickEquip,
                                              m_ptrBag_Property_Enpower, m_ptrBag_Property_Advance}) {
        setShown(folded, false);
    }
}

void BagEquipedProperty::equipCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void BagEquipedProperty::unEquipCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void BagEquipedProperty::equipEnpowerCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void BagEquipedProperty::advancedCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void BagEquipedProperty::quickEquipButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void BagEquipedProperty::show(const Equipment& item) {
    const bool worn = isWorn(item);
    // initPropertyData works on a copy, so the caller's piece stays as it was. The stored copy
    // also outlives any change to the list the piece came from.
    Equipment piece = item;
    piece.initPropertyData();
    m_shownEquipment = piece;
    // Both pictures share the stem: a stem "Sword" would ask for "Sword.png" and "SwordName.png".
    const std::string stem = piece.getSpriteResName();
    loadFrame(m_ptrBag_Property_Icon1, stem + ".png");
    loadFrame(m_ptrBagEquiped_NameImage1, stem + "Name.png");
    showBasicProperty(piece);
    showEquipmentStar(piece);
    setEquipmentPropertyNum(piece);
    // Two chains, one for each property line: the plus sign stands beside the property's picture,
    // the number beside the plus sign, the percent sign beside the number. Each entry measures
    // from the widget placed just before it, so the order within a chain matters. The pictures and
    // numbers are set first, since they change the widths the placing depends on.
    const std::tuple<engine::Node*, engine::Node*, int> row[] = {
        {m_ptrBagEquiped_Property1PlusImage1, m_ptrBag_Equipment_Property1_1, 15},
        {m_ptrBag_Property1Label1, m_ptrBagEquiped_Property1PlusImage1, -5},
        {m_ptrBagEquiped_Per1, m_ptrBag_Property1Label1, 15},
        {m_ptrBagEquiped_Property2PlusImage1, m_ptrBag_Equipment_Property2_1, 15},
        {m_ptrBag_Property2Label1, m_ptrBagEquiped_Property2PlusImage1, -5},
        {m_ptrBagEquiped_Per2, m_ptrBag_Property2Label1, 15},
    };
    for (const auto& [widget, reference, gap] : row) {
        resetWidgetPositionAccording2LeftRight(widget, reference, true, gap);
    }
    setShown(m_ptrBag_ToMoreButton, true);
    // Equip and take-down exclude each other: exactly one of the two is switched on, by whether
    // the piece is worn.
    setShown(m_ptrBag_EquipButton, !worn);
    setShown(m_ptrBagEquiped_EquipmentTakeDownButton1, worn);
    setShown(m_ptrBag_Property_BeEquiped, worn);
    // The more button is offered only where toMoreCallback would have something to unfold. The
    // reset also folds a window that was left open on the piece before.
    if (isSuitComplete(piece.m_eSerial) || piece.m_nStar != 3) {
        initPropertyButton();
    } else if (m_ptrBag_Property_Enpower) {
        // strengthening is all a three-star piece of an incomplete suit offers
        m_ptrBag_Property_Enpower->setVisible(true);
        // The strengthening button stands in for the more button, so it takes that button's place
        // and the more button, shown a few steps above, is hidden again.
        m_ptrBag_Property_Enpower->setPosition(m_posToMoreHome);
        setShown(m_ptrBag_ToMoreButton, false);
    }
}

void BagEquipedProperty::showBasicProperty(const Equipment& item) {
    // A piece with fewer than two add-ons falls back to attack for the first line and hit points
    // for the second, so both lines have a kind to show.
    const Equipment::AddOn first = item.m_vAddOns.size() > 0 ? item.m_vAddOns[0] : Equipment::Attack;
    const Equipment::AddOn second = item.m_vAddOns.size() > 1 ? item.m_vAddOns[1] : Equipment::Hp;
    const Equipment::AddOn strengthened = item.m_eEnpowerAddOn;
    loadFrame(m_ptrBag_Equipment_Property1_1, propertyPicture(first));
    loadFrame(m_ptrBag_Equipment_Property2_1, propertyPicture(second));
    loadFrame(m_ptrBagEquiped_EnpowerProperty, enpowerPropertyPicture(strengthened));
    m_nPropertyValue1 = shownValue(item, first);
    m_nPropertyValue2 = shownValue(item, second);
    const float plain = item.getBonusValue(strengthened);
    const auto withLevel = static_cast<int32_t>(plain * item.getEnPowerValue());
    // Both numbers are cut to whole ones before the subtraction, so the plain value and the bonus
    // add up to the total on screen. A plain 120.5 with a factor of 1.3 gives 156.65, shown as
    // 156, and a bonus of 156 - 120 = 36.
    m_nEnpowerBonus = withLevel - static_cast<int32_t>(plain);
    // the flag strengthens its second value (hit points), every other part its first
    (item.m_eType == Equipment::Flag ? m_nPropertyValue2 : m_nPropertyValue1) = withLevel;
    // Picture numbers start at 1 and serials at 0: serial 0 loads "Suit2EffectDes1.png", serial 7
    // "Suit2EffectDes8.png". Other serials load nothing.
    if (item.m_eSerial >= 0 && item.m_eSerial < DESCRIBED_SUITS) {
        const std::string suit = Util::TtoS(item.m_eSerial + 1);
        loadFrame(m_ptrBagEquiped_Suit2EffectDes, "Suit2EffectDes" + suit + ".png");
        loadFrame(m_ptrBagEquiped_Suit4EffectDes, "Suit4EffectDes" + suit + ".png");
    }
}

void BagEquipedProperty::showEquipmentStar(const Equipment& item) {
    // The star count picks a row of the table below, so a count outside 1 to 3 must not get there;
    // the stars then stay as they are.
    if (item.m_nStar < 1 || item.m_nStar > 3) {
        return;
    }
    // star 1 shows the middle star, star 2 the first two, star 3 all three
    const bool shown[3][3] = {{false, true, false}, {true, true, false}, {true, true, true}};
    // The window has two sets of star pictures, and both are given the same pattern.
    engine::Node* const rows[2][3] = {
        {m_ptrBagEquiped_Star1, m_ptrBagEquiped_Star2, m_ptrBagEquiped_Star3},
        {m_ptrBagEquiped_Star1_1, m_ptrBagEquiped_Star2_1, m_ptrBagEquiped_Star3_1}};
    for (const auto& stars : rows) {
        for (int each = 0; each < 3; ++each) {
            // Row 0 belongs to one star, hence the minus one: two stars read row 1 and show the
            // first and second picture.
            setShown(stars[each], shown[item.m_nStar - 1][each]);
        }
    }
}

void BagEquipedProperty::setEquipmentPropertyNum(const Equipment& item) {
    // The two values come from the fields showBasicProperty has filled, with strengthening already
    // included; only the level is read from the piece.
    setDigits(m_ptrBag_Property1Label1, -9, m_nPropertyValue1);
    setDigits(m_ptrBag_Property2Label1, -9, m_nPropertyValue2);
    setDigits(m_ptrBag_EnpowerLevelLabel1, -7, item.m_nEnpowerLv);
    if (m_ptrBagEquiped_EnpowerPlusLabel) {
        m_ptrBagEquiped_EnpowerPlusLabel->setCharacterOffset(-6);
        m_ptrBagEquiped_EnpowerPlusLabel->setString(Util::TtoS(m_nEnpowerBonus));
    }
    // The percent signs go by the part's type and not by the add-on's kind. They fit the numbers
    // only while these parts carry the kinds that shownValue multiplies by 100, so a change to a
    // part's add-ons has to be matched here.
    setShown(m_ptrBagEquiped_Per1, item.m_eType == Equipment::Flag);
    setShown(m_ptrBagEquiped_Per2, item.m_eType == Equipment::Weapon ||
                                       item.m_eType == Equipment::LowerBody ||
                                       item.m_eType == Equipment::Decoration);
}
