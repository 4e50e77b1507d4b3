/*
 * Runs the enemy spawner on hand-written waves and checks when waves fire, where soldiers stand,
 * and what becomes of delayed walk-ins, bosses, endless bursts and dialogue stages. A test builds
 * its waves, stores them in the chapter record through startStage(), which also re-initialises the
 * spawner and sets the battle running, and then moves time on. Time moves in two separate ways:
 * tick() feeds the spawner's own clocks, while runSeconds() and runFrames() step the arena, whose
 * frames bring in the walk-ins. A wave of walk-ins therefore has to be ticked first and given
 * arena time afterwards.
 */
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/profile/Player.h"
#include "game/services/RandomScript.h"
#include "game/stage/StageConfig.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Stage = StageConfigBaseInfor;
using Wave = Stage::StageWave;

// The spawner on a stage whose waves the test writes into the record of its own process, ticked by hand
// (the bare arena playfield does not tick it); the delayed walk-ins run on the arena's frames.
class WaveSpawner : public testsupport::BattleArena {
protected:
    // The base set-up runs first, then the skeletons of the two soldier kinds used by the waves
    // here are cached. A test that brings in a boss and needs its skeleton caches that itself.
    void SetUp() override {
        BattleArena::SetUp();
        for (Soldier::SoldierType kind : {Soldier::Grunt, Soldier::Raider}) {
            cacheSkeleton(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind]);
        }
    }

    static EnemyCreateManager& spawner() { return *EnemyCreateManager::getInstance(); }
    // Hands out the live record by reference, so a change made here is there when the spawner next
    // initialises a stage, and it stays for the rest of the test.
    static Stage& record(int chapter) { return *StageConfig::getInstance()->chapterRecord(chapter); }

    // Stage `stage` of chapter `chapter` gets these waves, and the battle starts on it, running.
    void startStage(std::vector<Wave> waves, int chapter = 1, int stage = 1) {
        // initStageEnemyInfo() takes no arguments, so the current chapter, the current stage and
        // the waves all have to be in place before it is called.
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = stage;
        // Stages count from 1 and the list from 0, so stage 10 writes slot 9. Indexing does not
        // grow the list: the chapter must already have that slot.
        record(chapter).vStageWaves[static_cast<size_t>(stage - 1)] = std::move(waves);
        spawner().initStageEnemyInfo();
        // Tests that want another state overwrite this after startStage() returns.
        field()->gameState = BattleField::GAME_STATE_RUNNING;
    }
    // Moves only the spawner. No arena frame passes, so the delays of walk-ins do not run down
    // here.
    void tick(float dt, int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            spawner().onUpdate(dt);
        }
    }
    // Counts units standing on the field. A walk-in still waiting sits in retainedUnits and is not
    // included.
    size_t enemies() const { return field()->enemyUnits.size(); }

    // The x is where the formation starts, unless it is ENTER_ONE_BY_ONE_X, which turns the wave's
    // soldiers into delayed walk-ins.
    static Wave wave(float trigger, std::vector<Stage::StageWaveDetail> entries, int x = 1500,
                     Stage::EnemyFormType form = Stage::FormRow) {
        // The aggregate takes entries, trigger, formation, x, which is not the order of the
        // parameters above.
        return {std::move(entries), trigger, form, x};
    }
};

TEST_F(WaveSpawner, TriggersAreWholeSecondsOfRunningBattleOneWaveATick) {
    startStage({wave(0, {{Soldier::Grunt, 1, false}}), wave(12.7f, {{Soldier::Grunt, 1, false}}),
                wave(12.7f, {{Soldier::Grunt, 1, false}})});
    EXPECT_EQ(spawner().waveTriggers, (std::vector<int32_t>{0, 12, 12})) << "truncated toward zero";

    field()->gameState = BattleField::GAME_STATE_PREPARE;
    // Four ticks of 0.5 s make the 2 s expected below. Steps of 0.5 add up exactly in a float,
    // which is why the clocks can be compared with EXPECT_EQ.
    tick(0.5f, 4);
    EXPECT_EQ(enemies(), 0u) << "nothing before the battle runs";
    EXPECT_EQ(spawner().stageClock, 2.f) << "the stage clock runs in every state";
    EXPECT_EQ(spawner().waveClock, 0.f);

    field()->gameState = BattleField::GAME_STATE_RUNNING;
    tick(0.5f);
    EXPECT_EQ(enemies(), 1u) << "trigger 0 on the first running tick";
    // The first running tick left the wave clock at 0.5, and 22 more bring it to 11.5, one tick
    // short of the second trigger.
    tick(0.5f, 22); // wave clock 11.5
    EXPECT_EQ(enemies(), 1u);
    tick(0.5f); // 12.0
    EXPECT_EQ(enemies(), 2u) << "12.7 fires at 12";
    // Both remaining waves were due at 12.0, but a tick releases one wave at most, so the third
    // comes at 12.5.
    tick(0.5f);
    EXPECT_EQ(enemies(), 3u) << "an equal trigger on the next tick";
    EXPECT_TRUE(spawner().isLastWave());
}

TEST_F(WaveSpawner, TheWaveClockStandsOutsideTheRunningStateAndInAFuryKill) {
    // The trigger of 5 s is out of reach, since the wave clock gets no further than 0.5 in this
    // test. No soldier can disturb the checks.
    startStage({wave(5, {{Soldier::Grunt, 1, false}})});
    const struct {
        const char* name;
        BattleField::GameState state;
        bool furyKill;
    } holds[] = {
        {"waiting for a dialogue", BattleField::GAME_STATE_WAIT_DIALOGUE, false},
        {"the dialogue's camera", BattleField::GAME_STATE_DIALOGUE_CAMERA, false},
        {"the result", BattleField::GAME_STATE_RESULT, false},
        {"a fury kill", BattleField::GAME_STATE_RUNNING, true},
    };
    for (const auto& hold : holds) {
        field()->gameState = hold.state;
        hero()->inFuryKill = hold.furyKill;
        // The stage clock is not reset between the cases, so each case measures its own 1 s from
        // the value it started with.
        const float stageClock = spawner().stageClock;
        tick(0.5f, 2);
        EXPECT_EQ(spawner().waveClock, 0.f) << hold.name;
        EXPECT_EQ(spawner().stageClock, stageClock + 1.f) << hold.name;
    }
    // With both holds lifted the wave clock goes on from 0 to 0.5: the time spent held is not made
    // up.
    hero()->inFuryKill = false;
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    tick(0.5f);
    EXPECT_EQ(spawner().waveClock, 0.5f);
}

TEST_F(WaveSpawner, AMarkerHaltsTheWavesAndKeepsGoalsFromSwitching) {
    startStage({wave(1, {{Soldier::Grunt, 1, false}}), wave(Stage::DIALOGUE_TRIGGER, {}),
                wave(2, {{Soldier::Grunt, 1, false}})});
    // Two ticks reach 1.0 and release the first wave. The marker is then next, and the same tick
    // puts the battle into the waiting state.
    tick(0.5f, 2);
    EXPECT_EQ(enemies(), 1u);
    EXPECT_EQ(field()->gameState, BattleField::GAME_STATE_WAIT_DIALOGUE) << "the marker is next";
    for (int i = 0; i < 3; ++i) {
        // Set back to true before every tick, so that each pass shows the flag being cleared anew
        // and not just left false by the tick before.
        battleScene()->goalSwitchAllowed = true;
        tick(0.5f);
        EXPECT_FALSE(battleScene()->goalSwitchAllowed) << "cleared on every tick, tick " << i;
    }
    // Only the state is put back, the wave index still stands on the marker. Two more seconds
    // would carry the clock from 1 past the third wave's trigger of 2, yet that wave must not
    // come.
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    tick(0.5f, 4);
    EXPECT_EQ(enemies(), 1u) << "the dialogue moves past the marker, not the clock";
}

TEST_F(WaveSpawner, FormationsPlaceEachSoldierByItsPlaceInTheWave) {
    // Row and stagger step 140 px a place: 1500, 1640, 1780, 1920. The wedge steps 112 px a rank,
    // and its places 1 and 2 share a rank at 1612, one 30 px above the middle height of 145 and
    // one 30 px below. The cluster stands 30 px to either side of the wave's x. With the value 7
    // both soldiers stay at the wave's own x and at 145.
    const struct {
        Stage::EnemyFormType form;
        int count;
        std::vector<float> xs;
        std::vector<float> ys; // empty: the soldier's own random step, a multiple of 15 within 30
    } cases[] = {
        {Stage::FormCluster, 5, {1530, 1470, 1470, 1470, 1470}, {}},
        {Stage::FormRow, 4, {1500, 1640, 1780, 1920}, {}},
        {Stage::FormStagger, 4, {1500, 1640, 1780, 1920}, {145, 175, 115, 115}},
        {Stage::FormWedge, 4, {1500, 1612, 1612, 1724}, {145, 175, 115, 145}},
        {static_cast<Stage::EnemyFormType>(7), 2, {1500, 1500}, {145, 145}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The units of the case before have to go first, because the checks match place i of the
        // wave with index i of enemyUnits.
        for (UnitInterface* unit : field()->enemyUnits) {
            unit->removeNow = true;
        }
        field()->removeDeadUnits(field()->enemyUnits);
        startStage({wave(1, {{Soldier::Grunt, c.count, false}}, 1500, c.form)});
        tick(1.f);
        ASSERT_EQ(enemies(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < enemies(); ++i) {
            const UnitInterface* soldier = field()->enemyUnits[i];
            EXPECT_EQ(soldier->getPositionX(), c.xs[i]) << i;
            if (c.ys.empty()) {
                // The offset from 145 may be negative. A remainder of 0 and a size of at most 30
                // leave -30, -15, 0, 15 and 30.
                const float step = soldier->getPositionY() - 145;
                EXPECT_EQ(static_cast<int>(step) % 15, 0) << i;
                EXPECT_LE(std::abs(step), 30.f) << i;
            } else {
                EXPECT_EQ(soldier->getPositionY(), c.ys[i]) << i;
            }
        }
    }
}

TEST_F(WaveSpawner, WalkInsEnterOneByOneAndAFuryKillDropsTheDueOne) {
    startStage(
        {wave(1, {{Soldier::Grunt, 3, true}, {Soldier::Raider, 2, false}}, Stage::ENTER_ONE_BY_ONE_X)});
    tick(1.f);
    EXPECT_EQ(enemies(), 0u);
    EXPECT_EQ(spawner().retainedUnits.size(), 5u) << "held until they enter";
    // A weak reference does not keep the raider alive, so it can tell at the end whether the
    // spawner really let go.
    const engine::WeakRef<UnitInterface> lastRaider(spawner().retainedUnits.back().get());

    // entry p, soldier j enters after (count of p x p + j) x 1.3 s: 0, 1.3, 2.6 and 2.6, 3.9
    const struct {
        float at;
        size_t entered;
    } steps[] = {{0.1f, 1}, {1.2f, 1}, {1.4f, 2}, {2.5f, 2}, {2.7f, 4}};
    float now = 0;
    for (const auto& step : steps) {
        // The table's times count from the tick that made the walk-ins, so only the difference to
        // the previous step is run. At 2.7 s two have just entered together: the third grunt (3 x
        // 0 + 2) and the first raider (2 x 1 + 0), both due at 2.6 s.
        runSeconds(step.at - now);
        now = step.at;
        EXPECT_EQ(enemies(), step.entered) << "at " << step.at << " s";
    }
    EXPECT_EQ(field()->enemyUnits.front()->getPositionX() > 3000.f, true) << "walk in from the enemy fort";
    EXPECT_TRUE(static_cast<Soldier*>(field()->enemyUnits.front())->hpBarAlwaysShown) << "elite";

    hero()->inFuryKill = true;
    // This takes the time from 2.7 to 4.0 s, past the 3.9 s at which the second raider is due.
    runSeconds(1.3f);
    EXPECT_EQ(enemies(), 4u) << "dropped inside the fury kill";
    EXPECT_TRUE(spawner().retainedUnits.empty());
    // The drop empties the list at once; whether the raider is freed is looked at one frame later.
    runFrames(1);
    EXPECT_TRUE(lastRaider.expired()) << "and freed";
}

TEST_F(WaveSpawner, AWalkInDroppedInAFuryKillLeavesTheKillGoalsThatCountedIt) {
    const struct {
        const char* name;
        bool markerBefore; // the walk-in's wave comes after a dialogue marker
        int32_t killedBefore;
        int32_t target;    // afterwards
        int32_t goalIndex; // afterwards
    } cases[] = {
        {"a counted walk-in", false, 0, 2, 0},
        {"the last one the goal waited for", false, 2, 2, 1},
        {"a walk-in the waves did not count", true, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand for every case, since the framework does so only once per
        // test and goals, clocks and units would otherwise carry over.
        TearDown();
        SetUp();
        std::vector<Wave> waves = {wave(1, {{Soldier::Grunt, 2, true}})};
        if (c.markerBefore) {
            waves.push_back(wave(Stage::DIALOGUE_TRIGGER, {}));
        }
        waves.push_back(
            wave(2, {{Soldier::Grunt, 1, true}, {Soldier::Raider, 1, false}}, Stage::ENTER_ONE_BY_ONE_X));
        // The record's kill goal has a count of 0; the target is worked out from the waves. The
        // second goal is there so that goalIndex has somewhere to move when the first is met.
        record(1).vStageGoals[0] = {{Stage::GoalKillEnemies, Stage::ELITE_SOLDIER_KIND, 0, nullptr, 0},
                                    {Stage::GoalDestroyEnemyFort, 0, 0, nullptr, 0}};
        startStage(waves);
        field()->goalIndex = 0;
        field()->updateCurStageGoal();
        // Only elites count, so the raider never does. Without a marker that is 2 + 1 = 3; with
        // one, the count stops at the marker and gives 2.
        ASSERT_EQ(field()->curGoal.targetCount, c.markerBefore ? 2 : 3);
        // The kills are written straight into the goal. With 2 of 3 done, dropping the third elite
        // lowers the target to 2 and so meets the goal.
        field()->curGoal.progress = c.killedBefore;
        tick(1.f);
        if (c.markerBefore) {
            // The dialogue's end moves on to the next wave.
            spawner().waveIndex += 1;
            // The spawner keeps the current wave's trigger and x apart from its index, so both are
            // set along with it. Otherwise the marker's values would still apply.
            spawner().curTrigger = 2;
            spawner().curX = Stage::ENTER_ONE_BY_ONE_X;
            field()->gameState = BattleField::GAME_STATE_RUNNING;
        }
        tick(1.f);
        ASSERT_EQ(spawner().retainedUnits.size(), 2u);
        hero()->inFuryKill = true; // before the first walks in
        // The elite is due at 0 s and the raider at (1 x 1 + 0) x 1.3 s, so 1.5 s covers both.
        runSeconds(1.5f);
        EXPECT_TRUE(spawner().retainedUnits.empty()) << "both walk-ins dropped";
        EXPECT_EQ(field()->curGoal.targetCount, c.target);
        EXPECT_EQ(field()->goalIndex, c.goalIndex);
        // Going back to the kill goal makes the target be counted from the waves again, and the
        // dropped elite must not reappear in it.
        field()->goalIndex = 0;
        field()->updateCurStageGoal();
        EXPECT_EQ(field()->curGoal.targetCount, 2) << "a recount leaves it out too";
        hero()->inFuryKill = false;
    }
}

TEST_F(WaveSpawner, TheLastStageBringsItsSecondBossFirstThenTheThirdWithTheStagesNumbers) {
    // The position of the stage in vBossStages is also its position in vBossTypes and
    // vBossProperties, so it is looked up once and used for all three.
    const size_t position = static_cast<size_t>(Stage::findStage(record(6).vBossStages, 10));
    const std::vector<Boss::BossType>& bosses = record(6).vBossTypes[position];
    ASSERT_GE(bosses.size(), 3u);
    // The first boss does not enter on this stage, so only the skeletons of the second and third
    // are cached.
    for (size_t i = 1; i <= 2; ++i) {
        cacheSkeleton(Boss::SPINE_RES[bosses[i]], Boss::ARMATURE_SCALE[bosses[i]]);
    }
    // The entry names no particular boss: the spawner replaces it with the next one in the stage's
    // list.
    const Stage::StageWaveDetail boss{Stage::NEXT_BOSS_KIND, 1, false};
    startStage({wave(1, {boss, {Soldier::Grunt, 1, false}}), wave(2, {boss})}, 6, 10);
    EXPECT_EQ(spawner().bossKind, bosses[0]) << "the stage's first boss until one comes";
    tick(1.f);
    EXPECT_EQ(spawner().bossKind, bosses[1]);
    // The counter is the index of the boss to come: 2 after bosses[1], 3 after bosses[2].
    EXPECT_EQ(spawner().bossCounter, 2);
    const auto* first = dynamic_cast<const Boss*>(field()->enemyUnits.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bossType, bosses[1]);
    // Index 1 matches bosses[1], as the strengths stand in the same order as the kinds.
    const Stage::BossProperty& strength = record(6).vBossProperties[position][1];
    EXPECT_EQ(first->maxHp, strength.hp) << "the stage's numbers over the kind's own";
    EXPECT_EQ(first->hp, strength.hp);
    EXPECT_EQ(first->attackPower, strength.attack);
    EXPECT_EQ(spawner().bossHp, strength.hp);
    tick(1.f);
    EXPECT_EQ(spawner().bossKind, bosses[2]);
    EXPECT_EQ(spawner().bossCounter, 3);
    EXPECT_EQ(dynamic_cast<const Boss*>(field()->enemyUnits.back())->bossType, bosses[2]);

    // A new stage starts the count afresh: here the first boss is taken and the counter ends at 1.
    startStage({wave(1, {boss})}, 1, 2);
    tick(1.f);
    EXPECT_EQ(spawner().bossKind, record(1).vBossTypes[0][0]) << "other stages start with their first";
    EXPECT_EQ(spawner().bossCounter, 1);
}

TEST_F(WaveSpawner, EndlessBurstsComeEveryIntervalFromTheFortMarkedEndless) {
    Stage& chapter = record(1);
    chapter.vEndlessInterval[0] = 3;
    chapter.vEndlessSoldierTypes[0] = {Soldier::Grunt, Soldier::Raider};
    startStage({wave(1, {{Soldier::Grunt, 1, false}}), wave(Stage::ENDLESS_TRIGGER, {})});
    tick(1.f);
    ASSERT_EQ(enemies(), 1u);
    EXPECT_TRUE(spawner().isLastWave());

    // Only the size of the burst is scripted. Kinds and heights are not, so the checks below
    // accept either listed kind and any of three heights.
    Util::scriptRandom({3}); // a burst of three
    tick(1.f, 2);
    EXPECT_EQ(spawner().retainedUnits.size(), 0u) << "two seconds of the interval";
    tick(1.f);
    EXPECT_EQ(spawner().retainedUnits.size(), 3u);
    EXPECT_EQ(spawner().endlessClock, 0.f);
    runSeconds(0.1f);
    EXPECT_EQ(enemies(), 2u);
    // The three enter at 0, 0.8 and 1.6 s, and 1.7 s have now passed, which makes four with the
    // ordinary grunt.
    runSeconds(1.6f);
    ASSERT_EQ(enemies(), 4u) << "0.8 s apart";
    // Index 0 is the grunt of the ordinary wave, so the burst starts at 1.
    for (size_t i = 1; i < enemies(); ++i) {
        const auto* soldier = static_cast<const Soldier*>(field()->enemyUnits[i]);
        EXPECT_TRUE(soldier->isEndless) << i;
        EXPECT_TRUE(soldier->soldierType == Soldier::Grunt || soldier->soldierType == Soldier::Raider) << i;
        const float y = soldier->getPositionY();
        EXPECT_TRUE(y == 125 || y == 145 || y == 165) << "a step of 20 about the ground: " << y;
    }
    EXPECT_FALSE(static_cast<const Soldier*>(field()->enemyUnits[0])->isEndless) << "the ordinary wave's";
}

// The boss an in-battle dialogue shows is held from the stage's start until the next stage starts.
TEST_F(WaveSpawner, ADialogueStageHoldsItsBossUntilTheNextStageStarts) {
    const Boss::BossType kind = record(1).vBossTypes[0][0]; // stage 2's, a dialogue stage
    // Cached before startStage(), because the dialogue's boss is made while the stage is being set
    // up.
    cacheSkeleton(Boss::SPINE_RES[kind], Boss::ARMATURE_SCALE[kind]);
    startStage({wave(1, {{Soldier::Grunt, 1, false}})}, 1, 2);
    ASSERT_NE(spawner().dialogueBoss.get(), nullptr);
    EXPECT_EQ(spawner().dialogueBoss->bossType, kind);
    EXPECT_EQ(spawner().dialogueBoss->maxHp, Boss::createBoss(kind, false)->maxHp) << "its kind's own numbers";
    EXPECT_FALSE(spawner().dialogueLines.empty());
    // Being weak, this adds no owner: if the boss outlives the next frame, it is the spawner that
    // holds it.
    const engine::WeakRef<Boss> shown(spawner().dialogueBoss.get());
    runFrames(1);
    EXPECT_EQ(shown.get(), spawner().dialogueBoss.get()) << "held past the frame it was made in";

    startStage({wave(1, {{Soldier::Grunt, 1, false}})}, 1, 1);
    EXPECT_EQ(spawner().dialogueBoss.get(), nullptr);
    EXPECT_TRUE(spawner().dialogueLines.empty());
    runFrames(1);
    EXPECT_TRUE(shown.expired()) << "released at the next stage";
}

// Data the stage lacks skips the step that needs it (one line logged) instead of reading past a list.
TEST_F(WaveSpawner, DataTheStageLacksSkipsItsStep) {
    // The changes pile up, since every case works on the same chapter record and nothing is
    // undone. The case of a stage without bosses must therefore come before the one that lists
    // stage 1 with an empty boss list, and the last case relies on that empty list.
    const struct {
        const char* name;
        std::function<void(Stage&)> damage;
        std::vector<Wave> waves;
    } cases[] = {
        {"no waves", [](Stage&) {}, {}},
        {"a boss entry on a stage without bosses",
         [](Stage&) {},
         {wave(1, {{Stage::NEXT_BOSS_KIND, 1, false}, {Soldier::Grunt, 1, false}})}},
        {"more boss entries than bosses",
         [](Stage& chapter) {
             // The three boss lists run in parallel, so each gets its entry at the same place.
             // Inserting into one alone would pair the other stages with the wrong bosses.
             chapter.vBossStages.insert(chapter.vBossStages.begin(), 1);
             chapter.vBossTypes.insert(chapter.vBossTypes.begin(), std::vector<Boss::BossType>{});
             chapter.vBossProperties.insert(chapter.vBossProperties.begin(),
                                            std::vector<Stage::BossProperty>{});
         },
         {wave(1, {{Stage::NEXT_BOSS_KIND, 1, false}, {Soldier::Grunt, 1, false}})}},
        {"an endless wave without kinds",
         [](Stage& chapter) { chapter.vEndlessSoldierTypes[0].clear(); },
         {wave(1, {{Soldier::Grunt, 1, false}}), wave(Stage::ENDLESS_TRIGGER, {})}},
        {"a dialogue stage without lines or a boss",
         [](Stage& chapter) { chapter.vDialogueStages.push_back(1); },
         {wave(1, {{Soldier::Grunt, 1, false}})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (UnitInterface* unit : field()->enemyUnits) {
            unit->removeNow = true;
        }
        field()->removeDeadUnits(field()->enemyUnits);
        c.damage(record(1));
        startStage(c.waves);
        tick(1.f, 12);
        // A second of arena time gives any delayed walk-in the chance to show up before the count.
        runSeconds(1);
        EXPECT_EQ(enemies(), c.waves.empty() ? 0u : 1u) << "the grunt comes, nothing else";
        EXPECT_EQ(spawner().dialogueBoss.get(), nullptr);
        // The counter would be 1 if any boss had been taken from a list.
        EXPECT_EQ(spawner().bossCounter, 0);
    }
}

} // namespace
