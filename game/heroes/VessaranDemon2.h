#pragma once

#include "engine/base/RefPtr.h"
#include "game/heroes/Mentor.h"

#include <cstdint>

// The demon hunter's demon form: normal attacks only, each a spinning ball that also hits every enemy
// near the one it strikes. Its numbers are the hunter's times the hunter's change factor; it stands
// where the hunter stood and ignores hits while it plays its appearance ("skill3").
class VessaranDemon2 : public Mentor {
public:
    static constexpr float ATTACK_INTERVAL = 1.f;
    // Half width and reach, times the skeleton's scale; pixels per second.
    static constexpr float HALF_WIDTH_FACTOR = 160.f;
    static constexpr float ATTACK_RANGE_FACTOR = 650.f;
    static constexpr int32_t SPEED = 150;
    // Its ball's look and flight, and the reach of its splash about the enemy struck (pixels).
    static constexpr const char* BALL_IMAGE = "vesarin_demon_qiu.png";
    static constexpr int32_t BALL_EXTRA_DISTANCE = 400;
    static constexpr float BALL_FLIGHT_TIME = 0.5f;
    static constexpr int32_t BALL_OFFSET_X = 160;
    static constexpr int32_t BALL_OFFSET_Y = 95;
    static constexpr int32_t BALL_TYPE = 12;
    static constexpr int32_t SPLASH_RANGE = 100;

    // `source`: the hunter it changes from, or null.
    explicit VessaranDemon2(Mentor* source);

    // No hit lands while it appears (state 7).
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect, BeAttackedEffectType effect) override;
    // The hunter's attack and hit points (as they stand, talents included) times the factor of the
    // hunter's skill level; without a hunter the base's. Its own interval, width, reach and speed.
    void initBasicProperty() override;
    // A ball.
    void attack(float multiplier) override;
    // Where the hunter stands, into the ally list a moment later.
    void addHelper2BattleField() override;

    // The hunter it came from; read at the making and the entry (null when made without one).
    engine::WeakRef<Mentor> sourceHunter;
};
