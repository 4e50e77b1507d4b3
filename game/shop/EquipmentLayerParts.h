#pragma once

#include "game/profile/Equipment.h"
#include "game/shop/ShopWidgets.h"

#include <cstdint>

class Hero;

// What the equipment screen's own files (EquipmentLayer*.cpp) share; nothing else includes it.
namespace equipmentlayer {

inline bool isPart(int32_t part) {
    return part >= 0 && part < Equipment::TYPE_COUNT;
}

inline bool isCommonSuit(int32_t serial) {
    return serial >= Equipment::MonkeyKing && serial <= Equipment::RazorSaint;
}

// The common panel (0 to 3) of a common suit's serial.
inline int32_t serialPanel(int32_t serial) {
    return Equipment::RazorSaint - serial;
}

// The fragments a piece of that star needs before it can gain the next; 0 for a star without a next.
inline int redSpotFragments(int32_t star) {
    return star == 1 ? 10 : star == 2 ? 20 : 0;
}

// Shows or hides the node; a null node is skipped.
using ShopWidgets::setShown;
// A new menu figure of the hero (two-phase), autoreleased; null when it cannot be made.
Hero* makeHeroFigure();

} // namespace equipmentlayer
