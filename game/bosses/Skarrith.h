#pragma once

#include "game/bosses/Boss.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// The beetle-lord boss (type 6): a melee boss that burrows after every four normal attacks. Hidden, it
// makes spikes burst four times, 2.5 s apart, under the controlled unit (a warning mark, a crack, the
// spikes, the hit 0.9 s later on every player-side unit in the zone), then comes up again. At a fifth of
// its hit points it releases a swarm: no more burrowing, and every 3.5 s it drains 8 % of the current hit
// points of every player-side unit and heals itself by the total. While burrowed the boss's per-frame
// decision does not run (it neither moves nor attacks, and the drain pauses).
//
// The spikes, mark and crack stand on the playfield (the spikes held weakly, gone with the boss); the
// burst's steps are actions on the boss and end with it.
class Skarrith : public Boss {
public:
    // Seconds between two bursts while burrowed.
    static constexpr float SPIN_TWEEN_TIME = 2.5f;
    // Life of the warning mark; the crack shows after it.
    static constexpr float SPIN_WARNING_TIME = 0.5f;
    // Scale of the mark, the crack and the spikes.
    static constexpr float SPIN_SCALE = 1.8f;
    // Half width of the spike zone, which is centred SPIN_ZONE_OFFSET px left of the spikes.
    static constexpr float SPIN_HALF_RANGE = 160.f;
    static constexpr float SPIN_ZONE_OFFSET = 90.f;
    // Spike damage = attack x this, truncated.
    static constexpr float SPIN_DAMAGE_RATIO = 2.5f;
    // Bursts in one burrow, and the seconds after the last before it comes up.
    static constexpr int32_t SPIN_BURSTS = 4;
    static constexpr float COME_TO_GROUND_DELAY = 2.4f;
    // The burrow's entry is cast with a target within this reach.
    static constexpr int32_t BURROW_REACH = 700;
    // hp / maxHp at or below which the swarm is released.
    static constexpr float RELEASE_HIVE_HP_RATE = 0.2f;
    // Seconds between two drains, and the share of each unit's current hp drained.
    static constexpr float DRAW_BLOOD_TIME = 3.5f;
    static constexpr float DRAW_BLOOD_RATE = 0.08f;
    // The spikes' knock-up: height in px and seconds.
    static constexpr float SPIN_JUMP_HEIGHT = 100.f;
    static constexpr float SPIN_JUMP_TIME = 0.5f;

    // Made by Boss::createBoss only.
    Skarrith();

    // The spikes go with the boss.
    void onExit() override;
    // The base hit; then at a fifth of its hit points or less the swarm's release (state 6), on every
    // such hit until the swarm is out.
    void beAttacked(UnitInterface* attacker, int damage, bool showEffect,
                    BeAttackedEffectType effect) override;
    // Visible: the boss's frame, then the drain once the swarm is out. Burrowed: the bursts instead.
    void onUpdate(float dt) override;
    // Four melee attacks, then the burrow at 700 px; once the swarm is out, only melee attacks.
    bool handleAttackState() override;
    void skillAttack() override { skillOfState(); }
    // The burrow: hidden and idle where it stands.
    void skill() override;
    // The swarm's release: the swarm phase and its picture.
    void skill2() override;

    // One burst under the controlled unit (nothing without one).
    void launchSpinAttack();
    // `unit` stands in the running burst's zone; false without spikes.
    bool isEnemyInSpinRange(const UnitInterface* unit) const;
    // Visible again, coming up ("skill1_3"), the bursts and the timer reset.
    void come2Ground();
    // The swarm's clock: a drain every 3.5 s.
    void hiveUpdate(float dt);
    // 8 % of each player-side unit's current hp, then the heal by the total.
    void hiveAttack();
    // The heal sparkle, hp up to its maximum, the amount as a heal number, the HUD's bar.
    void healSkarrith(int32_t amount);

    bool swarmPhase = false; // the drain runs, for the rest of the fight
    float phaseTimer = 0.f;  // seconds since the last burst (burrowed) or the last drain (swarm)
    engine::WeakRef<engine::Sprite> spikeSprite; // the running burst's spikes, on the playfield
    int32_t burstCount = 0;                      // bursts in the current burrow

private:
    // The burrowed frame: a burst every 2.5 s, the way up after the fourth.
    void burrowedUpdate(float dt);
    // The spikes' hit on every player-side unit in the zone.
    void spikeHit();
    void removeSpikes();
};
