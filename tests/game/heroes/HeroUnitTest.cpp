// The hero on the field: its attack road on its stand-in skeleton, the joystick's run, dash and back-off,
// the panda suit's area blow, and death.
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/DashBoard.h"
#include "game/heroes/HeroFieldFixture.h"
#include "game/services/RandomScript.h"
#include "game/stage/StageConfig.h"

#include <gtest/gtest.h>

namespace {

using herotest::HeroField;
using S = Soldier;
using Direction = BattleScene::JoyStick_Direction;

constexpr const char* BACK_STEP_SOUND = "Audio/BattleField/Hero/backWard.ogg";

TEST_F(HeroField, TheAttacksEventsHitOneOneAndAHalfTimesTheAttackKillTheSoldierAndTheHeroIdles) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(Hero::s_ptrHero, fighter);
    EXPECT_EQ(battleScene()->hero.get(), fighter);
    EXPECT_EQ(field()->hero.get(), fighter);
    EXPECT_TRUE(field()->isOnField(fighter));
    fighter->criticalRate = 0.5f; // a draw of 50 is critical, 100 is not
    const int32_t attack = fighter->attackPower;
    ASSERT_GT(attack, 0);
    // The second strike is doubled by its critical, and the third is one and a half times the
    // attack, cut to a whole number. An attack of 66 gives 66, 132 and 99, and the soldier gets
    // exactly their sum, 297, so that only the third strike kills it.
    const int32_t first = attack, second = attack * 2, third = static_cast<int32_t>(attack * 1.5f);
    S* soldier = grunt(1150, first + second + third);
    ASSERT_NE(soldier, nullptr);
    // With the joystick at rest the hero attacks an enemy in reach by itself.
    joystick(BattleScene::JOYSTICK_NONE);

    runUntil([fighter] { return fighter->state == Hero::UnitStateAttack; }, 10);
    EXPECT_EQ(animationOf(fighter), "attack");
    // Each strike rolls its critical first: the script sits right before each one.
    struct Strike {
        const char* name;
        float time; // of the event in "attack"
        int critical;
        int32_t dealt;
    };
    const Strike strikes[] = {
        {"attack1", 0.2f, 100, first},
        {"attack2", 0.6f, 50, second},
        {"attack3", 1.1f, 100, third},
    };
    int32_t hp = soldier->hp;
    for (const Strike& strike : strikes) {
        SCOPED_TRACE(strike.name);
        runToTrackTime(strike.time);
        // The run has stopped just short of the event, so the name must still be the old one.
        // Scripting the roll here and stepping one frame ties the draw to this strike alone.
        EXPECT_NE(fighter->currentAttackName, strike.name);
        Util::scriptRandom({strike.critical});
        runFrames(1);
        EXPECT_EQ(Util::scriptedRandomLeft(), 0u);
        EXPECT_EQ(fighter->currentAttackName, strike.name);
        hp -= strike.dealt;
        EXPECT_EQ(soldier->hp, hp);
        // The damage is also looked up as text in the soldier's node dump, so the number shown to
        // the player is checked along with the hit points.
        EXPECT_TRUE(dumpShows(soldier, "text=\"" + std::to_string(strike.dealt) + "\""));
        EXPECT_TRUE(dumpShows(fighter, "animation=\"attack\""));
    }
    EXPECT_TRUE(fighter->isHeavyAttack);
    EXPECT_EQ(soldier->state, S::UnitStateDead);

    runUntil([fighter] { return fighter->state == Hero::UnitStateIdle; }, 60);
    EXPECT_TRUE(fighter->attackFinished);
    EXPECT_TRUE(dumpShows(fighter, "animation=\"idle\""));
    EXPECT_TRUE(dumpShows(battleScene()->dashBoard, "percent=100"));
    // Setting the fields alone is not what moves the bar; addCurrentHP follows, and 3000 of 4000
    // shows as 75 percent.
    fighter->maxHp = fighter->hp = 4000;
    fighter->addCurrentHP(-1000);
    EXPECT_TRUE(dumpShows(battleScene()->dashBoard, "percent=75"));
}

TEST_F(HeroField, ADoubleTapDashesFourHundredTwentyFivePixelsClampedAtTheFieldsEdges) {
    struct Row {
        const char* label;
        float from;
        Direction direction;
        float to;
        int32_t state;
        size_t backSteps;
    };
    const float rightEdge = static_cast<float>(BattleScene::WORLD_WIDTH) - 150.f;
    // A free dash covers 425 px, so 1000 becomes 1425 or 575. From 400 to the left it would end at
    // -25 and is held at 150; on the right the limit is 150 px before the world's end. Only the
    // left dash plays the back-step sound.
    const Row rows[] = {
        {"right", 1000, BattleScene::JOYSTICK_RIGHT, 1425, Hero::HeroStateDashRight, 0},
        {"left", 1000, BattleScene::JOYSTICK_LEFT, 575, Hero::HeroStateDashLeft, 1},
        {"right into the edge", 3600, BattleScene::JOYSTICK_RIGHT, rightEdge, Hero::HeroStateDashRight, 0},
        {"left into the edge", 400, BattleScene::JOYSTICK_LEFT, 150, Hero::HeroStateDashLeft, 1},
    };
    Hero* runner = placeHero(1000);
    ASSERT_NE(runner, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        joystick(BattleScene::JOYSTICK_NONE);
        runner->setPositionX(row.from);
        // A second at rest lets the previous row's dash finish, so each row starts from idle.
        runSeconds(1.f);
        ASSERT_EQ(runner->state, Hero::UnitStateIdle);
        // Cleared for each row, because the sound is counted per dash.
        audio()->clearEvents();
        doubleTap(row.direction);
        runFrames(1);
        EXPECT_EQ(runner->state, row.state);
        // The request is used up by the frame that starts the dash, so one double tap cannot dash
        // twice.
        EXPECT_FALSE(battleScene()->dashRequested);
        runSeconds(Hero::DASH_TIME);
        EXPECT_FLOAT_EQ(runner->getPositionX(), row.to);
        EXPECT_EQ(audio()->countEffectPlays(BACK_STEP_SOUND), row.backSteps);
    }
}

TEST_F(HeroField, LeftFromIdleBacksOffLeftAgainSoonAfterRunsAndRightDuringABackOffRunsAtOnce) {
    Hero* runner = placeHero(2000);
    ASSERT_NE(runner, nullptr);
    runSeconds(0.5f);
    ASSERT_EQ(runner->state, Hero::UnitStateIdle);

    joystick(BattleScene::JOYSTICK_LEFT);
    runFrames(2);
    EXPECT_EQ(runner->state, Hero::HeroStateBackOff);
    EXPECT_EQ(animationOf(runner), "houtui");
    // Starting a back-off uses up its readiness, which returns only after a delay. This flag
    // decides below whether left from idle backs off again or runs.
    EXPECT_FALSE(runner->backOffReady);
    EXPECT_NE(runner->getActionByTag(BattleScene::BACK_OFF_ACTION_TAG), nullptr);
    runSeconds(0.3f);
    EXPECT_LT(runner->getPositionX(), 2000.f); // carried left, still facing right
    EXPECT_FLOAT_EQ(runner->skeleton->getRotationSkewY(), 0.f);

    // One frame at rest brings the hero back to idle, from which the next push to the left is
    // judged.
    joystick(BattleScene::JOYSTICK_NONE);
    runFrames(1);
    EXPECT_EQ(runner->state, Hero::UnitStateIdle);
    joystick(BattleScene::JOYSTICK_LEFT);
    runFrames(1);
    EXPECT_EQ(runner->state, Hero::UnitStateRun); // the back-off is not ready again yet
    EXPECT_EQ(runner->facing, -1);
    // The readiness comes back during the run, but a back-off starts from idle and so does not
    // interrupt it.
    runSeconds(1.f);
    EXPECT_TRUE(runner->backOffReady);
    EXPECT_EQ(runner->state, Hero::UnitStateRun); // a running hero keeps running

    joystick(BattleScene::JOYSTICK_NONE);
    runFrames(1);
    joystick(BattleScene::JOYSTICK_LEFT);
    runFrames(1);
    ASSERT_EQ(runner->state, Hero::HeroStateBackOff);
    // Still well inside the back-off, so the push to the right has to break it off, not wait for
    // its end.
    runSeconds(0.2f);
    joystick(BattleScene::JOYSTICK_RIGHT);
    const float x = runner->getPositionX();
    runFrames(1);
    EXPECT_EQ(runner->state, Hero::UnitStateRun);
    EXPECT_EQ(runner->facing, 1);
    runFrames(2);
    EXPECT_GT(runner->getPositionX(), x);
}

// A skill or a flash kill fired during a back-off is not cut short when the back-off ends with the
// joystick still held.
TEST_F(HeroField, TheEndOfABackOffLeavesASkillFiredMeanwhilePlaying) {
    Hero* runner = placeHero(2000);
    ASSERT_NE(runner, nullptr);
    // The second state is the one numbered just before HeroStateFlashKill2. Both are cast to
    // int32_t so that the list has a single element type.
    for (int32_t skillState : {int32_t(Hero::HeroStateWhirlWind), int32_t(Hero::HeroStateFlashKill2 - 1)}) {
        SCOPED_TRACE(Hero::ARMATURE_STATE[static_cast<size_t>(skillState)]);
        joystick(BattleScene::JOYSTICK_NONE);
        // Long enough for the readiness used up by the previous pass to return; without it, left
        // would start a run.
        runSeconds(1.1f);
        ASSERT_TRUE(runner->backOffReady);
        joystick(BattleScene::JOYSTICK_LEFT);
        runFrames(1);
        ASSERT_EQ(runner->state, Hero::HeroStateBackOff);
        // The skill starts about 0.85 s into the back-off and the check comes 0.2 s later. The
        // readiness returns in between, with left held throughout, and this must not replace the
        // skill's state.
        runSeconds(0.85f);
        runner->setState(skillState, Hero::ARMATURE_STATE[static_cast<size_t>(skillState)], false);
        runSeconds(0.2f);
        EXPECT_TRUE(runner->backOffReady);
        EXPECT_EQ(runner->state, skillState);
        runner->setState(Hero::UnitStateIdle, "", true);
    }
}

TEST_F(HeroField, ReleasedWithNothingInReachTheHeroIdlesOnlyAfterTheAttacksLastHit) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    // No criticals, and a soldier with far more hit points than the blows can take, so only its
    // move out of reach can end the attack.
    fighter->criticalRate = 0.f;
    S* soldier = grunt(1150, 100000);
    ASSERT_NE(soldier, nullptr);
    runUntil([fighter] { return fighter->state == Hero::UnitStateAttack; }, 10);
    runUntil([fighter] { return fighter->currentAttackName == "attack1"; }, 30);
    EXPECT_FALSE(fighter->attackFinished);
    soldier->setPositionX(3000); // out of reach

    // Until "attackEnd1" the blow goes on; then the hero lowers its weapon and idles.
    while (fighter->skeleton->getTrackTime(0) + enginetest::kFrame < 0.4f) {
        runFrames(1);
        ASSERT_EQ(fighter->state, Hero::UnitStateAttack);
    }
    // The loop stopped one frame short of 0.4 s on the track, so this frame reaches the event. The
    // lowering state shows first and idle follows one frame later.
    runFrames(1);
    EXPECT_EQ(fighter->state, Hero::HeroStateAttack2Idle1);
    EXPECT_TRUE(fighter->attackFinished);
    runFrames(1);
    EXPECT_EQ(fighter->state, Hero::UnitStateIdle);
}

TEST_F(HeroField, ThePandaSuitsBlowHitsTheScreenAheadAndTheFortWithinTwoThirdsAndShakesTheWorld) {
    // The suit is set before the hero is placed, since the hero takes its skin and attack from it.
    Player::getInstance()->m_eHeroSuit = Equipment::Panda;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "UI/Battle/BattleBG/1/BattleBg1-1.plist");
    field()->createFort();
    field()->curGoal = {StageConfigBaseInfor::GoalDestroyEnemyFort, 0, 0, nullptr,
                        0}; // the fort's hits count in full
    const Fort* fort = field()->enemyFort.get();
    ASSERT_NE(fort, nullptr);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const int reach = static_cast<int>(width * 2.f / 3.f);
    ASSERT_GT(reach, 300);
    // The hero's fort reference is its x + two half widths; the fort's near side is 2 / 3 of the way
    // between the other suits' reach and the panda's.
    const float fortNear = fort->getPositionX() - fort->getContentSize().width / 2;
    // The distance from the hero's fort reference to the fort is the midpoint of 300 and reach,
    // too far for the shorter reach and close enough for the panda's. With a screen 1280 wide,
    // reach is 853 and the distance about 576.
    const float heroX = fortNear - static_cast<float>(300 + reach) / 2.f - 2.f * 52.f;
    Hero* fighter = placeHero(heroX);
    ASSERT_NE(fighter, nullptr);
    fighter->criticalRate = 0.f;
    EXPECT_EQ(fighter->skeleton->getSkin(), "Qzk_02");
    EXPECT_EQ(fighter->getSuitAttackState(), Hero::HeroStatePanda2);
    // The camera: the hero stands 100 px into the screen.
    field()->setPositionX(100.f - heroX);
    // Adding this to a screen x gives the field x: the hero at screen 100 comes out at heroX
    // again.
    const float screenToField = heroX - 100.f;

    S* inReach = grunt(heroX + 150, 10000);
    // These two stand 320 and 280 px before the screen's right edge. The first is hit and the
    // second is not, which puts the blow's limit between them.
    S* farOnScreen = grunt(screenToField + width - 320, 10000);
    S* pastTheMargin = grunt(screenToField + width - 280, 10000);
    S* behind = grunt(heroX - 150, 10000);
    ASSERT_TRUE(inReach && farOnScreen && pastTheMargin && behind);
    const int32_t fortHp = fort->hp;

    runUntil([fighter] { return fighter->state == Hero::HeroStatePanda; }, 10);
    EXPECT_EQ(animationOf(fighter), "attackPanda");
    // Read before the blow lands, as the resting height for the shake below.
    const float restY = field()->getPositionY();
    runUntil([inReach] { return inReach->hp < 10000; }, 60);
    const int32_t blow = static_cast<int32_t>(static_cast<float>(fighter->attackPower) * 1.5f);
    EXPECT_EQ(fighter->currentAttackName, "attackPanda");
    EXPECT_EQ(inReach->hp, 10000 - blow);
    EXPECT_EQ(farOnScreen->hp, 10000 - blow);
    EXPECT_EQ(pastTheMargin->hp, 10000);
    EXPECT_EQ(behind->hp, 10000);
    EXPECT_EQ(fort->hp, fortHp - blow);
    // The shake moves the field up and down, so the lowest point over ten frames is kept; a single
    // frame might catch it near its resting height.
    float lowest = restY;
    for (int frame = 0; frame < 10; ++frame) {
        runFrames(1);
        lowest = std::min(lowest, field()->getPositionY());
    }
    EXPECT_LT(lowest, restY - 10.f); // the world shook down
}

TEST_F(HeroField, ADeadHeroPlaysDeadThenDead2AndStaysDownWhateverTheJoystickDoes) {
    Hero* fighter = placeHero(1000);
    ASSERT_NE(fighter, nullptr);
    runSeconds(0.2f);
    fighter->defence = 0; // the whole hit lands
    fighter->beAttacked(nullptr, fighter->hp, false, 0);
    // The hero's own death is final at once, unlike that of a clone, whose flag stays false.
    EXPECT_TRUE(fighter->deathFinal);
    EXPECT_EQ(fighter->state, Hero::UnitStateDead);
    EXPECT_EQ(animationOf(fighter), "dead");
    runUntil([fighter] { return fighter->state == Hero::HeroStateDead2; }, 120);
    EXPECT_EQ(animationOf(fighter), "dead2");

    // At 150 px ahead a living, idle hero would attack this soldier within a few frames, so its
    // untouched hit points at the end show that the dead one never strikes.
    S* soldier = grunt(1150, 1000);
    ASSERT_NE(soldier, nullptr);
    const float x = fighter->getPositionX();
    for (Direction direction : {BattleScene::JOYSTICK_NONE, BattleScene::JOYSTICK_RIGHT,
                                BattleScene::JOYSTICK_LEFT, BattleScene::JOYSTICK_NONE}) {
        SCOPED_TRACE(direction);
        doubleTap(direction);
        // Longer than a dash or a back-off takes, so a movement started by the double tap would
        // show in the position.
        runSeconds(1.2f);
        EXPECT_EQ(fighter->state, Hero::HeroStateDead2);
        EXPECT_EQ(animationOf(fighter), "dead2");
        EXPECT_FLOAT_EQ(fighter->getPositionX(), x);
    }
    EXPECT_EQ(soldier->hp, 1000);
    EXPECT_TRUE(field()->isOnField(fighter)); // the lose test reads the dead hero on the field
}

} // namespace
