#pragma once

#include "game/bosses/Boss.h"

#include <cstdint>
#include <vector>

// The orc-warrior boss (type 4): a melee boss whose execution strikes its target harder the lower the
// target's hit points, killing it outright at a quarter or less, and whose war cry marks every opposing
// unit within 630 px so that it takes 1.3 times the damage for 10 s (the unit base applies and ends the
// mark; the war cry sets it and its picture). Each normal attack shows a slash to its left.
class Gorvash : public Boss {
public:
    // At this share of its full hit points or less the execution's target dies.
    static constexpr float SKILL1_KILL_HP_RATIO = 0.25f;
    // The execution's damage on a target at or below that share.
    static constexpr int32_t SKILL1_KILL_DAMAGE = 999999;
    // Multiplies every damage a unit carrying the war cry's mark takes.
    static constexpr float SKILL2_ATTACK_PLUS_RATE = 1.3f;
    // Seconds the war cry's mark lasts on a unit.
    static constexpr float SKILL2_LAST_TIME = 10.f;
    // Reach of the war cry; melee reach in battle and in hook mode as multiples of the skeleton scale.
    static constexpr int32_t SKILL2_REACH = 630;
    static constexpr float MELEE_REACH_FACTOR = 170.f;
    static constexpr float HOOK_REACH_FACTOR = 240.f;

    // One step of the execution's factor: targets above `aboveFraction` of their full hit points (the
    // first row that holds decides).
    struct ExecutionRow {
        float aboveFraction;
        float factor;
    };
    static const std::vector<ExecutionRow> EXECUTION_FACTORS;

    // Made by Boss::createBoss only.
    Gorvash();

    bool handleAttackState() override;
    // The base boss attack, then the slash picture to its left (also when the hit misses).
    void attack(float multiplier) override;
    void skillAttack() override { skillOfState(); }
    // The execution on the current target (a unit or a fort); nothing when it is gone.
    void skill() override;
    // The war cry: marks every opposing unit within 630 px, replacing an older mark's picture.
    void skill2() override;
    // The hook order: two attacks.
    int getAttackIndex() override;

    // The current target's hit points are at most a quarter of its full ones.
    bool isTargetInKillHP() const;
    // The execution's factor from the current target's share of its full hit points; 0 without a target.
    float caculateSkillRatioBaseOnTargetHp() const;

    // The hook-mode order (states), read through getAttackIndex.
    std::vector<int32_t> hookCycle;

private:
    void markUnit(UnitInterface* unit) const;
    void showSlash();
};
