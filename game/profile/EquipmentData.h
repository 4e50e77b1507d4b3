#pragma once

#include <array>
#include <cstdint>
#include <utility>

// The compiled-in item tables. Every table has one row per item serial 0..7, in serial order; the
// columns keep the order of the design tables. Built at library load, never changed.
class EquipmentData {
public:
    static constexpr int32_t SERIAL_COUNT = 8;
    static constexpr int32_t MAX_ENPOWER_LEVEL = 20;

    // star multipliers of bonus values
    static constexpr float MULTIPLE_STAR_1 = 1.0f;
    static constexpr float MULTIPLE_STAR_2 = 1.5f;
    static constexpr float MULTIPLE_STAR_3 = 2.5f;

    // Add-on base values at star 1; each column is one add-on table and one part that carries it.
    struct AddOnBaseRow {
        int32_t serial;
        int32_t hpUpperBody, hpFlag;
        int32_t attackWeapon, attackDecoration;
        int32_t defenceUpperBody, defenceLowerBody;
        float criticalRateWeapon, criticalRateDecoration;
        float criticalHitFlag;
        float agilityWeapon, agilityLowerBody;
    };
    static const std::array<AddOnBaseRow, SERIAL_COUNT> ADD_ON_BASE;

    // by strengthening level 0..20: multiplier, and success probability of a coin / diamond attempt
    static const std::array<float, MAX_ENPOWER_LEVEL + 1> EN_POWER_VALUE;
    static const std::array<float, MAX_ENPOWER_LEVEL + 1> EN_POWER_RATE_COIN;
    static const std::array<float, MAX_ENPOWER_LEVEL + 1> EN_POWER_RATE_DIAMOND;

    // Price of one strengthening attempt: coins coinBase x (L / 3 + 1), or diamonds
    // diamondBase x (L x 0.2 / 3 + 1); it also consumes `coal` coal supplies.
    struct EnPowerMoneyRow {
        int32_t serial;
        int32_t coinBase, diamondBase, coal;
    };
    static const std::array<EnPowerMoneyRow, SERIAL_COUNT> EN_POWER_MONEY;

    // (currency 0 coins / 1 diamonds, amount); the pair of star s prices the step s -> s + 1.
    using Price = std::pair<int32_t, int32_t>;
    using StarPrices = std::array<Price, 3>;
    static constexpr int32_t PART_COUNT = 5;
    struct StarMoneyRow {
        int32_t serial;
        // by Equipment::Type: weapon, upper body, lower body, flag, decoration
        std::array<StarPrices, PART_COUNT> byPart;
    };
    static const std::array<StarMoneyRow, SERIAL_COUNT> STAR_MONEY;

    // Whether `serial` has a row in the tables above.
    static bool hasSerial(int32_t serial) { return serial >= 0 && serial < SERIAL_COUNT; }
    // A strengthening level as an index of the by-level tables: capped at 20, and 0 below 0.
    static int32_t levelIndex(int32_t level);
};
