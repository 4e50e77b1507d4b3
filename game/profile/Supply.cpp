/*
 * Maps a consumable's type to its picture names, counts the pieces of one type in a list, and
 * turns a record into a JSON object and back. The type's number ties these together: it is the
 * index into the four name tables and also the value that is saved, so the enum, the tables and
 * existing saves have to keep one order.
 */
#include "game/profile/Supply.h"

#include "engine/json/JSONWriter.h"
#include "engine/scene/Sprite.h"
#include "game/profile/Player.h"
#include "game/services/JSONHelper.h"
#include "game/services/Util.h"

#include <algorithm>

const std::vector<std::string> Supply::vSupplyRes = {"Coal.png", "Drug.png", "SuperDrug.png",
                                                     "HealBottle.png"};
const std::vector<std::string> Supply::vSupplyNameRes = {"Bag_CoalName.png", "Bag_DrugName.png",
                                                         "Bag_SuperDrugName.png", "Bag_HealBottleName.png"};
const std::vector<std::string> Supply::vSupplyDesRes = {"Bag_CoalDes.png", "Bag_DrugDes.png",
                                                        "Bag_SuperDrugDes.png", "Bag_HealBottleDes.png"};
// The super drug shares the drug's kind label.
const std::vector<std::string> Supply::vSupplyTypeRes = {"Bag_CoalType.png", "Bag_DrugType.png",
                                                         "Bag_DrugType.png", "Bag_HealBottleType.png"};

// With four names in a table, type 3 gives the last one, while 4 and -1 give the empty name
// instead of reading outside the table.
std::string Supply::resourceOf(const std::vector<std::string>& table, int32_t type) {
    return (type >= 0 && static_cast<size_t>(type) < table.size()) ? table[type] : std::string();
}

int32_t Supply::countOf(const std::vector<Supply>& supplies, Type type) {
    return static_cast<int32_t>(std::count_if(
        supplies.begin(), supplies.end(), [type](const Supply& supply) { return supply.m_eType == type; }));
}

engine::Sprite* Supply::getSprite() const {
    return engine::Sprite::createWithSpriteFrameName(resourceOf(vSupplyRes, m_eType));
}

void Supply::Serialize(engine::JSONWriter& out) const {
    // The names, quoted once: a save writes this record for every element of its list.
    static const engine::JSONWriter::Name keySupplyType(Util::TAG(Player::KEY_SupplyType));
    out.beginObject();
    out.value(keySupplyType, static_cast<int32_t>(m_eType));
    out.endObject();
}

engine::JSONNode Supply::Serialize() const {
    return engine::JSONWriter::toNode([this](engine::JSONWriter& out) { Serialize(out); });
}

// A missing member reads as 0, which is coal. The number is stored without a range check, so an
// unknown type such as 7 stays in the record until `resourceOf` meets it.
void Supply::Deserialize(const engine::JSONNode& node) {
    m_eType = static_cast<Type>(JSONHelper::optInt(node, Util::TAG(Player::KEY_SupplyType), 0));
}
