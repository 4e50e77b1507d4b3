/*
 * Follows the fury attack on the HUD: the gauge fills, a ready animation plays, an effect loops, a
 * press starts the kill, a cartoon runs, the slicing is timed and the buttons return. Each stage
 * depends on the one before it, so tests either run time until it is reached or begin from
 * readyHud. The hero must exist, with any talent set, before the board is built. What the press
 * does is read from the board's widgets, the hero's flags and the profile's counter.
 */
#include "engine/animation/Armature.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/HudFixture.h"
#include "game/heroes/Hero.h"
#include "game/profile/Achievement.h"
#include "game/profile/Player.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The fury gauge, the special-attack button and the fury kill's HUD side.
class HudFury : public hudtest::Hud {
protected:
    // A HUD whose gauge is full with its ready animation over (the effect looping).
    DashBoard* readyHud() {
        // Jumps to a full gauge instead of waiting 30 s, then waits for the looping effect, since
        // a press before it starts no fury kill. The limit of 120 frames is four times the ready
        // animation's 30.
        DashBoard* board = buildHud();
        runFrames(1);
        board->initFuryKillProgress(0.f, 100.f);
        runUntil([board] { return board->furyReadyEffect->isVisible(); }, 120);
        return board;
    }
    // Read from the profile, so tests that need an increase take the value before the press and
    // compare.
    static int furyKills() {
        return Player::getInstance()->m_vAchievements[Achievement::FURY_KILL_NUM_SLOT].m_nCount;
    }
    // Finds the finger by its picture among the field's direct children. Null means that it was
    // never added or has been removed.
    engine::Sprite* fingerOnField() const {
        for (engine::Node* child : field()->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && sprite->getSpriteFrameName() == "tutorial_finger.png") {
                return sprite;
            }
        }
        return nullptr;
    }
};

TEST_F(HudFury, AFullGaugePlaysTheReadyAnimationThenLoopsTheEffect) {
    makeHero();
    DashBoard* board = buildHud();
    runFrames(1);
    ASSERT_NE(board->furyReadyArmature, nullptr);
    board->initFuryKillProgress(0.f, 100.f);
    // With the gauge full, the animation takes the gauge's place at once and the button already
    // takes touches, although the effect is not yet there.
    runFrames(2);
    EXPECT_TRUE(board->furyReadyArmature->isVisible());
    EXPECT_TRUE(board->furyReadyBack->isVisible());
    EXPECT_FALSE(board->furyGauge->isVisible());
    EXPECT_FALSE(board->furyReadyEffect->isVisible());
    EXPECT_TRUE(board->specialAttackButton->isTouchEnabled());
    // "BattleArmature_kong": 30 frames at 60 a second.
    runSeconds(0.55f);
    EXPECT_FALSE(board->furyReadyArmature->isVisible());
    EXPECT_TRUE(board->furyReadyEffect->isVisible());
    EXPECT_EQ(board->furyReadyEffect->getPosition().y, board->furyGauge->getPosition().y + 68.f);
}

TEST_F(HudFury, FromTheSecondSuitsStartTheGaugeStillTakesThirtySeconds) {
    Hero* battleHero = makeHero();
    battleHero->furyGaugeStart = 20.f;
    DashBoard* board = buildHud();
    runFrames(2);
    EXPECT_NEAR(board->getFuryPercent(), 20.f, 0.1f);
    EXPECT_FALSE(board->specialAttackButton->isTouchEnabled());
    // 80 % at the usual 0.3 s per percent would take 24 s, but from this start the rest is spread
    // over 30 s. Two frames and 29.8 s make about 29.83 s, still short; 0.3 s more pass the end.
    runSeconds(29.8f);
    EXPECT_FALSE(board->specialAttackButton->isTouchEnabled());
    runSeconds(0.3f);
    EXPECT_TRUE(board->specialAttackButton->isTouchEnabled());
}

TEST_F(HudFury, APressBeforeTheReadyAnimationEndsStartsNothingButCounts) {
    Hero* battleHero = makeHero();
    DashBoard* board = buildHud();
    runFrames(1);
    board->initFuryKillProgress(0.f, 100.f);
    runFrames(2);
    const int before = furyKills();
    // The button takes touches before the effect loops, so this press reaches the callback. It
    // adds to the counter but leaves the hero and the button as they were.
    tap(&DashBoard::specialAttackButtonCallback, board, board->specialAttackButton);
    EXPECT_FALSE(battleHero->inFuryKill);
    EXPECT_TRUE(board->specialAttackButton->isVisible());
    EXPECT_EQ(furyKills(), before + 1);

    // Long enough for the rest of the half-second animation, so the same press now starts the
    // kill.
    runSeconds(0.6f);
    tap(&DashBoard::specialAttackButtonCallback, board, board->specialAttackButton);
    EXPECT_TRUE(battleHero->inFuryKill);
    EXPECT_EQ(furyKills(), before + 2);
    EXPECT_TRUE(board->furyCartoon->isVisible());
    EXPECT_FALSE(board->specialAttackButton->isVisible());
    EXPECT_FALSE(board->furyReadyEffect->isVisible());
    EXPECT_FALSE(board->pauseButton->isVisible());
    EXPECT_FALSE(board->heroIcon->isVisible());
    EXPECT_TRUE(board->furySliceCounter->isVisible());
    EXPECT_EQ(board->furySliceCounter->getString(), "0");
    // The cartoon's end lets the slicing start.
    runSeconds(1.1f);
    EXPECT_FALSE(board->furyCartoon->isVisible());
    EXPECT_TRUE(battleHero->furySlicing);
}

TEST_F(HudFury, TheSliceTimerRunsNineSecondsAndTheExtraOnes) {
    Hero* battleHero = makeHero();
    // The talent adds whole seconds to the nine: 9 + 3 = 12. The checks at 11.9 and 12.1 s are
    // measured from the press, so the cartoon's time lies within them.
    battleHero->talentFuryKillTime = 3;
    DashBoard* board = readyHud();
    tap(&DashBoard::specialAttackButtonCallback, board, board->specialAttackButton);
    ASSERT_NE(board->furySliceTimer, nullptr);
    // Timer and background share a parent, so their positions are in the same coordinates.
    EXPECT_EQ(board->furySliceTimer->getParent(), board->furySliceBack->getParent());
    // The bar changes in height only, not in width.
    EXPECT_EQ(board->furySliceTimer->getBarChangeRate(), engine::Vec2(0, 1));
    runSeconds(11.9f);
    EXPECT_TRUE(board->furySliceTimer->isVisible());
    EXPECT_TRUE(board->furySliceTitle->isVisible());
    runSeconds(0.2f);
    EXPECT_FALSE(board->furySliceTimer->isVisible());
    EXPECT_FALSE(board->furySliceBack->isVisible());
    EXPECT_FALSE(board->furySliceCounter->isVisible());
    EXPECT_FALSE(board->furySliceTitle->isVisible());
}

// After the fury kill the buttons come back only where a slot is filled, a cool-down with the time it had.
TEST_F(HudFury, AfterTheFuryKillTheFilledSlotsReturnWithTheirTimeLeft) {
    Hero* battleHero = makeHero();
    putSkill(Skill::RushKill, 1);
    putMentor(Mentor::Elsmere, 1);
    DashBoard* board = readyHud();
    const float left = board->skillCoolDownLeft(0);
    // More than 10 s must be left, so that a cool-down running on through the kill would come back
    // clearly shorter.
    ASSERT_GT(left, 10.f);
    tap(&DashBoard::specialAttackButtonCallback, board, board->specialAttackButton);
    EXPECT_FALSE(board->skillButton1->isVisible());
    EXPECT_FALSE(board->skillTimers[0]->isVisible());
    EXPECT_FALSE(board->hpBottleButton->isVisible());

    // Waits for the hero's flag rather than a fixed time. 12 s are enough for a slicing of nine
    // without the talent.
    runUntil([battleHero] { return !battleHero->inFuryKill; }, 60 * 12);
    EXPECT_TRUE(board->skillButton1->isVisible());
    EXPECT_TRUE(board->skillTimers[0]->isVisible());
    EXPECT_FALSE(board->skillButton2->isVisible()) << "an empty slot stays hidden";
    EXPECT_TRUE(board->summonButton1->isVisible());
    EXPECT_FALSE(board->summonButton2->isVisible());
    EXPECT_NEAR(board->skillCoolDownLeft(0), left, 0.05f);
    // Exactly one of the two heal buttons returns, whichever the profile's bottles call for.
    EXPECT_TRUE(board->hpBottleButton->isVisible() != board->hpDiamondButton->isVisible());
    EXPECT_TRUE(board->specialAttackButton->isVisible());
    // The button is back, but the gauge has to fill again before it takes touches.
    EXPECT_FALSE(board->specialAttackButton->isTouchEnabled());
    runSeconds(1.f);
    EXPECT_NEAR(board->skillCoolDownLeft(0), left - 1.f, 0.05f);
}

TEST_F(HudFury, TheFirstPressOfTheFirstBattleEndsItsLessonAndShowsTheFinger) {
    Hero* battleHero = makeHero();
    Player* player = Player::getInstance();
    // With no guide step done, the first press still belongs to the lesson, which sets bit 1,
    // "GuideStep2".
    player->m_nGuideStep2 = 0;
    DashBoard* board = buildHud();
    runFrames(1);
    takeEvents();
    director->pause();
    tap(&DashBoard::specialAttackButtonCallback, board, board->specialAttackButton);
    EXPECT_FALSE(director->isPaused());
    EXPECT_NE(player->m_nGuideStep2 & (1u << 1), 0u);
    const std::vector<std::string> events = takeEvents();
    // Searched in the whole list, as the same press may log other events before or after it.
    EXPECT_NE(std::find(events.begin(), events.end(), "eventLog \"GuideStep2\""), events.end());
    engine::Sprite* finger = fingerOnField();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getLocalZOrder(), 99999);
    EXPECT_EQ(finger->getPosition(), battleHero->getPosition() + engine::Vec2(200, 40));
    runSeconds(0.5f);
    // The finger starts 200 points right of the hero and is 450 points away after half a second, a
    // sweep of 250. The tolerance of 5 allows for the frame on which it is read.
    EXPECT_NEAR(finger->getPositionX(), battleHero->getPositionX() + 450.f, 5.f);
    runSeconds(7.6f);
    // About 8.1 s after the press the finger has removed itself, so its pointer is not used again.
    EXPECT_EQ(fingerOnField(), nullptr);
    tap(&DashBoard::specialAttackButtonCallback, board, board->specialAttackButton);
    EXPECT_EQ(fingerOnField(), nullptr) << "later presses show no finger";
}

TEST_F(HudFury, TheFlashKillPipsFollowTheCharges) {
    Hero* battleHero = makeHero();
    DashBoard* board = buildHud();
    ASSERT_EQ(board->flashPowerPips.size(), 7u);
    // The order goes down and then up, so each call must hide pips as well as show them. With 3
    // charges, pips 1 to 3 are lit and 4 to 7 dark.
    for (int charges : {3, 0, 7}) {
        SCOPED_TRACE(charges);
        battleHero->flashKillPower = charges;
        board->setFlashKillPowerBlock();
        for (int pip = 1; pip <= 7; ++pip) {
            EXPECT_EQ(board->flashPowerPips[pip - 1]->isVisible(), pip <= charges) << "pip " << pip;
        }
    }
}

} // namespace
