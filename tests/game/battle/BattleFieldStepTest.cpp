/*
 * Steps the battlefield a frame at a time and checks which units it updates, puffs with smoke,
 * freezes or slices. The tests place units in a small arena, set the states of the field, scene
 * and hero directly, run frames and read the counters and states that the step leaves on the
 * units. The slicing test builds up its counts from one swipe to the next, so its steps depend on
 * their order.
 */
#include "engine/ui/TextAtlas.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/units/Soldier.h"
#include "support/BattleArena.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::ArenaUnit;

class BattleFieldStep : public testsupport::BattleArena {
protected:
    ArenaUnit* standingEnemy(float x) { return placeBystander(true, x, 100); }
};

TEST_F(BattleFieldStep, TheFieldStandsStillOnceTheBattleEndsAndWhileADialogueShows) {
    ArenaUnit* enemy = standingEnemy(1000);
    // The cases run in this order and share one field, so each builds on the one before: waiting
    // without a dialogue keeps the waiting state and only turns the dialogue off. That is also why
    // battleOver has to be taken back after its case.
    const struct {
        const char* name;
        std::function<void()> set;
        bool moves;
    } cases[] = {
        {"running", [&] { field()->gameState = BattleField::GAME_STATE_RUNNING; }, true},
        {"won", [&] { field()->gameState = BattleField::GAME_STATE_WIN; }, false},
        {"lost", [&] { field()->gameState = BattleField::GAME_STATE_LOSE; }, false},
        {"at the result", [&] { field()->gameState = BattleField::GAME_STATE_RESULT; }, false},
        {"the battle over",
         [&] {
             field()->gameState = BattleField::GAME_STATE_RUNNING;
             battleScene()->battleOver = true;
         },
         false},
        {"waiting with a dialogue on screen",
         [&] {
             battleScene()->battleOver = false;
             field()->gameState = BattleField::GAME_STATE_WAIT_DIALOGUE;
             EnemyCreateManager::getInstance()->dialogueOn = true;
         },
         false},
        {"waiting without one", [&] { EnemyCreateManager::getInstance()->dialogueOn = false; }, true},
        {"the dialogue's camera", [&] { field()->gameState = BattleField::GAME_STATE_DIALOGUE_CAMERA; },
         true},
    };
    for (const auto& c : cases) {
        c.set();
        const int before = enemy->updates;
        runFrames(1);
        EXPECT_EQ(enemy->updates - before, c.moves ? 1 : 0) << c.name;
    }
}

TEST_F(BattleFieldStep, SoldiersButTheSummonedSkeletonEnterInASmokePuff) {
    // The puff is one extra child on the soldier: the Grunt gains it on entering, the summoned
    // skeleton keeps its count.
    for (Soldier::SoldierType kind : {Soldier::Grunt, Soldier::SummonSkeleton}) {
        cacheSkeleton(Soldier::SPINE_RES[kind], Soldier::ARMATURE_SCALE[kind]);
        Soldier* soldier = Soldier::CreateSoldier(kind);
        ASSERT_NE(soldier, nullptr);
        const size_t children = soldier->getChildrenCount();
        field()->addUnit2BattleField(soldier, 1500, 0);
        EXPECT_EQ(soldier->getChildrenCount(), children + (kind == Soldier::Grunt ? 1 : 0)) << kind;
    }
}

TEST_F(BattleFieldStep, TheEndFreezesTheEnemiesAndTheAssistingSideButNotTheHerosSide) {
    ArenaUnit* enemy = standingEnemy(1000);
    // Both units are on the same side and differ only in isHero, so the test shows that this flag,
    // and not the side, spares a unit from the freeze.
    ArenaUnit* heroSide =
        place(makeUnit(FIGHTER, false, 100, [](ArenaUnit& unit) { unit.isHero = true; }), 400);
    ArenaUnit* helper = place(makeUnit(FIGHTER, false), 450);
    for (ArenaUnit* unit : {enemy, heroSide, helper}) {
        // All three begin running, so that idle can only come from the call under test.
        unit->setState(UnitInterface::UnitStateRun, "", true);
    }
    field()->setUnitsIdleAfterBattleFinishAndHideProjectiles();
    EXPECT_EQ(enemy->state, UnitInterface::UnitStateIdle);
    EXPECT_EQ(helper->state, UnitInterface::UnitStateIdle);
    EXPECT_EQ(heroSide->state, UnitInterface::UnitStateRun) << "the hero's side keeps its state";
}

TEST_F(BattleFieldStep, ASwipeSlicesEachEnemyUnderItOnceAndHitsHeavyAtMostEveryTenthOfASecond) {
    ArenaUnit* first = standingEnemy(600);
    ArenaUnit* second = standingEnemy(610);
    ArenaUnit* away = standingEnemy(900);
    field()->hero = hero();
    hero()->furySlicing = true;
    hero()->furySwipeId = 1;
    // The point lies between the enemies at 600 and 610 and far from the one at 900, so one swipe
    // touches exactly two.
    battleScene()->slicePoint = engine::Vec2(605, 245);
    const float fieldX = field()->getPositionX();
    runFrames(1);
    EXPECT_EQ(first->state, UnitInterface::UnitStateAttacked) << "the heavy hit";
    runFrames(1);
    EXPECT_GT(field()->getPositionX(), fieldX) << "and its shake";
    EXPECT_NE(second->state, UnitInterface::UnitStateAttacked) << "inside the lock: counted only";
    EXPECT_EQ(first->furySliceCount, 1);
    EXPECT_EQ(second->furySliceCount, 1);
    EXPECT_EQ(away->furySliceCount, 0);
    EXPECT_EQ(hero()->sliceCount, 2);
    ASSERT_NE(battleScene()->dashBoard, nullptr);
    EXPECT_EQ(battleScene()->dashBoard->furySliceCounter->getString(), "2");

    // This outlasts the tenth of a second between heavy hits, so if the count stays at 2 it is the
    // swipe's id that holds it. A new id then lets both be counted again, 2 + 2 = 4.
    runSeconds(0.2f);
    EXPECT_EQ(hero()->sliceCount, 2) << "once per swipe";
    hero()->furySwipeId = 2;
    runFrames(1);
    EXPECT_EQ(hero()->sliceCount, 4);
    EXPECT_EQ(first->furySliceId, 2);

    hero()->furySlicing = false;
    // A fresh id would count both enemies again, so only the ended swipe phase can keep the count
    // at 4.
    hero()->furySwipeId = 3;
    runFrames(1);
    EXPECT_EQ(hero()->sliceCount, 4) << "only in the swipe phase";
}

} // namespace
