/*
 * Sends simulated touches into a battle and reads back what they do to the joystick, the dash, the
 * fury swipe and the flash kill. BattleTouch enters chapter 1 stage 1, which stops at its
 * pre-battle lines, so tests that need a fight call startRunning first. They then write the state
 * they need straight into the scene, field, hero or soldier, touch a point, and run frames where
 * the effect takes time. JoystickLayout builds the same battle under two screen widths and checks
 * only the geometry of the touch areas.
 */
#include "engine/director/Scheduler.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/battle/DashBoard.h"
#include "game/menu/GuideLayer.h"
#include "game/units/Soldier.h"
#include "support/WholeBattle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

engine::Vec2 middleOf(const engine::Rect& rect) {
    return engine::Vec2(rect.getMidX(), rect.getMidY());
}

// The battle's touches on chapter 1 stage 1 (two pre-battle lines), started unless a case says so.
class BattleTouch : public testsupport::WholeBattle {
protected:
    void SetUp() override {
        WholeBattle::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use scene()
        // and hero() without checking that the battle exists.
        ASSERT_NE(enterBattle(1, 1), nullptr);
    }
    // Skips to the last pre-battle line, index 1 of the two here, waits, and taps once so that the
    // tap moves past the end and the field starts running. The tap lands away from the joystick,
    // so no direction is left set. The ASSERT leaves only this helper; the calling test would
    // still go on.
    void startRunning() {
        scene().preDialogueIndex = static_cast<int32_t>(scene().preDialogueLines.size()) - 1;
        runSeconds(1.1f);
        touchBegan(engine::Vec2(568, 500));
        runFrames(1);
        ASSERT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    }
    // These points are worked out from the scene's rectangles at each call, so they stay right
    // after a test enters another battle or changes the screen.
    engine::Vec2 left() const { return middleOf(scene().joyStickLeftRect); }
    engine::Vec2 right() const { return middleOf(scene().joyStickRightRect); }
    engine::Vec2 flashKill() const { return middleOf(scene().flashKillButtonRect); }
    // A fixed point that has to lie outside both joystick halves and the flash-kill button;
    // several tests count on a touch here going unclaimed.
    static engine::Vec2 elsewhere() { return engine::Vec2(568, 500); }
    Hero& hero() const { return *scene().hero.get(); }
    // A soldier on the field `ahead` px in front of the hero's front edge.
    Soldier* soldierAhead(float ahead) {
        // The skeleton has to be cached for this soldier type before one is created; entering the
        // battle caches only the Messenger's and the hero's.
        UnitInterface::addSpine2Cache(Soldier::SPINE_RES[Soldier::Grunt], Soldier::ARMATURE_SCALE[Soldier::Grunt]);
        Soldier* soldier = Soldier::CreateSoldier(Soldier::Grunt);
        EXPECT_NE(soldier, nullptr);
        if (soldier) {
            // Both half widths are added so that `ahead` is the gap between the two edges and not
            // between the two positions: with 5 the soldier is within reach, with 300 the hero
            // must dash first.
            field().addUnit2BattleField(soldier, hero().getPositionX() + hero().halfWidth + soldier->halfWidth + ahead,
                                        0);
            soldier->setState(UnitInterface::UnitStateIdle, "", true);
        }
        return soldier;
    }
};

TEST_F(BattleTouch, EachStateAndPlaceRoutesTheTouch) {
    startRunning();
    // The cases run in this order on one battle and build on each other: the second turns touch
    // back on after the first, and the fourth relies on the third having ended its dialogue.
    // Points are functions too, so that each is computed only when its case runs.
    const struct {
        const char* name;
        std::function<void()> set;
        std::function<engine::Vec2()> place;
        bool claimed;
        std::function<void()> check;
    } cases[] = {
        {"touch off", [&] { scene().touchEnabled = false; }, [&] { return left(); }, false,
         [&] { EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE); }},
        {"the dialogue's camera moving",
         [&] {
             scene().touchEnabled = true;
             field().gameState = BattleField::GAME_STATE_DIALOGUE_CAMERA;
         },
         [&] { return left(); }, false, [&] { EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE); }},
        {"the in-battle dialogue's lines: the next one (here past the last: the dialogue ends)",
         [&] {
             field().gameState = BattleField::GAME_STATE_WAIT_DIALOGUE;
             spawner().dialogueOn = true;
         },
         [&] { return left(); }, true,
         [&] {
             EXPECT_FALSE(spawner().dialogueOn);
             EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE);
         }},
        {"halted at a marker without lines yet: the joystick", [&] { field().gameState = BattleField::GAME_STATE_WAIT_DIALOGUE; },
         [&] { return left(); }, true, [&] { EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_LEFT); }},
        {"the left half",
         [&] {
             // The case before left the joystick pressed to the left, so the touch is ended first;
             // otherwise the direction checked below could be a leftover.
             touchEnded();
             field().gameState = BattleField::GAME_STATE_RUNNING;
         },
         [&] { return left(); }, true,
         [&] {
             EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_LEFT);
             EXPECT_FLOAT_EQ(scene().joyStickLeft->getScaleX(), BattleScene::JOYSTICK_CLICK_SCALE);
             EXPECT_FLOAT_EQ(scene().joyStickRight->getScaleX(), 1.f);
         }},
        {"the right half", [&] { touchEnded(); }, [&] { return right(); }, true,
         [&] {
             EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_RIGHT);
             EXPECT_FLOAT_EQ(scene().joyStickLeft->getScaleX(), 1.f);
             EXPECT_FLOAT_EQ(scene().joyStickRight->getScaleX(), BattleScene::JOYSTICK_CLICK_SCALE);
         }},
        {"the flash-kill button", [&] { touchEnded(); }, [&] { return flashKill(); }, false,
         [&] { EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE); }},
        {"elsewhere", [] {}, [] { return elsewhere(); }, false, [] {}},
        {"elsewhere in the fury kill's swipe",
         [&] {
             hero().furySlicing = true;
             // Starts from a mark that is not zero, so that the 0 checked afterwards shows that
             // beginning a swipe clears the old mark.
             hero().sliceMark = 2;
         },
         [] { return elsewhere(); }, true, [&] { EXPECT_EQ(hero().sliceMark, 0); }},
    };
    for (const auto& c : cases) {
        // The state is set before the point is computed and touched, and checked with no frame in
        // between: the routing has to take effect within the touch itself.
        c.set();
        EXPECT_EQ(touchBegan(c.place()), c.claimed) << c.name;
        c.check();
    }
}

TEST_F(BattleTouch, APreBattleTapMovesTheLinesOnAndClaimsNothing) {
    runSeconds(1.1f);
    ASSERT_EQ(field().gameState, BattleField::GAME_STATE_PREPARE);
    EXPECT_FALSE(touchBegan(left()));
    EXPECT_EQ(scene().preDialogueIndex, 1);
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE) << "the joystick does not react";
}

TEST_F(BattleTouch, TheFingerDragsAcrossTheHalvesAndASlideOffIgnoresTheRestOfTheTouch) {
    startRunning();
    engine::GLView* view = director->getOpenGLView();
    // The view is driven directly with touch ids, since the slid-off flag belongs to one touch
    // from its beginning to its end.
    view->handleTouchBegan(1, left());
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_LEFT);
    view->handleTouchMoved(1, right());
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_RIGHT);
    view->handleTouchMoved(1, left());
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_LEFT);
    view->handleTouchMoved(1, elsewhere());
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE);
    EXPECT_TRUE(scene().joyStickSlidOff);
    view->handleTouchMoved(1, right());
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE) << "the rest of the touch is ignored";
    view->handleTouchEnded(1, right());
    EXPECT_FALSE(scene().joyStickSlidOff);

    // The first touch has ended and cleared the slid-off flag, so it can't be what keeps the
    // joystick still here; this touch was not claimed when it began.
    view->handleTouchBegan(2, elsewhere());
    view->handleTouchMoved(2, left());
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_NONE) << "a touch begun elsewhere makes no moves";
    view->handleTouchEnded(2, left());
}

TEST_F(BattleTouch, TwoJoystickTouchesWithinAFifthOfASecondAskForADashAndAThirdStartsAnew) {
    startRunning();
    touchBegan(right());
    touchEnded();
    EXPECT_TRUE(scene().tapPending);
    // 0.2 s is 12 frames, less 2 makes 10, about 0.17 s: the second touch falls just inside the
    // window.
    runFrames(static_cast<int>(0.2f * 60) - 2);
    touchBegan(right());
    EXPECT_TRUE(scene().dashRequested);
    EXPECT_FALSE(scene().tapPending);
    touchBegan(right());
    EXPECT_TRUE(scene().tapPending) << "a third touch is a new first tap";
    // 0.25 s rounds to 15 frames, past the 12 of the window, so the pending tap lapses; the dash
    // request is gone by then as well.
    runSeconds(0.25f);
    EXPECT_FALSE(scene().tapPending);
    EXPECT_FALSE(scene().dashRequested);

    touchEnded();
    touchBegan(right());
    touchEnded();
    runSeconds(0.25f);
    touchBegan(right());
    EXPECT_FALSE(scene().dashRequested) << "0.25 s apart: two single taps";
}

TEST_F(BattleTouch, TheHeroDashesOnTheDoubleTap) {
    startRunning();
    touchBegan(right());
    runFrames(2);
    touchBegan(right());
    runFrames(1);
    EXPECT_EQ(hero().state, Hero::HeroStateDashRight);
    // Taken in the frame where the dash state has just begun, so the whole dash distance still
    // lies ahead and can be measured over DASH_TIME.
    const float x = hero().getPositionX();
    runSeconds(Hero::DASH_TIME);
    EXPECT_NEAR(hero().getPositionX() - x, Hero::DASH_DISTANCE, 0.5f);
}

// A stroke is counted when the direction of movement changes, not with each move. From 600 to 560
// is the first stroke leftwards, 520 continues it, 580 turns right and makes the second, 640
// continues that, and 600 turns back for the third.
TEST_F(BattleTouch, TheSwipesTurnsGiveItsMarksAndEachStrokeANewNumber) {
    startRunning();
    hero().furySlicing = true;
    // The touch has to be claimed here, or none of the moves below would reach the scene.
    ASSERT_TRUE(touchBegan(engine::Vec2(600, 400)));
    // Read after the touch begins, so the differences below count only strokes made by the moves.
    const int32_t first = hero().furySwipeId;
    const struct {
        float toX;
        int32_t mark;
        bool facing;
        int32_t strokes;
    } moves[] = {
        {560, 1, true, 1},  // leftwards
        {520, 1, true, 1},  // on leftwards: nothing new
        {580, 2, false, 2}, // turned rightwards
        {640, 2, false, 2},
        {600, 1, true, 3},
    };
    for (const auto& move : moves) {
        touchMoved(engine::Vec2(move.toX, 400));
        EXPECT_EQ(hero().sliceMark, move.mark) << move.toX;
        EXPECT_EQ(hero().sliceFacing, move.facing) << move.toX;
        EXPECT_EQ(hero().furySwipeId - first, move.strokes) << move.toX;
        EXPECT_EQ(scene().slicePoint, engine::Vec2(move.toX, 400));
        EXPECT_EQ(scene().furyKillStreak->getPosition(), engine::Vec2(move.toX, 400));
    }
    // Lifting the finger clears the mark, both deltas and the point, so the next swipe can't take
    // its direction from this one.
    touchEnded();
    EXPECT_EQ(hero().sliceMark, 0);
    EXPECT_EQ(scene().sliceDelta, engine::Vec2());
    EXPECT_EQ(scene().lastSliceDelta, engine::Vec2());
    EXPECT_EQ(scene().slicePoint, engine::Vec2());
}

TEST_F(BattleTouch, TheFlashKillButtonStrikesAMarkedSoldierInReachAtOnce) {
    startRunning();
    Soldier* soldier = soldierAhead(5);
    ASSERT_NE(soldier, nullptr);
    soldier->setOneKillState(true);
    soldier->setHintImage(true);
    hero().flashKillPower = 3;
    // Time is slowed beforehand so that the scale of 1 checked below shows that the strike
    // restores normal speed.
    engine::Director::getInstance()->getScheduler()->setTimeScale(Hero::FLASH_KILL_TIME_SCALE);
    const float x = hero().getPositionX();

    EXPECT_FALSE(touchBegan(flashKill())) << "never claimed";
    EXPECT_EQ(hero().state, Hero::HeroStateFlashKill1);
    EXPECT_EQ(hero().flashKillTarget.get(), soldier);
    EXPECT_EQ(hero().flashKillPower, 2);
    EXPECT_FALSE(soldier->hintImage && soldier->hintImage->isVisible());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.f);
    // An unchanged position shows that a soldier 5 px away is struck from where the hero stands,
    // without a dash.
    EXPECT_FLOAT_EQ(hero().getPositionX(), x);
}

TEST_F(BattleTouch, TheFlashKillButtonDashesToASoldierFurtherOnAndStrikesOnArrival) {
    startRunning();
    Soldier* soldier = soldierAhead(300);
    ASSERT_NE(soldier, nullptr);
    hero().flashKillPower = 1;
    // This soldier carries no mark; the enabled flag alone allows the dash towards it.
    hero().flashKillEnabled = true;
    const float x = hero().getPositionX();
    touchBegan(flashKill());
    EXPECT_EQ(hero().flashKillPower, 1) << "not before the hero arrives";
    runSeconds(0.2f);
    // The edges are 300 px apart and the hero stops 20 px before the soldier, so it travels 280 px
    // within the 12 frames run above.
    EXPECT_FLOAT_EQ(hero().getPositionX() - x, 300 - 20) << "it stops 20 px short";
    EXPECT_EQ(hero().state, Hero::HeroStateFlashKill1);
    EXPECT_EQ(hero().flashKillTarget.get(), soldier);
    EXPECT_EQ(hero().flashKillPower, 0);
}

// Takes away one condition at a time: first the soldier is marked but there are no charges, then
// there are charges but neither mark nor enabled flag.
TEST_F(BattleTouch, TheFlashKillButtonDoesNothingWithoutChargesOrTheChance) {
    startRunning();
    Soldier* soldier = soldierAhead(5);
    ASSERT_NE(soldier, nullptr);
    soldier->setOneKillState(true);
    soldier->setHintImage(true);
    hero().flashKillPower = 0;
    touchBegan(flashKill());
    EXPECT_NE(hero().state, Hero::HeroStateFlashKill1);
    EXPECT_EQ(hero().flashKillTarget.get(), nullptr);

    soldier->setOneKillState(false);
    soldier->setHintImage(false);
    hero().flashKillPower = 2;
    hero().flashKillEnabled = false;
    touchBegan(flashKill());
    // A dash spends its charge only on arrival, so the frames have to run before an unchanged
    // count proves that none began.
    runSeconds(0.2f);
    EXPECT_EQ(hero().flashKillPower, 2) << "no mark and no chance: no dash either";
}

TEST_F(BattleTouch, OnASteeredStageTheFlashKillButtonDoesNothing) {
    ASSERT_NE(enterBattle(2, 6), nullptr);
    // Sets the index past the last line and lets showPreDialogue finish the dialogue, which starts
    // this battle at once, without the wait and tap of startRunning.
    scene().preDialogueIndex = static_cast<int32_t>(scene().preDialogueLines.size());
    scene().showPreDialogue(false);
    ASSERT_EQ(field().gameState, BattleField::GAME_STATE_RUNNING);
    EXPECT_FALSE(touchBegan(flashKill()));
    EXPECT_TRUE(touchBegan(right())) << "the joystick steers the assisting hero";
    EXPECT_EQ(scene().joyStickDirection, BattleScene::JOYSTICK_RIGHT);
}

// The walk-through of chapter 1 stage 2 (its lesson due: the first battle's done, the walk-through not,
// the stage reached): a flash-kill touch on a marked soldier closes panel 5, each flash-kill dash the
// next of the panels from 6 on, and the game goes on.
TEST_F(BattleTouch, TheWalkThroughsFlashKillTouchesCloseTheirPanelsAndResume) {
    Player* player = Player::getInstance();
    // Clears bit 6 alone, leaving the other tutorial steps done. The profile has to be changed
    // before the battle is entered, so that the scene is built with this lesson due.
    player->m_nGuideStep2 = ALL_TUTORIAL_STEPS & ~(1u << 6);
    player->m_nChapter = 1;
    player->m_nStage = 2;
    ASSERT_NE(enterBattle(1, 2), nullptr);
    GuideLayer* guide = GuideLayer::s_ptrGuideLayer.get();
    ASSERT_NE(guide, nullptr);
    runSeconds(1.3f);
    ASSERT_TRUE(director->isPaused()) << "the walk-through's opening";
    // Closes the opening by hand, since a paused director would keep the battle from moving on.
    guide->hidePanel(1);
    director->resume();

    Soldier* marked = soldierAhead(5);
    ASSERT_NE(marked, nullptr);
    marked->setOneKillState(true);
    marked->setHintImage(true);
    hero().flashKillPower = 3;
    // Panel and pause are set by hand, putting the game where the walk-through would wait for this
    // touch; the touch has to undo both.
    guide->revealPanel(5);
    director->pause();
    touchBegan(flashKill());
    EXPECT_FALSE(guide->isPanelVisible(5));
    EXPECT_FALSE(director->isPaused());
    runSeconds(2);
    // The struck soldier is taken off the field so that it can't stand in front of the hero as a
    // nearer target for the dashes below.
    marked->removeNow = true;
    runFrames(2);

    for (const int panel : {6, 7}) {
        // Each pass starts from idle, because the strike before it may have left the hero in
        // another state.
        hero().setState(UnitInterface::UnitStateIdle, "", true);
        Soldier* ahead = soldierAhead(300);
        ASSERT_NE(ahead, nullptr);
        hero().flashKillEnabled = true;
        guide->revealPanel(panel);
        director->pause();
        touchBegan(flashKill());
        EXPECT_FALSE(guide->isPanelVisible(panel)) << panel;
        EXPECT_FALSE(director->isPaused()) << panel;
        // The index counts the dashes done: 1 after panel 6, 2 after panel 7.
        EXPECT_EQ(scene().walkthroughPanelIndex, panel - 5);
        ahead->removeNow = true;
        runSeconds(1);
    }
}

TEST_F(BattleTouch, TheFlashKillButtonShowsWithItsGlowFromItsFirstFrame) {
    engine::Sprite* button = scene().flashKillButton;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->getLocalZOrder(), 6);
    scene().setForwardButtonEffect(true);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(scene().isForwardButtonEffectOn());
    EXPECT_EQ(scene().flashKillEffect->getNumberOfRunningActions(), 1u);
    // Lets the glow advance before it is switched on again, so that finding the first picture
    // below means a restart.
    runSeconds(0.1f);
    scene().setForwardButtonEffect(true);
    runFrames(1);
    EXPECT_EQ(scene().flashKillEffect->getSpriteFrameName(), "flash_kill_button_effect1.png") << "started anew";
    scene().setForwardButtonEffect(false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(scene().flashKillEffect->getNumberOfRunningActions(), 0u);
}

// The joystick's halves on the narrow and the wide screen: each rectangle reaches 50 px beyond the
// pictures and the two meet at the plate's centre line, the plate's left margin mirroring the second
// skill button's right margin.
class JoystickLayout : public testsupport::WholeBattle, public testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        WholeBattle::SetUp();
        // The view is replaced before the battle is entered, so that the scene is laid out for the
        // tested width; the height stays 640.
        director->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, GetParam(), 640)));
        ASSERT_NE(enterBattle(1, 1), nullptr);
    }
};

TEST_P(JoystickLayout, TheHalvesMeetAtThePlatesCentreLine) {
    const BattleScene& battle = scene();
    const engine::Rect& left = battle.joyStickLeftRect;
    const engine::Rect& right = battle.joyStickRightRect;
    EXPECT_FLOAT_EQ(left.getMaxX(), right.getMinX());
    EXPECT_FLOAT_EQ(left.getMaxX(), battle.joyStickBackground->getPositionX());
    // Equal widths and a shared edge on the plate's centre make the halves mirror each other, so
    // neither direction gets a larger touch area.
    EXPECT_FLOAT_EQ(left.size.width, right.size.width);
    const engine::Size button = battle.joyStickLeft->getContentSize();
    EXPECT_FLOAT_EQ(left.getMinX(), battle.joyStickLeft->getPositionX() - button.width / 2 - 50);
    EXPECT_FLOAT_EQ(left.getMinY(), battle.joyStickLeft->getPositionY() - button.height / 2 - 50);
    // The 100 is the 50 px margin taken twice, above and below the picture.
    EXPECT_FLOAT_EQ(left.size.height, button.height + 100);
    EXPECT_FLOAT_EQ(right.getMaxX(), battle.joyStickRight->getPositionX() + button.width / 2 + 50);
    EXPECT_FLOAT_EQ(right.getMinY(), left.getMinY());
    const engine::ui::Widget* skill2 = battle.dashBoard->skillButton2;
    // The button's position is relative to its parent, so it is converted to world coordinates
    // before half the width is added to get its right edge.
    const float skill2Right = skill2->getParent()->convertToWorldSpace(skill2->getPosition()).x + skill2->getContentSize().width / 2;
    // Compares the visible pictures, without the 50 px touch margin. If the skill button ended at
    // 1100 on the 1136 px screen, the left joystick picture would have to begin at 36.
    EXPECT_FLOAT_EQ(GetParam() - skill2Right, battle.joyStickLeft->getPositionX() - button.width / 2);
}

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, JoystickLayout, testing::Values(960.f, 1136.f));

} // namespace
