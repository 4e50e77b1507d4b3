/*
 * Derives an equipment item's bonuses, prices and picture names from its serial, part, star and
 * level, and also orders the bag and converts items to and from the save format. The numbers come
 * from EquipmentData, while the tables here decide which add-ons a part has and which column holds
 * each. The constructor, for a non-fragment, and Deserialize set the raw fields first and then
 * call initPropertyData, which fills the derived fields through getBonusValue and getEnPowerValue.
 * The derived fields are not saved, and after a change of star or level they stay stale until
 * initPropertyData runs again.
 */
#include "game/profile/Equipment.h"

#include "engine/json/JSONWriter.h"
#include "engine/scene/Sprite.h"
#include "game/profile/EquipmentData.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <algorithm>
#include <climits>

// Indexed by the Serial value, so the order must follow the enum; the part names below follow Type
// in the same way.
const std::vector<std::string> Equipment::EQUIPMENT_SERIAL_NAMES = {
    "BrassKnight", "StarColossus", "Panda",      "ShellStriders", "MonkeyKing",
    "VORNASKE",    "MossHermit",   "RazorSaint", "SteelSage",
};

const std::vector<std::string> Equipment::EQUIPMENT_PART_NAMES = {"Weapon", "UpperBody", "LowerBody", "Flag",
                                                                  "Decoration"};

// Most stages have no entry, and the map is const, so look a stage up with find; at() throws for a
// missing key.
const std::map<std::pair<int32_t, int32_t>, Equipment::Serial> Equipment::EQUIPMENT_UNLOCK_STAGE_INFOR = {
    {{3, 1}, Equipment::VORNASKE},
    {{3, 7}, Equipment::MonkeyKing},
};

namespace {

// Sprite names spell serial 1 differently from the analytics names.
const std::vector<std::string> SPRITE_SERIAL_NAMES = {
    "BrassKnight", "Starcolossus", "Panda",      "ShellStriders",
    "MonkeyKing",  "VORNASKE",     "MossHermit", "RazorSaint",
};

// Where each add-on table keeps the base value of a part.
struct AddOnColumn {
    Equipment::AddOn addOn;
    Equipment::Type part;
    // A plain function pointer, which the captureless lambdas below convert to. Each returns
    // float, so whole-number and fractional columns can be read through one type.
    float (*read)(const EquipmentData::AddOnBaseRow& row);
};

// Each part and add-on pair appears once. A pair used in PART_ADD_ONS needs a row here, or
// baseValue quietly gives 0 for it.
const AddOnColumn ADD_ON_COLUMNS[] = {
    {Equipment::Hp, Equipment::UpperBody,
     [](const EquipmentData::AddOnBaseRow& r) { return float(r.hpUpperBody); }},
    {Equipment::Hp, Equipment::Flag, [](const EquipmentData::AddOnBaseRow& r) { return float(r.hpFlag); }},
    {Equipment::Attack, Equipment::Weapon,
     [](const EquipmentData::AddOnBaseRow& r) { return float(r.attackWeapon); }},
    {Equipment::Attack, Equipment::Decoration,
     [](const EquipmentData::AddOnBaseRow& r) { return float(r.attackDecoration); }},
    {Equipment::Defence, Equipment::UpperBody,
     [](const EquipmentData::AddOnBaseRow& r) { return float(r.defenceUpperBody); }},
    {Equipment::Defence, Equipment::LowerBody,
     [](const EquipmentData::AddOnBaseRow& r) { return float(r.defenceLowerBody); }},
    {Equipment::CriticalRate, Equipment::Weapon,
     [](const EquipmentData::AddOnBaseRow& r) { return r.criticalRateWeapon; }},
    {Equipment::CriticalRate, Equipment::Decoration,
     [](const EquipmentData::AddOnBaseRow& r) { return r.criticalRateDecoration; }},
    {Equipment::CriticalHit, Equipment::Flag,
     [](const EquipmentData::AddOnBaseRow& r) { return r.criticalHitFlag; }},
    {Equipment::Agility, Equipment::Weapon,
     [](const EquipmentData::AddOnBaseRow& r) { return r.agilityWeapon; }},
    {Equipment::Agility, Equipment::LowerBody,
     [](const EquipmentData::AddOnBaseRow& r) { return r.agilityLowerBody; }},
};

// The add-ons of each part; a weapon of the serials in `weaponAgilitySerials` has agility as its second
// add-on, every other weapon critical rate.
struct PartAddOns {
    Equipment::Type part;
    Equipment::AddOn first;
    Equipment::AddOn second;
    // The add-on that strengthening raises. In each row it is one of the part's own two: the first
    // for most parts, but the second, Hp, for a flag.
    Equipment::AddOn boosted;
};

const PartAddOns PART_ADD_ONS[] = {
    {Equipment::Weapon, Equipment::Attack, Equipment::CriticalRate, Equipment::Attack},
    {Equipment::UpperBody, Equipment::Defence, Equipment::Hp, Equipment::Defence},
    {Equipment::LowerBody, Equipment::Defence, Equipment::Agility, Equipment::Defence},
    {Equipment::Flag, Equipment::CriticalHit, Equipment::Hp, Equipment::Hp},
    {Equipment::Decoration, Equipment::Attack, Equipment::CriticalRate, Equipment::Attack},
};

// Panda, ShellStriders, MonkeyKing and MossHermit by their enum values. Only the second add-on of
// a weapon is swapped, so its boosted add-on remains Attack.
const int32_t WEAPON_AGILITY_SERIALS[] = {2, 3, 4, 6};

// Checks the serial before indexing ADD_ON_BASE, since a loaded item can carry a number without a
// row. Attack on a weapon reads attackWeapon; Hp on a weapon matches no column and gives 0.
float baseValue(int32_t addOn, int32_t serial, int32_t part) {
    if (!EquipmentData::hasSerial(serial)) {
        return 0.f;
    }
    for (const AddOnColumn& column : ADD_ON_COLUMNS) {
        if (column.addOn == addOn && column.part == part) {
            return column.read(EquipmentData::ADD_ON_BASE[serial]);
        }
    }
    return 0.f;
}

float starMultiplier(int32_t star) {
    if (star == 1) {
        return EquipmentData::MULTIPLE_STAR_1;
    }
    // Any star other than 1 or 2 takes the star 3 multiplier. This includes the 4 that
    // getNextBonusValue asks for on a star 3 item, so its next value equals its current one.
    return star == 2 ? EquipmentData::MULTIPLE_STAR_2 : EquipmentData::MULTIPLE_STAR_3;
}

// The sign is tested before the cast, because a negative index turned into size_t would become a
// huge number.
std::string nameAt(const std::vector<std::string>& names, int32_t index) {
    return (index >= 0 && static_cast<size_t>(index) < names.size()) ? names[index] : std::string();
}

} // namespace

std::string Equipment::serialName(int32_t serial) {
    return nameAt(EQUIPMENT_SERIAL_NAMES, serial);
}

std::string Equipment::partName(int32_t part) {
    return nameAt(EQUIPMENT_PART_NAMES, part);
}

Equipment::Equipment(Serial serial, Type type, bool fragment, int32_t level, int32_t star, int32_t x,
                     int32_t y)
    : m_eType(type), m_eSerial(serial) {
    if (!fragment) {
        m_nEnpowerLv = level;
        m_nStar = star;
        m_nXLocation = x;
        m_nYLocation = y;
        // Has to come after level and star are assigned, as both feed the derived values. A
        // fragment skips this and keeps empty add-on lists.
        initPropertyData();
    }
}

// Level and star are ignored, so two copies of the same piece compare as equivalent, and an
// ordered set or map keyed by items would keep only one of them.
bool Equipment::operator<(const Equipment& other) const {
    if (m_eSerial != other.m_eSerial) {
        return m_eSerial < other.m_eSerial;
    }
    return m_eType < other.m_eType;
}

void Equipment::initPropertyData() {
    // Both lists are emptied first so that a second call replaces the entries instead of appending
    // duplicates. For a part without a rule they stay empty, and m_eEnpowerAddOn keeps its former
    // value.
    m_vBonusValues.clear();
    m_vAddOns.clear();
    m_fEnpowerValue = getEnPowerValue();
    for (const PartAddOns& rule : PART_ADD_ONS) {
        if (rule.part != m_eType) {
            continue;
        }
        AddOn second = rule.second;
        if (m_eType == Weapon &&
            std::find(std::begin(WEAPON_AGILITY_SERIALS), std::end(WEAPON_AGILITY_SERIALS), m_eSerial) !=
                std::end(WEAPON_AGILITY_SERIALS)) {
            second = Agility;
        }
        // The two lists grow together, so an add-on and its value share an index. A MonkeyKing
        // weapon ends up with Attack, Agility and their two values in that order.
        for (AddOn addOn : {rule.first, second}) {
            m_vAddOns.push_back(addOn);
            m_vBonusValues.push_back(getBonusValue(addOn));
        }
        m_eEnpowerAddOn = rule.boosted;
    }
}

float Equipment::getBonusValue(AddOn addOn) const {
    return starMultiplier(m_nStar) * baseValue(addOn, m_eSerial, m_eType);
}

float Equipment::getNextBonusValue(AddOn addOn) {
    // The star is raised only for the length of the lookup and then put back, which is why this
    // method is not const. The item must not be read elsewhere meanwhile.
    ++m_nStar;
    float value = getBonusValue(addOn);
    --m_nStar;
    return value;
}

float Equipment::getEnPowerValue() const {
    return EquipmentData::EN_POWER_VALUE[EquipmentData::levelIndex(m_nEnpowerLv)];
}

float Equipment::getNextEnPowerValue() const {
    // Adding 1 to INT32_MAX would be signed overflow, which is undefined, so a level that high is
    // looked up unchanged.
    int32_t next = m_nEnpowerLv < INT32_MAX ? m_nEnpowerLv + 1 : m_nEnpowerLv;
    return EquipmentData::EN_POWER_VALUE[EquipmentData::levelIndex(next)];
}

std::vector<int32_t> Equipment::getEnpowerMoney() const {
    if (!EquipmentData::hasSerial(m_eSerial)) {
        // Still three elements, so a caller can index coin, diamond and coal without checking the
        // size.
        return {0, 0, 0};
    }
    const EquipmentData::EnPowerMoneyRow& row = EquipmentData::EN_POWER_MONEY[m_eSerial];
    return {row.coinBase, row.diamondBase, row.coal};
}

std::pair<int32_t, int32_t> Equipment::getUpgradeMoney() const {
    // The part is checked as well as the serial because both index a table here, and Deserialize
    // casts saved numbers to the enums without a range test.
    if (!EquipmentData::hasSerial(m_eSerial) || m_eType < 0 || m_eType >= EquipmentData::PART_COUNT) {
        return {0, 0};
    }
    const EquipmentData::StarPrices& prices = EquipmentData::STAR_MONEY[m_eSerial].byPart[m_eType];
    // A star below 1 or above 3 (never made by the game) reads the nearest pair.
    return prices[std::clamp(m_nStar, 1, 3) - 1];
}

std::string Equipment::getSpriteResName() const {
    std::string serial = nameAt(SPRITE_SERIAL_NAMES, m_eSerial);
    std::string part = partName(m_eType);
    // Serial 8 has a display name but no sprite name, so its stem is empty. A stem with only one
    // half would name a wrong frame, so either missing half empties the whole result.
    if (serial.empty() || part.empty()) {
        return {};
    }
    return serial + "_" + part;
}

engine::Sprite* Equipment::getSprite() const {
    return engine::Sprite::createWithSpriteFrameName(getSpriteResName() + ".png");
}

engine::Sprite* Equipment::getForgeSprite() const {
    return engine::Sprite::createWithSpriteFrameName(getSpriteResName() + "_Forge.png");
}

void Equipment::sortInventory() {
    sortInventory(Player::getInstance()->m_vInventory);
}

void Equipment::sortInventory(std::vector<std::vector<Equipment>>& inventory) {
    // Calling front() on an empty column is undefined, so such a column gets the largest key
    // instead; having size 0, it sorts behind every filled one anyway.
    auto firstSerial = [](const std::vector<Equipment>& column) {
        return column.empty() ? INT32_MAX : static_cast<int32_t>(column.front().m_eSerial);
    };
    // Columns of 2 items of serial 4, 5 items of serial 7 and 2 items of serial 1 end up as
    // serials 7, 1, 4. Columns that tie on both keys keep their order.
    std::stable_sort(inventory.begin(), inventory.end(),
                     [&](const std::vector<Equipment>& a, const std::vector<Equipment>& b) {
                         if (a.size() != b.size()) {
                             return a.size() > b.size();
                         }
                         return firstSerial(a) < firstSerial(b);
                     });
    // Numbering has to follow the sort, since the column number is the new position. The row is
    // the part and not the index in the vector: a lone flag sits at row 3 with nothing above it.
    for (size_t column = 0; column < inventory.size(); ++column) {
        for (Equipment& item : inventory[column]) {
            item.m_nXLocation = static_cast<int32_t>(column);
            item.m_nYLocation = item.m_eType;
        }
    }
}

void Equipment::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keyEquipLv(Util::TAG(Player::KEY_EquipLv));
    static const engine::JSONWriter::Name keyEquipStar(Util::TAG(Player::KEY_EquipStar));
    static const engine::JSONWriter::Name keyEquipbFragment(Util::TAG(Player::KEY_EquipbFragment));
    static const engine::JSONWriter::Name keyEquipType(Util::TAG(Player::KEY_EquipType));
    static const engine::JSONWriter::Name keyEquipSerial(Util::TAG(Player::KEY_EquipSerial));
    static const engine::JSONWriter::Name keyEquipXlocation(Util::TAG(Player::KEY_EquipXlocation));
    static const engine::JSONWriter::Name keyEquipYlocation(Util::TAG(Player::KEY_EquipYlocation));
    out.beginObject();
    // A fragment has no level or star of its own, so both are left out; Deserialize skips them
    // under the same flag.
    if (!m_bFragment) {
        out.value(keyEquipLv, m_nEnpowerLv);
        out.value(keyEquipStar, m_nStar);
    }
    out.value(keyEquipbFragment, m_bFragment);
    out.value(keyEquipType, static_cast<int32_t>(m_eType));
    out.value(keyEquipSerial, static_cast<int32_t>(m_eSerial));
    out.value(keyEquipXlocation, m_nXLocation);
    out.value(keyEquipYlocation, m_nYLocation);
    out.endObject();
}

// Runs the writer overload, so the node and the saved text cannot differ in their fields; add a
// new field there and in Deserialize.
engine::JSONNode Equipment::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

void Equipment::Deserialize(const engine::JSONNode& node) {
    // The flag is read first because it decides whether level and star are looked for. For a
    // fragment these two keep whatever the object already held.
    m_bFragment = JSONHelper::optBool(node, Util::TAG(Player::KEY_EquipbFragment), false);
    if (!m_bFragment) {
        m_nEnpowerLv = JSONHelper::optInt(node, Util::TAG(Player::KEY_EquipLv), 0);
        // A missing star would later read star price entry -1: it reads as a new item's star 1.
        m_nStar = JSONHelper::optInt(node, Util::TAG(Player::KEY_EquipStar), 1);
    }
    m_nXLocation = JSONHelper::optInt(node, Util::TAG(Player::KEY_EquipXlocation), 0);
    m_nYLocation = JSONHelper::optInt(node, Util::TAG(Player::KEY_EquipYlocation), 0);
    m_eType = static_cast<Type>(JSONHelper::optInt(node, Util::TAG(Player::KEY_EquipType), 0));
    m_eSerial = static_cast<Serial>(JSONHelper::optInt(node, Util::TAG(Player::KEY_EquipSerial), 0));
    // Must stay last: it uses the part, serial, star and level read above, and the save holds none
    // of the values it builds.
    initPropertyData();
}
