/*
 * Builds whole battles from the stage configuration and the profile and checks what stands on the
 * field, what runs with time and what is left after the battle. A test enters a stage through
 * enterBattle, which replaces the running scene, and then often sets the field's state or goal
 * directly to reach a situation without playing up to it. Some tests edit the chapter's record
 * first, so the edit must come before the battle is entered. Clocks, random values, caches, the
 * profile and the stage configuration are shared by the whole process, so the fixture fixes or
 * restores several of them and a test sets the profile values it relies on.
 */
#include "game/battle/BattleScene.h"
#include "engine/SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/animation/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/RandomDevice.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/bosses/Boss.h"
#include "game/heroes/Hero.h"
#include "game/heroes/MentorData.h"
#include "game/heroes/Selvyne.h"
#include "game/menu/GuideLayer.h"
#include "game/menu/LoadingScene.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfig.h"
#include "game/units/Soldier.h"
#include "game/units/UnitInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Stage = StageConfigBaseInfor;

// Whole battles as the loading screen hands them over: BattleScene::createScene for the profile's
// selected stage, replacing the running scene, on the source assets with the hero's and the stage's
// skeletons cached.
class BattleBuild : public enginetest::SceneFixture {
protected:
    void SetUp() override {
        // A fixed random value and fixed clocks make a battle run the same way each time. The
        // monotonic clock starts at 0 and follows the frames, so game time does not depend on how
        // fast the machine is.
        engine::RandomDevice::setFixedValue(20);
        engine::Clock::setFixedTime(1767225600);
        engine::Clock::setFixedMonotonic(0);
        engine::Clock::setFollowFrames(true);
        engine::FileUtils::getInstance()->setResourceRoot(testsupport::assetsDir());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Battle/CommonEffect.plist");
        SceneFixture::SetUp();
        // The path has to be set before the next line, which uses it to load the hero's skeleton
        // into the cache.
        Hero::SPINE_RES = "Hero/SteelSage/Qzk";
        UnitInterface::addSpine2Cache(Hero::SPINE_RES, Hero::HERO_ARMATURE_SCALE_IN_BATTLE);
        cacheMentorSkeletons();
    }
    // The assisting heroes the stages steer or fight beside, as the loading screen caches them.
    static void cacheMentorSkeletons() {
        for (Mentor::MentorType kind : {Mentor::Selvyne, Mentor::Elsmere, Mentor::TheldrinBear2}) {
            UnitInterface::addSpine2Cache(Mentor::SPINE_RES[kind], Mentor::ARMATURE_SCALE[kind]);
        }
    }
    void TearDown() override {
        // The scene is torn down first, while the skeleton cache and the fixed clocks are still in
        // place. After that the process-wide state is put back, so that it does not carry over to
        // later tests.
        SceneFixture::TearDown();
        UnitInterface::s_skeleRendererCache.clear();
        engine::Clock::useSystemClocks();
        engine::RandomDevice::clearFixedValue();
    }

    // The battle of chapter-stage, running after one frame (a battle left before takes the units'
    // skeletons with it: the messenger's comes again).
    BattleScene* enterBattle(int chapter, int stage) {
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Messenger],
                                      Soldier::ARMATURE_SCALE[Soldier::Messenger]);
        cacheMentorSkeletons();
        // createScene reads the selected stage from the profile, so both values must be set before
        // it is called.
        Player::getInstance()->m_nCurChapter = chapter;
        Player::getInstance()->m_nCurStage = stage;
        engine::Scene* battle = BattleScene::createScene();
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here and null is returned, for the caller's own assertion to stop the test.
        EXPECT_NE(battle, nullptr);
        if (!battle) {
            return nullptr;
        }
        director->replaceScene(battle);
        runFrames(1);
        // The battle layer is expected as the scene's first child, and the static pointer must
        // name the new battle and not the one just replaced.
        EXPECT_EQ(BattleScene::s_ptrBattleScene, battle->getChildren().front());
        return BattleScene::s_ptrBattleScene;
    }

    // Adding 0.5 rounds to the nearest frame. 0.9 s gives 54 frames even if the product comes out
    // slightly under 54, where plain truncation would give 53.
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.f + 0.5f)); }
    // The result refers to the shared configuration itself, so changing it alters the battles
    // entered afterwards. The lists in it are indexed from 0 by stage: stage 6 of a chapter is
    // entry 5. The chapter must exist, since the pointer is used unchecked.
    static Stage& record(int chapter) { return *StageConfig::getInstance()->chapterRecord(chapter); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }
};

TEST_F(BattleBuild, EachStageKindBuildsItsWorld) {
    const struct {
        const char* name;
        int chapter;
        int stage;
        // A fatal assertion inside such a function leaves that function alone, so the loop still
        // goes on to the remaining stages.
        std::function<void(BattleScene&, BattleField&)> check;
    } cases[] = {
        {"a plain stage: the hero steered, the layers in their places", 1, 1,
         [](BattleScene& scene, BattleField& field) {
             Hero* hero = scene.hero.get();
             ASSERT_NE(hero, nullptr);
             EXPECT_EQ(Hero::s_ptrHero, hero);
             // The scene, the static pointer and the field must all name the same hero, because
             // different parts of the battle reach it by different ways.
             EXPECT_EQ(field.hero.get(), hero);
             EXPECT_EQ(field.getControlledUnit(), hero);
             EXPECT_EQ(hero->state, UnitInterface::UnitStateIdle);
             EXPECT_EQ(hero->getParent(), &field);
             EXPECT_EQ(hero->getLocalZOrder(), BattleField::CONTROLLED_UNIT_Z_ORDER);
             EXPECT_EQ(hero->getPosition(), engine::Vec2(visibleWidth() / 3, 145));
             // At the start the hero is the one unit on his side, and he is already listed before
             // the battle runs.
             EXPECT_EQ(field.allyUnits, std::vector<UnitInterface*>{hero});
             EXPECT_EQ(field.getLocalZOrder(), 5);
             ASSERT_NE(scene.dashBoard, nullptr);
             EXPECT_EQ(scene.dashBoard->getLocalZOrder(), 6);
             ASSERT_NE(scene.furyKillStreak, nullptr);
             EXPECT_EQ(scene.furyKillStreak->getLocalZOrder(), 8);
             EXPECT_EQ(scene.worldWidth, 3976);
             EXPECT_EQ(field.gameState, BattleField::GAME_STATE_PREPARE);
             EXPECT_EQ(field.barrier, nullptr);
             // Entered: the background's four layers and both forts.
             ASSERT_NE(scene.prospectLayer, nullptr);
             EXPECT_EQ(scene.prospectLayer->getLocalZOrder(), 1);
             ASSERT_NE(scene.frontLayer, nullptr);
             EXPECT_EQ(scene.frontLayer->getLocalZOrder(), 4);
             ASSERT_NE(field.heroFort.get(), nullptr);
             ASSERT_NE(field.enemyFort.get(), nullptr);
             EXPECT_EQ(field.heroFort->getParent(), &field);
             EXPECT_EQ(field.enemyFort->getParent(), &field);
         }},
        {"a steered assisting hero's stage: no hero, the bear steered at level 25", 2, 6,
         [](BattleScene& scene, BattleField& field) {
             // On this stage the three places that could name a hero are all empty, and the
             // steered unit is found through getControlledUnit alone.
             EXPECT_EQ(scene.hero.get(), nullptr);
             EXPECT_EQ(Hero::s_ptrHero, nullptr);
             EXPECT_EQ(field.hero.get(), nullptr);
             const auto* steered = dynamic_cast<const Mentor*>(field.getControlledUnit());
             ASSERT_NE(steered, nullptr);
             EXPECT_EQ(steered->mentorType, Mentor::TheldrinBear2);
             EXPECT_EQ(steered->level, 25);
             EXPECT_TRUE(steered->controlled);
             EXPECT_EQ(steered->getParent(), &field);
             EXPECT_EQ(steered->getLocalZOrder(), BattleField::CONTROLLED_UNIT_Z_ORDER);
             EXPECT_EQ(steered->getPosition(), engine::Vec2(visibleWidth() / 3, 145));
             EXPECT_EQ(field.allyUnits, std::vector<UnitInterface*>{field.getControlledUnit()});
             ASSERT_NE(scene.dashBoard->heroIcon, nullptr);
             EXPECT_EQ(scene.dashBoard->heroIcon->getTextureFile(), "Dash_TheldrinBear.png");
             ASSERT_NE(scene.dashBoard->heroHpLabel, nullptr);
             // The HUD must show the steered unit's own hit points here, as there is no hero to
             // read them from.
             EXPECT_EQ(scene.dashBoard->heroHpLabel->getString(), std::to_string(steered->hp));
             EXPECT_EQ(scene.dashBoard->heroMaxHpLabel->getString(), std::to_string(steered->maxHp));
         }},
        {"the other steered stage: no hero, the archer steered, the other avatar", 3, 1,
         [](BattleScene& scene, BattleField& field) {
             EXPECT_EQ(Hero::s_ptrHero, nullptr);
             const auto* steered = dynamic_cast<const Mentor*>(field.getControlledUnit());
             ASSERT_NE(steered, nullptr);
             EXPECT_EQ(steered->mentorType, Mentor::Selvyne);
             EXPECT_EQ(steered->hp, Selvyne::STEERED_HP) << "the steered archer's own hit points";
             // The table is indexed from 0, so level 25 is entry 24.
             EXPECT_EQ(steered->attackPower, MentorData::ATTACK[Mentor::Selvyne][24]) << "level 25, no talents";
             EXPECT_EQ(scene.dashBoard->heroHpLabel->getString(), std::to_string(steered->hp));
             ASSERT_NE(scene.dashBoard->heroIcon, nullptr);
             EXPECT_EQ(scene.dashBoard->heroIcon->getTextureFile(), "Dash_Selvyne.png");
         }},
        {"a stage with an ally: the ally hidden beside the hero, for the whole battle", 2, 2,
         [](BattleScene&, BattleField& field) {
             const auto* ally = dynamic_cast<const Mentor*>(field.allyMentor.get());
             ASSERT_NE(ally, nullptr);
             EXPECT_EQ(ally->mentorType, Mentor::Elsmere);
             EXPECT_EQ(ally->level, Player::getInstance()->m_nHeroLv);
             EXPECT_TRUE(ally->permanent);
             EXPECT_TRUE(ally->display);
             // The ally is on the field and in a unit list from the start, although nothing of it
             // can be seen yet.
             EXPECT_FALSE(ally->isVisible());
             EXPECT_EQ(ally->getParent(), &field);
             EXPECT_EQ(ally->getLocalZOrder(), BattleField::SCENARIO_UNIT_Z_ORDER);
             EXPECT_TRUE(field.isOnField(field.allyMentor.get()));
         }},
        {"an escort stage: the cart and the hero beside it", 2, 10,
         [](BattleScene&, BattleField& field) {
             AttackTarget* car = field.prisonCar.get();
             ASSERT_NE(car, nullptr);
             EXPECT_EQ(car->getPosition(), engine::Vec2(3276, 175));
             EXPECT_EQ(car->getLocalZOrder(), BattleField::SCENARIO_UNIT_Z_ORDER);
             // The hero starts 200 to the left of the cart and 30 below it: 3276 - 200 = 3076 and
             // 175 - 30 = 145. On the other stages he starts at a third of the view's width.
             EXPECT_EQ(field.getControlledUnit()->getPosition(), engine::Vec2(3076, 145));
         }},
        {"a chase stage: the messenger waits, facing its way out", 4, 9,
         [](BattleScene&, BattleField& field) {
             // The waves have not begun, so the messenger is the one enemy present.
             ASSERT_EQ(field.enemyUnits.size(), 1u);
             const auto* messenger = dynamic_cast<const Soldier*>(field.enemyUnits.front());
             ASSERT_NE(messenger, nullptr);
             EXPECT_EQ(messenger->soldierType, Soldier::Messenger);
             EXPECT_EQ(messenger->facing, 1);
             EXPECT_EQ(messenger->state, UnitInterface::UnitStateIdle);
             EXPECT_EQ(messenger->getLocalZOrder(), BattleField::SCENARIO_UNIT_Z_ORDER);
             EXPECT_EQ(messenger->getPosition(), engine::Vec2(visibleWidth() * 0.5f + 200, 145));
         }},
        {"a barrier stage: the world ends at the barrier", 1, 2,
         [](BattleScene& scene, BattleField& field) {
             // The plain stage is 3976 wide. Here the world stops at 2200, and the barrier at 2135
             // stands 65 short of that edge.
             EXPECT_EQ(scene.worldWidth, 2200);
             ASSERT_NE(field.barrier, nullptr);
             EXPECT_EQ(field.barrier->getPosition(), engine::Vec2(2135, 195));
             EXPECT_FLOAT_EQ(field.barrier->getScale(), 0.9f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene* scene = enterBattle(c.chapter, c.stage);
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->battleField, nullptr);
        c.check(*scene, *scene->battleField);
    }
}

TEST_F(BattleBuild, TheCameraFollowsTheHeroEveryFrameButAtTheResultOrWhenLetGo) {
    BattleScene* scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    BattleField& field = *scene->battleField;
    Hero& hero = *scene->hero.get();
    // The camera works by moving the field: to show the unit a third of the way across the view,
    // the field shifts by that third minus the unit's position. With a view 1136 wide and the hero
    // at 2000, that is about 379 - 2000 = -1621.
    const float offset = visibleWidth() / 3 - 2000;
    const struct {
        const char* name;
        BattleField::GameState state;
        bool follow;
        bool moves;
    } cases[] = {
        {"before the battle", BattleField::GAME_STATE_PREPARE, true, true},
        {"running", BattleField::GAME_STATE_RUNNING, true, true},
        {"let go", BattleField::GAME_STATE_RUNNING, false, false},
        {"the dialogue's camera", BattleField::GAME_STATE_DIALOGUE_CAMERA, true, false},
        {"at the result", BattleField::GAME_STATE_RESULT, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field goes back to 0 before each case, so a camera that stands still reads 0 and not
        // the shift left by the case before.
        field.setPosition(0, 0);
        field.gameState = c.state;
        field.followCamera = c.follow;
        hero.setPositionX(2000);
        runFrames(1);
        EXPECT_FLOAT_EQ(field.getPositionX(), c.moves ? offset : 0.f);
        if (c.moves) {
            // The back layer moves three quarters as far as the field, which makes it look farther
            // away.
            EXPECT_FLOAT_EQ(scene->backLayer->getPositionX(), offset * 0.75f);
        }
    }
}

TEST_F(BattleBuild, TheClockRunsOnlyWhileTheBattleRunsUnheld) {
    BattleScene* scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    BattleField& field = *scene->battleField;
    Hero& hero = *scene->hero.get();
    hero.hp = 100;
    // Each entry stops the clock in its own way and then undoes it, so the next one starts from a
    // battle that runs freely.
    const struct {
        const char* name;
        std::function<void()> hold;
        std::function<void()> release;
    } holds[] = {
        {"before the battle", [&] { field.gameState = BattleField::GAME_STATE_PREPARE; },
         [&] { field.gameState = BattleField::GAME_STATE_RUNNING; }},
        {"an in-battle dialogue", [&] { field.dialogueActive = true; },
         [&] { field.dialogueActive = false; }},
        {"a fury kill", [&] { hero.inFuryKill = true; }, [&] { hero.inFuryKill = false; }},
        {"a dead hero", [&] { hero.hp = 0; }, [&] { hero.hp = 100; }},
        {"a fallen fort", [&] { field.heroFort->hp = 0; }, [&] { field.heroFort->hp = 100; }},
    };
    field.gameState = BattleField::GAME_STATE_RUNNING;
    for (const auto& h : holds) {
        h.hold();
        const float before = scene->battleTime;
        runFrames(6);
        // The comparison is exact: held, the clock may not gain even a fraction of a frame.
        // Checking it again after the release shows that this cause, and nothing left over, had
        // stopped it.
        EXPECT_EQ(scene->battleTime, before) << h.name;
        h.release();
        runFrames(6);
        EXPECT_GT(scene->battleTime, before) << h.name << " released";
    }
    // Waiting for a dialogue is not the same as having one on screen. The state alone leaves the
    // clock running, while dialogueActive above stopped it.
    field.gameState = BattleField::GAME_STATE_WAIT_DIALOGUE;
    const float before = scene->battleTime;
    runFrames(6);
    EXPECT_GT(scene->battleTime, before) << "the clock runs while the waves wait for a dialogue";
    EXPECT_EQ(std::count(field.allyUnits.begin(), field.allyUnits.end(), &hero), 1) << "a dead hero stayed";
}

// Where an assisting hero is steered there is no hero: what reads the hero reads "no hero" (no fury kill
// holds the waves, the defend timer has nobody to count for, the escort has nobody to move), and the
// battle clock stands.
TEST_F(BattleBuild, AStageWithoutAHeroRunsItsWavesAndItsDefendTimerWithTheSteeredUnitButNotItsClock) {
    BattleScene* scene = enterBattle(2, 6);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(Hero::s_ptrHero, nullptr);
    BattleField& field = *scene->battleField;
    field.curGoal = {Stage::GoalDefendTime, 0, 1000, nullptr, 0};
    field.gameState = BattleField::GAME_STATE_RUNNING;
    runSeconds(2);
    EXPECT_EQ(scene->battleTime, 0.f) << "the clock never runs on a steered stage";
    // The wave clock moves in steps of 0.1 s, so it can be one step behind the 2 s that were run.
    // The tolerance of 0.11 allows for that step and little more.
    EXPECT_NEAR(EnemyCreateManager::getInstance()->waveClock, 2.f, 0.11f) << "the waves come";
    // The timer is called by hand with one second. The progress is 1 afterwards, so the two
    // seconds before it had added nothing.
    scene->updateDefendTime(1.f);
    EXPECT_EQ(field.curGoal.progress, 1) << "the steered unit defends";

    // Entry 5 is stage 6, which becomes an escort stage for the battle entered next. It still has
    // no hero, so the cart must be built in its place with nobody to put beside it.
    record(2).vGameModes[5] = Stage::EscortMode;
    scene = enterBattle(2, 6);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->battleField->prisonCar.get(), nullptr);
    EXPECT_EQ(scene->battleField->prisonCar.get()->getPosition(), engine::Vec2(3276, 175));
}

TEST_F(BattleBuild, AWinOrALossIsHandledOnceAndEndsAtTheResult) {
    for (BattleField::GameState end : {BattleField::GAME_STATE_WIN, BattleField::GAME_STATE_LOSE}) {
        BattleScene* scene = enterBattle(1, 1);
        ASSERT_NE(scene, nullptr);
        // The alert and the delayed step below stand for things still under way when the battle
        // ends, and both have to be stopped by the ending.
        scene->showRedAlert();
        bool stepRan = false;
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                  engine::CallFunc::create([&] { stepRan = true; })));
        // The state is written straight to the field, so the scene has to notice it in its own
        // update during the next frame.
        scene->battleField->gameState = end;
        runFrames(1);
        EXPECT_EQ(scene->battleField->gameState, BattleField::GAME_STATE_RESULT) << end;
        EXPECT_FALSE(scene->isRedAlertShown()) << end;
        // One second is twice the delay of the pending step, so the step would have run by now if
        // its action were still alive.
        runSeconds(1);
        EXPECT_FALSE(stepRan) << "the scene's pending steps die at the end, " << end;
    }
}

TEST_F(BattleBuild, TheWaveTickAndTheDefendTimerRunEverySecondOfTheirStates) {
    BattleScene* scene = enterBattle(2, 2); // an ally stage: the defend timer runs
    ASSERT_NE(scene, nullptr);
    BattleField& field = *scene->battleField;
    // The battle has not started yet, and the stage clock is expected to run even then. Taking the
    // difference makes the frame already run by enterBattle irrelevant.
    const float start = EnemyCreateManager::getInstance()->stageClock;
    runSeconds(1);
    EXPECT_NEAR(EnemyCreateManager::getInstance()->stageClock - start, 1.f, 0.11f) << "a tick every 0.1 s";

    // The hero is given hit points because the defend timer needs a living defender to count for.
    scene->hero.get()->hp = 100;
    // The ally's death would lose the battle, which then counts nothing more.
    record(2).vLoseConditions.clear();
    // A dialogue on screen holds the clock (at 0 here), not the timer.
    const struct {
        Stage::StageGoalType goal;
        BattleField::GameState state;
        bool allyDead;
        int counted; // in 2 s
    } cases[] = {
        {Stage::GoalDefendTime, BattleField::GAME_STATE_PREPARE, false, 0},
        {Stage::GoalDefendTime, BattleField::GAME_STATE_WAIT_DIALOGUE, false, 2},
        {Stage::GoalProtectAlly, BattleField::GAME_STATE_WAIT_DIALOGUE, false, 0},
        {Stage::GoalProtectAlly, BattleField::GAME_STATE_RUNNING, true, 0},
        {Stage::GoalProtectAlly, BattleField::GAME_STATE_RUNNING, false, 2},
    };
    for (const auto& c : cases) {
        field.curGoal = {c.goal, 0, 1000, nullptr, 0};
        field.gameState = c.state;
        // The dialogue is switched on together with the waiting state and off for the rest, so one
        // case cannot leave it active for the next.
        field.dialogueActive = c.state == BattleField::GAME_STATE_WAIT_DIALOGUE;
        scene->battleTime = 0;
        EnemyCreateManager::getInstance()->allyDead = c.allyDead;
        // Two seconds give two counts where the timer applies, as it adds 1 per second.
        runSeconds(2);
        EXPECT_EQ(field.curGoal.progress, c.counted) << c.goal << " in state " << c.state;
    }
}

TEST_F(BattleBuild, TheHookTimerCountsDownToZeroOnlyWhileLuring) {
    BattleScene* scene = enterBattle(3, 4);
    ASSERT_NE(scene, nullptr);
    // Stage 4 is entry 3 of the chapter's list.
    EXPECT_EQ(scene->hookSeconds, record(3).vHookBossTime[3]) << "the stage's hook time";
    scene->hookSeconds = 2;
    scene->battleField->curGoal.goalType = Stage::GoalKillEnemies;
    // The extra 0.1 s puts the end of the run clearly past the second tick, so an unchanged value
    // is not just a tick that has yet to come.
    runSeconds(2.1f);
    EXPECT_EQ(scene->hookSeconds, 2) << "another goal";
    scene->battleField->curGoal.goalType = Stage::GoalLureHookBoss;
    // Four ticks from a start of 2 would reach -2 without a lower limit.
    runSeconds(4.1f);
    EXPECT_EQ(scene->hookSeconds, 0) << "never below 0";
}

TEST_F(BattleBuild, TheMusicFollowsTheModeAndThePreBattleLines) {
    const struct {
        int chapter;
        int stage;
        bool lines;
        const char* music;
    } cases[] = {
        {1, 1, false, "Audio/BattleField/battle_bgm2.ogg"},
        {1, 1, true, "Audio/BattleField/battle_bgm.ogg"},
        {1, 10, true, "Audio/BattleField/battle_boss_bgm.ogg"},
        {1, 10, false, "Audio/BattleField/battle_boss_bgm.ogg"},
    };
    for (const auto& c : cases) {
        BattleScene* scene = enterBattle(c.chapter, c.stage);
        ASSERT_NE(scene, nullptr);
        // The list gets one line or none, since the choice of music depends on whether there are
        // lines and not on what they say.
        scene->preDialogueLines.assign(c.lines ? 1 : 0, L"Hero：Go");
        // Entering the stage has already picked music for its real lines, so it is chosen anew
        // here for the lines just set.
        scene->playBackgroundMusic();
        EXPECT_EQ(audio()->getBackgroundMusicPath(), c.music)
            << c.chapter << "-" << c.stage << " " << c.lines;
        EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    }
}

TEST_F(BattleBuild, TheSoundListHoldsTheStagesKindsInOrderThenTheFixedPaths) {
    // Shaman is named before Grunt and Grunt appears in both waves, yet the list expected below
    // has Grunt's sounds first and each kind once. The boss entry adds nothing here, because 1-1
    // has no boss.
    record(1).vStageWaves[0] = {
        {{{Soldier::Shaman, 1, false}, {Soldier::Grunt, 2, false}}, 1, Stage::FormRow, 1500},
        {{{Soldier::Grunt, 1, false}, {Stage::NEXT_BOSS_KIND, 1, false}}, 2, Stage::FormRow, 1500}};
    BattleScene* scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> expected;
    for (Soldier::SoldierType kind : {Soldier::Grunt, Soldier::Shaman}) {
        expected.insert(expected.end(), Soldier::SOUNDS[kind].begin(), Soldier::SOUNDS[kind].end());
    }
    expected.insert(expected.end(), BattleScene::FIXED_BATTLE_SOUNDS.begin(),
                    BattleScene::FIXED_BATTLE_SOUNDS.end());
    EXPECT_EQ(scene->battleSounds, expected);
    for (const std::string& sound : scene->battleSounds) {
        EXPECT_TRUE(audio()->isEffectPreloaded(sound + ".ogg")) << sound;
    }

    // With a boss its sounds follow, and then the silent kinds' empty names go.
    record(1).vStageWaves[1] = record(1).vStageWaves[0];
    scene = enterBattle(1, 2);
    ASSERT_NE(scene, nullptr);
    // The fixed paths are taken off the end so that the boss's sounds can go behind those of the
    // soldiers, and they are put back last.
    expected.erase(expected.end() - static_cast<long>(BattleScene::FIXED_BATTLE_SOUNDS.size()),
                   expected.end());
    const std::vector<std::string>& bossSounds = Boss::SOUNDS[record(1).vBossTypes[0][0]];
    expected.insert(expected.end(), bossSounds.begin(), bossSounds.end());
    // This comes before the fixed paths return, so the empty names are taken out of the soldiers'
    // and the boss's part.
    expected.erase(std::remove(expected.begin(), expected.end(), std::string()), expected.end());
    expected.insert(expected.end(), BattleScene::FIXED_BATTLE_SOUNDS.begin(),
                    BattleScene::FIXED_BATTLE_SOUNDS.end());
    EXPECT_EQ(scene->battleSounds, expected);

    record(1).vStageWaves[0].clear();
    scene = enterBattle(1, 1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->battleSounds, std::vector<std::string>(BattleScene::FIXED_BATTLE_SOUNDS.begin(),
                                                            BattleScene::FIXED_BATTLE_SOUNDS.end()))
        << "a stage without waves: the fixed paths only";
    EXPECT_EQ(scene->battleSounds.front(), "Audio/BattleField/Battle/battle_begin");
    EXPECT_EQ(scene->battleSounds.back(), "Audio/MainMenu/back_button_click");
}

TEST_F(BattleBuild, LeavingDuringABossesSlowMotionLeavesTheNextScreenAtNormalSpeed) {
    ASSERT_NE(enterBattle(1, 1), nullptr);
    // The time scale is set by hand, as a boss's death would leave it. The scheduler belongs to
    // the director and outlives the battle, so the slow speed would carry on into the next scene.
    director->getScheduler()->setTimeScale(Boss::BOSS_DIE_TIME_SCALE);
    director->replaceScene(engine::Scene::create());
    runFrames(1);
    EXPECT_EQ(director->getScheduler()->getTimeScale(), 1.f);
}

TEST_F(BattleBuild, LeavingUnloadsOnlyWhatTheMainMenuDoesNotShare) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("Battle/AttackAndEffect3.plist");
    // The two lists differ by one sheet. CommonEffect is in both and has to stay, while
    // AttackAndEffect3 is in the battle's list alone and has to go.
    LoadingScene::s_vMainMenuResource = {"Battle/CommonEffect.png"};
    LoadingScene::s_vBattleResource = {"Battle/CommonEffect.png", "Battle/AttackAndEffect3.png"};
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "UI/Battle/BattleArmature/BattleArmature_3.ExportJson");
    // Both frames must be present beforehand, or finding one of them missing at the end would
    // prove nothing.
    ASSERT_NE(frames->getSpriteFrameByName("unit_life_bg.png"), nullptr);
    ASSERT_NE(frames->getSpriteFrameByName("Boss_Gorvash.png"), nullptr);
    ASSERT_NE(enterBattle(1, 1), nullptr);

    director->replaceScene(engine::Scene::create());
    // The old battle is gone and its unloading is done within two frames of the change of scenes.
    runFrames(2);
    EXPECT_EQ(BattleScene::s_ptrBattleScene, nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("unit_life_bg.png"), nullptr) << "shared with the main menu";
    EXPECT_EQ(frames->getSpriteFrameByName("Boss_Gorvash.png"), nullptr) << "the battle's own";
    EXPECT_EQ(engine::ArmatureDataManager::getInstance()->getArmatureData("BattleArmature_3"), nullptr);
    // The units' skeletons leave the cache with the battle, which is why enterBattle puts the
    // messenger's back before it builds the next one.
    EXPECT_EQ(UnitInterface::s_skeleRendererCache.count(Soldier::SPINE_RES[Soldier::Messenger]), 0u);
    EXPECT_EQ(UnitInterface::s_skeleRendererCache.count(Hero::SPINE_RES), 1u) << "the hero's stays";
}

// No battle is entered here: the question is answered from the profile's step mask and its mentor
// records alone.
TEST(BattleSceneLessons, TheSummonLessonIsDueOnceBothBattleLessonsAreDoneWithTheChieftainChosen) {
    constexpr uint32_t FIRST_BATTLE = 1u << 1;
    constexpr uint32_t WALKTHROUGH = 1u << 6;
    constexpr uint32_t SUMMON = 1u << 12;
    // A slot of -1 stands for a chieftain who is owned but not chosen for the dashboard.
    const auto chieftain = [](int32_t slot) {
        Mentor::BasicInfo record;
        record.m_eType = Mentor::BovrakChieftain2;
        record.m_nDashBoardIndex = slot;
        return record;
    };
    // This mentor holds a slot but is of another kind, so he must neither make the lesson due nor
    // stop the search for the chieftain behind him.
    Mentor::BasicInfo other;
    other.m_eType = Mentor::Orvenko2;
    other.m_nDashBoardIndex = 1;
    // The lesson needs bits 1 and 6 set, bit 12 clear and a chieftain with a slot. With two
    // chieftain records the first one decides: slots -1 and then 1 give false although the second
    // is chosen.
    const struct {
        const char* name;
        uint32_t mask;
        std::vector<Mentor::BasicInfo> mentors;
        bool due;
    } cases[] = {
        {"both lessons done, the chieftain in slot 2",
         FIRST_BATTLE | WALKTHROUGH,
         {other, chieftain(2)},
         true},
        {"the walk-through not done", FIRST_BATTLE, {chieftain(1)}, false},
        {"the first battle not done", WALKTHROUGH, {chieftain(1)}, false},
        {"the summon lesson done", FIRST_BATTLE | WALKTHROUGH | SUMMON, {chieftain(1)}, false},
        {"the chieftain not chosen", FIRST_BATTLE | WALKTHROUGH, {chieftain(-1), other}, false},
        {"the first chieftain record counts",
         FIRST_BATTLE | WALKTHROUGH,
         {chieftain(-1), chieftain(1)},
         false},
        {"no chieftain record", FIRST_BATTLE | WALKTHROUGH, {other}, false},
    };
    Player* player = Player::getInstance();
    for (const auto& c : cases) {
        player->m_nGuideStep2 = c.mask;
        player->m_vMentorInfos = c.mentors;
        EXPECT_EQ(BattleScene::isBovrakChieftainCdReady(), c.due) << c.name;
    }
}

// A whole battle adds, on entering, the tutorial overlays the profile still needs (z 9999, "GuideLayer").
TEST_F(BattleBuild, AWholeBattleAddsTheTutorialOverlaysTheProfileStillNeeds) {
    constexpr uint32_t FIRST_BATTLE = 1u << 1;
    constexpr uint32_t WALKTHROUGH = 1u << 6;
    Mentor::BasicInfo chieftain;
    chieftain.m_eType = Mentor::BovrakChieftain2;
    chieftain.m_nDashBoardIndex = 1;
    const struct {
        const char* name;
        uint32_t mask;
        int stage;
        std::vector<Mentor::BasicInfo> mentors;
        int kind; // of the overlay, NO_LAYOUT for none
        // After 1.3 s the walk-through of 1-2 already holds the game, as that stage has no opening
        // lines and starts at once. On 1-1 nobody has tapped the lines away, so its lesson has not
        // begun.
        bool pausedLater;
    } cases[] = {
        {"the first battle", 0, 1, {}, GuideLayer::BATTLE1_LAYOUT, false},
        {"the walk-through of 1-2", FIRST_BATTLE, 2, {}, GuideLayer::BATTLE2_LAYOUT, true},
        {"the summon lesson", FIRST_BATTLE | WALKTHROUGH, 3, {chieftain}, GuideLayer::BATTLE1_LAYOUT, false},
        {"every lesson done", FIRST_BATTLE | WALKTHROUGH, 2, {}, GuideLayer::NO_LAYOUT, false},
    };
    Player* player = Player::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->m_nGuideStep2 = c.mask;
        player->m_vMentorInfos = c.mentors;
        BattleScene* scene = enterBattle(1, c.stage);
        ASSERT_NE(scene, nullptr);
        auto* guide = scene->getChildByName<GuideLayer*>("GuideLayer");
        // With both battle lessons done and no chieftain in the profile nothing is left to teach,
        // so there must be no overlay, and the checks below would have nothing to look at.
        if (c.kind == GuideLayer::NO_LAYOUT) {
            EXPECT_EQ(guide, nullptr);
            continue;
        }
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->getLocalZOrder(), 9999);
        // The summon lesson uses the same layout as the first battle, so this value does not tell
        // the two apart.
        EXPECT_EQ(guide->layoutKind, c.kind);
        EXPECT_EQ(GuideLayer::s_ptrGuideLayer.get(), guide);
        runSeconds(1.3f);
        EXPECT_EQ(director->isPaused(), c.pausedLater);
        EXPECT_EQ(guide->isPanelVisible(1), c.pausedLater);
        // The walk-through leaves the director paused, and the case after it needs a running one
        // to enter its battle.
        director->resume();
    }
}

} // namespace
