#pragma once

#include "engine/json/JSONNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class JSONWriter;
class Sprite;
} // namespace engine

// One consumable in the bag; the profile keeps one record per piece.
class Supply {
public:
    enum Type : int32_t { Coal = 0, Drug = 1, SuperDrug = 2, HealBottle = 3 };
    static constexpr int32_t TYPE_COUNT = 4;

    // sprite frame names by type: icon, name picture, description picture, kind label
    static const std::vector<std::string> vSupplyRes;
    static const std::vector<std::string> vSupplyNameRes;
    static const std::vector<std::string> vSupplyDesRes;
    static const std::vector<std::string> vSupplyTypeRes;

    // The entry of `table` for `type`; the empty name for a type without one.
    static std::string resourceOf(const std::vector<std::string>& table, int32_t type);
    // How many of `supplies` are of `type` (each record is one piece).
    static int32_t countOf(const std::vector<Supply>& supplies, Type type);

    Supply() = default; // coal
    explicit Supply(Type type) : m_eType(type) {}

    // A new autoreleased sprite of the icon frame `vSupplyRes`[type]; null when the frame is not in the
    // sprite-frame cache.
    engine::Sprite* getSprite() const;

    engine::JSONNode Serialize() const;
    // The same object written into the profile's text (the save writes no tree).
    void Serialize(engine::JSONWriter& out) const;
    void Deserialize(const engine::JSONNode& node);

    Type m_eType = Coal;
};
