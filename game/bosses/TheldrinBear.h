#pragma once

#include "game/bosses/Boss.h"

// The druid's bear form: a fast melee fighter that copies the druid it came from (its hit points and
// half as much attack again) and takes less damage. At 40 % it hands over to a new druid, which appears
// in "dead2" beside it and joins the enemy list when that ends; the bear then leaves. Its death counts
// as the druid's.
class TheldrinBear : public Boss {
public:
    // At this share of its hit points or less the bear turns back into the druid.
    static constexpr float BEAR_TURN_TO_THELDRIN_RATE = 0.4f;
    // Share of each hit the bear takes.
    static constexpr float BEAR_DEFENCE_RATE = 0.8f;
    // Seconds between its attacks.
    static constexpr float BEAR_ATTACK_CD = 0.f;
    // The bear's attack over the druid's.
    static constexpr float BEAR_ATTACK_RATIO = 1.5f;

    // Copies the first druid of the enemy list; without one it keeps the unit's defaults.
    TheldrinBear();

    // 80 % of the damage, none once turned back; at 40 % or less the druid returns.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    void skill() override {}
    void skill2() override {}

    bool turnedBack = false; // has handed over to the returning druid

private:
    void turnBack();
};
