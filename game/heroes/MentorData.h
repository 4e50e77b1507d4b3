#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The assisting heroes' numbers: hit points, attack and experience by kind 0..7 and level, and the
// skills' values by skill level 0..19. Built once at load, never changed; read as [kind][level - 1] and
// [skill level]. Kinds 8 and 9 (second forms) take their numbers from the unit they come from.
class MentorData {
public:
    static constexpr int32_t MAX_LEVEL = 40;
    static constexpr int32_t SKILL_LEVELS = 20;

    // The totem skill's values: the heal totem's heal, the guard totem's damage-taken change, the fire
    // totem's attack.
    struct OrvenkoTotemParam {
        int32_t healPoints;
        float guardRate;
        int32_t fireAttack;
    };
    // The factors applied to the druid's numbers when it becomes the bear.
    struct TheldrinBearParam {
        float attackFactor;
        float hpFactor;
    };
    // The vines: how many enemies they hold, and for how many seconds.
    struct TheldrinVinesParam {
        int32_t enemies;
        float holdSeconds;
    };
    // The light being's beam: damage and the chance (0..1) of its mark.
    struct LuminarParalyzeParam {
        int32_t damage;
        float markChance;
    };
    // The light being's blinding: damage and the blind rate (0..1).
    struct LuminarBlindParam {
        int32_t damage;
        float blindRate;
    };

    // [kind][level - 1], kinds 0..7, levels 1..40.
    static const std::vector<std::vector<int32_t>> HP;
    static const std::vector<std::vector<int32_t>> ATTACK;
    // Cumulative experience: entry i is where level i + 1 is reached (entry 0 is 0).
    static const std::vector<std::vector<int32_t>> EXP;

    // By skill level 0..19.
    static const std::vector<int32_t> BovrakChieftain_Skill1_ATK;
    static const std::vector<float> BovrakChieftain_Skill2_EFFECT;
    static const std::vector<int32_t> Orvenko_Skill1_ATK;
    static const std::vector<OrvenkoTotemParam> Orvenko_Skill2_Effect;
    static const std::vector<TheldrinBearParam> Theldrin_Skill1_Effect;
    static const std::vector<TheldrinVinesParam> Theldrin_Skill2_Effect;
    static const std::vector<float> Vessaran_Skill1_Effect;
    static const std::vector<int32_t> Selvyne_Skill1_ATK;
    static const std::vector<int32_t> Selvyne_Skill2_ATK;
    static const std::vector<int32_t> Elsmere_Skill1_ATK;
    static const std::vector<float> Elsmere_Skill2_Effect;
    static const std::vector<LuminarParalyzeParam> Luminar_Skill1_Effect;
    static const std::vector<LuminarBlindParam> Luminar_Skill2_Effect;
    static const std::vector<int32_t> Luminar_Skill3_Effect;
    static const std::vector<float> Aldren_Skill1_Effect;
    static const std::vector<int32_t> Aldren_Skill2_Effect;
    static const std::vector<int32_t> Aldren_Skill3_Effect;

    // The entry at `index`, the nearest one for an index outside the row (a saved level or skill level
    // out of range reads the first or the last entry). The row must not be empty.
    template <typename T> static const T& at(const std::vector<T>& row, int32_t index) {
        const int32_t last = static_cast<int32_t>(row.size()) - 1;
        return row[static_cast<size_t>(std::clamp(index, 0, last))];
    }
};
