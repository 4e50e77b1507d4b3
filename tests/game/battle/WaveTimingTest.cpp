// The first stage's waves against the running battle's time while the time scale changes as the game
// changes it (the flash-kill chance's 1.01, a boss death's 0.5, the fury kill's 0.33).
#include "engine/director/Scheduler.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/heroes/Hero.h"
#include "game/stage/StageConfig.h"
#include "support/WholeBattle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class WaveTiming : public testsupport::WholeBattle {};

// The time scale in force `seconds` into the running battle.
float timeScaleAt(double seconds) {
    const struct {
        double until;
        float timeScale;
    } spans[] = {{6.0, 1.01f}, {12.0, 0.5f}, {20.0, 1.01f}, {24.0, 0.33f}, {28.0, 1.f}, {1e9, 1.01f}};
    for (const auto& span : spans) {
        if (seconds < span.until) {
            return span.timeScale;
        }
    }
    return 1.f;
}

} // namespace

// Stage 1-1's waves come at 1, 2, 6, 10, 15, 18, 22, 26, 30 and 33 s of running battle: each spawns on
// the 0.1-s tick that reaches its trigger, at every time scale. The hero stands and strikes nothing, so
// the battle runs on to its endless part.
TEST_F(WaveTiming, EachWaveOfTheFirstStageSpawnsOnTheTickOfItsTriggerWhileTheTimeScaleChanges) {
    ASSERT_NE(enterBattle(1, 1), nullptr);
    Hero& hero = *scene().hero.get();
    hero.hp = hero.maxHp = 1000000;
    hero.attackPower = 0;
    const std::vector<int32_t> triggers = {1, 2, 6, 10, 15, 18, 22, 26, 30, 33};
    ASSERT_GT(spawner().waveTriggers.size(), triggers.size());
    EXPECT_EQ(std::vector<int32_t>(spawner().waveTriggers.begin(),
                                   spawner().waveTriggers.begin() + static_cast<long>(triggers.size())),
              triggers);

    engine::Scheduler* scheduler = director->getScheduler();
    field().gameState = BattleField::GAME_STATE_RUNNING;
    double running = 0.0; // scaled seconds since the battle began to run
    std::vector<double> spawned;
    while (spawned.size() < triggers.size() && running < 40.0) {
        scheduler->setTimeScale(timeScaleAt(running));
        runFrames(1);
        running += static_cast<double>(enginetest::kFrame * scheduler->getTimeScale());
        ASSERT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING) << "at " << running << " s";
        while (spawned.size() < static_cast<size_t>(spawner().waveIndex)) {
            spawned.push_back(running);
        }
    }
    scheduler->setTimeScale(1.f);
    ASSERT_EQ(spawned.size(), triggers.size());
    for (size_t wave = 0; wave < triggers.size(); ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave) + " at " + std::to_string(spawned[wave]) + " s");
        // The tick that reaches the trigger, or one tick late when it falls just short (the tick the battle
        // began on told a part of a tick from before).
        EXPECT_GE(spawned[wave], triggers[wave] - 0.1 - enginetest::kFrame);
        EXPECT_LE(spawned[wave], triggers[wave] + 0.1 + 2 * enginetest::kFrame);
    }
}
