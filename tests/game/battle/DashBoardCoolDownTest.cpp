/*
 * Checks the cool-downs of the HUD's two skill and two summon buttons, from the opening ones
 * through presses, freezes and special stages to the end of the battle. Each test prepares the
 * hero, the slots or the stage first and then calls buildHud, because the board takes its buttons
 * and overlays from them. Simulated time is then run to just before and just after an expected
 * end. A new board starts out cooling down, so tests that need a ready button clear that state
 * first.
 */
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleScene.h"
#include "game/battle/DashBoard.h"
#include "game/battle/EnemyCreateManager.h"
#include "game/battle/HudFixture.h"
#include "game/heroes/Hero.h"
#include "game/profile/Achievement.h"
#include "game/profile/Mission.h"
#include "game/profile/Player.h"
#include "game/stage/StageConfigBaseInfor.h"
#include "support/ArenaUnit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The skill and summon buttons of a HUD built on the slots each test chooses.
class HudCoolDowns : public hudtest::Hud {};

// The cool-down of a slot has run out: its overlay is hidden and its button takes touches again.
bool isReady(const engine::ui::Button* button, const engine::ProgressTimer* timer) {
    // The timer must not be null, so this suits filled slots only; an empty slot has no overlay.
    return button->isTouchEnabled() && !timer->isVisible();
}

TEST_F(HudCoolDowns, TheOpeningCoolDownsRunFromTheFirstFrame) {
    Hero* battleHero = makeHero();
    battleHero->talentMentorOpeningCoolDown = 2.f;
    putSkill(Skill::RushKill, 1);
    putSkill(Skill::WhirlWind, 2);
    putMentor(Mentor::Elsmere, 1);
    DashBoard* board = buildHud();
    // Slots count from 1 and the timer arrays from 0, so the skill put in slot 1 has its overlay
    // at index 0.
    ASSERT_NE(board->skillTimers[0], nullptr);
    ASSERT_NE(board->summonTimers[0], nullptr);
    EXPECT_EQ(board->summonTimers[1], nullptr) << "an empty slot has no overlay";
    EXPECT_FALSE(board->summonButton2->isVisible());
    // Building alone does not show the overlay; the cool-down is seen once a frame has run.
    EXPECT_FALSE(board->skillTimers[0]->isVisible());

    runFrames(1);
    // The tolerance of 0.05 s covers the frame already run, about 0.017 s.
    EXPECT_NEAR(board->skillCoolDownLeft(0), 15.f, 0.05f);
    EXPECT_NEAR(board->skillCoolDownLeft(1), 18.f, 0.05f);
    EXPECT_FALSE(board->skillButton1->isTouchEnabled());
    // Elsmere's 40 s less the opening talent's 2 s.
    runSeconds(37.9f);
    // 37.9 s and the first frame make about 37.92 s, just short of 38. The next 0.2 s pass it, and
    // RushKill's 15 s have long run out by then.
    EXPECT_FALSE(isReady(board->summonButton1, board->summonTimers[0]));
    runSeconds(0.2f);
    EXPECT_TRUE(isReady(board->summonButton1, board->summonTimers[0]));
    EXPECT_TRUE(isReady(board->skillButton1, board->skillTimers[0]));
    // The overlay's tag is its slot's index.
    EXPECT_EQ(board->skillTimers[0]->getTag(), 0);
}

// A skill's press: its own cool-down of the kind's + its length D, the other skill locked for D unless
// its own lock has more left; RushKill alone counts daily mission 3.
TEST_F(HudCoolDowns, ASkillPressCoolsItDownAndLocksTheOtherForItsLength) {
    struct Case {
        const char* name;
        Skill::SkillType pressed;
        float otherLeft; // the other skill's cool-down when pressed, 0 ready
        float ownCoolDown;
        // The larger of the pressed skill's length and otherLeft: max(3, 0) = 3, max(2, 1) = 2,
        // max(2, 5) = 5.
        float otherAfter;
        int mission3;
    };
    const Case cases[] = {
        {"WhirlWind, 18 s + 30 loops of 0.1 s; the other ready", Skill::WhirlWind, 0.f, 21.f, 3.f, 0},
        {"RushKill 15 + 2 s against 1 s left: a fresh 2 s", Skill::RushKill, 1.f, 17.f, 2.f, 1},
        {"RushKill against 5 s left: the 5 s stay", Skill::RushKill, 5.f, 17.f, 5.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player* player = Player::getInstance();
        // The counts must start over for each case. RushKill is pressed in two of them, so without
        // this its achievement would stand at 2 in the last one instead of 1.
        player->initAchievementMissionFirstTime();
        clearSlots();
        Hero* battleHero = makeHero();
        putSkill(c.pressed, 1);
        putSkill(Skill::MirrorMaster, 2);
        DashBoard* board = buildHud();
        runFrames(1);
        // The opening cool-downs would make the board ignore the press, so both are cleared. A
        // wanted remainder for the other skill is then started on a clean overlay.
        board->resetAllSkillProgressTimers();
        if (c.otherLeft > 0) {
            board->startSkillCoolDown(1, c.otherLeft);
        }
        // The save as it was before the press; a different one afterwards shows that the press
        // stored the profile.
        const std::string before = saved();
        for (Skill& skill : player->m_vSkills) {
            skill.eventCount = skill.type == c.pressed ? 7 : 0; // left over from an earlier use
        }
        tap(&DashBoard::skillButtonCallback, board, board->skillButton1);
        EXPECT_EQ(battleHero->state, Skill::s_vHeroState[c.pressed]);
        EXPECT_EQ(battleHero->getUsingSkill()->eventCount, 0) << "the use counts its events afresh";
        EXPECT_NEAR(board->skillCoolDownLeft(0), c.ownCoolDown, 0.05f);
        EXPECT_NEAR(board->skillCoolDownLeft(1), c.otherAfter, 0.05f);
        EXPECT_EQ(player->m_vMissions[Mission::UseRushKill].m_nCount, c.mission3);
        // The achievements are indexed by the skill's type here, so each kind keeps a count of its
        // own.
        EXPECT_EQ(player->m_vAchievements[c.pressed].m_nCount, 1);
        EXPECT_NE(saved(), before);

        // Stops 0.1 s short of the lock's end, then steps 0.1 s past it. The pressed skill still
        // has plenty left: in the last case 17 s less 5.1 s is 11.9 s.
        runSeconds(c.otherAfter - 0.1f);
        EXPECT_FALSE(board->skillButton2->isTouchEnabled());
        runSeconds(0.2f);
        EXPECT_TRUE(isReady(board->skillButton2, board->skillTimers[1]));
        EXPECT_FALSE(board->skillButton1->isTouchEnabled());
        // A press on a button still cooling down never restarts it.
        const float left = board->skillCoolDownLeft(0);
        tap(&DashBoard::skillButtonCallback, board, board->skillButton1);
        // No frame runs between the two readings, so an ignored press leaves the time unchanged,
        // while a restart would put it back to 17 or 21 s.
        EXPECT_NEAR(board->skillCoolDownLeft(0), left, 0.01f);
    }
}

TEST_F(HudCoolDowns, ASummonCoolsDownByItsKindLessTheSuitAndTheTalentAndCountsDownItsLifetime) {
    Hero* battleHero = makeHero();
    battleHero->summonCoolDownCut = true;
    battleHero->talentMentorCoolDown = 2.f;
    putMentor(Mentor::Elsmere, 1);
    putMentor(Mentor::BovrakChieftain2, 2);
    DashBoard* board = buildHud();
    runFrames(1);
    // Ends the opening cool-downs of both summons by hand. The running action is stopped first,
    // since it would otherwise go on writing the percentage; then the overlay is emptied and the
    // button made ready again.
    for (int slot = 0; slot < 2; ++slot) {
        board->summonTimers[slot]->stopAllActions();
        board->summonTimers[slot]->setPercentage(0);
        board->resetProgressTimer(false, board->summonTimers[slot],
                                  slot == 0 ? board->summonButton1 : board->summonButton2);
    }
    // The summon's achievement is compared with 1 below, so counting starts from a fresh profile.
    Player::getInstance()->initAchievementMissionFirstTime();

    tap(&DashBoard::soldierButtonCallback, board, board->summonButton1);
    EXPECT_EQ(board->summonedKind, Mentor::Elsmere);
    EXPECT_EQ(
        Player::getInstance()->m_vAchievements[Achievement::FIRST_SUMMON_SLOT + Mentor::Elsmere].m_nCount, 1);
    ASSERT_NE(board->summonCountDown1, nullptr);
    EXPECT_EQ(board->summonCountDown1->getParent(), board->summonTimers[0])
        << "the countdown rides the overlay";
    EXPECT_TRUE(board->summonCountDown1->isVisible());
    // The countdown starts at the summoned unit's lifetime in seconds, which is separate from the
    // button's longer cool-down.
    EXPECT_EQ(board->summonCountDown1->getString(), "25");
    // The other summon is locked for 1 s.
    runSeconds(0.9f);
    EXPECT_FALSE(board->summonButton2->isTouchEnabled());
    runSeconds(0.2f);
    EXPECT_TRUE(isReady(board->summonButton2, board->summonTimers[1]));

    // "25" ... "0", each shown, then hidden: 25 to 26 s after the press.
    std::set<std::string> shown = {"25", board->summonCountDown1->getString()};
    int frames = 0;
    // The limit of 30 s ends the loop even if the countdown never hides.
    while (board->summonCountDown1->isVisible() && frames < framesOf(30.f)) {
        runFrames(1);
        ++frames;
        // Asked again because the frame just run may have hidden the countdown, and a text that is
        // no longer shown must not count.
        if (board->summonCountDown1->isVisible()) {
            shown.insert(board->summonCountDown1->getString());
        }
    }
    // From 25 down to 0 there are 26 different texts.
    EXPECT_EQ(shown.size(), 26u);
    EXPECT_TRUE(shown.count("0"));
    // The frames are counted from 1.1 s after the press, so 25 to 26 s become 23.9 to 24.9 s here.
    EXPECT_GE(frames, framesOf(25.f - 1.1f));
    EXPECT_LE(frames, framesOf(26.f - 1.1f));
    // 40 s, less 1 for the fourth suit and 2 for the talent: 37 s.
    runSeconds(37.f - 1.1f - static_cast<float>(frames) / 60.f - 0.1f);
    EXPECT_FALSE(board->summonButton1->isTouchEnabled());
    runSeconds(0.2f);
    EXPECT_TRUE(isReady(board->summonButton1, board->summonTimers[0]));
}

TEST_F(HudCoolDowns, TheCoolDownsAndTheCountdownStandStillWhileFrozen) {
    Hero* battleHero = makeHero();
    putSkill(Skill::RushKill, 1);
    putMentor(Mentor::Elsmere, 1);
    DashBoard* board = buildHud();
    runFrames(1);
    // No summon has been pressed, so the countdown is shown and given a text by hand; only its
    // standing still matters here.
    board->summonCountDown1->setVisible(true);
    board->summonCountDown1->setString("10");
    const float left = board->skillCoolDownLeft(0);
    const float summonPercent = board->summonTimers[0]->getPercentage();
    // The freeze has two sides, the board's paused progress and the hero's flag. Both are set
    // before the time runs and both are undone before it goes on.
    board->pauseProgressRunning();
    battleHero->inFuryKill = true;
    runSeconds(5.f);
    // Compared without the usual tolerance: over 5 s not even one frame may count.
    EXPECT_FLOAT_EQ(board->skillCoolDownLeft(0), left);
    EXPECT_FLOAT_EQ(board->summonTimers[0]->getPercentage(), summonPercent);
    EXPECT_EQ(board->summonCountDown1->getString(), "10");
    battleHero->inFuryKill = false;
    board->resumeProgressRunning();
    runSeconds(1.f);
    // The cool-down goes on from where it stopped. Only the second run after the resume is taken
    // off, not the 5 s of the freeze.
    EXPECT_NEAR(board->skillCoolDownLeft(0), left - 1.f, 0.05f);
}

// The steered assisting hero's stages: the playfield sets the skill buttons up for its kind.
TEST_F(HudCoolDowns, OnAControlledStageTheSkillButtonsFireTheSteeredHerosSkills) {
    Player* player = Player::getInstance();
    player->m_nCurChapter = 3;
    player->m_nCurStage = 1;
    // There is no main hero on this stage, so a press can only act on the field's controlled unit.
    // RushKill is still put in slot 1, to show that the steered hero's pictures replace the slot's
    // own.
    Hero::s_ptrHero = nullptr;
    putSkill(Skill::RushKill, 1);
    testsupport::ArenaUnit* archer = place(makeUnit(hudtest::HUD_ARCHER, false, 500), 800);
    field()->controlledUnit = archer;
    DashBoard* board = buildHud();
    // Called after buildHud and before the first frame, so that the opening cool-downs already run
    // with the steered hero's 13 s instead of RushKill's 15 s.
    board->setup4ControlledMentorStage(Mentor::Selvyne);
    EXPECT_EQ(board->skillButton1->getNormalFile(), "Selvyne_Skill1.png");
    EXPECT_EQ(board->skillButton2->getNormalFile(), "Selvyne_Skill2.png");
    EXPECT_EQ(board->furyGauge, nullptr) << "no fury on a controlled stage";
    runFrames(1);
    EXPECT_NEAR(board->skillCoolDownLeft(0), 13.f, 0.05f);
    EXPECT_NEAR(board->skillCoolDownLeft(1), 13.f, 0.05f);

    board->resetAllSkillProgressTimers();
    tap(&DashBoard::skillButtonCallback, board, board->skillButton1);
    EXPECT_EQ(archer->state, 5);
    // A press cools down for longer than the opening, 21.5 s against 13 s. The other button is
    // locked for 1.5 s, in the same way as with the main hero's skills.
    EXPECT_NEAR(board->skillCoolDownLeft(0), 21.5f, 0.05f);
    EXPECT_NEAR(board->skillCoolDownLeft(1), 1.5f, 0.05f);

    // The bear's stage shows no skill buttons.
    player->m_nCurChapter = 2;
    player->m_nCurStage = 6;
    DashBoard* bearBoard = buildHud();
    bearBoard->setup4ControlledMentorStage(Mentor::TheldrinBear2);
    EXPECT_FALSE(bearBoard->skillButton1->isVisible());
    EXPECT_FALSE(bearBoard->skillButton2->isVisible());
}

TEST_F(HudCoolDowns, TheSoloBossModeKeepsTheSummonsHiddenAndTheHudSwitchKeepsCoolingButtonsLocked) {
    makeHero();
    putSkill(Skill::RushKill, 1);
    putMentor(Mentor::Elsmere, 1);
    // Must be set before buildHud: in this mode the summon overlays are not created at all,
    // although slot 1 is filled.
    EnemyCreateManager::getInstance()->gameMode = StageConfigBaseInfor::SoloBossMode;
    DashBoard* board = buildHud();
    EXPECT_EQ(board->summonTimers[0], nullptr);
    runFrames(1);
    // Switching the HUD back on must not simply enable everything. A summon button the mode hides
    // stays hidden, and a skill still cooling down stays locked until its 15 s are over.
    board->setAllDashBoardButtonTouchable(false);
    EXPECT_FALSE(board->isVisible());
    board->setAllDashBoardButtonTouchable(true);
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(board->summonButton1->isVisible());
    EXPECT_FALSE(board->skillButton1->isTouchEnabled()) << "still cooling down";
    runSeconds(15.1f);
    EXPECT_TRUE(board->skillButton1->isTouchEnabled());
}

TEST_F(HudCoolDowns, TheSummonLessonEndsOnTheFirstSummonFromEitherButton) {
    makeHero();
    Player* player = Player::getInstance();
    // Bit n of the guide steps stands for step n + 1, so bit 12 is "GuideStep13". It is left clear
    // here, which keeps the summon lesson open.
    player->m_nGuideStep2 = (1u << 1) | (1u << 6);
    // The chieftain sits in slot 2 while the press below goes to slot 1, so the lesson must end on
    // a summon of another kind too.
    putMentor(Mentor::BovrakChieftain2, 2);
    putMentor(Mentor::Elsmere, 1);
    ASSERT_TRUE(BattleScene::isBovrakChieftainCdReady());
    DashBoard* board = buildHud();
    runFrames(1);
    // Stands for the halt of an open lesson; the summon must let the director run again.
    director->pause();
    // Empties the event list, so that the first entry read later comes from the press.
    takeEvents();
    tap(&DashBoard::soldierButtonCallback, board, board->summonButton1);
    EXPECT_NE(player->m_nGuideStep2 & (1u << 12), 0u);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(takeEvents().front(), "eventLog \"GuideStep13\"");
    EXPECT_FALSE(BattleScene::isBovrakChieftainCdReady());
}

TEST_F(HudCoolDowns, PressesAfterTheBattleIsDecidedDoNothing) {
    makeHero();
    putSkill(Skill::RushKill, 1);
    putMentor(Mentor::Elsmere, 1);
    DashBoard* board = buildHud();
    runFrames(1);
    // Both buttons are made ready first. Otherwise a running cool-down could stop the presses, and
    // the test would say nothing about the battle's state.
    board->resetAllSkillProgressTimers();
    board->summonTimers[0]->stopAllActions();
    board->summonTimers[0]->setPercentage(0);
    board->resetProgressTimer(false, board->summonTimers[0], board->summonButton1);
    for (auto state :
         {BattleField::GAME_STATE_WIN, BattleField::GAME_STATE_LOSE, BattleField::GAME_STATE_RESULT}) {
        field()->gameState = state;
        tap(&DashBoard::skillButtonCallback, board, board->skillButton1);
        tap(&DashBoard::soldierButtonCallback, board, board->summonButton1);
    }
    // The state goes back to running, so that from here battleOver alone has to stop the press.
    field()->gameState = BattleField::GAME_STATE_RUNNING;
    battleScene()->battleOver = true;
    tap(&DashBoard::skillButtonCallback, board, board->skillButton1);
    // Exactly zero: a skill press that got through would have left RushKill's 17 s.
    EXPECT_EQ(board->skillCoolDownLeft(0), 0.f);
    EXPECT_TRUE(board->summonButton1->isTouchEnabled()) << "no summon";
    EXPECT_FALSE(board->summonCountDown1->isVisible());
}

} // namespace
