#pragma once

#include <cstdint>
#include <vector>

// The process-wide wave spawner. For now it holds the battle-wide facts the stage predicates read; the
// spawning, the dialogue and the set-up of a battle arrive with the battle.
class EnemyCreateManager {
public:
    // The one spawner, built on the first call. Main thread only.
    static EnemyCreateManager* getInstance();

    // The current wave trigger is -2 (endless spawning) or the wave index has reached the stage's wave
    // count.
    bool isLastWave() const;

    // trigger of the wave at `waveIndex`: seconds, -1 dialogue marker, -2 endless spawning
    int32_t curTrigger = 0;
    // index of the next wave to spawn
    int32_t waveIndex = 0;
    // trigger of each wave of the stage
    std::vector<int32_t> waveTriggers;
    // the stage's game mode (StageConfigBaseInfor::GameModeType), copied from the stage record
    int32_t gameMode = 0;
    // the kind of the stage boss last chosen (Boss::BossType; NO_BOSS before one) and the hit points it
    // was given when it spawned (its maximum)
    static constexpr int32_t NO_BOSS = 15;
    int32_t bossKind = NO_BOSS;
    int32_t bossHp = 0;
    // battle-wide facts set by the units and props
    bool bossDead = false;
    bool allyDead = false;
    bool targetDead = false;
    bool targetEscaped = false;
    bool hookBossArrived = false;
    bool carArrived = false;
    bool carDestroyed = false;
    // seconds since the waves of this battle were set up
    float stageClock = 0;
};
