#pragma once

#include "game/bosses/Boss.h"

// The druid boss, in three phases: a caster of shots; at 70 % of its hit points it changes into the bear
// (TheldrinBear), which it places and which takes its place in the enemy list; when the bear is down to
// 40 % a new druid comes back, casting a root of vines that holds up to three hero-side units between
// its shots. The bear and the returning druid join the enemy list through the playfield's queue.
class Theldrin : public Boss {
public:
    // At this share of its hit points or less the first druid changes into the bear.
    static constexpr float TURN_BEAR_HP_RATE = 0.7f;
    // The vines: reach from the druid's edge, units held at most, seconds held, the frames, their count
    // and time, the sprite's fade and pulse.
    static constexpr int32_t VINE_REACH = 700;
    static constexpr size_t VINE_HOLDS = 3;
    static constexpr float VINE_HOLD_TIME = 4.f;
    static constexpr const char* VINE_FRAMES = "tengman";
    static constexpr int VINE_FRAME_COUNT = 3;
    static constexpr float VINE_FRAME_TIME = 0.083f;
    static constexpr float VINE_FADE_TIME = 0.5f;
    static constexpr float VINE_REMOVE_DELAY = 0.51f;
    static constexpr float VINE_PULSE_STEP_TIME = 0.2f;
    // Child tag of the vine sprite on a held unit's skeleton.
    static constexpr int VINE_TAG = 198720;
    // Seconds after the fury kill idles a changing druid before it leaves.
    static constexpr float FURY_LEAVE_DELAY = 0.2f;

    Theldrin();

    // The change test on the damage as given: a hit to 70 % or less leaves exactly 70 % and starts the
    // change; a hit during the change lowers hp silently; any other hit is the boss's (and starts the
    // change when it took hp to 70 % or less).
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // The first druid does not die: the hit that would kill it starts the change.
    void deadAfterAttacked() override;
    // Shots only before the bear; the returning druid walks its order of shots and vines.
    bool handleAttackState() override;
    // A shot, never blinded.
    void attack(float multiplier) override;
    void skillAttack() override;
    void skill() override {}
    // The vines.
    void skill2() override;
    // A changing druid cut short by the fury kill leaves 0.2 s later (the bear stays).
    void beforeFuryAttack() override;
    void afterFuryAttack() override;

    // Makes the bear at the druid's place, in its appearing animation, and the druid plays its change.
    void turn2Bear();
    // The growth of a vines sprite, the boss's or the assisting druid's: its frames, then, after as long
    // again, a pulse through VINE_PULSE_STEP_TIME steps for ever. An action of `vines`.
    static void growVines(engine::Sprite* vines);

    bool transformed = false; // has been through the bear phase
    bool turning = false;     // the change into the bear is under way; this druid then leaves

private:
    void startTurning();
    bool mayBeHeld(UnitInterface* unit) const;
    void holdWithVines(UnitInterface* unit);
};
