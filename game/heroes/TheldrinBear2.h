#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"

// The druid's bear form: normal attacks only, each an area hit ahead. Its numbers come from the druid it
// turned from; without one, on a stage where the player steers it, from its own steered-stage values.
// It stands where the druid stood and ignores hits while it plays its appearance ("skill1"). Its
// skeleton, a boss's, is drawn the other way round: a steered bear's turn is mirrored.
class TheldrinBear2 : public Mentor {
public:
    // A steered bear's numbers (made without a druid on a steered stage).
    static constexpr int32_t STEERED_HP = 150000;
    static constexpr int32_t STEERED_ATTACK = 800;
    static constexpr float ATTACK_INTERVAL = 0.5f;
    static constexpr float HALF_WIDTH_FACTOR = 150.f;
    static constexpr float ATTACK_RANGE_FACTOR = 185.f;
    static constexpr int32_t SPEED = 120;

    // `source`: the druid it turns from, or null.
    explicit TheldrinBear2(Mentor* source);

    // No hit lands while it appears (state 5).
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) override;
    void initBasicProperty() override;
    // Every enemy within reach ahead takes its attack (else the fort on screen).
    void attack(float multiplier) override;
    // Where the druid stands, into the ally list a moment later.
    void addHelper2BattleField() override;

    // The druid it came from; read at the making and the entry (null when made without one).
    engine::WeakRef<Mentor> sourceDruid;
};
