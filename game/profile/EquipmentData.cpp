/*
 * Defines the number tables behind item bonuses, strengthening attempts and star prices, and the
 * helper that turns a level into a table index. In the by-serial tables a row's position equals
 * the serial stored in it, so rows must stay in that order to be reached by index.
 * Equipment::enPower picks one of the two rate tables by currency and reads it at the item's
 * current level.
 */
#include "game/profile/EquipmentData.h"

#include <algorithm>

// clang-format off
const std::array<EquipmentData::AddOnBaseRow, EquipmentData::SERIAL_COUNT> EquipmentData::ADD_ON_BASE = {{
    // serial, HP: UpperBody, Flag; ATTACK: Weapon, Decoration; DEFENCE: UpperBody, LowerBody;
    //         CRITICAL_RATE: Weapon, Decoration; CRITICAL_HIT: Flag; AGILITY: Weapon, LowerBody
    {0, 16350, 5450, 413, 126, 720, 480, 0.10f, 0.05f, 0.20f, 0.04f,  0.04f},
    {1, 14502, 4834, 323,  98, 600, 400, 0.06f, 0.05f, 0.10f, 0.04f,  0.04f},
    {2, 12253, 4084, 294,  89, 540, 360, 0.06f, 0.05f, 0.10f, 0.04f,  0.04f},
    {3, 11000, 3666, 280,  84, 372, 248, 0.05f, 0.03f, 0.08f, 0.035f, 0.035f},
    {4,  7000, 2333, 160,  48, 276, 184, 0.05f, 0.03f, 0.08f, 0.035f, 0.035f},
    {5,  4000, 1333,  60,  30, 192, 128, 0.04f, 0.02f, 0.05f, 0.03f,  0.03f},
    {6,  2000,  667,  32,  23, 126,  84, 0.03f, 0.02f, 0.05f, 0.025f, 0.025f},
    {7,  1500,  500,  23,  21,  78,  52, 0.02f, 0.01f, 0.03f, 0.02f,  0.02f},
}};

// Level 0 holds 1.0, so an item not yet strengthened keeps its plain value; a bonus of 2000 at
// level 12 becomes 2000 x 3.0 = 6000. Growth is about 5 percent a level up to 7 and about 17
// percent from 8 to 12. An entry left out would still compile and leave the last level at 0.
const std::array<float, EquipmentData::MAX_ENPOWER_LEVEL + 1> EquipmentData::EN_POWER_VALUE = {
    1.0f, 1.048f, 1.099f, 1.152f, 1.208f, 1.267f, 1.328f, 1.392f, 1.624f, 1.893f, 2.207f,
    2.573f, 3.0f, 3.8f, 4.8f, 6.0f, 8.0f, 10.5f, 12.0f, 15.0f, 20.0f,
};

// Read at the level before the attempt. Level 5 holds 0.5, so a roll of 50 succeeds and 51 fails.
const std::array<float, EquipmentData::MAX_ENPOWER_LEVEL + 1> EquipmentData::EN_POWER_RATE_COIN = {
    1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f,
    0.15f, 0.12f, 0.1f, 0.08f, 0.05f, 0.04f, 0.03f, 0.02f, 0.02f, 0.01f,
};

// Certain up to level 7; the attempt made at level 8 is the first that can fail.
const std::array<float, EquipmentData::MAX_ENPOWER_LEVEL + 1> EquipmentData::EN_POWER_RATE_DIAMOND = {
    1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f, 0.7f,
    0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.2f, 0.15f, 0.15f, 0.1f, 0.05f,
};

// Serials 1 to 3 are priced far below their neighbours (coins and diamonds alike); kept as designed.
const std::array<EquipmentData::EnPowerMoneyRow, EquipmentData::SERIAL_COUNT> EquipmentData::EN_POWER_MONEY = {{
    // serial, coin base, diamond base, coal per attempt
    {0, 5000, 100, 90},
    {1,   10,   8, 75},
    {2,   10,   7, 60},
    {3,   10,   4, 40},
    {4, 1800,  30, 40},
    {5,  900,  20, 16},
    {6,  600,  12,  8},
    {7,  300,   5,  4},
}};

namespace {
constexpr int32_t C = 0; // coins
constexpr int32_t D = 1; // diamonds
} // namespace

// The innermost index is the star minus 1: a weapon of serial 4 costs 9900 coins from star 1 and
// 22 diamonds from star 2. The doubled braces belong to std::array, one pair for the object and
// one for the array inside it.
const std::array<EquipmentData::StarMoneyRow, EquipmentData::SERIAL_COUNT> EquipmentData::STAR_MONEY = {{
    // serial, Weapon, UpperBody, LowerBody, Flag, Decoration
    {0, {{{{{D, 27}, {D, 34}, {D, 45}}},       {{{D, 27}, {D, 34}, {D, 45}}},       {{{D, 18}, {D, 22}, {D, 30}}},
            {{{D, 9}, {D, 11}, {D, 15}}},        {{{C, 6950}, {D, 17}, {D, 24}}}}}},
    {1, {{{{{D, 27}, {D, 34}, {D, 45}}},       {{{D, 25}, {D, 32}, {D, 38}}},       {{{D, 16}, {D, 20}, {D, 26}}},
            {{{D, 8}, {D, 10}, {D, 13}}},        {{{C, 6950}, {D, 17}, {D, 24}}}}}},
    {2, {{{{{D, 17}, {D, 25}, {D, 35}}},       {{{D, 17}, {D, 25}, {D, 35}}},       {{{D, 12}, {D, 16}, {D, 24}}},
            {{{D, 6}, {D, 8}, {D, 12}}},         {{{C, 6950}, {D, 17}, {D, 24}}}}}},
    {3, {{{{{C, 15920}, {D, 22}, {D, 29}}},    {{{C, 13760}, {D, 22}, {D, 29}}},    {{{C, 4300}, {D, 4}, {D, 5}}},
            {{{C, 4586}, {D, 7}, {D, 10}}},      {{{C, 4586}, {D, 7}, {D, 10}}}}}},
    {4, {{{{{C, 9900}, {D, 22}, {D, 29}}},     {{{C, 6950}, {D, 17}, {D, 24}}},     {{{C, 1020}, {D, 3}, {D, 4}}},
            {{{C, 2220}, {D, 6}, {D, 8}}},       {{{C, 2220}, {D, 6}, {D, 8}}}}}},
    {5, {{{{{C, 9420}, {D, 11}, {D, 16}}},     {{{C, 4960}, {D, 11}, {D, 16}}},     {{{C, 824}, {D, 2}, {D, 3}}},
            {{{C, 1652}, {D, 4}, {D, 6}}},       {{{C, 1652}, {D, 4}, {D, 6}}}}}},
    {6, {{{{{C, 2084}, {D, 11}, {D, 16}}},     {{{C, 800}, {D, 11}, {D, 16}}},      {{{C, 130}, {D, 2}, {D, 3}}},
            {{{C, 270}, {D, 4}, {D, 6}}},        {{{C, 270}, {D, 4}, {D, 6}}}}}},
    {7, {{{{{C, 400}, {C, 602}, {C, 1640}}},   {{{C, 400}, {C, 602}, {C, 1640}}},   {{{C, 200}, {C, 300}, {C, 820}}},
            {{{C, 140}, {C, 200}, {C, 540}}},    {{{C, 140}, {C, 200}, {C, 540}}}}}},
}};
// clang-format on

int32_t EquipmentData::levelIndex(int32_t level) {
    // 25 gives 20 and -3 gives 0. std::clamp may return a reference to the temporary 0, so the
    // result has to leave as a copy.
    return std::clamp(level, 0, MAX_ENPOWER_LEVEL);
}
