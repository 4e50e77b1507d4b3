#pragma once

#include "game/bosses/Boss.h"

// The demon-lord boss: melee attacks and one area skill. At 40 % of its hit points it changes into the
// hero's shade (DarkBlade), which takes its hit points, maximum and attack and its place in the enemy
// list (through the playfield's queue); the demon lord then leaves. One shade per demon lord, whether
// the end of the change animation or the fury kill makes it. A shade that cannot be made (the hero's
// skeleton not loaded) leaves the demon lord fighting on, and its own death counts as the shade's.
class Nyxarch : public Boss {
public:
    // At this share of its hit points or less the demon lord changes into the shade.
    static constexpr float TURN_TO_HERO_SHADE_RATE = 0.4f;
    // The area skill strikes with this multiple of the attack.
    static constexpr int32_t SKILL_RATIO = 2;
    // The skill's reach.
    static constexpr int32_t SKILL_REACH = 700;
    // Seconds after the shade arrives before the demon lord leaves: at the end of its change, and when
    // the fury kill cuts the change short.
    static constexpr float SHADE_LEAVE_DELAY = 0.01f;
    static constexpr float FURY_LEAVE_DELAY = 0.2f;

    Nyxarch();

    // The change test on the damage as given: a hit to 40 % or less leaves exactly 40 % and starts the
    // change; a hit during the change lowers hp silently; any other hit is the boss's (and starts the
    // change when it took hp to 40 % or less).
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // The demon lord does not die: the hit that would kill it starts the change. Only one left without
    // its shade dies, as a boss.
    void deadAfterAttacked() override;
    // Its order of attacks and skills; nothing once the change has begun, unless it fights on without
    // its shade.
    bool handleAttackState() override;
    void skillAttack() override;
    // Strikes everything within 700 for twice its attack.
    void skill() override;
    void skill2() override {}
    // A change cut short by the fury kill: the shade comes now, the demon lord leaves 0.2 s later.
    void beforeFuryAttack() override;
    void afterFuryAttack() override;

    // The change animation ("skill2", once).
    void turn2HeroShade();
    // The shade takes the demon lord's place, the demon lord leaves `leaveDelay` seconds later; once.
    // Without a shade the demon lord fights on.
    void replaceByShade(float leaveDelay);

    bool transformed = false;  // the change has begun: no more attacks or changes
    bool turning = false;      // the change is under way; this demon lord then leaves
    bool withoutShade = false; // its shade could not be made: it fights on, with no further change

private:
    void startTurning();
    void fightOnWithoutShade();
    bool shadeMade = false;
};
