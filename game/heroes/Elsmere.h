#pragma once

#include "game/heroes/Mentor.h"

#include <cstdint>

class SmallPig;

// The frost-mage assisting hero: a ranged caster. Its serial is the polymorph, two shots, the Frostgale
// (an area hit far ahead, on every "skillAttack1" of its animation) and a shot. The polymorph turns a
// random enemy soldier on screen into a pig for POLYMORPH_TIME seconds, after which a fresh soldier of
// that kind comes back in a puff of smoke; while a pig stands (or nothing can be turned) the turn is a
// shot. Draws through the game's generator.
class Elsmere : public Mentor {
public:
    static constexpr float ATTACK_INTERVAL = 1.f;
    // Half width and reach, times the skeleton's scale; pixels per second.
    static constexpr float HALF_WIDTH_FACTOR = 92.f;
    static constexpr float ATTACK_RANGE_FACTOR = 600.f;
    static constexpr int32_t SPEED = 120;
    // The Frostgale's reach (pixels); each of its hits is the table's damage over this share.
    static constexpr int32_t FROSTGALE_REACH = 850;
    static constexpr int32_t FROSTGALE_SHARES = 8;
    // The hit-effect row of its hits.
    static constexpr BeAttackedEffectType HIT_EFFECT = 7;
    // Its ball's look and flight.
    static constexpr const char* BALL_IMAGE = "bx_ball1.png";
    static constexpr int32_t BALL_EXTRA_DISTANCE = 250;
    static constexpr float BALL_FLIGHT_TIME = 0.4f;
    static constexpr float BALL_SCALE = 0.9f;
    static constexpr int32_t BALL_OFFSET_X = 70;
    static constexpr int32_t BALL_OFFSET_Y = 130;
    static constexpr int32_t BALL_TYPE = 8;
    // Seconds a pig stands before its soldier comes back; the smoke's frames and seconds per frame.
    static constexpr float POLYMORPH_TIME = 8.f;
    static constexpr const char* SMOKE_FRAMES = "AppearSmoke";
    static constexpr int SMOKE_FRAME_COUNT = 10;
    static constexpr float SMOKE_FRAME_TIME = 0.033f;
    // The menus' pig stands this far right of the mage.
    static constexpr float PREVIEW_PIG_OFFSET_X = 300.f;

    Elsmere();

    // The level row's numbers and the mage's own.
    void initBasicProperty() override;
    // A ball.
    void attack(float multiplier) override;
    BeAttackedEffectType getAttackerEffect() override { return HIT_EFFECT; }
    // The Frostgale: getSkillEffect() to every enemy within FROSTGALE_REACH ahead.
    void skill() override;
    // The polymorph.
    void skill2() override;
    // A ball beside it, for display.
    void showAttackInMainMenu() override;
    // The earlier preview pig goes; in the polymorph a new one stands beside the mage.
    void showSkillInMainMenu() override;
    // The Frostgale's damage at the skill level: the table's over FROSTGALE_SHARES.
    int32_t getSkillEffect() override;
    // The polymorph's turn only when no pig stands and an enemy on screen is not a boss; else a shot.
    int32_t getMentorSerialState() override;

    // The turn-back of a pig: a fresh soldier of the pig's origin kind at its place, hidden and held until
    // half a smoke after the smoke; the pig leaves. Nothing for a pig that died (or is dying).
    static void turnBack(SmallPig* pig);

private:
    // Enemies the polymorph may take: soldiers on screen ahead that a flash kill could kill, neither a
    // pig nor the messenger.
    bool mayBePolymorphed(const UnitInterface* enemy) const;
};
