/*
 * Exercises the win, lose and delay predicates of a stage record, which read a battle through
 * global state: the current BattleScene, the EnemyCreateManager singleton, the Player's stage and
 * the static Hero pointer. The fixture builds a battle in which none of the listed predicates
 * holds, and a table of scenarios changes one thing at a time to make exactly one true. The same
 * scenarios later identify which predicates a mode's default lists contain. Because the state is
 * global, it must be reset before each scenario and the scene pointer cleared after each fixture
 * test.
 */
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "game/units/Fort.h"
#include "game/units/Soldier.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A boss that is never made into a node.
struct BossUnit : testsupport::TestBoss {};

using Record = StageConfigBaseInfor;
using Predicate = bool (Record::*)();

// A running battle in which no predicate holds: both forts standing, the hero alive, one enemy on the
// field, waves left to come, hook time left, every spawner flag clear.
class StagePredicates : public testing::Test {
protected:
    void SetUp() override { startBattle(); }
    // The lists here point at the fixture's own units, which the field does not hold.
    void TearDown() override {
        BattleScene::s_ptrBattleScene = nullptr;
        // Members are destroyed in reverse order of declaration, so the soldier goes before the
        // field, which would otherwise be left holding a pointer to a dead unit.
        field.enemyUnits.clear();
    }

    // Also called in the middle of tests to undo a scenario, so it must restore whatever a
    // scenario can change. A new scenario that touches another field needs a reset here too.
    void startBattle() {
        // With stage 1 current, the single element gives this battle 90 defend seconds, far from
        // over at battle time 0.
        record.vDefendTime = {90};
        Player::getInstance()->m_nCurStage = 1;
        scene.battleTime = 0;
        hero.state = UnitInterface::UnitStateIdle;
        heroFort->hp = 3330;
        enemyFort->hp = 2772;
        field.hero = &hero;
        field.heroFort = heroFort;
        field.enemyFort = enemyFort;
        field.enemyUnits = {&enemy};
        scene.battleField = &field;
        scene.hookSeconds = 10;
        BattleScene::s_ptrBattleScene = &scene;

        EnemyCreateManager* spawner = EnemyCreateManager::getInstance();
        // Trigger 5 is an ordinary wave time, and index 0 of two triggers leaves waves to come, so
        // neither route to the last wave is open.
        spawner->curTrigger = 5;
        spawner->waveIndex = 0;
        spawner->waveTriggers = {5, 10};
        spawner->stageClock = 0;
        // The spawner is a singleton and carries its flags from one test to the next, so every
        // flag read by a predicate here is cleared by hand.
        spawner->bossDead = spawner->allyDead = spawner->targetDead = spawner->targetEscaped = false;
        spawner->hookBossArrived = spawner->carArrived = spawner->carDestroyed = false;
    }

    EnemyCreateManager& spawner() { return *EnemyCreateManager::getInstance(); }

    Record record;
    BattleScene scene;
    BattleField field;
    Hero hero;
    engine::RefPtr<Fort> heroFort{Fort::create(Fort::HeroFortType)};
    engine::RefPtr<Fort> enemyFort{Fort::create(Fort::EnemyFortType)};
    Soldier enemy{Soldier::Grunt};
};

// One way to make each predicate true on its own, starting from the fixture's battle.
struct Scenario {
    // Serves as the failure label and as the key by which the mode lists below refer to a
    // predicate, so the spelling must match there.
    const char* name;
    Predicate predicate;
    std::function<void(BattleField&, BattleScene&, EnemyCreateManager&)> make;
};

// The numbers depend on the fixture: wave index 2 equals the count of its two triggers, and battle
// time 91 lies one second past its 90 defend seconds.
const Scenario SCENARIOS[] = {
    {"hero fort down", &Record::heroFortDownCondition,
     [](BattleField& f, BattleScene&, EnemyCreateManager&) { f.heroFort->hp = 0; }},
    {"enemy fort down", &Record::enemyFortDownCondition,
     [](BattleField& f, BattleScene&, EnemyCreateManager&) { f.enemyFort->hp = 0; }},
    {"hook time over", &Record::isHookBossTimeEnd,
     [](BattleField&, BattleScene& s, EnemyCreateManager&) { s.hookSeconds = 0; }},
    {"boss dead", &Record::bossDeadCondition,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.bossDead = true; }},
    {"ally dead", &Record::stageAllyDeadCondition,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.allyDead = true; }},
    {"target dead", &Record::assasinationTargetDeadCondition,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.targetDead = true; }},
    {"target escaped", &Record::assasinationTargetGet2DestinationCondition,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.targetEscaped = true; }},
    {"hook boss arrived", &Record::isHookBossGet2Destination,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.hookBossArrived = true; }},
    {"prison car arrived", &Record::isPrisonCarGet2Destination,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.carArrived = true; }},
    {"prison car destroyed", &Record::isPrisonCarDestory,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.carDestroyed = true; }},
    {"last wave", &Record::enemyLastWaveCondition,
     [](BattleField&, BattleScene&, EnemyCreateManager& m) { m.waveIndex = 2; }},
    {"all enemies dead", &Record::allEnemyDeadCondition,
     [](BattleField& f, BattleScene&, EnemyCreateManager&) { f.enemyUnits.clear(); }},
    {"defend time over", &Record::isDefendTimeEnd,
     [](BattleField&, BattleScene& s, EnemyCreateManager&) { s.battleTime = 91; }},
    {"hero dead", &Record::heroDeadCondition,
     [](BattleField& f, BattleScene&, EnemyCreateManager&) { f.hero->state = UnitInterface::UnitStateDead; }},
};

TEST_F(StagePredicates, EachPredicateHoldsInItsOwnScenarioOnly) {
    for (const Scenario& scenario : SCENARIOS) {
        SCOPED_TRACE(scenario.name);
        // Without this reset the changes of earlier scenarios would pile up and several predicates
        // would hold at once.
        startBattle();
        scenario.make(field, scene, spawner());
        for (const Scenario& other : SCENARIOS) {
            // With 14 scenarios this makes 196 checks. Comparing addresses picks out the
            // scenario's own predicate, which works because both loops refer to the array elements
            // instead of copying them.
            EXPECT_EQ(&other == &scenario, (record.*other.predicate)()) << other.name;
        }
    }
}

TEST_F(StagePredicates, FortDownMeansExactlyZeroHitPoints) {
    heroFort->hp = 1;
    EXPECT_FALSE(record.heroFortDownCondition());
    heroFort->hp = 0;
    EXPECT_TRUE(record.heroFortDownCondition());
    // A missing fort is not a fallen one: the answer is false, so a stage without an enemy fort is
    // not won by this predicate.
    field.enemyFort = nullptr;
    EXPECT_FALSE(record.enemyFortDownCondition());
}

TEST_F(StagePredicates, HookTimeIsOverAtZeroSecondsOrBelow) {
    scene.hookSeconds = 1;
    EXPECT_FALSE(record.isHookBossTimeEnd());
    scene.hookSeconds = 0;
    EXPECT_TRUE(record.isHookBossTimeEnd());
    // The countdown may step past zero, so a test for equality with zero would miss the end.
    scene.hookSeconds = -1;
    EXPECT_TRUE(record.isHookBossTimeEnd());
}

TEST_F(StagePredicates, LastWaveOnceEndlessSpawningStartsOrTheWavesRunOut) {
    EXPECT_FALSE(record.enemyLastWaveCondition());
    // The value -2 is the endless trigger. It is enough alone, since the wave index is still 0
    // here.
    spawner().curTrigger = -2;
    EXPECT_TRUE(record.enemyLastWaveCondition());
    // Now the other route alone: an ordinary trigger, with the index equal to the number of
    // triggers.
    spawner().curTrigger = 10;
    spawner().waveIndex = 2;
    EXPECT_TRUE(record.enemyLastWaveCondition());
}

TEST_F(StagePredicates, AllEnemiesDeadDuringEndlessSpawningWhenOnlyEndlessSoldiersAreLeft) {
    Soldier endlessA{Soldier::Grunt};
    Soldier endlessB{Soldier::Archer};
    endlessA.isEndless = endlessB.isEndless = true;
    // A boss is not a soldier and so cannot be excused as an endless one; a single unit of this
    // sort keeps the answer false.
    BossUnit boss;
    spawner().curTrigger = -2;

    struct Case {
        const char* name;
        std::vector<UnitInterface*> enemies;
        bool allDead;
    };
    // The ordinary soldier stands between two endless ones, so looking only at the first or last
    // unit would give the wrong answer.
    const Case cases[] = {
        {"empty list", {}, true},
        {"only endless soldiers", {&endlessA, &endlessB}, true},
        {"an ordinary soldier among endless ones", {&endlessA, &enemy, &endlessB}, false},
        {"a unit that is no soldier", {&endlessA, &boss}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field.enemyUnits = c.enemies;
        EXPECT_EQ(c.allDead, record.allEnemyDeadCondition());
    }

    // The same endless soldier that was ignored under trigger -2 counts as an enemy under an
    // ordinary trigger, because the flag matters only during endless spawning.
    spawner().curTrigger = 5;
    field.enemyUnits = {&endlessA};
    EXPECT_FALSE(record.allEnemyDeadCondition()) << "outside endless spawning any enemy left counts";
}

TEST_F(StagePredicates, HeroDeadReadsTheControlledAssistingHeroWhenThereIsOne) {
    BossUnit controlled;
    field.controlledUnit = &controlled;
    // With no hero at all, the answers that follow can come only from the controlled unit.
    field.hero = nullptr;
    EXPECT_FALSE(record.heroDeadCondition());
    controlled.state = UnitInterface::UnitStateDead;
    EXPECT_TRUE(record.heroDeadCondition());

    // The opposite case: the hero is dead but the steered unit runs, so the battle is not lost.
    field.hero = &hero;
    hero.state = UnitInterface::UnitStateDead;
    controlled.state = UnitInterface::UnitStateRun;
    EXPECT_FALSE(record.heroDeadCondition()) << "the steered unit counts, not the hero";
}

TEST_F(StagePredicates, DelayHoldsOnceTheStageClockReachesIt) {
    // Returns a callable that keeps the 2.5 seconds and compares them with the spawner's stage
    // clock on each call. Reaching the delay is enough: 2.4 is too early, 2.5 holds.
    Record::Condition delay = record.delayCondition(2.5f);
    spawner().stageClock = 2.4f;
    EXPECT_FALSE(delay());
    spawner().stageClock = 2.5f;
    EXPECT_TRUE(delay());
    EXPECT_TRUE(record.delayTimeCondition(0.0f));
}

TEST(StagePredicatesWithoutBattle, ABattleSceneGoneAwayIsNoLongerRead) {
    Record record;
    BattleField field;
    field.heroFort = Fort::create(Fort::HeroFortType);
    field.heroFort->hp = 0;
    {
        // The scene lives only inside this block, and its end must clear the static pointer. The
        // fort keeps 0 hit points afterwards, so the later false comes from the absent scene and
        // not from a changed fort.
        BattleScene scene;
        scene.battleField = &field;
        BattleScene::s_ptrBattleScene = &scene;
        EXPECT_TRUE(record.heroFortDownCondition());
    }
    EXPECT_EQ(BattleScene::s_ptrBattleScene, nullptr);
    EXPECT_FALSE(record.heroFortDownCondition());
}

TEST(StagePredicatesWithoutBattle, ReadNoBattleAndAnswerFalse) {
    BattleScene::s_ptrBattleScene = nullptr;
    Record record;
    // No battle also means no enemies, yet the answer must be false, or a stage could count as
    // cleared before it starts.
    EXPECT_FALSE(record.allEnemyDeadCondition());
    EXPECT_FALSE(record.heroFortDownCondition());
    EXPECT_FALSE(record.enemyFortDownCondition());
    EXPECT_FALSE(record.heroDeadCondition());
    EXPECT_FALSE(record.isHookBossTimeEnd());
}

// The default lists of each mode, named as in SCENARIOS.
struct ModeLists {
    Record::GameModeType mode;
    std::vector<std::string> win;
    std::vector<std::string> lose;
};

// Order counts, as the lists are compared as vectors. Hero death and the fall of the hero's fort
// open all seven lose lists, while the boss's death wins SoloBossMode but loses HookBossMode.
const ModeLists MODE_LISTS[] = {
    {Record::NormalMode,
     {"enemy fort down", "last wave", "all enemies dead"},
     {"hero dead", "hero fort down"}},
    {Record::SoloBossMode, {"boss dead"}, {"hero dead", "hero fort down"}},
    {Record::FightWithAllyMode,
     {"enemy fort down", "last wave", "all enemies dead"},
     {"hero dead", "hero fort down", "ally dead"}},
    {Record::EscortMode, {"prison car arrived"}, {"hero dead", "hero fort down", "prison car destroyed"}},
    {Record::DefendMode, {"defend time over"}, {"hero dead", "hero fort down"}},
    {Record::TerminateEnemyMode, {"target dead"}, {"hero dead", "hero fort down", "target escaped"}},
    {Record::HookBossMode,
     {"hook boss arrived"},
     {"hero dead", "hero fort down", "hook time over", "boss dead"}},
};

TEST_F(StagePredicates, DefaultListsOfEachModeHoldItsPredicatesInOrder) {
    // Identify each bound predicate by the scenarios in which it holds.
    auto identify = [this](const Record::Condition& condition) {
        std::string names;
        for (const Scenario& scenario : SCENARIOS) {
            startBattle();
            scenario.make(field, scene, spawner());
            if (condition()) {
                names += names.empty() ? scenario.name : std::string(" + ") + scenario.name;
            }
        }
        return names;
    };
    for (const ModeLists& lists : MODE_LISTS) {
        SCOPED_TRACE(testing::Message() << "mode " << lists.mode);
        // One record goes through all the modes, so each call must replace the previous list. If
        // it appended, SoloBossMode would show four win conditions after NormalMode's three.
        record.initStageWinCondition(lists.mode);
        record.initStageLoseCondition(lists.mode);
        std::vector<std::string> win, lose;
        for (const auto& condition : record.vWinConditions) {
            win.push_back(identify(condition));
        }
        for (const auto& condition : record.vLoseConditions) {
            lose.push_back(identify(condition));
        }
        EXPECT_EQ(lists.win, win);
        EXPECT_EQ(lists.lose, lose);
    }
}

TEST_F(StagePredicates, ModeOutsideTheSevenLeavesTheListsAsTheyWere) {
    // EscortMode has one win and three lose conditions where NormalMode has three and two, so a
    // silent fall back to NormalMode would change both counts.
    record.initStageWinCondition(Record::EscortMode);
    record.initStageLoseCondition(Record::EscortMode);
    for (int32_t mode : {-1, 7}) {
        record.initStageWinCondition(static_cast<Record::GameModeType>(mode));
        record.initStageLoseCondition(static_cast<Record::GameModeType>(mode));
        EXPECT_EQ(1u, record.vWinConditions.size());
        EXPECT_EQ(3u, record.vLoseConditions.size());
    }
}

TEST_F(StagePredicates, HookModeLosesAsSoonAsTheBossDiesWithHookTimeLeft) {
    record.initStageLoseCondition(Record::HookBossMode);
    auto anyTrue = [this] {
        bool lost = false;
        for (const auto& condition : record.vLoseConditions) {
            // Calling the condition before testing lost makes each one run; with the operands
            // swapped, the rest would be skipped after the first true one.
            lost = condition() || lost;
        }
        return lost;
    };
    EXPECT_FALSE(anyTrue());
    spawner().bossDead = true;
    EXPECT_TRUE(anyTrue());
}

TEST_F(StagePredicates, BoundPredicatesReadTheBattleWhenCalledAndSurviveCopying) {
    Record::Condition bound = record.condition(&Record::bossDeadCondition);
    // The copies are made while the boss is alive, so the later true shows that a copy reads the
    // flag when called and did not store an earlier answer.
    std::vector<Record::Condition> copies(3, bound);
    EXPECT_FALSE(copies[2]());
    spawner().bossDead = true;
    EXPECT_TRUE(copies[2]());
}

// Puts the defend seconds at stage 4 behind three zeros, so a lookup that ignores the stage number
// reads 0. It also registers a player hero, through which the fury kill is seen.
class DefendTime : public StagePredicates {
protected:
    void SetUp() override {
        // Must run first, as the base setup writes its own defend list and sets the stage to 1.
        StagePredicates::SetUp();
        record.vDefendTime = {0, 0, 0, 90};
        Player::getInstance()->m_nCurStage = 4;
        Hero::s_ptrHero = &player;
    }
    void TearDown() override {
        // The static pointer must not outlive the player member, which is destroyed after this
        // function.
        Hero::s_ptrHero = nullptr;
        StagePredicates::TearDown();
    }

    Hero player;
};

TEST_F(DefendTime, IsOverOneSecondAfterTheStagesDefendSeconds) {
    // At 90 defend seconds the stage runs until 91: 90.9 is still too early and 91.0 ends it.
    scene.battleTime = 90.9f;
    EXPECT_FALSE(record.isDefendTimeEnd());
    scene.battleTime = 91.0f;
    EXPECT_TRUE(record.isDefendTimeEnd());
}

TEST_F(DefendTime, IsNeverOverDuringAFuryKill) {
    // Far past the limit of 91, so the fury kill flag alone decides between the two answers.
    scene.battleTime = 500.0f;
    player.inFuryKill = true;
    EXPECT_FALSE(record.isDefendTimeEnd());
    player.inFuryKill = false;
    EXPECT_TRUE(record.isDefendTimeEnd());
}

TEST_F(DefendTime, StageBeyondAShortListIsNeverOver) {
    scene.battleTime = 500.0f;
    // The list has four elements, so stage 5 has no defend time. Reading that as zero seconds
    // would end the stage after one second; the absent value means it does not end this way.
    Player::getInstance()->m_nCurStage = 5;
    EXPECT_FALSE(record.isDefendTimeEnd());
}

} // namespace
