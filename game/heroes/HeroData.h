#pragma once

#include <array>
#include <cstdint>
#include <utility>

// The hero's compiled-in tables. Level tables hold one entry per hero level 1..40, indexed by
// level - 1. Skill effect tables hold one entry per skill level 1..20, indexed by level - 1; skill price
// tables are indexed by the current skill level (entry L prices the step L -> L + 1; entry 0 is (0, 0)
// and never read). A price is (currency, amount): currency 0 coins, 1 diamonds.
class HeroData {
public:
    static constexpr int32_t MAX_LEVEL = 40;
    static constexpr int32_t MAX_SKILL_LEVEL = 20;

    using LevelTable = std::array<int32_t, MAX_LEVEL>;
    using SkillEffectTable = std::array<int32_t, MAX_SKILL_LEVEL>;
    using Price = std::pair<int32_t, int32_t>;
    using SkillPriceTable = std::array<Price, MAX_SKILL_LEVEL>;

    struct MirrorMasterParam {
        int32_t cloneCount; // number of mirror clones
        float cloneRatio;   // share of the hero's max HP, attack and defence each clone gets
    };

    // by hero level
    static const LevelTable HP;
    static const LevelTable Defence;
    static const LevelTable ATTACK;
    static const std::array<float, MAX_LEVEL> CRITICAL_RATE;
    static const LevelTable DefenceParam;
    static const LevelTable EXP; // cumulative experience at which each level begins

    // skill effects by skill level
    static const SkillEffectTable WhirlWind_ATK;
    static const std::array<MirrorMasterParam, MAX_SKILL_LEVEL> MirrorMaster_EFFECT;
    static const SkillEffectTable RushKill_ATK;
    static const SkillEffectTable HpTotem_EFFECT;
    static const SkillEffectTable VORNASKE_ATK;
    static const SkillEffectTable HillMash_ATK;
    static const SkillEffectTable SoulSwallow_ATK;
    static const SkillEffectTable HayCutter_ATK;

    // skill upgrade prices by current skill level
    static const SkillPriceTable WhirlWind_MONEY;
    static const SkillPriceTable MirrorMaster_MONEY;
    static const SkillPriceTable RushKill_MONEY;
    static const SkillPriceTable HpTotem_MONEY;
    static const SkillPriceTable VORNASKE_MONEY;
    static const SkillPriceTable HillMash_MONEY;
    static const SkillPriceTable SoulSwallow_MONEY;
    static const SkillPriceTable HayCutter_MONEY;

    // The index of `level` into a level table, clamped to the table: a level read from a save that is
    // out of 1..40 uses the nearest row instead of reading outside the table.
    static int32_t levelIndex(int32_t level);
};
