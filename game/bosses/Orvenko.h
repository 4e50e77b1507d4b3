#pragma once

#include "game/bosses/Boss.h"
#include "game/units/Totem.h"

#include <cstdint>
#include <vector>

// The far-seer boss (type 1): it walks a fixed order of normal attacks, a lightning strike on everything
// within 650 px and the planting of three totems of its side around it. When its hit points reach 0 every
// enemy-side totem goes, however old.
class Orvenko : public Boss {
public:
    // The lightning's damage factor.
    static constexpr float SKILL_RATIO = 2.5f;
    // Reach of both skills; melee reach as a multiple of the skeleton scale.
    static constexpr int32_t SKILL_REACH = 650;
    static constexpr float MELEE_REACH_FACTOR = 190.f;
    // The selected stage (of any chapter) on which the far-seer is made weaker but tougher.
    static constexpr int32_t SPECIAL_STAGE = 9;

    // One planted totem: kind, hit points, value (the totem's attack, factor or heal), offset from the
    // far-seer's position.
    struct TotemRow {
        Totem::TotemType type;
        int32_t hitPoints;
        float value;
        float offsetX;
        float offsetY;
    };
    // The three totems, in the order they are planted.
    static const std::vector<TotemRow> TOTEMS;

    // Made by Boss::createBoss only; its numbers by the profile's selected stage.
    Orvenko();

    // The base hit; at 0 hit points or less every enemy-side totem goes.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    bool handleAttackState() override;
    void skillAttack() override { skillOfState(); }
    // The lightning: attack x 2.5 on everything within 650 px.
    void skill() override;
    // The three totems, joining the field beside the far-seer.
    void skill2() override;
    // The hook order: attack, lightning.
    int getAttackIndex() override;

    // The hook-mode order (states), read through getAttackIndex.
    std::vector<int32_t> hookCycle;
};
