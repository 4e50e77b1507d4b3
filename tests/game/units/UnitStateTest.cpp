/*
 * Drives units through their states and checks what follows: which changes setState refuses or
 * renames, how fast animations play, how a dying boss slows the battle, and when the hit-point
 * bar, red alert and flash-kill button show. Tests call setState or beAttacked or write the
 * fields, then read the result at once or after running frames. Two time scales are at work: the
 * scheduler's slows the whole battle, while the skeleton's own changes only its animation. The
 * hero pointer and the player's chapter and stage are shared state that also decides the speed, so
 * they are set before the state change.
 */
#include "engine/director/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/profile/Player.h"
#include "game/units/Soldier.h"
#include "host/SceneDump.h"
#include "support/BattleArena.h"
#include "support/TestBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using testsupport::ArenaUnit;

class UnitStates : public testsupport::BattleArena {
protected:
    ArenaUnit* fighter(bool enemy) { return place(makeUnit(FIGHTER, enemy), enemy ? 1500.f : 500.f); }

    Boss* boss() { return place(testsupport::TestBoss::create(Boss::GorvashType, false, BOSS), 1500); }

    // One scale for the whole battle, not for a unit; it is 1 at normal speed.
    float schedulerTimeScale() const { return director->getScheduler()->getTimeScale(); }
};

TEST_F(UnitStates, StateChangesRefusedKeptOrRenamed) {
    using Step = std::function<void(ArenaUnit&)>;
    // Builds a step that calls setState later, on the unit of the case. Where a step names no
    // animation the state supplies its own: 0 idle, 1 run, 3 attacked, 4 dead.
    auto set = [](int state, const char* name, bool loop = true) {
        return [=](ArenaUnit& unit) { unit.setState(state, name, loop); };
    };
    struct Case {
        const char* name;
        Step prepare;
        Step change;
        // The state can differ from the one asked for. A unit in state 7 already playing "run"
        // stays in 7 when state 1, which also plays "run", is requested.
        int expectedState;
        const char* expectedAnimation;
    };
    // Some cases are pairs that differ in one flag: state 6 is final with isHero and can be left
    // without it, and state 8 is final only with isOneKill.
    const Case cases[] = {
        {"death is final", set(4, "", false), set(0, ""), 4, "dead"},
        {"the hero's victory is final",
         [&](ArenaUnit& unit) {
             unit.isHero = true;
             set(6, "dead3")(unit);
         },
         set(1, ""), 6, "dead3"},
        {"another unit leaves state 6", set(6, "dead3"), set(1, ""), 1, "run"},
        {"a flash-killed soldier's death is final",
         [&](ArenaUnit& unit) {
             unit.isOneKill = true;
             set(8, "dead2", false)(unit);
         },
         set(0, ""), 8, "dead2"},
        {"a unit the flash kill cannot kill leaves state 8", set(8, "dead2", false), set(0, ""), 0, "idle"},
        {"the same animation keeps the state number",
         [&](ArenaUnit& unit) {
             set(0, "")(unit);
             set(7, "run")(unit);
         },
         set(1, ""), 7, "run"},
        {"idle2 is not interrupted by idle", set(5, "idle2"), set(0, ""), 5, "idle2"},
        {"idle2 gives way to a run", set(5, "idle2"), set(1, ""), 1, "run"},
        {"the variant hit animation",
         [](ArenaUnit& unit) { unit.variantAnimation = unit.attacked2Supported = true; }, set(3, ""), 3,
         "attacked2"},
        {"no variant without support", [](ArenaUnit& unit) { unit.variantAnimation = true; }, set(3, ""), 3,
         "attacked"},
        {"the variant death", [](ArenaUnit& unit) { unit.variantAnimation = unit.dead3Supported = true; },
         set(4, "", false), 4, "dead3"},
        {"a flash kill ends in the second death",
         [](ArenaUnit& unit) {
             unit.isOneKill = unit.dead2Supported = true;
             // Exactly -999 marks a flash kill for deadAfterAttacked. With dead2Supported it ends
             // in state 8 and "dead2"; the next case lacks that animation and falls back to state
             // 4 and "dead".
             unit.hp = -999;
         },
         [](ArenaUnit& unit) { unit.deadAfterAttacked(); }, 8, "dead2"},
        {"a flash kill without a second death",
         [](ArenaUnit& unit) {
             unit.isOneKill = true;
             unit.hp = -999;
         },
         [](ArenaUnit& unit) { unit.deadAfterAttacked(); }, 4, "dead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaUnit* unit = fighter(false);
        c.prepare(*unit);
        c.change(*unit);
        EXPECT_EQ(unit->state, c.expectedState);
        EXPECT_EQ(unit->getArmatureAnimationName(), c.expectedAnimation);
        // Matters for the two flash kills: the -999 must not be left in the hit points once the
        // death is handled.
        EXPECT_GE(unit->hp, 0);
    }
}

TEST_F(UnitStates, TheHitAnimationNeverLoops) {
    ArenaUnit* unit = fighter(false);
    // Keeps the unit from going idle when the animation ends, which would hide a second loop.
    unit->idlesAtLoopEnd = false;
    unit->setState(UnitInterface::UnitStateAttacked, "", true);
    // The player's side plays its hit at normal speed, so 1.98 s would fit three loops. The
    // request to loop is ignored and just one completion arrives.
    runSeconds(3 * 0.66f);
    EXPECT_EQ(unit->completions, std::vector<std::string>{"attacked:1"});
    EXPECT_EQ(unit->skeleton->getTrackLoopCount(0), 1);
}

TEST_F(UnitStates, AnimationSpeedByStateSideAndFuryKill) {
    struct Case {
        const char* name;
        bool boss;
        bool enemy;
        bool fury;
        int state;
        float expected;
    };
    // A scale of 2 is 0.66 s played in 0.33 s. Fury kill replaces that speed-up: the enemy's hit
    // drops from 2 to 1, and a boss's to 0.5.
    const Case cases[] = {
        {"an enemy's 0.66 s hit is played in 0.33 s", false, true, false, 3, 2.f},
        {"the player's unit plays its hit as it is", false, false, false, 3, 1.f},
        {"fury kill: an enemy runs slowed", false, true, true, 1, 0.33f},
        {"fury kill: an enemy's hit at its own speed", false, true, true, 3, 1.f},
        {"fury kill: a boss's hit at half its speed", true, true, true, 3, 0.5f},
        {"fury kill: a boss's death at half its speed", true, true, true, 4, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the state change, since the speed is read right after setState with no frame
        // in between.
        hero()->inFuryKill = c.fury;
        // The cast gives both branches a common type; a Boss pointer and an ArenaUnit pointer do
        // not convert to each other.
        UnitInterface* unit = c.boss ? static_cast<UnitInterface*>(boss()) : fighter(c.enemy);
        // Starts from idle so that the tested state is a real change and not the animation already
        // playing.
        unit->setState(UnitInterface::UnitStateIdle, "", true);
        unit->setState(c.state, "", false);
        EXPECT_FLOAT_EQ(unit->skeleton->getTimeScale(), c.expected);
    }
}

TEST_F(UnitStates, WithoutAHeroAnEnemysHitIsNotSpedUp) {
    // The same hit plays at 2 in the table above. On an ordinary stage that speed-up needs a hero.
    Hero::s_ptrHero = nullptr;
    ArenaUnit* enemy = fighter(true);
    enemy->setState(UnitInterface::UnitStateAttacked, "", true);
    EXPECT_FLOAT_EQ(enemy->skeleton->getTimeScale(), 1.f);
}

TEST_F(UnitStates, ABossDyingSlowsTheBattleUntilItsDeathHasPlayed) {
    Boss* dying = boss();
    dying->setState(UnitInterface::UnitStateDead, "", false);
    EXPECT_TRUE(EnemyCreateManager::getInstance()->bossDead);
    EXPECT_FLOAT_EQ(dying->timeScale, Boss::BOSS_DIE_TIME_SCALE);
    EXPECT_FLOAT_EQ(schedulerTimeScale(), Boss::BOSS_DIE_TIME_SCALE);
    // 1.5 s of "dead" at its time scale 0.5 is 3 s of action time: 6 s of frames at half speed.
    const int frames = runUntil([&] { return schedulerTimeScale() == 1.f; }, 400);
    // Six seconds at 60 frames each are 360. The limit of 400 makes a scale that never returns
    // fail here instead of looping forever.
    EXPECT_NEAR(frames, 360, 2);
}

TEST_F(UnitStates, ABossTakenOffWhileDyingDoesNotLeaveTheBattleSlowed) {
    Boss* dying = boss();
    const engine::WeakRef<UnitInterface> gone(dying);
    dying->setState(UnitInterface::UnitStateDead, "", false);
    // Takes the boss off at the next frame, long before its death has played.
    dying->removeNow = true;
    runFrames(1);
    ASSERT_TRUE(gone.expired());
    const int frames = runUntil([&] { return schedulerTimeScale() == 1.f; }, 400);
    // The same 360 frames as with the boss still there, so the return to normal speed must not
    // hang on the boss's own animation or actions. The tolerance covers the frame already run.
    EXPECT_NEAR(frames, 360, 2);
}

TEST_F(UnitStates, AHitShowsTheBarForThreeSecondsAfterTheLastOne) {
    ArenaUnit* unit = fighter(true);
    ASSERT_NE(unit->hpBarBg, nullptr);
    ASSERT_NE(unit->hpBar, nullptr);
    // The bar sits at the top of the unit, at the height taken from its skeleton.
    EXPECT_FLOAT_EQ(unit->hpBarBg->getPositionY(), unit->getUnitHeight());
    EXPECT_FALSE(unit->hpBarBg->isVisible());

    unit->beAttacked(nullptr, 25, true, 0);
    EXPECT_FLOAT_EQ(unit->hpBar->getPercent(), 75.f);
    runSeconds(2);
    unit->beAttacked(nullptr, 25, true, 0);
    // The second hit came at 2 s, so this is 4.9 s: past the first hit's end at 3 s, before the
    // second's at 5 s. A timer that was not restarted would have hidden the bar by now.
    runSeconds(2.9f);
    EXPECT_TRUE(unit->hpBarBg->isVisible()) << "3 s from the second hit";
    runSeconds(0.2f);
    EXPECT_FALSE(unit->hpBarBg->isVisible());

    // Takes the last 50 of 100 hit points. A hit normally shows the bar, but this one kills.
    unit->beAttacked(nullptr, 50, true, 0);
    EXPECT_EQ(unit->state, UnitInterface::UnitStateDead);
    runFrames(1);
    EXPECT_FALSE(unit->hpBarBg->isVisible()) << "never shown once dead";
    EXPECT_FLOAT_EQ(unit->hpBar->getPercent(), 0.f);
}

TEST_F(UnitStates, TheSteeredUnitDrivesTheRedAlertAtThirtyPercent) {
    ArenaUnit* steered = fighter(false);
    steered->controlled = true;
    steered->speed = 0;
    struct Case {
        int32_t hp;
        int32_t maxHp;
        bool shown;
    };
    // The limit itself counts as low: 30 of 100 warns, 31 does not. All cases run on one unit, so
    // the full 100 after 30 also checks that the alert goes off again.
    const Case cases[] = {
        {31, 100, false}, {30, 100, true}, {100, 100, false},
        {1, 100, true},   {0, 0, false}, // no maximum: nothing to warn about (last: it has no hit points
                                         // left)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " of " << c.maxHp);
        steered->hp = c.hp;
        steered->maxHp = c.maxHp;
        // The alert follows the unit's update, not the write to its fields, so one frame has to
        // pass.
        runFrames(1);
        EXPECT_EQ(battleScene()->isRedAlertShown(), c.shown);
    }
}

TEST_F(UnitStates, TheFlashKillButtonGoesOffAtNormalSpeedOnly) {
    struct Case {
        const char* name;
        bool hero;
        int state;
        float schedulerScale;
        bool stillOn;
    };
    // Idle switches the effect off only for the hero, and only at scale 1. State 5 switches it off
    // for another unit too, while the hero's state 22 leaves it on.
    const Case cases[] = {
        {"the hero idle", true, 0, 1.f, false},
        {"the hero idle while a flash-kill chance is open", true, 0, Hero::FLASH_KILL_TIME_SCALE, true},
        {"another unit idle", false, 0, 1.f, true},
        {"another unit in a state of its own", false, 5, 1.f, false},
        {"the hero in its flash kill", true, 22, 1.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaUnit* unit = makeUnit(FIGHTER, false, 100, [&](ArenaUnit& made) { made.isHero = c.hero; });
        // Written directly, so setState neither refuses the number nor starts an animation for it.
        unit->state = c.state;
        battleScene()->setForwardButtonEffect(true);
        director->getScheduler()->setTimeScale(c.schedulerScale);
        // Called by hand with a fixed frame time, so the changed scheduler scale cannot alter the
        // step itself.
        unit->onUpdate(enginetest::kFrame);
        EXPECT_EQ(battleScene()->isForwardButtonEffectOn(), c.stillOn);
    }
}

TEST_F(UnitStates, WhileHitOnlyTheMessengerLooksForWhatToAttack) {
    place(makeUnit(FIGHTER, false, 100, [](ArenaUnit& unit) { unit.speed = 0; }), 960);
    ArenaUnit* hit = place(makeUnit(FIGHTER, true, 100, [](ArenaUnit& unit) { unit.speed = 0; }), 1000);
    auto* messenger = new Soldier(Soldier::Messenger);
    // Filled in between construction and initialisation, so that the soldier is set up as an enemy
    // on the skeleton the arena has cached.
    messenger->skeletonRes = FIGHTER;
    messenger->isEnemy = true;
    // The target stands at 960 and the messenger at 1000: 40 apart, so within reach.
    messenger->attackRange = 50;
    place(engine::initAndAutorelease(messenger), 1000);
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    hit->state = UnitInterface::UnitStateAttacked;
    messenger->setState(UnitInterface::UnitStateAttacked, "", false);
    // One step by hand for each, so the outcome is that of a single update from the hit state.
    hit->onUpdate(enginetest::kFrame);
    messenger->onUpdate(enginetest::kFrame);
    EXPECT_EQ(hit->state, UnitInterface::UnitStateAttacked);
    // The messenger's idle step never attacks: it runs on.
    EXPECT_EQ(messenger->state, UnitInterface::UnitStateRun);
}

TEST_F(UnitStates, TheOrcWarriorsDebuffEndsAfterTenSeconds) {
    ArenaUnit* unit = place(makeUnit(FIGHTER, true, 100, [](ArenaUnit& made) { made.speed = 0; }), 1500);
    engine::Node* effect = engine::Node::create();
    unit->addChild(effect);
    unit->gorvashDebuff = true;
    unit->gorvashDebuffEffect = effect;
    runSeconds(9.9f);
    // 9.9 s have passed here and 10.1 s at the next check, which brackets the ten seconds.
    EXPECT_TRUE(unit->gorvashDebuff);
    runSeconds(0.2f);
    EXPECT_FALSE(unit->gorvashDebuff);
    // The counter goes back to zero, so another debuff would get its full time.
    EXPECT_FLOAT_EQ(unit->gorvashDebuffTime, 0.f);
    // The removed node may already be freed, so its address is only compared and never followed.
    EXPECT_EQ(unit->getChildren().end(),
              std::find(unit->getChildren().begin(), unit->getChildren().end(), effect));
}

TEST_F(UnitStates, OnAStageWithASteeredAssistingHeroEveryUnitGetsTheDeathAndHitTiming) {
    Hero::s_ptrHero = nullptr; // no hero on such a stage
    Player::getInstance()->m_nCurChapter = 2;
    Player::getInstance()->m_nCurStage = 6;
    // Checked first, because the speed below proves nothing if the stage does not count. Chapter 2
    // stage 6 and chapter 3 stage 1 do; chapter 2 stage 5 does not.
    ASSERT_TRUE(BattleScene::isControlledMentorStage());
    ArenaUnit* enemy = fighter(true);
    enemy->setState(UnitInterface::UnitStateAttacked, "", true);
    // The enemy's hit is sped up here although there is no hero, unlike on an ordinary stage.
    EXPECT_FLOAT_EQ(enemy->skeleton->getTimeScale(), 2.f);

    Player::getInstance()->m_nCurStage = 5;
    EXPECT_FALSE(BattleScene::isControlledMentorStage());
    Player::getInstance()->m_nCurChapter = 3;
    Player::getInstance()->m_nCurStage = 1;
    EXPECT_TRUE(BattleScene::isControlledMentorStage());
}

TEST_F(UnitStates, TheDumpShowsWhatAUnitShows) {
    ArenaUnit* unit = fighter(true);
    unit->isOneKill = true; // a soldier: any hit interrupts it
    unit->beAttacked(nullptr, 40, true, 0);
    runFrames(1);
    const std::vector<std::string> lines = host::dumpTree(unit);
    // Looks for the text anywhere in the dump, because animation and bar are on lines of different
    // nodes. The bar's 60 is 100 less the hit of 40.
    auto shows = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(shows("animation=\"attacked\"")) << testing::PrintToString(lines);
    EXPECT_TRUE(shows("percent=60")) << testing::PrintToString(lines);
}

TEST_F(UnitStates, AnEliteKeepsItsBarShown) {
    ArenaUnit* elite =
        place(makeUnit(FIGHTER, true, 100, [](ArenaUnit& unit) { unit.hpBarAlwaysShown = true; }), 1500);
    EXPECT_TRUE(elite->hpBarBg->isVisible());
    elite->beAttacked(nullptr, 10, true, 0);
    // Half a second beyond the 3 s after which an ordinary unit's bar is hidden.
    runSeconds(3.5f);
    EXPECT_TRUE(elite->hpBarBg->isVisible());
}

TEST_F(UnitStates, AFlashKilledEliteShowsNoBarAgain) {
    ArenaUnit* elite = place(makeUnit(FIGHTER, true, 100,
                                      [](ArenaUnit& unit) {
                                          unit.hpBarAlwaysShown = true;
                                          unit.isOneKill = true;
                                          unit.dead2Supported = true;
                                          unit.removeOnDeath = false; // stays on the field, dead
                                      }),
                             1500);
    elite->beAttacked(nullptr, 10, true, 0); // its bar's 3 s start
    runSeconds(1);
    // The flash kill: the bar hidden, the death in state 8.
    elite->hpBarBg->setVisible(false);
    elite->hp = -999;
    elite->deadAfterAttacked();
    ASSERT_EQ(elite->state, Soldier::SOLDIER_STATE_DEAD2);
    // Brings the time since the hit to 3.5 s, so its 3 s timer has run out. For a living elite the
    // bar would still be shown then.
    runSeconds(2.5f);
    EXPECT_FALSE(elite->hpBarBg->isVisible()) << "the earlier hit's timer must not bring it back";

    // A hit that happens to end at -999 is a flash-kill death too: no bar for it.
    ArenaUnit* other = place(makeUnit(FIGHTER, true, 1,
                                      [](ArenaUnit& unit) {
                                          unit.isOneKill = true;
                                          unit.dead2Supported = true;
                                      }),
                             1600);
    // 1 - 1000 = -999, the very value that marks a flash kill, so an ordinary hit ends in the
    // second death here.
    other->beAttacked(nullptr, 1000, true, 0);
    ASSERT_EQ(other->state, Soldier::SOLDIER_STATE_DEAD2);
    runFrames(1);
    EXPECT_FALSE(other->hpBarBg->isVisible());
}

} // namespace
